#pragma once
// What the loader's row loops share: the walk of a source's lines into a
// grid, and an amount of a line as the grids show it.

#include <QString>
#include <functional>

namespace ado {
class Recordset;
}
class GrillaTexto;
struct CargaComprobante;

namespace cptes {

// Walks `rs` into `grilla`: the first line fills the grid's existing last
// row, every further line adds a row first, and one empty row is added at
// the end. No line: the grid is left as it is. `fila` fills the grid's last
// row from the current line; each step runs under the load's error handling.
void RecorreFilas(CargaComprobante& carga, ado::Recordset& rs, GrillaTexto& grilla,
                  const std::function<void()>& fila);

// Adds one row at the end of the grid.
void AgregaFila(GrillaTexto& grilla);

// The amount `campo` of the current line, times the header's Cotizacion when
// the load converts currency, through FmtMoneda with the configured decimals.
QString ImporteFila(const CargaComprobante& carga, const ado::Recordset& rs, const QString& campo);

} // namespace cptes
