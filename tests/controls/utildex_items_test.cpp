#include "controls/utildex.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace {

// A toolbar as a host window places it, with every event it raises recorded
// in order ("click:Texto", "check:Texto:1").
class BarraItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bar.resize(120, 1400);
        bar.InitProperties();
        QObject::connect(&bar, &UtilDex::click, [this](const QString& t) { eventos.push_back("click:" + t); });
        QObject::connect(&bar, &UtilDex::CheckClick, [this](const QString& t, bool c) {
            eventos.push_back("check:" + t + (c ? ":1" : ":0"));
        });
    }

    QPointF Centro(int i) const
    {
        const double tpp = bar.PixelsToTwips(1);
        const QRectF c = bar.VistaItem(i).caja;
        return QPointF(c.center().x() / tpp, c.center().y() / tpp);
    }

    void Clic(const QString& tag)
    {
        const QPointF p = Centro(bar.FindItem(tag));
        QMouseEvent pres(QEvent::MouseButtonPress, p, bar.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&bar, &pres);
        QMouseEvent suelta(QEvent::MouseButtonRelease, p, bar.mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(&bar, &suelta);
    }

    void Sobre(const QString& tag)
    {
        const QPointF p = Centro(bar.FindItem(tag));
        QMouseEvent mueve(QEvent::MouseMove, p, bar.mapToGlobal(p), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(&bar, &mueve);
    }

    UtilDex bar;
    std::vector<QString> eventos;
};

using Eventos = std::vector<QString>;

}  // namespace

TEST_F(BarraItems, ElJuegoEstandarTieneDiecinueveItemsYMuestraSiete)
{
    EXPECT_EQ(bar.ItemCount(), 19);
    EXPECT_EQ(bar.Capacity(), 18);
    QStringList visibles;
    for (int i = 0; i < bar.ItemCount(); ++i)
        if (bar.Elemento(i).Visible)
            visibles << bar.Elemento(i).Tag;
    EXPECT_EQ(visibles, QStringList({"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"}));
    EXPECT_EQ(bar.Elemento(11).Tag, "CAJERO");
    EXPECT_EQ(bar.Elemento(11).Caption, "Caja");
    EXPECT_EQ(bar.Elemento(11).ToolTip, "Opciones de caja");
}

struct CasoTecla {
    const char* nombre;
    int codigo;
    Eventos esperado;
};

class TeclasEstandar : public BarraItems, public ::testing::WithParamInterface<CasoTecla>
{
};

TEST_P(TeclasEstandar, LaTeclaLevantaElComandoDelBotonVisible)
{
    bar.KeyAnalisis(GetParam().codigo);
    EXPECT_EQ(eventos, GetParam().esperado);
    EXPECT_EQ(bar.ActiveIndex(), -1);
}

INSTANTIATE_TEST_SUITE_P(
    JuegoEstandar, TeclasEstandar,
    ::testing::Values(CasoTecla{"Esc", 27, {"click:CANCELAR"}}, CasoTecla{"F2", 113, {"click:GRABAR"}},
                      CasoTecla{"F3", 114, {"click:NUEVO"}}, CasoTecla{"F4", 115, {"click:REPORTE"}},
                      CasoTecla{"F5", 116, {"click:CONSULTAR"}},
                      CasoTecla{"F6ConPlanillaOculta", 117, {}}, CasoTecla{"F10", 121, {"click:BORRAR"}},
                      CasoTecla{"F1", 112, {}}, CasoTecla{"F7", 118, {}}, CasoTecla{"F8", 119, {}},
                      CasoTecla{"F9", 120, {}}, CasoTecla{"Enter", 13, {}}),
    [](const auto& p) { return std::string(p.param.nombre); });

TEST_F(BarraItems, EscCierraCuandoCancelarNoSePuedeUsar)
{
    bar.SetCancelarEnabled(false);
    bar.KeyAnalisis(27);
    EXPECT_EQ(eventos, Eventos({"click:CERRAR"}));

    eventos.clear();
    bar.SetCerrarVisible(false);
    bar.KeyAnalisis(27);
    EXPECT_TRUE(eventos.empty());
}

TEST_F(BarraItems, F2GrabaAunConLaBarraDeshabilitada)
{
    bar.SetEnabled(false);
    bar.KeyAnalisis(113);
    EXPECT_EQ(eventos, Eventos({"click:GRABAR"}));
    bar.SetGrabarEnabled(false);
    bar.KeyAnalisis(113);
    EXPECT_EQ(eventos.size(), 1u);
}

TEST_F(BarraItems, LasTeclasDeQtSeTraducenALosCodigosDeLaTabla)
{
    EXPECT_EQ(UtilDex::CodigoTeclaVB(Qt::Key_Escape), 27);
    EXPECT_EQ(UtilDex::CodigoTeclaVB(Qt::Key_F1), 112);
    EXPECT_EQ(UtilDex::CodigoTeclaVB(Qt::Key_F2), 113);
    EXPECT_EQ(UtilDex::CodigoTeclaVB(Qt::Key_F6), 117);
    EXPECT_EQ(UtilDex::CodigoTeclaVB(Qt::Key_F10), 121);
    EXPECT_EQ(UtilDex::CodigoTeclaVB(Qt::Key_A), 65);
    bar.KeyAnalisis(UtilDex::CodigoTeclaVB(Qt::Key_F3));
    EXPECT_EQ(eventos, Eventos({"click:NUEVO"}));
}

