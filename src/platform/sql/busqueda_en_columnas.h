#pragma once
// A lookup's search on the columns its rows come with. A column's name is
// what the query calls it in its result; the statement itself may define
// it as a qualified column of one of several joined tables (CPTE.TC beside
// V_NP_Pendientes.TC), as an expression with an alias, or bring it through
// a "*". A test written on the bare name would then be refused as
// ambiguous or unknown: the test goes on the column as the statement
// defines it, or, where no such text exists (an aggregate, a column of a
// UNION), on the column of the statement read whole as a derived table.

#include <QList>
#include <QString>

namespace sqlsrv {

// One test a search adds: the result column's name and what follows it
// ("like 'a%'", its value already quoted).
struct BusquedaEnColumna {
    QString columna;
    QString prueba;
    // When not empty, a row also passes when its text without the blanks it
    // begins with passes this test: a code stored right-aligned ("   1") is
    // found by the text the list shows ("1"). The test on the column itself
    // stays, so a server still reaches those rows through the column's
    // index; the others are read among the texts that begin with a blank.
    QString pruebaSinBlancos;
};

// The statement listing only its rows that pass every test. Empty when one
// of the columns cannot be tested in this statement (`imposible`, when
// given, receives its name): a column the statement does not name, or one
// a derived table could not name either.
QString ConBusquedas(const QString& sentencia, const QList<BusquedaEnColumna>& busquedas,
                     QString* imposible = nullptr);

// Whether a search on the result column `columna` can be written on the statement.
bool ColumnaBuscable(const QString& sentencia, const QString& columna);

}  // namespace sqlsrv
