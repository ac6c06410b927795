// The literals of UPDATE, DELETE and SELECT go to SQLite as parameters: every
// statement of the table below gives, run with its values bound, the rows,
// column names and stored values it gives run as the translation wrote it.

#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/literales.h"
#include "platform/ado/recordset.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/sql/traductor.h"
#include "support/base_prueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using ado::detalle::Literal;
using ado::detalle::SacaLiterales;

const char* const kTabla =
    "CREATE TABLE CASOS (Id int NOT NULL PRIMARY KEY, Nombre varchar(30) NULL, Codigo varchar(10) NULL, "
    "Importe money NULL, Cuenta decimal(10,2) NULL, Fecha datetime NULL, Cantidad int NULL)";

const char* const kFilas[] = {
    "INSERT INTO CASOS VALUES (1, 'abc', '5', 12.5, 2.35, '2026-12-01 10:00:00', 2)",
    "INSERT INTO CASOS VALUES (2, 'ABC ', 'C2', -3.5, 1.10, '14/12/2026', -2)",
    "INSERT INTO CASOS VALUES (3, 'Abd', NULL, 10.25, -2.35, '2026-12-15', 7)",
    "INSERT INTO CASOS VALUES (4, 'ñandú', '12', 0, 0, NULL, NULL)",
    "INSERT INTO CASOS VALUES (5, 'x[b]y', 'k', 1.005, 99.99, '2027-01-02', 2)",
    "INSERT INTO CASOS VALUES (6, NULL, 'K ', -0.01, NULL, '2026-11-30 23:59:59', 0)",
};

struct Caso {
    const char* sql;
    bool saca;  // some literal of it goes out as a parameter
};

// Each statement of SQL Server's dialect; the writes run in order, each
// read sees the writes before it.
const Caso kCasos[] = {
    {"SELECT Id FROM CASOS WHERE Nombre LIKE 'ab%' ORDER BY Id", true},
    {"SELECT Id FROM CASOS WHERE Nombre LIKE '%[b]%' ORDER BY Id", true},
    {"SELECT Id, CASE WHEN Importe > 10 THEN 'alto' WHEN Importe < 0 THEN 'negativo' ELSE 'bajo' END AS Clase "
     "FROM CASOS ORDER BY Id", true},
    {"SELECT Id FROM CASOS WHERE Nombre = N'ñandú'", true},
    {"SELECT Id FROM CASOS WHERE Nombre = 'abc'", true},
    {"SELECT Id FROM CASOS WHERE Importe = -3.5", false},
    {"SELECT Id FROM CASOS WHERE Cantidad = -2", true},
    {"SELECT Id FROM CASOS WHERE Importe > 10.25 OR Importe < - 0.005 ORDER BY Id", true},
    {"SELECT Id FROM CASOS WHERE Cuenta = 2.35 OR Cuenta = 1.1 ORDER BY Id", true},
    {"SELECT Id FROM CASOS WHERE Fecha >= '2026-12-01' AND Fecha < '15/12/2026' ORDER BY Id", true},
    {"SELECT Id FROM CASOS WHERE Fecha = '20261215'", true},
    {"SELECT Id, 'Cliente ' + Nombre + ' (' + Codigo + ')' AS Texto FROM CASOS ORDER BY 1", true},
    {"SELECT Id, Nombre FROM CASOS ORDER BY 2, 1", false},
    {"SELECT TOP 2 Id FROM CASOS ORDER BY Id DESC", false},
    {"SELECT TOP 1 * FROM CASOS WHERE Codigo = 'k' ORDER BY Id", true},
    {"SELECT Nombre, COUNT(*) AS N FROM CASOS GROUP BY Nombre ORDER BY 2 DESC, 1", false},
    {"SELECT LEFT(Nombre, 2) + 'x' AS Pre, COUNT(*) AS N FROM CASOS GROUP BY LEFT(Nombre, 2) + 'x' "
     "ORDER BY LEFT(Nombre, 2) + 'x'", true},
    {"SELECT Codigo + '-' AS C, SUM(Importe) AS S FROM CASOS GROUP BY Codigo + '-' HAVING SUM(Importe) > -1 "
     "ORDER BY Codigo + '-'", true},
    {"SELECT Id, ISNULL(Codigo, 'sin') AS C, ISNULL(Cantidad, 0) AS Q FROM CASOS ORDER BY Id", true},
    {"SELECT 'x' + CAST(Id AS varchar(5)) AS T FROM CASOS ORDER BY Id", true},
    {"SELECT Id, 1.5 AS R, 'lit' AS L, 7, 'sin nombre', -1 AS Menos FROM CASOS WHERE Id = 1", true},
    {"SELECT Id FROM CASOS WHERE Codigo = 5", true},
    {"SELECT Id FROM CASOS WHERE Cantidad = '2' ORDER BY Id", true},
    {"SELECT DISTINCT 'k' + Codigo AS K FROM CASOS ORDER BY 1", true},
    {"SELECT DISTINCT Codigo FROM CASOS WHERE Codigo = 'K' ORDER BY 1", true},
    {"SELECT Id FROM CASOS WHERE Id IN (1, 3, 5) ORDER BY Id", true},
    {"SELECT Id FROM CASOS WHERE Importe BETWEEN -5 AND 10.5 ORDER BY Id", true},
    {"SELECT Nombre FROM CASOS WHERE Id = 1 UNION SELECT 'extra' ORDER BY 1", true},
    {"SELECT SUM(Importe) AS S, MAX(Cuenta) AS M, COUNT(*) AS N FROM CASOS WHERE Id > 0", true},
    {"SELECT Id, Importe * 2 + 0.5 AS D, Cantidad - 1 AS Q, Cantidad -1 AS Q2 FROM CASOS ORDER BY Id", true},
    {"SELECT Id FROM CASOS WHERE EXISTS (SELECT 1 FROM CASOS AS O WHERE O.Id = CASOS.Id + 1 AND O.Nombre = 'ABC') ",
     true},
    {"SELECT COUNT(*) AS N FROM CASOS WHERE Nombre = 'abc' AND Codigo = 'abc'", true},
    {"UPDATE CASOS SET Importe = Importe + 1.005, Nombre = 'nuevo' WHERE Id = 2", true},
    {"UPDATE CASOS SET Cuenta = -2.345, Fecha = '01/02/2027' WHERE Id = 3", true},
    {"UPDATE CASOS SET Cuenta = 2.345, Importe = 7 WHERE Id = 4", true},
    {"UPDATE CASOS SET Codigo = 12 WHERE Cantidad = '2'", true},
    {"UPDATE CASOS SET Cantidad = Cantidad - 3, Codigo = 'O''Brien' WHERE Nombre = 'abc'", true},
    {"DELETE FROM CASOS WHERE Nombre = 'ABC' AND Importe < 0", true},
    {"DELETE CASOS WHERE Id = 6", true},
    {"SELECT * FROM CASOS ORDER BY Id", false},
};

