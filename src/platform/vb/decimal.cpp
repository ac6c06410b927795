#include "platform/vb/decimal.h"

#include "platform/vb/locale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vb {

void Decimal::normaliza()
{
    int i = 0;
    while (i < digitos.size() && digitos[i] == QLatin1Char('0'))
        ++i;
    digitos.remove(0, i);
    while (!digitos.isEmpty() && escala > 0 && digitos.endsWith(QLatin1Char('0'))) {
        digitos.chop(1);
        --escala;
    }
    if (digitos.isEmpty()) {
        escala = 0;
        negativo = false;
    }
}

Decimal Decimal::desdeDouble(double x)
{
    Decimal d;
    if (x == 0 || !std::isfinite(x))
        return d;
    const QString e = QString::number(std::fabs(x), 'e', 14); // d.ddddddddddddddde+XX
    const int posE = e.indexOf(QLatin1Char('e'));
    d.negativo = x < 0;
    d.digitos = e.left(1) + e.mid(2, posE - 2);
    d.escala = 14 - e.mid(posE + 1).toInt();
    d.normaliza();
    return d;
}

Decimal Decimal::desdeEntero(qint64 n)
{
    return desdeEscalado(n, 0);
}

Decimal Decimal::desdeEscalado(qint64 raw, int escala)
{
    Decimal d;
    d.negativo = raw < 0;
    // quint64 keeps the magnitude of the smallest qint64.
    const quint64 magnitud = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    d.digitos = QString::number(magnitud);
    d.escala = escala;
    d.normaliza();
    return d;
}

double Decimal::aDouble() const
{
    if (esCero())
        return 0;
    const QString t = (negativo ? QStringLiteral("-") : QString()) + digitos
                      + QStringLiteral("e") + QString::number(-escala);
    return t.toDouble();
}

Decimal Decimal::porPotencia(int n) const
{
    Decimal d = *this;
    d.escala -= n;
    d.normaliza();
    return d;
}

namespace {

// Digits of two magnitudes of the same length, added or subtracted (a >= b)
// from the last digit.
QString SumaDigitos(const QString& a, const QString& b)
{
    QString r(a.size() + 1, QLatin1Char('0'));
    int lleva = 0;
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        const int d = a[i].digitValue() + b[i].digitValue() + lleva;
        r[i + 1] = QChar(u'0' + d % 10);
        lleva = d / 10;
    }
    r[0] = QChar(u'0' + lleva);
    return r;
}

QString RestaDigitos(const QString& a, const QString& b)
{
    QString r(a.size(), QLatin1Char('0'));
    int pide = 0;
    for (qsizetype i = a.size() - 1; i >= 0; --i) {
        int d = a[i].digitValue() - b[i].digitValue() - pide;
        pide = d < 0;
        r[i] = QChar(u'0' + d + 10 * pide);
    }
    return r;
}

} // namespace

Decimal operator+(const Decimal& a, const Decimal& b)
{
    if (a.esCero())
        return b;
    if (b.esCero())
        return a;
    // Both as whole numbers at the larger scale, written to one length.
    const int escala = std::max(a.escala, b.escala);
    QString x = a.digitos + QString(escala - a.escala, QLatin1Char('0'));
    QString y = b.digitos + QString(escala - b.escala, QLatin1Char('0'));
    const qsizetype largo = std::max(x.size(), y.size());
    x = x.rightJustified(largo, QLatin1Char('0'));
    y = y.rightJustified(largo, QLatin1Char('0'));
    Decimal r;
    r.escala = escala;
    if (a.negativo == b.negativo) {
        r.negativo = a.negativo;
        r.digitos = SumaDigitos(x, y);
    } else if (x >= y) {
        r.negativo = a.negativo;
        r.digitos = RestaDigitos(x, y);
    } else {
        r.negativo = b.negativo;
        r.digitos = RestaDigitos(y, x);
    }
    r.normaliza();
    return r;
}

int Decimal::exponente() const
{
    if (esCero())
        return 0;
    return int(digitos.size()) - escala - 1;
}

