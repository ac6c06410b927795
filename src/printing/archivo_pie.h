#pragma once
// The footer page of a mailed document: PiePag.htm with the company name.

#include <QString>

// Writes PiePag.htm (ten lines, Windows-1252, CR LF) into the private
// temporary folder and leaves its path in `Archivo`. The company name is
// HTML-escaped. Errors go to the program's error dialog; when the routine
// is left early, `Archivo` keeps what it held.
void GeneraArchivoPie(QString& Archivo);
