// Functions and operators that reports and the program use give SQL Server's
// value and type, by every path that can carry them: LIKE and trailing
// blanks, ISNULL's type, char(n) in concatenation, money and decimal to text,
// rows told apart by the collation, AVG of integers, SIGN, ISDATE,
// DATALENGTH and ISNUMERIC.

#include "caminos_prueba.h"

#include <gtest/gtest.h>

namespace {

using prueba::Camino;

// Which paths a case runs by.
enum Caminos : unsigned {
    kConColumnas = 1,   // SELECT, INSERT ... SELECT, UPDATE (the case reads FUENTE)
    kValuesTexto = 2,   // also VALUES left as text
    kEnlazados = 4,     // also VALUES bound
    kTodos = kConColumnas | kValuesTexto | kEnlazados,
};

struct CasoFuncion {
    const char* nombre;
    const char* expr;     // T-SQL
    int fila;             // FUENTE's row the columns read
    const char* valor;    // SQL Server's value
    const char* clase;    // its SQLite class: integer, real, text
    unsigned caminos;
};

std::ostream& operator<<(std::ostream& os, const CasoFuncion& c) { return os << c.nombre; }

const CasoFuncion kCasos[] = {
    // LIKE: the matched value's trailing blanks do not count; the pattern's do.
    {"LikeIgnoraBlancosFinalesDelValor", "CASE WHEN 'abc ' LIKE 'abc' THEN 1 ELSE 0 END", 1, "1", "integer", kTodos},
    {"LikeConComodinIgnoraBlancosFinales", "CASE WHEN 'ab  ' LIKE 'a%b' THEN 1 ELSE 0 END", 1, "1", "integer", kTodos},
    {"LikeBlancosDelPatronCuentan", "CASE WHEN 'abc' LIKE 'abc ' THEN 1 ELSE 0 END", 1, "0", "integer", kTodos},
    {"LikeColumnaConBlancoFinal", "CASE WHEN c LIKE 'abc' THEN 1 ELSE 0 END", 3, "1", "integer", kConColumnas},
    // ISNULL takes the first argument's type.
    {"IsNullCortaAlLargoDelVarchar", "ISNULL(v4, 'abcdefgh')", 1, "abcd", "text", kConColumnas},
    {"IsNullEnteroTomaLaParteEntera", "ISNULL(i, 1.7)", 3, "1", "integer", kConColumnas},
    {"IsNullConValorNoCambia", "ISNULL(i, 1.7)", 1, "5", "integer", kConColumnas},
    // char(n) is padded to n.
    {"CharRellenoAlConcatenar", "ch + '|'", 1, "ab  |", "text", kConColumnas},
    // Money and decimal to text.
    {"ConvertDineroDosDecimales", "CONVERT(varchar, m)", 1, "10.50", "text", kConColumnas},
    {"ConvertDineroNegativo", "CONVERT(varchar(20), m)", 2, "-2.50", "text", kConColumnas},
    {"ConvertDineroRedondeaADos", "CONVERT(varchar(20), m)", 3, "123456.79", "text", kConColumnas},
    {"CastDineroDosDecimales", "CAST(m AS varchar(20))", 1, "10.50", "text", kConColumnas},
    {"ConvertDineroEstiloUnoConComas", "CONVERT(varchar(20), m, 1)", 3, "123,456.79", "text", kConColumnas},
    {"ConvertDineroEstiloDosCuatroDecimales", "CONVERT(varchar(20), m, 2)", 1, "10.5000", "text", kConColumnas},
    {"ConvertDecimalConSuEscala", "CONVERT(varchar(20), d)", 1, "1.0050", "text", kConColumnas},
    {"ConvertDecimalNegativoConSuEscala", "CONVERT(varchar(20), d)", 3, "-0.5000", "text", kConColumnas},
    {"ConvertCastDecimalConSuEscala", "CONVERT(varchar(20), CAST(1.005 AS decimal(10, 4)))", 1, "1.0050", "text", kTodos},
    {"ConvertLiteralDecimalExacto", "CONVERT(varchar(30), 123456789012345.6789)", 1, "123456789012345.6789", "text", kTodos},
    {"CastLiteralDecimalConservaEscala", "CAST(2.50 AS varchar(10))", 1, "2.50", "text", kTodos},
    // Rows told apart as the collation does.
    {"UnionIgnoraMayusculasYBlancos", "(SELECT COUNT(*) FROM (SELECT 'a' AS x UNION SELECT 'A ') AS u)", 1, "1", "integer",
     kConColumnas | kValuesTexto},
    {"DistinctDeTextoCalculado", "(SELECT COUNT(*) FROM (SELECT DISTINCT UPPER(c) AS x FROM FUENTE) AS u)", 1, "2", "integer",
     kConColumnas | kValuesTexto},
    {"GroupByDeTextoCalculado", "(SELECT COUNT(*) FROM (SELECT LOWER(c) AS x FROM FUENTE GROUP BY LOWER(c)) AS u)", 1, "2",
     "integer", kConColumnas | kValuesTexto},
    // AVG of an integer column is an integer.
    {"PromedioDeEnterosEsEntero", "(SELECT AVG(i) FROM FUENTE)", 1, "3", "integer", kConColumnas | kValuesTexto},
    // ... and so is that of an integer expression (5 and 2: 3; -5 and -2: -3, cut toward zero).
    {"PromedioDeProductoEnteroEsEntero", "(SELECT AVG(i * 1) FROM FUENTE)", 1, "3", "integer", kConColumnas | kValuesTexto},
    {"PromedioDeSumaEnteraEsEntero", "(SELECT AVG(i + 0) FROM FUENTE)", 1, "3", "integer", kConColumnas | kValuesTexto},
    {"PromedioDeNegativoEnteroCortaHaciaCero", "(SELECT AVG(-i) FROM FUENTE)", 1, "-3", "integer", kConColumnas | kValuesTexto},
    {"PromedioDeCastABigintEsEntero", "(SELECT AVG(CAST(i AS bigint) * 2 + 1) FROM FUENTE)", 1, "8", "integer",
     kConColumnas | kValuesTexto},
    {"PromedioConDecimalNoSeCorta", "(SELECT AVG(i * 1.0) FROM FUENTE)", 1, "3.5", "real", kConColumnas | kValuesTexto},
    // SIGN keeps its argument's kind.
    {"SignoEntero", "SIGN(-7)", 1, "-1", "integer", kTodos},
    {"SignoDecimal", "SIGN(2.5)", 1, "1.0", "real", kTodos},
    {"SignoCero", "SIGN(0)", 1, "0", "integer", kTodos},
    // ISDATE.
    {"IsDateFechaValida", "ISDATE('2026-12-15')", 1, "1", "integer", kTodos},
    {"IsDateDiaInexistente", "ISDATE('20260229')", 1, "0", "integer", kTodos},
    {"IsDateTexto", "ISDATE('abc')", 1, "0", "integer", kTodos},
    {"IsDateNulo", "ISDATE(NULL)", 1, "0", "integer", kConColumnas | kValuesTexto},
    // DATALENGTH counts bytes, trailing blanks included.
    {"DataLengthTextoConBlancos", "DATALENGTH('ab  ')", 1, "4", "integer", kTodos},
    {"DataLengthColumnaVarchar", "DATALENGTH(c)", 3, "4", "integer", kConColumnas},
    {"DataLengthEntero", "DATALENGTH(i)", 1, "4", "integer", kConColumnas},
    {"DataLengthDinero", "DATALENGTH(m)", 1, "8", "integer", kConColumnas},
    // nvarchar: two bytes a UTF-16 unit; varchar: one byte a unit.
    {"DataLengthUnicodeVacio", "DATALENGTH(N'')", 1, "0", "integer", kTodos},
    {"DataLengthUnicodeDosBytesPorUnidad", "DATALENGTH(N'ab')", 1, "4", "integer", kTodos},
    {"DataLengthUnicodeSuplementarioCuatroBytes", "DATALENGTH(N'a\U0001F600')", 1, "6", "integer", kTodos},
    {"DataLengthVarcharUnBytePorCaracter", "DATALENGTH('ab')", 1, "2", "integer", kTodos},
    {"DataLengthVarcharVacio", "DATALENGTH('')", 1, "0", "integer", kTodos},
    // ISNUMERIC: what converts to any numeric type, money among them.
    {"IsNumericDineroConComas", "ISNUMERIC('$1,000.50')", 1, "1", "integer", kTodos},
    {"IsNumericExponente", "ISNUMERIC('1e5')", 1, "1", "integer", kTodos},
    {"IsNumericSignoSolo", "ISNUMERIC('-')", 1, "1", "integer", kTodos},
    {"IsNumericVacio", "ISNUMERIC('')", 1, "0", "integer", kTodos},
    {"IsNumericTexto", "ISNUMERIC('12a')", 1, "0", "integer", kTodos},
};

class FuncionesSqlServer : public ::testing::TestWithParam<CasoFuncion> {};

TEST_P(FuncionesSqlServer, ValorYTipoPorCadaCamino)
{
    const CasoFuncion& c = GetParam();
    std::vector<Camino> caminos;
    if (c.caminos & kConColumnas)
        caminos.insert(caminos.end(), {Camino::Select, Camino::InsertSelect, Camino::Update});
    if (c.caminos & kValuesTexto)
        caminos.push_back(Camino::ValuesTexto);
    if (c.caminos & kEnlazados)
        caminos.push_back(Camino::ValuesEnlazados);
    for (const Camino camino : caminos) {
        const prueba::Resultado r = prueba::PorCamino(camino, QString::fromUtf8(c.expr), c.fila);
        SCOPED_TRACE(std::string(prueba::NombreCamino(camino)) + ": " + prueba::Describe(r).toStdString());
        EXPECT_TRUE(r.error.isEmpty());
        EXPECT_EQ(r.valor, QString::fromUtf8(c.valor));
        EXPECT_EQ(r.clase, QString::fromUtf8(c.clase));
    }
}

INSTANTIATE_TEST_SUITE_P(ComoSqlServer, FuncionesSqlServer, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoFuncion>& i) { return std::string(i.param.nombre); });

}  // namespace
