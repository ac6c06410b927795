#include "controls/propiedadesguardadas.h"
#include "controls/utildex.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A toolbar with the change notices it sends to its host recorded.
class Propiedades : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.InitProperties();
        QObject::connect(&bar, &UtilDex::PropertyChanged, [this](const QString& n) { avisos << n; });
        ini = QDir(qEnvironmentVariable("REPARTO_HOME")).filePath("tb417mw.ini");
        QFile::remove(ini);
    }
    void TearDown() override { QFile::remove(ini); }

    // A control created from stored settings.
    void Carga(const std::vector<std::pair<QString, QVariant>>& valores)
    {
        PropiedadesGuardadas b;
        for (const auto& [n, v] : valores)
            b.WriteProperty(n, v);
        cargada.ReadProperties(b);
    }

    UtilDex bar;
    UtilDex cargada;
    QStringList avisos;
    QString ini;
};

}  // namespace

TEST_F(Propiedades, UnControlNuevo)
{
    EXPECT_EQ(bar.ItemCount(), 19);
    EXPECT_EQ(bar.ItemHeight(), 520);
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.IconSize(), 42 * bar.PixelsToTwips(1));
    EXPECT_TRUE(bar.ShowCaptions());
    EXPECT_TRUE(bar.AutoOrientacion());
    EXPECT_TRUE(bar.ImpresoraCheckable());
    EXPECT_FALSE(bar.ImpresoraChecked());
    EXPECT_EQ(bar.Estilo(), 1);  // no tb417mw.ini: the "0" default
}

TEST_F(Propiedades, AlCargarGanaElNombrePrincipalDelMargenSuperior)
{
    Carga({{"TopOffset", 90.0f}, {"TopBotones", 40.0f}});
    EXPECT_EQ(cargada.TopOffset(), 90);
    Carga({{"topbotones", 40.0f}});
    EXPECT_EQ(cargada.TopOffset(), 40);
}

struct CasoSeparacion {
    const char* nombre;
    std::vector<std::pair<QString, QVariant>> guardado;
    float separacion;
};

class SeparacionCargada : public Propiedades, public ::testing::WithParamInterface<CasoSeparacion>
{
};

TEST_P(SeparacionCargada, LaSeparacionSaleDelPrimerSinonimoGuardado)
{
    Carga(GetParam().guardado);
    EXPECT_EQ(cargada.ItemGap(), GetParam().separacion);
}

INSTANTIATE_TEST_SUITE_P(
    Sinonimos, SeparacionCargada,
    ::testing::Values(CasoSeparacion{"ItemGap30Solo", {{"ItemGap", 30.0f}}, 0},
                      CasoSeparacion{"ItemGapYButtonGap30", {{"ItemGap", 30.0f}, {"ButtonGap", 30.0f}}, 30},
                      CasoSeparacion{"SeparacionBotones50", {{"ItemGap", 70.0f}, {"SeparacionBotones", 50.0f}}, 50},
                      CasoSeparacion{"ItemGap70", {{"ItemGap", 70.0f}}, 70},
                      CasoSeparacion{"MenosQueElMinimo", {{"ButtonGap", -500.0f}}, -300}),
    [](const auto& p) { return std::string(p.param.nombre); });

TEST_F(Propiedades, AlCargarGanaElUltimoSinonimoLeido)
{
    Carga({{"ShowCaptions", true}, {"ConTitulo", false}, {"Horizontal", false}, {"ModoHorizontal", true}});
    EXPECT_FALSE(cargada.ShowCaptions());
    EXPECT_TRUE(cargada.Horizontal());
    EXPECT_TRUE(cargada.AutoOrientacion());
}

TEST_F(Propiedades, TamanoDelIconoAlCargar)
{
    Carga({{"TamanoIcono", 24}, {"IconPx", 42}});
    EXPECT_EQ(cargada.IconPx(), 24);
    Carga({{"TamanoIcono", 0}});
    EXPECT_EQ(cargada.IconPx(), 42);
    Carga({});
    EXPECT_EQ(cargada.IconPx(), 32);
    EXPECT_EQ(cargada.IconSize(), 32 * cargada.PixelsToTwips(1));
}

TEST_F(Propiedades, LaAlturaCargadaNoTieneMinimoYLaPuestaSi)
{
    Carga({{"itemheight", 100.0f}});
    EXPECT_EQ(cargada.ItemHeight(), 100);
    bar.SetItemHeight(100);
    EXPECT_EQ(bar.ItemHeight(), 480);
    EXPECT_EQ(avisos, QStringList({"ItemHeight"}));
}