struct Salida {
    QStringList columnas;
    QStringList filas;
};

QString Celda(sqlite3_stmt* st, int i)
{
    QString r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
        return QStringLiteral("i:") + r;
    case SQLITE_FLOAT:
        return QStringLiteral("r:") + QString::number(sqlite3_column_double(st, i), 'g', 17);
    case SQLITE_NULL:
        return QStringLiteral("NULL");
    default:
        return QStringLiteral("t:") + r;
    }
}

// Steps a prepared statement to its end.
Salida Corre(sqlite3* db, sqlite3_stmt* st)
{
    Salida s;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        s.columnas << QString::fromUtf8(sqlite3_column_name(st, i));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList fila;
        for (int i = 0; i < sqlite3_column_count(st); ++i)
            fila << Celda(st, i);
        s.filas << fila.join(QLatin1Char('|'));
    }
    if (rc != SQLITE_DONE)
        s.filas << QStringLiteral("error: %1").arg(QString::fromUtf8(sqlite3_errmsg(db)));
    return s;
}

class Base {
public:
    Base(const QString& ruta)
    {
        sqlite3_open(QFile::encodeName(ruta).constData(), &db_);
        sqlsrv::RegistraFunciones(db_);
    }
    ~Base() { sqlite3_close(db_); }
    void Exec(const QString& sql)
    {
        EXPECT_EQ(sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_) << "\n" << sql.toStdString();
    }
    Salida Directo(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_) << "\n" << sql.toStdString();
        Salida s = Corre(db_, st);
        sqlite3_finalize(st);
        return s;
    }
    // The parameterized text with its values bound as the provider binds them.
    Salida ConValores(const QString& sql, const std::vector<Literal>& valores)
    {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_) << "\n" << sql.toStdString();
        EXPECT_EQ(sqlite3_bind_parameter_count(st), int(valores.size())) << sql.toStdString();
        for (std::size_t i = 0; i < valores.size(); ++i) {
            const Literal& v = valores[i];
            if (v.clase == Literal::Clase::Entero)
                sqlite3_bind_int64(st, int(i + 1), v.entero);
            else
                sqlite3_bind_text(st, int(i + 1), v.texto.constData(), int(v.texto.size()), SQLITE_TRANSIENT);
        }
        Salida s = Corre(db_, st);
        sqlite3_finalize(st);
        return s;
    }

private:
    sqlite3* db_ = nullptr;
};

