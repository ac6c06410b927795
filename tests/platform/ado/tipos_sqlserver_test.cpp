// On the embedded database a value written into a column is kept as the
// column's type, converted as SQL Server converts it, or the statement is
// refused with SQL Server's number and nothing is written, whichever
// statement writes it. A batch goes on after an error that ends only its
// statement, and never leaves a transaction of its own open after an error.
// Rows affected are the statement's own.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>

namespace {

const char* const kTabla =
    "CREATE TABLE TIPOS (k int NOT NULL PRIMARY KEY, i int NULL, g bigint NULL, s smallint NULL, t tinyint NULL, "
    "bt bit NULL, f datetime NULL, v varchar(4) NULL, nv nvarchar(4) NULL, m money NULL, d decimal(18,2) NULL)";

// The native number the statement raised; 0 when it ran.
long NativoDe(ado::Connection& cnn, const QString& sql, long* filas = nullptr)
{
    try {
        cnn.Execute(sql, filas);
    } catch (const vb::ErrorVB&) {
        return cnn.Errors().Count() > 0 ? cnn.Errors().Item(0).NativeError : -1;
    }
    return 0;
}

// Rows read by SQLite itself: each row's values joined by "|".
QStringList Lee(sqlite3* db, const QString& consulta)
{
    QStringList r;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, consulta.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fila;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            r << fila.join(QLatin1Char('|'));
        }
    } else {
        r << QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    return r;
}

sqlite3* AbreArchivo(const QString& ruta)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlsrv::RegistraEnSqlite(db);  // the schema names the database's collations
    return db;
}

// What the file holds, read by SQLite itself: typeof() shows the storage class.
QStringList Guardado(const QString& ruta, const QString& consulta)
{
    sqlite3* db = AbreArchivo(ruta);
    const QStringList r = Lee(db, consulta);
    sqlite3_close(db);
    return r;
}

struct CasoValor {
    const char* nombre;
    const char* columna;
    const char* valor;     // SQL Server literal
    const char* guardado;  // "storage class|value" as SQLite holds it; "" when refused
    long error;            // SQL Server's native number; 0 when stored
};

void PrintTo(const CasoValor& c, std::ostream* os) { *os << c.nombre; }

// The ways a value reaches a column.
enum class Camino { ValoresEnlazados, ValoresComoTexto, InsertSelect, Update };

QString Sentencia(Camino camino, const QString& col, const QString& valor)
{
    switch (camino) {
    case Camino::ValoresEnlazados:
        return QStringLiteral("INSERT INTO TIPOS (k, %1) VALUES (1, %2)").arg(col, valor);
    case Camino::ValoresComoTexto:
        return QStringLiteral("INSERT INTO TIPOS (k, %1) VALUES (1, CASE WHEN 1 = 1 THEN %2 END)").arg(col, valor);
    case Camino::InsertSelect:
        return QStringLiteral("INSERT INTO TIPOS (k, %1) SELECT 1, %2").arg(col, valor);
    case Camino::Update:
        return QStringLiteral("UPDATE TIPOS SET %1 = %2 WHERE k = 1").arg(col, valor);
    }
    return {};
}

class TiposSqlServer : public ::testing::TestWithParam<CasoValor> {};

