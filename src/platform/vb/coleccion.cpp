#include "platform/vb/coleccion.h"

#include "platform/vb/error.h"

namespace vb {

Variant Coleccion::Item(long indice) const
{
    if (indice < 1 || indice > Count())
        Raise(9);
    return items_.at(indice - 1);
}

void Coleccion::Remove(long indice)
{
    if (indice < 1 || indice > Count())
        Raise(9);
    items_.removeAt(indice - 1);
}

} // namespace vb
