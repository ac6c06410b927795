#pragma once
// CREATE TABLE / VIEW / INDEX, ALTER TABLE and DROP in SQLite's terms.

#include "platform/sql/arbol.h"

#include <QHash>
#include <optional>

namespace sqlsrv::interno {

// Start of the text of a failure that a column trigger raises: "sqlsrv 245: ...".
inline constexpr const char* kPrefijoFalla = "sqlsrv ";

std::vector<QString> Crea(Nodos& v);
std::vector<QString> Altera(Nodos& v);
std::vector<QString> Borra(Nodos& v);

// Tables with an identity column and their other columns (kept by the
// translator): an INSERT without a column list leaves the identity out.
void AprendeIdentidad(const QString& tabla, const QStringList& columnas);
std::optional<QStringList> ColumnasSinIdentidad(const QString& tabla);

// Declared types of the columns of tables and views (kept by the translator,
// learnt from CREATE TABLE and from a database already made): SUM and AVG over
// a money column are summed exactly and read back as money.
// `tipos`: column -> type; `agrega` keeps the columns already known (ALTER TABLE ADD).
void AprendeTipos(const QString& tabla, const QHash<QString, QString>& tipos, bool agrega = false);
// The declared type (lower case, "money", "decimal(18,4)", ...); empty when unknown.
QString TipoDeColumna(const QString& tabla, const QString& columna);

}  // namespace sqlsrv::interno
