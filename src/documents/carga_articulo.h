#pragma once
// The steps of the loader's article-row block, in their order. Each works on
// the grid's last row of GrillaArticulos and the current item line.

#include "documents/clscmncptes_interno.h"

#include <algorithm>
#include <initializer_list>

class ClsCmnCptes;
struct CargaComprobante;

namespace cptes {

// Whether the type code is one of the list, in any case.
inline bool EnLista(const QString& texto, std::initializer_list<const char*> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char* v) { return Igual(texto, v); });
}

// Prepares the row and fixes the line's CantAplicada and CantPendiente.
void CantidadesFila(ClsCmnCptes& cptes, CargaComprobante& carga);

// Checks the article and writes its code, units and quantities. False when
// the line is dropped (an article of another business unit): the row stays
// empty for the next line.
bool ArticuloYCantidadesFila(ClsCmnCptes& cptes, CargaComprobante& carga);

} // namespace cptes
