// ClsCmnCptes: the article row of one accepted item line.

#include "documents/clscmncptes.h"

#include "documents/carga_articulo.h"
#include "documents/carga_comprobante.h"

void ClsCmnCptes::CargaFilaArticulo(CargaComprobante& carga)
{
    cptes::CantidadesFila(*this, carga);
    if (!carga.activa())
        return;
    if (!cptes::ArticuloYCantidadesFila(*this, carga))
        return;
}
