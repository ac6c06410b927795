// T-SQL texts run on SQLite through the translation: each case gives the rows
// SQL Server returns for the same text on the same data.

#include "base_prueba.h"

#include "platform/vb/error.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One row of a table of cases. The name becomes the last part of the test's name, so gtest needs
// it unique within its table and made only of letters, digits and underscores. Both texts are
// UTF-8, as accented letters appear in the queries and in the expected rows, and a null value is
// written as the word NULL.
struct Caso {
    const char* nombre;
    const char* tsql;
    const char* filas;  // rows joined by ";", values by "|"
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Caso.
// Without it a failing parameter would be printed as the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nombre; }

// gtest builds a new fixture object for each case, and SetUp loads the schema again. That is why
// cases may delete rows, empty CLIENTES or add columns while others still count on its four rows
// and on 5 as the next identity.
class Resultados : public ::testing::TestWithParam<Caso> {
protected:
    // The schema goes in through Ejecuta, the call that also runs the cases, so it is read as
    // T-SQL and not as native SQLite text. A broken translation of its statements can therefore
    // fail every case of this fixture at once.
    void SetUp() override { base.Ejecuta(QString::fromUtf8(prueba::kEsquema)); }
    prueba::BaseSqlite base;
};

// A single body serves the five tables instantiated below; a new behaviour needs only a new row in
// one of them.
TEST_P(Resultados, FilasComoSqlServer)
{
    const Caso& c = GetParam();
    QStringList filas;
    // Catching the error here puts its number and description into the failure message. FAIL also
    // returns from the test, so the comparison below is not made with an empty list.
    try {
        filas = base.Ejecuta(QString::fromUtf8(c.tsql));
    } catch (const vb::ErrorVB& e) {
        FAIL() << e.Number << " " << e.Description.toStdString();
    }
    // The whole result is compared as one text, so the order of rows counts: a query that returns
    // different rows should fix it with ORDER BY. Converting to std::string makes gtest print both
    // sides legibly, and the T-SQL is added to the message.
    EXPECT_EQ(filas.join(QLatin1Char(';')).toStdString(), std::string(c.filas)) << c.tsql;
}

// Replaces gtest's default suffix, the index of the parameter, so that a case keeps its name when
// rows are inserted before it and can be picked with a filter.
std::string Nombre(const ::testing::TestParamInfo<Caso>& i) { return i.param.nombre; }

// TOP has to act after the ordering and the filter. With 'C4' left out three rows remain, and 50
// percent of 3 is 1.5, which rounds up to 2 rows. Inside a subquery the limit belongs to the
// subquery alone. In the last case the bracketed NOLOCK after the table is a hint even without
// WITH, and not a list of arguments.
const Caso kTop[] = {
    {"TopN", "SELECT TOP 2 CODIGO FROM CLIENTES with(nolock) ORDER BY CODIGO", "C1;C2"},
    {"TopEntreParentesis", "SELECT TOP (1) CODIGO FROM dbo.CLIENTES WITH (NOLOCK, READUNCOMMITTED) ORDER BY CODIGO DESC", "C4"},
    {"TopPorcentajeRedondeaArriba", "SELECT TOP 50 PERCENT CODIGO FROM CLIENTES WHERE CODIGO <> 'C4' ORDER BY CODIGO", "C1;C2"},
    {"TopEnSubconsulta", "SELECT CODIGO FROM CLIENTES WHERE ID = (SELECT TOP 1 ID FROM CLIENTES ORDER BY ID DESC)", "C4"},
    {"TopAsteriscoConFiltro", "select top 1 * from CLIENTES  with(nolock)  where CODIGO > 'C2' order by CODIGO",
     "3|C3|NULL|0|0|2026-11-30 10:00:00.250|NULL"},
    {"SugerenciaAntigua", "SELECT COUNT(*) FROM CLIENTES (NOLOCK)", "4"},
};
// The prefix tells apart the instantiations of the same fixture and must differ in each; this one
// yields names such as Top/Resultados.FilasComoSqlServer/TopN.
INSTANTIATE_TEST_SUITE_P(Top, Resultados, ::testing::ValuesIn(kTop), Nombre);

// The meaning of + depends on the types: CODIGO + RAZON_SOCIAL joins, ID + [NUMERO ASIENTO] adds 1
// + 7, and '1' + 2 is 3 because the number takes precedence over the text. LEN counts characters
// without trailing blanks, so 'ñandú' is 5 although it takes 7 bytes in UTF-8. SUBSTRING from 0
// for 2 covers positions 0 and 1, and only 1 exists, hence 'a'. STR fills with asterisks when the
// integer part does not fit, and its default width is 10. ROUND(1.005, 2) must give 1.01, though
// the nearest double lies just below 1.005.
const Caso kTextos[] = {
    {"IsNull", "SELECT ISNULL(RAZON_SOCIAL, 'sin nombre') FROM CLIENTES WHERE CODIGO = 'C3'", "sin nombre"},
    {"TextoMasTexto", "SELECT 'a' + 'b'", "ab"},
    {"ColumnaMasLiteral", "select CODIGO + '-' + RAZON_SOCIAL from CLIENTES where CODIGO = 'C1'", "C1-Álvarez"},
    {"ColumnaTextoMasColumnaTexto", "SELECT CODIGO + RAZON_SOCIAL FROM CLIENTES WHERE CODIGO = 'C2'", "C2Ñandú"},
    {"ColumnaNumeroMasColumnaNumero", "SELECT ID + [NUMERO ASIENTO] FROM CLIENTES WHERE CODIGO = 'C1'", "8"},
    {"NumeroMasNumero", "SELECT 1 + 2 * 3", "7"},
    {"TextoNumericoMasNumero", "SELECT '1' + 2", "3"},
    {"TextoMasNulo", "SELECT 'a' + NULL", "NULL"},
    {"ConcatenaAntesQueMultiplicar", "SELECT 'x' + CONVERT(varchar(10), 2 * 3)", "x6"},
    {"LenSinBlancosFinales", "SELECT LEN('ab  '), LEN('  ab'), LEN(N'ñandú'), LEN('')", "2|4|5|0"},
    {"CharIndex", "SELECT CHARINDEX('B', 'abc'), CHARINDEX('x', 'abc'), CHARINDEX('a', 'banana', 3)", "2|0|4"},
    {"LeftRightSubstring", "SELECT left('abcdef', 3), RIGHT('abcdef', 2), SUBSTRING('abcdef', 2, 3), substring('abc', 0, 2)",
     "abc|ef|bcd|a"},
    {"Trims", "SELECT '[' + LTRIM(RTRIM('  x  ')) + ']'", "[x]"},
    {"ReplicateSpace", "SELECT REPLICATE('0', 3) + '7', SPACE(2) + 'x'", "0007|  x"},
    {"Str", "SELECT STR(123.456, 8, 2), STR(12345, 3), STR(2.5)", "  123.46|***|         3"},
    {"MayusculasConAcentos", "SELECT UPPER('ñandú'), LOWER('ÁRBOL')", "ÑANDÚ|árbol"},
    {"ReplaceIgnoraMayusculas", "SELECT REPLACE('Abc abc', 'B', 'x')", "Axc axc"},
    {"RoundLejosDelCero", "SELECT ROUND(2.5, 0), ROUND(-2.5, 0), ROUND(1234.5678, -2), ROUND(1.005, 2), ABS(-3)",
     "3|-3|1200|1.01|3"},
    {"NombreEntreCorchetes", "SELECT [NUMERO ASIENTO] FROM CLIENTES WHERE [CODIGO] = 'C1'", "7"},
    {"AliasConIgual", "Select importe = CASE CODIGO when 'C1' THEN SALDO * -1 ELSE SALDO END FROM CLIENTES WHERE CODIGO = 'C1'",
     "-10.5"},
    {"ComillasProtegenElTexto", "SELECT 'with(nolock) TOP 5 dbo.x + [y]' AS t", "with(nolock) TOP 5 dbo.x + [y]"},
    {"Comentarios", "SELECT 1 -- uno\n /* dos\n */ + 1", "2"},
    {"DuenoYBaseQuitados", "SELECT COUNT(*) FROM reparto.dbo.CLIENTES c, reparto..CLIENTES d WHERE c.ID = d.ID", "4"},
};
INSTANTIATE_TEST_SUITE_P(Textos, Resultados, ::testing::ValuesIn(kTextos), Nombre);

// Equality ignores case and trailing blanks but not accents, for literals, columns and function
// results alike. Order is alphabetical and not by bytes: in UTF-8 bytes 'Nube' would come before
// 'Álvarez', while here Á sorts with A and Ñ follows N. In the LIKE case 'álv%' finds Álvarez and
// '[m-n]_be' finds Nube, which makes 2.
const Caso kComparaciones[] = {
    {"LiteralesIgnoranMayusculasYBlancos", "SELECT CASE WHEN 'abc' = 'ABC ' THEN 1 ELSE 0 END", "1"},
    {"ColumnaIgnoraMayusculas", "SELECT CODIGO FROM CLIENTES WHERE RAZON_SOCIAL = 'ÁLVAREZ  '", "C1"},
    {"AcentosCuentan", "SELECT COUNT(*) FROM CLIENTES WHERE RAZON_SOCIAL = 'Alvarez'", "0"},
    {"FuncionIgnoraMayusculas", "SELECT COUNT(*) FROM CLIENTES WHERE UPPER(RAZON_SOCIAL) = 'nube'", "1"},
    {"OrdenConEnie", "SELECT RAZON_SOCIAL FROM CLIENTES WHERE RAZON_SOCIAL IS NOT NULL ORDER BY RAZON_SOCIAL",
     "Álvarez;Nube;Ñandú"},
    {"Like", "SELECT COUNT(*) FROM CLIENTES WHERE RAZON_SOCIAL LIKE 'álv%' OR RAZON_SOCIAL LIKE '[m-n]_be'", "2"},
    {"BitConTexto", "SELECT CODIGO FROM CLIENTES WHERE Dada_De_Baja = '1' ORDER BY CODIGO", "C2;C4"},
    {"BitConNumero", "SELECT COUNT(*) FROM CLIENTES WHERE Dada_De_Baja = 0", "2"},
};
INSTANTIATE_TEST_SUITE_P(Comparaciones, Resultados, ::testing::ValuesIn(kComparaciones), Nombre);

// Dates are kept as text, with milliseconds only when they are not zero, so a literal must be
// brought to that form before it is compared; with slashes it is read day first. Adding months or
// years stops at the last day of the month: 31/01/2026 plus one month is 28/02/2026. DATEDIFF
// counts boundaries crossed, not time elapsed, so one second from 10:00:59 to 10:01:00 is 1
// minute. Its weeks turn between Saturday 12 and Sunday 13 December, whereas DATEPART gives Monday
// the 14th as weekday 1.
const Caso kFechas[] = {
    {"FormaGuardada", "SELECT FECHA_ALTA FROM CLIENTES ORDER BY CODIGO",
     "2026-12-14 08:05:09;2026-12-01 00:00:00;2026-11-30 10:00:00.250;NULL"},
    {"ComparaDiaMesAnio", "SELECT CODIGO FROM CLIENTES WHERE FECHA_ALTA >= '01/12/2026' AND FECHA_ALTA < '15/12/2026' ORDER BY CODIGO",
     "C1;C2"},
    {"ComparaAnioMesDia", "SELECT CODIGO FROM CLIENTES WHERE FECHA_ALTA = '20261201'", "C2"},
    {"ComparaHoraCorta", "SELECT CODIGO FROM CLIENTES WHERE FECHA_ALTA < '30/11/26 10:01'", "C3"},
    {"Between", "SELECT COUNT(*) FROM CLIENTES WHERE FECHA_ALTA BETWEEN '30/11/2026' AND '01/12/2026'", "2"},
    {"FuncionDeFechaConLiteral", "SELECT CODIGO FROM CLIENTES WHERE DBO.FN_SOLO_FECHA(FECHA_ALTA) = '14/12/2026'", "C1"},
    {"Convert103", "SELECT CONVERT(NVARCHAR, FECHA_ALTA, 103) FROM CLIENTES WHERE CODIGO = 'C1'", "14/12/2026"},
    {"ConvertEstilos",
     "SELECT CONVERT(varchar(8), FECHA_ALTA, 108), CONVERT(varchar, FECHA_ALTA, 112), CONVERT(varchar(19), FECHA_ALTA, 120), "
     "CONVERT(varchar, FECHA_ALTA, 101), CONVERT(varchar, FECHA_ALTA, 102), CONVERT(varchar, FECHA_ALTA, 104), "
     "CONVERT(varchar, FECHA_ALTA, 105), CONVERT(varchar, FECHA_ALTA, 23), CONVERT(varchar, FECHA_ALTA, 3) "
     "FROM CLIENTES WHERE CODIGO = 'C1'",
     "08:05:09|20261214|2026-12-14 08:05:09|12/14/2026|2026.12.14|14.12.2026|14-12-2026|2026-12-14|14/12/26"},
    {"ConvertADatetime", "SELECT CONVERT(datetime, '14/12/2026', 103), CONVERT(datetime, '12/14/2026', 101), CAST('20261214' AS datetime)",
     "2026-12-14 00:00:00|2026-12-14 00:00:00|2026-12-14 00:00:00"},
    {"ConvertANumeros", "SELECT CONVERT(INT, '42'), CONVERT(int, 2.9), CAST('12.50' AS decimal(10, 2)), CAST(7 AS varchar(5)) + 'x'",
     "42|2|12.5|7x"},
    {"DateAdd",
     "SELECT DATEADD(day, 1, '2026-12-31'), DATEADD(month, 1, '31/01/2026'), DATEADD(hh, -1, '2026-12-14 00:30:00'), "
     "DATEADD(yy, 1, '29/02/2024')",
     "2027-01-01 00:00:00|2026-02-28 00:00:00|2026-12-13 23:30:00|2025-02-28 00:00:00"},
    {"DateDiffCuentaLimites",
     "SELECT DATEDIFF(day, '2026-12-31 23:59', '2027-01-01 00:01'), DATEDIFF(year, '31/12/2026', '01/01/2027'), "
     "DATEDIFF(month, '31/01/2026', '01/03/2026'), DATEDIFF(week, '12/12/2026', '13/12/2026'), "
     "DATEDIFF(minute, '2026-12-14 10:00:59', '2026-12-14 10:01:00')",
     "1|1|2|1|1"},
    {"DatePartYAnioMesDia",
     "SELECT DATEPART(weekday, '14/12/2026'), DATEPART(dayofyear, '2026-02-01'), YEAR(FECHA_ALTA), MONTH(FECHA_ALTA), DAY(FECHA_ALTA) "
     "FROM CLIENTES WHERE CODIGO = 'C1'",
     "1|32|2026|12|14"},
    {"FechaMasYMenosDias", "SELECT FECHA_ALTA + 1, FECHA_ALTA - 2, SALDO - 0.5, 10 - 2 - 3 FROM CLIENTES WHERE CODIGO = 'C2'",
     "2026-12-02 00:00:00|2026-11-29 00:00:00|19.5|5"},
};
INSTANTIATE_TEST_SUITE_P(Fechas, Resultados, ::testing::ValuesIn(kFechas), Nombre);

// Statements may follow one another with no separator, so the end of each is found from the
// grammar, and the END of a CASE must not close a block. Conditions are answered while the batch
// runs: the second IF on ZONA adds the column and the third must already see it, or the repeated
// ALTER would fail. An identity added to a filled table numbers the rows by insertion and not by
// key: B gets 1 although A sorts first, C gets 3, and D gets 4 even after A is deleted. An INSERT
// without a column list leaves the identity out of the values.
const Caso kLotes[] = {
    {"SentenciasPorLinea",
     "UPDATE CLIENTES SET SALDO = 1 WHERE CODIGO = 'C1'\nUPDATE CLIENTES SET SALDO = SALDO + 2 WHERE CODIGO = 'C1'\n"
     "SELECT SALDO FROM CLIENTES WHERE CODIGO = 'C1'",
     "3"},
    {"GoYPuntoYComa", "DELETE CLIENTES WHERE CODIGO = 'C4'\nGO\nDELETE FROM CLIENTES WHERE CODIGO = 'C3';SELECT COUNT(*) FROM CLIENTES",
     "2"},
    {"InsertSelectUnion",
     "INSERT INTO CLIENTES (CODIGO, RAZON_SOCIAL)\nSELECT 'X' + CODIGO, RAZON_SOCIAL FROM CLIENTES WHERE CODIGO = 'C1'\n"
     "UNION ALL\nSELECT 'Y' + CODIGO, RAZON_SOCIAL FROM CLIENTES WHERE CODIGO = 'C2'\nSELECT CODIGO FROM CLIENTES WHERE ID > 4 ORDER BY ID",
     "XC1;YC2"},
    {"Identidad", "INSERT INTO CLIENTES (CODIGO) VALUES ('C9')\nSELECT @@IDENTITY AS ID, SCOPE_IDENTITY()", "5|5"},
    {"IdentidadPorFila", "INSERT INTO CLIENTES (CODIGO) VALUES ('C9')\nSELECT @@IDENTITY AS ID FROM CLIENTES WHERE CODIGO < 'C3'",
     "5;5"},
    {"SelectIntoTemporal",
     "IF OBJECT_ID('tempdb..#t') IS NOT NULL DROP TABLE #t\nSELECT CODIGO, SALDO INTO #t FROM CLIENTES WHERE ID < 3\n"
     "SELECT COUNT(*), SUM(SALDO) FROM #t\nDROP TABLE #t",
     "2|30.5"},
    {"TemporalDeclarada",
     "CREATE TABLE #aux (COD varchar(10), FECHA datetime)\nINSERT INTO #aux VALUES ('x', '01/02/2026')\n"
     "SELECT COD, FECHA FROM #aux WHERE FECHA = '2026-02-01'",
     "x|2026-02-01 00:00:00"},
    {"IfNotExistsInserta",
     "if not exists(select CODIGO from CLIENTES where CODIGO = 'C5') INSERT INTO CLIENTES (CODIGO) VALUES ('C5')\n"
     "if not exists(select CODIGO from CLIENTES where CODIGO = 'C5') INSERT INTO CLIENTES (CODIGO) VALUES ('C5')\n"
     "SELECT COUNT(*) FROM CLIENTES WHERE CODIGO = 'C5'",
     "1"},
    {"IfExistsElseConBloques",
     "IF EXISTS (SELECT 1 FROM CLIENTES WHERE CODIGO = 'ZZ')\nBEGIN\n  UPDATE CLIENTES SET SALDO = 0\nEND\nELSE\nBEGIN\n"
     "  UPDATE CLIENTES SET SALDO = 99 WHERE CODIGO = 'C1'\n  UPDATE CLIENTES SET SALDO = 98 WHERE CODIGO = 'C2'\nEND\n"
     "SELECT SALDO FROM CLIENTES WHERE CODIGO IN ('C1', 'C2') ORDER BY CODIGO",
     "99;98"},
    {"Deshace",
     "BEGIN TRANSACTION\nINSERT INTO CLIENTES (CODIGO) VALUES ('C7')\nROLLBACK TRANSACTION\nSELECT COUNT(*) FROM CLIENTES",
     "4"},
    {"Confirma", "BEGIN TRAN\nUPDATE CLIENTES SET SALDO = 5 WHERE CODIGO = 'C3'\nCOMMIT TRAN\nSELECT SALDO FROM CLIENTES WHERE CODIGO = 'C3'",
     "5"},
    {"CaseConEndNoCortaLaSentencia",
     "SELECT CASE WHEN SALDO > 15 THEN 'alto'\nELSE 'bajo' END\nFROM CLIENTES WHERE CODIGO = 'C2'", "alto"},
    {"ColumnaAgregadaSoloDondeFalta",
     "IF COL_LENGTH('dbo.CLIENTES', 'saldo') IS NULL ALTER TABLE CLIENTES ADD SALDO money NULL\n"
     "IF COL_LENGTH('CLIENTES', 'ZONA') IS NULL ALTER TABLE CLIENTES ADD ZONA varchar(4) NULL\n"
     "IF COL_LENGTH('CLIENTES', 'ZONA') IS NULL ALTER TABLE CLIENTES ADD ZONA varchar(4) NULL\n"
     "SELECT COL_LENGTH('CLIENTES', 'zona') IS NOT NULL, COL_LENGTH('NO_EXISTE', 'ZONA') IS NULL",
     "1|1"},
    {"AlterTableAgregaColumnas",
     "ALTER TABLE CLIENTES ADD OBS varchar(5) NULL, VENCE smalldatetime NULL\nUPDATE CLIENTES SET OBS = 'ok', VENCE = '31/12/2026' "
     "WHERE CODIGO = 'C1'\nSELECT OBS, VENCE FROM CLIENTES WHERE OBS = 'OK'",
     "ok|2026-12-31 00:00:00"},
    {"AlterTableAgregaIdentidad",
     "CREATE TABLE ZONAS (COD varchar(4) NOT NULL PRIMARY KEY, NOMBRE varchar(20) NULL)\n"
     "INSERT INTO ZONAS (COD) VALUES ('B')\nINSERT INTO ZONAS (COD) VALUES ('A')\n"
     "ALTER TABLE ZONAS ADD NUMERO int IDENTITY(1,1) NOT NULL\nINSERT INTO ZONAS (COD) VALUES ('C')\n"
     "DELETE ZONAS WHERE COD = 'A'\nINSERT INTO ZONAS (COD, NOMBRE) VALUES ('D', 'x')\nSELECT COD, NUMERO FROM ZONAS ORDER BY NUMERO",
     "B|1;C|3;D|4"},
    {"VistaConTop",
     "CREATE VIEW dbo.V_PRIMEROS AS SELECT TOP 100 PERCENT CODIGO FROM CLIENTES WITH(NOLOCK) ORDER BY CODIGO\n"
     "GO\nSELECT COUNT(*) FROM V_PRIMEROS",
     "4"},
    {"VistaConservaLasComparaciones",
     "CREATE VIEW V_CLIENTES AS SELECT CODIGO, RAZON_SOCIAL AS NOMBRE, FECHA_ALTA AS FECHA FROM dbo.CLIENTES\n"
     "SELECT CODIGO FROM V_CLIENTES WHERE NOMBRE = 'nube' OR FECHA = '20261201' ORDER BY CODIGO",
     "C2;C4"},
    {"TopEnSubconsultaIn",
     "SELECT CODIGO FROM CLIENTES WHERE CODIGO IN (SELECT TOP 2 CODIGO FROM CLIENTES ORDER BY CODIGO DESC) ORDER BY CODIGO",
     "C3;C4"},
    {"InsertSinColumnasSaltaIdentidad",
     "INSERT INTO CLIENTES SELECT CODIGO + 'X', RAZON_SOCIAL, SALDO, Dada_De_Baja, FECHA_ALTA, [NUMERO ASIENTO] FROM CLIENTES "
     "WHERE CODIGO = 'C1'\nINSERT INTO CLIENTES VALUES ('C6', 'Oso', 1, 0, NULL, NULL)\nSELECT ID, CODIGO FROM CLIENTES WHERE ID > 4",
     "5|C1X;6|C6"},
    {"IndiceYBorrados",
     "CREATE UNIQUE NONCLUSTERED INDEX IX_CLIENTES_RAZON ON dbo.CLIENTES (RAZON_SOCIAL ASC) INCLUDE (SALDO) WITH (FILLFACTOR = 90) ON [PRIMARY]\n"
     "CREATE VIEW V1 AS SELECT CODIGO FROM CLIENTES\nDROP VIEW V1\nDROP INDEX CLIENTES.IX_CLIENTES_RAZON\n"
     "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('V1', 'IX_CLIENTES_RAZON')",
     "0"},
    {"NewId", "SELECT LEN(NEWID()), CASE WHEN NEWID() = NEWID() THEN 1 ELSE 0 END", "36|0"},
    {"Truncate", "TRUNCATE TABLE CLIENTES\nSELECT COUNT(*) FROM CLIENTES", "0"},
};
INSTANTIATE_TEST_SUITE_P(Lotes, Resultados, ::testing::ValuesIn(kLotes), Nombre);

// Pasos of a batch, as the ADO layer sees them.
TEST(Pasos, TransaccionEnTresPasos)
{
    // Only the translation is called, with no database, so the tables named here need not exist.
    // The lines end in CR LF, unlike the batches above.
    const auto lote = sqlsrv::Traduce(QStringLiteral(
        "BEGIN TRANSACTION\r\nUPDATE MV_VIAJES SET ANULADO = 1 WHERE TC = 'VJ'\r\nCOMMIT TRANSACTION"));
    // ASSERT and not EXPECT, because the lines below index the steps and would read past the end
    // if there were fewer.
    ASSERT_EQ(lote.pasos.size(), 3u);
    EXPECT_EQ(lote.pasos[0].tipo, sqlsrv::Paso::Tipo::Inicia);
    EXPECT_EQ(lote.pasos[1].tipo, sqlsrv::Paso::Tipo::Sentencia);
    EXPECT_EQ(lote.pasos[2].tipo, sqlsrv::Paso::Tipo::Confirma);
}

// An IF is one step that carries its branches inside it, so whoever runs the batch asks the
// question first and then runs only one of the two lists.
TEST(Pasos, SiConSinoYConsultaExists)
{
    const auto lote = sqlsrv::Traduce(QStringLiteral(
        "if exists(select idunidad from v_ta_unidad where idunidad = 'KG') UPDATE v_ta_unidad SET x = 1 ELSE "
        "INSERT INTO v_ta_unidad (idunidad) VALUES ('KG')"));
    ASSERT_EQ(lote.pasos.size(), 1u);
    const sqlsrv::Paso& si = lote.pasos[0];
    EXPECT_EQ(si.tipo, sqlsrv::Paso::Tipo::Si);
    // The condition becomes a query of its own that yields a value. The text after WHEN is matched
    // in lower case, so this also checks that the keywords of the condition keep their spelling.
    EXPECT_TRUE(si.sql.startsWith(QLatin1String("SELECT CASE WHEN exists(select"))) << si.sql.toStdString();
    ASSERT_EQ(si.entonces.size(), 1u);
    ASSERT_EQ(si.sino.size(), 1u);
    EXPECT_TRUE(si.sino[0].sql.startsWith(QLatin1String("INSERT INTO")));
}

TEST(Pasos, TextoTraducido)
{
    const auto lote = sqlsrv::Traduce(
        QStringLiteral("SELECT TOP 5 * FROM dbo.V_MV_CPTE  with(nolock)  WHERE TC = N'FC' ORDER BY ID"));
    ASSERT_EQ(lote.pasos.size(), 1u);
    // The only exact check of the translated text: TOP 5 moves to the end as LIMIT 5, the owner
    // and the hint go, the N before the literal is dropped, and the double blanks become one.
    EXPECT_EQ(lote.pasos[0].sql.toStdString(), "SELECT * FROM V_MV_CPTE WHERE TC = 'FC' ORDER BY ID LIMIT 5");
}

// Every rewrite walks the statement's brackets recursively: a statement of
// thousands of them is error 102, not a crash; a deep but sane one reads.
TEST(Anidamiento, DemasiadosNivelesSonElError102)
{
    // Brackets and CASE nest by different syntax, so both are tried. 201 levels must already be
    // refused while the 150 brackets at the end are accepted, which puts the limit between those
    // two; 25000 checks that the refusal comes before deep recursion can exhaust the stack.
    for (const char* abre : {"(", "CASE WHEN 1=1 THEN "}) {
        const QString cierra = QLatin1String(abre) == QLatin1String("(") ? QStringLiteral(")") : QStringLiteral(" END");
        for (const int niveles : {201, 25000}) {
            QString sql = QStringLiteral("SELECT ");
            // One CASE level takes 19 characters to open and 4 to close, 23 in all, so 25 per
            // level also leaves room for the SELECT and the 1.
            sql.reserve(niveles * 25);
            for (int i = 0; i < niveles; ++i)
                sql += QLatin1String(abre);
            // The innermost value; as many closers as openers follow it, so the statement is well
            // formed and depth is the only reason to refuse it.
            sql += QStringLiteral("1");
            for (int i = 0; i < niveles; ++i)
                sql += cierra;
            try {
                sqlsrv::Traduce(sql);
                FAIL() << abre << niveles;
            } catch (const vb::ErrorVB& e) {
                EXPECT_EQ(e.Number, 102);
                // The number alone would not be enough, since an unclosed bracket or an unknown
                // function also raises 102; the word in the description shows that depth was the
                // cause.
                EXPECT_TRUE(e.Description.contains(QStringLiteral("anidados"))) << e.Description.toStdString();
            }
        }
    }
    // The counterpart of the loop: without it, a limit set far too low would still pass this test.
    const QString sano = QStringLiteral("SELECT ") + QString(150, u'(') + QStringLiteral("1") + QString(150, u')');
    EXPECT_EQ(sqlsrv::Traduce(sano).pasos.size(), 1u);
}

// Constructs with no translation raise 102 naming them, and nothing runs.
struct NoTraducible {
    const char* nombre;
    const char* tsql;
    // A piece of text that the error's description must contain, compared without regard to case.
    // It is the construct itself, or a Spanish word for it where there is no keyword to quote.
    const char* nombra;
};
std::ostream& operator<<(std::ostream& os, const NoTraducible& c) { return os << c.nombre; }

// Needs no database member: these texts must fail in Traduce, before there is any step to run.
class Error102 : public ::testing::TestWithParam<NoTraducible> {};

TEST_P(Error102, NombraLaConstruccion)
{
    const NoTraducible& c = GetParam();
    try {
        sqlsrv::Traduce(QString::fromUtf8(c.tsql));
        // Reached only when Traduce returned without an error, so the message quotes the text that
        // was wrongly accepted.
        FAIL() << "se tradujo " << c.tsql;
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 102);
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.nombra), Qt::CaseInsensitive)) << e.Description.toStdString();
    }
}

