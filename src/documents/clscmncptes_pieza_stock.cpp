// ClsCmnCptes: the movement row of one portion of a stock posting.

#include "documents/clscmncptes.h"
#include "documents/posteo_stock.h"

// The V_MV_STOCK row of a portion is not built yet: a portion writes nothing.
bool ClsCmnCptes::GrabaPiezaStock(PosteoStock&)
{
    return true;
}
