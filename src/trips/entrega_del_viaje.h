#pragma once
// What delivering a document took out of stock, as the load guide knows it,
// and how it is taken back when the document goes back to the pool.
//
// A document's own stock row is the load guide's when its IDVIAJE names a
// stored trip: the trip whose save (or scan, or move from the pool) posted
// it; rows the sale itself posted never carry a trip's key, and stay with
// the document. The key stays whatever trip holds the document later (Mover,
// a scan, a second save tie the same rows to another trip through
// ControladoPor): IDVIAJE tells who posted a row, ControladoPor which trip
// carries it now. A trip posts a document only when it has no stock rows at
// all, and its kits' consumption ("PE" rows, naming the document as their
// origin) and its stock accounting entry (the document's entry whose number
// its stock posting claimed in MV_ASIENTOS_NUMEROS) in the same posting: they
// are the load guide's when the document's own rows are.

#include <QString>
#include <QStringList>

namespace sentencias_viaje {

class CambioDeViajes;

// Whether a document sent back to the pool gives back its delivery: the
// setting "DescargaStockxReparto" (group DATOS) is "SI".
bool DescargaPorViaje();

// The rows a trip's posting has just written for a whole document marked as
// that trip's: its own rows tied to the trip and carrying its key.
QString SentenciaMarcaPosteo(const QString& Viaje, const QString& TC, const QString& IdComprobante);

// The statements that take back, in the caller's unit, what the load guide
// posted for a whole document once no trip link of it is left: the stock
// accounting entry of those rows, its kits' consumption and its own rows.
// Rows the document held before any trip posted stay. A document that is
// still on a trip (older data may hold a second link) keeps everything.
QStringList SentenciasDevuelveEntrega(const QString& TC, const QString& IdComprobante);

// Runs those statements in `Cambio` for a whole document that is no order
// and has just left its trip for the pool, when the setting asks for it
// (`Descarga`). False when the database refused one (the unit has failed).
bool DevuelveEntrega(CambioDeViajes& Cambio, bool Descarga, const QString& TC, const QString& IdComprobante,
                     const QString& Complemento);

} // namespace sentencias_viaje
