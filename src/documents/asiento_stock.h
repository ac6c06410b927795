#pragma once
// The accounting entry of one stock movement (MV_ASIENTOS lines): a line on
// the stock motive's account with the total, and a line per accounting
// account of the moved articles with its share. Nothing is written here:
// the statements come back as one text, each preceded by CR LF, for the
// stock posting to run or to add to its own script.

#include <QString>
#include <QtGlobal>

class ClsCmnCptes;
class GrillaTexto;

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

// The entry of the document `TC` `Suc` `Nro` `Letra` whose articles are in
// `Grid` (rows from 1; `SoloRegistro` n > 0: only row n, added to the lines
// the earlier rows stored). Empty when the instance's "AsientosXStock" is
// off, for types that take no stock entry, a motive without account, no
// article amounts, a document that has its entry already or a type without
// sub-journal. `eMotivoStock` loses its apostrophes and may become the
// kind's configured motive; kind 99 renumbers the document as "CMV".
// `EsDebito` receives the motive line's usual side, and `Secuencia` the
// next free line number. The entry number is kept in the instance's
// NroAsientoStock. Errors go to gDB's error dialog as "GenerarAsientoStock".
QString GeneraAsientoStock(ClsCmnCptes& Cptes, GrillaTexto* Grid, QString& eMotivoStock, QString& TC, QString& Suc,
                           QString& Nro, QString& Letra, const QString& fecha, bool& EsDebito, qint16 TipoMov,
                           qint32 SoloRegistro, qint16& Secuencia);
