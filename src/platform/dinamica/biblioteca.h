#pragma once
// Libraries the program opens the first time a feature needs them instead of
// linking them: every library linked is loaded and initialised on every start,
// with all the libraries it needs in turn.

#include <QString>

namespace dinamica {

// Opens `archivo` for the life of the program (handles made from it may
// outlive any caller), every symbol resolved now; nullptr, with the
// loader's reason in `motivo`, when it cannot.
void* Abre(const QString& archivo, QString& motivo);

// Whether the file at `ruta` is a whole ELF object: a file cut short (a copy
// still being made) would stop the program inside the loader instead of
// failing the load. False, with the reason in `motivo`, when it is not.
bool ArchivoEntero(const QString& ruta, QString& motivo);

// The address of `nombre` in `biblioteca`; nullptr, with "<quien> no tiene
// <nombre>" in `motivo`, when it lacks it.
void* Simbolo(void* biblioteca, const char* nombre, const QString& quien, QString& motivo);

// Simbolo() into a function pointer of the library's own type.
template <typename F>
bool Resuelve(void* biblioteca, const char* nombre, F& destino, const QString& quien, QString& motivo)
{
    void* simbolo = Simbolo(biblioteca, nombre, quien, motivo);
    destino = reinterpret_cast<F>(simbolo);
    return simbolo != nullptr;
}

} // namespace dinamica