TEST_P(TiposSqlServer, GuardaComoSuTipoORechazaSinGuardar)
{
    const CasoValor& c = GetParam();
    const QString col = QString::fromUtf8(c.columna);
    for (Camino camino : {Camino::ValoresEnlazados, Camino::ValoresComoTexto, Camino::InsertSelect, Camino::Update}) {
        SCOPED_TRACE(int(camino));
        BasePrueba base;
        base.ejecuta(QString::fromUtf8(kTabla));
        if (camino == Camino::Update)
            base.ejecuta(QStringLiteral("INSERT INTO TIPOS (k) VALUES (1)"));
        EXPECT_EQ(NativoDe(base.conexion(), Sentencia(camino, col, QString::fromUtf8(c.valor))), c.error);
        const QStringList guardado =
            Guardado(base.ruta(), QStringLiteral("SELECT typeof(\"%1\") || '|' || \"%1\" FROM TIPOS WHERE \"%1\" IS NOT NULL").arg(col));
        if (c.error) {
            EXPECT_EQ(guardado, QStringList());
            EXPECT_EQ(Guardado(base.ruta(), QStringLiteral("SELECT COUNT(*) FROM TIPOS")),
                      QStringList{camino == Camino::Update ? QStringLiteral("1") : QStringLiteral("0")});
        } else {
            EXPECT_EQ(guardado, QStringList{QString::fromUtf8(c.guardado)});
            // The data layer reads it back.
            EXPECT_EQ(base.filas(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE %1 IS NOT NULL").arg(col)),
                      QStringList{QStringLiteral("1")});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, TiposSqlServer,
    ::testing::Values(
        CasoValor{"EnteroCortaLosDecimales", "i", "2.5", "integer|2", 0},
        CasoValor{"EnteroNegativoCortaHaciaCero", "i", "-2.5", "integer|-2", 0},
        CasoValor{"EnteroDesdeTexto", "i", "' 12 '", "integer|12", 0},
        CasoValor{"EnteroFueraDeRango", "i", "2147483648", "", 8115},
        CasoValor{"EnteroDesdeTextoNoNumerico", "i", "'abc'", "", 245},
        // A text must be written as a whole number; only a number is cut.
        CasoValor{"EnteroDesdeTextoDecimal", "i", "'2.5'", "", 245},
        CasoValor{"EnteroDesdeTextoConExponente", "i", "'1e3'", "", 245},
        CasoValor{"EnteroDesdeTextoNegativo", "i", "'-7'", "integer|-7", 0},
        CasoValor{"EnteroDesdeTextoFueraDeRango", "i", "'2147483648'", "", 248},
        CasoValor{"BitDesdeTextoDecimal", "bt", "'2.5'", "", 245},
        CasoValor{"BigintExacto", "g", "9007199254740993", "integer|9007199254740993", 0},
        CasoValor{"TinyintFueraDeRango", "t", "256", "", 220},
        CasoValor{"TinyintNegativo", "t", "-1", "", 220},
        CasoValor{"SmallintFueraDeRango", "s", "32768", "", 220},
        CasoValor{"SmallintEnElLimite", "s", "-32768", "integer|-32768", 0},
        CasoValor{"BitDesdeTrue", "bt", "'true'", "integer|1", 0},
        CasoValor{"BitDesdeFalse", "bt", "'False'", "integer|0", 0},
        CasoValor{"BitDistintoDeCeroEsUno", "bt", "5", "integer|1", 0},
        CasoValor{"BitDesdeTextoNoValido", "bt", "'si'", "", 245},
        CasoValor{"FechaValida", "f", "'20260228'", "text|2026-02-28 00:00:00", 0},
        CasoValor{"FechaDiaInexistente", "f", "'2026-02-31'", "", 242},
        CasoValor{"FechaAnioNoBisiesto", "f", "'20260229'", "", 242},
        CasoValor{"FechaQueNoEsFecha", "f", "'abc'", "", 241},
        CasoValor{"FechaConFormaRota", "f", "'2026-02-3x'", "", 241},
        CasoValor{"FechaMesInexistente", "f", "'2026-13-01'", "", 242},
        CasoValor{"FechaAntesDe1753", "f", "'1700-01-01'", "", 242},
        CasoValor{"TextoSinBlancosPasadoElLargo", "v", "'abcd  '", "text|abcd", 0},
        CasoValor{"TextoMasLargo", "v", "'abcde'", "", 8152},
        CasoValor{"TextoUnicodeMasLargo", "nv", "N'ñandú'", "", 8152},
        // Lengths count UTF-16 units: a character past U+FFFF takes two.
        CasoValor{"TextoUnicodeSuplementariosMasLargo", "nv", "N'ab\U0001F600\U0001F600'", "", 8152},
        CasoValor{"TextoUnicodeSuplementarioEnElLargo", "nv", "N'a\U0001F600b'", "text|a\U0001F600b", 0},
        CasoValor{"TextoUnicodeSinBlancosPasadoElLargo", "nv", "N'a\U0001F600   '", "text|a\U0001F600 ", 0},
        CasoValor{"TextoSuplementariosMasLargo", "v", "'ab\U0001F600\U0001F600'", "", 8152},
        CasoValor{"TextoConAcentosEnElLargo", "v", "'ñandú'", "", 8152},
        CasoValor{"TextoConAcentosCabe", "v", "'ñaú'", "text|ñaú", 0},
        CasoValor{"DineroFueraDeRangoEnorme", "m", "1e308", "", 8115},
        CasoValor{"DineroPasadoSuRango", "m", "922337203685478", "", 8115},
        CasoValor{"DineroDesdeTextoNoNumerico", "m", "'abc'", "", 235},
        CasoValor{"DineroDesdeTextoX", "m", "'x'", "", 235},
        CasoValor{"DineroDesdeCastDeTexto", "m", "CAST('x' AS money)", "", 235},
        CasoValor{"DineroRedondeado", "m", "10.12345", "real|10.1235", 0},
        CasoValor{"DecimalPasadoSuPrecision", "d", "1e20", "", 8115},
        CasoValor{"DecimalQueAlRedondearPasaSuPrecision", "d", "9999999999999999.995", "", 8115},
        CasoValor{"DecimalRedondeado", "d", "12.345", "real|12.35", 0},
        CasoValor{"DecimalDesdeTextoNoNumerico", "d", "'x'", "", 8114}),
    [](const ::testing::TestParamInfo<CasoValor>& i) { return std::string(i.param.nombre); });

TEST(TiposSqlServer, UnaFilaRechazadaNoImpideLeerLasDemas)
{
    BasePrueba base;
    base.ejecuta(QString::fromUtf8(kTabla));
    base.ejecuta(QStringLiteral("INSERT INTO TIPOS (k, m, f) VALUES (1, 10, '20260101')\n"
                                "INSERT INTO TIPOS (k, m, f) VALUES (2, 20, '20260102')"));
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("INSERT INTO TIPOS (k, m) VALUES (3, 1e308)")), 8115);
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("UPDATE TIPOS SET m = m * 1e300")), 8115);
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("UPDATE TIPOS SET f = '2026-02-30' WHERE k = 2")), 242);
    EXPECT_EQ(base.filas(QStringLiteral("SELECT k, m, f FROM TIPOS ORDER BY k")),
              (QStringList{QStringLiteral("1\t10\t2026-01-01"), QStringLiteral("2\t20\t2026-01-02")}));
}

