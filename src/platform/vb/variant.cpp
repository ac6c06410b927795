#include "platform/vb/variant.h"

#include "platform/vb/conversion.h"
#include "platform/vb/decimal.h"
#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/locale.h"

#include <cmath>
#include <limits>

namespace vb {

Variant::Variant(bool b) : tipo_(Tipo::Boolean), entero_(b ? -1 : 0) {}

Variant::Variant(double d) : tipo_(Tipo::Double), doble_(d) {}

Variant::Variant(Moneda m) : tipo_(Tipo::Currency), moneda_(m) {}

Variant::Variant(const QString& s) : tipo_(Tipo::String), texto_(s) {}

Variant::Variant(const char* s) : tipo_(Tipo::String), texto_(QString::fromUtf8(s)) {}

Variant::Variant(const QDateTime& fechaHora) : tipo_(Tipo::Date), doble_(SerialDesde(fechaHora)) {}

Variant::Variant(const QDate& fecha) : tipo_(Tipo::Date), doble_(SerialDesde(fecha)) {}

Variant::Variant(const QByteArray& bytes) : tipo_(Tipo::Bytes), bytes_(bytes) {}

void Variant::estableceEntero(qint64 n, bool corto)
{
    if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()) {
        tipo_ = corto ? Tipo::Integer : Tipo::Long;
    } else {
        // A Double would round it past 2^53.
        tipo_ = Tipo::Decimal;
    }
    entero_ = n;
}

Variant Variant::Null()
{
    Variant v;
    v.tipo_ = Tipo::Null;
    return v;
}

Variant Variant::Fecha(double serial)
{
    Variant v;
    v.tipo_ = Tipo::Date;
    v.doble_ = serial;
    return v;
}

bool Variant::esNumerico() const
{
    switch (tipo_) {
    case Tipo::Boolean:
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Double:
    case Tipo::Currency:
    case Tipo::Decimal:
        return true;
    default:
        return false;
    }
}

std::optional<qint64> Variant::enteroExacto() const
{
    switch (tipo_) {
    case Tipo::Boolean:
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Decimal:
        return entero_;
    default:
        return std::nullopt;
    }
}

QString Variant::nombreTipo() const
{
    switch (tipo_) {
    case Tipo::Empty: return QStringLiteral("Empty");
    case Tipo::Null: return QStringLiteral("Null");
    case Tipo::Boolean: return QStringLiteral("Boolean");
    case Tipo::Integer: return QStringLiteral("Integer");
    case Tipo::Long: return QStringLiteral("Long");
    case Tipo::Double: return QStringLiteral("Double");
    case Tipo::Currency: return QStringLiteral("Currency");
    case Tipo::Date: return QStringLiteral("Date");
    case Tipo::String: return QStringLiteral("String");
    case Tipo::Bytes: return QStringLiteral("Byte()");
    case Tipo::Decimal: return QStringLiteral("Decimal");
    }
    return {};
}

QString Variant::toString() const
{
    switch (tipo_) {
    case Tipo::Empty: return {};
    case Tipo::Null: Raise(errores::UsoNoValidoDeNull);
    case Tipo::Boolean: return entero_ ? locale().textoVerdadero : locale().textoFalso;
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Decimal: return QString::number(entero_);
    case Tipo::Double: return TextoDouble(doble_);
    case Tipo::Currency: return moneda_.toString();
    case Tipo::Date: return TextoFecha(doble_);
    case Tipo::String: return texto_;
    case Tipo::Bytes: return QString::fromLatin1(bytes_);
    }
    return {};
}

namespace {

double leeTexto(const QString& s)
{
    const auto d = LeeNumeroLocal(s);
    if (!d)
        Raise(errores::TiposNoCoinciden);
    const double x = d->aDouble();
    if (!std::isfinite(x))
        Raise(errores::Desbordamiento);
    return x;
}

// Rounds to a whole number, ties to even, and checks the range.
qint64 redondeaEntero(double x, qint64 minimo, qint64 maximo)
{
    const double r = std::nearbyint(x);
    if (!(r >= double(minimo) && r <= double(maximo)))
        Raise(errores::Desbordamiento);
    return qint64(r);
}

qint64 enRango(qint64 entero, qint64 minimo, qint64 maximo)
{
    if (entero < minimo || entero > maximo)
        Raise(errores::Desbordamiento);
    return entero;
}

} // namespace

