// Three things a result keeps whatever follows it. A decimal of at most 15
// significant digits past 2^53, carried as a double, is read as those digits
// (71044096860631400000, not the double's binary 71044096860631400448) by
// "%", ROUND, a sum and CAST to a text. A NULL made only of NULLs and signs
// (-NULL, NULL - NULL) takes the type of what it meets, as a bare NULL does.
// Each step of a chain of "+" and "-" keeps its type's range, not only the
// last one. Each case by every path that carries a value and every way of
// reading one; SQL Server's answer from its rules.

#include "caminos_de_lectura.h"
#include "caminos_prueba.h"

#include "support/base_prueba.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using prueba::CasoValor;

const CasoValor kCasos[] = {
    // 7.10440968606314e19 as a decimal: its 15 digits and zeros.
    {"RestoDeDecimalPasadoDe2a53", "CAST(CAST(71044096860631400000 AS decimal(28,0)) % 1000 AS varchar(80))", "0", "text",
     nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeDecimalPasadoDe2a53PorDiezCifras",
     "CAST(CAST(71044096860631400000 AS decimal(28,0)) % 9060000000 AS varchar(80))", "6991400000", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"RestoDeDecimalPasadoDe2a53ComoNumero", "CAST(71044096860631400000 AS decimal(28,0)) % 9060000000", "6991400000", "real",
     nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeDecimalesNegativosConSeisDecimales",
     "CAST(CAST(-4735657535926100000 AS decimal(38,6)) % CAST(-44040000 AS decimal(18,6)) AS varchar(80))", "-19460000.000000",
     "text", nullptr, 0, 1, CasoValor::Ambos},
    {"DecimalDeVeinticuatroCifrasComoTexto", "CAST(CAST(650660000000000000000000 AS decimal(30,2)) AS varchar(80))",
     "650660000000000000000000.00", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"DecimalPasadoDe2a53ComoTexto", "CAST(CAST(71044096860631400000 AS decimal(38,0)) AS varchar(60))",
     "71044096860631400000", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"RedondeoDeDecimalPasadoDe2a53ComoTexto", "CAST(ROUND(CAST(71044096860631400000 AS decimal(38,0)), -3) AS varchar(60))",
     "71044096860631400000", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaDeDecimalPasadoDe2a53", "CAST(CAST(71044096860631400000 AS decimal(38,0)) - 400000 AS varchar(60))",
     "71044096860631000000", "text", nullptr, 0, 1, CasoValor::Ambos},
    // Within 64 bits at its scale: the same digits, not 4735657535926099968.
    {"DecimalConPuntoPasadoDe2a53AEscalaCero", "CAST(CAST(4735657535926100000.0 AS decimal(19,0)) AS varchar(60))",
     "4735657535926100000", "text", nullptr, 0, 1, CasoValor::Ambos},
    // NULLs and signs alone: an untyped NULL, so COALESCE and CASE keep the
    // decimal's type and 0.29 * 100 stays 29.
    {"CoalesceDeNuloNegadoYDecimal", "CAST(COALESCE(-NULL, CAST(0.29 AS decimal(9,2))) * 100 AS int)", "29", "integer", nullptr,
     0, 1, CasoValor::Ambos},
    {"CoalesceDeNuloMenosNuloYDecimal", "CAST(COALESCE(NULL - NULL, CAST(0.29 AS decimal(9,2))) * 100 AS int)", "29", "integer",
     nullptr, 0, 1, CasoValor::Ambos},
    {"CoalesceDeProductoDeNulosYDecimal", "CAST(COALESCE(NULL * -NULL, CAST(0.29 AS decimal(9,2))) * 100 AS int)", "29",
     "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"CoalesceDeNuloNegadoYColumnaDecimal", "(SELECT CAST(COALESCE(-NULL, p) * 100 AS int) FROM DEC WHERE id = 1)", "29",
     "integer", nullptr, 0, 1, CasoValor::SoloTexto},
    {"CoalesceDeNuloNegadoYColumna", "CAST(COALESCE(-NULL, d) * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    {"NuloNegadoEsNulo", "-NULL", "NULL", "null", nullptr, 0, 1, CasoValor::Ambos},
    {"NuloMenosNuloEsNulo", "NULL - NULL", "NULL", "null", nullptr, 0, 1, CasoValor::Ambos},
    // Each "+" or "-" within its type even where more follow.
    {"TinyintMenosBitSeguidoDeSuma", "CAST(0 AS tinyint) - CAST(1 AS bit) + 0", nullptr, nullptr,
     "Arithmetic overflow error for data type tinyint, value = -1", 220, 1, CasoValor::Ambos},
    {"SumaDeTinyintPasadaSeguidaDeResta", "CAST(200 AS tinyint) + CAST(100 AS tinyint) - 100", nullptr, nullptr,
     "Arithmetic overflow error for data type tinyint, value = 300", 220, 1, CasoValor::Ambos},
    {"SumaDeSmallintPasadaSeguidaDeResta", "CAST(32767 AS smallint) + CAST(1 AS smallint) - 1", nullptr, nullptr,
     "Arithmetic overflow error for data type smallint, value = 32768", 220, 1, CasoValor::Ambos},
    {"SumaDeIntPasadaSeguidaDeResta", "CAST(2147483647 AS int) + 1 - 1", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
    {"RestaDeIntPasadaSeguidaDeSuma", "CAST(-2147483648 AS int) - 1 + 1", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
    {"SumaDeColumnaIntPasadaSeguidaDeResta", "i + 2147483647 - 2147483647", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1},
    {"SumaDeTinyintEnRangoSeguidaDeResta", "CAST(200 AS tinyint) + CAST(55 AS tinyint) - 100", "155", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"SumaDeBigintSeguidaDeResta", "CAST(2147483647 AS bigint) + 1 - 1", "2147483647", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
};

class ResultadosQueSeConservan : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ResultadosQueSeConservan, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam(), true);
}

TEST_P(ResultadosQueSeConservan, ComoSqlServerPorCadaLectura)
{
    prueba::CompruebaLecturasPorCadaOrigen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, ResultadosQueSeConservan, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// A decimal(38, 0) column holding 71044096860631400000, and a tinyint 0
// beside a bit 1, read and written by the table's own statements.
class ColumnasGrandesYPequenas : public ::testing::Test {
protected:
    void SetUp() override
    {
        base.ejecuta(QStringLiteral("CREATE TABLE GRANDES (id int NOT NULL PRIMARY KEY, d decimal(38,0) NULL, "
                                    "ti tinyint NULL, b bit NULL, r int NULL)\n"
                                    "INSERT INTO GRANDES (id, d, ti, b, r) VALUES (1, 71044096860631400000, 0, 1, 7)"));
    }
    BasePrueba base;
};

TEST_F(ColumnasGrandesYPequenas, DecimalPasadoDe2a53SeLeeConSusCifras)
{
    EXPECT_EQ(base.filas(QStringLiteral("SELECT CAST(d AS varchar(60)), CAST(ROUND(d, -3) AS varchar(60)), "
                                        "CAST(d % 1000 AS varchar(60)), CAST(d - 400000 AS varchar(60)) FROM GRANDES")),
              QStringList{QStringLiteral("71044096860631400000\t71044096860631400000\t0\t71044096860631000000")});
}

TEST_F(ColumnasGrandesYPequenas, TinyintMenosBitSeguidoDeOtroPasoFallaSinEscribir)
{
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("UPDATE GRANDES SET r = ti - b - 0")), 220);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("UPDATE GRANDES SET r = ti - b + 1")), 220);
    EXPECT_EQ(base.filas(QStringLiteral("SELECT r FROM GRANDES")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("UPDATE GRANDES SET r = b - ti - 0")), 0);
    EXPECT_EQ(base.filas(QStringLiteral("SELECT r FROM GRANDES")), QStringList{QStringLiteral("1")});
}

}  // namespace
