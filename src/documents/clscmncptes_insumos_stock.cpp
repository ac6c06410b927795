// ClsCmnCptes: the consumption of components after a stock posting's passes.

#include "documents/clscmncptes.h"
#include "documents/posteo_stock.h"

// The consumption rows are not built yet: nothing is consumed.
bool ClsCmnCptes::ActualizaStockInsumos(PosteoStock&)
{
    return true;
}
