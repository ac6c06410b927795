#include "totals/importe_pago.h"

#include "totals/numero_campo.h"

namespace totales_pago {

std::optional<vb::Moneda> LeeImporte(const QString& texto)
{
    // An empty payment box collects nothing.
    if (texto.trimmed().isEmpty())
        return vb::Moneda();
    return totales_numero::Lee(texto, totales_numero::Decimales::Configurados);
}

vb::Moneda ImporteCobrado(const QString& texto)
{
    return LeeImporte(texto).value_or(vb::Moneda());
}

bool SinImporte(const QString& texto)
{
    return LeeImporte(texto) == vb::Moneda();
}

bool ConImporte(const QString& texto)
{
    const std::optional<vb::Moneda> importe = LeeImporte(texto);
    return importe && *importe != vb::Moneda();
}

} // namespace totales_pago
