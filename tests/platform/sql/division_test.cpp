// "/" gives the type of higher precedence of its operands, as SQL Server
// divides: only an integer by an integer cuts the fraction; money keeps four
// decimals (cut toward zero), decimal the scale of SQL Server's rule, float
// the double's quotient. A whole amount is stored as a SQLite integer, so
// these cases read FUENTE's row 4 (m money 125000, d decimal(10, 4) 320,
// i int 3) as well as amounts with a fraction.

#include "caminos_prueba.h"

#include "platform/ado/valores_por_camino.h"

#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::CasoValor;

const CasoValor kDivisiones[] = {
    // money by int: 125000 / 3 is 41666.666..., cut at the fourth decimal.
    {"DineroEnteroPorEntero", "m / 3", "41666.6666", "real", nullptr, 0, 4},
    {"DineroPorColumnaEntera", "m / i", "41666.6666", "real", nullptr, 0, 4},
    {"DineroExactoQuedaEntero", "m / 4", "31250", "integer", nullptr, 0, 4},
    {"DineroPorDinero", "m / CAST(3 AS money)", "41666.6666", "real", nullptr, 0, 4},
    {"ProductoDeDineroPorEntero", "m * 2 / 3", "83333.3333", "real", nullptr, 0, 4},
    {"DineroNegativoCortaHaciaCero", "m / 3", "-0.8333", "real", nullptr, 0, 2},
    {"DineroNegadoPorEntero", "-m / 3", "-41666.6666", "real", nullptr, 0, 4},
    {"CastADineroPorEntero", "CAST(10 AS money) / 4", "2.5", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"PrecioPorSiete", "CAST(1700 AS money) / 7", "242.8571", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"ConstanteDeDineroPorEntero", "$2 / 3", "0.6666", "real", nullptr, 0, 1, CasoValor::Ambos},
    // decimal(10, 4) by int: decimal(21, 15); past 38 digits the scale gives way.
    {"DecimalEnteroPorEntero", "d / 3", "106.666666666666666", "real", nullptr, 0, 4},
    {"DecimalPorDecimal", "d / 3.0", "106.6666666", "real", nullptr, 0, 4},
    {"EnteroPorDecimal", "1 / 3.0", "0.333333", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"DecimalPorDecimalEnteros", "CAST(320 AS decimal(18, 3)) / CAST(3 AS decimal(18, 3))", "106.66666666666666666666",
     "real", nullptr, 0, 1, CasoValor::Ambos},
    {"FlotantePorEntero", "CAST(5 AS float) / 2", "2.5", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"EnteroPorFlotante", "i / CAST(2 AS float)", "2.5", "real", nullptr, 0, 1},
    // int by int cuts toward zero, as it always did.
    {"EnteroPorEnteroCorta", "i / 2", "2", "integer", nullptr, 0, 1},
    {"EnteroNegativoCortaHaciaCero", "-7 / 2", "-3", "integer", nullptr, 0, 1, CasoValor::Ambos},
    // A scalar subquery has the type of its one column.
    {"SubconsultaDeDineroPorEntero", "(SELECT m FROM FUENTE WHERE id = 4) / 3", "41666.6666", "real", nullptr, 0, 4,
     CasoValor::SoloTexto},
    {"SubconsultaDecimalPorEntero", "(SELECT d FROM FUENTE WHERE id = 4) / 3", "106.666666666666666", "real", nullptr, 0, 4,
     CasoValor::SoloTexto},
    {"EnteroPorSubconsultaDeDinero", "300000 / (SELECT m FROM FUENTE WHERE id = 4)", "2.4", "real", nullptr, 0, 4,
     CasoValor::SoloTexto},
    // A text is read as the type of the number it meets.
    {"DineroPorTexto", "m / '3'", "41666.6666", "real", nullptr, 0, 4},
    {"TextoPorDinero", "'250000' / m", "2", "integer", nullptr, 0, 4},
    {"EnteroPorTexto", "i / '2'", "2", "integer", nullptr, 0, 1},
    {"EnteroPorTextoDecimalFalla", "i / '2.5'", nullptr, nullptr,
     "Conversion failed when converting the varchar value '2.5' to data type int.", 245, 1},
    {"DineroPorCero", "m / 0", nullptr, nullptr, "Divide by zero error encountered.", 8134, 4},
    {"DecimalPorCeroEnColumna", "d / (i - 3)", nullptr, nullptr, "Divide by zero error encountered.", 8134, 4},
};

class DivisionConTipo : public ::testing::TestWithParam<CasoValor> {};

TEST_P(DivisionConTipo, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, DivisionConTipo, ::testing::ValuesIn(kDivisiones),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// The quotient written into typed columns by every writing path, and an
// UPDATE that divides a column in place: the amounts of the demo's kinds.
TEST(DivisionConTipo, SeGuardaConSuFraccionEnColumnasTipadas)
{
    const prueba::ValorTipado valores[] = {
        {"m", "CAST(125000 AS money) / 3", 0, "real:41666.6666"},
        {"m", "CAST(1700 AS money) / 7", 0, "real:242.8571"},
        {"kg", "CAST(320 AS decimal(18, 3)) / 3", 0, "real:106.6670"},
        {"m", "CAST(10 AS money) / 4", 0, "real:2.5000"},
        {"n", "7 / 2", 0, "integer:3"},
    };
    prueba::CompruebaCadaCamino("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, m money NULL, kg decimal(18, 3) NULL, n int NULL)",
                                valores);

    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE C (ID int NOT NULL PRIMARY KEY, IMPORTE money NULL, KG decimal(18, 3) NULL)\n"
                                "INSERT INTO C (ID, IMPORTE, KG) VALUES (1, 125000, 320)\n"
                                "INSERT INTO C (ID, IMPORTE, KG) VALUES (2, 1700, 10.5)"));
    base.ejecuta(QStringLiteral("UPDATE C SET IMPORTE = IMPORTE / 3, KG = KG / 3"));
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT IMPORTE, KG FROM C ORDER BY ID")),
              (QStringList{QStringLiteral("real:41666.6666|real:106.6670"), QStringLiteral("real:566.6666|real:3.5000")}));
    // Read back as the data layer reads them: money as Currency.
    EXPECT_EQ(base.filas(QStringLiteral("SELECT IMPORTE / 2, KG / 2 FROM C WHERE ID = 1")),
              QStringList{QStringLiteral("20833.3333\t53.3335")});
}

}  // namespace