// ---------------------------------------------------------------- writes that compare

// UPDATE and DELETE compare a text column of their own table (or of their
// FROM) with a number as SQL Server does: the text is read as the number's
// type ('05' = 5), and a text that does not read fails (245) and changes
// nothing. The assignments of SET are no comparisons.
struct CasoEscritura {
    const char* nombre;
    const char* sentencia;
    const char* filas;  // T's rows afterwards, "k|c|x" joined by ";"
    long afectadas;     // rows affected; -1 when it fails
    long error;         // SQL Server's native number; 0 when it runs
};

void PrintTo(const CasoEscritura& c, std::ostream* os) { *os << c.nombre; }

const char* const kFilasIniciales = "1|05|0;2|5|0;3|7|0";

class EscriturasQueComparan : public ::testing::TestWithParam<CasoEscritura> {};

TEST_P(EscriturasQueComparan, ConviertenElTextoComoSqlServer)
{
    const CasoEscritura& c = GetParam();
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE T (k int NOT NULL PRIMARY KEY, c varchar(10) NULL, x int NULL)\n"
                                "CREATE TABLE O (k int NOT NULL PRIMARY KEY, c varchar(10) NULL)\n"
                                "INSERT INTO T (k, c, x) VALUES (1, '05', 0)\nINSERT INTO T (k, c, x) VALUES (2, '5', 0)\n"
                                "INSERT INTO T (k, c, x) VALUES (3, '7', 0)\n"
                                "INSERT INTO O (k, c) VALUES (1, '05')\nINSERT INTO O (k, c) VALUES (2, '6')\n"
                                "INSERT INTO O (k, c) VALUES (3, ' 5 ')"));
    if (c.error)
        base.ejecuta(QStringLiteral("INSERT INTO O (k, c) VALUES (4, 'abc')\nINSERT INTO T (k, c, x) VALUES (4, 'abc', 0)"));
    long afectadas = -1;
    EXPECT_EQ(NativoDe(base.conexion(), QString::fromUtf8(c.sentencia), &afectadas), c.error);
    if (c.error)
        EXPECT_EQ(Guardado(base.ruta(), QStringLiteral("SELECT k || '|' || c || '|' || x FROM T ORDER BY k")).join(u';'),
                  QString::fromUtf8(kFilasIniciales) + QStringLiteral(";4|abc|0"));
    else {
        EXPECT_EQ(afectadas, c.afectadas);
        EXPECT_EQ(Guardado(base.ruta(), QStringLiteral("SELECT k || '|' || c || '|' || x FROM T ORDER BY k")).join(u';'),
                  QString::fromUtf8(c.filas));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, EscriturasQueComparan,
    ::testing::Values(
        CasoEscritura{"UpdateTextoIgualEntero", "UPDATE T SET x = 1 WHERE c = 5", "1|05|1;2|5|1;3|7|0", 2, 0},
        CasoEscritura{"DeleteTextoIgualEntero", "DELETE FROM T WHERE c = 5", "3|7|0", 2, 0},
        CasoEscritura{"UpdateTextoIgualDecimal", "UPDATE T SET x = 1 WHERE c = 5.0", "1|05|1;2|5|1;3|7|0", 2, 0},
        CasoEscritura{"UpdateTextoEnListaDeEnteros", "UPDATE T SET x = 1 WHERE c IN (5, 6)", "1|05|1;2|5|1;3|7|0", 2, 0},
        CasoEscritura{"DeleteTextoEntreEnteros", "DELETE FROM T WHERE c BETWEEN 6 AND 8", "1|05|0;2|5|0", 1, 0},
        // As texts '5' > '10' and '05' < '10'; as numbers neither.
        CasoEscritura{"UpdateTextoMayorQueEnteroComoNumero", "UPDATE T SET x = 1 WHERE c > 10", kFilasIniciales, 0, 0},
        CasoEscritura{"DeleteTextoMenorQueEnteroComoNumero", "DELETE FROM T WHERE c < 10", "", 3, 0},
        CasoEscritura{"UpdateConTablaCalificada", "UPDATE T SET x = 1 WHERE T.c = 5", "1|05|1;2|5|1;3|7|0", 2, 0},
        CasoEscritura{"UpdateValorQueCompara", "UPDATE T SET x = CASE WHEN c = 5 THEN 1 ELSE 2 END", "1|05|1;2|5|1;3|7|2", 3, 0},
        CasoEscritura{"UpdateDesdeOtraTabla", "UPDATE T SET x = 1 FROM O WHERE O.k = T.k AND O.c = 5", "1|05|1;2|5|0;3|7|1", 2, 0},
        // SET c = 5 assigns; it is not compared.
        CasoEscritura{"AsignarNumeroAColumnaDeTexto", "UPDATE T SET c = 5, x = 1 WHERE c = '05'", "1|5|1;2|5|0;3|7|0", 1, 0},
        CasoEscritura{"UpdateTextoNoNumericoFalla", "UPDATE T SET x = 1 WHERE c = 5", "", -1, 245},
        CasoEscritura{"DeleteTextoNoNumericoFalla", "DELETE FROM T WHERE c = 5", "", -1, 245},
        CasoEscritura{"UpdateDesdeOtraTablaNoNumericoFalla", "UPDATE T SET x = 1 FROM O WHERE O.k = T.k AND O.c = 5", "", -1, 245}),
    [](const ::testing::TestParamInfo<CasoEscritura>& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- batches

class LotesSqlServer : public ::testing::Test {
protected:
    void SetUp() override { base.ejecuta(QStringLiteral("CREATE TABLE L (k int NOT NULL PRIMARY KEY, i int NULL)")); }
    QStringList claves() { return Guardado(base.ruta(), QStringLiteral("SELECT k FROM L ORDER BY k")); }
    BasePrueba base;
};

TEST_F(LotesSqlServer, UnaClaveRepetidaTerminaSuSentenciaYElLoteSigue)
{
    long filas = -1;
    EXPECT_EQ(NativoDe(base.conexion(),
                       QStringLiteral("INSERT INTO L (k) VALUES (1)\nINSERT INTO L (k) VALUES (1)\nINSERT INTO L (k) VALUES (2)"),
                       &filas),
              2627);
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(LotesSqlServer, LosErroresDeSentenciaSeInformanYElLoteSigue)
{
    // Null, check, divide by zero and overflow end only their statement.
    base.ejecuta(QStringLiteral("CREATE TABLE N (k int NOT NULL, c int NULL CHECK (c > 0))"));
    const char* const casos[][2] = {
        {"INSERT INTO N (k) VALUES (NULL)", "515"},
        {"INSERT INTO N (k, c) VALUES (1, -1)", "547"},
        {"INSERT INTO N (k, c) VALUES (1, 1 / 0)", "8134"},
        {"INSERT INTO N (k, c) VALUES (1, 2147483648)", "8115"},
    };
    int siguiente = 10;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso[0]);
        const QString lote = QStringLiteral("INSERT INTO L (k) VALUES (%1)\n%2\nINSERT INTO L (k) VALUES (%3)")
                                 .arg(siguiente)
                                 .arg(QString::fromUtf8(caso[0]))
                                 .arg(siguiente + 1);
        EXPECT_EQ(NativoDe(base.conexion(), lote), QString::fromUtf8(caso[1]).toLong());
        EXPECT_EQ(Guardado(base.ruta(), QStringLiteral("SELECT COUNT(*) FROM L WHERE k IN (%1, %2)").arg(siguiente).arg(siguiente + 1)),
                  QStringList{QStringLiteral("2")});
        siguiente += 2;
    }
    EXPECT_EQ(Guardado(base.ruta(), QStringLiteral("SELECT COUNT(*) FROM N")), QStringList{QStringLiteral("0")});
}

TEST_F(LotesSqlServer, EnUnaTransaccionDelLoteLaClaveRepetidaNoDejaLaTransaccionAbierta)
{
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("BEGIN TRANSACTION\nINSERT INTO L (k) VALUES (10)\nINSERT INTO L (k) VALUES (10)\n"
                                                       "INSERT INTO L (k) VALUES (11)\nCOMMIT TRANSACTION")),
              2627);
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    // A later statement is not lost in a transaction left open.
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("INSERT INTO L (k) VALUES (40)")), 0);
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("40")}));
}

