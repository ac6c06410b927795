#pragma once
// SQL Server behaviour that SQLite lacks: the collations and the functions the
// translated statements call. Plain C++ and the SQLite C API only, so that the
// same source also builds as the loadable extension the SQLite ODBC driver reads.
//
// Stored form of dates: the text "yyyy-mm-dd hh:mm:ss", with ".fff" appended
// only when the milliseconds are not zero; a date without time is stored at
// midnight. Sorted as text this form sorts by time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace sqlsrv {

struct FechaHora {
    int anio = 1900, mes = 1, dia = 1;
    int hora = 0, minuto = 0, segundo = 0, milis = 0;
};

// Reads a date in any form the system writes: "dd/mm/yyyy", "dd/mm/yy" (also
// with "-" or "." between the parts), "yyyy-mm-dd", "yyyymmdd", "yyyy.mm.dd",
// each with an optional time "hh:mm[:ss[.fff]]" (also after a "T"), or a time
// alone (on 1 January 1900, as SQL Server reads it). Two-digit years 00-49
// are 20xx, 50-99 are 19xx. Impossible dates are not read.
bool LeeFechaHora(const char* texto, std::size_t largo, FechaHora& f);
inline bool LeeFechaHora(const std::string& texto, FechaHora& f)
{
    return LeeFechaHora(texto.data(), texto.size(), f);
}

// A text written as a date of those forms (time of day in range) whose day,
// month or year does not exist ("2026-02-31", "20261301", "1700-01-01"):
// SQL Server reads such a text as an out-of-range date (error 242), where a
// text that is no date at all is a conversion failure (241).
bool EsFormaDeFecha(const char* texto, std::size_t largo);

// The stored form of a date (see above).
std::string TextoFecha(const FechaHora& f);

// A date as smalldatetime keeps it (its whole minute) and as datetime keeps it
// (its ticks of 1/300 s).
namespace funciones {
FechaHora AlMinuto(FechaHora f);
FechaHora AlTick(FechaHora f);
}  // namespace funciones

// A number rounded to `escala` decimals, half away from zero, on its decimal
// text, as SQL Server rounds a value converted to money or decimal(p, s): a
// text as written; a double through the shortest text that reads back as the
// same double, which is the literal as written for up to 15 digits (10.12345
// gives 10.1235, where the double itself lies just below the half). The
// result is the value times 10^escala; false when the text is not a number or
// the result does not fit in 64 bits.
bool EscalaDecimal(const char* texto, std::size_t largo, int escala, std::int64_t& resultado);
bool EscalaDecimal(double x, int escala, std::int64_t& resultado);

// A CREATE TABLE text as SQLite keeps it, in parts: what precedes its list,
// each column definition or table constraint of the list (trimmed), and
// what follows the list. False when the text is no table's definition.
struct DefinicionDeTabla {
    std::string cabeza;
    std::vector<std::string> partes;
    std::string cola;
};
bool LeeDefinicionDeTabla(const std::string& sql, DefinicionDeTabla& d);
// The column a part of the list defines (unquoted); empty for a table
// constraint (CONSTRAINT, PRIMARY KEY, UNIQUE, CHECK, FOREIGN KEY).
std::string ColumnaDefinida(const std::string& parte);
// The CREATE TABLE text of `tabla` with those parts and what follows them.
std::string TextoDeTabla(const std::string& tabla, const std::vector<std::string>& partes, const std::string& cola);

// The message of a division by zero (SQL Server's error 8134).
inline constexpr const char* kDivisionPorCero = "Divide by zero error encountered.";

// Registers the collations SQLSRV and SQLSRV_FECHA and every sqlsrv_ function
// (the aggregates sqlsrv_suma_dinero and sqlsrv_promedio_dinero among them)
// on the handle. Returns an SQLite result code.
int RegistraFunciones(sqlite3* db);

}  // namespace sqlsrv
