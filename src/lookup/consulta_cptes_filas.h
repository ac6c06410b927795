#pragma once
// The rows of the document picker: how one record of a mode's statement
// becomes one list row (its own text and the sub-items after it).

#include "lookup/consulta_cptes.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"

#include <QList>
#include <array>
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

// The fields the rows read, found once per query: the result set keeps its
// columns from its first record to its last.
class LectorCampos {
public:
    explicit LectorCampos(const ado::Recordset& rs) : rs_(rs) { indices_.fill(kSinBuscar); }
    // The field's value in the current record, Null read as an empty text;
    // raises 3265 when the statement does not return it.
    vb::Variant Valor(const char* campo);

private:
    static constexpr int kSinBuscar = -2;
    static constexpr int kCampos = 20;
    const ado::Recordset& rs_;
    std::array<int, kCampos> indices_;
    std::array<const char*, kCampos> nombres_ = {};
};

// Fills `fila` from the record the result set stands on; every cell is one
// step of `rutina`, so a field the statement lacks leaves its cell empty and
// the later cells in their columns. False when the record gives no row (a
// pending order that is not prepared) or the routine was left.
bool ArmaFila(LectorCampos& campos, const Modo& modo, errores::Rutina& rutina, Fila& fila);

} // namespace consulta_cptes
