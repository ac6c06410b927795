#include "common/dll_display.h"

#include <QApplication>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Every test starts and ends with no banner.
class Cartel : public ::testing::Test {
protected:
    void SetUp() override { gDisplay.Libera(); }
    void TearDown() override { gDisplay.Libera(); }

    static QList<Lbf_CtrlDisplay*> VentanasAbiertas()
    {
        QList<Lbf_CtrlDisplay*> lista;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<Lbf_CtrlDisplay*>(w))
                lista.append(v);
        return lista;
    }
    static QStringList Lineas(const Lbf_CtrlDisplay* v)
    {
        return {v->LblCtrol[0]->text(), v->LblCtrol[1]->text(), v->LblCtrol[2]->text()};
    }
};

TEST_F(Cartel, InicioMuestraUnaVentanaSinMarcoTranslucidaYCentrada)
{
    gDisplay->CartelInicio(QStringLiteral("Conectando Base de Datos"), false);

    ASSERT_EQ(VentanasAbiertas().size(), 1);
    Lbf_CtrlDisplay* v = VentanasAbiertas().first();
    EXPECT_EQ(v, gDisplay->Ventana());
    EXPECT_TRUE(v->isVisible());
    EXPECT_FALSE(v->isModal());
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Conectando Base de Datos"));
    EXPECT_TRUE(v->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(v->windowFlags().testFlag(Qt::Tool));  // kept out of the task bar
    EXPECT_NEAR(v->windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_EQ(v->size(), QSize(523, 186));
    const QRect pantalla = QGuiApplication::primaryScreen()->geometry();
    EXPECT_LE(qAbs(v->geometry().center().x() - pantalla.center().x()), 1);
    EXPECT_LE(qAbs(v->geometry().center().y() - pantalla.center().y()), 1);
    EXPECT_TRUE(v->Timer1->isActive());
    EXPECT_EQ(v->Timer1->interval(), 100);
    EXPECT_EQ(Lineas(v), QStringList({"", "", ""}));
}

TEST_F(Cartel, ElBotonCancelarSeMuestraSoloSiSePermite)
{
    for (bool permite : {true, false}) {
        gDisplay->CartelInicio(QStringLiteral("Grabando Stock...."), permite);
        Lbf_CtrlDisplay* v = gDisplay->Ventana();
        EXPECT_EQ(v->CmdDisplayCancelar->isVisible(), permite) << permite;
        EXPECT_EQ(v->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
        bool cancelado = true;
        gDisplay->CartelMostrar(cancelado);
        EXPECT_FALSE(cancelado) << permite;
        gDisplay->CartelCerrar();
    }
}

TEST_F(Cartel, MostrarPoneLasTresLineas)
{
    gDisplay->CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
    bool cancelado = true;
    gDisplay->CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"), QStringLiteral("reparto"),
                            QStringLiteral("Espere por favor"));

    EXPECT_FALSE(cancelado);
    EXPECT_EQ(Lineas(gDisplay->Ventana()),
              QStringList({"Iniciando Aplicacion", "reparto", "Espere por favor"}));
}

TEST_F(Cartel, MostrarSoloCambiaLasLineasQueRecibe)
{
    struct Caso {
        const char* nombre;
        std::function<void(bool&)> llamada;
        QStringList esperadas;
    };
    const Caso casos[] = {
        {"ninguna", [](bool& c) { gDisplay->CartelMostrar(c); }, {"uno", "dos", "tres"}},
        {"solo la primera", [](bool& c) { gDisplay->CartelMostrar(c, QStringLiteral("otra")); },
         {"otra", "dos", "tres"}},
        {"solo la segunda",
         [](bool& c) { gDisplay->CartelMostrar(c, std::nullopt, QStringLiteral("otra")); },
         {"uno", "otra", "tres"}},
        {"Null da linea vacia",
         [](bool& c) { gDisplay->CartelMostrar(c, vb::Variant::Null(), std::nullopt, vb::Variant::Null()); },
         {"", "dos", ""}},
        {"numeros y fechas como texto",
         [](bool& c) { gDisplay->CartelMostrar(c, 12, 2.5, QDate(2026, 3, 9)); },
         {"12", "2,5", "09/03/2026"}},
        {"Empty da linea vacia", [](bool& c) { gDisplay->CartelMostrar(c, vb::Variant()); },
         {"", "dos", "tres"}},
    };
    for (const Caso& caso : casos) {
        gDisplay->CartelInicio(QStringLiteral("Procesando"), true);
        bool cancelado = true;
        gDisplay->CartelMostrar(cancelado, QStringLiteral("uno"), QStringLiteral("dos"), QStringLiteral("tres"));
        caso.llamada(cancelado);
        EXPECT_EQ(Lineas(gDisplay->Ventana()), caso.esperadas) << caso.nombre;
        EXPECT_FALSE(cancelado) << caso.nombre;
        gDisplay->CartelCerrar();
    }
}

TEST_F(Cartel, UnClicEnCancelarLoVeElLlamadorHastaCerrar)
{
    gDisplay->CartelInicio(QStringLiteral("Procesando"), true);
    bool cancelado = true;
    gDisplay->CartelMostrar(cancelado, QStringLiteral("Articulo 1 de 3"));
    EXPECT_FALSE(cancelado);

    Lbf_CtrlDisplay* v = gDisplay->Ventana();
    QTest::mouseClick(v->CmdDisplayCancelar, Qt::LeftButton);
    EXPECT_EQ(v->CmdDisplayCancelar->text(), QStringLiteral("Abortado"));
    EXPECT_TRUE(v->isVisible());  // the banner stays until the caller closes it

    gDisplay->CartelMostrar(cancelado, QStringLiteral("Articulo 2 de 3"));
    EXPECT_TRUE(cancelado);
    gDisplay->CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    // Opening again without closing keeps the lines and the cancel state.
    gDisplay->CartelInicio(QStringLiteral("Procesando"), true);
    gDisplay->CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(Lineas(gDisplay->Ventana()).first(), QStringLiteral("Articulo 2 de 3"));

    gDisplay->CartelCerrar();
    gDisplay->CartelInicio(QStringLiteral("Procesando"), true);
    gDisplay->CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(gDisplay->Ventana()->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(Lineas(gDisplay->Ventana()), QStringList({"", "", ""}));
}

TEST_F(Cartel, UnClicAtendidoDuranteMostrarSeInformaEnLaLlamadaSiguiente)
{
    gDisplay->CartelInicio(QStringLiteral("Procesando"), true);
    QPushButton* boton = gDisplay->Ventana()->CmdDisplayCancelar;
    // The click waits in the event queue, as one made by the operator would.
    QMetaObject::invokeMethod(boton, [boton] { QTest::mouseClick(boton, Qt::LeftButton); },
                              Qt::QueuedConnection);
    bool cancelado = true;
    gDisplay->CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    gDisplay->CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);
}

TEST_F(Cartel, MostrarAntesDeIniciarPoneLasLineasEnUnaVentanaOculta)
{
    bool cancelado = true;
    gDisplay->CartelMostrar(cancelado, QStringLiteral("uno"));

    ASSERT_NE(gDisplay->Ventana(), nullptr);
    EXPECT_FALSE(gDisplay->Ventana()->isVisible());
    EXPECT_EQ(gDisplay->Ventana()->LblCtrol[0]->text(), QStringLiteral("uno"));
    EXPECT_FALSE(cancelado);
}

TEST_F(Cartel, CerrarQuitaLaVentanaYSinCartelNoHaceNada)
{
    gDisplay->CartelCerrar();
    EXPECT_TRUE(VentanasAbiertas().isEmpty());

    gDisplay->CartelInicio(QStringLiteral("Procesando"), false);
    gDisplay->CartelCerrar();
    EXPECT_TRUE(VentanasAbiertas().isEmpty());
    EXPECT_EQ(gDisplay->Ventana(), nullptr);
    gDisplay->CartelCerrar();
    EXPECT_TRUE(VentanasAbiertas().isEmpty());
}

TEST_F(Cartel, LaAnimacionRecorreLosDoceCuadrosEnOrden)
{
    const QList<QPixmap> cuadros = Lbf_CtrlDisplay::ImageList1();
    ASSERT_EQ(cuadros.size(), 12);
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j)
            EXPECT_NE(cuadros[i].toImage(), cuadros[j].toImage()) << i << " " << j;

    gDisplay->CartelInicio(QStringLiteral("Procesando"), false);
    Lbf_CtrlDisplay* v = gDisplay->Ventana();
    EXPECT_EQ(v->CuadroActual(), 1);
    QList<int> vistos;
    for (int tic = 0; tic < 26; ++tic) {
        v->Timer1_Timer();
        vistos.append(v->CuadroActual());
        EXPECT_EQ(v->Image1->pixmap().toImage(), cuadros[v->CuadroActual() - 1].toImage());
    }
    EXPECT_EQ(vistos, QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10,
                                  11, 12, 1, 2}));
}

