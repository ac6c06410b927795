// The statement's own clauses and names, read past values, quoted names,
// comments and parentheses.
#include "platform/sql/lexico.h"
#include "platform/sql/texto_propio.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>

namespace {

// The text from a position to the next blank-separated word's end: what a
// found clause reads as ("WHERE", "GROUP BY", "ORDER\nBY"), or "-" when none.
std::string Palabras(const QString& sql, qsizetype desde, int cuantas)
{
    if (desde < 0)
        return "-";
    qsizetype i = desde;
    for (int k = 0; k < cuantas; ++k) {
        while (i < sql.size() && sql[i].isSpace())
            ++i;
        while (i < sql.size() && !sql[i].isSpace())
            ++i;
    }
    return sql.mid(desde, i - desde).simplified().toStdString();
}

TEST(ClausulasPropias, SoloCuentanLasDeLaSentenciaMisma)
{
    const struct {
        const char* nombre;
        const char* sql;
        const char* cabeza;  // the text before the cut, trimmed
        bool donde;
    } casos[] = {
        {"simple", "SELECT a FROM t WHERE x = 1 ORDER BY a", "SELECT a FROM t WHERE x = 1", true},
        {"sin clausulas", "SELECT a FROM t", "SELECT a FROM t", false},
        {"agrupada", "SELECT a, COUNT(*) FROM t GROUP BY a ORDER BY a", "SELECT a, COUNT(*) FROM t", false},
        {"order by en un valor", "SELECT a FROM t WHERE d <> 'x order by' ORDER BY a", "SELECT a FROM t WHERE d <> 'x order by'", true},
        {"group by en un valor", "SELECT a FROM t WHERE z = 'group by' ORDER BY a", "SELECT a FROM t WHERE z = 'group by'", true},
        {"where solo en un valor", "SELECT a FROM t WHERE d = N'where' ", "SELECT a FROM t WHERE d = N'where'", true},
        {"where solo en un literal sin where propio", "SELECT 'where' AS w FROM t ORDER BY a", "SELECT 'where' AS w FROM t", false},
        {"subconsulta ordenada",
         "SELECT a, (SELECT TOP 1 b FROM u WHERE u.a < t.a ORDER BY b DESC) AS p FROM t ORDER BY a",
         "SELECT a, (SELECT TOP 1 b FROM u WHERE u.a < t.a ORDER BY b DESC) AS p FROM t", false},
        {"tabla derivada con where", "SELECT a FROM (SELECT * FROM t WHERE a > 0) x ORDER BY a",
         "SELECT a FROM (SELECT * FROM t WHERE a > 0) x", false},
        {"subconsulta agrupada", "SELECT a FROM t WHERE a IN (SELECT a FROM u GROUP BY a) ORDER BY a",
         "SELECT a FROM t WHERE a IN (SELECT a FROM u GROUP BY a)", true},
        {"order y by en dos lineas", "SELECT a FROM t ORDER\nBY a", "SELECT a FROM t", false},
        {"comentario entre order y by", "SELECT a FROM t ORDER /* x */ BY a", "SELECT a FROM t", false},
        {"comentario de linea", "SELECT a FROM t -- order by x\r\n ORDER BY a", "SELECT a FROM t -- order by x", false},
        {"comentario de bloque", "SELECT a /* where group by */ FROM t", "SELECT a /* where group by */ FROM t", false},
        {"nombre entre corchetes", "SELECT [order by], [where] FROM t ORDER BY 1", "SELECT [order by], [where] FROM t", false},
        {"nombre entre comillas", "SELECT \"group by\" FROM t WHERE 1=1", "SELECT \"group by\" FROM t WHERE 1=1", true},
        {"columna con where en el nombre", "SELECT wherever, orderby FROM t ORDER BY a", "SELECT wherever, orderby FROM t", false},
        {"over", "SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t", "SELECT ROW_NUMBER() OVER (ORDER BY a) FROM t", false},
        {"union", "SELECT a FROM t WHERE a > 1 UNION SELECT a FROM u ORDER BY a",
         "SELECT a FROM t WHERE a > 1 UNION SELECT a FROM u", false},
        {"apostrofe sin cerrar", "SELECT a FROM t WHERE d = 'order by", "SELECT a FROM t WHERE d = 'order by", true},
        {"caracteres ajenos", "SELECT {fn UCASE(a)} FROM t WHERE b = ? ORDER BY a", "SELECT {fn UCASE(a)} FROM t WHERE b = ?", true},
    };
    for (const auto& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        const sqlsrv::ClausulasPropias k = sqlsrv::BuscaClausulas(sql);
        EXPECT_EQ(sql.left(k.corte(sql.size())).trimmed().toStdString(), std::string(c.cabeza)) << c.nombre;
        EXPECT_EQ(k.donde >= 0, c.donde) << c.nombre;
    }
}

TEST(ClausulasPropias, CadaClausulaSeHallaDondeEmpieza)
{
    const QString sql = QStringLiteral("SELECT a FROM t\r\nwhere x = 'ORDER BY' GROUP  BY a ORDER\r\nBY a");
    const sqlsrv::ClausulasPropias k = sqlsrv::BuscaClausulas(sql);
    EXPECT_EQ(Palabras(sql, k.donde, 1), "where");
    EXPECT_EQ(Palabras(sql, k.agrupa, 2), "GROUP BY");
    EXPECT_EQ(Palabras(sql, k.ordena, 2), "ORDER BY");
}

TEST(TextoPropio, LosValoresYLosComentariosQuedanEnBlanco)
{
    const struct {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"SELECT * FROM t WHERE a = 'x @Admin_ y'", "SELECT * FROM t WHERE a = '           '"},
        {"WHERE a = N'it''s' AND b = 1", "WHERE a = N'     ' AND b = 1"},
        {"SELECT a -- the accounts' chart\r\nFROM t", "SELECT a                       \r\nFROM t"},
        {"SELECT /* don't */ a", "SELECT             a"},
        {"SELECT [d'origen], \"x'y\" FROM t", "SELECT [d'origen], \"x'y\" FROM t"},
        {"WHERE a = 'sin cerrar", "WHERE a = '          "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sqlsrv::SinValores(QString::fromUtf8(c.entrada)).toStdString(), std::string(c.esperado));
}

TEST(TextoPropio, UnNombreSeCambiaDondeLaSentenciaLoNombra)
{
    const struct {
        const char* nombre;
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"palabra", "SELECT * FROM ma_cuentas WHERE 1=1", "SELECT * FROM SS_MA_CUENTAS WHERE 1=1"},
        {"al comienzo y al final", "MA_CUENTAS x JOIN MA_CUENTAS", "SS_MA_CUENTAS x JOIN SS_MA_CUENTAS"},
        {"partes", "SELECT MA_CUENTAS.ID FROM dbo.MA_CUENTAS, [MA_CUENTAS], \"MA_CUENTAS\"",
         "SELECT SS_MA_CUENTAS.ID FROM dbo.SS_MA_CUENTAS, [SS_MA_CUENTAS], \"SS_MA_CUENTAS\""},
        {"saltos y tabuladores", "FROM\r\nMA_CUENTAS\tWHERE", "FROM\r\nSS_MA_CUENTAS\tWHERE"},
        {"llave", "{MA_CUENTAS.ID}", "{SS_MA_CUENTAS.ID}"},
        {"valores y comentarios", "SELECT 'MA_CUENTAS', N' MA_CUENTAS ' -- MA_CUENTAS\r\n/* MA_CUENTAS */ FROM MA_CUENTAS",
         "SELECT 'MA_CUENTAS', N' MA_CUENTAS ' -- MA_CUENTAS\r\n/* MA_CUENTAS */ FROM SS_MA_CUENTAS"},
        {"nombres mas largos", "FROM MA_CUENTAS_X, XMA_CUENTAS, @Admin_MA_CUENTAS, [MA_CUENTAS 2]",
         "FROM MA_CUENTAS_X, XMA_CUENTAS, @Admin_MA_CUENTAS, [MA_CUENTAS 2]"},
        {"apostrofes fuera de valores", "SELECT [d'origen] FROM MA_CUENTAS -- it's\r\nJOIN MA_CUENTAS",
         "SELECT [d'origen] FROM SS_MA_CUENTAS -- it's\r\nJOIN SS_MA_CUENTAS"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sqlsrv::CambiaNombre(QString::fromUtf8(c.entrada), QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"))
                      .toStdString(),
                  std::string(c.esperado))
            << c.nombre;
}

// A text joined after a closing line comment would belong to it.
TEST(TextoPropio, SeSabeSiElTextoAcabaEnUnComentarioDeLinea)
{
    const struct {
        const char* sql;
        bool acaba;
    } casos[] = {
        {"ZONA = '1' -- solo la uno", true},
        {"ZONA = '1' --", true},
        {"ZONA = '1' -- uno\r\n", false},
        {"ZONA = '1' -- uno\r\nOR ZONA = '2'", false},
        {"ZONA = '1' /* -- */", true},  // harmless: a line break after it changes nothing
        {"ZONA = '-- no'", false},
        {"ZONA = 1 /* x */", false},
        {"", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sqlsrv::AcabaEnComentario(QString::fromUtf8(c.sql)), c.acaba) << c.sql;
}

// The translator keeps refusing what it cannot translate; only the reader
// for these routines passes over it.
TEST(TextoPropio, LaLecturaToleranteNoFallaDondeLaTraduccionSi)
{
    for (const char* sql : {"SELECT 'x", "SELECT [x", "SELECT /* x", "SELECT {fn a}", "SELECT ?"}) {
        EXPECT_THROW(sqlsrv::Tokeniza(QString::fromUtf8(sql)), vb::ErrorVB) << sql;
        EXPECT_NO_THROW(sqlsrv::TokenizaTolerante(QString::fromUtf8(sql))) << sql;
        EXPECT_NO_THROW(sqlsrv::BuscaClausulas(QString::fromUtf8(sql))) << sql;
    }
}

// Conditions joined to a statement: its own WHERE stays whole in
// parentheses, they go before its own GROUP BY or ORDER BY, a closing ";"
// goes, and a statement of several queries is filtered whole.
TEST(CondicionesUnidas, SeUnenALaSentenciaEntera)
{
    const QStringList una = {QStringLiteral("D like '%x%' ")};
    const struct {
        const char* nombre;
        const char* sql;
        QStringList condiciones;
        const char* esperada;
    } casos[] = {
        {"sin where", "SELECT A FROM T ORDER BY A", una, "SELECT A FROM T  where D like '%x%' ORDER BY A"},
        {"sin orden", "SELECT A FROM T", una, "SELECT A FROM T where D like '%x%' "},
        {"dos condiciones", "SELECT A FROM T ", {QStringLiteral("D like '%x%' "), QStringLiteral("E like 'y%' ")},
         "SELECT A FROM T  where D like '%x%'  and E like 'y%' "},
        {"where con or", "SELECT A FROM T WHERE A = 1 OR A = 3 ORDER BY A", una,
         "SELECT A FROM T WHERE (A = 1 OR A = 3) and D like '%x%' ORDER BY A"},
        {"where con or y group by", "SELECT A FROM T WHERE A = 1 OR A = 3 GROUP BY A ORDER BY A", una,
         "SELECT A FROM T WHERE (A = 1 OR A = 3) and D like '%x%' GROUP BY A ORDER BY A"},
        {"punto y coma", "SELECT A FROM T;", una, "SELECT A FROM T where D like '%x%' "},
        {"punto y coma tras el orden", "SELECT A FROM T WHERE A = 1 ORDER BY A ; ", una,
         "SELECT A FROM T WHERE (A = 1) and D like '%x%' ORDER BY A"},
        {"where que acaba en un comentario", "SELECT A FROM T WHERE A = 1 -- uno", una,
         "SELECT A FROM T WHERE (A = 1 -- uno\n) and D like '%x%' "},
        {"acaba en un comentario", "SELECT A FROM T -- todo", una, "SELECT A FROM T -- todo\n where D like '%x%' "},
        {"union", "SELECT A FROM T WHERE A = 1 UNION SELECT A FROM U", una,
         "SELECT * FROM (SELECT A FROM T WHERE A = 1 UNION SELECT A FROM U) AS T where D like '%x%' "},
        {"union ordenada", "SELECT A FROM T UNION ALL SELECT A FROM U ORDER BY A;", una,
         "SELECT * FROM (SELECT A FROM T UNION ALL SELECT A FROM U ) AS T where D like '%x%' ORDER BY A"},
        {"union dentro de una subconsulta", "SELECT A FROM T WHERE A IN (SELECT 1 UNION SELECT 2) ORDER BY A", una,
         "SELECT A FROM T WHERE (A IN (SELECT 1 UNION SELECT 2)) and D like '%x%' ORDER BY A"},
        {"sin condiciones", "SELECT A FROM T WHERE A = 1 OR A = 2;", {}, "SELECT A FROM T WHERE A = 1 OR A = 2"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sqlsrv::ConCondiciones(QString::fromUtf8(c.sql), c.condiciones), QString::fromUtf8(c.esperada)) << c.nombre;
}

TEST(CondicionesUnidas, UnaCondicionQuedaEnteraEntreParentesis)
{
    const struct {
        const char* condicion;
        const char* esperada;
    } casos[] = {
        {"A = 1 OR B = 2", "(A = 1 OR B = 2)"},
        {"(A = 1) OR B = 2", "((A = 1) OR B = 2)"},
        {"  A = 1 ; ;  ", "(A = 1)"},
        {"A = 1 -- activos", "(A = 1 -- activos\n)"},
        {"A = ';'", "(A = ';')"},
        {" ; ", ""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(sqlsrv::EntreParentesis(QString::fromUtf8(c.condicion)), QString::fromUtf8(c.esperada)) << c.condicion;
}

}  // namespace
