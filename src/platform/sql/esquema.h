#pragma once
// CREATE TABLE / VIEW / INDEX, ALTER TABLE and DROP in SQLite's terms.

#include "platform/sql/arbol.h"

#include <optional>

namespace sqlsrv::interno {

std::vector<QString> Crea(Nodos& v);
std::vector<QString> Altera(Nodos& v);
std::vector<QString> Borra(Nodos& v);

// Tables with an identity column and their other columns (kept by the
// translator): an INSERT without a column list leaves the identity out.
void AprendeIdentidad(const QString& tabla, const QStringList& columnas);
std::optional<QStringList> ColumnasSinIdentidad(const QString& tabla);

}  // namespace sqlsrv::interno
