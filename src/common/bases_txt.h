#pragma once
// The workstation's list of registered database connections, BASES.TXT in
// the program folder: one connection a line, five fields separated by ","
// (name, database, user, enciphered password, server), Windows-1252 text
// with CR LF line ends. The connection dialog reads it; this appends to it.

#include <QString>

// Appends one registered connection. Every field is trimmed; the password
// goes enciphered; an Oracle server gets "#" in front, and a non-empty
// Puerto (the second server text the dialog keeps) adds "/" + Puerto + ":"
// after the server. A
// missing file is created. When the file's last line has no line end, the
// new line starts with a lone CR, which the dialog reads as a line end.
// Raises vb::ErrorVB (75) when the file cannot be read or written.
void AgregaConexionBases(const QString& Nombre, const QString& DbName, const QString& Usuario,
                         const QString& Password, const QString& Servidor,
                         const QString& Puerto, bool EsOracle);

// The file's full path (worked out on the first call and kept).
QString RutaBasesTxt();
