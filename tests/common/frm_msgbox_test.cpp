#include "common/frm_msg.h"
#include "common/frm_msgbox.h"

#include "startup/estilo_formulario.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

FrmMsgBox* VentanaMostrada()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = dynamic_cast<FrmMsgBox*>(w); v && v->isVisible())
            return v;
    return nullptr;
}

// A clock that moves `paso` milliseconds at each reading, from `inicio`, and
// lets the test look at the window at each reading.
class RelojDePrueba {
public:
    RelojDePrueba(qint64 inicio, qint64 paso) : ahora_(inicio), paso_(paso)
    {
        anterior_ = FrmMsgBox::EstableceReloj([this] {
            const qint64 t = ahora_;
            ahora_ += paso_;
            if (alLeer)
                alLeer(t, VentanaMostrada());
            return t;
        });
    }
    ~RelojDePrueba() { FrmMsgBox::EstableceReloj(anterior_); }
    qint64 ahora() const { return ahora_; }

    std::function<void(qint64, FrmMsgBox*)> alLeer;

private:
    qint64 ahora_;
    qint64 paso_;
    FrmMsgBox::Reloj anterior_;
};

// The visible pictures' indexes.
QList<int> Dibujos(const FrmMsgBox& v)
{
    QList<int> r;
    for (const QLabel* imagen : v.Image1)
        if (imagen->isVisibleTo(const_cast<FrmMsgBox*>(&v)))
            r << imagen->property("Index").toInt();
    return r;
}

void Muestra(const char* texto, qint16 estilo, const char* titulo, qint16 segundos)
{
    QString mensaje = QString::fromUtf8(texto);
    QString t = QString::fromUtf8(titulo);
    MuestraMsgBoxTemporal(mensaje, estilo, t, segundos);
}

TEST(FrmMsgBox, InformacionTresSegundosSeCierraSola)
{
    RelojDePrueba reloj(1000, 250);
    QList<int> dibujos;
    QString titulo, texto;
    reloj.alLeer = [&](qint64, FrmMsgBox* v) {
        if (v && dibujos.isEmpty()) {
            dibujos = Dibujos(*v);
            titulo = v->windowTitle();
            texto = v->LblMensaje->text();
        }
    };
    Muestra("Falta el archivo", 64, "AVISO AL OPERADOR", 3);
    EXPECT_EQ(dibujos, QList<int>{1});
    EXPECT_EQ(titulo, QStringLiteral("AVISO AL OPERADOR"));
    EXPECT_EQ(texto, QStringLiteral("Falta el archivo"));
    EXPECT_GE(reloj.ahora(), 4000);
    EXPECT_EQ(VentanaMostrada(), nullptr);
}

struct CasoDibujo {
    qint16 estilo;
    int dibujo;
};

TEST(FrmMsgBox, ElDibujoPorElEstiloEntero)
{
    for (const CasoDibujo c : {CasoDibujo{16, 0}, CasoDibujo{64, 1}, CasoDibujo{32, 2}, CasoDibujo{48, 3},
                               CasoDibujo{20, 4}, CasoDibujo{0, 4}, CasoDibujo{16 + 4, 4}}) {
        RelojDePrueba reloj(0, 1000);
        QList<int> dibujos;
        reloj.alLeer = [&](qint64, FrmMsgBox* v) {
            if (v && dibujos.isEmpty())
                dibujos = Dibujos(*v);
        };
        Muestra("x", c.estilo, "", 1);
        EXPECT_EQ(dibujos, QList<int>{c.dibujo}) << c.estilo;
    }
}

TEST(FrmMsgBox, SinEsperaQuedaHastaAceptarYElTituloVacioEsVacio)
{
    RelojDePrueba reloj(0, 1000);
    bool visible = false;
    QString titulo = QStringLiteral("(sin ver)");
    QTimer::singleShot(0, [&] {
        FrmMsgBox* v = VentanaMostrada();
        ASSERT_NE(v, nullptr);
        // Events go by and the window stays.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        visible = v->isVisible();
        titulo = v->windowTitle();
        v->CmdAceptar->click();
    });
    Muestra("Sin espera", 16, "", 0);
    EXPECT_TRUE(visible);
    EXPECT_EQ(titulo, QString());
    EXPECT_EQ(reloj.ahora(), 0);  // no wait was measured
}

