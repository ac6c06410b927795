#pragma once
// What the receipt and accounting-entry pages share: a value as the page
// shows it, and a table of query rows under its heading.

#include "common/pagina_html.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"

#include <QString>
#include <functional>

// A value in its default text form, escaped; Null writes nothing.
QString ValorPagina(const vb::Variant& v);
// A column of the current row as the page shows it; a column the query does
// not select reads empty.
QString CampoPagina(const ado::Recordset& rs, const char* columna);
// The column's value; Empty when the query does not select it.
vb::Variant ValorColumna(const ado::Recordset& rs, const char* columna);

// The rows of an open query as a table: nothing at all without rows, else
// the heading line, one line per row and "</TABLE>". Each is a step of the
// routine; a failed test of rows goes on into the table.
void EscribeTablaFilas(errores::Rutina& r, ArchivoPagina& pagina, ado::Recordset& rs,
                       const std::function<QString()>& encabezado, const std::function<QString()>& fila);

// "<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>" and the
// small bold title of a table of rows, with its wide table opened.
QString TituloTablaFilas(const QString& titulo);

// The word of an action type: "A" ALTA, "B" `baja`, "M" MODIFICACION (case
// ignored), any other the stored code.
QString PalabraAccion(const vb::Variant& tipo, const QString& baja);
// "HISTORIAL DE ACCIONES" over the open history query: the action word,
// SYSTEMUSER, the time, the user and the PC of each action.
void EscribeHistorialAcciones(errores::Rutina& r, ArchivoPagina& pagina, ado::Recordset& rs, const QString& baja);
// The business-unit line of the header row.
QString LineaUnidadNegocio(const ado::Recordset& cabecera);
