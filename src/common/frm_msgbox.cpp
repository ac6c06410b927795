#include "common/frm_msgbox.h"

#include "common/ventana_fija.h"
#include "platform/errors/rutina.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <memory>

namespace {

qint64 RelojMonotono()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FrmMsgBox::Reloj& RelojActual()
{
    static FrmMsgBox::Reloj reloj = &RelojMonotono;
    return reloj;
}

// The desktop theme's message icons; the fifth is the program's own icon.
QPixmap Dibujo(int indice, const QSize& tam)
{
    QStyle* estilo = QApplication::style();
    switch (indice) {
    case 0: return estilo->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(tam);
    case 1: return estilo->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(tam);
    case 2: return estilo->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(tam);
    case 3: return estilo->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(tam);
    default: break;
    }
    const QIcon programa = QApplication::windowIcon();
    return (programa.isNull() ? estilo->standardIcon(QStyle::SP_MessageBoxInformation) : programa).pixmap(tam);
}

} // namespace

FrmMsgBox::Reloj FrmMsgBox::EstableceReloj(Reloj reloj)
{
    Reloj anterior = RelojActual();
    RelojActual() = reloj ? std::move(reloj) : Reloj(&RelojMonotono);
    return anterior;
}

FrmMsgBox::FrmMsgBox(QWidget* parent)
    : QDialog(parent, BordeFijo(Qt::Dialog))
{
    DisenoVentana(this, "FrmMsgBox", QStringLiteral("Aviso al operador"), 6720, 2010);
    setModal(true);

    LblMensaje = new QLabel(QStringLiteral("Atencion!"), this);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    LblMensaje->setGeometry(RectTwips(1440, 120, 4935, 1095));
    LblMensaje->setAlignment(Qt::AlignCenter);
    LblMensaje->setWordWrap(true);

    for (int i = 0; i < 5; ++i) {
        auto* imagen = new QLabel(this);
        imagen->setObjectName(QStringLiteral("Image1"));
        imagen->setProperty("Index", i);
        imagen->setGeometry(RectTwips(120, 240, 1020, 900));
        imagen->setScaledContents(true);
        imagen->setPixmap(Dibujo(i, imagen->size()));
        imagen->setVisible(i == 4);
        Image1.push_back(imagen);
    }

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setGeometry(RectTwips(1320, 1320, 6480 - 1320, 30));

    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setGeometry(RectTwips(2040, 1440, 3375, 495));
    CmdAceptar->setDefault(true);
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
}

void FrmMsgBox::ActualizarLeyenda()
{
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
    LblMensaje->repaint();
}

void FrmMsgBox::showEvent(QShowEvent* evento)
{
    if (!cargada_) {
        cargada_ = true;
        Form_Load();
    }
    QDialog::showEvent(evento);
    if (!activada_) {
        activada_ = true;
        QTimer::singleShot(0, this, [this] { Form_Activate(); });
    }
}

void FrmMsgBox::Form_Load()
{
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->geometry().center() - rect().center());
    setWindowTitle(Titulo);
    LblMensaje->setText(mensaje);
}

// The self-closing wait. The deadline is counted in 64 bits on a clock that
// only goes forward: every wait ends, whatever its length and the hour.
void FrmMsgBox::Form_Activate()
{
    if (Espera <= 0)
        return;
    const Reloj reloj = RelojActual();
    const qint64 limite = reloj() + qint64(Espera) * 1000;
    QPointer<FrmMsgBox> yo(this);
    while (reloj() < limite) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    if (yo)
        hide();
}

// The window goes at once; a self-closing wait still runs to its end.
void FrmMsgBox::CmdAceptar_Click()
{
    done(QDialog::Accepted);
}

void MuestraMsgBoxTemporal(QString& Mensaje, qint16& Estilo, QString& Titulo, qint16& Segundos)
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    auto ventana = std::make_unique<FrmMsgBox>();
    rutina.paso([&] {
        ventana->mensaje = Mensaje;
        ventana->Titulo = Titulo;
        ventana->Espera = Segundos;
    });
    rutina.paso([&] {
        for (QLabel* imagen : ventana->Image1)
            imagen->setVisible(false);
    });
    rutina.paso([&] {
        int indice = 4;
        switch (Estilo) {
        case 16: indice = 0; break;
        case 64: indice = 1; break;
        case 32: indice = 2; break;
        case 48: indice = 3; break;
        default: break;
        }
        ventana->Image1[std::size_t(indice)]->setVisible(true);
    });
    rutina.paso([&] { ventana->exec(); });
    rutina.paso([&] { ventana.reset(); });
}
