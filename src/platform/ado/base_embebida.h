#pragma once
// Creation of an embedded (SQLite) database from the schema and demo data
// kept in db/, and the plain-text form of values used by reparto-bd and the
// tests.

#include "platform/vb/variant.h"

#include <QString>

namespace ado {

// Creates the database file `ruta` from the folder `carpetaDb` (its
// esquema/*.sql, then demo/*.sql unless `vacia`), each file run as one
// batch in name order. The file appears only when complete. Raises
// vb::ErrorVB when the file exists or a script fails (the description names
// the script).
void CreaBaseEmbebida(const QString& ruta, const QString& carpetaDb, bool vacia);

// Connection string that opens the database file `ruta`.
QString CadenaBaseEmbebida(const QString& ruta);

// A value as reparto-bd prints it: Null as "NULL", dates "yyyy-mm-dd hh:mm:ss"
// (or "yyyy-mm-dd" at midnight), numbers with "." and no thousands separator
// nor trailing zeros, booleans 1 or 0, texts as stored.
QString TextoPlano(const vb::Variant& valor);

} // namespace ado
