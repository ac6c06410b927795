// The type of a Unicode literal's result column on the embedded database is
// SQL Server's (nvarchar, adVarWChar), whichever way the text reaches the
// translation (first time, again with other values, or whole from the
// cache), alone or among other computed columns and steps of a batch; and
// statements kept prepared by their shape, more shapes than are kept, give
// the rows of their literals.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "support/base_prueba.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

struct CasoUnicode {
    const char* nombre;
    const char* consulta;   // {n} takes another value each time
    int columna;
    ado::DataTypeEnum tipo;
    const char* valor;      // the first row's value as text
    const char* subtipo;    // and its TypeName
};

void PrintTo(const CasoUnicode& c, std::ostream* os) { *os << c.nombre; }

class ColumnasUnicode : public ::testing::TestWithParam<CasoUnicode> {};

TEST_P(ColumnasUnicode, TienenElTipoDeSqlServer)
{
    const CasoUnicode& c = GetParam();
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE U (k int NOT NULL PRIMARY KEY, nv nvarchar(5) NULL, v varchar(5) NULL, "
                                "m money NULL)\nINSERT INTO U VALUES (1, N'a', 'b', 2.5)"));
    // Four texts of one form: the first translated whole, the next through
    // its form, the last one again as it was (kept whole).
    for (int vez = 0; vez < 4; ++vez) {
        SCOPED_TRACE(vez);
        const int n = vez < 3 ? 100 + vez : 102;
        ado::Recordset rs;
        rs.Open(QString::fromUtf8(c.consulta).replace(QStringLiteral("{n}"), QString::number(n)), base.conexion());
        ASSERT_EQ(rs.State(), ado::adStateOpen);
        EXPECT_EQ(rs.Fields(long(c.columna)).Type(), c.tipo);
        const vb::Variant v = rs.Fields(long(c.columna)).Value();
        EXPECT_EQ(v.nombreTipo(), QString::fromUtf8(c.subtipo));
        EXPECT_EQ(v.toString(), QString::fromUtf8(c.valor).replace(QStringLiteral("{n}"), QString::number(n)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ColumnasUnicode,
    ::testing::Values(
        CasoUnicode{"LiteralUnicodeConAlias", "SELECT nv, N'y{n}' AS a FROM U", 1, ado::adVarWChar, "y{n}", "String"},
        CasoUnicode{"LiteralUnicodeSinAlias", "SELECT N'z{n}' FROM U WHERE k < {n}", 0, ado::adVarWChar, "z{n}", "String"},
        CasoUnicode{"LiteralUnicodeQuepareceFecha", "SELECT N'2026-01-02' AS f FROM U WHERE k < {n}", 0, ado::adVarWChar,
                    "2026-01-02", "String"},
        CasoUnicode{"LiteralSinNNoEsUnicode", "SELECT 'y{n}' AS a, N'w' AS b FROM U", 0, ado::adVarChar, "y{n}", "String"},
        CasoUnicode{"ColumnaNvarchar", "SELECT nv, N'y' AS a FROM U WHERE k < {n}", 0, ado::adVarWChar, "a", "String"},
        CasoUnicode{"CuentaJuntoAlLiteral", "SELECT COUNT(*) AS c, N'y{n}' AS a FROM U", 0, ado::adInteger, "1", "Long"},
        CasoUnicode{"LiteralJuntoALaCuenta", "SELECT COUNT(*) AS c, N'y{n}' AS a FROM U", 1, ado::adVarWChar, "y{n}",
                    "String"},
        CasoUnicode{"MinimoDeDineroJuntoAlLiteral", "SELECT N'y{n}' AS a, MIN(m) AS m FROM U", 1, ado::adCurrency, "2,5",
                    "Currency"},
        CasoUnicode{"EnLaRamaDeUnIf", "IF EXISTS (SELECT k FROM U WHERE k < {n}) BEGIN SELECT N'si' AS a END ELSE BEGIN SELECT 'no' AS a END",
                    0, ado::adVarWChar, "si", "String"},
        CasoUnicode{"EnLaOtraRamaDeUnIf", "IF EXISTS (SELECT k FROM U WHERE k > {n}) BEGIN SELECT N'si' AS a END ELSE BEGIN SELECT 'no' AS a END",
                    0, ado::adVarChar, "no", "String"}),
    [](const ::testing::TestParamInfo<CasoUnicode>& i) { return std::string(i.param.nombre); });

// The second result of a batch keeps its own Unicode column.
TEST(ColumnasUnicodeEnLote, CadaResultadoConLasSuyas)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE U (k int NOT NULL PRIMARY KEY)\nINSERT INTO U VALUES (1)"));
    for (int vez = 0; vez < 3; ++vez) {
        SCOPED_TRACE(vez);
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT 'a' AS x FROM U WHERE k < %1; SELECT N'b' AS y FROM U WHERE k < %1").arg(10 + vez),
                base.conexion());
        EXPECT_EQ(rs.Fields(0L).Type(), ado::adVarChar);
        ado::Recordset segundo = rs.NextRecordset();
        ASSERT_EQ(segundo.State(), ado::adStateOpen);
        EXPECT_EQ(segundo.Fields(0L).Type(), ado::adVarWChar);
        EXPECT_EQ(segundo.Fields(0L).Value().toString(), QStringLiteral("b"));
    }
}

