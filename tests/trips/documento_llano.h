#pragma once
// Which documents a trip save may post straight from their lines, worked out
// from the database alone, not by the code under test.

#include "support/base_prueba.h"

#include <QString>

// A document whose lines and articles need none of the rarer rules: no lot
// or serial, no unit of its own beside the base one, no negative quantity,
// an article that is there and asks for no serial, lot, size, equivalence or
// weighing, and has no components; nor an order.
inline bool DocumentoLlano(BasePrueba& base, const QString& tc, const QString& id)
{
    if (tc == QLatin1String("NP") || tc == QLatin1String("OP"))
        return false;
    return base.valor(QStringLiteral(
                   "SELECT COUNT(*) FROM V_MV_CPTEINSUMOS L LEFT JOIN V_MA_ARTICULOS A ON A.IdArticulo = L.IdArticulo "
                   "WHERE L.TC = '%1' AND L.IDCOMPROBANTE = '%2' AND L.IDCOMPLEMENTO = 0 AND ("
                   "LTRIM(ISNULL(L.Nro_Lote, '')) <> '' OR LTRIM(ISNULL(L.Nro_Serie, '')) <> '' OR "
                   "(L.IdUnidadBase IS NOT NULL AND (L.IdUnidad IS NULL OR UPPER(L.IdUnidadBase) <> UPPER(L.IdUnidad))) OR "
                   "ISNULL(L.Cantidad, 0) < 0 OR A.IdArticulo IS NULL OR ISNULL(A.UsaSerie, 0) <> 0 OR "
                   "ISNULL(A.UsaLote, 0) <> 0 OR ISNULL(A.UsaTalle, 0) <> 0 OR ISNULL(A.PIDEEQUIVALENCIA, 0) <> 0 OR "
                   "ISNULL(A.pesable, 0) <> 0 OR "
                   "EXISTS (SELECT 1 FROM V_MA_INSUMOS I WHERE I.IDARTICULO = L.IdArticulo))")
                              .arg(tc, id))
               .toInt()
        == 0;
}
