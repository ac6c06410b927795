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
    EXPECT_EQ(LeeTamanioFuenteTema("juan", "Empresa"), "11");
    EXPECT_EQ(LeeEstilosTema("juan", "Empresa"), 3);
    EXPECT_TRUE(LeeAplicarSkinMDI());
}

TEST_F(IniEstacion, ValoresPorDefecto)
{
    EXPECT_EQ(LeeFlatToolbars("CAJA01|JUAN"), 1);
    EXPECT_EQ(LeeFuenteTema("juan", "Empresa"), "Segoe UI");
    EXPECT_EQ(LeeTamanioFuenteTema("juan", "Empresa"), "9");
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

TEST_F(IniEstacion, OpcionDelDialogoDeArticulos)
{
    GrabaMantenerValoresArticulos("CAJA01|JUAN", true);
    EXPECT_EQ(ini::Lee(kArchivoIniEstacion, "caja01|juanLimpiarPantallaDeArticulos", "valor"), "1");
    EXPECT_TRUE(LeeMantenerValoresArticulos("CAJA01|JUAN"));
    GrabaMantenerValoresArticulos("CAJA01|JUAN", false);
    EXPECT_FALSE(LeeMantenerValoresArticulos("CAJA01|JUAN"));
}
