#pragma once
// The statements the program runs, seen on every database handle the test
// program opens, its own included: an SQLite extension, registered once,
// traces each handle as it opens. A handle has one trace, so a test
// program registers one.

#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace traza_de_sentencias {

// `AlEjecutar` traces (SQLITE_TRACE_STMT) every handle opened from now on.
// True, to set a flag at load, before any handle of the test program opens.
template <int (*AlEjecutar)(unsigned, void*, void*, void*)>
bool TrazaCadaConexion()
{
    auto alAbrir = [](sqlite3* db, const char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, AlEjecutar, nullptr);
        return SQLITE_OK;
    };
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(+alAbrir));
    return true;
}

// Set by the test around the actions it checks.
inline bool capturando = false;
// Every top-level statement run on any handle while `capturando`, with its
// values in it.
inline QStringList capturadas;

inline int Captura(unsigned tipo, void*, void* p, void* x)
{
    if (!capturando || tipo != SQLITE_TRACE_STMT)
        return 0;
    const char* texto = static_cast<const char*>(x);
    if (texto && texto[0] == '-' && texto[1] == '-')
        return 0;  // a trigger's own statement
    char* expandida = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    capturadas << QString::fromUtf8(expandida ? expandida : texto);
    sqlite3_free(expandida);
    return 0;
}

} // namespace traza_de_sentencias
