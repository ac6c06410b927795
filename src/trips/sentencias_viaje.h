#pragma once
// Small helpers the trip routines share to write their statements and their
// action-log rows: literals through the data layer, a statement run with its
// outcome read from the connection's error list, a log row of a document.

#include <QString>
#include <QtGlobal>

namespace sentencias_viaje {

// A text as an SQL text literal, between apostrophes, escaped.
QString Literal(const QString& valor);
// A text read as a number literal ("." decimals, empty as 0).
QString Numero(const QString& valor);
// The description of the first error the database left on gDB's
// connection, or empty.
QString PrimerError();
// Runs one statement or script on gDB after clearing the error list; false
// with the database's description in Error when it failed.
bool Ejecuta(QString sentencia, QString& Error);
// The same, with the rows the statement changed in Filas.
bool Ejecuta(QString sentencia, QString& Error, long& Filas);
// The native error number of the first error on gDB's connection, or 0.
qint32 NativoPrimerError();
// One action-log row of a document: a modification, complement "0", no
// account.
void Registra(const QString& TC, const QString& IdComprobante, const QString& Texto);

// The trip other than `Salvo` that holds a link of the document's
// complement; empty when none does. Read inside the caller's transaction, it
// keeps a document off two trips at once (the database's unique key over
// the trip links refuses it too).
QString ViajeDelDocumento(const QString& TC, const QString& IdComprobante, const QString& Complemento,
                          const QString& Salvo);
// Where a document (or partial-delivery complement) is now, for the
// operator: "(en el viaje X)", "(anulado)" or "(pendiente)"; empty when it
// cannot be read. Never raises.
QString DondeEstaDocumento(const QString& TC, const QString& IdComprobante, const QString& Complemento);
// The trip's day as "DD/MM/YYYY", read inside the caller's transaction:
// what every document that joins the trip is delivered on. Today's date
// when the trip has none.
QString FechaDelViaje(const QString& Viaje);
// Whether the document (a sale, or a purchase the order variant lists) has
// a row at all, read inside the caller's transaction: another program may
// have deleted it since it was listed or looked up.
bool DocumentoExiste(const QString& TC, const QString& IdComprobante);
// The refusal of a document that no longer exists, as a command that would
// put it on a trip tells it.
QString MensajeDocumentoBorrado(const QString& TC, const QString& IdComprobante);
// Whether the document (its complement 0 header) is annulled; read inside
// the caller's transaction, as the trip links are.
bool DocumentoAnulado(const QString& TC, const QString& IdComprobante);
// The document's stock rows of complement 0 that no trip controls yet, tied
// to the trip.
QString SentenciaAtaStock(const QString& Viaje, const QString& TC, const QString& IdComprobante);
// The stock rows of the document's complement (0: the document's own) tied
// to the trip whatever they were tied to: what a save does for an order or
// a partial delivery, whose stock was there before the trip.
QString SentenciaControlaStock(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                               const QString& Complemento);
// The stock rows of the document's complement (0: the document's own) that
// the trip controls, freed of it once its link to the trip is gone: they go
// to the trip that still holds a link of that complement (older data may
// hold a second one), else to none. A partial delivery of it that stays on
// the trip keeps its rows.
QString SentenciaLiberaStock(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                             const QString& Complemento = QStringLiteral("0"));
// The trip's stored kilos, packages and cubic metres set to what the
// documents linked to it add up, in one pass over its links: what the save
// stores and the panel shows (packages 0 when the setting
// "UNIDADDEMEDIDA_BL" holds an empty value). Run by CambioDeViajes in the
// transaction that changes the trip's links, it keeps the totals true at
// every commit, whatever they were before.
QString SentenciaTotalesViaje(const QString& Viaje);
// The figures of the document's link to the trip (of its complement, for a
// partial delivery) added to the trip's stored totals, counted as
// SentenciaTotalesViaje counts them: one link read, whatever the trip holds.
// True only over totals that were true without that link.
QString SentenciaSumaAlViaje(const QString& Viaje, const QString& TC, const QString& IdComprobante,
                             const QString& Complemento);

// A failure of the database itself (lost, locked, full, damaged), which
// every later statement would meet the same way: a command stops at it.
bool FalloDeLaBase(long Nativo);

// Whether a trip still takes changes: it is stored, neither finalised nor
// annulled.
enum class EstadoViaje { Inexistente, Abierto, Finalizado, Anulado };
EstadoViaje EstadoDelViaje(const QString& Viaje);
// What the operator is told of a trip that takes no changes; empty for an
// open one. `Viaje` names a trip other than the one typed in the header
// (the destination of a move).
QString MensajeViajeCerrado(EstadoViaje Estado, const QString& Viaje = QString());

} // namespace sentencias_viaje
