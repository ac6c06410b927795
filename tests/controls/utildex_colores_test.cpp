#include "controls/modutildexbar.h"
#include "controls/utildex.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The workstation of the operator JUAN on database EMPRESA, computer PC1,
// with tb417mw.ini in the program folder holding what each test writes.
class Puesto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* n : {"USER", "LOGNAME", "HOSTNAME", "DLX_DBNAME", "GDBNAME", "DBNAME"})
            guardadas.emplace_back(n, qgetenv(n));
        qputenv("USER", "juan");
        qputenv("HOSTNAME", "pc1");
        qputenv("DLX_DBNAME", "Empresa");
        qunsetenv("GDBNAME");
        qunsetenv("DBNAME");
        ini = QDir(qEnvironmentVariable("REPARTO_HOME")).filePath("tb417mw.ini");
        QFile::remove(ini);
    }

    void TearDown() override
    {
        QFile::remove(ini);
        for (const auto& [n, v] : guardadas)
            v.isNull() ? qunsetenv(n) : qputenv(n, v);
    }

    void Ini(const QByteArray& texto)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }

    static int Estilo()
    {
        int estilo = 0;
        ModUtilDexBar::SavedToolbarStyle(estilo, "", "");
        return estilo;
    }

    std::vector<std::pair<const char*, QByteArray>> guardadas;
    QString ini;
};

struct CasoPaleta {
    int pedido;
    int estilo;
    UtilDex::Color normal, activo, barra;
};

class Paletas : public ::testing::TestWithParam<CasoPaleta>
{
};

}  // namespace

TEST_P(Paletas, ApplyColorStyleDejaLosColoresDelEstilo)
{
    UtilDex bar;
    bar.ApplyColorStyle(GetParam().pedido);
    EXPECT_EQ(bar.Estilo(), GetParam().estilo);
    EXPECT_EQ(bar.Theme(), GetParam().estilo);
    EXPECT_EQ(bar.NormalBackColor(), GetParam().normal);
    EXPECT_EQ(bar.ActiveBackColor(), GetParam().activo);
    EXPECT_EQ(bar.ActiveBarColor(), GetParam().barra);
}

INSTANTIATE_TEST_SUITE_P(
    CincoEstilos, Paletas,
    ::testing::Values(
        CasoPaleta{1, 1, UtilDex::RGB(96, 138, 204), UtilDex::RGB(20, 78, 170), UtilDex::RGB(170, 205, 245)},
        CasoPaleta{2, 2, UtilDex::RGB(42, 42, 42), UtilDex::RGB(59, 59, 59), UtilDex::RGB(204, 204, 204)},
        CasoPaleta{3, 3, UtilDex::RGB(160, 155, 135), UtilDex::RGB(130, 125, 105), UtilDex::RGB(70, 70, 70)},
        CasoPaleta{4, 4, UtilDex::RGB(135, 133, 150), UtilDex::RGB(105, 103, 125), UtilDex::RGB(35, 75, 150)},
        CasoPaleta{5, 5, UtilDex::RGB(122, 122, 122), UtilDex::RGB(88, 88, 88), UtilDex::RGB(212, 212, 212)},
        CasoPaleta{0, 2, UtilDex::RGB(42, 42, 42), UtilDex::RGB(59, 59, 59), UtilDex::RGB(204, 204, 204)},
        CasoPaleta{6, 2, UtilDex::RGB(42, 42, 42), UtilDex::RGB(59, 59, 59), UtilDex::RGB(204, 204, 204)},
        CasoPaleta{-1, 2, UtilDex::RGB(42, 42, 42), UtilDex::RGB(59, 59, 59), UtilDex::RGB(204, 204, 204)}));

TEST(Colores, ElAspectoDeEditorDeCodigo)
{
    UtilDex bar;
    bar.ApplyColorStyle(3);
    bar.AplicarEstiloVSCode(false, 64);
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.ItemHeight(), 600);
    EXPECT_EQ(bar.NormalBackColor(), UtilDex::RGB(52, 52, 52));
    EXPECT_EQ(bar.ActiveBackColor(), UtilDex::RGB(74, 74, 74));
    EXPECT_EQ(bar.ActiveBarColor(), UtilDex::RGB(255, 255, 255));
    EXPECT_EQ(bar.Estilo(), 3);
    EXPECT_TRUE(bar.EstiloVSCode());
    bar.AplicarEstiloVSCode(true, 64);
    EXPECT_EQ(bar.ItemHeight(), 520);
}

TEST(Colores, ReglasDeColor)
{
    EXPECT_FALSE(UtilDex::IsLightColor(UtilDex::RGB(204, 204, 204)));
    EXPECT_TRUE(UtilDex::IsLightColor(UtilDex::RGB(205, 205, 205)));
    EXPECT_EQ(UtilDex::ShiftColor(UtilDex::RGB(250, 10, 128), 28), UtilDex::RGB(255, 38, 156));
    EXPECT_EQ(UtilDex::ShiftColor(UtilDex::RGB(10, 10, 10), -16), UtilDex::RGB(0, 0, 0));

    UtilDex bar;
    bar.ApplyColorStyle(4);
    bar.SetSoloTitulo(true);
    bar.SetNormalBackColor(UtilDex::RGB(255, 255, 255));
    EXPECT_EQ(bar.ItemNormalColor(), UtilDex::RGB(135, 133, 150));
    EXPECT_EQ(bar.ItemHighlightColor(), UtilDex::RGB(105, 103, 125));
    EXPECT_EQ(bar.grab().toImage().pixelColor(2, 2), QColor(135, 133, 150));
    bar.SetSoloTitulo(false);
    EXPECT_EQ(bar.ItemHighlightColor(), UtilDex::RGB(255, 255, 255));
}

