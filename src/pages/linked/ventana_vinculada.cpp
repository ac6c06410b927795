#include "pages/linked/ventana_vinculada.h"

#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHideEvent>
#include <QPointer>

VentanaVinculada::VentanaVinculada(QWidget* parent) : VentanaPagina(parent)
{
    setWindowTitle(QStringLiteral("Detalle del Comprobante"));
    setAttribute(Qt::WA_DeleteOnClose);
    CreaToolbar1();
    // 8895 x 6750 twips at 1110, 345.
    move(74, 23);
    resize(593, 450);
}

VentanaVinculada::~VentanaVinculada() = default;

clsDivaZere_HTM& VentanaVinculada::Kit()
{
    if (!kit_)
        kit_ = std::make_unique<clsDivaZere_HTM>();
    return *kit_;
}

void VentanaVinculada::Prepara(const QString& nombrePagina, const QString& iTc, const QString& iSucursal,
                               const QString& iNumero, const QString& iLetra)
{
    if (!cargada_) {
        cargada_ = true;
        CargaConVerificacion();
    }
    // Each window writes into its own folder: no window overwrites
    // another's page or style sheet.
    CarpetaTrabajo = gFunciones->AgregaBarra(CarpetaPropia());
    RutaPagina = CarpetaTrabajo + nombrePagina;
    setWindowTitle(QStringLiteral("Detalle del Comprobante ") + iTc + QStringLiteral(" ") + iSucursal + iNumero + iLetra);
    Kit().writeStyleCSS(CarpetaTrabajo);
}

void VentanaVinculada::MuestraModal()
{
    QPointer<VentanaVinculada> ventana(this);
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop espera;
    connect(this, &VentanaVinculada::Oculta, &espera, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &espera, &QEventLoop::quit);
    if (ventana && isVisible())
        espera.exec();
}

void VentanaVinculada::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    if (KeyCode == 3)
        errores::Rutina::silenciosa().paso([&] { hide(); });
}

void VentanaVinculada::Toolbar1_ButtonClick(const QString& Key)
{
    if (Key.compare(QLatin1String("MAIL"), Qt::CaseInsensitive) == 0)
        return;
    VentanaPagina::Toolbar1_ButtonClick(Key);
}

void VentanaVinculada::hideEvent(QHideEvent* event)
{
    VentanaPagina::hideEvent(event);
    // A minimised window is not closed.
    if (!event->spontaneous())
        emit Oculta();
}

void VentanaVinculada::closeEvent(QCloseEvent* event)
{
    errores::Rutina::silenciosa().paso([&] { hide(); });
    event->accept();
}