const NoTraducible kNoTraducibles[] = {
    {"Declare", "DECLARE @x int", "DECLARE"},
    {"Variable", "SELECT * FROM CLIENTES WHERE ID = @x", "@x"},
    {"Exec", "EXEC (@sql)", "EXEC"},
    {"ExecConExpresion", "EXEC sp_who @x + 1", "EXEC"},
    {"FuncionDesconocida", "SELECT dbo.fn_desconocida(1)", "FN_DESCONOCIDA"},
    {"ComillaSinCerrar", "SELECT 'abc", "comillas"},
    {"TopConEmpates", "SELECT TOP 1 WITH TIES CODIGO FROM CLIENTES ORDER BY CODIGO", "WITH TIES"},
    {"UpdateDeTablaDerivada", "UPDATE d SET A = 1 FROM (SELECT A FROM CLIENTES) d", "derivada"},
    {"ParentesisSinCerrar", "SELECT (1", "paréntesis"},
    {"TipoDesconocido", "CREATE TABLE T (A geography)", "geography"},
};
// Nombre takes the parameter info of a Caso, a different type, so this suite needs its own
// function for the names.
INSTANTIATE_TEST_SUITE_P(Traductor, Error102, ::testing::ValuesIn(kNoTraducibles),
                         [](const ::testing::TestParamInfo<NoTraducible>& i) { return std::string(i.param.nombre); });

