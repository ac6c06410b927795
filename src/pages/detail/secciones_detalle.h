#pragma once
// The sections of the document detail page. The page frame (Generar) runs
// them in their fixed order under its own conditions; each section is a slot
// that its own code fills, and an empty slot writes nothing. A section runs
// its statements as steps of the frame's routine, so that retry, continue
// and leave apply to it as to the frame's own lines.

#include "common/pagina_html.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"

#include <QString>
#include <functional>

// What one build of the page shares with its sections.
struct ConstruccionDetalle {
    ArchivoPagina& pagina;
    errores::Rutina& rutina;
    QString iTc, iSucursal, iNumero, iLetra;
    bool EsVenta = true;
    // The account the page was asked for with (empty when none).
    QString Cuenta;
    // The document's header row, opened by the header query.
    ado::Recordset FilaCabecera;
    // The currency word, set by the currency step for the totals footer.
    QString EtiquetaMoneda;
};

using SeccionDetalle = std::function<void(ConstruccionDetalle&)>;

struct SeccionesDetalle {
    // Opens FilaCabecera from the sales or the purchase source. Unset, the
    // document counts as not found and no section below runs.
    SeccionDetalle consultaCabecera;

    // Run in this order when the header row was found; each checks its own
    // query's rows, the frame checks the type codes.
    SeccionDetalle cabecera;           // header block with salesman and sale condition
    SeccionDetalle insumos;            // "INSUMOS"
    SeccionDetalle tareas;             // "TAREAS"
    SeccionDetalle observaciones;      // "OBSERVACIONES"
    SeccionDetalle mediosPago;         // "MEDIOS DE PAGOS": types CBCT, CB, CBFP
    SeccionDetalle moneda;             // sets EtiquetaMoneda, writes nothing
    SeccionDetalle totales;            // totals footer
    SeccionDetalle aplicados;          // documents this one applies
    SeccionDetalle aplicantes;         // documents applying this one
    SeccionDetalle ordenTrabajo;       // work order of a budget: type PR
    SeccionDetalle informesRecepcion;  // "INFORMES DE RECEPCION": types OC, RM
    SeccionDetalle historial;          // "HISTORIAL DE ACCIONES"
    SeccionDetalle unidadNegocio;      // business-unit line

    // Type NP, whether or not the header row was found.
    SeccionDetalle preparacionPedido;
    // The "[VER ASIENTO]" line, after the title table is closed.
    SeccionDetalle enlaceAsiento;

    // The purchase-request page, written instead of the document page when
    // the window's EsSPNL is set: page path, type, branch, number, letter,
    // EsVenta.
    std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&, bool)>
        GenerarSolicitud;
};

// The slots every detail window uses.
SeccionesDetalle& seccionesDetalle();