TEST_F(Propiedades, GuardarYCargarDevuelveLosMismosValores)
{
    for (float alto : {520.0f, 600.0f, 700.0f}) {
        bar.SetItemHeight(alto);
        PropiedadesGuardadas b;
        bar.WriteProperties(b);
        EXPECT_EQ(b.Contiene("ItemHeight"), alto != 520) << alto;
        cargada.ReadProperties(b);
        EXPECT_EQ(cargada.ItemHeight(), alto);
    }
    bar.SetItemGap(30);
    bar.SetIconPx(42);
    bar.SetTopOffset(90);
    bar.SetGroupBreakAfterTag("grabar");
    bar.SetGrabarEnabled(false);
    bar.SetPlanillaVisible(true);
    PropiedadesGuardadas b;
    bar.WriteProperties(b);
    cargada.ReadProperties(b);
    EXPECT_EQ(cargada.ItemGap(), 30);
    EXPECT_EQ(cargada.IconPx(), 42);
    EXPECT_EQ(cargada.TopOffset(), 90);
    EXPECT_EQ(cargada.GroupBreakAfterTag(), "GRABAR");
    EXPECT_FALSE(cargada.GrabarEnabled());
    EXPECT_TRUE(cargada.PlanillaVisible());
    EXPECT_EQ(cargada.ItemCount(), 19);
}

TEST_F(Propiedades, GuardarEscribeCadaSinonimo)
{
    PropiedadesGuardadas b;
    bar.WriteProperties(b);
    for (const char* n : {"ShowCaptions", "MostrarTitulo", "ConTitulo", "ItemHeight", "TopOffset"})
        EXPECT_FALSE(b.Contiene(n)) << n;
    // the 46 button states; icon size, IconPx, TamanoIcono; the style twice and its three colours
    EXPECT_EQ(b.Cantidad(), 46 + 8);
    EXPECT_EQ(b.ReadProperty("consultarenabled"), QVariant(true));

    bar.SetShowCaptions(false);
    bar.WriteProperties(b);
    for (const char* n : {"ShowCaptions", "MostrarTitulo", "ConTitulo"})
        EXPECT_EQ(b.ReadProperty(n), QVariant(false)) << n;
}

TEST_F(Propiedades, ElEstadoDeConsultarSeLeeConOtroNombre)
{
    PropiedadesGuardadas b;
    b.WriteProperty("consultarEnabled", false);
    b.WriteProperty("CajeroVisible", true);
    cargada.ReadProperties(b);
    EXPECT_FALSE(cargada.ItemEnabled("CONSULTAR"));
    EXPECT_TRUE(cargada.ItemVisible("CAJERO"));
    EXPECT_FALSE(cargada.ConsultaEnabled());
}

TEST_F(Propiedades, LaCarpetaDeIconosSaleDePathSistema)
{
    Carga({});
    EXPECT_EQ(cargada.ImageFolder(), qEnvironmentVariable("REPARTO_HOME") + "/img_menu/");
    for (const auto& [valor, esperado] : std::vector<std::pair<QByteArray, QString>>{
             {"/opt/vexa", "/opt/vexa/img_menu/"}, {"/opt/vexa/", "/opt/vexa/img_menu/"}}) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[VexaGestion]\r\nPathSistema=" + valor + "\r\n");
        f.close();
        Carga({});
        EXPECT_EQ(cargada.ImageFolder(), esperado);
    }
}

TEST_F(Propiedades, TamanoDelIconoPorSetter)
{
    bar.SetIconSize(500);
    EXPECT_EQ(bar.IconPx(), 33);
    EXPECT_EQ(bar.IconSize(), 500);
    avisos.clear();
    bar.SetIconSize(0);
    bar.SetIconSize(-10);
    EXPECT_EQ(bar.IconSize(), 500);
    EXPECT_TRUE(avisos.isEmpty());
    bar.SetIconPx(-1);
    EXPECT_EQ(bar.IconPx(), 42);
    EXPECT_EQ(bar.IconSize(), 630);
    bar.SetTamanoIcono(20);
    EXPECT_EQ(avisos, QStringList({"IconPx", "IconPx", "TamanoIcono"}));
}

TEST_F(Propiedades, LaOrientacionFijaApagaLaAutomatica)
{
    bar.SetModoHorizontal(true);
    EXPECT_FALSE(bar.AutoOrientacion());
    EXPECT_TRUE(bar.Horizontal());
    bar.SetAutoOrientacion(true);
    EXPECT_TRUE(bar.Horizontal());
    EXPECT_EQ(avisos, QStringList({"ModoHorizontal", "AutoOrientacion"}));
}

TEST_F(Propiedades, MarcarLaImpresoraExigeQueSeaMarcable)
{
    bar.SetImpresoraChecked(true);
    bar.SetImpresoraCheckable(false);
    EXPECT_FALSE(bar.ImpresoraChecked());
    avisos.clear();
    bar.SetImpresoraChecked(true);
    EXPECT_FALSE(bar.ImpresoraChecked());
    EXPECT_TRUE(avisos.isEmpty());
}

