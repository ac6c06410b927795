// Money and decimal results hold exactly their SQL Server type's decimals:
// a product, a sum, a difference, an aggregate is the decimal value at its
// result scale (0.29 * 100 is 29.00, 0.1 + 0.2 is 0.3), never the binary
// value a few last digits away, so it converts to an int, compares and sums
// as on the server. Each case by every path; a number read back must be the
// very double nearest to SQL Server's answer.

#include "caminos_prueba.h"

#include "platform/ado/valores_por_camino.h"

#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::CasoValor;

const CasoValor kExactos[] = {
    // CAST to int cuts the fraction: only the exact product keeps its last unit.
    {"ProductoDeDecimalAEntero", "CAST(0.29 * 100 AS int)", "29", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"OtroProductoDeDecimalAEntero", "CAST(4.35 * 100 AS int)", "435", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaDeDecimalesAEntero", "CAST(8.2 - 0.2 AS int)", "8", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"DecimalDeVeinteCifrasAEntero", "CAST(CAST(1000 AS decimal(38, 20)) AS int)", "1000", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"DineroPorEnteroAEntero", "CAST(CAST(0.29 AS money) * 100 AS int)", "29", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"ProductoEnterizo", "0.29 * 100", "29", "real", nullptr, 0, 1, CasoValor::Ambos},
    // Sums and differences at the larger scale.
    {"SumaDeDecimales", "0.1 + 0.2", "0.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"SumaDeCuatroDecimales", "0.1 + 0.2 + 0.3 + 0.4", "1", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaDeDecimalesNegativos", "-0.1 - 0.2", "-0.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"SumaDeDinero", "CAST(0.1 AS money) + CAST(0.2 AS money)", "0.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"EntregaMenosPartes", "ABS(-0.8) - (0.1 + 0.7)", "0", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"SumaComparada", "CASE WHEN 0.3 = 0.1 + 0.2 THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaComparada", "CASE WHEN 0.8 > 0.1 + 0.7 THEN 1 ELSE 0 END", "0", "integer", nullptr, 0, 1, CasoValor::Ambos},
    // Columns: FUENTE's d decimal(10, 4) 1.005, m money 10.5.
    {"ColumnaDecimalPorEntero", "d * 3", "3.015", "real", nullptr, 0, 1},
    {"ColumnaDecimalPorMilAEntero", "CAST(d * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    {"ColumnaDecimalMasLiteral", "d + 0.1", "1.105", "real", nullptr, 0, 1},
    {"DineroPorDinero", "m * m", "110.25", "real", nullptr, 0, 1},
    {"DineroPorDecimal", "m * 0.1", "1.05", "real", nullptr, 0, 1},
    // Aggregates over DEC: a decimal(18, 4) and a money column holding 0.1 and 0.2.
    {"SumaDeColumnaDecimal", "(SELECT SUM(a) FROM DEC)", "0.3", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeColumnaDecimalComparada", "(SELECT CASE WHEN SUM(a) = 0.3 THEN 1 ELSE 0 END FROM DEC)", "1", "integer",
     nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeValoresAbsolutos", "(SELECT SUM(ABS(a)) FROM DEC)", "0.3", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"PromedioDeColumnaDecimal", "(SELECT AVG(a) FROM DEC)", "0.15", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeProductoDeDinero", "(SELECT SUM(m * 3) FROM DEC)", "0.9", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeSumasDeColumnas", "(SELECT SUM(a + m) FROM DEC)", "0.6", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"ColumnaDecimalPorCienAEntero", "(SELECT CAST(p * 100 AS int) FROM DEC WHERE id = 1)", "29", "integer", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"SumaDeColumnaIsnull", "(SELECT ISNULL(SUM(a), 0) FROM DEC)", "0.3", "real", nullptr, 0, 1, CasoValor::SoloTexto},
};

class DecimalesExactos : public ::testing::TestWithParam<CasoValor> {};

TEST_P(DecimalesExactos, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Tabla, DecimalesExactos, ::testing::ValuesIn(kExactos),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// Results written into typed columns by every writing path: an int column
// takes the product's whole units, a decimal column its exact value.
TEST(DecimalesExactos, SeGuardanEnColumnasTipadasConSusUnidades)
{
    const prueba::ValorTipado valores[] = {
        {"q", "CAST(0.29 AS decimal(9, 2)) * 100", 0, "integer:29"},
        {"q", "CAST(4.35 AS decimal(9, 2)) * 100", 0, "integer:435"},
        {"q", "CAST(0.29 AS money) * 100", 0, "integer:29"},
        {"q", "8.2 - 0.2", 0, "integer:8"},
        {"a", "0.1 + 0.2", 0, "real:0.3000"},
        {"a", "CAST(0.1 AS money) + CAST(0.2 AS money)", 0, "real:0.3000"},
        {"f", "0.1 + 0.2", 0, "real:0.3000"},
    };
    prueba::CompruebaCadaCamino("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, q int NULL, a decimal(18,4) NULL, f float NULL)",
                                valores);
}

// An UPDATE that multiplies a column in place, and a WHERE that compares a
// column with a sum of two others: SQL Server's 29 and the row found.
TEST(DecimalesExactos, UpdateYWhereConColumnasDecimales)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE CD (k int NOT NULL PRIMARY KEY, p decimal(9,2) NULL, q int NULL, "
                                "cant decimal(18,4) NULL, a1 decimal(18,4) NULL, a2 decimal(18,4) NULL)\n"
                                "INSERT INTO CD (k, p, cant, a1, a2) VALUES (1, 0.29, 0.3, 0.1, 0.2)\n"
                                "INSERT INTO CD (k, p, cant, a1, a2) VALUES (2, 4.35, 0.8, 0.1, 0.7)\n"
                                "INSERT INTO CD (k, p, cant, a1, a2) VALUES (3, 0.57, 0.8, 0.1, 0.6)"));
    base.ejecuta(QStringLiteral("UPDATE CD SET q = p * 100"));
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT q FROM CD ORDER BY k")).join(u';').toStdString(),
              "integer:29;integer:435;integer:57");
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT k FROM CD WHERE cant = a1 + a2 ORDER BY k"), base.conexion());
    QStringList iguales;
    for (; !rs.EOF_(); rs.MoveNext())
        iguales << rs.Fields(0L).Value().toString();
    EXPECT_EQ(iguales.join(u',').toStdString(), "1,2");
    rs.Close();
    rs.Open(QStringLiteral("SELECT k, cant - (a1 + a2) FROM CD WHERE cant > a1 + a2"), base.conexion());
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields(0L).Value().toString(), QStringLiteral("3"));
    EXPECT_EQ(rs.Fields(1L).Value().toDouble(), 0.1);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
}

}  // namespace

namespace {

// A window's aggregate (SUM and AVG ... OVER) of money and decimal holds its
// type's scale as the grouped one does.
TEST(DecimalesExactos, AgregadosDeVentanaConSuEscala)
{
    prueba::BaseSqlite base;
    base.Ejecuta(prueba::TablasCaminos(1));
    EXPECT_EQ(base.Ejecuta(QStringLiteral(
                  "SELECT id, CASE WHEN SUM(a) OVER () = 0.3 THEN 1 ELSE 0 END, "
                  "CASE WHEN SUM(m) OVER (ORDER BY id) = CASE id WHEN 1 THEN 0.1 ELSE 0.3 END THEN 1 ELSE 0 END, "
                  "CAST(SUM(p) OVER (PARTITION BY 1) * 100 AS int), AVG(a) OVER (), CAST(SUM(m * 3) OVER () * 10 AS int), "
                  "ROW_NUMBER() OVER (ORDER BY id DESC) FROM DEC ORDER BY id")),
              (QStringList{QStringLiteral("1|1|1|464|0.15|9|2"), QStringLiteral("2|1|1|464|0.15|9|1")}));
}

}  // namespace
