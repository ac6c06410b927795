#pragma once
// Order tickets on the workstation's serial ticket printer (ESC/POS): one
// stored sales document printed as a full ticket (every article line with
// its amounts, the total and the footer), a kitchen ticket or a bar ticket
// (only the articles marked for the kitchen or the bar, with the quantity
// still pending and no amounts), laid out by the workstation's record of
// "Comanderas.cfg".
//
//   ImprimeEnComandera("PE", "000100000001X", "Comandera : Cocina", true, false);

#include "platform/serie/puerto_serie.h"
#include "totals/frm_mv_ventas.h"
#include "platform/vb/moneda.h"

#include <QString>

// Prints the document TC / IdComprobante on the printer that Destino names
// ("Comandera :" and the printer name). Cocina and Barra choose the ticket:
// both false the full ticket; Cocina the kitchen's, Barra the bar's, both
// the articles that go to both. Every failure ends in a message to the
// operator; nothing is sent unless the record, the document and the port
// are all there.
void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra);

// One line of a full ticket, Ancho characters: the text fitted to Ancho - 9
// characters, then "$ " and the amount right-aligned in 7 (a wider amount
// keeps every digit and makes the line longer).
QString FormateaLineaComandera(const QString& Texto, vb::Moneda Importe, int Ancho);

