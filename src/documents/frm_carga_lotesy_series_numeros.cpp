// The quantities of the lot, serial and position dialogs' grids: how a cell
// holds one, how it is read back, and why a typed one is refused. A typed
// quantity is read by the one reading of a typed number, the same at the
// cell's check, in the sums and proposals, and in the lists handed back.

#include "documents/frm_carga_lotesy_series_interno.h"

#include "documents/cantidad_maxima.h"
#include "platform/vb/decimal.h"
#include "platform/vb/locale.h"
#include "platform/vb/numero_tecleado.h"

#include <algorithm>
#include <cmath>

namespace lotes_series {

QString NumeroTexto(double valor)
{
    const vb::Decimal d = vb::Decimal::desdeDouble(valor);
    if (d.esCero())
        return QStringLiteral("0");
    QString entera, fraccion;
    d.partes(std::max(d.escala, 0), true, &entera, &fraccion);
    return (d.negativo ? QStringLiteral("-") : QString()) + entera +
           (fraccion.isEmpty() ? QString() : QString(vb::locale().separadorDecimal) + fraccion);
}

QString NumeroCampo(const vb::Variant& valor)
{
    return NumeroTexto(gFunciones->ValorDoble(valor));
}

double Valor(const QString& texto)
{
    return vb::LeeCantidadTecleada(texto).value_or(0.0);
}

QString FallaCantidad(const QString& texto, bool entera)
{
    if (texto.trimmed().isEmpty())
        return {};
    const std::optional<vb::Decimal> numero = vb::LeeNumeroTecleado(texto);
    if (!numero)
        return QStringLiteral("La Cantidad Informada no es un Numero Valido");
    const std::optional<double> cantidad = vb::LeeCantidadTecleada(texto, vb::kSinSigno);
    if (!cantidad)
        return QStringLiteral("La Cantidad no puede ser Menor a Cero");
    // A whole number written with decimals ("2,0") is still a whole number.
    if (entera && *cantidad != std::floor(*cantidad))
        return QStringLiteral("No Puede Informase Cantidades que no Sean Enteras");
    if (!cantidad_maxima::CabeEnColumna(*numero))
        return cantidad_maxima::MensajeExcedida();
    return {};
}

} // namespace lotes_series
