// Values of one type met by an operator or a conversion as SQL Server meets
// them, by every path: a text in "*", "-", "/" and "%" beside a number is
// read as that number's type, and two texts or a date there are refused
// (8117); a datetime converted to a number is its days from 1900; "%" of
// money and decimal keeps their fraction; ISNULL takes its first argument's
// type; money to an integer rounds and to a text has two decimals; money
// past its range fails with 8115.

#include "caminos_prueba.h"

#include "platform/ado/valores_por_camino.h"

#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::CasoValor;

constexpr const char* kConversionInt = "Conversion failed when converting the varchar value";
constexpr const char* kOperando = "Operand data type";
constexpr const char* kDesbordeDinero = "Arithmetic overflow error converting expression to data type money.";

class ConversionesEnOperaciones : public ::testing::TestWithParam<CasoValor> {};

TEST_P(ConversionesEnOperaciones, ComoSqlServerPorCadaCamino)
{
    prueba::CompruebaValorPorCadaCamino(GetParam(), true);
}

std::string Nombre(const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); }

const CasoValor kTextosEnOperaciones[] = {
    {"ProductoPorTextoNoNumero", "2 * '12abc'", nullptr, nullptr, kConversionInt, 245, 1, CasoValor::Ambos},
    {"TextoDecimalPorEntero", "'1.5' * 3", nullptr, nullptr, kConversionInt, 245, 1, CasoValor::Ambos},
    {"FlotantePorTextoNoNumero", "1e1 * 'abc'", nullptr, nullptr, "Error converting data type varchar to float.", 8114, 1,
     CasoValor::Ambos},
    {"TextoPorEntero", "'12' * 2", "24", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoPorDecimal", "'1.5' * 0.5", "0.75", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"TextoMenosEntero", "'5' - 3", "2", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeTextoPorEntero", "'7' % 4", "3", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RestaDeTextos", "'5' - '3'", nullptr, nullptr, "Operand data type varchar is invalid for subtract operator.", 8117, 1,
     CasoValor::Ambos},
    {"ProductoDeTextos", "'abc' * 'a'", nullptr, nullptr, "Operand data type varchar is invalid for multiply operator.", 8117,
     1, CasoValor::Ambos},
    {"RestoDeTextos", "'7' % '4'", nullptr, nullptr, "Operand data type varchar is invalid for modulo operator.", 8117, 1,
     CasoValor::Ambos},
    {"DivisionDeTextos", "'8' / '4'", nullptr, nullptr, "Operand data type varchar is invalid for divide operator.", 8117, 1,
     CasoValor::Ambos},
    // FUENTE's c varchar(10) '05', i int 5.
    {"ColumnaDeTextoPorEntero", "c * 2", "10", "integer", nullptr, 0, 1},
    {"ColumnaDeTextoPorColumnaDeTexto", "c * c", nullptr, nullptr, kOperando, 8117, 1},
    {"EnteroPorColumnaDeTextoNoNumero", "i * c", nullptr, nullptr, kConversionInt, 245, 2},
};

INSTANTIATE_TEST_SUITE_P(TextosEnOperaciones, ConversionesEnOperaciones, ::testing::ValuesIn(kTextosEnOperaciones), Nombre);