// Rows of a table as SQLite holds them, "k|c" each.
QStringList FilasCrudas(const QString& ruta)
{
    QStringList r;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT Id, Columna, Valor FROM ANCHA ORDER BY Id", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        r << QStringLiteral("%1|%2|%3").arg(sqlite3_column_int(st, 0)).arg(sqlite3_column_int(st, 1)).arg(sqlite3_column_int(st, 2));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return r;
}

// More shapes of statement than the provider keeps prepared, in turns: each
// run, kept, made room for or prepared again, writes and reads its own row.
TEST(SentenciasGuardadas, MasFormasQueLasGuardadasDanLasFilasDeSusLiterales)
{
    BasePrueba base;
    QString columnas = QStringLiteral("CREATE TABLE ANCHA (Id int NOT NULL PRIMARY KEY, Columna int NULL, Valor int NULL");
    for (int c = 0; c < 100; ++c)
        columnas += QStringLiteral(", C%1 int NULL").arg(c);
    base.ejecuta(columnas + QLatin1Char(')'));
    QStringList esperadas;
    for (int vuelta = 0; vuelta < 3; ++vuelta)
        for (int c = 0; c < 100; ++c) {
            const int id = vuelta * 1000 + c;
            const int valor = c * 7 + vuelta;
            base.conexion().Execute(QStringLiteral("INSERT INTO ANCHA (Id, Columna, C%1) VALUES (%2, %1, %3)").arg(c).arg(id).arg(valor));
            base.conexion().Execute(QStringLiteral("UPDATE ANCHA SET Valor = C%1 WHERE Id = %2").arg(c).arg(id));
            ado::Recordset rs;
            rs.Open(QStringLiteral("SELECT C%1 FROM ANCHA WHERE Id = %2").arg(c).arg(id), base.conexion());
            ASSERT_FALSE(rs.EOF_()) << id;
            EXPECT_EQ(rs.Fields(0L).Value().toString(), QString::number(valor)) << id;
            esperadas << QStringLiteral("%1|%2|%3").arg(id).arg(c).arg(valor);
        }
    std::sort(esperadas.begin(), esperadas.end(), [](const QString& a, const QString& b) {
        return a.section(QLatin1Char('|'), 0, 0).toInt() < b.section(QLatin1Char('|'), 0, 0).toInt();
    });
    EXPECT_EQ(FilasCrudas(base.ruta()), esperadas);
}

}  // namespace
