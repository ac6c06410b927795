#pragma once
// Moneda: VB's Currency. A 64-bit fixed-point amount with four decimals
// (raw value = amount * 10000). Every amount of the system flows as Moneda,
// never as double. Overflow raises VB error 6, division by zero error 11.

#include <QString>
#include <QtGlobal>
#include <compare>
#include <concepts>

namespace vb {

class Moneda {
public:
    static constexpr qint64 Escala = 10000;

    constexpr Moneda() = default;
    // Whole amounts.
    constexpr Moneda(int entero) : raw_(qint64(entero) * Escala) {}
    // A double must say how it rounds (fromDouble), and a wider whole number
    // be checked for range (fromEntero).
    template <std::floating_point T>
    Moneda(T) = delete;
    template <std::integral T>
        requires(sizeof(T) > sizeof(int))
    Moneda(T) = delete;
    // From a double, rounded to four decimals with ties to even (CCur).
    static Moneda fromDouble(double x);
    // From a whole number; raises 6 when it does not fit.
    static Moneda fromEntero(qint64 n);
    static constexpr Moneda fromRaw(qint64 raw) { Moneda m; m.raw_ = raw; return m; }
    // From a text read with the locale's separators (CCur("1.234,5") under
    // es_AR); raises 13 when the text is not a number, 6 when out of range.
    static Moneda fromText(const QString& texto);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Escala; }
    // CStr: up to four decimals, trailing zeros dropped, locale decimal sign.
    QString toString() const;

    Moneda operator-() const;
    Moneda& operator+=(Moneda o);
    Moneda& operator-=(Moneda o);
    Moneda& operator*=(Moneda o);
    Moneda& operator/=(Moneda o);
    friend Moneda operator+(Moneda a, Moneda b) { return a += b; }
    friend Moneda operator-(Moneda a, Moneda b) { return a -= b; }
    // Product and quotient rounded to four decimals, ties to even.
    friend Moneda operator*(Moneda a, Moneda b) { return a *= b; }
    friend Moneda operator/(Moneda a, Moneda b) { return a /= b; }

    friend constexpr bool operator==(Moneda a, Moneda b) = default;
    friend constexpr auto operator<=>(Moneda a, Moneda b) = default;

private:
    qint64 raw_ = 0;
};

} // namespace vb
