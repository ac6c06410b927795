#pragma once
// The statement's own text, as opposed to the values and comments inside
// it. A value may hold anything an operator typed ("x order by", a table's
// name, "@Admin_"), so whoever cuts a statement, looks for a word in it or
// renames one of its tables reads the tokens, never the raw text. Every
// routine here takes any text and never raises: what the dialect does not
// know is passed over, an unclosed quote or comment runs to the end.

#include <QString>
#include <QStringList>

namespace sqlsrv {

// Where the statement's own top-level clauses begin (0-based positions in
// the text, -1 when absent): outside values, quoted names, comments and
// parentheses (a subquery's or a derived table's clauses are not its own).
// After a top-level UNION, EXCEPT or INTERSECT only the last query counts,
// which is the one a condition added at the end would belong to.
struct ClausulasPropias {
    qsizetype donde = -1;    // WHERE
    qsizetype agrupa = -1;   // GROUP BY
    qsizetype ordena = -1;   // ORDER BY
    // Whether the statement joins queries with a top-level UNION, EXCEPT or
    // INTERSECT: a condition added to the last one would not filter the others.
    bool compuesta = false;
    // Where conditions joined to the statement go: before its GROUP BY, else
    // before its ORDER BY, else at the end.
    qsizetype corte(qsizetype largo) const
    {
        return agrupa >= 0 ? agrupa : ordena >= 0 ? ordena : largo;
    }
};
ClausulasPropias BuscaClausulas(const QString& sql);

// Whether the text ends inside a line comment ("-- ..." without a line
// break after it): whatever is written after it on the same line is part of
// the comment, so a text joined to it must start on a new line.
bool AcabaEnComentario(const QString& sql);

// A condition or statement as it goes into another text: without the ";"
// and blanks left at its end (a statement does not stop halfway).
QString SinFinal(const QString& sql);

// The condition between parentheses, so that an OR in it cannot escape the
// conditions joined to it; after a line comment the closing parenthesis goes
// on a line of its own, or the comment would take it. Empty for a blank one.
QString EntreParentesis(const QString& condicion);

// The statement `sentencia` listing only the rows that also meet every one
// of `condiciones` (each a single test the caller built, its values quoted):
// the statement's own WHERE keeps its condition whole, in parentheses; the
// conditions go before its own GROUP BY or ORDER BY. A statement of several
// queries (UNION...) is read whole as a derived table and filtered outside,
// its ORDER BY kept last.
QString ConCondiciones(const QString& sentencia, const QStringList& condiciones);

// The text with every value's characters and every comment blanked (the
// quotes stay, so positions and lengths do not change): what remains is the
// statement's own words, names and symbols, to search as text.
QString SinValores(const QString& sql);

// Renames the table `nombre` to `nuevo` wherever the statement names it:
// as a word, as any part of a dotted name (dbo.T, T.Columna) and inside
// brackets or double quotes. Letter case ignored; values, comments and
// longer names that contain it ("XT", "T_X", "@Admin_T") are left as they are.
QString CambiaNombre(const QString& sql, const QString& nombre, const QString& nuevo);

}  // namespace sqlsrv
