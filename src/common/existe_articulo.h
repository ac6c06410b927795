#pragma once
// The suite's common article lookup: whatever the operator typed or scanned
// into an article field (an id, a barcode, a box barcode, a further barcode,
// a supplier's code or a scale label, optionally preceded by a quantity
// "5*" or a lot "12A") is found in V_MA_ARTICULOS.

#include "platform/ado/recordset.h"
#include "platform/vb/moneda.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The executable names (without extension, any case) that change the
// lookup. In the article-maintenance programs a code is taken as typed, with
// no quantity or lot prefix; in the sales programs an article of another
// business unit is refused. This program is in neither list.
struct ProgramasArticulo {
    QStringList mantenimientoArticulos;
    QStringList ventas;
};
// The lists in force; callers may replace them (settings, tests).
ProgramasArticulo& ProgramasExisteArticulo();
// The lists the program starts with.
ProgramasArticulo ProgramasExisteArticuloPorDefecto();

// Finds the article `Codigo` stands for. True when found and not refused.
//  - Codigo: in, what was typed; out, the article's IdArticulo when found,
//    else the code as the quantity, lot and label steps left it.
//  - RsArticulo: receives every query of the call (a fresh recordset will
//    do); on return it holds the last query's result, on the article when
//    found.
//  - SoloLectura: forward-only read-only queries, else dynamic optimistic.
//  - BuscaExactoPrimero: look the untouched code up by id and main barcode
//    before any label step; cleared (for the caller too) for codes of three
//    characters or fewer.
//  - Descripcion, UdBase: the article's; UdBase is emptied at entry.
//  - CuentaProveedor, IdLista: when the account is given, the supplier's
//    codes are searched too (through the purchase price list IdLista when
//    given).
//  - Cantidad, Importe: set by a quantity prefix or a scale label, else left.
//  - Lote: set only by a lot prefix.
//  - TipoComprobante: "FP", "NCFP" and "NP" are exempt from the business-unit
//    check.
//  - ModoAviso: what an article of another business unit gets. 0: the
//    message, and it is refused; 1: no message, it is kept and the mode
//    becomes 2; any other value: nothing.
// Failures go to the program-wide error dialog as "ExisteArticulo"; an
// answer that leaves the routine returns false.
bool ExisteArticulo(QString& Codigo, ado::Recordset& RsArticulo, bool SoloLectura,
                    bool& BuscaExactoPrimero, QString& Descripcion, const QString& CuentaProveedor,
                    QString& UdBase, const QString& IdLista, double& Cantidad, vb::Moneda& Importe,
                    QString& Lote, const QString& TipoComprobante, qint16& ModoAviso);
