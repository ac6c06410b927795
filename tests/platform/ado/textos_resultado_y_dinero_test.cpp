// Result columns SQL Server types as texts stay texts whatever their values
// look like, while dates computed by the query stay dates; and money texts
// meeting money in arithmetic, ISNULL and COALESCE are read as money.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "../sql/caminos_prueba.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

QString T(const char* s) { return QString::fromUtf8(s); }

struct CasoTipoTexto {
    const char* expresion;    // over Z's one row
    ado::DataTypeEnum tipo;   // ADO's type SQL Server reports
    const char* texto;        // the value read as text (dates as yyyy-mm-dd[ hh:mm:ss])
    bool porColumna = false;  // typed by a column's declared type (known of a table's only)
};

// The value as text: a date in a fixed form, whatever the locale.
std::string ComoTexto(const vb::Variant& v)
{
    if (v.isNull())
        return "NULL";
    if (v.tipo() == vb::Variant::Tipo::Date) {
        const QDateTime f = v.toDateTime();
        const QString t = f.time() == QTime(0, 0) ? f.date().toString(Qt::ISODate) : f.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.toStdString();
    }
    return v.toString().toStdString();
}

// Dates computed by the query: dates. Texts that read as dates: texts.
const CasoTipoTexto kCasos[] = {
    {"CONVERT(varchar(10), f, 120)", ado::adVarChar, "2024-03-01"},
    {"CONVERT(varchar(19), g, 120)", ado::adVarChar, "2024-03-01 10:30:00"},
    {"CONVERT(varchar(23), f, 121)", ado::adVarChar, "2024-03-01 00:00:00.000"},
    {"CONVERT(nvarchar(10), f, 120)", ado::adVarWChar, "2024-03-01"},
    {"'2024-03-01'", ado::adVarChar, "2024-03-01"},
    {"'2024-03-01 10:30:00'", ado::adVarChar, "2024-03-01 10:30:00"},
    {"LEFT(c, 10)", ado::adVarChar, "2024-03-01"},
    {"RTRIM(CONVERT(varchar(10), f, 120))", ado::adVarChar, "2024-03-01"},
    {"UPPER('2024-03-01')", ado::adVarChar, "2024-03-01"},
    {"'2024-' + '03-01'", ado::adVarChar, "2024-03-01"},
    {"c + ''", ado::adVarChar, "2024-03-01", true},
    {"ISNULL(c, '2024-01-01')", ado::adVarChar, "2024-03-01", true},
    {"ISNULL(v, '2024-01-01')", ado::adVarChar, "2024-01-01", true},
    {"COALESCE(v, CONVERT(varchar(10), f, 120))", ado::adVarChar, "2024-03-01", true},
    {"MAX(CONVERT(varchar(10), f, 120))", ado::adVarChar, "2024-03-01"},
    {"MAX(c)", ado::adVarChar, "2024-03-01", true},
    {"c", ado::adVarChar, "2024-03-01"},
    // computed dates stay dates
    {"f", ado::adDBTimeStamp, "2024-03-01"},
    {"MAX(f)", ado::adDBTimeStamp, "2024-03-01"},
    {"MIN(g)", ado::adDBTimeStamp, "2024-03-01 10:30:00"},
    {"ISNULL(f, '')", ado::adDBTimeStamp, "2024-03-01"},
    {"ISNULL(h, '')", ado::adDBTimeStamp, "1900-01-01", true},
    {"COALESCE(h, f)", ado::adDBTimeStamp, "2024-03-01"},
    {"CASE WHEN k = 1 THEN f END", ado::adDBTimeStamp, "2024-03-01"},
    {"DATEADD(day, 1, f)", ado::adDBTimeStamp, "2024-03-02"},
    {"CAST(c AS datetime)", ado::adDBTimeStamp, "2024-03-01"},
    {"CONVERT(datetime, '2024-03-01', 120)", ado::adDBTimeStamp, "2024-03-01"},
    {"f + 1", ado::adDBTimeStamp, "2024-03-02"},
};

