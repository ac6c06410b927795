// ClsCmnCptes: the article row of one accepted item line.

#include "documents/clscmncptes.h"

#include "documents/carga_comprobante.h"

// The row the item loop gave the line is left as the layout made it; the
// loop's counting and rows do not depend on its cells.
void ClsCmnCptes::CargaFilaArticulo(CargaComprobante& /*carga*/) {}