// The limit has to be enforced by the translated schema, because SQLite itself ignores the 10 in
// varchar(10). Eleven letters are refused; 'ABCDEFGHIJ' with two blanks is 12 characters long but
// counts as 10 and goes in.
TEST(Esquema, LargoDeTextoExcedidoFallaConSuRestriccion)
{
    prueba::BaseSqlite base;
    base.Ejecuta(QString::fromUtf8(prueba::kEsquema));
    try {
        base.Ejecuta(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('ABCDEFGHIJK')"));
        FAIL() << "aceptó 11 caracteres en varchar(10)";
    } catch (const vb::ErrorVB& e) {
        // The description must hold the prefix followed directly by the column's name, so the
        // column that overflowed can be told from the error.
        EXPECT_TRUE(e.Description.contains(QLatin1String(sqlsrv::kPrefijoLargo) + QLatin1String("CODIGO")))
            << e.Description.toStdString();
    }
    // Trailing blanks beyond the length are not counted, as in SQL Server.
    EXPECT_NO_THROW(base.Ejecuta(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('ABCDEFGHIJ  ')")));
}

// 'C1' is already in the schema's data. The same insert with 'C5' succeeds in kLotes, so the
// repeated CODIGO is what must be refused here, even though the new row would get an identity of
// its own.
TEST(Esquema, ClaveCompuestaSigueUnicaConIdentidad)
{
    prueba::BaseSqlite base;
    base.Ejecuta(QString::fromUtf8(prueba::kEsquema));
    EXPECT_THROW(base.Ejecuta(QStringLiteral("INSERT INTO CLIENTES (CODIGO) VALUES ('C1')")), vb::ErrorVB);
}

TEST(Esquema, IdentidadDeUnaBaseYaCreada)
{
    prueba::BaseSqlite base;
    // EjecutaSqlite takes native SQLite text, so this table does not come from a translated CREATE
    // TABLE and its identity has to be recognised from the database itself.
    base.EjecutaSqlite(QStringLiteral("CREATE TABLE AUX_PREVIA (ID INTEGER PRIMARY KEY AUTOINCREMENT, A TEXT, B INT)"));
    sqlsrv::RegistraEnSqlite(base.db);
    // Two values for three columns: ID must be seen as the identity and skipped, which gives the
    // row 1, 'x', 2. If it were not, the INSERT would have the wrong number of values.
    EXPECT_EQ(base.Ejecuta(QStringLiteral("INSERT INTO AUX_PREVIA VALUES ('x', 2)\nSELECT * FROM AUX_PREVIA")),
              QStringList{QStringLiteral("1|x|2")});
}

TEST(Fechas, GetDateEsLaHoraLocalEnFormaGuardada)
{
    prueba::BaseSqlite base;
    const QString v = base.Valor(QStringLiteral("select  getDate() as fecha"));
    // The milliseconds are optional in the pattern because the stored form leaves them out when
    // they are zero.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(\\.\\d{3})?$")).match(v).hasMatch())
        << v.toStdString();
    // Only the day is compared, as the time moves on between the query and the check.
    // QDate::currentDate is local, so this is what ties GETDATE to local time.
    EXPECT_EQ(sqlsrv::LeeFechaSqlite(v).date(), QDate::currentDate());
}

TEST(Fechas, TextoYLecturaDeLaFormaGuardada)
{
    EXPECT_EQ(sqlsrv::TextoFechaSqlite(QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9))), QStringLiteral("2026-12-14 08:05:09"));
    // The milliseconds are padded to three digits, 25 becoming .025; stored as .25 they would mean
    // 250 and would sort wrongly as text.
    EXPECT_EQ(sqlsrv::TextoFechaSqlite(QDateTime(QDate(2026, 12, 14), QTime(8, 5, 9, 25))),
              QStringLiteral("2026-12-14 08:05:09.025"));
    // A day that does not exist gives a null QDateTime and does not roll over into March.
    EXPECT_EQ(sqlsrv::LeeFechaSqlite(QStringLiteral("31/02/2026")), QDateTime());
    EXPECT_EQ(sqlsrv::LeeFechaSqlite(QStringLiteral("14/12/26 10:30")), QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
}

// The loadable extension gives the ODBC driver the same functions and collations.
TEST(Extension, SeCargaYCompara)
{
    // The path starts from the folder of the test program and not from the working directory, so
    // it depends on the layout of the build tree and on the library having been built first.
    const QString ruta = QCoreApplication::applicationDirPath() +
                         QStringLiteral("/../../src/platform/sql/ext/libreparto_sqlsrv.so");
    ASSERT_TRUE(QFileInfo::exists(ruta)) << ruta.toStdString();
    // A bare SQLite connection, with no call to RegistraEnSqlite, so the function and the
    // collation used below can come only from the loaded library.
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // SQLite keeps extension loading off by default, and the load below would be refused without
    // this.
    sqlite3_enable_load_extension(db, 1);
    char* error = nullptr;
    // With a null entry point SQLite looks for the library's initialiser under its standard names.
    // The error text may stay null, hence the guard before it is streamed.
    ASSERT_EQ(sqlite3_load_extension(db, ruta.toUtf8().constData(), nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_stmt* st = nullptr;
    // Both values differ from plain SQLite, where length('ab  ') is 4 and the binary comparison
    // gives 0. COLLATE is written after the right operand but governs the whole comparison.
    sqlite3_prepare_v2(db, "SELECT sqlsrv_len('ab  '), 'abc' = 'ABC ' COLLATE SQLSRV", -1, &st, nullptr);
    // This also covers a failed prepare: the statement would then be null, and stepping it returns
    // an error code instead of a row.
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 2);
    EXPECT_EQ(sqlite3_column_int(st, 1), 1);
    // The statement goes first, since sqlite3_close refuses with SQLITE_BUSY while one is still
    // open.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

}  // namespace
