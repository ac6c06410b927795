/*
 * Checks how the characters of a scale label become article code, sign, quantity and amount, and
 * how that quantity is then fitted to the article's base unit. Layout and decimals are globals, so
 * tests set the ones they need before decoding. Decodifica hands in known previous values and
 * returns what the call left in them, which tells a written value from an untouched one.
 * Adjustment runs second, on the sign and quantity that decoding gave. The fixture resets the
 * globals before and after each test.
 */
#include "common/etiqueta_balanza.h"

#include "platform/vb/error.h"
#include "platform/vb/locale.h"

#include <gtest/gtest.h>
#include <optional>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// What the caller had in Cantidad and Importe before the label step, so that
// an untouched value shows.
constexpr double kCantidadPrevia = 7;
// No label in these tests decodes to 7 units or to an amount of 99, so either value after a call
// means it was not written.
const vb::Moneda kImportePrevio = vb::Moneda(99);

// An amount given in hundredths.
vb::Moneda Centesimos(qint64 centesimos) { return vb::Moneda::fromRaw(centesimos * 100); }

struct Resultado {
    QString codigo;
    bool esEtiqueta = true;
    qint16 signo = 1;
    double cantidad = kCantidadPrevia;
    vb::Moneda importe = kImportePrevio;
};

// False for esEtiqueta stands for a code typed after a quantity. The call works on a new
// Resultado, so a test that decodes twice never sees values from its first label.
Resultado Decodifica(const QString& codigo, bool esEtiqueta = true)
{
    Resultado r;
    r.codigo = codigo;
    r.esEtiqueta = esEtiqueta;
    DecodificaEtiquetaBalanza(r.codigo, r.esEtiqueta, r.signo, r.cantidad, r.importe);
    return r;
}

class EtiquetaBalanza : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call hands back the locale it replaces, and TearDown restores it. In the Argentine
        // one the comma is the decimal sign, not the period.
        anterior_ = vb::estableceLocale(vb::Locale::EspanolArgentina());
        RestableceEtiquetaBalanza();
    }
    void TearDown() override
    {
        RestableceEtiquetaBalanza();
        vb::estableceLocale(anterior_);
    }
    static void UnidadKG(const QString& unidad)
    {
        // Captured by value because the function runs later, during the adjustment, when the
        // string passed here may be gone.
        fuentesEtiquetaBalanza().unidadKG = [unidad] { return unidad; };
    }

private:
    vb::Locale anterior_;
};

} // namespace

// In 2123450012349 the layout skips the leading 2, reads 12345 as the code and 001234 as the
// amount, 12.34 with two decimals, and ignores the final 9. A price layout carries no quantity, so
// it counts as one unit, or minus one after a minus.
TEST_F(EtiquetaBalanza, PriceLabelWithTwoDecimals)
{
    gMascaraBalanza = "2CCCCCTTTTTT0";
    gDecimalesBalanza = "2";

    const Resultado r = Decodifica("2123450012349");
    EXPECT_EQ(r.codigo, "12345");
    EXPECT_TRUE(r.esEtiqueta);
    EXPECT_EQ(r.signo, 1);
    EXPECT_EQ(r.importe, Centesimos(1234));
    EXPECT_DOUBLE_EQ(r.cantidad, 1);

    const Resultado negativa = Decodifica("-2123450012349");
    EXPECT_EQ(negativa.codigo, "12345");
    EXPECT_EQ(negativa.signo, -1);
    EXPECT_EQ(negativa.importe, Centesimos(-1234));
    EXPECT_DOUBLE_EQ(negativa.cantidad, -1);

    const Resultado doce = Decodifica("123450012349");
    EXPECT_EQ(doce.codigo, "12345");
    EXPECT_EQ(doce.importe, Centesimos(1234));
    EXPECT_DOUBLE_EQ(doce.cantidad, 1);
}