TEST_F(BarraItems, AddItemConUnTagExistenteActualizaSuRanura)
{
    bar.SetItemEnabled("NUEVO", false);
    EXPECT_TRUE(bar.AddItem("nuevo", "Alta", ""));
    EXPECT_EQ(bar.ItemCount(), 19);
    const auto& it = bar.Elemento(0);
    EXPECT_EQ(it.Tag, "nuevo");
    EXPECT_EQ(it.Caption, "Alta");
    EXPECT_EQ(it.ToolTip, "Alta");
    EXPECT_TRUE(it.Visible);
    EXPECT_FALSE(it.Enabled);
}

TEST_F(BarraItems, AddItemRechazaUnTagEnBlanco)
{
    EXPECT_FALSE(bar.AddItem("   ", "|", ""));
    EXPECT_EQ(bar.ItemCount(), 19);
}

TEST_F(BarraItems, AddItemSinToolTipUsaElTitulo)
{
    bar.ClearItems();
    EXPECT_TRUE(bar.AddItem("ENVIAR", "Enviar", " "));
    EXPECT_EQ(bar.ItemCount(), 1);
    EXPECT_EQ(bar.Elemento(0).ToolTip, "Enviar");
    EXPECT_TRUE(bar.ItemEnabled("enviar"));
}

struct CasoClic {
    const char* tag;
    const char* texto;
};

class ClicsEstandar : public BarraItems, public ::testing::WithParamInterface<CasoClic>
{
};

TEST_P(ClicsEstandar, ElClicLevantaElTituloDelItem)
{
    bar.SetItemVisible(GetParam().tag, true);
    Clic(GetParam().tag);
    EXPECT_EQ(eventos, Eventos({QString("click:") + GetParam().texto}));
    EXPECT_EQ(bar.ActiveIndex(), bar.FindItem(GetParam().tag));
}

INSTANTIATE_TEST_SUITE_P(JuegoEstandar, ClicsEstandar,
                         ::testing::Values(CasoClic{"CAJERO", "Caja"},
                                           CasoClic{"UNIDADNEGOCIO", "Unidad de Negocio"},
                                           CasoClic{"PROCESARIA", "Procesar con I.A."},
                                           CasoClic{"GRABAR", "Grabar"}),
                         [](const auto& p) { return std::string(p.param.tag); });

TEST_F(BarraItems, ElClicSobreUnItemInutilizableNoHaceNada)
{
    bar.SetItemEnabled("GRABAR", false);
    Clic("GRABAR");
    bar.SetEnabled(false);
    Clic("NUEVO");
    EXPECT_TRUE(eventos.empty());
    EXPECT_EQ(bar.ActiveIndex(), -1);
}

TEST_F(BarraItems, ElItemMarcableAvisaSuEstadoAntesDelClic)
{
    bar.SetItemVisible("IMPRESORA", true);
    Clic("IMPRESORA");
    EXPECT_EQ(eventos, Eventos({"check:Impresora:1", "click:Impresora"}));
    EXPECT_TRUE(bar.ImpresoraChecked());
    EXPECT_EQ(bar.ActiveIndex(), bar.FindItem("IMPRESORA"));

    eventos.clear();
    bar.SetItemVisible("COMPARTIR", true);
    Clic("COMPARTIR");
    EXPECT_EQ(eventos, Eventos({"click:Compartir"}));
}

TEST_F(BarraItems, SoloSeMarcaUnItemMarcable)
{
    bar.SetItemChecked("NUEVO", true);
    EXPECT_FALSE(bar.ItemChecked("NUEVO"));
    bar.SetItemCheckable("NUEVO", true);
    bar.SetItemChecked("NUEVO", true);
    EXPECT_TRUE(bar.ItemChecked("NUEVO"));
    bar.SetItemCheckable("NUEVO", false);
    EXPECT_FALSE(bar.ItemChecked("NUEVO"));
    EXPECT_TRUE(eventos.empty());
}

TEST_F(BarraItems, LaInsigniaNuncaGuardaUnNumeroNegativo)
{
    bar.SetItemBadge("NUEVO", -3);
    EXPECT_EQ(bar.Elemento(0).Badge, 0);
    bar.SetItemBadge("NUEVO", 250);
    EXPECT_EQ(bar.Elemento(0).Badge, 250);
}

TEST_F(BarraItems, ElAvisoConColorMenosUnoConservaElColor)
{
    EXPECT_EQ(bar.Elemento(1).AttentionColor, UtilDex::RGB(220, 64, 64));
    bar.SetItemAttention("BORRAR", true, UtilDex::RGB(0, 200, 0));
    bar.SetItemAviso("BORRAR", true, -1);
    EXPECT_TRUE(bar.ItemAviso("BORRAR"));
    EXPECT_EQ(bar.Elemento(1).AttentionColor, UtilDex::RGB(0, 200, 0));
}