// Each expression read three times: its first translation, a text of the same
// form with another number (the form's translation reused), and the same text
// again (its prepared statement reused); plain, through a view and through a
// derived table (whose columns' declared types the translator does not know:
// what rests on them is typed by its values there, as before).
TEST(TextosDeResultado, TipoDeTextoOFechaComoSqlServer)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, f datetime NULL, g datetime NULL, h datetime NULL, "
                                "c varchar(20) NULL, v varchar(20) NULL)\n"
                                "INSERT INTO Z (k, f, g, c) VALUES (1, '2024-03-01', '2024-03-01 10:30', '2024-03-01')\n"
                                "CREATE VIEW VZ AS SELECT k, f, g, h, c, v FROM Z"));
    ado::Connection& cnn = base.conexion();
    const QString formas[] = {
        QStringLiteral("SELECT %1 AS r FROM Z WHERE k < %2"),
        QStringLiteral("SELECT %1 AS r FROM VZ WHERE k < %2"),
        QStringLiteral("SELECT %1 AS r FROM (SELECT k, f, g, h, c, v FROM Z) AS x WHERE k < %2"),
    };
    for (const CasoTipoTexto& c : kCasos)
        for (const QString& forma : formas)
            for (const int n : {100, 101, 101}) {
                if (c.porColumna && !forma.contains(QLatin1String("FROM Z WHERE")))
                    continue;
                const QString sql = forma.arg(T(c.expresion)).arg(n);
                SCOPED_TRACE(sql.toStdString());
                ado::Recordset rs;
                rs.Open(sql, cnn);
                ASSERT_FALSE(rs.EOF_());
                EXPECT_EQ(rs.Fields().Item(0).Type(), c.tipo);
                EXPECT_EQ(ComoTexto(rs.Fields().Item(0).Value()), c.texto);
            }
}

// In a UNION the other queries may raise the type (a date over a text): the
// columns there keep being typed by their values.
TEST(TextosDeResultado, UnionConFechaSigueSiendoFecha)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, f datetime NULL)\n"
                                "INSERT INTO Z (k, f) VALUES (1, '2024-03-01')"));
    for (const char* sql : {"SELECT '2024-03-02' AS r UNION ALL SELECT f FROM Z",
                            "SELECT LEFT('2024-03-02', 10) AS r UNION ALL SELECT f FROM Z",
                            "SELECT RTRIM(CONVERT(varchar(10), f, 120)) AS r FROM Z UNION SELECT f FROM Z"}) {
        ado::Recordset rs;
        rs.Open(T(sql), base.conexion());
        EXPECT_EQ(rs.Fields().Item(0).Type(), ado::adDBTimeStamp) << sql;
    }
}

// A money text meeting money: by every path that can carry the expression.
struct CasoDinero {
    const char* expresion;  // may read FUENTE's row 1 (m = 10.5, c = '05')
    const char* valor;      // as SQLite holds it, or the start of SQL Server's message
    const char* clase;      // SQLite's class; empty when SQL Server fails
    bool soloLiterales;     // no column: the VALUES paths as well
};

void PrintTo(const CasoDinero& c, std::ostream* os) { *os << c.expresion; }

class DineroConTextos : public ::testing::TestWithParam<CasoDinero> {};

TEST_P(DineroConTextos, ComoSqlServerPorCadaCamino)
{
    const CasoDinero& c = GetParam();
    std::vector<prueba::Camino> caminos{prueba::Camino::Select, prueba::Camino::InsertSelect, prueba::Camino::Update};
    if (c.soloLiterales) {
        caminos.push_back(prueba::Camino::ValuesTexto);
        caminos.push_back(prueba::Camino::ValuesEnlazados);
    }
    for (const prueba::Camino camino : caminos) {
        const prueba::Resultado r = prueba::PorCamino(camino, T(c.expresion));
        SCOPED_TRACE(std::string(prueba::NombreCamino(camino)) + ": " + prueba::Describe(r).toStdString());
        if (*c.clase) {
            EXPECT_TRUE(r.error.isEmpty());
            EXPECT_EQ(r.valor, T(c.valor));
            EXPECT_EQ(r.clase, T(c.clase));
            EXPECT_EQ(r.filas, 1);
        } else {
            EXPECT_TRUE(r.error.contains(T(c.valor)));
            EXPECT_EQ(r.valor, camino == prueba::Camino::Update ? QStringLiteral("sin cambiar") : QString());
        }
    }
}