// Every layout over the same digits: a 13-character label, the same label
// without its first digit (12 characters), and a 13-character label typed
// with a minus. Two decimals; nullopt: the caller's value is untouched.
TEST_F(EtiquetaBalanza, EighteenLayouts)
{
    struct Lectura {
        const char* codigo;
        std::optional<double> cantidad;
        std::optional<qint64> importeCentesimos;
    };
    struct Caso {
        const char* formato;
        Lectura trece;      // "0123456789012"
        // Reads the same as the 13-character label except under CCCCCTTTTTT, where the amount is
        // 678901 hundredths here and 78901 there.
        Lectura doce;       // "123456789012"
        // Where the minus ends up depends on the layout: 0CCCCCTTTTT negates quantity and amount,
        // CCCCCCTTTTT the quantity alone, and CCCCCCQQQQQ writes it on the article code and leaves
        // 789.01 positive.
        Lectura negativa;   // "-2123456789012"
    };
    // Weights (P) are divided by 1000 whatever the decimals setting: 0CCCCCPPPPPP reads 678901 as
    // 678.901. Quantities (Q) and amounts (T) use the setting: 0CCCCCQQQQQ reads 78901 as 789.01.
    // The last digit of the 13 is never part of a result.
    const Caso casos[] = {
        {"2CCCCCTTTTTT0", {"12345", 1, 678901}, {"12345", 1, 678901}, {"12345", -1, -678901}},
        {"0CCCCCPPPPPP", {"12345", 678.901, {}}, {"12345", 678.901, {}}, {"12345", -678.901, {}}},
        {"0CCCCCTTTTT", {"23456", 1, 78901}, {"23456", 1, 78901}, {"23456", -1, -78901}},
        {"CCCCCTTTTTT", {"12345", 1, 78901}, {"12345", 1, 678901}, {"12345", -1, -78901}},
        {"CCCC0TTTTTT", {"1234", 1, {}}, {"1234", 1, {}}, {"1234", -1, {}}},
        {"CCCCCCTTTTT", {"123456", 1, 78901}, {"123456", 1, 78901}, {"123456", -1, 78901}},
        {"CCCCC0PPPPP", {"1234", {}, {}}, {"1234", {}, {}}, {"1234", {}, {}}},
        {"CCCCC0QQQQQ", {"12345", {}, {}}, {"12345", {}, {}}, {"12345", {}, {}}},
        {"CCCCCCPPPPP", {"123456", 78.901, {}}, {"123456", 78.901, {}}, {"123456", -78.901, {}}},
        {"CCCCCTTTTT", {"23456", 1, 78901}, {"23456", 1, 78901}, {"23456", -1, 78901}},
        {"CCCCTTTTT", {"3456", 1, 78901}, {"3456", 1, 78901}, {"3456", -1, 78901}},
        {"CCCCCCQQQQQ", {"123456", 789.01, {}}, {"123456", 789.01, {}}, {"-123456", 789.01, {}}},
        {"00CCCCPPPPP", {"3456", 78.901, {}}, {"3456", 78.901, {}}, {"3456", -78.901, {}}},
        {"00CCCCQQQQQ", {"3456", 789.01, {}}, {"3456", 789.01, {}}, {"3456", -789.01, {}}},
        {"0CCCCCPPPPP", {"23456", 78.901, {}}, {"23456", 78.901, {}}, {"23456", -78.901, {}}},
        {"0CCCCCQQQQQ", {"23456", 789.01, {}}, {"23456", 789.01, {}}, {"23456", -789.01, {}}},
        {"7CCCPPPPPP", {"234", 78.901, {}}, {"234", 78.901, {}}, {"234", -78.901, {}}},
        {"CCCCCPPPPPP", {"23456", 78.901, {}}, {"23456", 78.901, {}}, {"23456", -78.901, {}}},
    };
    gDecimalesBalanza = "2";
    for (const Caso& c : casos) {
        gMascaraBalanza = c.formato;
        const std::pair<const char*, const Lectura*> etiquetas[] = {
            {"0123456789012", &c.trece}, {"123456789012", &c.doce}, {"-2123456789012", &c.negativa}};
        for (const auto& [etiqueta, esperado] : etiquetas) {
            SCOPED_TRACE(std::string(c.formato) + " " + etiqueta);
            const Resultado r = Decodifica(etiqueta);
            EXPECT_TRUE(r.esEtiqueta);
            EXPECT_EQ(r.codigo, esperado->codigo);
            EXPECT_DOUBLE_EQ(r.cantidad, esperado->cantidad.value_or(kCantidadPrevia));
            EXPECT_EQ(r.importe, esperado->importeCentesimos ? Centesimos(*esperado->importeCentesimos)
                                                            : kImportePrevio);
        }
    }
}

