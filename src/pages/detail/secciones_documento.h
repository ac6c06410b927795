#pragma once
// The sections of a document page that read the header row: the header
// block, the three line tables, the payment means, the currency word and the
// totals footer. The detail page and the linked page of a document write
// them alike, with the few differences the linked form carries.

#include "pages/detail/secciones_detalle.h"

#include <QStringList>

// The detail page, the linked document page, and the stock-movement page
// (which shares only the related sections).
enum class FormaPagina { Detalle, Vinculada, Stock };

// One table of a query: nothing when it has no row; else the heading lines
// (read on the first row), one line per row and "</TABLE>" when `cierra`.
// Every line is a step of the page's routine.
using LineasFila = std::function<QStringList(const ado::Recordset&)>;
void EscribeTablaConsulta(ConstruccionDetalle& c, const QString& sql, const LineasFila& encabezado,
                          const std::function<QString(const ado::Recordset&)>& fila, bool cierra = true);

// The header row's complement as a number; a Null one reads 0.
QString ComplementoCabecera(const ConstruccionDetalle& c);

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
