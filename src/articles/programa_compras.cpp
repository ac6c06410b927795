#include "articles/programa_compras.h"

#include "data/estado_inicio.h"

#include <QString>

namespace {
std::optional<bool> gForzado;
} // namespace

bool EsModuloCompras()
{
    if (gForzado)
        return *gForzado;
    return CorreEnPrograma({QString::fromLatin1(kProgramaCompras)});
}

void FuerzaModuloCompras(std::optional<bool> forzado)
{
    gForzado = forzado;
}