// Thirteen characters pass when they are digits starting with 2, 0 or a single 7; 77 is refused.
// Twelve characters pass even as letters. A leading minus is moved into signo only when the rest
// is a label: before 0 it needs 12 digits in all, before 2 it needs 13. A refused code comes back
// exactly as typed, minus included.
TEST_F(EtiquetaBalanza, Recognition)
{
    struct Caso {
        const char* nombre;
        const char* codigo;
        bool esEtiqueta;
        const char* codigoFinal;
        qint16 signo;
    };
    const Caso casos[] = {
        {"13 digits starting with 2", "2123450012349", true, "2123450012349", 1},
        {"minus, 2 and 12 digits loses its minus", "-2123450012349", true, "2123450012349", -1},
        {"12 digits starting with 0", "012345678901", true, "012345678901", 1},
        {"minus, 0 and 11 digits loses its minus", "-012345678901", true, "012345678901", -1},
        {"13 digits starting with 0", "0123456789012", true, "0123456789012", 1},
        {"13 digits starting with 7", "7123456789012", true, "7123456789012", 1},
        {"12 letters", "ABCDEFGHIJKL", true, "ABCDEFGHIJKL", 1},
        {"13 digits starting with 77", "7712345678901", false, "7712345678901", 1},
        {"13 digits starting with 3", "3123450012349", false, "3123450012349", 1},
        {"period", "212345.012349", false, "212345.012349", 1},
        {"slash", "212345/012349", false, "212345/012349", 1},
        {"dollar sign", "212345$012349", false, "212345$012349", 1},
        {"asterisk", "2123450*12349", false, "2123450*12349", 1},
        {"minus after the first character", "21234-0012349", false, "21234-0012349", 1},
        {"minus and 13 digits starting with 0", "-0123456789012", false, "-0123456789012", 1},
        {"short code", "12345", false, "12345", 1},
        {"13 characters with a letter", "212345001234A", false, "212345001234A", 1},
    };
    gMascaraBalanza = "";  // recognised labels keep their digits
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Resultado r = Decodifica(c.codigo);
        EXPECT_EQ(r.esEtiqueta, c.esEtiqueta);
        EXPECT_EQ(r.codigo, c.codigoFinal);
        EXPECT_EQ(r.signo, c.signo);
        EXPECT_DOUBLE_EQ(r.cantidad, kCantidadPrevia);
        EXPECT_EQ(r.importe, kImportePrevio);
    }
}

// The text would be a valid negative label, so this shows that the incoming false alone stops the
// decoding, before the minus is removed.
TEST_F(EtiquetaBalanza, AfterAQuantityPrefixNothingChanges)
{
    gMascaraBalanza = "2CCCCCTTTTTT0";
    const Resultado r = Decodifica("-2123450012349", false);
    EXPECT_FALSE(r.esEtiqueta);
    EXPECT_EQ(r.codigo, "-2123450012349");
    EXPECT_EQ(r.signo, 1);
    EXPECT_DOUBLE_EQ(r.cantidad, kCantidadPrevia);
    EXPECT_EQ(r.importe, kImportePrevio);
}

TEST_F(EtiquetaBalanza, LayoutNames)
{
    gDecimalesBalanza = "2";
    gMascaraBalanza = "2ccccctttttt0";  // letter case does not matter
    Resultado r = Decodifica("2123450012349");
    EXPECT_EQ(r.codigo, "12345");
    EXPECT_EQ(r.importe, Centesimos(1234));

    // Recognition does not depend on the layout: the minus is still taken off and reported in
    // signo, while quantity and amount stay as they were.
    gMascaraBalanza = "2CCCCCTTTTTT";  // no such layout: digits kept
    r = Decodifica("-2123450012349");
    EXPECT_TRUE(r.esEtiqueta);
    EXPECT_EQ(r.codigo, "2123450012349");
    EXPECT_EQ(r.signo, -1);
    EXPECT_DOUBLE_EQ(r.cantidad, kCantidadPrevia);
    EXPECT_EQ(r.importe, kImportePrevio);
}

TEST_F(EtiquetaBalanza, DecimalsGiveTheDivisor)
{
    struct Caso {
        const char* decimales;
        qint32 divisor;
    };
    // Only whole numbers from 0 to 4 count, giving 10 to that power. Other text, the empty one
    // included, gives 1, so dividing by the result can never fail on zero.
    const Caso casos[] = {{"", 1},   {"0", 1},   {"1", 10},  {"2", 100},   {"3", 1000},
                          {"4", 10000}, {"5", 1}, {"-1", 1}, {"2.5", 1}, {"dos", 1}};
    for (const Caso& c : casos) {
        gDecimalesBalanza = c.decimales;
        EXPECT_EQ(DivisorEtiquetaBalanza(), c.divisor) << "'" << c.decimales << "'";
    }
}

// With 7 decimals the divisor falls back to 1, so 001234 is an amount of 1234 and 00250 a quantity
// of 250.
TEST_F(EtiquetaBalanza, DecimalsOutsideTheRangeReadAsNone)
{
    gMascaraBalanza = "2CCCCCTTTTTT0";
    gDecimalesBalanza = "7";
    Resultado r = Decodifica("2123450012349");
    EXPECT_EQ(r.importe, vb::Moneda(1234));

    gMascaraBalanza = "0CCCCCQQQQQ";
    r = Decodifica("0123450002509");
    EXPECT_DOUBLE_EQ(r.cantidad, 250);
}

// The six characters 001230 pass through a number and lose their leading zeros, giving 1230. The
// next five, 04567, give 45.67.
TEST_F(EtiquetaBalanza, QuantityLayoutWritesTheArticleNumberAsANumber)
{
    gMascaraBalanza = "CCCCCCQQQQQ";
    gDecimalesBalanza = "2";
    const Resultado r = Decodifica("0001230045678");
    EXPECT_EQ(r.codigo, "1230");
    EXPECT_DOUBLE_EQ(r.cantidad, 45.67);
}