TEST_F(LotesSqlServer, UnErrorDeConversionTerminaElLoteYDeshaceSuTransaccion)
{
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("INSERT INTO L (k) VALUES (1)\nINSERT INTO L (k, i) VALUES (2, 'abc')\n"
                                                       "INSERT INTO L (k) VALUES (3)")),
              245);
    EXPECT_EQ(claves(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("BEGIN TRANSACTION\nINSERT INTO L (k) VALUES (20)\n"
                                                       "INSERT INTO L (k, i) VALUES (21, 'abc')\nINSERT INTO L (k) VALUES (22)\n"
                                                       "COMMIT TRANSACTION")),
              245);
    EXPECT_EQ(claves(), QStringList{QStringLiteral("1")});
    // A caller that would commit after the error hears that nothing is open.
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("COMMIT TRANSACTION")), 3902);
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("INSERT INTO L (k) VALUES (40)")), 0);
    EXPECT_EQ(claves(), (QStringList{QStringLiteral("1"), QStringLiteral("40")}));
}

TEST_F(LotesSqlServer, UnaComparacionQueNoConvierteDaElNumeroDeSqlServerYTerminaElLote)
{
    const struct {
        const char* condicion;
        long numero;
    } casos[] = {
        {"'abc' = 1", 245},
        {"'abc' = 1.5", 8114},
        {"'x' < 1e0", 8114},
        {"'99999999999' = 1", 248},
        {"CAST('x' AS datetime) = GETDATE()", 241},
        {"CAST('2026-02-31' AS datetime) = GETDATE()", 242},
        {"CAST('x' AS money) = 1", 235},
        {"CAST('2.5' AS int) = 2", 245},
    };
    for (const auto& c : casos) {
        base.ejecuta(QStringLiteral("DELETE FROM L"));
        EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("INSERT INTO L (k) VALUES (1)\n"
                                                           "INSERT INTO L (k, i) SELECT 2, CASE WHEN %1 THEN 1 ELSE 0 END\n"
                                                           "INSERT INTO L (k) VALUES (3)")
                                                .arg(QLatin1String(c.condicion))),
                  c.numero)
            << c.condicion;
        EXPECT_EQ(claves(), QStringList{QStringLiteral("1")}) << c.condicion;
    }
}