TEST_F(Propiedades, BotonesEstandarPorNombre)
{
    EXPECT_FALSE(bar.CajaEnabled());
    bar.SetCajaEnabled(true);
    EXPECT_FALSE(bar.CajaEnabled());
    bar.SetConsultaEnabled(false);
    EXPECT_FALSE(bar.consultarEnabled());
    EXPECT_EQ(avisos, QStringList({"CajaEnabled", "ConsultaEnabled"}));

    UtilDex vacia;
    EXPECT_TRUE(vacia.NuevoVisible());  // reading fills the empty bar with the standard items
    EXPECT_EQ(vacia.ItemCount(), 19);
}

TEST_F(Propiedades, EstiloYTema)
{
    bar.SetEstilo(3);
    EXPECT_EQ(bar.Estilo(), 3);
    for (int malo : {0, 6, -1}) {
        bar.SetEstilo(malo);
        EXPECT_EQ(bar.Estilo(), 2);
    }
    bar.SetTheme(3);  // the saved style wins: none saved gives 1
    EXPECT_EQ(bar.Theme(), 1);
    EXPECT_EQ(bar.Estilo(), 1);
}

TEST_F(Propiedades, CarpetaDeImagenesYSinonimosAvisan)
{
    bar.SetImageFolder("  /tmp/iconos  ");
    EXPECT_EQ(bar.ImageFolder(), "/tmp/iconos/");
    bar.SetImageFolder("");
    EXPECT_EQ(bar.ImageFolder(), "");
    avisos.clear();
    bar.SetTopBotones(40);
    bar.SetSeparacionBotones(20);
    bar.SetMostrarTitulo(false);
    bar.SetGroupBreakTag(" x ");
    EXPECT_EQ(avisos, QStringList({"TopOffset", "TopBotones", "ButtonGap", "SeparacionBotones", "MostrarTitulo",
                                   "GroupBreakTag"}));
    EXPECT_EQ(bar.GroupBreakAfterTag(), "X");
    EXPECT_EQ(bar.ItemGap(), 20);
}

TEST(AlmacenDePropiedades, NombresSinMayusculasYDefectosNoGuardados)
{
    PropiedadesGuardadas b;
    b.WriteProperty("ItemHeight", 520.0f, 520);
    EXPECT_FALSE(b.Contiene("itemheight"));
    b.WriteProperty("ItemHeight", 600.0f, 520);
    EXPECT_EQ(b.ReadProperty("ITEMHEIGHT", 1).toFloat(), 600);
    b.WriteProperty("itemheight", 520.0f, 520);
    EXPECT_EQ(b.ReadProperty("ItemHeight", 520).toFloat(), 520);
    b.WriteProperty("Visible", false);
    EXPECT_TRUE(b.Contiene("visible"));
    b.PropertyChanged("ItemHeight");
    EXPECT_TRUE(b.Modificado());
}

TEST_F(Propiedades, ElAspectoDeEditorPorPropiedadYAlCargar)
{
    bar.SetShowCaptions(false);
    avisos.clear();
    bar.SetEstiloVSCode(true);
    EXPECT_EQ(bar.ItemHeight(), 600);
    EXPECT_EQ(bar.NormalBackColor(), UtilDex::RGB(52, 52, 52));
    EXPECT_EQ(avisos, QStringList({"EstiloVSCode"}));
    bar.SetEstiloVSCode(false);
    EXPECT_EQ(bar.ItemHeight(), 600);  // nothing is undone

    Carga({{"EstiloVSCode", true}, {"ItemHeight", 900.0f}, {"ItemGap", 70.0f}});
    EXPECT_EQ(cargada.ItemHeight(), 520);
    EXPECT_EQ(cargada.ItemGap(), 0);
    EXPECT_FALSE(cargada.Horizontal());
    EXPECT_EQ(cargada.ActiveBackColor(), UtilDex::RGB(74, 74, 74));
}

TEST_F(Propiedades, ElUsuarioDeContextoEligeSuEstiloGuardado)
{
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PEDROStyles]\r\nStyles=2\r\n");
    f.close();
    bar.SetContextUserName("  pedro ");
    EXPECT_EQ(bar.ContextUserName(), "pedro");
    EXPECT_EQ(bar.Estilo(), 3);
    EXPECT_EQ(avisos, QStringList({"ContextUserName"}));
}

TEST_F(Propiedades, UnaCarpetaEscritaConBarrasInvertidasSeUsaIgual)
{
    bar.SetImageFolder("/tmp\\iconos");
    EXPECT_EQ(bar.ImageFolder(), "/tmp/iconos/");
}
