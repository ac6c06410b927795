#include "platform/vb/conversion.h"

#include "platform/vb/decimal.h"
#include "platform/vb/error.h"
#include "platform/vb/locale.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace vb {

QString CStr(const Variant& v) { return v.toString(); }
qint32 CLng(const Variant& v) { return v.toLong(); }
qint16 CInt(const Variant& v) { return v.toInt(); }
double CDbl(const Variant& v) { return v.toDouble(); }
Moneda CCur(const Variant& v) { return v.toMoneda(); }
bool CBool(const Variant& v) { return v.toBool(); }

namespace {
int valorDigito(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 99;
}
} // namespace

double Val(const QString& texto)
{
    // Val passes over blanks, tabs and line feeds wherever they stand.
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            t += c;

    int i = 0;
    if (t.startsWith(QLatin1Char('&')) && t.size() > 1) {
        const QChar tipo = t[1].toUpper();
        const int base = tipo == QLatin1Char('H') ? 16 : tipo == QLatin1Char('O') ? 8 : 0;
        if (!base)
            return 0;
        quint64 v = 0;
        for (i = 2; i < t.size(); ++i) {
            const int dig = valorDigito(t[i]);
            if (dig >= base)
                break;
            v = v * base + quint64(dig);
            if (v > 0xFFFFFFFFull)
                return 0;
        }
        if (v <= 0xFFFF)
            return double(qint16(quint16(v)));
        return double(qint32(quint32(v)));
    }

    QString numero;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        numero += t[i++];
    bool hayDigitos = false, punto = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            numero += c;
            hayDigitos = true;
        } else if (c == QLatin1Char('.') && !punto) {
            numero += c;
            punto = true;
        } else {
            break;
        }
    }
    if (!hayDigitos)
        return 0;
    if (i < t.size() && (t[i].toUpper() == QLatin1Char('E') || t[i].toUpper() == QLatin1Char('D'))) {
        QString exp = QStringLiteral("e");
        int j = i + 1;
        if (j < t.size() && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            exp += t[j++];
        bool hayExp = false;
        while (j < t.size() && t[j].unicode() >= '0' && t[j].unicode() <= '9') {
            exp += t[j++];
            hayExp = true;
        }
        if (hayExp)
            numero += exp;
    }
    const double x = numero.toDouble();
    if (!std::isfinite(x))
        Raise(errores::Desbordamiento);
    return x;
}

bool IsNumeric(const Variant& v)
{
    switch (v.tipo()) {
    case Variant::Tipo::Empty:
    case Variant::Tipo::Boolean:
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long:
    case Variant::Tipo::Double:
    case Variant::Tipo::Currency:
    case Variant::Tipo::Decimal:
        return true;
    case Variant::Tipo::String:
        return LeeNumeroLocal(v.toString()).has_value();
    default:
        return false;
    }
}

double Round(double x, int decimales)
{
    if (decimales < 0)
        Raise(errores::LlamadaNoValida);
    if (!std::isfinite(x))
        return x;
    return Decimal::desdeDouble(x).redondeado(decimales, true).aDouble();
}

Moneda Round(Moneda x, int decimales)
{
    if (decimales < 0)
        Raise(errores::LlamadaNoValida);
    if (decimales >= 4)
        return x;
    const auto r = Decimal::desdeEscalado(x.raw(), 4).redondeado(decimales, true).aEscalado(4);
    return Moneda::fromRaw(*r);
}

double Fix(double x)
{
    return std::trunc(x);
}

double Int_(double x)
{
    return std::floor(x);
}

namespace {
std::mt19937& generador()
{
    static std::mt19937 g;
    return g;
}
} // namespace

void Randomize(double semilla)
{
    double entero = 0;
    const double fraccion = std::modf(semilla, &entero);
    generador().seed(std::uint32_t(qint64(entero)) ^ std::uint32_t(fraccion * 4294967295.0));
}

float Rnd()
{
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(generador());
}

QString TextoDouble(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-Inf") : QStringLiteral("Inf");
    const Decimal d = Decimal::desdeDouble(x);
    if (d.esCero())
        return QStringLiteral("0");
    const QString signo = d.negativo ? QStringLiteral("-") : QString();
    const int e = d.exponente();
    const QChar sep = locale().separadorDecimal;
    if (e >= 15 || e < -4) {
        QString mant = d.digitos.left(1);
        if (d.digitos.size() > 1)
            mant += sep + d.digitos.mid(1);
        return signo + mant + (e < 0 ? QStringLiteral("E-") : QStringLiteral("E+"))
               + QStringLiteral("%1").arg(std::abs(e), 2, 10, QLatin1Char('0'));
    }
    QString entera, fraccion;
    d.partes(std::max(d.escala, 0), true, &entera, &fraccion);
    return signo + entera + (fraccion.isEmpty() ? QString() : QString(sep) + fraccion);
}

} // namespace vb
