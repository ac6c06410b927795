#pragma once
// The sections of a document page that follow the totals: the documents it
// applies and those applying it, a budget's work order, the reception
// reports, the action history, the business unit, an order's preparation
// and the link to the accounting entry. The detail page, the linked
// document page and the stock-movement page write them, each in its form.

#include "pages/detail/secciones_documento.h"

void EscribeAplicados(ConstruccionDetalle& c, FormaPagina forma);
void EscribeAplicantes(ConstruccionDetalle& c, FormaPagina forma);
// Type PR only (the caller checks); detail page only.
void EscribeOrdenTrabajo(ConstruccionDetalle& c);
// Types OC and RM on the detail page, OC elsewhere (the caller checks).
void EscribeInformesRecepcion(ConstruccionDetalle& c);
void EscribeHistorial(ConstruccionDetalle& c, FormaPagina forma);
void EscribeUnidadNegocio(ConstruccionDetalle& c);
// Type NP only (the caller checks); detail page only.
void EscribePreparacionPedido(ConstruccionDetalle& c);
// The "[VER ASIENTO]" line; the linked page's carries its account.
void EscribeEnlaceAsiento(ConstruccionDetalle& c, FormaPagina forma);

// The lines every document page ends with, its header row found or not:
// "</TABLE>" (the title table), the entry link and "</body></html>"; then
// the page file is closed, also when the routine was left early.
void TerminaPaginaDocumento(ConstruccionDetalle& c, FormaPagina forma);

// Fills the related slots of the detail page.
void InstalaSeccionesRelacionadas(SeccionesDetalle& s);
