// Data type precedence beyond "=", IN and BETWEEN: the simple CASE (also of a
// subquery's value) and NULLIF compare as "=" does; a CASE's results meet in
// one type; "+" and "-", COALESCE and ISNULL, and the columns of
// queries joined by UNION read a text as the number type they meet (a date
// reads a number as that many days); a text that does not read fails with
// SQL Server's error. The same answer by every path.

#include "caminos_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::CasoValor;

const CasoValor kCasos[] = {
    {"DecimalContraTexto", "CASE 2.0 WHEN '2' THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"EnteroContraTexto", "CASE 5 WHEN '5' THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"SegundoValorQueCoincide", "CASE 5 WHEN 4 THEN 1 WHEN '5' THEN 2 ELSE 0 END", "2", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"TextosSiguenLaCollation", "CASE 'abc' WHEN 'ABC  ' THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"SinElseNiCoincidenciaEsNulo", "CASE 5 WHEN '6' THEN 1 END", "NULL", "null", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoNoNumeroContraEnteroFalla", "CASE 1 WHEN 'x' THEN 1 ELSE 0 END", nullptr, nullptr,
     "Conversion failed when converting the varchar value 'x' to data type int.", 245, 1, CasoValor::Ambos},
    {"ColumnaEnteraContraTexto", "CASE i WHEN '05' THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1},
    {"ColumnaTextoContraEntero", "CASE c WHEN 5 THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1},
    {"ColumnaDineroContraTexto", "CASE m WHEN '10.50' THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1},
    {"SumaContraTexto", "CASE i + 1 WHEN '6' THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1},
    {"SubconsultaDecimalContraTexto", "CASE (SELECT 2.0) WHEN '2' THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"SubconsultaDeTextoContraEntero", "CASE (SELECT c FROM FUENTE WHERE id = 1) WHEN 5 THEN 1 ELSE 0 END", "1", "integer",
     nullptr, 0, 1, CasoValor::SoloTexto},
    {"SubconsultaEnteraContraTextoNoNumeroFalla", "CASE (SELECT i FROM FUENTE WHERE id = 1) WHEN 'x' THEN 1 ELSE 0 END",
     nullptr, nullptr, "Conversion failed when converting the varchar value 'x' to data type int.", 245, 1,
     CasoValor::SoloTexto},
    {"NullifDecimalYTextoIguales", "NULLIF(2.0, '2')", "NULL", "null", nullptr, 0, 1, CasoValor::Ambos},
    {"NullifEnteroYTextoIguales", "NULLIF(5, '5')", "NULL", "null", nullptr, 0, 1, CasoValor::Ambos},
    {"NullifTextosPorCollation", "NULLIF('a', 'A ')", "NULL", "null", nullptr, 0, 1, CasoValor::Ambos},
    {"NullifDistintosDaElPrimero", "NULLIF(i, '6')", "5", "integer", nullptr, 0, 1},
    {"NullifColumnaTextoContraEntero", "NULLIF(c, 5)", "NULL", "null", nullptr, 0, 1},
    {"NullifTextoNoNumeroFalla", "NULLIF(1, 'x')", nullptr, nullptr,
     "Conversion failed when converting the varchar value 'x' to data type int.", 245, 1, CasoValor::Ambos},
};

class CasoSimpleYNullif : public ::testing::TestWithParam<CasoValor> {};

TEST_P(CasoSimpleYNullif, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, CasoSimpleYNullif, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

const CasoValor kOperaciones[] = {
    {"TextoDecimalMasEnteroFalla", "'1.5' + 1", nullptr, nullptr,
     "Conversion failed when converting the varchar value '1.5' to data type int.", 245, 1, CasoValor::Ambos},
    {"TextoMasEntero", "'2' + 1", "3", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoDecimalMasDecimal", "'1.5' + 1.5", "3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"EnteroMenosTextoDecimalFalla", "1 - '0.5'", nullptr, nullptr,
     "Conversion failed when converting the varchar value '0.5' to data type int.", 245, 1, CasoValor::Ambos},
    {"EnteroMasTextoVacio", "5 + ''", "5", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"ColumnaEnteraMasTextoVacio", "i + ''", "5", "integer", nullptr, 0, 1},
    {"ColumnaEnteraMasFechaEscritaFalla", "i + '2026-12-15'", nullptr, nullptr,
     "Conversion failed when converting the varchar value '2026-12-15' to data type int.", 245, 1},
    {"TextosSeUnen", "'1' + '2'", "12", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"CoalesceEnteroYTextoDecimalFalla", "COALESCE(CAST(NULL AS int), '1.5')", nullptr, nullptr,
     "Conversion failed when converting the varchar value '1.5' to data type int.", 245, 1, CasoValor::Ambos},
    {"CoalesceEnteroYTextoEntero", "COALESCE(CAST(NULL AS int), '7')", "7", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"CoalesceFechaYNumeroDeDias", "COALESCE(CAST(NULL AS datetime), 45350)", "2024-03-01 00:00:00", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"IsnullEnteroYTextoDecimalFalla", "ISNULL(CAST(NULL AS int), '1.5')", nullptr, nullptr,
     "Conversion failed when converting the varchar value '1.5' to data type int.", 245, 1, CasoValor::Ambos},
    // Queries joined by UNION: each column takes the type of highest precedence.
    {"UnionDeEnteroYTextoIgual", "(SELECT COUNT(*) FROM (SELECT -1 AS x UNION SELECT '-1') AS u)", "1", "integer", nullptr,
     0, 1, CasoValor::SoloTexto},
    {"UnionDeTextoYEnteroIgual", "(SELECT COUNT(*) FROM (SELECT '5' AS x UNION SELECT 5) AS u)", "1", "integer", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"UnionDeEnteroYTextoNoNumeroFalla", "(SELECT COUNT(*) FROM (SELECT 1 AS x UNION SELECT 'x') AS u)", nullptr, nullptr,
     "Conversion failed when converting the varchar value 'x' to data type int.", 245, 1, CasoValor::SoloTexto},
    {"UnionDeTextosSiguenSiendoTextos", "(SELECT COUNT(*) FROM (SELECT '1' AS x UNION SELECT '01') AS u)", "2", "integer",
     nullptr, 0, 1, CasoValor::SoloTexto},
    {"UnionAllDaElNumero", "(SELECT SUM(x) FROM (SELECT '2' AS x UNION ALL SELECT 3) AS u)", "5", "integer", nullptr, 0, 1,
     CasoValor::SoloTexto},
};

class PrecedenciaEnOperaciones : public ::testing::TestWithParam<CasoValor> {};

TEST_P(PrecedenciaEnOperaciones, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, PrecedenciaEnOperaciones, ::testing::ValuesIn(kOperaciones),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// A CASE gives one type, the highest of its results': a text result is read
// as the number the others give, a whole number as their decimal, money or
// float, a text or a number as the date the others give.
const CasoValor kResultadosDeCaso[] = {
    {"TextoDecimalContraEnteroFalla", "CASE WHEN 1 = 1 THEN '1.5' ELSE 1 END", nullptr, nullptr,
     "Conversion failed when converting the varchar value '1.5' to data type int.", 245, 1, CasoValor::Ambos},
    {"TextoContraEnteroEsEntero", "CASE WHEN 1 = 0 THEN 1 ELSE '2' END", "2", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoNoElegidoTambienSeConvierte", "CASE WHEN 1 = 1 THEN 1 ELSE 'x' END", "1", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"EnteroContraDecimalEsDecimal", "CASE WHEN 1 = 1 THEN 1 ELSE 2.5 END", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"EnteroContraDecimalComoTexto", "CAST(CASE WHEN 1 = 1 THEN 1 ELSE 2.5 END AS varchar(10))", "1.0", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"EnteroContraDineroComoTexto", "CONVERT(varchar(10), CASE WHEN 1 = 1 THEN 1 ELSE $2 END)", "1.00", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"EnteroContraFlotanteEsFlotante", "CASE WHEN 1 = 1 THEN 1 ELSE CAST(2 AS float) END", "1.0", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"TextoContraFechaEsFecha", "CASE WHEN 1 = 0 THEN GETDATE() ELSE '20240301' END", "2024-03-01 00:00:00", "text", nullptr, 0,
     1, CasoValor::Ambos},
    {"NumeroContraFechaSonDias", "CASE WHEN 1 = 0 THEN CAST(NULL AS datetime) ELSE 45350 END", "2024-03-01 00:00:00", "text",
     nullptr, 0, 1, CasoValor::Ambos},
    {"TextosSiguenSiendoTextos", "CASE WHEN 1 = 1 THEN '1.5' ELSE 'x' END", "1.5", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"ColumnaEnteraContraTextoNoNumeroFalla", "CASE WHEN i = 5 THEN 'x' ELSE i END", nullptr, nullptr,
     "Conversion failed when converting the varchar value 'x' to data type int.", 245, 1},
    {"CasoSimpleConTextoYDinero", "CASE i WHEN 5 THEN '7.5' ELSE m END", "7.5", "real", nullptr, 0, 1},
};

class ResultadoDeCaso : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ResultadoDeCaso, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, ResultadoDeCaso, ::testing::ValuesIn(kResultadosDeCaso),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// The rows a UNION gives, read straight from its SELECT.
TEST(PrecedenciaEnOperaciones, UnionDeNumeroYTextoIgualDaUnaFila)
{
    prueba::BaseSqlite base;
    EXPECT_EQ(base.Ejecuta(QStringLiteral("SELECT -1 UNION SELECT '-1'")), QStringList{QStringLiteral("-1")});
    EXPECT_EQ(base.Ejecuta(QStringLiteral("SELECT 'a' AS x, 2 UNION SELECT 'a', '2'")), QStringList{QStringLiteral("a|2")});
}

}  // namespace
