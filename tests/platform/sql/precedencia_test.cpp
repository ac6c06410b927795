// A text compared with a number is read as the number's type first, as SQL
// Server does by data type precedence, whichever way the statement reaches
// SQLite; a text that does not read fails with SQL Server's conversion error
// and stores nothing.

#include "caminos_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::Camino;

struct CasoPrecedencia {
    const char* nombre;
    const char* condicion;    // T-SQL; may name FUENTE's columns (row 1: c = '05', i = 5)
    int esperado;             // 1 when true; -1 when SQL Server fails
    const char* error;        // the start of SQL Server's message when it fails
    long numero;              // SQL Server's error number when it fails
    bool soloLiterales;       // no column: every path, VALUES ones among them
};

std::ostream& operator<<(std::ostream& os, const CasoPrecedencia& c) { return os << c.nombre; }

const CasoPrecedencia kCasos[] = {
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

class Precedencia : public ::testing::TestWithParam<CasoPrecedencia> {};

TEST_P(Precedencia, ComoSqlServerPorCadaCamino)
{
    const CasoPrecedencia& c = GetParam();
    std::vector<Camino> caminos{Camino::Select, Camino::InsertSelect, Camino::Update};
    if (c.soloLiterales) {
        caminos.push_back(Camino::ValuesTexto);
        caminos.push_back(Camino::ValuesEnlazados);
    }
    const QString expr = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(QString::fromUtf8(c.condicion));
    for (const Camino camino : caminos) {
        const prueba::Resultado r = prueba::PorCamino(camino, expr);
        SCOPED_TRACE(std::string(prueba::NombreCamino(camino)) + ": " + prueba::Describe(r).toStdString());
        if (c.esperado >= 0) {
            EXPECT_TRUE(r.error.isEmpty());
            EXPECT_EQ(r.valor, QString::number(c.esperado));
            EXPECT_EQ(r.clase, QStringLiteral("integer"));
            EXPECT_EQ(r.filas, 1);
        } else {
            // SQL Server's message (error c.numero); the statement changed nothing.
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << "error " << c.numero;
            if (camino == Camino::Update) {
                EXPECT_EQ(r.valor, QStringLiteral("sin cambiar"));
                EXPECT_EQ(r.filas, 1);
            } else {
                EXPECT_EQ(r.filas, 0);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TextoContraNumero, Precedencia, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoPrecedencia>& i) { return std::string(i.param.nombre); });

}  // namespace
