/*
 * Keeps one program-wide maker in a function-local static, built on first use. The setter swaps it
 * and returns the old one; each request calls it for a new picker.
 */
#include "documents/selector_comprobantes.h"

#include "platform/vb/error.h"

#include <utility>

namespace {
CreaSelectorComprobantes& Creador()
{
    static CreaSelectorComprobantes crea;
    return crea;
}
} // namespace

CreaSelectorComprobantes EstableceSelectorComprobantes(CreaSelectorComprobantes crea)
{
    return std::exchange(Creador(), std::move(crea));
}

std::unique_ptr<SelectorComprobantes> NuevoSelectorComprobantes()
{
    std::unique_ptr<SelectorComprobantes> selector;
    if (Creador())
        selector = Creador()();
    // An absent maker and a maker that returned null both end here in error 91.
    if (!selector)
        vb::Raise(91, QStringLiteral("Object variable or With block variable not set"));
    return selector;
}