TEST_F(LotesSqlServer, LaTransaccionDelQueLlamaSigueSuya)
{
    // An error inside the caller's own transaction is reported; the caller decides.
    base.conexion().BeginTrans();
    EXPECT_EQ(NativoDe(base.conexion(), QStringLiteral("INSERT INTO L (k) VALUES (1)\nINSERT INTO L (k) VALUES (1)")), 2627);
    base.conexion().RollbackTrans();
    EXPECT_EQ(claves(), QStringList());
}

// ---------------------------------------------------------------- rows affected

TEST(FilasAfectadas, CuentanLasFilasDeLaSentencia)
{
    BasePrueba base;
    base.ejecuta(QString::fromUtf8(kTabla));
    struct {
        const char* sql;
        long filas;
    } const casos[] = {
        {"INSERT INTO TIPOS (k, m) VALUES (1, 10.12345)", 1},
        {"INSERT INTO TIPOS (k, m, f, i, v) VALUES (2, 2.5, '20260101', 1.5, 'ab   ')", 1},
        {"INSERT INTO TIPOS (k, m, f, d) SELECT k + 10, 1.11111, '20260102', 2.555 FROM TIPOS", 2},
        {"INSERT INTO TIPOS (k, m, f, d, bt) SELECT k + 100, 1.11111, '20260102', 2.555, 'true' FROM TIPOS", 4},
        {"UPDATE TIPOS SET m = 3.33333, f = '20260103', i = 7.5 WHERE k > 100", 4},
        {"DELETE FROM TIPOS WHERE k > 10", 6},
    };
    for (const auto& c : casos) {
        long filas = -1;
        EXPECT_EQ(NativoDe(base.conexion(), QString::fromUtf8(c.sql), &filas), 0) << c.sql;
        EXPECT_EQ(filas, c.filas) << c.sql;
    }
}

