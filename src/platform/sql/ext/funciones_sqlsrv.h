#pragma once
// SQL Server behaviour that SQLite lacks: the collations and the functions the
// translated statements call. Plain C++ and the SQLite C API only, so that the
// same source also builds as the loadable extension the SQLite ODBC driver reads.
//
// Stored form of dates: the text "yyyy-mm-dd hh:mm:ss", with ".fff" appended
// only when the milliseconds are not zero; a date without time is stored at
// midnight. Sorted as text this form sorts by time.

#include <cstddef>
#include <string>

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

// The stored form of a date (see above).
std::string TextoFecha(const FechaHora& f);

// Registers the collations SQLSRV and SQLSRV_FECHA and every sqlsrv_ function
// on the handle. Returns an SQLite result code.
int RegistraFunciones(sqlite3* db);

}  // namespace sqlsrv
