#pragma once
// What the stock posting's source files share to read grid cells and to
// write the literals of a V_MV_STOCK row. Every value reaches the SQL text
// through gDB's SQLValue, which escapes what it puts between apostrophes.

#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"

#include <QString>

struct PosteoStock;

namespace filastock {

// The trimmed text made fit to stand between apostrophes at a width.
inline TextoSQLSeguro Listo(const QString& texto, int ancho)
{
    return gFunciones->TextoSQL(texto.trimmed(), ancho);
}

inline bool EnBlanco(const QString& texto)
{
    return texto.trimmed().isEmpty();
}

// A cell read as a double, and as an amount of four decimals held as one;
// an empty or non-numeric text reads 0.
inline double Numero(const QString& texto)
{
    return gFunciones->ValorDoble(texto);
}

inline double Importe(const QString& texto)
{
    return gFunciones->ValorMoneda(texto).toDouble();
}

// A text between apostrophes (its own apostrophes doubled); an escaped text
// is put between them as it is.
inline QString Literal(const QString& texto)
{
    return gDB->SQLValue(vb::Variant(texto)).toString();
}

inline QString Literal(const TextoSQLSeguro& texto)
{
    return gDB->SQLValue(texto).toString();
}

// A number of four decimals at most, with a point.
inline QString Numerico(const vb::Variant& valor)
{
    return gDB->SQLValue(valor, QStringLiteral("@")).toString();
}

// One more column of the row under construction.
inline void Agrega(const QString& campo, const QString& literal)
{
    gCamposValores.push_back({campo, literal});
}

// The columns from CuentaProveedor to CANT_M3 of the current portion
// (clscmncptes_valor_stock.cpp); `PIVA` is the main VAT rate.
void ColumnasValorStock(PosteoStock& p, double PIVA);

} // namespace filastock
