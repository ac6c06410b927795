// Exact decimal sums: what a total of decimal quantities adds up to,
// without the tails of their binary forms.

#include "platform/vb/decimal.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

// A decimal as "-digits/scale" ("0/0" for zero), to compare whole.
std::string Texto(const Decimal& d)
{
    return (d.negativo ? "-" : "") + (d.digitos.isEmpty() ? std::string("0") : d.digitos.toStdString()) + "/"
           + std::to_string(d.escala);
}

TEST(VbDecimalSuma, SumaExactaConSignosYEscalas)
{
    const struct {
        qint64 a;
        int escalaA;
        qint64 b;
        int escalaB;
        const char* suma;
    } casos[] = {
        {8216, 3, 9892, 3, "18108/3"},
        {1, 1, 2, 1, "3/1"},
        {5, 0, -5, 0, "0/0"},
        {-15, 1, 25, 2, "-125/2"},
        {25, 2, -15, 1, "-125/2"},
        {99999, 2, 1, 2, "1000/0"},
        {-1, 3, -9, 3, "-1/2"},
        {0, 0, -7, 4, "-7/4"},
        {123, 0, 0, 0, "123/0"},
        {1, 0, -1, 18, "999999999999999999/18"},
        {9223372036854775807LL, 0, 9223372036854775807LL, 4, "92242943740584612845807/4"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Texto(Decimal::desdeEscalado(c.a, c.escalaA) + Decimal::desdeEscalado(c.b, c.escalaB)), c.suma)
            << c.a << "e-" << c.escalaA << " + " << c.b << "e-" << c.escalaB;
    // A power of ten beyond any 64-bit number (its scale below zero).
    EXPECT_EQ(Texto(Decimal::desdeDouble(1e20) + Decimal::desdeEntero(1)), "100000000000000000001/0");
}

// Thousandths read from their doubles add up to the whole-number oracle
// divided by a thousand, where the doubles' own sum drifts away from it.
TEST(VbDecimalSuma, MilesimasLeidasDeSusDoublesSumanLoExacto)
{
    Decimal suma;
    double binaria = 0;
    qint64 oraculo = 0;
    for (qint64 k = 1; k <= 2000; k += 7) {
        const double x = double(k) / 1000 + 0.005 * double(k % 3);
        const qint64 milesimas = k + 5 * (k % 3);
        suma = suma + Decimal::desdeDouble(x);
        binaria += x;
        oraculo += milesimas;
    }
    EXPECT_EQ(Texto(suma), Texto(Decimal::desdeEscalado(oraculo, 3)));
    EXPECT_EQ(suma.aDouble(), double(oraculo) / 1000);
    EXPECT_NE(binaria, double(oraculo) / 1000);  // what the fixture shows
}

} // namespace
