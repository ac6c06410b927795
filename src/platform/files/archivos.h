#pragma once
// Files as the rest of the program expects them: the program folder, a
// private temporary folder, file names that ignore letter case, and text in
// Windows-1252 with CR LF line ends.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace archivos {

// The program folder: REPARTO_HOME when set, else the executable's folder.
QString CarpetaPrograma();

// The user's private temporary folder (mode 0700), created on first use.
// Empty when it cannot be made.
QString CarpetaTemporal();

// A path written with Windows separators, as the rest of the program builds
// them, turned into a local one: every "\" becomes "/".
QString RutaLocal(const QString& ruta);

// The existing file or folder whose name matches the last part of `ruta`
// without regard to case; `ruta` (made local) when none matches.
QString BuscaSinMayusculas(const QString& ruta);

// Whether this process holds the file open (the embedded database, its
// -wal or -shm, anything else it has open), told without opening it. Such a
// file is no picture, icon or attachment of the program's, nor one to write
// over. (Opening and closing it costs SQLite none of its locks: those are
// held on descriptors of their own, see ado/cerrojos_sqlite.h.)
bool AbiertoEnEsteProceso(const QString& ruta);

// The mode a new file of the program gets: 0666 less the process's umask
// (read without changing it).
unsigned ModoArchivoNuevo();

// Windows-1252 <-> text. Characters the code page lacks become "?".
QString Desde1252(const QByteArray& bytes);
QByteArray A1252(const QString& texto);
// Text of an HTML page in Windows-1252: a character the code page lacks is
// written as its numeric character reference ("&#321;"), which the page
// shows as that character whatever its encoding.
QByteArray A1252Html(const QString& texto);

// Text with every line end made CR LF.
QString ConCrLf(const QString& texto);

// Reads a Windows-1252 file; `ok` tells whether it could be read.
QString LeeTexto(const QString& ruta, bool* ok = nullptr);
// The lines of a Windows-1252 file, split at CR LF, LF or CR.
QStringList LeeLineas(const QString& ruta, bool* ok = nullptr);
// Writes (replacing) a Windows-1252 file with CR LF line ends.
bool EscribeTexto(const QString& ruta, const QString& texto);
// Appends to a Windows-1252 file with CR LF line ends; never truncates.
bool AgregaTexto(const QString& ruta, const QString& texto);

} // namespace archivos