Decimal Decimal::redondeado(int decimales, bool pares) const
{
    Decimal d = *this;
    if (d.escala <= decimales)
        return d;
    const int quitar = d.escala - decimales;
    QString resto;
    if (quitar >= d.digitos.size()) {
        resto = QString(quitar - d.digitos.size(), QLatin1Char('0')) + d.digitos;
        d.digitos.clear();
    } else {
        resto = d.digitos.right(quitar);
        d.digitos.chop(quitar);
    }
    d.escala = decimales;
    bool sube = false;
    const QChar primero = resto[0];
    if (primero > QLatin1Char('5')) {
        sube = true;
    } else if (primero == QLatin1Char('5')) {
        bool masQueMitad = false;
        for (int i = 1; i < resto.size(); ++i)
            if (resto[i] != QLatin1Char('0'))
                masQueMitad = true;
        if (masQueMitad || !pares) {
            sube = true;
        } else {
            const int ultimo = d.digitos.isEmpty() ? 0 : d.digitos.back().digitValue();
            sube = (ultimo % 2) == 1;
        }
    }
    if (sube) {
        int i = int(d.digitos.size()) - 1;
        while (i >= 0 && d.digitos[i] == QLatin1Char('9')) {
            d.digitos[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            d.digitos.prepend(QLatin1Char('1'));
        else
            d.digitos[i] = QChar(d.digitos[i].unicode() + 1);
    }
    d.normaliza();
    if (d.esCero())
        d.negativo = false;
    return d;
}

void Decimal::partes(int decimales, bool pares, QString* entera, QString* fraccion) const
{
    const Decimal r = redondeado(decimales, pares);
    QString todos = r.digitos;
    int esc = r.escala;
    if (esc < decimales) {
        todos += QString(decimales - esc, QLatin1Char('0'));
        esc = decimales;
    }
    if (todos.size() <= esc)
        todos = QString(esc - todos.size() + 1, QLatin1Char('0')) + todos;
    *entera = todos.left(todos.size() - esc);
    *fraccion = todos.right(esc);
    int i = 0;
    while (i + 1 < entera->size() && (*entera)[i] == QLatin1Char('0'))
        ++i;
    entera->remove(0, i);
}

std::optional<qint64> Decimal::aEscalado(int esc, bool pares) const
{
    const Decimal r = porPotencia(esc).redondeado(0, pares);
    QString d = r.digitos;
    if (r.escala < 0)
        d += QString(-r.escala, QLatin1Char('0'));
    if (d.isEmpty())
        return qint64(0);
    if (d.size() > 19)
        return std::nullopt;
    bool ok = false;
    const quint64 magnitud = d.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    if (r.negativo) {
        if (magnitud > quint64(1) << 63)
            return std::nullopt;
        return qint64(quint64(0) - magnitud);
    }
    if (magnitud > quint64(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(magnitud);
}

namespace {

bool esBlanco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0);
}

// &H and &O numbers: up to 16 bits they read as a signed Integer, then as a signed Long.
std::optional<qint64> LeeHexOctal(const QString& t)
{
    if (t.size() < 3 || t[0] != QLatin1Char('&'))
        return std::nullopt;
    const QChar tipo = t[1].toUpper();
    const int base = tipo == QLatin1Char('H') ? 16 : tipo == QLatin1Char('O') ? 8 : 0;
    if (!base)
        return std::nullopt;
    bool ok = false;
    const quint64 v = t.mid(2).toULongLong(&ok, base);
    if (!ok || v > 0xFFFFFFFFull)
        return std::nullopt;
    if (v <= 0xFFFF)
        return qint64(qint16(quint16(v)));
    return qint64(qint32(quint32(v)));
}

} // namespace

std::optional<Decimal> LeeNumeroLocal(const QString& texto)
{
    const Locale& loc = locale();
    QString t = texto;
    int a = 0, b = int(t.size());
    while (a < b && esBlanco(t[a]))
        ++a;
    while (b > a && esBlanco(t[b - 1]))
        --b;
    t = t.mid(a, b - a);
    if (t.isEmpty())
        return std::nullopt;
    if (t[0] == QLatin1Char('&')) {
        if (auto v = LeeHexOctal(t))
            return Decimal::desdeEntero(*v);
        return std::nullopt;
    }

    bool negativo = false;
    bool parentesis = false;
    int i = 0;
    auto saltaBlancos = [&] {
        while (i < t.size() && esBlanco(t[i]))
            ++i;
    };
    auto saltaMoneda = [&] {
        if (!loc.simboloMoneda.isEmpty() && t.mid(i).startsWith(loc.simboloMoneda)) {
            i += int(loc.simboloMoneda.size());
            saltaBlancos();
        }
    };
    if (t[i] == QLatin1Char('(')) {
        parentesis = true;
        ++i;
        saltaBlancos();
    }
    saltaMoneda();
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
        saltaBlancos();
    }
    saltaMoneda();

    Decimal d;
    bool hayDigitos = false;
    bool enFraccion = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            d.digitos += c;
            hayDigitos = true;
            if (enFraccion)
                ++d.escala;
        } else if (c == loc.separadorDecimal && !enFraccion) {
            enFraccion = true;
        } else if (c == loc.separadorMiles && !enFraccion) {
            // VB passes over grouping signs in the integer part.
        } else {
            break;
        }
    }
    if (!hayDigitos)
        return std::nullopt;
    if (i < t.size() && (t[i].toUpper() == QLatin1Char('E') || t[i].toUpper() == QLatin1Char('D'))) {
        ++i;
        bool expNegativo = false;
        if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
            expNegativo = t[i] == QLatin1Char('-');
            ++i;
        }
        QString exp;
        while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128)
            exp += t[i++];
        if (exp.isEmpty() || exp.size() > 4)
            return std::nullopt;
        d.escala -= expNegativo ? -exp.toInt() : exp.toInt();
    }
    saltaBlancos();
    saltaMoneda();
    if (parentesis) {
        if (i >= t.size() || t[i] != QLatin1Char(')') || negativo)
            return std::nullopt;
        ++i;
        negativo = true;
    }
    saltaBlancos();
    if (i != t.size())
        return std::nullopt;
    d.negativo = negativo;
    d.normaliza();
    return d;
}

} // namespace vb
