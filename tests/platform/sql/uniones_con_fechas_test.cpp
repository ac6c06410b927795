// The columns of queries joined by UNION take the type of highest
// precedence, dates above numbers and texts: a text beside a datetime is
// that date (the same day written two ways is one row of a UNION; 'abc'
// fails with 241), a number is that many days from 1900. By every path.

#include "caminos_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::CasoValor;

const CasoValor kUniones[] = {
    {"TextoDelMismoDiaEsUnaFila",
     "(SELECT COUNT(*) FROM (SELECT CAST('2024-03-01' AS datetime) x UNION SELECT '20240301') q)", "1", "integer", nullptr, 0,
     1, CasoValor::SoloTexto},
    {"TextoQueNoEsFechaFalla", "(SELECT COUNT(*) FROM (SELECT 'abc' x UNION ALL SELECT CAST('2024-03-01' AS datetime)) q)",
     nullptr, nullptr, "Conversion failed when converting date and/or time", 241, 1, CasoValor::SoloTexto},
    {"NumeroEsDiasDesde1900", "(SELECT MIN(x) FROM (SELECT 1 x UNION ALL SELECT CAST('2024-03-01' AS datetime)) q)",
     "1900-01-02 00:00:00", "text", nullptr, 0, 1, CasoValor::SoloTexto},
    {"FechaDespuesDeUnTexto", "(SELECT MAX(x) FROM (SELECT '01/03/2024' x UNION ALL SELECT CAST('2024-02-01' AS datetime)) q)",
     "2024-03-01 00:00:00", "text", nullptr, 0, 1, CasoValor::SoloTexto},
    {"BigintNoEsFecha", "(SELECT COUNT(*) FROM (SELECT CAST(1 AS bigint) x UNION ALL SELECT CAST('2024-03-01' AS datetime)) q)",
     nullptr, nullptr, "Arithmetic overflow error converting expression to data type datetime.", 8115, 1, CasoValor::SoloTexto},
};

class UnionesConFechas : public ::testing::TestWithParam<CasoValor> {};

TEST_P(UnionesConFechas, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, UnionesConFechas, ::testing::ValuesIn(kUniones),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

}  // namespace