// ---------------------------------------------------------------- result column types

TEST(TiposDeResultado, LasColumnasCalculadasTienenSuTipo)
{
    BasePrueba base;
    base.ejecuta(QString::fromUtf8(kTabla));
    base.ejecuta(QStringLiteral("INSERT INTO TIPOS (k, m, f, v) VALUES (1, 10.5, '20260101', 'ab')"));
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) AS n, 1+1 AS dos, MAX(k) * 2.5 AS real, MIN(f) AS primera, MAX(v) AS texto, "
                           "SUM(m) AS total FROM TIPOS"),
            base.conexion());
    // MAX(k) * 2.5 is int by decimal(2, 1): a decimal, as SQL Server types it.
    const ado::DataTypeEnum esperados[] = {ado::adInteger, ado::adInteger, ado::adNumeric, ado::adDBTimeStamp,
                                           ado::adVarChar, ado::adCurrency};
    for (long i = 0; i < long(std::size(esperados)); ++i) {
        EXPECT_EQ(rs.Fields(i).Type(), esperados[i]) << i;
        EXPECT_GT(rs.Fields(i).DefinedSize(), 0) << i;
    }
}

// ---------------------------------------------------------------- demo data

// Whether a stored value is of its declared column type, judged on SQLite's
// own storage class and text.
QString Falta(const QString& declarado, const QString& clase, const QString& texto)
{
    const QString base = declarado.section(QLatin1Char('('), 0, 0).section(QLatin1Char(' '), 0, 0).toUpper();
    const QString args = declarado.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
    static const QHash<QString, std::pair<qint64, qint64>> rangos = {
        {QStringLiteral("INT"), {-2147483648LL, 2147483647LL}},
        {QStringLiteral("SMALLINT"), {-32768, 32767}},
        {QStringLiteral("TINYINT"), {0, 255}},
        {QStringLiteral("BIGINT"), {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}},
        {QStringLiteral("INTEGER"), {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}},
        {QStringLiteral("BIT"), {0, 1}}};
    if (rangos.contains(base)) {
        bool ok = false;
        const qint64 n = texto.toLongLong(&ok);
        return clase == QLatin1String("integer") && ok && n >= rangos[base].first && n <= rangos[base].second
                   ? QString()
                   : QStringLiteral("entero");
    }
    if (base == QLatin1String("DATETIME") || base == QLatin1String("DATE") || base == QLatin1String("TIME")) {
        static const QRegularExpression forma(QStringLiteral(R"(^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)(\.\d{3})?$)"));
        const auto m = forma.match(texto);
        return clase == QLatin1String("text") && m.hasMatch() &&
                       QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()).isValid() &&
                       m.captured(1).toInt() >= 1753 &&
                       QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()).isValid()
                   ? QString()
                   : QStringLiteral("fecha");
    }
    if (base == QLatin1String("MONEY") || base == QLatin1String("DECIMAL") || base == QLatin1String("NUMERIC")) {
        const int enteros = base == QLatin1String("MONEY") ? 15 : args.section(QLatin1Char(','), 0, 0).toInt() - args.section(QLatin1Char(','), 1).toInt();
        const QString entera = texto.section(QLatin1Char('.'), 0, 0).remove(QLatin1Char('-'));
        return (clase == QLatin1String("integer") || clase == QLatin1String("real")) && !texto.contains(QLatin1Char('e'), Qt::CaseInsensitive) &&
                       !texto.contains(QLatin1String("Inf")) && entera.size() <= qMax(1, enteros)
                   ? QString()
                   : QStringLiteral("numero");
    }
    if ((base.endsWith(QLatin1String("CHAR"))) && !args.isEmpty())
        return clase == QLatin1String("text") && texto.size() <= args.toInt() ? QString() : QStringLiteral("texto");
    return {};
}

