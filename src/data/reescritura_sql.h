#pragma once
// Rewriting of the SQL texts the program writes in the SQL Server dialect:
// restricted views for users who are not administrators, and the Oracle
// conversion. Plain text functions, so that the data-access class only hands
// them what it holds (administrator flag, program name, connection string).
// Every search and replacement here ignores letter case.

#include <QString>
#include <QStringList>
#include <functional>

namespace reescritura {

// The marker that lets a statement keep a real table name; always removed.
// It counts only in the statement's own text: inside a quoted value it is
// data, kept as written.
inline constexpr const char* kMarcaAdmin = "@Admin_";
bool TieneMarca(const QString& sql);
QString QuitaMarca(const QString& sql);

// Sibling modules of the suite for which some view swaps do not apply,
// compared with the running program's name (no extension, any case).
struct ModulosSinVistas {
    QStringList sinDeposito;   // stock-card and stock-report modules
    QStringList sinFamilias;   // the two modules that read the real families
};
// The lists in force; callers may replace them (settings, tests).
ModulosSinVistas& modulosSinVistas();
// The lists the program starts with.
ModulosSinVistas ModulosSinVistasPorDefecto();

// Swaps the restricted tables for their "SS_" views when the user is not an
// administrator, then removes every "@Admin_" marker.
// `confidencialidad`: the "SS_CONFIDENCIALIDAD" setting; `programa`: the
// running program's file name without extension.
QString SS_TSinonimos(const QString& sql, bool esAdmin, bool confidencialidad,
                      const QString& programa);

// Converts a SQL Server query into Oracle's dialect when `connString` names
// Oracle; otherwise returns it unchanged. Raises vb::ErrorVB 5 on a quote
// without its closing quote.
QString ORACLE_Dicc(const QString& valor, const QString& connString);

// The small converter for "SELECT TOP n * FROM ..." queries, when the main
// connection's string `connString` names Oracle.
QString AdaptaSQLOracle(const QString& sql, const QString& connString);

// Blanks a statement Oracle cannot run ("SET NOCOUNT", "IF NOT EXIST").
// Returns the (possibly blanked) text.
QString QuitaSentenciasNoSoportadas(QString& sentencia);

// What the Oracle script runner does on the connection.
struct EjecutorScriptOracle {
    std::function<void()> iniciaTransaccion;
    std::function<void()> confirmaTransaccion;
    std::function<void()> deshaceTransaccion;
    // Runs one statement; returns the records it reports.
    std::function<long(const QString&)> ejecuta;
};

// The script with its line ends, "GO" separators and transaction commands
// normalised for the runner.
QString NormalizaScriptOracle(const QString& script);

// Runs a SQL Server script on Oracle one statement at a time, cutting it at
// the statement keywords found outside quoted literals. Each statement goes
// through ORACLE_Dicc and QuitaSentenciasNoSoportadas; the records reported
// are added to `registros` (not reset). `script` is consumed: empty when a
// statement keyword was found, else the normalised text. Errors of the
// executor reach the caller; statements already run stay run.
void EjecutaScriptOracle(QString& script, long& registros, const QString& connString,
                         const EjecutorScriptOracle& ejecutor);

} // namespace reescritura