TEST(FrmMsgBox, TreintaYTresSegundosTambienTerminan)
{
    RelojDePrueba reloj(0, 500);
    bool abiertaAlFinal = false;
    reloj.alLeer = [&](qint64 t, FrmMsgBox* v) {
        if (t == 32500)
            abiertaAlFinal = v != nullptr;
    };
    Muestra("Larga", 48, "Aviso", 33);
    EXPECT_TRUE(abiertaAlFinal);
    EXPECT_GE(reloj.ahora(), 33000);
    EXPECT_EQ(VentanaMostrada(), nullptr);
}

TEST(FrmMsgBox, AceptarCierraYaPeroLaLlamadaEsperaElPlazo)
{
    RelojDePrueba reloj(0, 250);
    bool oculta = false;
    reloj.alLeer = [&](qint64 t, FrmMsgBox* v) {
        if (t == 1000 && v)
            v->CmdAceptar->click();
        if (t == 1250)
            oculta = v == nullptr;
    };
    Muestra("Mensaje Enviado correctamente", 64, "Aviso del mail", 5);
    EXPECT_TRUE(oculta);
    EXPECT_GE(reloj.ahora(), 5000);
}

TEST(FrmMsgBox, UnaEsperaQueCruzaLaMedianocheTermina)
{
    RelojDePrueba reloj(86399000, 500);  // 23:59:59
    Muestra("Medianoche", 64, "Aviso", 3);
    EXPECT_GE(reloj.ahora(), 86402000);
}

TEST(FrmMsgBox, CadaLlamadaEsUnaVentanaNueva)
{
    RelojDePrueba reloj(0, 1000);
    QList<int> vistos;
    reloj.alLeer = [&](qint64, FrmMsgBox* v) {
        if (v && vistos.isEmpty())
            vistos = Dibujos(*v);
    };
    Muestra("uno", 16, "", 1);
    EXPECT_EQ(vistos, QList<int>{0});
    vistos.clear();
    // The second window starts from the design: the first one's picture is gone.
    Muestra("dos", 48, "", 1);
    EXPECT_EQ(vistos, QList<int>{3});
}

TEST(FrmMsgBox, ActualizarLeyenda)
{
    FrmMsgBox v;
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Aviso al operador"));
    EXPECT_EQ(v.LblMensaje->text(), QStringLiteral("Atencion!"));
    EXPECT_EQ(v.CmdAceptar->text(), QStringLiteral("&Aceptar"));
    EXPECT_TRUE(v.CmdAceptar->isDefault());
    v.Titulo = QStringLiteral("Aviso");
    v.mensaje = QStringLiteral("Hola");
    v.ActualizarLeyenda();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Aviso"));
    EXPECT_EQ(v.LblMensaje->text(), QStringLiteral("Hola"));
}

TEST(VentanasTransferencia, TextosBarrasYTema)
{
    FrmMsg& msg = FrmMsgCompartida();
    EXPECT_EQ(&msg, &FrmMsgCompartida());
    EXPECT_EQ(msg.windowTitle(), QStringLiteral("Brovik"));
    EXPECT_EQ(msg.lbllinea1->text(), QStringLiteral("..."));
    EXPECT_EQ(msg.Label1->text(), QStringLiteral("..."));
    EXPECT_EQ(msg.pb->objectName(), QStringLiteral("pb"));
    EXPECT_FALSE(msg.isVisible());
    EXPECT_EQ(msg.palette().color(QPalette::Window), PaletaSegunTema(TemaActual(), false).ventana);

    FrmNotificacionRecepcioon& rec = FrmNotificacionRecepcioonCompartida();
    EXPECT_EQ(rec.windowTitle(), QStringLiteral("Recepcionando..."));
    EXPECT_EQ(rec.LblTitulo->text(), QStringLiteral("Recepcionando información de Puntos de Venta"));
    EXPECT_EQ(rec.LblInfo->text(), QStringLiteral("..."));
    EXPECT_EQ(rec.LblProgreso->text(), QStringLiteral("."));
    rec.pb->setMaximum(2048);
    rec.pb->setValue(1024);
    EXPECT_EQ(FrmNotificacionRecepcioonCompartida().pb->value(), 1024);
    EXPECT_EQ(rec.palette().color(QPalette::Window), PaletaSegunTema(TemaActual(), false).ventana);
}

} // namespace
