#pragma once
// The sections of a document page that read the header row: the header
// block, the three line tables, the payment means, the currency word and the
// totals footer. The detail page and the linked page of a document write
// them alike, with the few differences the linked form carries.

#include "pages/detail/secciones_detalle.h"

enum class FormaPagina { Detalle, Vinculada };

// Opens FilaCabecera. On a purchase document found without a given account,
// the page's account becomes the supplier of the row found, so that the line
// tables never mix two suppliers' documents of one number.
void ConsultaCabeceraDocumento(ConstruccionDetalle& c, FormaPagina forma);
void EscribeCabeceraDocumento(ConstruccionDetalle& c, FormaPagina forma);
void EscribeInsumos(ConstruccionDetalle& c, FormaPagina forma);
void EscribeTareas(ConstruccionDetalle& c, FormaPagina forma);
void EscribeObservaciones(ConstruccionDetalle& c, FormaPagina forma);
// Types CBCT, CB and CBFP only (the caller checks); detail page only.
void EscribeMediosPago(ConstruccionDetalle& c);
// Sets EtiquetaMoneda; detail page only.
void FijaEtiquetaMoneda(ConstruccionDetalle& c);
void EscribeTotales(ConstruccionDetalle& c, FormaPagina forma);

// Fills the header, line, payment, currency and totals slots of the detail
// page.
void InstalaSeccionesDocumento(SeccionesDetalle& s);
