/*
 * Runs the window that shows a delivery page: sets it up, has the page written to a file, loads
 * that file and hides the window again on closing. Mostrar does the work in a fixed order, because
 * the folder gives the file path, and the style sheet and the page must exist before the page is
 * loaded. CarpetaPagina and ArchivoHTML keep the result for the other methods of the window.
 * InstalaVentanasPagina connects all this to the service through which other pages ask for a
 * delivery window.
 */
#include "pages/frm_rpw_pendiente_entrega.h"

#include "common/estilo_css.h"
#include "common/pagina_html.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>


// The window is not shown here. The flag, form set-up and geometry are applied first, and the
// caller shows it once the page is ready.
FrmRPW_PendienteEntrega::FrmRPW_PendienteEntrega(QWidget* parent) : VentanaPagina(parent)
{
    setObjectName(QStringLiteral("FrmRPW_PendienteEntrega"));
    setWindowTitle(QStringLiteral("Detalle del Comprobante"));

    CreaToolbar1();

    // Load: above the other windows while open; set up before it shows.
    ColocarEnTop(true);
    // Runs under the silent routine, so an error in the form set-up is not passed to TrataError.
    errores::Rutina::silenciosa().paso([&] { gFunciones->InicializaFormulario(this); });
    // Maximised; the whole screen also where no window manager maximises.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        setGeometry(pantalla->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

FrmRPW_PendienteEntrega::~FrmRPW_PendienteEntrega() = default;

bool FrmRPW_PendienteEntrega::ColocarEnTop(bool fColocarEnTop)
{
    // Visibility must be read before the flag changes, since the change itself hides the window.
    // When the flag is taken away the window stays hidden, which suits Form_Unload.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, fColocarEnTop);
    // Changing the flags hides a shown window; show it again as it was.
    if (visible && fColocarEnTop)
        show();
    return true;
}

// The leading :: picks the free function; without it the method would call itself without end.
QString FrmRPW_PendienteEntrega::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) const
{
    return ::getCabeceraHTML(Titulo, blnWithFrames);
}

void FrmRPW_PendienteEntrega::Mostrar(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                      const QString& iLetra, bool EsPendientes, const QString& IdComplemento)
{
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("Mostrar"));
    });
    rutina.paso([&] {
        // The complement appears in the title only for a delivery order, for example "... NP
        // 000100000012X / 2".
        if (EsPendientes)
            setWindowTitle(QStringLiteral("DETALLE PENDIENTES DE ENTREGA ") + iTc + QStringLiteral(" ") + iSucursal
                           + iNumero + iLetra);
        else
            setWindowTitle(QStringLiteral("DETALLE ORDEN DE ENTREGA - ") + iTc + QStringLiteral(" ") + iSucursal
                           + iNumero + iLetra + QStringLiteral(" / ") + IdComplemento);
    });
    // The window's own folder: two windows never share a page.
    rutina.paso([&] {
        CarpetaPagina = CarpetaPropia();
        // Without a folder the path would be a bare file name, so the step raises an error
        // instead.
        if (CarpetaPagina.isEmpty())
            vb::Raise(76);
    });
    rutina.paso([&] { ArchivoHTML = CarpetaPagina + QStringLiteral("FrmRPW_PendEntrega.htm"); });
    rutina.paso([&] { GeneraEstiloCSS(CarpetaPagina); });
    rutina.paso([&] { Generar(ArchivoHTML, iTc, iSucursal, iNumero, iLetra, EsPendientes, IdComplemento); });
    // The inner silent routine keeps a loading error from the "Mostrar" handler, while the outer
    // step skips loading once the routine has been left.
    rutina.paso([&] { errores::Rutina::silenciosa().paso([&] { NavegarPagina(ArchivoHTML); }); });
}

void FrmRPW_PendienteEntrega::Form_KeyDown(int KeyCode, int /*Shift*/)
{
    if (KeyCode == 3)
        Form_Unload();
}

// Two separate steps, so that the window is hidden even if lowering it fails.
void FrmRPW_PendienteEntrega::Form_Unload()
{
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] { ColocarEnTop(false); });
    r.paso([&] { hide(); });
}

// Runs the same steps as Ctrl+Break and then accepts the event; for a window with WA_DeleteOnClose
// this also deletes it.
void FrmRPW_PendienteEntrega::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void InstalaVentanasPagina()
{
    serviciosPaginas().ordenEntrega = [](const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                         const QString& iLetra, bool EsPendientes, const QString& IdComplemento) {
        // The window has no parent and no owner here: WA_DeleteOnClose frees it when the user
        // closes it. Mostrar comes before show, so it appears with its title set.
        auto* ventana = new FrmRPW_PendienteEntrega;
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->Mostrar(iTc, iSucursal, iNumero, iLetra, EsPendientes, IdComplemento);
        ventana->show();
    };
}
