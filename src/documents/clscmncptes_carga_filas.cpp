// The loader's row-loop pattern and the amounts of its rows.

#include "documents/carga_filas.h"

#include "common/formatos.h"
#include "documents/carga_comprobante.h"
#include "documents/clscmncptes_interno.h"
#include "documents/grilla_texto.h"
#include "platform/vb/texto.h"

namespace cptes {

void AgregaFila(GrillaTexto& grilla)
{
    grilla.SetRows(grilla.Rows() + 1);
}

// The first line fills the row already there, later ones append their own, and a blank row closes
// the grid: 3 lines in a 1-row grid leave 4 rows. An empty set leaves the grid as it was.
void RecorreFilas(CargaComprobante& c, ado::Recordset& rs, GrillaTexto& grilla, const std::function<void()>& fila)
{
    // Starts as true so that a failed BOF check counts as an empty set.
    bool vacio = true;
    c.paso([&] { vacio = rs.BOF(); });
    if (vacio || !c.activa())
        return;
    c.PrimeraFila = true;
    bool fin = false;
    c.paso([&] { fin = rs.EOF_(); });
    while (!fin && c.activa()) {
        c.paso([&] {
            if (c.PrimeraFila)
                c.PrimeraFila = false;
            else
                AgregaFila(grilla);
        });
        fila();
        c.paso([&] { rs.MoveNext(); });
        c.paso([&] { fin = rs.EOF_(); });
    }
    c.paso([&] { AgregaFila(grilla); });
}

// Conversion comes before formatting, so the rate multiplies the stored amount: 100 at a
// Cotizacion of 1.5 becomes 150.
QString ImporteFila(const CargaComprobante& c, const ado::Recordset& rs, const QString& campo)
{
    QString texto = Campo(rs, campo).toString();
    if (c.ConvertirMoneda) {
        const vb::Moneda convertido =
            gFunciones->ValorMoneda(texto) * gFunciones->ValorMoneda(Campo(c.rsCpte, QStringLiteral("Cotizacion")));
        texto = vb::Variant(convertido).toString();
    }
    return FmtMoneda(vb::Trim(texto));
}

} // namespace cptes
