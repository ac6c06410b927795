// Whole numbers beyond 32 bits are held exactly as VB's Decimal subtype;
// those within 32 bits and doubles keep their subtypes.

#include "platform/vb/error.h"
#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"

#include <gtest/gtest.h>
#include <limits>

using namespace vb;

namespace {

long NumeroDeError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

TEST(VbVariantDecimal, SubtipoYTextoSegunElValor)
{
    const struct {
        Variant valor;
        const char* tipo;
        const char* texto;
    } casos[] = {
        {Variant(qint64(2147483647)), "Long", "2147483647"},
        {Variant(qint64(-2147483648LL)), "Long", "-2147483648"},
        {Variant(qint16(-5)), "Integer", "-5"},
        {Variant(qint64(2147483648LL)), "Decimal", "2147483648"},
        {Variant(qint64(-2147483649LL)), "Decimal", "-2147483649"},
        {Variant(qint64(9007199254740993LL)), "Decimal", "9007199254740993"},
        {Variant(std::numeric_limits<qint64>::min()), "Decimal", "-9223372036854775808"},
        {Variant(quint64(9223372036854775807ULL)), "Decimal", "9223372036854775807"},
        {Variant(quint32(4000000000U)), "Decimal", "4000000000"},
        // Past 64 signed bits only a Double holds it.
        {Variant(std::numeric_limits<quint64>::max()), "Double", "1,84467440737096E+19"},
        {Variant(2.5), "Double", "2,5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(c.valor.nombreTipo(), QString::fromLatin1(c.tipo));
        EXPECT_EQ(c.valor.toString(), QString::fromLatin1(c.texto));
        EXPECT_TRUE(c.valor.esNumerico());
    }
}

TEST(VbVariantDecimal, ConversionesYComparaciones)
{
    const Variant grande(qint64(9007199254740993LL));
    const Variant vecino(qint64(9007199254740992LL));
    EXPECT_EQ(grande.enteroExacto(), 9007199254740993LL);
    EXPECT_EQ(Variant(2.0).enteroExacto(), std::nullopt);
    // Their doubles are one and the same; the values are not.
    EXPECT_EQ(grande.toDouble(), vecino.toDouble());
    EXPECT_FALSE(grande == vecino);
    EXPECT_EQ(Compara(vecino, grande), -1);
    EXPECT_EQ(Compara(grande, Variant(qint64(9007199254740993LL))), 0);
    EXPECT_EQ(Compara(Variant(qint64(3000000000LL)), Variant(7)), 1);
    EXPECT_EQ(Compara(Variant(qint64(3000000000LL)), Variant(3000000000.5)), -1);
    EXPECT_TRUE(Iguales(Variant(qint64(3000000000LL)), Variant(QStringLiteral("3000000000"))));
    EXPECT_EQ(NumeroDeError([&] { grande.toLong(); }), 6);
    EXPECT_EQ(Variant(qint64(3000000000LL)).toMoneda(), Moneda::fromEntero(3000000000LL));
    EXPECT_EQ(NumeroDeError([&] { grande.toMoneda(); }), 6);
    EXPECT_TRUE(grande.toBool());
}

}  // namespace
