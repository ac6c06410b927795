#pragma once
// Exact decimal numbers behind the runtime's conversions: texts read as
// numbers, amounts and doubles shown with a given count of decimals. Most
// callers want Variant, Moneda, Val and Format; this serves code that lays
// out digits itself.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vb {

struct Decimal {
    bool negativo = false;
    QString digitos;   // decimal digits without leading zeros; empty for zero
    int escala = 0;    // value = digitos / 10^escala

    bool esCero() const { return digitos.isEmpty(); }

    // A double through its 15 significant digits, as VB shows doubles.
    static Decimal desdeDouble(double x);
    static Decimal desdeEntero(qint64 n);
    // raw / 10^escala, exactly.
    static Decimal desdeEscalado(qint64 raw, int escala);

    double aDouble() const;
    // Rounded to `decimales` decimals; ties go to the even digit or away from zero.
    Decimal redondeado(int decimales, bool pares) const;
    // The integer digits ("0" when none) and exactly `decimales` fraction
    // digits, after rounding as above. Sign not included.
    void partes(int decimales, bool pares, QString* entera, QString* fraccion) const;
    // The value times 10^escala as a 64-bit integer, rounded to even; empty on overflow.
    std::optional<qint64> aEscalado(int escala, bool pares = true) const;
    // Decimal exponent of the first digit (x = 0.d... * 10^e => e - 1); 0 for zero.
    int exponente() const;
    // Moves the point: value * 10^n.
    Decimal porPotencia(int n) const;
    // The exact sum, at the larger of the two scales.
    friend Decimal operator+(const Decimal& a, const Decimal& b);

    void normaliza();
};

// Reads a text as a number the way the VB conversions do (CDbl, CCur,
// IsNumeric): blanks around it, the locale's decimal and thousands
// separators, optional currency symbol, sign or parentheses, exponent, &H/&O.
std::optional<Decimal> LeeNumeroLocal(const QString& texto);

} // namespace vb
