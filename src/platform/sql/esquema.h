#pragma once
// CREATE TABLE / VIEW / INDEX, ALTER TABLE and DROP in SQLite's terms.

#include "platform/sql/arbol.h"

#include <QHash>
#include <optional>

namespace sqlsrv::interno {

// Start of the text of a failure that a column trigger raises: "sqlsrv 245: ...".
inline constexpr const char* kPrefijoFalla = "sqlsrv ";

std::vector<QString> Crea(Nodos& v);
// ALTER TABLE as the statements that make the change, which are to run as
// one (see Paso::Tipo::Unidad): `tabla` takes the table it changes,
// `indices` the query of the indexes, views and triggers that the
// statements carry over.
std::vector<QString> Altera(Nodos& v, QString* tabla = nullptr, QString* indices = nullptr);
// A statement of Altera's that starts with this is a query whose rows are
// the statements to run (Paso::Tipo::Dinamica).
inline constexpr const char* kConsultaDeSentencias = "-- sentencias\n";
std::vector<QString> Borra(Nodos& v);

// Tables with an identity column and their other columns (kept by the
// translator): an INSERT without a column list leaves the identity out.
void AprendeIdentidad(const QString& tabla, const QStringList& columnas);
// The table has no identity column (any more).
void OlvidaIdentidad(const QString& tabla);
std::optional<QStringList> ColumnasSinIdentidad(const QString& tabla);

// Declared types of the columns of tables and views (kept by the translator,
// learnt from CREATE TABLE and from a database already made): SUM and AVG over
// a money column are summed exactly and read back as money.
// `tipos`: column -> type; `agrega` keeps the columns already known (ALTER TABLE ADD).
void AprendeTipos(const QString& tabla, const QHash<QString, QString>& tipos, bool agrega = false);
// The declared type (lower case, "money", "decimal(18,4)", ...); empty when unknown.
QString TipoDeColumna(const QString& tabla, const QString& columna);

// The columns of tables, in their order (kept by the translator beside their
// types): SELECT * INTO copies them in that order. Empty when unknown.
void AprendeColumnas(const QString& tabla, const QStringList& columnas);
QStringList ColumnasDe(const QString& tabla);

// SQL Server's type (lower case) of a column whose declared type on SQLite
// is `declarado` (as TipoDeColumna gives it); empty when it tells none.
QString TipoSqlServerDe(const QString& declarado);

// A table made from its columns' names and SQL Server types (an empty type
// leaves the column without one), with the same types, collations and
// triggers as a table made by CREATE TABLE. The statements that make it.
std::vector<QString> CreaTablaDe(const QString& tabla, const std::vector<std::pair<QString, QString>>& columnas);

}  // namespace sqlsrv::interno