struct CasoIni {
    const char* nombre;
    const char* ini;
    int estilo;
};

class EstiloGuardado : public Puesto, public ::testing::WithParamInterface<CasoIni>
{
};

TEST_P(EstiloGuardado, ElEstiloSaleDelArchivoDelPuesto)
{
    if (*GetParam().ini)
        Ini(GetParam().ini);
    EXPECT_EQ(Estilo(), GetParam().estilo);
    UtilDex bar;
    bar.InitProperties();
    EXPECT_EQ(bar.Estilo(), GetParam().estilo);
}

INSTANTIATE_TEST_SUITE_P(
    Tb417mw, EstiloGuardado,
    ::testing::Values(
        CasoIni{"sin_archivo", "", 1},
        CasoIni{"usuario_y_base_3", "[JUAN_EMPRESAStyles]\r\nStyles=3\r\n", 4},
        CasoIni{"usuario_y_base_1", "[JUAN_EMPRESAStyles]\r\nStyles=1\r\n", 2},
        CasoIni{"fuera_de_rango_usa_la_primera", "[JUAN_EMPRESAStyles]\r\nStyles=150\r\n", 2},
        CasoIni{"sin_numero_lee_cero", "[JUAN_EMPRESAStyles]\r\nStyles=abc\r\n", 1},
        CasoIni{"la_pc_antes_que_la_base",
                "[JUAN_EMPRESAStyles]\r\nStyles=3\r\n[PC1|JUANStyles]\r\nStyles=2\r\n", 3},
        CasoIni{"el_usuario_antes_que_todo",
                "[PC1|JUANStyles]\r\nStyles=2\r\n[JUAN_EMPRESAStyles]\r\nStyles=3\r\n[juanstyles]\r\nStyles=0\r\n", 1},
        CasoIni{"la_base_dos_veces", "[EMPRESA_EMPRESAStyles]\r\nStyles=4\r\n", 5},
        CasoIni{"clave_vacia_pasa_a_utildexbar",
                "[JUANStyles]\r\nStyles=\r\n[UtilDexBar_EMPRESA]\r\nEstilo=2\r\n", 3},
        CasoIni{"todo_vacio_da_cuatro", "[JUANStyles]\r\nStyles=\r\n", 5}),
    [](const auto& p) { return std::string(p.param.nombre); });

TEST_F(Puesto, LaFuenteDeLosTitulosSaleDelArchivo)
{
    {
        UtilDex bar;
        EXPECT_EQ(bar.FuenteTitulos(), "Segoe UI");
    }
    Ini("[JUAN_EMPRESAFont]\r\nFont=DejaVu Sans\r\n");
    UtilDex bar;
    EXPECT_EQ(bar.FuenteTitulos(), "DejaVu Sans");
    EXPECT_EQ(bar.VistaItem(0).textoTamano, 0);
}

TEST_F(Puesto, LaBaseSaleDeLaLineaDeComandosOElEntorno)
{
    using ModUtilDexBar::CommandLineValue;
    EXPECT_EQ(CommandLineValue("@dbname", "x @DbName = \"Mi Base\" ; @otro=1"), "Mi Base");
    EXPECT_EQ(CommandLineValue("@dbname", "@dbname=Ventas"), "Ventas");
    EXPECT_EQ(CommandLineValue("@dbname", "@dbname Ventas"), "");
    EXPECT_EQ(CommandLineValue("@dbname", ""), "");
    EXPECT_EQ(ModUtilDexBar::CurrentDbName(), "Empresa");
    qunsetenv("DLX_DBNAME");
    qputenv("DBNAME", "Otra");
    EXPECT_EQ(ModUtilDexBar::CurrentDbName(), "Otra");
    qputenv("GDBNAME", "Segunda");
    EXPECT_EQ(ModUtilDexBar::CurrentDbName(), "Segunda");
    qunsetenv("GDBNAME");
    qunsetenv("DBNAME");
    EXPECT_EQ(ModUtilDexBar::CurrentDbName(), "DEFAULT");
    EXPECT_EQ(ModUtilDexBar::CurrentUserName(), "juan");
}

TEST_F(Puesto, UnValorLargoSeCortaEn1023Caracteres)
{
    Ini("[S]\r\nK=" + QByteArray(1500, 'a') + "\r\n");
    EXPECT_EQ(ModUtilDexBar::ReadIniValue("tb417mw.ini", "s", "k", "").size(), 1023);
    EXPECT_EQ(ModUtilDexBar::ReadIniValue("tb417mw.ini", "S", "falta", "def"), "def");
}
