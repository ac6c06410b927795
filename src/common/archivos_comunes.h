#pragma once
// File helpers every window uses: whether a file can be opened, and a plain
// byte-for-byte copy. Paths may use either separator; the last part of a
// name is found without regard to letter case.

#include <QString>

// Whether the file exists and can be opened for reading. Double quotes in the
// path are ignored; a folder or an empty path counts as missing.
bool ExisteArchivo(const QString& Ruta);

// Whether the file at the path, as given, can be opened for reading.
bool PuedeLeerArchivo(const QString& Ruta);

// Copies Origen onto Destino byte for byte, replacing it. False, touching
// nothing, when Origen does not exist; false when a read or write fails (the
// destination may then be left partly written).
bool CopiaArchivo(const QString& Origen, const QString& Destino);
