#pragma once
// VB's conversion and number functions over Variant: CLng, CInt, CCur, CDbl,
// CBool, CStr, Val, IsNumeric, Round, Fix, Int.

#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"

#include <QString>

namespace vb {

QString CStr(const Variant& v);
qint32 CLng(const Variant& v);
qint16 CInt(const Variant& v);
double CDbl(const Variant& v);
Moneda CCur(const Variant& v);
bool CBool(const Variant& v);

// The leading number of a text: blanks, tabs and line feeds ignored wherever
// they stand, an optional sign, digits with "." as the decimal point whatever
// the locale, an optional exponent; &H and &O prefixes read hex and octal.
// Reading stops at the first other character; no number reads 0.
// "  12.5abc" -> 12.5, "1,5" -> 1, "1 2" -> 12, "abc" -> 0.
double Val(const QString& texto);

// Whether CDbl would read the value: numbers, Empty and Boolean are numeric;
// texts as the locale reads them ("1,5" under es_AR); Null and dates are not.
bool IsNumeric(const Variant& v);

// Rounds to `decimales` decimals, a tie going to the even digit
// (Round(2.5) = 2, Round(0.125, 2) = 0.12). Negative decimals raise 5.
double Round(double x, int decimales = 0);
Moneda Round(Moneda x, int decimales = 0);
// Whole part toward zero (Fix) and toward minus infinity (Int).
double Fix(double x);
double Int_(double x);

// VB's Randomize and Rnd: a seed (Randomize(Timer()) as programs do) and the
// next number in [0, 1).
void Randomize(double semilla);
float Rnd();

// CStr of a double: up to 15 significant digits, the locale's decimal sign,
// "1E+15" / "1E-05" beyond.
QString TextoDouble(double x);

} // namespace vb
