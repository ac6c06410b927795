#include "documents/cantidad_maxima.h"

#include <optional>

namespace cantidad_maxima {

namespace {

constexpr int kDecimales = 4;
// 10^18: one past the eighteen digits of the column, at its four decimals.
constexpr qint64 kLimiteEscalado = 1000000000000000000LL;

} // namespace

QString MensajeExcedida() { return QStringLiteral("La Cantidad Informada excede el maximo permitido"); }

bool CabeEnColumna(const vb::Decimal& cantidad)
{
    const std::optional<qint64> escalado = cantidad.aEscalado(kDecimales);
    return escalado && *escalado < kLimiteEscalado && *escalado > -kLimiteEscalado;
}

} // namespace cantidad_maxima
