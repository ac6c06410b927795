#pragma once
// Opening files and web addresses with the desktop's own handler, never
// through a shell line.

#include <QString>

// Opens a file or web address with its associated program. A path with a
// blank and no double quote goes between double quotes; Minimizado asks for
// a minimised window without focus. The outcome is not reported.
void AbrirArchivo(const QString& Ruta, bool Minimizado);

// Opens a web address (trimmed) with the desktop's handler. An empty address
// shows "URL vacia"; a handler that refuses it shows the address and the
// code it answered. The caller cannot tell success from failure.
void AbrirURL(const QString& URL);
