// What a text typed as a payment amount reads as, under the operators'
// Spanish (Argentina) settings and two configured decimals: an amount
// written with digits and a decimal comma, kept at the decimals its row
// shows, or nothing at all.
#include "totals/importe_pago.h"

#include "common/formatos.h"
#include "platform/vb/locale.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Feeds typed texts to LeeImporte and compares the result with an exact count of ten-thousandths,
// or with the absence of a value. A table covers accepted and refused spellings with the
// configured decimals set to two, and a second test switches the locale to see the decimal sign
// follow it. Both settings are shared by the process, so each test saves the earlier one before
// reading.
struct CasoLectura {
    const char* nombre;
    QString texto;
    // 1210 is held as 12100000. An absent value differs from 0: blank text reads as 0, while a
    // lone comma is refused.
    std::optional<qint64> diezMilesimos;  // nothing: the text is no amount
};

TEST(ImportePago, CadaTextoTecleadoEsUnImporteONinguno)
{
    // The source of the decimals is a replaceable function, kept here so the last line can put it
    // back.
    const auto decimales = fuentesFormatos().cantidadDecimales;
    fuentesFormatos().cantidadDecimales = [] { return QStringLiteral("2"); };
    // Halves round to the even cent: 0,005 becomes 0, 0,015 becomes 0,02 and 1209,995 becomes
    // 1210,00. The range is checked on the text as typed: 922337203685477,5807 is the largest
    // 64-bit count and rounds to ,58, while ,5808 is refused although it would round to the same
    // cents.
    const CasoLectura casos[] = {
        {"entero", QStringLiteral("1210"), 12100000},
        {"con decimales", QStringLiteral("1210,00"), 12100000},
        {"un decimal", QStringLiteral("1500,5"), 15005000},
        {"blancos alrededor", QStringLiteral("  1210,5 "), 12105000},
        {"coma final", QStringLiteral("1210,"), 12100000},
        {"solo decimales", QStringLiteral(",25"), 2500},
        {"vacio", QString(), 0},
        {"blancos", QStringLiteral("   "), 0},
        {"menos cero", QStringLiteral("-0"), 0},
        {"vuelto", QStringLiteral("-24,56"), -245600},
        {"cinco decimales", QStringLiteral("0,00015"), 0},
        {"tres decimales, al par", QStringLiteral("0,005"), 0},
        {"tres decimales, hacia arriba", QStringLiteral("0,015"), 200},
        {"tres decimales, al entero", QStringLiteral("1209,995"), 12100000},
        {"milesimos negativos", QStringLiteral("-0,004"), 0},
        {"el mayor importe, a dos decimales", QStringLiteral("922337203685477,5807"), Q_INT64_C(9223372036854775800)},
        {"separador de miles", QStringLiteral("1.210,00"), std::nullopt},
        {"punto decimal", QStringLiteral("1210.50"), std::nullopt},
        {"exponente", QStringLiteral("1e308"), std::nullopt},
        {"veinte digitos", QStringLiteral("12345678901234567890"), std::nullopt},
        {"apenas mayor que un importe", QStringLiteral("922337203685477,5808"), std::nullopt},
        {"letras", QStringLiteral("mil"), std::nullopt},
        {"digitos y letras", QStringLiteral("12abc"), std::nullopt},
        {"digitos arabigo-indicos", QStringLiteral("\u0661\u0662\u0661\u0660"), std::nullopt},
        {"digitos de ancho completo", QStringLiteral("\uFF11\uFF12"), std::nullopt},
        {"comilla", QStringLiteral("1210'"), std::nullopt},
        {"solo comilla", QStringLiteral("'"), std::nullopt},
        {"dos comas", QStringLiteral("1,2,3"), std::nullopt},
        {"solo coma", QStringLiteral(","), std::nullopt},
        {"solo menos", QStringLiteral("-"), std::nullopt},
        {"dos menos", QStringLiteral("--5"), std::nullopt},
        {"mas", QStringLiteral("+5"), std::nullopt},
        {"menos al final", QStringLiteral("5-"), std::nullopt},
        {"blanco en medio", QStringLiteral("1 210"), std::nullopt},
        {"signo pesos", QStringLiteral("$1210"), std::nullopt},
        {"entre parentesis", QStringLiteral("(1210)"), std::nullopt},
        {"caracter nulo", QStringLiteral("12") + QChar(0) + QStringLiteral("10"), std::nullopt},
    };
    for (const CasoLectura& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::optional<vb::Moneda> leido = totales_pago::LeeImporte(c.texto);
        // Stops on a mismatch, so the expected value dereferenced below is known to exist whenever
        // something was read.
        ASSERT_EQ(leido.has_value(), c.diezMilesimos.has_value());
        if (leido) {
            EXPECT_EQ(leido->raw(), *c.diezMilesimos);
        }
    }
    fuentesFormatos().cantidadDecimales = decimales;
}

// The decimal sign is the workstation's: under English settings the point
// is the decimal sign and the comma is no part of an amount.
TEST(ImportePago, ElSeparadorDecimalEsElDeLaEstacion)
{
    // The call returns the locale it replaces, which is what gets restored.
    const vb::Locale antes = vb::estableceLocale(vb::Locale::InglesEstadosUnidos());
    const std::optional<vb::Moneda> punto = totales_pago::LeeImporte(QStringLiteral("1210.50"));
    const std::optional<vb::Moneda> coma = totales_pago::LeeImporte(QStringLiteral("1210,50"));
    // Restored before the assertions, because a failing ASSERT leaves the test at once and would
    // keep the English settings for later tests.
    vb::estableceLocale(antes);
    ASSERT_TRUE(punto.has_value());
    EXPECT_EQ(punto->raw(), 12105000);
    // The same text with a comma is an amount under the Spanish settings, so the refusal comes
    // from the locale alone.
    EXPECT_FALSE(coma.has_value());
}

} // namespace
