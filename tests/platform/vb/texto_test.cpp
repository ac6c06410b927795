#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/texto.h"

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

std::string s(const QString& t)
{
    return t.toStdString();
}

} // namespace

TEST(VbTexto, MidLeftRight)
{
    EXPECT_EQ(s(Mid("abcdef", 2, 3)), "bcd");
    EXPECT_EQ(s(Mid("abcdef", 4)), "def");
    EXPECT_EQ(s(Mid("abc", 5, 2)), "");
    EXPECT_EQ(s(Mid("abc", 2, 10)), "bc");
    EXPECT_EQ(s(Left("abc", 10)), "abc");
    EXPECT_EQ(s(Right("abc", 2)), "bc");
    EXPECT_EQ(numeroDeError([] { Mid("abc", 0, 1); }), 5);
    EXPECT_EQ(numeroDeError([] { Mid("abc", 1, -1); }), 5);
    EXPECT_EQ(numeroDeError([] { Left("abc", -1); }), 5);
}

TEST(VbTexto, InStr)
{
    const struct {
        const char* nombre;
        long inicio;
        const char* texto;
        const char* buscado;
        int comparacion;
        long esperado;
    } casos[] = {
        {"primera aparicion", 1, "abcabc", "bc", vbBinaryCompare, 2},
        {"desde el inicio dado", 3, "abcabc", "bc", vbBinaryCompare, 5},
        {"distingue mayusculas", 1, "ABC", "b", vbBinaryCompare, 0},
        {"ignora mayusculas", 1, "ABC", "b", vbTextCompare, 2},
        {"buscado vacio", 2, "abc", "", vbBinaryCompare, 2},
        {"inicio mas alla del texto", 4, "abc", "c", vbBinaryCompare, 0},
        {"texto vacio", 1, "", "a", vbBinaryCompare, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(InStr(c.inicio, c.texto, c.buscado, c.comparacion), c.esperado) << c.nombre;
    EXPECT_EQ(InStrRev("a\\b\\c", "\\"), 4);
    EXPECT_EQ(InStrRev("a\\b\\c", "\\", 3), 2);
    EXPECT_EQ(numeroDeError([] { InStr(0, "abc", "a"); }), 5);
}

TEST(VbTexto, Replace)
{
    EXPECT_EQ(s(Replace("a-b-c", "-", "+")), "a+b+c");
    EXPECT_EQ(s(Replace("a-b-c", "-", "+", 1, 1)), "a+b-c");
    EXPECT_EQ(s(Replace("a-b-c", "-", "+", 3)), "b+c");  // VB drops what is before the start
    EXPECT_EQ(s(Replace("Admin_x ADMIN_y", "admin_", "", 1, -1, vbTextCompare)), "x y");
    EXPECT_EQ(s(Replace("abc", "", "x")), "abc");
    EXPECT_EQ(s(Replace("aaa", "a", "aa")), "aaaaaa");
}

TEST(VbTexto, RecorteYVarios)
{
    EXPECT_EQ(s(Trim("  a b \t")), "a b \t");  // only blanks
    EXPECT_EQ(s(LTrim("  a ")), "a ");
    EXPECT_EQ(s(RTrim("  a ")), "  a");
    EXPECT_EQ(s(String_(3, QStringLiteral("xy"))), "xxx");
    EXPECT_EQ(s(Space(2)), "  ");
    EXPECT_EQ(Split("a;b;;c", ";"), QStringList({"a", "b", "", "c"}));
    EXPECT_TRUE(Split("", ";").isEmpty());
    EXPECT_EQ(Split("a;b;c", ";", 2), QStringList({"a", "b;c"}));
    EXPECT_EQ(StrComp("abc", "ABC", vbTextCompare), 0);
    EXPECT_EQ(StrComp("abc", "ABC"), 1);
    EXPECT_EQ(Asc(QStringLiteral("€")), 128);
    EXPECT_EQ(Chr(13), QStringLiteral("\r"));
    EXPECT_EQ(Chr(160), QString(QChar(0xA0)));
    EXPECT_EQ(Chr(128), QStringLiteral("€"));
    EXPECT_TRUE(Like("FC0001", "FC####"));
    EXPECT_TRUE(Like("abc", "a*"));
    EXPECT_FALSE(Like("abc", "[!a]*"));
}

TEST(VbTexto, Val)
{
    const struct {
        const char* texto;
        double esperado;
    } casos[] = {
        {"  12.5abc", 12.5}, {"abc", 0}, {"8h", 8}, {"1.5", 1.5}, {"1,5", 1}, {"1 2", 12},
        {"-3.25", -3.25}, {" \t\n7", 7}, {"1e3", 1000}, {"&HFF", 255}, {"&HFFFF", -1}, {"&O17", 15},
        {"", 0}, {".5", 0.5}, {"1.2.3", 1.2},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Val(c.texto), c.esperado) << c.texto;
}

TEST(VbTexto, IsNumericSegunLocale)
{
    EXPECT_TRUE(IsNumeric("1,5"));
    EXPECT_TRUE(IsNumeric(" -1.234,5 "));
    EXPECT_TRUE(IsNumeric(5));
    EXPECT_FALSE(IsNumeric("abc"));
    EXPECT_FALSE(IsNumeric(""));
    EXPECT_FALSE(IsNumeric("1,5x"));
    EXPECT_FALSE(IsNumeric(Variant::Null()));
}

TEST(VbTexto, RoundFixInt)
{
    EXPECT_DOUBLE_EQ(Round(2.5), 2);
    EXPECT_DOUBLE_EQ(Round(3.5), 4);
    EXPECT_DOUBLE_EQ(Round(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(Round(-2.5), -2);
    EXPECT_DOUBLE_EQ(Round(1.005, 2), 1.0);  // 1.00 and 5 to even at 15 digits: 1.005 reads 1.00500000000000
    EXPECT_EQ(Round(Moneda::fromRaw(12500), 0), Moneda::fromRaw(10000));
    EXPECT_DOUBLE_EQ(Fix(-2.7), -2);
    EXPECT_DOUBLE_EQ(Int_(-2.7), -3);
}

TEST(VbTexto, StrConvAMayusculaInicial)
{
    EXPECT_EQ(s(StrConv("CODIGO de aRTICULO", vbProperCase)), "Codigo De Articulo");
    EXPECT_EQ(s(StrConv("  dos  blancos", vbProperCase)), "  Dos  Blancos");
}