TEST_F(BarraItems, OcultarElActivoODeshabilitarElSenaladoLosOlvida)
{
    Clic("GRABAR");
    ASSERT_EQ(bar.ActiveIndex(), 6);
    bar.SetItemVisible("GRABAR", false);
    EXPECT_EQ(bar.ActiveIndex(), -1);

    Sobre("BORRAR");
    ASSERT_EQ(bar.HoverIndex(), 1);
    bar.SetItemEnabled("BORRAR", false);
    EXPECT_EQ(bar.HoverIndex(), -1);
}

TEST_F(BarraItems, SetActiveSoloMarcaItemsUtilizables)
{
    bar.SetActive("PLANILLA");
    EXPECT_EQ(bar.ActiveIndex(), -1);
    bar.SetActive("cerrar");
    EXPECT_EQ(bar.ActiveIndex(), 7);
    EXPECT_TRUE(eventos.empty());
}

TEST_F(BarraItems, LosSinonimosNoEncuentranItems)
{
    for (const char* tag : {"CAJA", "CAMBIAR", "CHANGE", "CAUS"}) {
        EXPECT_FALSE(bar.ItemEnabled(tag)) << tag;
        EXPECT_EQ(bar.FindItem(tag), -1) << tag;
    }
    bar.SetCajaEnabled(true);
    EXPECT_FALSE(bar.CajaEnabled());
}

TEST_F(BarraItems, ElVigesimoItemDuplicaLasRanuras)
{
    bar.SetItemBadge("AJUSTES", 4);
    ASSERT_TRUE(bar.AddItem("EXTRA", "Extra", ""));
    EXPECT_EQ(bar.ItemCount(), 20);
    EXPECT_EQ(bar.Capacity(), 37);
    EXPECT_EQ(bar.Elemento(18).Badge, 4);
    EXPECT_EQ(bar.Elemento(19).Tag, "EXTRA");
    EXPECT_TRUE(bar.Elemento(37).Tag.isEmpty());
    EXPECT_FALSE(bar.Elemento(37).Visible);
}

TEST_F(BarraItems, ElJuegoDeReportesDejaCincoItems)
{
    bar.LoadDefaultItemsReportes();
    ASSERT_EQ(bar.ItemCount(), 5);
    QStringList titulos;
    for (int i = 0; i < 5; ++i) {
        titulos << bar.Elemento(i).Caption;
        EXPECT_TRUE(bar.Elemento(i).Visible && bar.Elemento(i).Enabled);
    }
    EXPECT_EQ(titulos, QStringList({"Pantalla", "Impresora", "Consultar", "Compartir", "Cerrar"}));
    EXPECT_TRUE(bar.Elemento(5).Tag.isEmpty());
}

TEST_F(BarraItems, LaMuestraTieneSeisItems)
{
    bar.LoadVSCodeSample();
    ASSERT_EQ(bar.ItemCount(), 6);
    EXPECT_EQ(bar.Elemento(2).Tag, "GIT");
    EXPECT_EQ(bar.Elemento(2).Caption, "Source");
    EXPECT_EQ(bar.Elemento(2).ToolTip, "Control de codigo");
}

TEST_F(BarraItems, ElBloqueoDemoraLaDisposicionHastaSoltarlo)
{
    const double antes = bar.VistaItem(5).caja.top();
    bar.BeginUpdate();
    bar.BeginUpdate();
    bar.SetItemVisible("PLANILLA", true);
    bar.EndUpdate();
    EXPECT_EQ(bar.VistaItem(5).caja.top(), antes);
    bar.EndUpdate();
    EXPECT_GT(bar.VistaItem(5).caja.top(), antes);
}

TEST_F(BarraItems, ElEnvioArmaSuPropioJuego)
{
    bar.ClearItems();
    bar.AddItem("ENVIAR", "Enviar", "");
    bar.AddItem("Email", "Email", "Email", true);
    bar.AddItem("Whatsapp", "Whatsapp", "Whatsapp", true);
    bar.AddItem(" ", "|", "");
    bar.SetItemChecked("Email", true);
    bar.SetItemEnabled("CONSULTAR", true);
    EXPECT_EQ(bar.ItemCount(), 3);
    Clic("Whatsapp");
    EXPECT_EQ(eventos, Eventos({"check:Whatsapp:1", "click:Whatsapp"}));
    EXPECT_TRUE(bar.ItemChecked("EMAIL"));
}

TEST_F(BarraItems, VolverAlJuegoEstandarDevuelveSusTitulosYDibujos)
{
    const QImage nuevo = bar.VistaItem(0).dibujo.toImage();
    bar.LoadDefaultItemsReportes();
    EXPECT_NE(bar.VistaItem(0).dibujo.toImage(), nuevo);
    bar.LoadDefaultItems();
    EXPECT_EQ(bar.Elemento(0).Caption, "Nuevo");
    EXPECT_EQ(bar.VistaItem(0).dibujo.toImage(), nuevo);
    Clic("NUEVO");
    EXPECT_EQ(eventos, Eventos({"click:Nuevo"}));
}
