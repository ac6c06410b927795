#include "totals/importe_pago.h"

#include "platform/vb/decimal.h"
#include "platform/vb/locale.h"

namespace totales_pago {

std::optional<vb::Moneda> LeeImporte(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return vb::Moneda();
    const QChar separador = vb::locale().separadorDecimal;
    vb::Decimal d;
    qsizetype i = 0;
    if (t.front() == QLatin1Char('-')) {
        d.negativo = true;
        i = 1;
    }
    bool hayDigito = false;
    bool enFraccion = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            d.digitos += c;
            hayDigito = true;
            if (enFraccion)
                ++d.escala;
        } else if (c == separador && !enFraccion) {
            enFraccion = true;
        } else {
            return std::nullopt;
        }
    }
    if (!hayDigito)
        return std::nullopt;
    d.normaliza();
    const std::optional<qint64> raw = d.aEscalado(4);
    if (!raw)
        return std::nullopt;
    return vb::Moneda::fromRaw(*raw);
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
