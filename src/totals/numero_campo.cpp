#include "totals/numero_campo.h"

#include "common/formatos.h"

namespace totales_numero {

namespace {

// An amount as the boxes show it, at the configured decimals.
QString Configurado(vb::Moneda valor) { return FmtMoneda(valor.toString(), kDecimalesConfig, false); }

} // namespace

std::optional<vb::Moneda> Lee(const QString& texto, Decimales decimales, vb::FormaNumero forma)
{
    const std::optional<vb::Moneda> leido = vb::LeeImporteTecleado(texto, forma);
    if (!leido || decimales == Decimales::Cuatro)
        return leido;
    // What the box will show, read back: its value at the configured decimals.
    return vb::LeeImporteTecleado(Configurado(*leido));
}

QString Texto(const QString& tecleado, vb::Moneda valor, Decimales decimales)
{
    const std::optional<vb::Decimal> exacto = vb::LeeNumeroTecleado(tecleado);
    if (exacto && exacto->escala <= 4 && exacto->aEscalado(4) == valor.raw())
        return tecleado;
    return decimales == Decimales::Configurados ? Configurado(valor) : valor.toString();
}

std::optional<qint64> LeeCuotas(const QString& texto)
{
    const std::optional<qint64> n = vb::LeeCuentaTecleada(texto);
    if (!n || *n <= 0 || *n > kMaximoCuotas)
        return std::nullopt;
    return n;
}

} // namespace totales_numero
