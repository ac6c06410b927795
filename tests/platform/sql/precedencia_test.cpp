// A text compared with a number is read as the number's type first, as SQL
// Server does by data type precedence, whichever way the statement reaches
// SQLite; a text that does not read fails with SQL Server's conversion error
// and stores nothing.

#include "caminos_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::Camino;

const prueba::CasoComparacion kCasos[] = {
    {"TextoIgualDecimal", "'1.5' = 1.5", 1, nullptr, 0, true},
    {"EnteroIgualTexto", "1 = '1'", 1, nullptr, 0, true},
    {"TextoEnListaDeDecimales", "'10' IN (10.0, 2.5)", 1, nullptr, 0, true},
    {"TextoFueraDeListaDeDecimales", "'3' NOT IN (10.0, 2.5)", 1, nullptr, 0, true},
    {"DecimalEntreTextos", "1.5 BETWEEN '1' AND '2'", 1, nullptr, 0, true},
    {"TextoMayorQueEnteroComoNumero", "'2' > 10", 0, nullptr, 0, true},
    {"TextoConBlancosIgualEntero", "' 7 ' = 7", 1, nullptr, 0, true},
    {"TextoVacioEsCeroEntero", "'' = 0", 1, nullptr, 0, true},
    {"TextoNegativoContraEntero", "'-2' < 3", 1, nullptr, 0, true},
    {"TextoDecimalContraEnteroFalla", "'1.5' = 1", -1, "Conversion failed when converting the varchar value '1.5' to data type int.", 245, true},
    {"TextoNoNumeroContraEnteroFalla", "'abc' = 1", -1, "Conversion failed when converting the varchar value 'abc' to data type int.", 245, true},
    {"TextoNoNumeroContraDecimalFalla", "'abc' = 1.5", -1, "Error converting data type varchar to numeric.", 8114, true},
    {"TextoNoNumeroContraFloatFalla", "'x' < 1e0", -1, "Error converting data type varchar to float.", 8114, true},
    {"TextoNoNumeroEnListaFalla", "'x' IN (1, 2)", -1, "Conversion failed when converting the varchar value 'x' to data type int.", 245, true},
    {"TextosEntreSiSiguenLaCollation", "'abc' = 'ABC  '", 1, nullptr, 0, true},
    {"ColumnaTextoIgualEntero", "c = 5", 1, nullptr, 0, false},
    {"ColumnaTextoEnListaDeEnteros", "c IN (4, 5)", 1, nullptr, 0, false},
    {"ColumnaTextoEntreEnteros", "c BETWEEN 4 AND 6", 1, nullptr, 0, false},
    {"ColumnaEnteraIgualTexto", "i = '05'", 1, nullptr, 0, false},
    {"ColumnaEnteraContraTextoNoNumeroFalla", "i = 'x'", -1, "Conversion failed when converting the varchar value 'x' to data type int.", 245, false},
    {"ColumnaDineroIgualTexto", "m = '10.50'", 1, nullptr, 0, false},
    {"ColumnaTextoContraColumnaEntera", "c = i", 1, nullptr, 0, false},
    // A text that does not convert: the number of the type it is converted to.
    {"CastTextoADineroFalla", "CAST('x' AS money) = 1", -1, "Cannot convert a char value to money.", 235, true},
    {"CastTextoAFloatFalla", "CAST('x' AS float) = 1", -1, "Error converting data type varchar to float.", 8114, true},
    {"CastTextoADecimalFalla", "CAST('x' AS decimal(10, 2)) = 1", -1, "Error converting data type varchar to numeric.", 8114, true},
    {"CastTextoQueNoEsFechaFalla", "CAST('abc' AS datetime) IS NULL", -1,
     "Conversion failed when converting date and/or time from character string.", 241, true},
    {"CastFechaInexistenteFueraDeRango", "CAST('2026-02-31' AS datetime) IS NULL", -1,
     "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.", 242, true},
    {"CastMesInexistenteFueraDeRango", "CAST('20261301' AS datetime) IS NULL", -1,
     "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.", 242, true},
    {"CastTextoDecimalAEnteroFalla", "CAST('2.5' AS int) = 2", -1,
     "Conversion failed when converting the varchar value '2.5' to data type int.", 245, true},
};

class Precedencia : public ::testing::TestWithParam<prueba::CasoComparacion> {};

TEST_P(Precedencia, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaPorCadaCamino(GetParam());
}

INSTANTIATE_TEST_SUITE_P(TextoContraNumero, Precedencia, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<prueba::CasoComparacion>& i) { return std::string(i.param.nombre); });

}  // namespace
