#pragma once

#include <QString>

// The page and sending windows live in a module of their own, loaded the
// first time the operator asks for one of them. These hooks stand in their
// place until then.
void InstalaPaginasADemanda();

// Loads the module once and lets it install its windows; false when it
// cannot be loaded (the operator has been told why).
bool CargaModuloPaginas();

// The module's file: "reparto-paginas.so" in the program's folder, unless
// another folder was set (tests run from another folder than the program).
QString ArchivoModuloPaginas();
void FijaCarpetaModuloPaginas(const QString& carpeta);

// Loads one module file and runs its installer: empty when done, else the
// reason (the file is missing, cut short or not a module, lacks the
// installer, or needs symbols the program does not have).
QString InstalaModuloPaginas(const QString& archivo);
