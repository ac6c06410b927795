#include "platform/vb/moneda.h"

#include "platform/vb/decimal.h"
#include "platform/vb/error.h"
#include "platform/vb/locale.h"

#include <cmath>

namespace vb {

namespace {

constexpr qint64 Maximo = std::numeric_limits<qint64>::max();
constexpr qint64 Minimo = std::numeric_limits<qint64>::min();

qint64 ajusta(__int128 v)
{
    if (v > Maximo || v < Minimo)
        Raise(errores::Desbordamiento);
    return qint64(v);
}

// n / d rounded to the nearest integer, ties to even.
__int128 divideAlPar(__int128 n, __int128 d)
{
    __int128 q = n / d;
    __int128 r = n % d;
    if (r == 0)
        return q;
    const bool negativo = (n < 0) != (d < 0);
    const __int128 r2 = (r < 0 ? -r : r) * 2;
    const __int128 ad = d < 0 ? -d : d;
    if (r2 > ad || (r2 == ad && (q % 2) != 0))
        q += negativo ? -1 : 1;
    return q;
}

} // namespace

Moneda Moneda::fromDouble(double x)
{
    const double escalado = std::nearbyint(x * double(Escala));
    // 2^63 is the first double beyond the range.
    if (!std::isfinite(escalado) || escalado >= 9223372036854775808.0 || escalado < -9223372036854775808.0)
        Raise(errores::Desbordamiento);
    return fromRaw(qint64(escalado));
}

Moneda Moneda::fromEntero(qint64 n)
{
    return fromRaw(ajusta(__int128(n) * Escala));
}

Moneda Moneda::fromText(const QString& texto)
{
    const auto d = LeeNumeroLocal(texto);
    if (!d)
        Raise(errores::TiposNoCoinciden);
    const auto raw = d->aEscalado(4);
    if (!raw)
        Raise(errores::Desbordamiento);
    return fromRaw(*raw);
}

QString Moneda::toString() const
{
    QString entera, fraccion;
    Decimal::desdeEscalado(raw_, 4).partes(4, true, &entera, &fraccion);
    while (fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    QString t = raw_ < 0 ? QStringLiteral("-") + entera : entera;
    if (!fraccion.isEmpty())
        t += locale().separadorDecimal + fraccion;
    return t;
}

Moneda Moneda::operator-() const
{
    return fromRaw(ajusta(-__int128(raw_)));
}

Moneda& Moneda::operator+=(Moneda o)
{
    raw_ = ajusta(__int128(raw_) + o.raw_);
    return *this;
}

Moneda& Moneda::operator-=(Moneda o)
{
    raw_ = ajusta(__int128(raw_) - o.raw_);
    return *this;
}

Moneda& Moneda::operator*=(Moneda o)
{
    raw_ = ajusta(divideAlPar(__int128(raw_) * o.raw_, Escala));
    return *this;
}

Moneda& Moneda::operator/=(Moneda o)
{
    if (o.raw_ == 0)
        Raise(errores::DivisionPorCero);
    raw_ = ajusta(divideAlPar(__int128(raw_) * Escala, o.raw_));
    return *this;
}

} // namespace vb
