/*
 * Builds a document's detail as an HTML page file in the window's own folder and shows it there. A
 * request enters through Mostrar, which loads the form once and runs Construye for one request at
 * a time. One shared window serves the callers until it is unloaded, after which the next request
 * makes a new one. InstalaDetalleComprobante connects all this to the rest of the program by
 * filling the section hooks and the page service through which a detail is opened.
 */
#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/detail/secciones_documento.h"
#include "pages/detail/secciones_relacionadas.h"
#include "pages/detail/secciones_detalle.h"
#include "pages/detail/solicitud_pnl.h"
#include "pages/frm_rpw_pendiente_entrega.h"
#include "pages/linked/rutas_enlace.h"

#include "common/pagina_html.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QShowEvent>

namespace {

// A QPointer turns null by itself when the window is destroyed, so the shared entry cannot dangle.
QPointer<FrmConsCpteVtasDetalle>& compartida()
{
    static QPointer<FrmConsCpteVtasDetalle> ventana;
    return ventana;
}

} // namespace

FrmConsCpteVtasDetalle::FrmConsCpteVtasDetalle(QWidget* parent) : VentanaPagina(parent)
{
    setObjectName(QStringLiteral("FrmConsCpteVtasDetalle"));
    setWindowTitle(QStringLiteral("Detalle del Comprobante"));
    CreaToolbar1();
    // 9540 x 6720 twips at 1110, 345; the layout keeps the page filling the
    // window below the toolbar.
    move(74, 23);
    // At 15 twips to the pixel, 9540 / 15 = 636 and 6720 / 15 = 448.
    resize(636, 448);
}

FrmConsCpteVtasDetalle::~FrmConsCpteVtasDetalle()
{
    // The QPointer would be cleared only later, in QObject's destructor; doing it here keeps a
    // half-destroyed window from being handed out. Another window's entry is left alone.
    if (compartida() == this)
        compartida() = nullptr;
}

clsConsCptesVtas& FrmConsCpteVtasDetalle::Kit()
{
    if (!kit_)
        kit_ = std::make_unique<clsConsCptesVtas>();
    return *kit_;
}

void FrmConsCpteVtasDetalle::Form_Load()
{
    if (cargada_)
        return;
    // Set before the load, so a call that arrives while it runs, from showEvent for instance, does
    // not start a second one.
    cargada_ = true;
    CargaConVerificacion();
}

void FrmConsCpteVtasDetalle::showEvent(QShowEvent* event)
{
    // Mostrar normally has the form loaded already; this covers a window shown without it.
    Form_Load();
    VentanaPagina::showEvent(event);
}

void FrmConsCpteVtasDetalle::Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                     const QString& iLetra, bool EsVenta, const QString& Cuenta)
{
    const Pedido pedido{iTc, iSucursal, iNumero, iLetra, EsVenta, Cuenta};
    // The data layer lets events run during a build: a request that arrives
    // then waits, so that two builds never write the one page file.
    if (construyendo_) {
        // Only the latest request waits. If B and C arrive while A is being built, C replaces B
        // and is built after A.
        pendiente_ = pedido;
        return;
    }
    construyendo_ = true;
    Form_Load();
    Construye(pedido);
    while (pendiente_) {
        // Copied out and cleared before building, so a request that arrives during this build is
        // kept for the next turn instead of being wiped.
        const Pedido siguiente = *pendiente_;
        pendiente_.reset();
        Construye(siguiente);
    }
    construyendo_ = false;
}

void FrmConsCpteVtasDetalle::Construye(const Pedido& p)
{
    // The order of the steps matters: the folder gives the page its path, the style sheet and the
    // page are written there, and only then does the window navigate to the file.
    errores::Rutina r = errores::Rutina::silenciosa();
    // The window's own folder in the private temporary folder: two windows
    // never write one file.
    r.paso([&] { CarpetaTrabajo = gFunciones->AgregaBarra(CarpetaPropia()); });
    r.paso([&] { RutaPagina = CarpetaTrabajo + NombrePagina(); });
    r.paso([&] {
        setWindowTitle(QStringLiteral("Detalle del Comprobante ") + p.iTc + QStringLiteral(" ") + p.iSucursal
                       + p.iNumero + p.iLetra);
    });
    r.paso([&] { Kit().writeStyleCSS(CarpetaTrabajo); });
    r.paso([&] {
        // The request page comes from an installed hook and is skipped when there is none; unlike
        // Generar, the hook is not given the account.
        if (EsSPNL) {
            if (const auto& solicitud = seccionesDetalle().GenerarSolicitud)
                solicitud(RutaPagina, p.iTc, p.iSucursal, p.iNumero, p.iLetra, p.EsVenta);
        } else {
            Generar(RutaPagina, p.iTc, p.iSucursal, p.iNumero, p.iLetra, p.EsVenta, p.Cuenta);
        }
    });
    r.paso([&] { NavegarPagina(RutaPagina); });
}

bool FrmConsCpteVtasDetalle::AceptaNavegacion(const QUrl& destino)
{
    return AtiendeNavegacion(*this, destino, OrigenEnlace::Detalle);
}

void FrmConsCpteVtasDetalle::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    if (KeyCode == 3)
        Form_Unload();
}

void FrmConsCpteVtasDetalle::Form_Unload()
{
    // Hides the window and gives up its shared place without destroying it; closeEvent adds the
    // deletion.
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { hide(); });
    r.paso([&] {
        if (compartida() == this)
            compartida() = nullptr;
    });
}

void FrmConsCpteVtasDetalle::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
    // The window is still handling its own event, so deletion is left to the event loop.
    deleteLater();
}

FrmConsCpteVtasDetalle* FrmConsCpteVtasDetalle::Compartida()
{
    // Form_Unload has already withdrawn a closed window, so this makes a fresh one and does not
    // return one that is waiting to be deleted.
    if (!compartida())
        compartida() = new FrmConsCpteVtasDetalle;
    return compartida();
}

FrmConsCpteVtasDetalle* FrmConsCpteVtasDetalle::CompartidaActual()
{
    // Never creates a window, so the result can be null.
    return compartida();
}

void InstalaDetalleComprobante()
{
    InstalaSeccionesDocumento(seccionesDetalle());
    InstalaSeccionesRelacionadas(seccionesDetalle());
    // The document links of the delivery window's stock page go where the
    // detail page's go.
    FrmRPW_PendienteEntrega::fijaAbreDocumento([](const QString& iTc, const QString& iSucursal,
                                                  const QString& iNumero, const QString& iLetra) {
        // The target is decided at once, but opening it is queued on the application's event loop,
        // so the callback returns to the page before another window opens. The lambda holds its
        // own copy of the target.
        const DestinoEnlace d =
            DecideEnlace(QUrl(EnlaceDocumento(iTc, iSucursal, iNumero, iLetra)), OrigenEnlace::Detalle);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [d] { AbreDestino(d); }, Qt::QueuedConnection);
    });
    InstalaSolicitudPNL(seccionesDetalle());
    serviciosPaginas().detalleComprobante = [](const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                               const QString& iLetra, bool EsVenta, const QString& Cuenta) {
        // Events can run while Mostrar builds the page, and the window may be gone when it
        // returns; the QPointer makes the test before show reliable. Building first means the
        // window appears with its page already requested.
        QPointer<FrmConsCpteVtasDetalle> ventana = FrmConsCpteVtasDetalle::Compartida();
        ventana->Mostrar(iTc, iSucursal, iNumero, iLetra, EsVenta, Cuenta);
        if (ventana)
            ventana->show();
    };
}
