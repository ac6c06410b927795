#include "data/avisos_base.h"

#include "data/db_dll.h"
#include "platform/ado/avisos.h"
#include "platform/ui/mensajes.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool& danoAvisado()
{
    static bool avisado = false;
    return avisado;
}

QString Segundos(long ms)
{
    return QString::number((ms + 999) / 1000);
}

void MuestraEspera(const ado::EsperaBloqueo& espera)
{
    static QPointer<frmEsperaBase> ventana;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (espera.terminada) {
        if (ventana) {
            ventana->hide();
            ventana->deleteLater();
        }
        return;
    }
    if (!ventana)
        ventana = new frmEsperaBase(QApplication::activeWindow());
    ventana->Muestra(espera.esperadoMs, espera.maximoMs);
    // The windows keep painting; the operator's keys and clicks wait with
    // the statement, which holds the connection.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
}

void AvisaDano(const QString& ruta, const QString& mensaje)
{
    // Told once: every later read of the file fails the same way.
    if (!std::exchange(danoAvisado(), true))
        vb::MsgBox(TextoBaseDanada(ruta, mensaje), vb::vbCritical, QStringLiteral("Aviso al Operador"));
    TerminaPrograma(kSalidaConFalla);
}

} // namespace

frmEsperaBase::frmEsperaBase(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmEsperaBase"));
    setWindowTitle(QStringLiteral("Esperando la base de datos"));
    setModal(false);
    auto* disposicion = new QVBoxLayout(this);
    lblMensaje = new QLabel(this);
    lblMensaje->setObjectName(QStringLiteral("lblMensaje"));
    lblMensaje->setWordWrap(true);
    prgEspera = new QProgressBar(this);
    prgEspera->setObjectName(QStringLiteral("prgEspera"));
    prgEspera->setTextVisible(false);
    disposicion->addWidget(lblMensaje);
    disposicion->addWidget(prgEspera);
    resize(380, 110);
}

void frmEsperaBase::Muestra(long esperadoMs, long maximoMs)
{
    lblMensaje->setText(QStringLiteral("Otro puesto esta grabando en la base de datos: se espera a que termine.")
                        + kCrLf + QStringLiteral("Esperado: %1 de %2 segundos como maximo.")
                                      .arg(Segundos(esperadoMs), Segundos(maximoMs)));
    prgEspera->setRange(0, int(qMax(1L, maximoMs)));
    prgEspera->setValue(int(qBound(0L, esperadoMs, maximoMs)));
    if (!isVisible())
        show();
}

void InstalaAvisosBase()
{
    ado::EstableceAvisoEspera(MuestraEspera);
    ado::EstableceAvisoBaseDanada(AvisaDano);
}

void QuitaAvisosBase()
{
    ado::EstableceAvisoEspera({});
    ado::EstableceAvisoBaseDanada({});
}

void ReiniciaAvisosBase()
{
    danoAvisado() = false;
}

QString TextoBaseDanada(const QString& ruta, const QString& mensaje)
{
    return QStringLiteral("La base de datos esta dañada y no se puede seguir usando.") + kCrLf
           + QStringLiteral("Archivo: ") + ruta + kCrLf + QStringLiteral("(") + mensaje + QStringLiteral(")") + kCrLf
           + kCrLf
           + QStringLiteral("Cierre el programa en todos los puestos y reemplace ese archivo por la ultima copia de "
                            "seguridad antes de volver a usarlo.")
           + kCrLf + QStringLiteral("El programa se cerrara.");
}