TEST(DatosDemo, TodosLosValoresSonDeSuTipo)
{
    BasePrueba base(BasePrueba::Datos::Demo);
    int revisados = 0;
    sqlite3* db = AbreArchivo(base.ruta());
    for (const QString& tabla : Lee(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                                     "AND name NOT LIKE 'sqlite%' ORDER BY name"))) {
        for (const QString& columna : Lee(db, QStringLiteral("SELECT name || '|' || type FROM pragma_table_info('%1')").arg(tabla))) {
            const QString nombre = columna.section(QLatin1Char('|'), 0, 0), tipo = columna.section(QLatin1Char('|'), 1);
            for (const QString& valor : Lee(db, QStringLiteral("SELECT typeof(\"%1\") || '|' || \"%1\" FROM \"%2\" "
                                                                             "WHERE \"%1\" IS NOT NULL").arg(nombre, tabla))) {
                ++revisados;
                EXPECT_EQ(Falta(tipo, valor.section(QLatin1Char('|'), 0, 0), valor.mid(valor.indexOf(QLatin1Char('|')) + 1)), QString())
                    << tabla.toStdString() << "." << nombre.toStdString() << " " << tipo.toStdString() << ": " << valor.toStdString();
            }
        }
    }
    sqlite3_close(db);
    EXPECT_GT(revisados, 1000);
}

}  // namespace
