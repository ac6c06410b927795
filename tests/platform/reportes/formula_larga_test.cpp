// Selection formulas of any length read in one pass; numbers in every form
// the reader takes.

#include "platform/reportes/formula_seleccion.h"

#include "platform/vb/error.h"

#include <gtest/gtest.h>

namespace {

using namespace reportes;

const MapaTablas& Tablas()
{
    static const MapaTablas tablas = {{QStringLiteral("T"), QStringLiteral("T")}};
    return tablas;
}

struct CasoNumero {
    const char* nombre;
    const char* escrito;
    const char* literal;  // nullptr: a formula error
};

class NumeroDeFormula : public ::testing::TestWithParam<CasoNumero> {};

TEST_P(NumeroDeFormula, SeLeeComoElNumeroEscrito)
{
    const CasoNumero& c = GetParam();
    const QString formula = QStringLiteral("{T.A} = ") + QString::fromLatin1(c.escrito);
    if (!c.literal) {
        try {
            CondicionSeleccion(formula, Tablas());
            FAIL() << c.escrito;
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.Number, kErrorFormula);
        }
        return;
    }
    EXPECT_EQ(CondicionSeleccion(formula, Tablas()), QStringLiteral("T.[A] = ") + QString::fromLatin1(c.literal));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NumeroDeFormula,
    ::testing::Values(CasoNumero{"entero", "125", "125"}, CasoNumero{"negativo", "-7", "-7"},
                      CasoNumero{"decimales", "2.50", "2.5"}, CasoNumero{"punto_final", "5.", "5"},
                      CasoNumero{"sin_parte_entera", ".25", "0.25"}, CasoNumero{"negativo_sin_parte_entera", "-.5", "-0.5"},
                      CasoNumero{"punto_solo", ".", nullptr}, CasoNumero{"menos_solo", "-", nullptr},
                      CasoNumero{"menos_punto", "-.", nullptr}, CasoNumero{"letra_pegada", "3x", nullptr},
                      CasoNumero{"dos_puntos", "1.2.3", nullptr}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A saved report may select by a list of 100,000 values: the reader goes
// through it once (it read it again for every number before).
TEST(FormulaLarga, CienMilComparacionesDanSuCondicion)
{
    constexpr int kTerminos = 100000;
    QString formula, esperada;
    for (int i = 0; i < kTerminos; ++i) {
        if (i > 0) {
            formula += (i % 3 == 0) ? QStringLiteral(" OR ") : QStringLiteral(" and ");
            esperada += (i % 3 == 0) ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        }
        formula += QStringLiteral("{T.A} = %1").arg(i);
        esperada += QStringLiteral("T.[A] = %1").arg(i);
    }
    EXPECT_EQ(CondicionSeleccion(formula, Tablas()), esperada);
}

}  // namespace
