#pragma once
// The century of a year written with two digits. One rule for the program's
// date readings and for the embedded database's: 00-49 are 2000-2049 and
// 50-99 are 1950-1999, SQL Server's default cutoff, so that a text reads as
// the same day to the program, to the embedded database and to a server.
// Plain C++ with no headers: the database's functions that include it also
// build as a SQLite loadable extension.

namespace vb {

constexpr int AnioDeDosCifras(int anio)
{
    return anio < 50 ? 2000 + anio : 1900 + anio;
}

} // namespace vb
