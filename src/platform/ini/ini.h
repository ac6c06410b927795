#pragma once
// INI files with the Windows rules: section and key names compare without
// regard to case, a value runs to the first line end and is trimmed, a
// missing key gives the caller's default. Files are Windows-1252 with CR LF.
// A bare file name (no "/" nor "\") lives in the program folder.

#include <QList>
#include <QString>
#include <utility>

namespace ini {

// The value of `clave` in `seccion`, or `defecto` when the file, section or
// key is missing. `maximo` > 0 limits the characters seen, as a reader with
// a buffer of `maximo` + 1 characters would.
QString Lee(const QString& archivo, const QString& seccion, const QString& clave,
            const QString& defecto = {}, int maximo = -1);

// Stores one key, creating the file, the section and the key when missing;
// every other line of the file stays as it was.
bool Escribe(const QString& archivo, const QString& seccion, const QString& clave,
             const QString& valor);

// Every key of a section with its value, in file order (first one wins
// when a key repeats).
QList<std::pair<QString, QString>> LeeSeccion(const QString& archivo, const QString& seccion);

// The path a file name stands for: a bare name joins the program folder,
// "\" becomes "/", and an existing file is found without regard to case.
QString RutaArchivo(const QString& archivo);

} // namespace ini