TEST_F(EtiquetaBalanza, QuantityLayoutRefusesAnArticleNumberThatIsNoNumber)
{
    gMascaraBalanza = "CCCCCCQQQQQ";
    Resultado r;
    // Twelve characters, because a 13-character code with a letter would not be taken for a label.
    // The article part A2345B then fails its conversion to a number.
    r.codigo = "A2345B789012";
    try {
        DecodificaEtiquetaBalanza(r.codigo, r.esEtiqueta, r.signo, r.cantidad, r.importe);
        FAIL() << "no error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, vb::errores::TiposNoCoinciden);
    }
}

// When the base unit is not the kilogram, a weight is multiplied by 1000, so 1.5 becomes 1500, and
// a quantity is replaced by signo, so 12 becomes 1. Weights already carry their sign and must not
// be multiplied by signo again: -0.25 gives -250. Units are compared without regard to case or
// outer blanks, which is why "kg " matches " KG".
TEST_F(EtiquetaBalanza, AdjustmentByBaseUnit)
{
    struct Caso {
        const char* nombre;
        const char* formato;
        const char* udBase;
        qint16 signo;
        double cantidad;
        double esperada;
    };
    const Caso casos[] = {
        {"weight of 6 digits, units", "0CCCCCPPPPPP", "UN", 1, 1.5, 1500},
        {"weight of 6 digits, kilograms", "0CCCCCPPPPPP", "kg ", 1, 1.5, 1.5},
        {"weight of 6 digits, article not found", "0CCCCCPPPPPP", "", 1, 1.5, 1500},
        {"quantity becomes one unit", "0CCCCCQQQQQ", "UN", 1, 12, 1},
        {"quantity becomes minus one unit", "0CCCCCQQQQQ", "UN", -1, -12, -1},
        {"quantity in kilograms stays", "0CCCCCQQQQQ", "KG", 1, 12, 12},
        {"weight of 5 digits keeps its sign", "0CCCCCPPPPP", "UN", -1, -0.25, -250},
        {"layout in lower case", "0cccccppppp", "UN", 1, 0.25, 250},
        {"other layout", "2CCCCCTTTTTT0", "UN", 1, 1, 1},
        {"no layout", "", "UN", 1, 1.5, 1.5},
    };
    UnidadKG(" KG");
    for (const Caso& c : casos) {
        gMascaraBalanza = c.formato;
        double cantidad = c.cantidad;
        AjustaCantidadEtiqueta(c.signo, c.udBase, cantidad);
        EXPECT_DOUBLE_EQ(cantidad, c.esperada) << c.nombre;
    }
}

// Chains both steps as a caller does. In the second label, 23450 is followed by 02500, read as
// -2.5 and adjusted to -2500; the same digits under a Q layout end as -1.
TEST_F(EtiquetaBalanza, WeightLabelThenAdjustment)
{
    gMascaraBalanza = "0CCCCCPPPPPP";
    UnidadKG("KG");
    Resultado r = Decodifica("0123450015009");
    EXPECT_EQ(r.codigo, "12345");
    EXPECT_DOUBLE_EQ(r.cantidad, 1.5);
    AjustaCantidadEtiqueta(r.signo, "UN", r.cantidad);
    EXPECT_DOUBLE_EQ(r.cantidad, 1500);

    gMascaraBalanza = "0CCCCCPPPPP";
    r = Decodifica("-2023450025009");
    EXPECT_EQ(r.codigo, "23450");
    EXPECT_DOUBLE_EQ(r.cantidad, -2.5);
    AjustaCantidadEtiqueta(r.signo, "UN", r.cantidad);
    EXPECT_DOUBLE_EQ(r.cantidad, -2500);

    gMascaraBalanza = "0CCCCCQQQQQ";
    r = Decodifica("-2023450025009");
    AjustaCantidadEtiqueta(r.signo, "UN", r.cantidad);
    EXPECT_DOUBLE_EQ(r.cantidad, -1);
}

// Relies on the layout being empty after the fixture's reset. The minus is gone from the code and
// signo is -1, yet the adjustment must not apply that sign to the earlier quantity.
TEST_F(EtiquetaBalanza, EmptyLayoutThenAdjustmentChangesNothing)
{
    UnidadKG("KG");
    Resultado r = Decodifica("-2123450012349");
    EXPECT_EQ(r.codigo, "2123450012349");
    AjustaCantidadEtiqueta(r.signo, "UN", r.cantidad);
    EXPECT_DOUBLE_EQ(r.cantidad, kCantidadPrevia);
}
