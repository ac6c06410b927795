#include "common/frm_msg.h"

#include "common/ventana_fija.h"
#include "startup/estilo_formulario.h"

#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace {

QLabel* Etiqueta(QWidget* ventana, const char* nombre, const QString& texto, const QRect& lugar)
{
    auto* etiqueta = new QLabel(texto, ventana);
    etiqueta->setObjectName(QString::fromLatin1(nombre));
    etiqueta->setGeometry(lugar);
    etiqueta->setAlignment(Qt::AlignCenter);
    return etiqueta;
}

QProgressBar* Barra(QWidget* ventana, const QRect& lugar)
{
    auto* barra = new QProgressBar(ventana);
    barra->setObjectName(QStringLiteral("pb"));
    barra->setGeometry(lugar);
    barra->setRange(0, 100);
    barra->setValue(0);
    return barra;
}

// A window kept until the process ends: Qt tears the window system down
// with the application, so the window is never deleted after it.
template <typename Ventana>
Ventana& Compartida(QPointer<Ventana>& ventana)
{
    if (!ventana)
        ventana = new Ventana();
    return *ventana;
}

} // namespace

FrmMsg::FrmMsg(QWidget* parent)
    : QDialog(parent, BordeFijo(Qt::Dialog))
{
    DisenoVentana(this, "FrmMsg", QStringLiteral("Brovik"), 6585, 1740);
    lbllinea1 = Etiqueta(this, "lbllinea1", QStringLiteral("..."), RectTwips(120, 120, 6375, 255));
    Label1 = Etiqueta(this, "Label1", QStringLiteral("..."), RectTwips(120, 480, 6375, 255));
    pb = Barra(this, RectTwips(120, 1080, 6375, 495));
    Form_Load();
}

void FrmMsg::Form_Load()
{
    AplicaEstiloFormulario(this, true, -1);
}

FrmNotificacionRecepcioon::FrmNotificacionRecepcioon(QWidget* parent)
    : QDialog(parent, BordeFijo(Qt::Tool))
{
    DisenoVentana(this, "FrmNotificacionRecepcioon", QStringLiteral("Recepcionando..."), 6285, 1830);
    LblTitulo = Etiqueta(this, "LblTitulo", QStringLiteral("Recepcionando información de Puntos de Venta"),
                         RectTwips(0, 0, 6255, 255));
    LblInfo = Etiqueta(this, "LblInfo", QStringLiteral("..."), RectTwips(0, 360, 6255, 495));
    LblProgreso = Etiqueta(this, "LblProgreso", QStringLiteral("."), RectTwips(0, 960, 6255, 255));
    pb = Barra(this, RectTwips(0, 1200, 6255, 615));
    Form_Load();
}

void FrmNotificacionRecepcioon::Form_Load()
{
    AplicaEstiloFormulario(this, true, -1);
}

FrmMsg& FrmMsgCompartida()
{
    static QPointer<FrmMsg> ventana;
    return Compartida(ventana);
}

FrmNotificacionRecepcioon& FrmNotificacionRecepcioonCompartida()
{
    static QPointer<FrmNotificacionRecepcioon> ventana;
    return Compartida(ventana);
}
