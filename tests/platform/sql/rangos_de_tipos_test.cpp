// Values at and past the ends of SQL Server's types: a conversion, a sum,
// product, quotient, negation or ABS of integers, float arithmetic, a date
// moved past datetime's last day, datetime's ticks of 1/300 s, a year alone
// read as a date, smalldatetime's range and minutes, a text past a float's
// range and a money or decimal value matched by LIKE give SQL Server's
// answer, or its error and nothing stored, whichever path the value takes: a plain SELECT, INSERT
// VALUES bound and kept as text, INSERT ... SELECT, UPDATE and the
// recordset's AddNew and Update.

#include "caminos_prueba.h"
#include "../ado/valores_por_camino.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>

namespace {

using prueba::Camino;

// One expression's answer: the value SQLite holds for it (quote()'s text
// without its apostrophes) and its class, or SQL Server's error.
struct CasoRango {
    // The test's name in the suite, so each one must be unique in the table and hold just letters,
    // digits or underscores, as GoogleTest asks of parameter names.
    const char* nombre;
    const char* expresion;  // T-SQL; with `columnas`, may read FUENTE's row 1
    // Read when `numero` is 0, and left null otherwise. It is compared character by character, so
    // a real is written as SQLite prints it: 1e308 is "1.0e+308", and a date carries its time even
    // at midnight.
    const char* valor;      // when it gives one
    const char* clase;
    // Also what chooses the checks: 0 compares value and class, anything else looks for `error`
    // and for a row not written.
    long numero;            // SQL Server's error number; 0 when it gives a value
    // Searched for inside the error received, so a case with a number must give some text here: an
    // empty one would be found in any message and check nothing.
    const char* error;      // the start of SQL Server's message
    // True when the expression names FUENTE's columns i, d or m. It keeps the case off the two
    // VALUES paths, where there is no row to read them from.
    bool columnas;
};

// GoogleTest prints a parameter through this operator when a test fails; without it the struct
// would come out as raw bytes.
std::ostream& operator<<(std::ostream& os, const CasoRango& c) { return os << c.nombre; }

// Most limits come in pairs, the last value that fits and the first that does not. 2147483648 is
// past int, so as a literal it is already a decimal and adding 1 gives 2147483649, while
// 2147483647 + 1 stays int and fails with 8115. 999.995 as decimal(5,2) rounds to 1000.00, four
// whole digits where three fit, but -999.994 rounds to -999.99 and fits. The column cases rely on
// FUENTE's row 1 holding 5 in i, 1.005 at four decimals in d and 10.50 in m.
const CasoRango kCasos[] = {
    // Integer types: the range of the type converted to, and int arithmetic.
    {"TinyintPasadoDeRango", "CAST(256 AS tinyint)", nullptr, nullptr, 220, "Arithmetic overflow error for data type tinyint", false},
    {"TinyintNegativo", "CAST(-1 AS tinyint)", nullptr, nullptr, 220, "Arithmetic overflow error for data type tinyint", false},
    {"TinyintEnElBorde", "CAST(255 AS tinyint)", "255", "integer", 0, nullptr, false},
    {"SmallintPasadoDeRango", "CAST(32768 AS smallint)", nullptr, nullptr, 220, "Arithmetic overflow error for data type smallint", false},
    {"IntPasadoDeRango", "CAST(2147483648 AS int)", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"IntDesdeDecimalPasadoDeRango", "CAST(2147483648.5 AS int)", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"IntEnElBordeDeAbajo", "CAST(-2147483648 AS int)", "-2147483648", "integer", 0, nullptr, false},
    {"SumaDeEnterosPasadaDeRango", "2147483647 + 1", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"RestaDeEnterosPasadaDeRango", "-2147483647 - 2", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"SumaDeEnterosEnElBorde", "2147483646 + 1", "2147483647", "integer", 0, nullptr, false},
    {"SumaConUnDecimalNoDesborda", "2147483648 + 1", "2147483649", "integer", 0, nullptr, false},
    {"SumaDeBigintPasadaDeRango", "CAST(9223372036854775807 AS bigint) + 1", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type bigint.", false},
    {"SumaDeColumnaEnteraPasadaDeRango", "i + 2147483647", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", true},
    // Products, quotients, negations and ABS keep their integer type's range.
    {"ProductoDeEnterosPasadoDeRango", "2147483647 * 2", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"ProductoDeEnterosEnElBorde", "1073741823 * 2", "2147483646", "integer", 0, nullptr, false},
    {"ProductoDeColumnaEnteraPasadoDeRango", "i * 2147483647", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", true},
    {"ProductoDentroDeUnaSumaPasadoDeRango", "2147483647 * 2 - 2147483647", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"ProductoDeBigintPasadoDeRango", "CAST(4611686018427387904 AS bigint) * 2", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type bigint.", false},
    {"CocienteDelMenorEnteroPasadoDeRango", "CAST(-2147483648 AS int) / -1", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"NegacionDelMenorEnteroPasadaDeRango", "-CAST(-2147483648 AS int)", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"NegacionDeColumnaEntera", "-i", "-5", "integer", 0, nullptr, true},
    {"AbsDelMenorEnteroPasadoDeRango", "ABS(CAST(-2147483648 AS int))", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type int.", false},
    {"AbsDelMenorBigintPasadoDeRango", "ABS(CAST(-9223372036854775808 AS bigint))", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type bigint.", false},
    {"AbsDeEnteroEnElBorde", "ABS(CAST(-2147483647 AS int))", "2147483647", "integer", 0, nullptr, false},
    {"AbsDeColumnaEntera", "ABS(i - 7)", "2", "integer", 0, nullptr, true},
    // A float past its range: SQL Server's 8115, not infinity.
    {"ProductoDeFlotantesPasadoDeRango", "CAST(1e308 AS float) * 10", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type float.", false},
    {"SumaDeFlotantesPasadaDeRango", "CAST(1e308 AS float) + CAST(1e308 AS float)", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type float.", false},
    {"CocienteDeFlotantesPasadoDeRango", "CAST(1e308 AS float) / CAST(1e-10 AS float)", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type float.", false},
    {"ProductoDeFlotantesEnElBorde", "CAST(1e307 AS float) * 10", "1.0e+308", "real", 0, nullptr, false},
    // datetime: 1753 to 9999, by a sum of days and by DATEADD.
    {"FechaMasUnDiaPasadaDeRango", "CAST('99991231' AS datetime) + 1", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type datetime.", false},
    {"FechaMenosUnDiaPasadaDeRango", "CAST('17530101' AS datetime) - 1", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type datetime.", false},
    {"FechaMasUnDiaEnElBorde", "CAST('99991230' AS datetime) + 1", "9999-12-31 00:00:00", "text", 0, nullptr, false},
    {"DateaddPasadoDeRango", "DATEADD(day, 1, '99991231')", nullptr, nullptr, 517,
     "Adding a value to a 'datetime' column caused an overflow.", false},
    {"DateaddAntesDeRango", "DATEADD(year, -200, '19000101')", nullptr, nullptr, 517,
     "Adding a value to a 'datetime' column caused an overflow.", false},
    {"DateaddEnElBorde", "DATEADD(month, 1, '99991130')", "9999-12-30 00:00:00", "text", 0, nullptr, false},
    {"CastDeFechaAntesDeRango", "CAST('17521231' AS datetime)", nullptr, nullptr, 242,
     "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.", false},
    // A year alone is that year's first day.
    {"AnioSoloEsSuPrimerDia", "CAST('2024' AS datetime)", "2024-01-01 00:00:00", "text", 0, nullptr, false},
    {"AnioSoloConBlancos", "CONVERT(datetime, ' 2024 ')", "2024-01-01 00:00:00", "text", 0, nullptr, false},
    {"AnioSoloMasUnDia", "DATEADD(day, 1, '2024')", "2024-01-02 00:00:00", "text", 0, nullptr, false},
    // smalldatetime: 1900 to 6 June 2079, rounded to the minute.
    {"SmalldatetimeDespuesDeRango", "CAST('20790607' AS smalldatetime)", nullptr, nullptr, 242,
     "The conversion of a varchar data type to a smalldatetime data type resulted in an out-of-range value.", false},
    {"SmalldatetimeAntesDeRango", "CAST('18991231' AS smalldatetime)", nullptr, nullptr, 242,
     "The conversion of a varchar data type to a smalldatetime data type resulted in an out-of-range value.", false},
    {"SmalldatetimeRedondeaArriba", "CAST('2079-06-06 23:59:30' AS smalldatetime)", nullptr, nullptr, 242,
     "The conversion of a varchar data type to a smalldatetime data type resulted in an out-of-range value.", false},
    {"SmalldatetimeUltimoMinuto", "CAST('2079-06-06 23:59:29' AS smalldatetime)", "2079-06-06 23:59:00", "text", 0, nullptr, false},
    {"SmalldatetimeSegundosAbajo", "CAST('2024-03-01 10:20:29.998' AS smalldatetime)", "2024-03-01 10:20:00", "text", 0, nullptr, false},
    {"SmalldatetimeSegundosArriba", "CAST('2024-03-01 10:20:29.999' AS smalldatetime)", "2024-03-01 10:21:00", "text", 0, nullptr, false},
    {"SmalldatetimeDeDiasPasadoDeRango", "CAST(65536 AS smalldatetime)", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting expression to data type smalldatetime.", false},
    // A text past a float's range.
    {"TextoPasadoDelFloat", "CAST('1e309' AS float)", nullptr, nullptr, 8114, "Error converting data type varchar to float.", false},
    {"TextoNegativoPasadoDelFloat", "CAST('-1e309' AS float)", nullptr, nullptr, 8114, "Error converting data type varchar to float.", false},
    {"TextoEnElBordeDelFloat", "CAST('1e308' AS float)", "1.0e+308", "real", 0, nullptr, false},
    // decimal(p, s) holds p - s whole digits once rounded to its scale.
    {"DecimalPasadoDePrecision", "CAST(12345.678 AS decimal(5,2))", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting numeric to data type numeric.", false},
    {"DecimalQueAlRedondearPasaDePrecision", "CAST(999.995 AS decimal(5,2))", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting numeric to data type numeric.", false},
    {"DecimalNegativoQueAlRedondearPasaDePrecision", "CAST(-0.95 AS decimal(1,1))", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting numeric to data type numeric.", false},
    {"DecimalEnElBordeDeSuPrecision", "CAST(-999.994 AS decimal(5,2))", "-999.99", "real", 0, nullptr, false},
    {"TextoPasadoDePrecisionDeDecimal", "CONVERT(numeric(5,2), '1000')", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting varchar to data type numeric.", false},
    {"DecimalSinPrecisionEsDeDieciocho", "CAST(1234567890123456789 AS decimal)", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting numeric to data type numeric.", false},
    {"ColumnaDecimalAUnaPrecisionMenor", "CAST(d * 1000 AS decimal(4,1))", nullptr, nullptr, 8115,
     "Arithmetic overflow error converting numeric to data type numeric.", true},
    // LIKE matches a money or decimal value's text: its scale's decimals.
    {"DecimalLikeSinDecimales", "CASE WHEN d LIKE '1.005' THEN 1 ELSE 0 END", "0", "integer", 0, nullptr, true},
    {"DecimalLikeConSuEscala", "CASE WHEN d LIKE '1.0050' THEN 1 ELSE 0 END", "1", "integer", 0, nullptr, true},
    {"DecimalNotLikeSinDecimales", "CASE WHEN d NOT LIKE '1.005' THEN 1 ELSE 0 END", "1", "integer", 0, nullptr, true},
    {"DineroLikeConDosDecimales", "CASE WHEN m LIKE '10.50' THEN 1 ELSE 0 END", "1", "integer", 0, nullptr, true},
    {"DineroLikeSinCeros", "CASE WHEN m LIKE '10.5' THEN 1 ELSE 0 END", "0", "integer", 0, nullptr, true},
    {"DineroLikeConComodin", "CASE WHEN m LIKE '10%' THEN 1 ELSE 0 END", "1", "integer", 0, nullptr, true},
    {"EnteroLikeSigueIgual", "CASE WHEN i LIKE '5' THEN 1 ELSE 0 END", "1", "integer", 0, nullptr, true},
    {"DecimalConvertidoLikeSinDecimales", "CASE WHEN CAST(5 AS decimal(10,2)) LIKE '5' THEN 1 ELSE 0 END", "0", "integer", 0,
     nullptr, false},
    {"DecimalConvertidoLikeConSuEscala", "CASE WHEN CAST(5 AS decimal(10,2)) LIKE '5.00' THEN 1 ELSE 0 END", "1", "integer", 0,
     nullptr, false},
    {"CocienteDeDineroLikeConDosDecimales", "CASE WHEN CAST(10 AS money) / 4 LIKE '2.50' THEN 1 ELSE 0 END", "1", "integer", 0,
     nullptr, false},
    {"ProductoDeDineroLikeSinCeros", "CASE WHEN m * 2 LIKE '21' THEN 1 ELSE 0 END", "0", "integer", 0, nullptr, true},
    {"CasoDecimalLikeConSuEscala", "CASE WHEN CASE WHEN i = 5 THEN 1 ELSE 2.5 END LIKE '1.0' THEN 1 ELSE 0 END", "1",
     "integer", 0, nullptr, true},
    // datetime keeps ticks of 1/300 s: .999 is the next second, .998 is .997.
    {"DatetimeRedondeaAlDiaSiguiente", "CAST('2024-01-01 23:59:59.999' AS datetime)", "2024-01-02 00:00:00", "text", 0, nullptr,
     false},
    {"DatetimeRedondeaAlTickDeAbajo", "CAST('2024-01-01 10:00:00.998' AS datetime)", "2024-01-01 10:00:00.997", "text", 0,
     nullptr, false},
    {"DatetimeRedondeaAlTickDeArriba", "CAST('2024-01-01 10:00:00.992' AS datetime)", "2024-01-01 10:00:00.993", "text", 0,
     nullptr, false},
    {"DatetimeRedondeaAlTickExacto", "CAST('2024-01-01 10:00:00.991' AS datetime)", "2024-01-01 10:00:00.990", "text", 0,
     nullptr, false},
    {"DatetimeRedondeaFueraDeRango", "CAST('9999-12-31 23:59:59.999' AS datetime)", nullptr, nullptr, 242,
     "The conversion of a varchar data type to a datetime data type resulted in an out-of-range value.", false},
    {"DatetimeEnUnTick", "CAST('2024-01-01 10:00:00.123' AS datetime)", "2024-01-01 10:00:00.123", "text", 0, nullptr, false},
};

// Holds no state: the test body makes what it needs, so the cases can run alone or in any order.
class RangoDeTipo : public ::testing::TestWithParam<CasoRango> {};

// Runs the expression down each path that can take it and checks the answer and what was left
// stored, then runs it once more as a plain query to check the error's number, which the paths'
// results are not asked for.
TEST_P(RangoDeTipo, ComoSqlServerPorCadaCamino)
{
    const CasoRango& c = GetParam();
    std::vector<Camino> caminos{Camino::Select, Camino::InsertSelect, Camino::Update};
    // A VALUES list has no FROM, so an expression such as i + 2147483647 could not find its column
    // there. The other three paths can read the source row.
    if (!c.columnas) {
        caminos.push_back(Camino::ValuesTexto);
        caminos.push_back(Camino::ValuesEnlazados);
    }
    for (const Camino camino : caminos) {
        const prueba::Resultado r = prueba::PorCamino(camino, QString::fromUtf8(c.expresion));
        // Names the path and its whole result in any failure below, since one test goes through up
        // to five paths and the bare comparison would not say which of them differed.
        SCOPED_TRACE(std::string(prueba::NombreCamino(camino)) + ": " + prueba::Describe(r).toStdString());
        if (c.numero == 0) {
            EXPECT_TRUE(r.error.isEmpty());
            EXPECT_EQ(r.valor, QString::fromUtf8(c.valor));
            // The class matters as much as the text: a sum that came back as the text 2147483647
            // would match in value and still be the wrong type.
            EXPECT_EQ(r.clase, QString::fromUtf8(c.clase));
            // One row read, inserted or updated, depending on the path. It catches a path that
            // gives the right value but writes nothing, or writes it twice.
            EXPECT_EQ(r.filas, 1);
        } else {
            // Contains, not equality, because the table keeps just the start of the message; for
            // 517 that is the sentence ending in "caused an overflow."
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error)));
            // A failed UPDATE must leave its row in place with the earlier value, so one row is
            // still there and reads "sin cambiar". The other paths begin with no row, so a failure
            // must leave none.
            if (camino == Camino::Update) {
                EXPECT_EQ(r.valor, QStringLiteral("sin cambiar"));
                EXPECT_EQ(r.filas, 1);
            } else {
                EXPECT_EQ(r.filas, 0);
            }
        }
    }
    // SQL Server's number, through the data layer.
    BasePrueba base;
    // FUENTE comes from this script. The query below needs it even for constant expressions, since
    // they too are selected from its row 1.
    base.ejecuta(QString::fromUtf8(prueba::kTablasCaminos));
    // Expects 0 for a query that succeeds, which is why `numero` is 0 in the cases that give a
    // value. The expression goes in with a single arg() call, so the % of a pattern such as LIKE
    // '10%' is not taken for another place marker.
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("SELECT %1 FROM FUENTE WHERE id = 1").arg(QString::fromUtf8(c.expresion))),
              c.numero);
}

// The last argument names each test after its case instead of its index, so one can be run alone
// with a filter such as Tabla/RangoDeTipo.ComoSqlServerPorCadaCamino/TinyintNegativo.
INSTANTIATE_TEST_SUITE_P(Tabla, RangoDeTipo, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoRango>& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- values written into typed columns

const char* const kTablaTipada =
    "CREATE TABLE Z (k int NOT NULL PRIMARY KEY, t tinyint NULL, i int NULL, f float NULL, dt datetime NULL, "
    "sd smalldatetime NULL)";

using Valor = prueba::ValorTipado;

// Column, literal, error number (0 when it is stored) and what the column then holds, as
// class:value. The same overflow has a different number by source: for smalldatetime the text
// '20790607' gives 242 but the day count 65536 gives 8115. Day counts start at 1900-01-01, so
// 45350 is 2024-03-01, and '01/03/2024' is read day first. '9999-12-31 23:59:59.998' falls to the
// last tick, .997, while .999 would round into the year 10000 and gives 242. Two tests walk this
// table, so a new line is checked by both.
const Valor kValores[] = {
    {"t", "256", 220, nullptr},
    {"t", "CAST(256 AS tinyint)", 220, nullptr},
    {"i", "2147483648", 8115, nullptr},
    {"i", "2147483647 + 1", 8115, nullptr},
    {"i", "CAST(2147483648 AS int)", 8115, nullptr},
    {"i", "2147483646 + 1", 0, "integer:2147483647"},
    {"dt", "CAST('99991231' AS datetime) + 1", 8115, nullptr},
    {"dt", "DATEADD(day, 1, '99991231')", 517, nullptr},
    {"dt", "'2024'", 0, "text:2024-01-01 00:00:00"},
    {"dt", "'2024-01-01 23:59:59.999'", 0, "text:2024-01-02 00:00:00"},
    {"dt", "'2024-01-01 10:00:00.998'", 0, "text:2024-01-01 10:00:00.997"},
    {"dt", "'2024-01-01 10:00:00.123'", 0, "text:2024-01-01 10:00:00.123"},
    {"dt", "'9999-12-31 23:59:59.999'", 242, nullptr},
    {"dt", "'9999-12-31 23:59:59.998'", 0, "text:9999-12-31 23:59:59.997"},
    {"dt", "CAST('2024' AS datetime)", 0, "text:2024-01-01 00:00:00"},
    {"sd", "'20790607'", 242, nullptr},
    {"sd", "'18991231'", 242, nullptr},
    {"sd", "'2079-06-06 23:59:30'", 242, nullptr},
    {"sd", "'2079-06-06 23:59:29'", 0, "text:2079-06-06 23:59:00"},
    {"sd", "'19000101'", 0, "text:1900-01-01 00:00:00"},
    {"sd", "'2024-03-01 10:20:29'", 0, "text:2024-03-01 10:20:00"},
    {"sd", "'2024-03-01 10:20:30'", 0, "text:2024-03-01 10:21:00"},
    {"sd", "'01/03/2024 10:20:45.5'", 0, "text:2024-03-01 10:21:00"},
    {"sd", "'2024'", 0, "text:2024-01-01 00:00:00"},
    {"sd", "45350", 0, "text:2024-03-01 00:00:00"},
    {"sd", "65536", 8115, nullptr},
    {"sd", "''", 0, "text:1900-01-01 00:00:00"},
    {"sd", "'abc'", 241, nullptr},
    {"f", "'1e309'", 8114, nullptr},
    {"f", "'-1e309'", 8114, nullptr},
    {"f", "'1.5e10'", 0, "real:15000000000.0000"},
};

// Each value by INSERT VALUES (bound and kept as text), INSERT ... SELECT
// and UPDATE.
TEST(ValoresEnSusRangos, CadaCaminoGuardaORechazaComoSqlServer)
{
    // Each line's literal is written into the SQL here, so expressions such as 2147483647 + 1 are
    // covered too; the recordset test further down has to pass over them.
    prueba::CompruebaCadaCamino(kTablaTipada, kValores);
}

// A literal of the table as the value a program assigns to a field: a text
// without its apostrophes, a whole number, a real; none for an expression.
std::optional<vb::Variant> ComoValorDeCampo(const QString& literal)
{
    // The inner apostrophe check keeps out an expression that merely begins and ends with one,
    // such as 'a' + 'b', which would otherwise lose its outer marks and pass as a text. '2024'
    // becomes the text 2024, not the number, so the column has to read it as a year.
    if (literal.startsWith(u'\'') && literal.endsWith(u'\'') && !literal.mid(1, literal.size() - 2).contains(u'\''))
        return vb::Variant(literal.mid(1, literal.size() - 2));
    bool entero = false;
    const qlonglong n = literal.toLongLong(&entero);
    if (entero)
        return vb::Variant(qint64(n));
    bool real = false;
    const double d = literal.toDouble(&real);
    if (real)
        return vb::Variant(d);
    // CAST(...), DATEADD(...) and sums such as 2147483646 + 1 end here, since neither parse takes
    // the whole text as a number.
    return std::nullopt;
}

// The same values assigned to a field of the recordset: a new row by
// AddNew and Update, and an existing one changed by Update.
TEST(ValoresEnSusRangos, AddNewYUpdateDelRecordsetGuardanORechazanComoSqlServer)
{
    // One database for the whole table of values. The rounds do not disturb each other because
    // each one works on a row with a key of its own.
    BasePrueba base;
    base.ejecuta(QString::fromUtf8(kTablaTipada));
    int k = 0;
    for (const Valor& v : kValores) {
        const std::optional<vb::Variant> valor = ComoValorDeCampo(QString::fromUtf8(v.literal));
        // A field is assigned a value, not SQL, so an expression has no counterpart on this path.
        if (!valor)
            continue;
        const QString col = QString::fromUtf8(v.columna);
        for (const bool nueva : {true, false}) {
            // Goes up for every round, AddNew and Update alike, so the primary key never repeats
            // and the queries below find this round's row and no other.
            ++k;
            SCOPED_TRACE(std::string(v.columna) + " = " + v.literal + (nueva ? " por AddNew" : " por Update"));
            // Update needs a row to change. Only the key is given, so the tested column starts as
            // null, and null is what must remain if the value is refused.
            if (!nueva)
                base.ejecuta(QStringLiteral("INSERT INTO Z (k) VALUES (%1)").arg(k));
            // Stays 0 when nothing throws, which matches `v.error` for the values that must be
            // stored.
            long numero = 0;
            // Covers everything from Open to Update, so a value may be refused either when the
            // field is assigned or when the row is written; the test asks only for the right
            // number and an unchanged table.
            try {
                ado::Recordset rs;
                // Opened by key with an optimistic lock so the row can be edited. In the AddNew
                // round no row has this key yet, so the set opens empty and still brings the
                // table's columns for the new row.
                rs.Open(QStringLiteral("SELECT * FROM Z WHERE k = %1").arg(k), base.conexion(), ado::adOpenDynamic,
                        ado::adLockOptimistic);
                if (nueva) {
                    rs.AddNew();
                    // The key is NOT NULL, so without it the insert would fail for that reason and
                    // hide the answer about the tested column.
                    rs.Fields(QStringLiteral("k")).setValue(vb::Variant(k));
                }
                rs.Fields(col).setValue(*valor);
                rs.Update();
            } catch (const vb::ErrorVB&) {
                // An exception with no entry in the connection's Errors gives -1, a number no line
                // of the table expects, so it fails the test instead of passing for a success.
                numero = base.conexion().Errors().Count() > 0 ? base.conexion().Errors().Item(0).NativeError : -1;
            }
            EXPECT_EQ(numero, v.error);
            // Reads the database by its path and not through the recordset, so it sees what was
            // stored, with its class, and not a value the recordset may still hold.
            const QStringList leido = FilasCrudas(base.ruta(), QStringLiteral("SELECT %1 FROM Z WHERE k = %2").arg(col).arg(k));
            // After a refusal, AddNew must leave no row at all and Update must leave the null it
            // started from. For t = 256 that means an empty list in the first round and "null:" in
            // the second.
            const QStringList esperado = v.error ? (nueva ? QStringList{} : QStringList{QStringLiteral("null:")})
                                                 : QStringList{QString::fromUtf8(v.guardado)};
            EXPECT_EQ(leido.join(u';').toStdString(), esperado.join(u';').toStdString());
        }
    }
}

// A date column compared with a year alone: that year's first day, with the
// text as written (bound by the data layer) and as a subquery's value.
TEST(ValoresEnSusRangos, FechaComparadaConUnAnioSolo)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE F (k int NOT NULL PRIMARY KEY, FECHA datetime NULL, SD smalldatetime NULL)"));
    // One row a minute before 2024 begins, one at its first instant and one in the middle of it,
    // so a comparison that is off at either side of the limit changes the keys found.
    base.ejecuta(QStringLiteral("INSERT INTO F (k, FECHA, SD) VALUES (1, '20231231 23:59', '20231231 23:59'), "
                                "(2, '20240101', '20240101'), (3, '20240601', '20240601')"));
    struct Caso {
        const char* condicion;
        const char* claves;
    };
    // '2023' in the IN list is 2023-01-01, which no row holds, so only row 2 matches; a reading as
    // "any day of that year" would bring row 1 as well. The subquery forms matter because the text
    // reaches the comparison as a computed value, not as a literal beside the column.
    const Caso casos[] = {
        {"FECHA >= '2024'", "2,3"},   {"FECHA < '2024'", "1"},      {"FECHA = '2024'", "2"},
        {"FECHA >= (SELECT '2024')", "2,3"}, {"FECHA BETWEEN '2024' AND '2025'", "2,3"},
        {"FECHA IN ('2024', '2023')", "2"}, {"SD >= '2024'", "2,3"},  {"SD = (SELECT '2024')", "2"},
    };
    for (const Caso& c : casos) {
        QStringList ks;
        ado::Recordset rs;
        // The order by key makes the joined keys comparable with `claves` as plain text.
        rs.Open(QStringLiteral("SELECT k FROM F WHERE %1 ORDER BY k").arg(QString::fromUtf8(c.condicion)), base.conexion());
        for (; !rs.EOF_(); rs.MoveNext())
            ks << rs.Fields().Item(0).Value().toString();
        EXPECT_EQ(ks.join(u',').toStdString(), c.claves) << c.condicion;
    }
}

// A date column compared with a text: the text is read in the column's type
// first, so it finds the row that type stored for the same text (datetime's
// tick, smalldatetime's minute), as SQL Server converts it.
TEST(ValoresEnSusRangos, FechaComparadaConElTextoQueLaGuardo)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE F (k int NOT NULL PRIMARY KEY, FECHA datetime NULL, SD smalldatetime NULL)"));
    // What gets stored is not what is written: row 1 keeps .007 and 10:20, row 2 keeps .997 and
    // 10:21, and row 3 moves on to 2024-01-02 00:00:00. Its null SD must not match any of the SD
    // conditions.
    base.ejecuta(QStringLiteral("INSERT INTO F (k, FECHA, SD) VALUES (1, '2024-01-01 10:00:00.005', '2024-03-01 10:20:29'), "
                                "(2, '2024-01-01 10:00:00.998', '2024-03-01 10:20:30'), (3, '2024-01-01 23:59:59.999', NULL)"));
    struct Caso {
        const char* condicion;
        const char* claves;
    };
    // The text goes through the same rounding as the stored value. '.006' becomes the tick .007,
    // so > leaves row 1 out; compared as written, .007 would be greater and row 1 would appear.
    // Likewise '10:20:29' and '10:20' both become the minute 10:20 and find row 1.
    const Caso casos[] = {
        {"FECHA = '2024-01-01 10:00:00.005'", "1"},
        {"FECHA = '2024-01-01 10:00:00.007'", "1"},
        {"FECHA <> '2024-01-01 10:00:00.005'", "2,3"},
        {"FECHA = '2024-01-01 10:00:00.998'", "2"},
        {"FECHA IN ('2024-01-01 10:00:00.998', '2024-01-01 23:59:59.999')", "2,3"},
        {"FECHA = '2024-01-02'", "3"},
        {"FECHA > '2024-01-01 10:00:00.006'", "2,3"},
        {"SD = '2024-03-01 10:20:29'", "1"},
        {"SD = '2024-03-01 10:20:30'", "2"},
        {"SD = '2024-03-01 10:20'", "1"},
    };
    for (const Caso& c : casos) {
        QStringList ks;
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT k FROM F WHERE %1 ORDER BY k").arg(QString::fromUtf8(c.condicion)), base.conexion());
        for (; !rs.EOF_(); rs.MoveNext())
            ks << rs.Fields().Item(0).Value().toString();
        // Compared as one text, so a missing key, an extra one or an empty result shows up whole
        // in the failure, next to the condition that gave it.
        EXPECT_EQ(ks.join(u',').toStdString(), c.claves) << c.condicion;
    }
}

// A datetime's milliseconds through the recordset: read from a column and
// from an expression, written back by AddNew, and kept when Update changes
// another field of their row.
TEST(ValoresEnSusRangos, ElRecordsetConservaLosMilisegundosDeUnaFecha)
{
    BasePrueba base;
    // The milliseconds used in this test, .123 and .457, are already ticks of datetime, so they
    // must come back unchanged. One between ticks, such as .124, would be stored as .123 and could
    // not tell rounding from loss.
    base.ejecuta(QStringLiteral("CREATE TABLE F (k int NOT NULL PRIMARY KEY, FECHA datetime NULL, N int NULL)\n"
                                "INSERT INTO F (k, FECHA, N) VALUES (1, '2024-03-01 10:20:30.123', 0)"));
    {
        ado::Recordset expresion;
        expresion.Open(QStringLiteral("SELECT CAST('2024-03-01 10:20:30.457' AS datetime) AS v"), base.conexion());
        // An expression has no table column behind it to declare its type, so the milliseconds are
        // checked here apart from the column's.
        EXPECT_EQ(expresion.Fields(0L).Value().toDateTime().time().msec(), 457);
    }
    ado::Recordset rs;
    // A single updatable set serves for reading the date, changing its row and adding another, as
    // a program would use it.
    rs.Open(QStringLiteral("SELECT k, FECHA, N FROM F"), base.conexion(), ado::adOpenKeyset, ado::adLockOptimistic);
    // Kept before AddNew, because from then on FECHA names the new row's field and not the one
    // read here.
    const vb::Variant leida = rs.Fields(QStringLiteral("FECHA")).Value();
    EXPECT_EQ(leida.toDateTime().time().msec(), 123);
    // Only N changes, but the date must survive the row's Update: if it were written back cut to
    // seconds, row 1 would read 10:20:30 in the last check.
    rs.Fields(QStringLiteral("N")).setValue(vb::Variant(1));
    rs.Update();
    rs.AddNew();
    rs.Fields(QStringLiteral("k")).setValue(vb::Variant(2));
    // Writes back the value exactly as the recordset gave it, closing the round trip: milliseconds
    // lost on reading or on writing would both show in row 2.
    rs.Fields(QStringLiteral("FECHA")).setValue(leida);
    rs.Update();
    rs.Close();
    // Row 1 shows the new N beside its untouched date, and row 2 the copied date with N null
    // because it was never assigned. Being read from the database's path, the dates are the stored
    // texts, not the recordset's.
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT k, FECHA, N FROM F ORDER BY k")),
              (QStringList{QStringLiteral("integer:1|text:2024-03-01 10:20:30.123|integer:1"),
                           QStringLiteral("integer:2|text:2024-03-01 10:20:30.123|null:")}));
}

}  // namespace
