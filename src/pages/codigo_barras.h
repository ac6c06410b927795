#pragma once
// Code 39 bar codes drawn as pictures (no bar-code font is packaged).

#include <QString>

// Draws `texto` (without its start and stop asterisks, which Code 39 adds)
// as a PNG picture at `ruta`. False when the text holds characters Code 39
// cannot carry or the picture cannot be written.
bool EscribeCodigo39(const QString& texto, const QString& ruta);
