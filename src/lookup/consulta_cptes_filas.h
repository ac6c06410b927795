#pragma once
// The rows of the document picker: how one record of a mode's statement
// becomes one list row (its own text and the sub-items after it).

#include "lookup/consulta_cptes.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"

#include <QList>
#include <QString>

namespace consulta_cptes {

// One cell: its text, and a bold face and VB colour where the row marks it.
struct Celda {
    QString texto;
    bool negrita = false;
    long color = -1;  // -1: the list's own colour
};

// One row: column 1 is the row's own text, the rest its sub-items.
struct Fila {
    QList<Celda> celdas;
    bool marcada = false;
};

// The orange of the comments of orders and invoices (red 255, green 128).
inline constexpr long kColorComentario = 33023;

enum class Disposicion { Transporte, T3, Compras, Asientos, Presupuestos, OrdenesCompra, General };
Disposicion DisposicionDe(const QString& tc, bool transporte);

// Fills `fila` from the record the result set stands on; every cell is one
// step of `rutina`, so a field the statement lacks leaves its cell empty and
// the later cells in their columns. False when the record gives no row (a
// pending order that is not prepared) or the routine was left.
bool ArmaFila(const ado::Recordset& rs, const Modo& modo, errores::Rutina& rutina, Fila& fila);

} // namespace consulta_cptes
