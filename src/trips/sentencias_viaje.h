#pragma once
// Small helpers the trip routines share to write their statements and their
// action-log rows: literals through the data layer, a statement run with its
// outcome read from the connection's error list, a log row of a document.

#include <QString>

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
// One action-log row of a document: a modification, complement "0", no
// account.
void Registra(const QString& TC, const QString& IdComprobante, const QString& Texto);

} // namespace sentencias_viaje
