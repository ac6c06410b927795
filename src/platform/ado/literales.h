#pragma once
// The values of an INSERT taken out of its text as parameters.

#include <QByteArray>
#include <QString>
#include <vector>

namespace ado::detalle {

struct Literal {
    enum class Clase { Entero, Texto, Real };
    Clase clase = Clase::Texto;
    qint64 entero = 0;
    // A text's UTF-8; a real's digits as written, for SQLite to convert.
    QByteArray texto;
};

// `INSERT INTO "t" (...) VALUES (...)` as the translation writes it, each
// string and number of its VALUES replaced by a parameter: the rows of a
// script that differ only in their values then share one prepared statement,
// and with it the programs SQLite compiles for the table's triggers. Each
// value reaches the row as the literal did: an integer and a text as they
// are, a real as CAST(? AS REAL) over its digits (SQLite converts those as it
// converts the literal), a negative integer with its sign; a negative real
// stays in the text. False, with nothing to gain or anything uncertain (a
// subquery, a comment, a parameter of its own, CAST...), leaves the text as
// it is.
bool SacaLiterales(const QString& sql, QString& texto, std::vector<Literal>& valores);

} // namespace ado::detalle