const CasoValor kFechasEnOperaciones[] = {
    {"FechaPorEntero", "CAST('2024-03-01' AS datetime) * 2", nullptr, nullptr,
     "Operand data type datetime is invalid for multiply operator.", 8117, 1, CasoValor::Ambos},
    {"FechaPorDosEnDivision", "CAST('2024-03-01' AS datetime) / 2", nullptr, nullptr,
     "Operand data type datetime is invalid for divide operator.", 8117, 1, CasoValor::Ambos},
    {"MediodiaAFlotante", "CAST(CAST('2024-03-01 12:00' AS datetime) AS float)", "45350.5", "real", nullptr, 0, 1,
     CasoValor::Ambos},
    {"MediodiaAEnteroRedondea", "CAST(CAST('2024-03-01 12:00' AS datetime) AS int)", "45351", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"MananaAEntero", "CAST(CAST('2024-03-01 11:59' AS datetime) AS int)", "45350", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"ConvertDeFechaAEntero", "CONVERT(int, CAST('2024-03-01' AS datetime))", "45350", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    {"DiaAnteriorA1900AEntero", "CAST(CAST('1899-12-31' AS datetime) AS int)", "-1", "integer", nullptr, 0, 1,
     CasoValor::Ambos},
    // A text that only looks like a date is no datetime: to int it fails.
    {"TextoDeFechaAEnteroFalla", "CAST('2024-03-01' AS int)", nullptr, nullptr, kConversionInt, 245, 1, CasoValor::Ambos},
};

INSTANTIATE_TEST_SUITE_P(FechasEnOperaciones, ConversionesEnOperaciones, ::testing::ValuesIn(kFechasEnOperaciones), Nombre);

const CasoValor kRestos[] = {
    {"RestoDeDecimal", "7.5 % 2", "1.5", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeDinero", "CAST(7.5 AS money) % 2", "1.5", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoPorDecimalExacto", "5 % 0.5", "0", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoConCentesimos", "1.15 % 0.1", "0.05", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoNegativo", "-7.5 % 2", "-1.5", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeColumnaDecimal", "d % 1", "0.005", "real", nullptr, 0, 1},
    {"RestoDeEnteros", "7 % 2", "1", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"RestoDeFlotanteFalla", "CAST(5 AS float) % 2", nullptr, nullptr, "Operand data type float is invalid for modulo operator.",
     8117, 1, CasoValor::Ambos},
    {"RestoDecimalPorCero", "7.5 % (i - 5)", nullptr, nullptr, "Divide by zero error encountered.", 8134, 1},
};

INSTANTIATE_TEST_SUITE_P(RestosDeDecimales, ConversionesEnOperaciones, ::testing::ValuesIn(kRestos), Nombre);

const CasoValor kIsnull[] = {
    {"IsnullDeEnteroNulo", "ISNULL(CAST(NULL AS int), 0.25)", "0", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"SumaConIsnullDeEntero", "7 + ISNULL(CAST(NULL AS int), 0.25)", "7", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"IsnullDeMaximoEntero", "(SELECT ISNULL(MAX(i), 1.7) FROM FUENTE WHERE id = 3)", "1", "integer", nullptr, 0, 1,
     CasoValor::SoloTexto},
    {"IsnullDeTextoCorto", "ISNULL(CAST(NULL AS varchar(3)), 'abcdef')", "abc", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"IsnullDeDecimal", "ISNULL(CAST(NULL AS decimal(5, 1)), 2.25)", "2.3", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"IsnullDeDinero", "ISNULL(CAST(NULL AS money), 1.23456)", "1.2346", "real", nullptr, 0, 1, CasoValor::Ambos},
    {"IsnullDeProductoDeEnteros", "ISNULL(i * 2, 2.5)", "2", "integer", nullptr, 0, 3},
    {"IsnullDeEnteroConTextoNoNumero", "ISNULL(CAST(NULL AS int), 'x')", nullptr, nullptr, kConversionInt, 245, 1,
     CasoValor::Ambos},
};

INSTANTIATE_TEST_SUITE_P(IsnullConElTipoDelPrimero, ConversionesEnOperaciones, ::testing::ValuesIn(kIsnull), Nombre);

const CasoValor kDinero[] = {
    // money to an integer type rounds half away from zero; decimal cuts.
    {"DineroAEnteroRedondea", "CAST(CAST(2.5 AS money) AS int)", "3", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"DineroNegativoAEntero", "CAST(CAST(-7.5 AS money) AS int)", "-8", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"ColumnaDeDineroAEntero", "CAST(m AS int)", "11", "integer", nullptr, 0, 1},
    {"ConvertDeDineroAEntero", "CONVERT(int, CAST(2.4999 AS money))", "2", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"DineroABigint", "CAST(CAST(-2.5 AS money) AS bigint)", "-3", "integer", nullptr, 0, 1, CasoValor::Ambos},
    {"DecimalAEnteroCorta", "CAST(2.5 AS int)", "2", "integer", nullptr, 0, 1, CasoValor::Ambos},
    // money to a text: two decimals, rounded.
    {"DineroPequenoATexto", "CAST(CAST(0.0001 AS money) AS varchar(10))", "0.00", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"DineroATexto", "CAST(CAST(12.5 AS money) AS varchar(10))", "12.50", "text", nullptr, 0, 1, CasoValor::Ambos},
    {"DineroNegativoATexto", "CAST(CAST(-214748.3647 AS money) AS varchar(10))", "-214748.36", "text", nullptr, 0, 1,
     CasoValor::Ambos},
    // money past its range: 8115 whatever follows.
    {"ProductoDeDineroDesborda", "CAST(1000000 AS money) * -2147483647", nullptr, nullptr, kDesbordeDinero, 8115, 1,
     CasoValor::Ambos},
    {"ProductoDesbordadoMasNulo", "CAST(1000000 AS money) * -2147483647 + NULL", nullptr, nullptr, kDesbordeDinero, 8115, 1,
     CasoValor::Ambos},
    {"SumaDeDineroDesborda", "CAST(900000000000000 AS money) + CAST(900000000000000 AS money)", nullptr, nullptr,
     kDesbordeDinero, 8115, 1, CasoValor::Ambos},
    {"ColumnaDeDineroPorMuchoDesborda", "m * 2147483647 * 2147483647", nullptr, nullptr, kDesbordeDinero, 8115, 1},
};

INSTANTIATE_TEST_SUITE_P(DineroConvertido, ConversionesEnOperaciones, ::testing::ValuesIn(kDinero), Nombre);

// Into typed columns by every writing path: money into an int column is
// rounded, money and decimal into a text column keep their scale (money
// two decimals), money past its range is refused.
TEST(ConversionesEnOperaciones, DineroYDecimalEnColumnasTipadas)
{
    const prueba::ValorTipado valores[] = {
        {"n", "CAST(-7.5 AS money)", 0, "integer:-8"},
        {"n", "CAST(2.5 AS money)", 0, "integer:3"},
        {"n", "CAST(2.5 AS decimal(5, 1))", 0, "integer:2"},
        {"t", "CAST(0.0001 AS money)", 0, "text:0.00"},
        {"t", "CAST(12.5 AS money)", 0, "text:12.50"},
        {"t", "CAST(-214748.3647 AS money)", 0, "text:-214748.36"},
        {"t", "CAST(5 AS decimal(10, 4))", 0, "text:5.0000"},
        {"t", "1.50", 0, "text:1.50"},
        {"f", "CAST(1000000 AS money) * -2147483647", 8115, nullptr},
    };
    prueba::CompruebaCadaCamino("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, n int NULL, t varchar(10) NULL, f float NULL)",
                                valores);
}

// SUM over money rows whose total passes money's range: 8115, for the
// column and for an expression of it.
TEST(ConversionesEnOperaciones, SumaDeDineroPasadaDeRangoFalla)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE MUCHO (k int NOT NULL PRIMARY KEY, m money NULL)\n"
                                "INSERT INTO MUCHO VALUES (1, 900000000000000)\nINSERT INTO MUCHO VALUES (2, 900000000000000)"));
    for (const char* consulta : {"SELECT SUM(m) FROM MUCHO", "SELECT SUM(m * 1) FROM MUCHO", "SELECT SUM(m) + 0 FROM MUCHO"}) {
        SCOPED_TRACE(consulta);
        EXPECT_EQ(Nativo(base.conexion(), QString::fromUtf8(consulta)), 8115);
    }
}

}  // namespace