double Variant::toDouble() const
{
    switch (tipo_) {
    case Tipo::Empty: return 0;
    case Tipo::Null: Raise(errores::UsoNoValidoDeNull);
    case Tipo::Boolean:
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Decimal: return double(entero_);
    case Tipo::Double:
    case Tipo::Date: return doble_;
    case Tipo::Currency: return moneda_.toDouble();
    case Tipo::String: return leeTexto(texto_);
    case Tipo::Bytes: Raise(errores::TiposNoCoinciden);
    }
    return 0;
}

qint32 Variant::toLong() const
{
    constexpr qint64 minimo = std::numeric_limits<qint32>::min();
    constexpr qint64 maximo = std::numeric_limits<qint32>::max();
    switch (tipo_) {
    case Tipo::Boolean:
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Decimal: return qint32(enRango(entero_, minimo, maximo));
    case Tipo::Currency: {
        const auto n = Decimal::desdeEscalado(moneda_.raw(), 4).aEscalado(0);
        return qint32(enRango(n.value_or(maximo + 1), minimo, maximo));
    }
    default: return qint32(redondeaEntero(toDouble(), minimo, maximo));
    }
}

qint16 Variant::toInt() const
{
    const qint32 n = toLong();
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        Raise(errores::Desbordamiento);
    return qint16(n);
}

Moneda Variant::toMoneda() const
{
    switch (tipo_) {
    case Tipo::Currency: return moneda_;
    case Tipo::Boolean:
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Decimal: return Moneda::fromEntero(entero_);
    case Tipo::String: return Moneda::fromText(texto_);
    default: return Moneda::fromDouble(toDouble());
    }
}

bool Variant::toBool() const
{
    switch (tipo_) {
    case Tipo::Boolean:
    case Tipo::Integer:
    case Tipo::Long:
    case Tipo::Decimal: return entero_ != 0;
    case Tipo::Currency: return moneda_.raw() != 0;
    case Tipo::String: {
        // The English words and the locale's both read, as VB does.
        const QString t = texto_.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || t.compare(locale().textoVerdadero, Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
            || t.compare(locale().textoFalso, Qt::CaseInsensitive) == 0)
            return false;
        return leeTexto(texto_) != 0;
    }
    default: return toDouble() != 0;
    }
}

double Variant::toDate() const
{
    switch (tipo_) {
    case Tipo::Date: return doble_;
    case Tipo::String: return CDate(*this);
    case Tipo::Null: Raise(errores::UsoNoValidoDeNull);
    default: {
        const double d = toDouble();
        // VB dates run from year 100 to 9999.
        if (d < -657434.0 || d >= 2958466.0)
            Raise(errores::Desbordamiento);
        return d;
    }
    }
}

QDateTime Variant::toDateTime() const
{
    return FechaHoraConMilisDesde(toDate());
}

QByteArray Variant::toBytes() const
{
    switch (tipo_) {
    case Tipo::Bytes: return bytes_;
    case Tipo::Empty: return {};
    case Tipo::String: return texto_.toLatin1();
    case Tipo::Null: Raise(errores::UsoNoValidoDeNull);
    default: Raise(errores::TiposNoCoinciden);
    }
}

int Compara(const Variant& a, const Variant& b, bool texto)
{
    using T = Variant::Tipo;
    if (a.isNull() || b.isNull())
        Raise(errores::UsoNoValidoDeNull);
    const bool aTexto = a.tipo() == T::String;
    const bool bTexto = b.tipo() == T::String;
    const bool aNada = a.isEmpty();
    const bool bNada = b.isEmpty();
    if ((aTexto || aNada) && (bTexto || bNada)) {
        const int c = a.toString().compare(b.toString(), texto ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // A date against a text compares dates, reading the text day first.
    if ((a.tipo() == T::Date && bTexto) || (aTexto && b.tipo() == T::Date)) {
        const double x = a.toDate(), y = b.toDate();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (a.tipo() == T::Currency && b.tipo() == T::Currency) {
        const auto x = a.toMoneda(), y = b.toMoneda();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Whole numbers past 2^53 tell apart where their doubles do not.
    if (a.tipo() == T::Decimal || b.tipo() == T::Decimal) {
        const auto x = a.enteroExacto(), y = b.enteroExacto();
        if (x && y)
            return *x < *y ? -1 : *x > *y ? 1 : 0;
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

bool Iguales(const Variant& a, const Variant& b, bool texto)
{
    if (a.isNull() || b.isNull())
        return false;
    return Compara(a, b, texto) == 0;
}

} // namespace vb