TEST(LiteralesSentencias, CadaSentenciaDaConParametrosLoQueDaConSusLiterales)
{
    const QTemporaryDir dir;
    Base literal(dir.filePath(QStringLiteral("literal.db")));
    Base parametros(dir.filePath(QStringLiteral("parametros.db")));
    QStringList guion{QString::fromUtf8(kTabla)};
    for (const char* sql : kFilas)
        guion << QString::fromUtf8(sql);
    for (const QString& sql : guion)
        for (const auto& paso : sqlsrv::Traduce(sql).pasos) {
            literal.Exec(paso.sql);
            parametros.Exec(paso.sql);
        }
    for (const Caso& caso : kCasos) {
        bool sacado = false;
        for (const auto& paso : sqlsrv::Traduce(QString::fromUtf8(caso.sql)).pasos) {
            ASSERT_EQ(paso.tipo, sqlsrv::Paso::Tipo::Sentencia) << caso.sql;
            QString texto;
            std::vector<Literal> valores;
            const bool saca = SacaLiterales(paso.sql, texto, valores);
            sacado = sacado || saca;
            const Salida esperada = literal.Directo(paso.sql);
            const Salida obtenida = saca ? parametros.ConValores(texto, valores) : parametros.Directo(paso.sql);
            EXPECT_EQ(obtenida.columnas, esperada.columnas) << caso.sql << "\n" << texto.toStdString();
            EXPECT_EQ(obtenida.filas, esperada.filas) << caso.sql << "\n" << texto.toStdString();
        }
        EXPECT_EQ(sacado, caso.saca) << caso.sql;
    }
    EXPECT_EQ(parametros.Directo(QStringLiteral("SELECT * FROM CASOS ORDER BY Id")).filas,
              literal.Directo(QStringLiteral("SELECT * FROM CASOS ORDER BY Id")).filas);
}

TEST(LiteralesSentencias, LosTextosQueSoloDifierenEnSusValoresDanUnMismoTexto)
{
    QString a, b;
    std::vector<Literal> va, vb;
    const auto uno = sqlsrv::Traduce(QStringLiteral("UPDATE CASOS SET Nombre = 'uno', Cantidad = 1 WHERE Id = 10")).pasos;
    const auto dos = sqlsrv::Traduce(QStringLiteral("UPDATE CASOS SET Nombre = 'dos', Cantidad = 2 WHERE Id = 20")).pasos;
    ASSERT_EQ(uno.size(), 1u);
    ASSERT_EQ(dos.size(), 1u);
    ASSERT_TRUE(SacaLiterales(uno[0].sql, a, va));
    ASSERT_TRUE(SacaLiterales(dos[0].sql, b, vb));
    EXPECT_EQ(a, b);
    ASSERT_EQ(va.size(), 3u);
    EXPECT_EQ(QString::fromUtf8(vb[0].texto), QStringLiteral("dos"));
    EXPECT_EQ(vb[1].entero, 2);
    EXPECT_EQ(vb[2].entero, 20);
}

// Through the data layer: each form runs again and again on its kept
// statement with other values, the answers those of the values of each run.
TEST(LiteralesSentencias, UnaFormaRepetidaConOtrosValoresDaLasFilasDeCadaVez)
{
    BasePrueba base;
    base.ejecuta(QString::fromUtf8(kTabla));
    for (const char* sql : kFilas)
        base.ejecuta(QString::fromUtf8(sql));
    ado::Connection& cnn = base.conexion();
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        for (int id = 1; id <= 6; ++id) {
            cnn.Execute(QStringLiteral("UPDATE CASOS SET Cantidad = %1, Codigo = 'v%2' WHERE Id = %3")
                            .arg(id * 10 + vuelta).arg(vuelta).arg(id));
            EXPECT_EQ(ado::TextoPlano(base.valor(QStringLiteral("SELECT Cantidad FROM CASOS WHERE Id = %1").arg(id))),
                      QString::number(id * 10 + vuelta));
            EXPECT_EQ(ado::TextoPlano(base.valor(QStringLiteral("SELECT COUNT(*) FROM CASOS WHERE Codigo = 'V%1'")
                                                     .arg(vuelta))),
                      QString::number(id));
        }
    }
    cnn.Execute(QStringLiteral("DELETE FROM CASOS WHERE Cantidad >= 50"));
    EXPECT_EQ(ado::TextoPlano(base.valor(QStringLiteral("SELECT COUNT(*) FROM CASOS"))), QStringLiteral("4"));
    EXPECT_EQ(ado::TextoPlano(base.valor(QStringLiteral("SELECT SUM(Cantidad) FROM CASOS WHERE Id <> 1"))),
              QStringLiteral("96"));
}

} // namespace
