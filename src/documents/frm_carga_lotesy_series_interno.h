#pragma once
// What the files of FrmCargaLotesySeries share: the grid's columns, the
// message titles and the number helpers.

#include "documents/grilla_texto.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"

#include <QChar>
#include <QString>

namespace lotes_series {

inline const QChar k255(0x00FF);
inline const QString kAviso = QStringLiteral("Aviso al Operador");
inline const QString kAvisoPregunta = QStringLiteral("Aviso al Operador!!!");
inline const QString kCampoCantidad = QStringLiteral("Cantidad");

// Columns of the exits grid.
enum : long { ColLote = 0, ColSerie = 1, ColStock = 2, ColCantidad = 3 };
// The data column of the entries grid.
inline constexpr long ColDato = 1;

// A number as the grid's cells hold it.
inline QString NumeroTexto(double valor)
{
    return vb::CStr(vb::Variant(valor));
}

inline double Valor(const QString& texto)
{
    return gFunciones->ValorDoble(texto);
}

inline bool EsSalidas(const GrillaTexto& grilla)
{
    return grilla.Cols() == 4;
}

// The columns the operator types into: never a fixed one, nor the stock of
// the exits grid.
inline bool ColumnaEditable(const GrillaTexto& grilla, long columna)
{
    return columna >= grilla.FixedCols() && !(EsSalidas(grilla) && columna == ColStock);
}

} // namespace lotes_series
