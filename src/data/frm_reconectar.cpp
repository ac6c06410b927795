// frmReconectar: the reconnect window.
#include "data/frm_reconectar.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {

// The window's design sizes are in twips; 15 twips to a pixel.
QRect Twips(int x, int y, int ancho, int alto)
{
    return QRect(x / 15, y / 15, ancho / 15, alto / 15);
}

} // namespace

frmReconectar::frmReconectar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmReconectar"));
    setWindowTitle(QStringLiteral("Intentando reconectar con el servidor\u2026"));
    setFixedSize(Twips(0, 0, 4560, 1905).size());
    setModal(false);

    lblMensaje = new QLabel(QStringLiteral("Intentando reconectar con el servidor\u2026"), this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setGeometry(Twips(120, 120, 4215, 615));
    lblMensaje->setAlignment(Qt::AlignCenter);
    lblMensaje->setWordWrap(true);
    QFont fuente(QStringLiteral("Segoe UI"));
    fuente.setPointSizeF(9.75);
    lblMensaje->setFont(fuente);

    prgIntentos = new QProgressBar(this);
    prgIntentos->setObjectName(QStringLiteral("prgIntentos"));
    prgIntentos->setGeometry(Twips(0, 960, 4575, 375));
    prgIntentos->setRange(0, 100);

    CmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    CmdReintentar->setObjectName(QStringLiteral("CmdReintentar"));
    CmdReintentar->setGeometry(Twips(600, 1440, 1455, 375));
    CmdReintentar->setEnabled(false);
    CmdReintentar->setAutoDefault(false);

    cmdCancelar = new QPushButton(QStringLiteral("Cerrar Sistema"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(Twips(2400, 1440, 1455, 375));
    cmdCancelar->setAutoDefault(false);

    tmrEspera = new QTimer(this);
    tmrEspera->setObjectName(QStringLiteral("tmrEspera"));
    tmrEspera->setSingleShot(true);

    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(CmdReintentar, &QPushButton::clicked, this, [this] { CmdReintentar_Click(); });
    Form_Load();
}

void frmReconectar::Form_Load()
{
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    Cancelar = false;
    prgIntentos->setValue(0);
}

void frmReconectar::cmdCancelar_Click()
{
    Cancelar = true;
}

void frmReconectar::CmdReintentar_Click()
{
    Reintentar = true;
}

void frmReconectar::Espera(int milisegundos)
{
    QEventLoop bucle;
    connect(tmrEspera, &QTimer::timeout, &bucle, &QEventLoop::quit);
    tmrEspera->start(milisegundos);
    bucle.exec();
}
