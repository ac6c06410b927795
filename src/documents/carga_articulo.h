#pragma once
// The steps of the loader's article-row block, in their order. Each works on
// the grid's last row of GrillaArticulos and the current item line, and runs
// its statements under the load's error handling.

#include "documents/clscmncptes_interno.h"
#include "platform/vb/conversion.h"
#include "platform/vb/moneda.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

class ClsCmnCptes;
class GrillaTexto;
struct CargaComprobante;

namespace cptes {

// Whether the type code is one of the list, in any case.
inline bool EnLista(const QString& texto, std::initializer_list<const char*> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char* v) { return Igual(texto, v); });
}

// A number as the cells hold it: its default text form, trimmed.
inline QString TextoNumero(double valor)
{
    return vb::Trim(vb::CStr(vb::Variant(valor)));
}

// A cell's text read as a currency amount (empty: 0) and as a double.
inline vb::Moneda VM(const QString& texto)
{
    return gFunciones->ValorMoneda(texto);
}
inline double VD(const QString& texto)
{
    return gFunciones->ValorDoble(texto);
}

// A yes/no field as a flag cell: "-1" when it holds a true value, "0" when
// it is false, Null or empty.
inline QString Bandera(const vb::Variant& valor)
{
    if (valor.isNull() || valor.isEmpty() || vb::Trim(valor.toString()).isEmpty())
        return QStringLiteral("0");
    return vb::CBool(valor) ? QStringLiteral("-1") : QStringLiteral("0");
}

// The raw value of a field of the current row (Null stays Null).
inline vb::Variant Valor(const ado::Recordset& rs, const QString& nombre)
{
    return rs.Fields(nombre).Value();
}

// The field read as a currency amount, Null as `siNulo`.
inline vb::Moneda MonedaCampo(const ado::Recordset& rs, const QString& nombre, vb::Moneda siNulo = 0)
{
    const vb::Variant v = Valor(rs, nombre);
    return v.isNull() ? siNulo : gFunciones->ValorMoneda(v);
}

// The row the current line fills: the grid's last row.
long FilaActual(const CargaComprobante& carga);

// One step of the load: `columna` of the row being filled gets `valor`.
void EscribeCelda(CargaComprobante& carga, long columna, const std::function<QString()>& valor);

// Looks the line's article up in the master with the business-unit mode
// `modo` (1: no message, an article of another unit turns it into 2). The
// article's row, when found, is current in `rs`.
bool BuscaArticuloLinea(const CargaComprobante& carga, ado::Recordset& rs, qint16& modo);

// Prepares the row and fixes the line's CantAplicada and CantPendiente.
void CantidadesFila(ClsCmnCptes& cptes, CargaComprobante& carga);

// Checks the article and writes its code, units and quantities. False when
// the line is dropped (an article of another business unit): the row stays
// empty for the next line.
bool ArticuloYCantidadesFila(ClsCmnCptes& cptes, CargaComprobante& carga);

// The unit amount, the price with VAT, the discount and the price list.
void PreciosFila(CargaComprobante& carga);

// The loan flag and deposit, the article's master columns and flags and the
// row's VAT rate. Leaves the article's row open in carga.rsArticulo.
void MaestroFila(ClsCmnCptes& cptes, CargaComprobante& carga);

// The discount of a purchase line, the coefficient, the base unit, the
// presentation, the cost and the amounts.
void ImportesFila(CargaComprobante& carga);

// Whether the list holds prices with VAT, and the final prices.
void ListaPreciosFila(CargaComprobante& carga);

// The line's lot, serial and origin references.
void LotesFila(CargaComprobante& carga);

// The exempt flag, the counter delivery, the VAT rate, the final total and
// the purchase-side prices and internal-tax totals.
void TotalesFila(ClsCmnCptes& cptes, CargaComprobante& carga);

// What is still to apply of the line and the source document.
void OrigenFila(CargaComprobante& carga);

// Timber mode: the measures, the price unit and the merging of the row into
// an earlier like row (carga.FilaDestino then names that row).
void MadereraFila(CargaComprobante& carga);

// Packages, kilograms, cubic metres, the pro-forma and exempt-by-law
// markers, an order line's cost and the closing steps, on carga.FilaDestino.
void BultosFila(CargaComprobante& carga);

} // namespace cptes
