// Money and decimal results past what 64 bits or a double's digits hold at
// their scale: a quotient whose dividend has twenty decimals, a remainder of
// such values, a sum of decimal(38, 20) values, a value written at a scale
// past 18, a NULL beside a number in COALESCE, ISNULL and CASE. Each is SQL
// Server's decimal answer at its type's scale, or SQL Server's error where
// the type cannot hold it; by every path that carries a value and every way
// the program reads one. Also ROUND, DATEADD and conversions at the ends of
// their types, the small types of arithmetic, and a text that looks like a
// date.

#include "caminos_de_lectura.h"
#include "caminos_prueba.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using prueba::CasoValor;

// Two decimal(38, 20) values 0.1 and 0.2, a derived table's column.
#define VEINTE_DECIMALES "(SELECT CAST(0.1 AS decimal(38,20)) AS x UNION ALL SELECT CAST(0.2 AS decimal(38,20))) AS T"

const CasoValor kCasos[] = {
    // SUM and AVG of a decimal(38, 20): summed on their digits, not as
    // doubles (0.30000000000000004).
    {"SumaDeVeinteDecimales", "(SELECT SUM(x) FROM " VEINTE_DECIMALES ")", "0.3", "real", nullptr, 0, 1, CasoValor::SoloTexto},
    {"SumaDeVeinteDecimalesComparada", "(SELECT CASE WHEN SUM(x) = 0.3 THEN 1 ELSE 0 END FROM " VEINTE_DECIMALES ")", "1",
     "integer", nullptr, 0, 1, CasoValor::SoloTexto},
    {"PromedioDeVeinteDecimales", "(SELECT AVG(x) FROM " VEINTE_DECIMALES ")", "0.15", "real", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"SumaDistintaDeVeinteDecimales", "(SELECT SUM(DISTINCT x) FROM " VEINTE_DECIMALES ")", "0.3", "real", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"SumaPasadaDe38Cifras",
     "(SELECT SUM(x) FROM (SELECT CAST(9E37 AS decimal(38,0)) AS x UNION ALL SELECT CAST(9E37 AS decimal(38,0))) AS T)",
     nullptr, nullptr, "Arithmetic overflow error converting expression to data type numeric.", 8115, 1, CasoValor::SoloTexto},
    // A quotient whose dividend has 20 decimals, cut at its type's scale
    // (decimal(38, 6)): 0.666666, neither the double 0.6666666666666666
    // nor a rounding.
    {"CocienteDeVeinteDecimales", "CAST(2 AS decimal(38,20)) / CAST(3 AS decimal(38,20))", "0.666666", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"CocienteDeVeinteDecimalesNegativo", "CAST(-2 AS decimal(38,20)) / CAST(3 AS decimal(38,20))", "-0.666666", "real", nullptr,
     0, 1, CasoValor::Ambos},
    {"CocienteDeVeinteDecimalesComparado",
     "CASE WHEN CAST(2 AS decimal(38,20)) / CAST(3 AS decimal(38,20)) = 0.666666 THEN 1 ELSE 0 END", "1", "integer", nullptr, 0,
     1, CasoValor::Ambos},
    {"CocienteDeVeinteDecimalesComoTexto", "CAST(CAST(2 AS decimal(38,20)) / CAST(3 AS decimal(38,20)) AS varchar(20))",
     "0.666666", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"CocienteDeDiecinueveDecimales", "CAST(1 AS decimal(38,19)) / CAST(7 AS decimal(38,19))", "0.142857", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    // decimal(38, 6) holds 32 whole digits: 2E34 is SQL Server's 8115.
    {"CocientePasadoDeSuTipo", "CAST(1E34 AS decimal(38,0)) / 0.5", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type numeric.", 8115, 1, CasoValor::Ambos},
    {"CocienteDeSmallmoneyPasadoDeSuTipo", "CAST(200000 AS smallmoney) / CAST(0.5 AS smallmoney)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type smallmoney.", 8115, 1, CasoValor::Ambos},
    // "%" at 20 decimals and of a dividend past 64 bits at its scale.
    {"RestoDeVeinteDecimales", "CAST(8.2 AS decimal(38,20)) % 0.05", "0", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeVeinteDecimalesNegativo", "CAST(-8.25 AS decimal(38,20)) % 0.5", "-0.25", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeDividendoGrande", "1000000000 % CAST(0.3 AS decimal(18,10))", "0.1", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeVeinteDecimalesPorCero", "CAST(1 AS decimal(38,20)) % 0", nullptr, nullptr, "Divide by zero error encountered.",
     8134, 1, CasoValor::Ambos},
    // A NULL beside a number has its type: what follows stays exact
    // (FUENTE's d is 1.005, DEC's p 0.29).
    {"CoalesceConNuloRestado", "CAST(COALESCE(d - NULL, d) * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    {"CoalesceConNuloRestadoDeDecimal", "(SELECT CAST(COALESCE(p - NULL, p) * 100 AS int) FROM DEC WHERE id = 1)", "29",
     "integer", nullptr, 0, 1, CasoValor::SoloTexto},
    {"IsnullConNuloMultiplicado", "CAST(ISNULL(NULL * d, d) * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    {"CasoConNuloSumado", "CAST(CASE WHEN i = 5 THEN d ELSE NULL + d END * 1000 AS int)", "1005", "integer", nullptr, 0, 1},
    {"NuloRestadoEsNulo", "d - NULL", "NULL", "null", nullptr, 0, 1},
    // Products and CASE as SQL Server rounds them: half away from zero, a
    // text result read as the CASE's type.
    {"ProductoDeDineroRedondeaElMedio", "CAST(1.2345 AS money) * CAST(0.5 AS money)", "0.6173", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"ProductoDeTreintaYOchoCifrasRedondeaElMedio", "CAST(1.0000005 AS decimal(38,10)) * 1", "1.000001", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"ProductoDeNueveDecimalesComparado",
     "CASE WHEN CAST(0.1 AS decimal(18,9)) * CAST(3 AS decimal(18,9)) = 0.3 THEN 1 ELSE 0 END", "1", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"CasoConTextoALaEscalaDelCaso", "CASE WHEN 1 = 1 THEN '0.1235' ELSE 0.125 END * 1000", "124", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"CasoConTextoPasadoDelTipoDelCaso", "CASE WHEN 1 = 1 THEN '2.5' ELSE 0.125 END", nullptr, nullptr,
     "Arithmetic overflow error converting varchar to data type numeric.", 8115, 1, CasoValor::Ambos},
    // ROUND of each type, on its digits.
    {"RoundDeEnteroPasadoDeSusCifras", "ROUND(5, -400)", "0", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RoundDeBigintPasadoDeRango", "ROUND(CAST(9223372036854775807 AS bigint), -1)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type bigint.", 8115, 1, CasoValor::Ambos},
    {"RoundDeConstanteDeDiecinueveCifras", "ROUND(9223372036854775807, -1)", "9223372036854775810", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"RoundDeIntPasadoDeRango", "ROUND(CAST(2147483647 AS int), -1)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
    {"RoundDeTinyintEsInt", "ROUND(CAST(250 AS tinyint), -2)", "300", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RoundDeSmallintEsInt", "ROUND(CAST(32767 AS smallint), -1)", "32770", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RoundDeDecimalALasCentenas", "ROUND(748.58, -2)", "700", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RoundDeDecimalPasadoDeSuTipo", "ROUND(748.58, -3)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type numeric.", 8115, 1, CasoValor::Ambos},
    {"RoundDeDecimalPasadoDeSusCifras", "ROUND(748.58, -4)", "0", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RoundDeDecimalAlMedio", "ROUND(123.9995, 3)", "124", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RoundDeDecimalTruncado", "ROUND(150.75, 0, 1)", "150", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RoundDeDineroPasadoDeRango", "ROUND(CAST(922337203685477.4 AS money), -1)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type money.", 8115, 1, CasoValor::Ambos},
    {"RoundDeFloatPasadoDeRango", "ROUND(CAST(1.7e308 AS float), -308)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type float.", 8115, 1, CasoValor::Ambos},
    {"RoundConLargoPasadoDeUnInt", "ROUND(5, -2147483649)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
    {"RoundDeColumnaDecimal", "ROUND(d, 2)", "1.01", "real", nullptr, 0, 1},
    // DATEADD's number is an int: past it 8115; a date past datetime, 517.
    {"DateaddDeDiasPasadoDeUnInt", "DATEADD(day, 213503982335, '2020-01-01')", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
    {"DateaddDeSemanasPasadoDeUnInt", "DATEADD(week, 30500568905, '2020-01-01')", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
    {"DateaddDeAniosPasadoDeUnInt", "DATEADD(year, 2147483648, '2006-07-31')", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
    {"DateaddDeAniosPasadoDeLasFechas", "DATEADD(year, 2147483647, '2006-07-31')", nullptr, nullptr,
     "Adding a value to a 'datetime' column caused an overflow.", 517, 1, CasoValor::Ambos},
    {"DateaddDeDiasPasadoDeLasFechas", "DATEADD(day, -2147483648, '2020-01-01')", nullptr, nullptr,
     "Adding a value to a 'datetime' column caused an overflow.", 517, 1, CasoValor::Ambos},
    {"DateaddDelMayorInt", "DATEADD(millisecond, 2147483647, '2020-01-01')", "2020-01-25 20:31:23.647", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    // The small types: tinyint less a bit is a tinyint; an integer meeting
    // smallmoney is converted to it; a float past an integer type is 232.
    {"TinyintMenosBitEsTinyint", "CAST(0 AS tinyint) - CAST(1 AS bit)", nullptr, nullptr,
     "Arithmetic overflow error for data type tinyint, value = -1", 220, 1, CasoValor::Ambos},
    {"TinyintMasBit", "CAST(254 AS tinyint) + CAST(1 AS bit)", "255", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"BigintPorSmallmoneyPasadoDeRango", "CAST(3000000000 AS bigint) * CAST(0 AS smallmoney)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type smallmoney.", 8115, 1, CasoValor::Ambos},
    {"BigintEntreSmallmoneyPasadoDeRango", "CAST(3000000000 AS bigint) / CAST(200000 AS smallmoney)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type smallmoney.", 8115, 1, CasoValor::Ambos},
    {"IntMasSmallmoneyPasadoDeRango", "CAST(1000000 AS int) + CAST(0 AS smallmoney)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type smallmoney.", 8115, 1, CasoValor::Ambos},
    {"FloatAIntPasadoDeRango", "CAST(3e9 AS int)", nullptr, nullptr,
     "Arithmetic overflow error for type int, value = 3000000000.000000.", 232, 1, CasoValor::Ambos},
    {"FloatASmallintPasadoDeRango", "CONVERT(smallint, CAST(40000.5 AS float))", nullptr, nullptr,
     "Arithmetic overflow error for type smallint, value = 40000.500000.", 232, 1, CasoValor::Ambos},
    {"DecimalAIntPasadoDeRango", "CAST(3000000000.5 AS int)", nullptr, nullptr,
     "Arithmetic overflow error converting expression to data type int.", 8115, 1, CasoValor::Ambos},
};

class ExactosPasadoDeSesentaYCuatroBits : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ExactosPasadoDeSesentaYCuatroBits, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam(), true);
}

// By a recordset, a view, a procedure by EXEC and by a command with its
// parameter, and reparto-bd sql; a case that reads FUENTE's columns over
// each origin of them.
TEST_P(ExactosPasadoDeSesentaYCuatroBits, ComoSqlServerPorCadaLectura)
{
    prueba::CompruebaLecturasPorCadaOrigen(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Tabla, ExactosPasadoDeSesentaYCuatroBits, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

// A text that looks like a date is a text, also beside a NULL and through a
// procedure: stored as it is and handed to the program as a text (not a
// date) by every way of reading it.
const CasoValor kTextosConFormaDeFecha[] = {
    {"TextoConFormaDeFecha", "'2024-01-01 10:00:00'", "2024-01-01 10:00:00", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"IsnullDeNuloYTextoConFormaDeFecha", "ISNULL(NULL, '2024-01-01 10:00:00')", "2024-01-01 10:00:00", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"CoalesceDeNuloYTextoConFormaDeFecha", "COALESCE(NULL, '2024-01-01 10:00:00')", "2024-01-01 10:00:00", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    {"TextoConFormaDeDia", "'2024-01-01'", "2024-01-01", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"IsnullDeNuloYTextoConFormaDeDia", "ISNULL(NULL, '2024-01-01')", "2024-01-01", "text", nullptr, 0, 1, CasoValor::Ambos},
};

class TextosConFormaDeFecha : public ::testing::TestWithParam<CasoValor> {};

TEST_P(TextosConFormaDeFecha, SonTextosPorCadaCaminoYLectura)
{
    const CasoValor& c = GetParam();
    prueba::CompruebaValorPorCadaCamino(c);
    prueba::CompruebaLecturas(c, prueba::Origen::Tabla);
    for (const auto& [lectura, l] : prueba::LeePorCadaCamino(QString::fromUtf8(c.expresion), 1, prueba::Origen::Tabla)) {
        if (lectura == prueba::Lectura::RepartoBd)
            continue;
        SCOPED_TRACE(prueba::NombreLectura(lectura));
        EXPECT_EQ(l.valor.tipo(), vb::Variant::Tipo::String);
        EXPECT_EQ(l.valor.toString().toStdString(), c.valor);
    }
}

INSTANTIATE_TEST_SUITE_P(Tabla, TextosConFormaDeFecha, ::testing::ValuesIn(kTextosConFormaDeFecha),
                         [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

}  // namespace
