#pragma once
// Translation of SQL Server (T-SQL) text into statements SQLite runs.
// The system writes every SQL text in the SQL Server dialect; on the embedded
// database the ADO layer translates it here before running it.

#include "platform/vb/variant.h"

#include <QDateTime>
#include <QString>
#include <vector>

struct sqlite3;

namespace sqlsrv {

// An argument of EXEC: a parameter's name (empty when given by position)
// and the literal value written for it.
struct Argumento {
    QString nombre;
    vb::Variant valor;
};

// One step of a translated batch, run in order by the ADO layer.
struct Paso {
    enum class Tipo {
        Sentencia,   // sql: one SQLite statement (may return rows)
        Inicia,      // BEGIN TRANSACTION: start the connection's transaction
        Confirma,    // COMMIT TRANSACTION
        Deshace,     // ROLLBACK TRANSACTION
        Si,          // IF [NOT] EXISTS (...): sql is a query returning one row whose
                     // first column is 1 (run `entonces`) or 0 (run `sino`)
        Llama,       // EXEC: sql is the procedure's name, `argumentos` its arguments
        Unidad,      // the steps (`entonces`) of one statement that SQLite does in
                     // several: they all take effect or none does, and none runs
                     // after one failed. `tabla`: the table they change, whose
                     // columns are read again from the database after a failure.
                     // sql, when not empty: a query of the indexes, views and
                     // triggers (rows of the statement that drops each and its
                     // text) that would keep the steps from running: dropped
                     // before them and made again after them, in the rows' order
        Dinamica,    // sql: a query whose rows (their first column) are the
                     // statements to run, in order: what the step does depends
                     // on the database (a table made again from its own
                     // definition with one column changed)
    };
    Tipo tipo = Tipo::Sentencia;
    QString sql;
    std::vector<Paso> entonces;
    std::vector<Paso> sino;
    std::vector<Argumento> argumentos;
    // Result columns (from 0) that SQL Server types money (SUM, AVG, MIN or
    // MAX over a money column, a money constant, a CAST to money, arithmetic
    // with money): read back as money.
    std::vector<int> columnasDinero;
    // Result columns (from 0) that are COUNT: int, even with no rows to tell.
    std::vector<int> columnasEnteras;
    // Result columns (from 0) that SQL Server types as texts (a text literal,
    // a CONVERT or CAST to char/varchar, a text function, texts joined):
    // read as text even where the value looks like a date or a number.
    std::vector<int> columnasTexto;
    QString tabla;
    // The SQL Server number type ("decimal", "bit", "smallint", "bigint",
    // "float"...) of each result column (from 0) that is no column of a
    // table, where the translation knows it; empty where it does not. A
    // column SQLite gives no declared type takes it as its ADO type.
    std::vector<QString> tiposColumnas;
};

// Stored procedures on SQLite. A CREATE PROCEDURE whose body is one SELECT
// (optionally inside BEGIN ... END, after SET NOCOUNT ON) is kept as a row
// of this table: the name, its parameters ("@a,@b", as declared) and the
// translated SELECT, in which each parameter stands as SQLite's named
// parameter of the same spelling. EXEC runs that SELECT with the arguments
// bound. Any other procedure body raises 102.
inline constexpr const char* kTablaProcedimientos = "sqlsrv_procedimientos";

struct Lote {
    std::vector<Paso> pasos;
    // Result columns (from 0) that are Unicode texts (an N'...' literal), as
    // SQL Server types them, for the steps that have any: the step's number
    // counting every step in order, each before the steps it runs (IF's
    // `entonces`, then its `sino`), and its columns.
    std::vector<std::pair<std::size_t, std::vector<int>>> columnasUnicode;
};

// How SQL Server's types live on SQLite (CREATE TABLE is translated so):
// - texts: TEXT affinity, COLLATE SQLSRV (case and trailing blanks ignored,
//   accents kept, ñ after n), plus the length check named below;
// - bit: declared BIT (numeric affinity), so '1' written or compared reads 1;
// - money/decimal: numeric affinity, held as SQLite numbers (integers exact,
//   fractions as doubles). A value written is rounded to the column's scale
//   on its decimal text by the column's triggers; readers take money as the
//   four-decimal value whose shortest text is the double's, exact while
//   |amount| < 2^39 (549,755,813,888); SUM and AVG over a money column sum
//   exactly in ten-thousandths. "/" and "%" by zero raise "Divide by zero
//   error encountered." (8134);
// - dates: see TextoFechaSqlite below. A date-looking literal is rewritten
//   only where it is compared with an expression that is not a column (a
//   date function): against a column the column's collation decides, so a
//   text column holding "14/12/2026" still matches that text;
// - an identity column becomes INTEGER PRIMARY KEY AUTOINCREMENT (a primary
//   key on other columns stays as UNIQUE), so @@IDENTITY is last_insert_rowid().
// Known differences: columns of a SELECT ... INTO whose type the text does
// not tell (CASE, derived tables) have no type or collation; CONVERT of a date to text without a style gives
// the stored form; a float converted to text gives its shortest form.
//
// Translates a whole batch (statements separated by line breaks, "GO" or ";").
// Results are cached per distinct text. A construct that cannot be translated
// raises vb::ErrorVB with number 102 and a description naming the construct;
// the text is never run altered.
Lote Traduce(const QString& textoSqlServer);

// Name of the collation that compares texts as SQL Server's default collation
// does (letter case and trailing blanks ignored). Text columns of translated
// CREATE TABLE statements declare it.
inline constexpr const char* kCollation = "SQLSRV";

// A varchar(n)/char(n)/nvarchar(n) column of a translated CREATE TABLE gets
// CONSTRAINT "len_<column>" CHECK(sqlsrv_largo(rtrim(column)) <= n), n
// counted in UTF-16 units as SQL Server sizes its texts, which the ADO layer
// reports as SQL Server's native error 8152.
inline constexpr const char* kPrefijoLargo = "len_";

// The SQL Server types of the result columns of a view or of a stored
// procedure's query, which SQLite does not keep for an expression, carried
// in a comment of their text (" /*sqlsrv_tipos money;decimal(20,4);;int*/",
// one type a column, empty where not known; nothing when none is) and read
// back from it (empty where not known, none without the comment).
QString ComentarioDeTipos(const QStringList& tipos);
QStringList TiposDelComentario(const QString& sql);

// Registers on an open SQLite handle the functions SQLite lacks and the
// collations SQLSRV and SQLSRV_FECHA. The same code is built as the loadable
// extension libreparto_sqlsrv.so (entry point sqlite3_repartosqlsrv_init) for
// the SQLite ODBC driver's LoadExt option.
void RegistraEnSqlite(sqlite3* db);

// What the translation knows of a table's columns (their types and order)
// read again from the database: after a change to it that failed.
void ReleeTabla(sqlite3* db, const QString& tabla);

// Dates on SQLite. Date columns (declared DATETIME, SMALLDATETIME, DATE or
// TIME, collation SQLSRV_FECHA) hold the text "yyyy-mm-dd hh:mm:ss", with
// ".fff" only when the milliseconds are not zero. A value written in another
// recognised form ("dd/mm/yyyy", "yyyymmdd", ISO with "T"...) is turned into
// it by the column's triggers, and comparisons with a date column read both
// sides as dates. The stored text of a date:
QString TextoFechaSqlite(const QDateTime& fechaHora);
// A date read back from any recognised form; invalid when it is not a date.
QDateTime LeeFechaSqlite(const QString& texto);

}  // namespace sqlsrv
