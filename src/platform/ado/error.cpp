#include "platform/ado/error.h"

#include "platform/ado/constantes.h"
#include "platform/vb/error.h"

namespace ado {

const Error& Errors::Item(long indice) const
{
    if (indice < 0 || indice >= Count())
        vb::Raise(errores::ElementoNoEncontrado,
                  QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                  QStringLiteral("ADODB.Errors"));
    return entradas_[std::size_t(indice)];
}

} // namespace ado
