// The payment grid's check for a cheque entered twice.
#include "totals/frm_mv_ventas_totales.h"

#include "documents/grilla_texto.h"

namespace {

bool Igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

} // namespace

bool FrmMvVentasTotales::PagoCpteMPDuplicado(const QString& CodigoCuenta, const QString& Banco, const QString& Serie,
                                             const QString& Numero, qint16& Enfila)
{
    Q_UNUSED(CodigoCuenta);
    // Bank, series and number apart: joined, "12"+"34"+"5" would equal
    // "1"+"234"+"5"; and a row with no cheque (cash) is no cheque twice.
    if (Banco.trimmed().isEmpty() && Serie.trimmed().isEmpty() && Numero.trimmed().isEmpty())
        return false;
    GrillaTexto& g = MSFlexGrid2();
    for (long fila = 1; fila < g.Rows(); ++fila) {
        if (fila == g.Row())
            continue;
        if (Igual(g.TextMatrix(fila, 2), Banco) && Igual(g.TextMatrix(fila, 4), Serie)
            && Igual(g.TextMatrix(fila, 5), Numero)) {
            Enfila = qint16(fila);
            return true;
        }
    }
    return false;
}
