// A search's test written on the column as the statement defines it: its
// qualified name or expression inside the statement, else the column of the
// statement read whole, its order kept on the result's names.
#include "platform/sql/busqueda_en_columnas.h"

#include <gtest/gtest.h>

namespace {

TEST(BusquedaEnColumnas, LaPruebaVaSobreLaColumnaComoLaSentenciaLaDefine)
{
    const struct {
        const char* nombre;
        const char* sql;
        const char* columna;
        const char* esperada;  // "" when the column cannot be searched
    } casos[] = {
        {"nombre simple", "SELECT A, B FROM T ORDER BY A", "B", "SELECT A, B FROM T  where B like 'x%' ORDER BY A"},
        {"calificada en tablas unidas",
         "SELECT C.TC, C.IDCOMPROBANTE FROM V C INNER JOIN P ON C.TC = P.TC WHERE C.X = 1 GROUP BY C.TC, C.IDCOMPROBANTE "
         "ORDER BY C.TC",
         "idcomprobante",
         "SELECT C.TC, C.IDCOMPROBANTE FROM V C INNER JOIN P ON C.TC = P.TC WHERE (C.X = 1) and C.IDCOMPROBANTE like 'x%' "
         "GROUP BY C.TC, C.IDCOMPROBANTE ORDER BY C.TC"},
        {"alias con as", "SELECT C.Nombre AS N FROM V C, W", "N", "SELECT C.Nombre AS N FROM V C, W where C.Nombre like 'x%' "},
        {"alias sin as", "SELECT C.Nombre N FROM V C", "N", "SELECT C.Nombre N FROM V C where C.Nombre like 'x%' "},
        {"alias con igual", "SELECT N = C.A + C.B FROM V C", "N", "SELECT N = C.A + C.B FROM V C where (C.A + C.B) like 'x%' "},
        {"expresion", "SELECT IDCOMPROBANTE + '    ' as NroViaje FROM MV_VIAJES where anulado=0", "NroViaje",
         "SELECT IDCOMPROBANTE + '    ' as NroViaje FROM MV_VIAJES WHERE (anulado=0) and (IDCOMPROBANTE + '    ') like 'x%' "},
        {"constante", "SELECT A, 0 as Pendiente FROM T", "Pendiente", "SELECT A, 0 as Pendiente FROM T where 0 like 'x%' "},
        {"estrella de una tabla", "Select * from vt_e_mail order by razonsocial", "email",
         "Select * from vt_e_mail  where email like 'x%' order by razonsocial"},
        {"estrella calificada", "SELECT C.* FROM V C JOIN W ON W.A = C.A", "Nombre",
         "SELECT C.* FROM V C JOIN W ON W.A = C.A where C.[Nombre] like 'x%' "},
        {"top y distinct", "SELECT DISTINCT TOP (10) C.A FROM V C JOIN W ON 1=1", "a",
         "SELECT DISTINCT TOP (10) C.A FROM V C JOIN W ON 1=1 where C.A like 'x%' "},
        {"agregado", "SELECT A, COUNT(*) AS N FROM T GROUP BY A ORDER BY A", "N",
         "SELECT * FROM (SELECT A, COUNT(*) AS N FROM T GROUP BY A) AS T where T.[N] like 'x%' ORDER BY T.[A]"},
        {"union ordenada por un alias", "SELECT A.Codigo, A.Descripcion FROM X A UNION SELECT B.Codigo, B.Nombre FROM Y B "
                                        "ORDER BY A.Descripcion",
         "Codigo",
         "SELECT * FROM (SELECT A.Codigo, A.Descripcion FROM X A UNION SELECT B.Codigo, B.Nombre FROM Y B) AS T where "
         "T.[Codigo] like 'x%' ORDER BY T.[Descripcion]"},
        {"union ordenada por la expresion de un alias", "SELECT A.Codigo AS C, A.D FROM X A UNION SELECT 1, 2 ORDER BY A.Codigo DESC, 2",
         "D", "SELECT * FROM (SELECT A.Codigo AS C, A.D FROM X A UNION SELECT 1, 2) AS T where T.[D] like 'x%' ORDER BY T.[C] DESC, 2"},
        {"pagina de un union", "SELECT A FROM X UNION SELECT A FROM Y ORDER BY A OFFSET 0 ROWS", "A",
         "SELECT * FROM (SELECT A FROM X UNION SELECT A FROM Y ORDER BY A OFFSET 0 ROWS) AS T where T.[A] like 'x%' ORDER BY T.[A]"},
        {"pagina con estrella", "SELECT * FROM T ORDER BY Codigo OFFSET 0 ROWS", "Codigo",
         "SELECT * FROM T  where Codigo like 'x%' ORDER BY Codigo OFFSET 0 ROWS"},
        {"with", "WITH C AS (SELECT A FROM T) SELECT X.A FROM C X JOIN C Y ON X.A = Y.A", "A",
         "WITH C AS (SELECT A FROM T) SELECT X.A FROM C X JOIN C Y ON X.A = Y.A where X.A like 'x%' "},
        {"columna que no esta", "SELECT A FROM T JOIN U ON 1=1", "B", ""},
        {"union con una columna sin nombre", "SELECT A, B + '' FROM X UNION SELECT A, C FROM Y", "B", ""},
        // Read whole, T.[Codigo] would name either column: SQL Server refuses
        // the derived table, SQLite takes the first.
        {"union con nombres repetidos", "SELECT A.Codigo, B.Codigo FROM X A JOIN Y B ON 1=1 UNION SELECT 1, 2", "Codigo", ""},
        // The first rows by its order are the rows the statement lists: the
        // order stays inside with its TOP, and goes outside too.
        {"primeras de un agregado", "SELECT TOP 3 A, COUNT(*) AS N FROM T GROUP BY A ORDER BY A DESC", "N",
         "SELECT * FROM (SELECT TOP 3 A, COUNT(*) AS N FROM T GROUP BY A ORDER BY A DESC) AS T where T.[N] like 'x%' "
         "ORDER BY T.[A] DESC"},
        {"union ordenada por lo que no lista", "SELECT A FROM X UNION SELECT A FROM Y ORDER BY LEN(A)", "A", ""},
        {"estrella de tablas unidas", "SELECT * FROM V C JOIN W ON W.A = C.A", "A", ""},
    };
    for (const auto& c : casos) {
        const QString hecha = sqlsrv::ConBusquedas(QString::fromUtf8(c.sql),
                                                   {sqlsrv::BusquedaEnColumna{QString::fromUtf8(c.columna), QStringLiteral("like 'x%' ")}});
        EXPECT_EQ(hecha.toStdString(), std::string(c.esperada)) << c.nombre;
        EXPECT_EQ(sqlsrv::ColumnaBuscable(QString::fromUtf8(c.sql), QString::fromUtf8(c.columna)), *c.esperada != 0) << c.nombre;
    }
}

// A search that also tests the column without its leading blanks (a code
// stored right-aligned): the column's own test stays first, so the server
// reaches its rows through the column's index as before; the blank-led texts
// are those from ' ' up to '!'. Inside the statement and on it read whole.
TEST(BusquedaEnColumnas, LaPruebaSinBlancosSeSumaALaDeLaColumna)
{
    const struct {
        const char* nombre;
        const char* sql;
        const char* columna;
        const char* esperada;
    } casos[] = {
        {"columna de la tabla", "SELECT CODIGO, APELLIDO FROM MA_CHOFERES ORDER BY APELLIDO", "CODIGO",
         "SELECT CODIGO, APELLIDO FROM MA_CHOFERES  where (CODIGO like ' 1%' OR (CODIGO >= ' ' AND CODIGO < '!' AND "
         "LTRIM(CODIGO) like '1%')) ORDER BY APELLIDO"},
        {"expresion", "SELECT C.A + C.B AS AB FROM V C WHERE C.X = 1", "AB",
         "SELECT C.A + C.B AS AB FROM V C WHERE (C.X = 1) and ((C.A + C.B) like ' 1%' OR ((C.A + C.B) >= ' ' AND "
         "(C.A + C.B) < '!' AND LTRIM((C.A + C.B)) like '1%')) "},
        {"union", "SELECT A FROM X UNION SELECT A FROM Y ORDER BY A", "A",
         "SELECT * FROM (SELECT A FROM X UNION SELECT A FROM Y) AS T where (T.[A] like ' 1%' OR (T.[A] >= ' ' AND "
         "T.[A] < '!' AND LTRIM(T.[A]) like '1%')) ORDER BY T.[A]"},
    };
    for (const auto& c : casos) {
        const QString hecha = sqlsrv::ConBusquedas(
            QString::fromUtf8(c.sql),
            {sqlsrv::BusquedaEnColumna{QString::fromUtf8(c.columna), QStringLiteral("like ' 1%' "), QStringLiteral("like '1%' ")}});
        EXPECT_EQ(hecha.toStdString(), std::string(c.esperada)) << c.nombre;
    }
}

// Two searches, one that only the statement read whole can name: both go
// outside, on the result's names.
TEST(BusquedaEnColumnas, SiUnaVaFueraTodasVanFuera)
{
    const QString hecha = sqlsrv::ConBusquedas(QStringLiteral("SELECT A, MAX(B) AS M FROM T WHERE A > 0 GROUP BY A"),
                                               {{QStringLiteral("A"), QStringLiteral("like 'a%' ")},
                                                {QStringLiteral("M"), QStringLiteral("like 'm%' ")}});
    EXPECT_EQ(hecha.toStdString(), "SELECT * FROM (SELECT A, MAX(B) AS M FROM T WHERE A > 0 GROUP BY A) AS T where T.[A] "
                                   "like 'a%'  and T.[M] like 'm%' ");
}

} // namespace
