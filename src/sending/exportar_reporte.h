#pragma once
// Report files turned into mail attachments: a fresh temporary path for a
// result, and the export of a report file (a saved report or a definition)
// to PDF, spreadsheet, RTF, HTML or saved report through the report engine.
//
//   QString nombre, extension = "PDF";
//   QString destino = ObtieneArchivoTemporal(nombre, extension);
//   int formato = 31;
//   ExportarArchivo(origen, destino, formato);

#include "platform/errors/rutina.h"

#include <QString>
#include <QTime>
#include <functional>

// A path in the private temporary folder for `Archivo` + `Extension`; an
// empty name becomes the time "hhnnss". `Extension` gets a leading "."
// when it lacks one. A file already at the path is deleted.
QString ObtieneArchivoTemporal(QString& Archivo, QString& Extension);

// Exports `ArchivoReporte` into `ArchivoDestino` in the format `Formato`
// (31 PDF, 25 spreadsheet, 22 HTML, 15 RTF, 7 saved report). A missing
// source is told to the operator and nothing is exported. ExportarReporte
// passes over every failing step without a word; ExportarArchivo asks at
// each one whether to retry, go on or leave.
void ExportarReporte(QString& ArchivoReporte, QString& ArchivoDestino, int& Formato);
void ExportarArchivo(QString& ArchivoReporte, QString& ArchivoDestino, int& Formato);

namespace exportacion {

// The clock ObtieneArchivoTemporal names files after; returns the one before.
using Reloj = std::function<QTime()>;
Reloj fijaReloj(Reloj nuevo);
QTime Hora();

// ExportarArchivo's question on a failing step: abort, retry or ignore.
int PreguntaError(const vb::ErrorVB& error);

// The engine's steps of an export, each through `rutina`: create the
// application, open the report, set format, file and destination type,
// export, release. ExportarReporte and ExportarArchivo give destination 1.
void PasosExportacion(errores::Rutina& rutina, const QString& origen, const QString& destino, int formato,
                      int tipoDestino);

} // namespace exportacion