constexpr const char* k235 = "Cannot convert a char value to money";
constexpr const char* k245 = "Conversion failed when converting the varchar value";
constexpr const char* k8115 = "Arithmetic overflow error converting expression to data type money";

INSTANTIATE_TEST_SUITE_P(
    Tabla, DineroConTextos,
    ::testing::Values(CasoDinero{"'$5' + $1", "6", "integer", true}, CasoDinero{"$1 + '1,000'", "1001", "integer", true},
                      CasoDinero{"$1 - '-$2.5'", "3.5", "real", true}, CasoDinero{"'$5' - $1 + 1", "5", "integer", true},
                      // left to right: the texts are joined before they meet money
                      CasoDinero{"'1' + '2' + $1", "13", "integer", true},
                      CasoDinero{"'$5' + CAST(1 AS smallmoney)", "6", "integer", true},
                      CasoDinero{"'x' + $1", k235, "", true},
                      // int ranks above the texts but cannot read '$5'
                      CasoDinero{"'$5' + 1", k245, "", true},
                      CasoDinero{"m + '$1'", "11.5", "real", false}, CasoDinero{"'$1,000' + m", "1010.5", "real", false},
                      CasoDinero{"m - c", "5.5", "real", false}, CasoDinero{"m + 'abc'", k235, "", false},
                      CasoDinero{"ISNULL(CAST(NULL AS money), '$5')", "5", "integer", true},
                      CasoDinero{"ISNULL(CAST(NULL AS smallmoney), '-$1,234.5')", "-1234.5", "real", true},
                      CasoDinero{"COALESCE(CAST(NULL AS money), '$5')", "5", "integer", true},
                      CasoDinero{"COALESCE(NULL, CAST(NULL AS money), '1,000')", "1000", "integer", true},
                      CasoDinero{"COALESCE(CAST(NULL AS money), 'x')", k235, "", true},
                      CasoDinero{"ISNULL(m, '$5')", "10.5", "real", false},
                      CasoDinero{"CAST('$1,000,000,000,000,000' AS money)", k8115, "", true},
                      CasoDinero{"CAST('-$922,337,203,685,477.5809' AS money)", k8115, "", true},
                      CasoDinero{"CAST('$214,748.3648' AS smallmoney)",
                                 "Arithmetic overflow error converting expression to data type smallmoney", "", true},
                      CasoDinero{"CAST('-$214,748.3648' AS smallmoney)", "-214748.3648", "real", true}));

// The same against a money column in a WHERE and an UPDATE's SET.
TEST(DineroConTextosEnTabla, WhereYSet)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, m money NULL)\n"
                                "INSERT INTO Z (k, m) VALUES (1, 5)\nINSERT INTO Z (k, m) VALUES (2, 4)"));
    ado::Connection& cnn = base.conexion();
    long filas = -1;
    EXPECT_EQ(Nativo(cnn, QStringLiteral("UPDATE Z SET m = m + '$1' WHERE m + '$1' > 5"), &filas), 0);
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("UPDATE Z SET m = '$1,000' - m WHERE k = 2"), &filas), 0);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT m FROM Z ORDER BY k")).join(u';').toStdString(),
              "integer:6;integer:996");
    EXPECT_EQ(Nativo(cnn, QStringLiteral("UPDATE Z SET m = m + 'x'")), 235);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT m FROM Z ORDER BY k")).join(u';').toStdString(),
              "integer:6;integer:996");
}

}  // namespace
