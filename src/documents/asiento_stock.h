#pragma once
// The kinds of stock movement that ClsCmnCptes::GeneraAsientoStock
// (asiento_stock.cpp) makes an accounting entry for.

#include <QtGlobal>

// Kinds of stock movement the entry knows (`TipoMov`).
namespace TiposAsientoStock {
enum : qint16 {
    Remito = 1,                 // delivery note "RM"
    RemitoComodato = 2,         // delivery note with a row on loan
    RemitoTransferencia = 3,    // delivery note to the distribution centre
    RecepcionDeRemito = 4,      // reception report of a delivery note
    RecepcionOrdenCompra = 5,   // reception of a purchase order, purchase delivery note
    CostoMercaderiaVendida = 99 // cost of goods sold of a sales document
};
}
