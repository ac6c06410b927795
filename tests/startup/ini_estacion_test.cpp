#include "startup/ini_estacion.h"

#include "platform/files/archivos.h"
#include "platform/ini/ini.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/parametros.h"

#include <QFile>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Each test starts without tb417mw.ini in the program folder and with the
// default-login settings unset.
class IniEstacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        Borra();
        qunsetenv("REPARTO_USUARIO_BD");
        qunsetenv("REPARTO_CLAVE_BD");
    }
    void TearDown() override
    {
        Borra();
        qunsetenv("REPARTO_USUARIO_BD");
        qunsetenv("REPARTO_CLAVE_BD");
    }
    static void Escribe(const QString& texto)
    {
        ASSERT_TRUE(archivos::EscribeTexto(ini::RutaArchivo(kArchivoIniEstacion), texto));
    }

private:
    static void Borra() { QFile::remove(ini::RutaArchivo(kArchivoIniEstacion)); }
};

} // namespace

TEST_F(IniEstacion, ClaveEstacion)
{
    EXPECT_EQ(ClaveEstacion("caja01", "juan"), "CAJA01|JUAN");
    const QString largo(40, 'p');
    EXPECT_EQ(ClaveEstacion(largo, QString(19, 'u')), largo.toUpper() + "|" + QString(9, 'U'));
    EXPECT_EQ(SeccionBaseDeDatos(largo, QString(19, 'u')),
              largo.toUpper() + "|" + QString(19, 'U') + "BaseDeDatos");
}

TEST_F(IniEstacion, ConexionLeidaSinImportarMayusculas)
{
    Escribe("[caja01|juanbasededatos]\n"
            "servidor= SRV|01 \n"
            "DBNAME=Empresa\n"
            "usuario=" + gFunciones->Encripta("ana") + "\n"
            "userpassword=" + gFunciones->Encripta("se|creta") + "\n");
    const ConexionEstacion c = LeeConexionEstacion("CAJA01", "Juan");
    EXPECT_EQ(c.servidor, "SRV01");
    EXPECT_EQ(c.dbName, "Empresa");
    EXPECT_EQ(c.usuario, "ana");
    EXPECT_EQ(c.password, "secreta");
    EXPECT_EQ(LineaParametrosEstacion("caja01", "JUAN"),
              LineaParametrosIni("SRV01", "Empresa", "ana", "secreta"));
}

TEST_F(IniEstacion, SinSeccionUsaElIngresoPorDefecto)
{
    const ConexionEstacion c = LeeConexionEstacion("OTRA", "PC");
    EXPECT_EQ(c.servidor, "");
    EXPECT_EQ(c.dbName, "");
    EXPECT_EQ(c.usuario, "Sorvani");
    EXPECT_EQ(c.password, "pelmazo");
}

TEST_F(IniEstacion, ElIngresoPorDefectoEsConfigurable)
{
    qputenv("REPARTO_USUARIO_BD", "operador");
    qputenv("REPARTO_CLAVE_BD", "otra");
    const ParametrosLinea p = LeeLineaParametros(LineaParametrosEstacion("OTRA", "PC"));
    EXPECT_EQ(p.usuario, "operador");
    EXPECT_EQ(p.password, QString("otra"));
    EXPECT_EQ(p.caja, "1");
}

TEST_F(IniEstacion, ClavesDeTemaYBarras)
{
    Escribe("[CAJA01|JUAN]\r\nFlatToolbars=0\r\n"
            "[juan_empresaFont]\r\nFont= Arial \r\n"
            "[JUAN_EMPRESAFONTSIZE]\r\nfontsize=11\r\n"
            "[Juan_EmpresaStyles]\r\nStyles=2.6\r\n"
            "[vexagestion]\r\naplicarskinmdi= si \r\n");
    EXPECT_EQ(LeeFlatToolbars("CAJA01|JUAN"), 0);
    EXPECT_EQ(LeeFuenteTema("juan", "Empresa"), "Arial");
    EXPECT_EQ(LeeTamanioFuenteTema("juan", "Empresa"), 11);
    EXPECT_EQ(LeeEstilosTema("juan", "Empresa"), 3);
    EXPECT_TRUE(LeeAplicarSkinMDI());
}

TEST_F(IniEstacion, ValoresPorDefecto)
{
    EXPECT_EQ(LeeFlatToolbars("CAJA01|JUAN"), 1);
    EXPECT_EQ(LeeFuenteTema("juan", "Empresa"), "Segoe UI");
    EXPECT_EQ(LeeTamanioFuenteTema("juan", "Empresa"), 9);
    EXPECT_EQ(LeeEstilosTema("juan", "Empresa"), 4);
    EXPECT_FALSE(LeeAplicarSkinMDI());
    EXPECT_FALSE(LeeMantenerValoresArticulos("CAJA01|JUAN"));
}

TEST_F(IniEstacion, TextoDondeVaUnNumeroEsCero)
{
    Escribe("[JUAN_EMPRESASTYLES]\r\nStyles=azul\r\n[X]\r\nFlatToolbars=no\r\n");
    EXPECT_EQ(LeeEstilosTema("juan", "Empresa"), 0);
    EXPECT_EQ(LeeFlatToolbars("x"), 0);
}

// A value the key cannot take is passed over as a missing key is: the font
// size reads 6 to 12 points, the theme and the toolbar style any whole
// number of their type.
TEST_F(IniEstacion, UnValorFueraDeRangoDaElDefecto)
{
    struct Caso {
        const char* valor;
        double tamanio;
        qint16 tema;
        double barras;
    };
    const Caso casos[] = {
        {"1e308", 9, 4, 1},       {"500", 9, 500, 500},    {"13", 9, 13, 13},         {"12", 12, 12, 12},
        {"6", 6, 6, 6},           {"5.9", 9, 6, 5.9},      {"0", 9, 0, 0},            {"-3", 9, -3, -3},
        {"abc", 9, 0, 0},         {"", 9, 0, 0},           {"10.5", 10.5, 10, 10.5},  {" 11 ", 11, 11, 11},
        {"1e400", 9, 4, 1},       {"32768", 9, 4, 1},      {"-32768", 9, -32768, -32768},
        {"-1e400", 9, 4, 1},      {"24", 9, 24, 24},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        Escribe(QStringLiteral("[JUAN_EMPRESAFONTSIZE]\r\nFontSize=%1\r\n[JUAN_EMPRESASTYLES]\r\nStyles=%1\r\n"
                               "[CAJA01|JUAN]\r\nFlatToolbars=%1\r\n")
                    .arg(QString::fromLatin1(c.valor)));
        EXPECT_EQ(LeeTamanioFuenteTema("juan", "Empresa"), c.tamanio);
        EXPECT_EQ(LeeEstilosTema("juan", "Empresa"), c.tema);
        EXPECT_EQ(LeeFlatToolbars("CAJA01|JUAN"), c.barras);
    }
}

TEST_F(IniEstacion, OpcionDelDialogoDeArticulos)
{
    GrabaMantenerValoresArticulos("CAJA01|JUAN", true);
    EXPECT_EQ(ini::Lee(kArchivoIniEstacion, "caja01|juanLimpiarPantallaDeArticulos", "valor"), "1");
    EXPECT_TRUE(LeeMantenerValoresArticulos("CAJA01|JUAN"));
    GrabaMantenerValoresArticulos("CAJA01|JUAN", false);
    EXPECT_FALSE(LeeMantenerValoresArticulos("CAJA01|JUAN"));
}
