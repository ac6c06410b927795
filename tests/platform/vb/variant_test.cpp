#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"

#include <gtest/gtest.h>

using namespace vb;

namespace {

long numeroDeError(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(VbVariant, ClngRedondeaAlPar)
{
    const struct {
        double valor;
        qint32 esperado;
    } casos[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}};
    for (const auto& c : casos)
        EXPECT_EQ(CLng(c.valor), c.esperado) << c.valor;
}

TEST(VbVariant, ConversionesDeTextoSegunLocale)
{
    EXPECT_DOUBLE_EQ(CDbl("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(CDbl(" 1.234,5 "), 1234.5);
    EXPECT_EQ(CLng("2,5"), 2);
    EXPECT_EQ(CCur("1234,56789"), Moneda::fromRaw(12345679));
    EXPECT_EQ(CStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(CStr(Moneda::fromRaw(15000)), QStringLiteral("1,5"));
}

TEST(VbVariant, ErroresDeConversion)
{
    EXPECT_EQ(numeroDeError([] { CDbl("abc"); }), 13);
    EXPECT_EQ(numeroDeError([] { CDbl(""); }), 13);
    EXPECT_EQ(numeroDeError([] { CLng(2147483648.0); }), 6);
    EXPECT_EQ(numeroDeError([] { CInt(32768); }), 6);
    EXPECT_EQ(numeroDeError([] { CStr(Variant::Null()); }), 94);
}

TEST(VbMoneda, RedondeoYDesbordamiento)
{
    // 1.03125 and 1.09375 are exact in binary: true ties at the fourth decimal.
    EXPECT_EQ(Moneda::fromDouble(1.03125).raw(), 10312);
    EXPECT_EQ(Moneda::fromDouble(1.09375).raw(), 10938);
    EXPECT_EQ(Moneda::fromDouble(-1.03125).raw(), -10312);
    EXPECT_EQ(CCur("0,00005").raw(), 0);
    EXPECT_EQ(CCur("0,00015").raw(), 2);
    EXPECT_EQ(numeroDeError([] { Moneda::fromDouble(1e15); }), 6);
    EXPECT_EQ(numeroDeError([] { Moneda::fromRaw(std::numeric_limits<qint64>::max()) + Moneda(1); }), 6);
    EXPECT_EQ(numeroDeError([] { Moneda(1) / Moneda(0); }), 11);
    EXPECT_EQ(Moneda::fromText("10") / Moneda(3), Moneda::fromRaw(33333));
    EXPECT_EQ(Moneda::fromRaw(5) * Moneda::fromRaw(5000), Moneda::fromRaw(2));  // 0.00025 -> 0.0002
}

TEST(VbVariant, BooleanosYComparaciones)
{
    EXPECT_EQ(CStr(true).toStdString(), "Verdadero");
    EXPECT_EQ(CLng(true), -1);
    EXPECT_TRUE(CBool("Verdadero"));
    EXPECT_TRUE(CBool("true"));
    EXPECT_FALSE(CBool("0"));
    EXPECT_EQ(numeroDeError([] { CBool("quizas"); }), 13);

    EXPECT_TRUE(Iguales(Variant(), 0));
    EXPECT_TRUE(Iguales(Variant(), ""));
    EXPECT_TRUE(Iguales(5, Moneda(5)));
    EXPECT_TRUE(Iguales("10", 10));
    EXPECT_FALSE(Iguales(Variant::Null(), Variant::Null()));
    EXPECT_TRUE(Iguales("ABC", "abc", true));
    EXPECT_FALSE(Iguales("ABC", "abc"));
    EXPECT_EQ(Compara("9", "10"), 1);  // texts compare as texts
    EXPECT_EQ(Compara(9, "10"), -1);   // a number makes it a numeric comparison
    EXPECT_TRUE(Iguales(Variant(QDate(2026, 3, 5)), "05/03/2026"));
}

TEST(VbError, NumeroDescripcionYObjetoErr)
{
    try {
        Raise(6);
    } catch (const ErrorVB& e) {
        EXPECT_EQ(e.Description.toStdString(), "Overflow");
        Err().Establece(e);
    }
    EXPECT_EQ(Err().Number, 6);
    EXPECT_EQ(DescripcionError(13).toStdString(), "Type mismatch");
    EXPECT_EQ(ErrorVB(0x80040001L).Number, -2147221503L);  // OLE codes read as 32-bit, as in VB
    EXPECT_EQ(DescripcionError(94).toStdString(), "Invalid use of Null");
    const ErrorVB propio(3704, "Operación no permitida", "ADODB.Recordset");
    EXPECT_EQ(propio.Description.toStdString(), "Operación no permitida");
    EXPECT_EQ(propio.Source.toStdString(), "ADODB.Recordset");
    Err().Clear();
    EXPECT_EQ(Err().Number, 0);
    EXPECT_TRUE(Err().Description.isEmpty());
}

TEST(VbVariant, ArregloDeBytes)
{
    const QByteArray datos("\x89PNG\0\x01", 6);
    const Variant v(datos);
    EXPECT_EQ(v.tipo(), Variant::Tipo::Bytes);
    EXPECT_EQ(v.nombreTipo(), QStringLiteral("Byte()"));
    EXPECT_EQ(v.toBytes(), datos);
    EXPECT_EQ(Variant().toBytes(), QByteArray());
    EXPECT_EQ(numeroDeError([&] { v.toDouble(); }), 13);
    EXPECT_EQ(numeroDeError([] { Variant(12).toBytes(); }), 13);
    EXPECT_EQ(numeroDeError([] { Variant::Null().toBytes(); }), 94);
}