TEST_F(Cartel, ElCartelSeVeBlancoConLaRuedaEnElCentro)
{
    gDisplay->CartelInicio(QStringLiteral("Procesando"), true);
    bool cancelado = false;
    gDisplay->CartelMostrar(cancelado, QStringLiteral("Linea"));
    Lbf_CtrlDisplay* v = gDisplay->Ventana();
    const QImage imagen = v->grab().toImage();

    EXPECT_EQ(imagen.pixelColor(20, 100), QColor(Qt::white));
    // Some pixel of the picture's area carries the wheel's colour.
    const QRect rueda = v->Image1->geometry();
    bool hayColor = false;
    for (int x = rueda.left(); x <= rueda.right() && !hayColor; ++x)
        for (int y = rueda.top(); y <= rueda.bottom() && !hayColor; ++y) {
            const QColor c = imagen.pixelColor(x, y);
            hayColor = c.blue() > c.red() + 60;
        }
    EXPECT_TRUE(hayColor);
}

TEST_F(Cartel, SiempreVisibleSubeYBajaLaVentanaSinOcultarla)
{
    gDisplay->CartelInicio(QStringLiteral("Procesando"), false);
    gDisplay->setSiempre_Visible(true);
    EXPECT_TRUE(gDisplay->Ventana()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(gDisplay->Ventana()->isVisible());
    gDisplay->setSiempre_Visible(false);
    EXPECT_FALSE(gDisplay->Ventana()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(gDisplay->Ventana()->isVisible());
}

TEST_F(Cartel, LaInstanciaCompartidaSeCreaAlUsarlaYSeLibera)
{
    EXPECT_FALSE(gDisplay.Creada());
    gDisplay->CartelInicio(QStringLiteral("Procesando"), false);
    EXPECT_TRUE(gDisplay.Creada());
    gDisplay.Libera();
    EXPECT_FALSE(gDisplay.Creada());
    EXPECT_TRUE(VentanasAbiertas().isEmpty());
}

} // namespace
