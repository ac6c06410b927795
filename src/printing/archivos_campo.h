#pragma once
// A file's bytes stored in a binary column of an open, updatable recordset:
// whole, or appended in pieces. The caller writes the row.

#include "platform/ado/recordset.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The field's value becomes the file's bytes (none when the file cannot be
// read). Nothing is reported.
void CargaArchivoEnCampo(ado::Field Campo, const QString& Ruta);

// The file's bytes appended to the field: first the length's remainder of
// 1024, then pieces of 1024, in file order. Nothing is reported.
void CargaArchivoEnCampoPorBloques(ado::Field Campo, const QString& Ruta);

// The pieces CargaArchivoEnCampoPorBloques appends, in order; none for a
// file that cannot be read.
void BloquesDeArchivo(const QString& Ruta, const std::function<void(const QByteArray&)>& bloque);
