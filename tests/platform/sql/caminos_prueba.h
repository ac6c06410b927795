#pragma once
// One T-SQL expression run by every path that can carry it: a plain SELECT,
// an INSERT ... VALUES left as text, the same INSERT with its values bound by
// the data layer, INSERT ... SELECT and UPDATE. Each path stores the value in
// a column with no type of its own (SQLite keeps what it is given), so the
// value and its SQLite class read back are the expression's.

#include "base_prueba.h"

#include "platform/ado/connection.h"
#include "platform/ado/literales.h"
#include "platform/ado/recordset.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace prueba {

// What one path gave: the value as text ("NULL"), its SQLite class, or the
// error's description; and how many rows the result table holds.
struct Resultado {
    QString valor;
    QString clase;
    QString error;
    int filas = 0;
    QString digitos;  // a number's every digit (17 significant), to tell doubles apart
};

inline QString Describe(const Resultado& r)
{
    return r.error.isEmpty() ? r.valor + QStringLiteral(" (") + r.clase + QLatin1Char(')')
                             : QStringLiteral("error: ") + r.error;
}

// The tables the paths write: R (k, v) takes the result; FUENTE is what a
// case may read (c varchar, i int, m money, d decimal(10,4), ch char(4)),
// and DEC amounts whose binary sums and products are not their decimal ones
// (p decimal(9,2) 0.29 and 4.35, a decimal(18,4) and m money 0.1 and 0.2).
inline constexpr const char* kTablasCaminos = R"(
CREATE TABLE FUENTE (id int NOT NULL PRIMARY KEY, c varchar(10) NULL, i int NULL, m money NULL,
    d decimal(10,4) NULL, ch char(4) NULL, v4 varchar(4) NULL, n4 nvarchar(4) NULL)
INSERT INTO FUENTE (id, c, i, m, d, ch) VALUES (1, '05', 5, 10.5, 1.005, 'ab')
INSERT INTO FUENTE (id, c, i, m, d) VALUES (2, 'abc', 2, -2.5, 2)
INSERT INTO FUENTE (id, c, i, m, d) VALUES (3, 'ABC ', NULL, 123456.785, -0.5)
CREATE TABLE DEC (id int NOT NULL PRIMARY KEY, p decimal(9,2) NULL, a decimal(18,4) NULL, m money NULL)
INSERT INTO DEC (id, p, a, m) VALUES (1, 0.29, 0.1, 0.1)
INSERT INTO DEC (id, p, a, m) VALUES (2, 4.35, 0.2, 0.2)
)";

// Row 4, whole amounts (money 125000, decimal 320, int 3), is there only for
// the cases that read it, so that aggregates over FUENTE see rows 1 to 3.
inline constexpr const char* kFilaDeEnteros = "INSERT INTO FUENTE (id, c, i, m, d) VALUES (4, '', 3, 125000, 320)";

inline QString TablasCaminos(int fila)
{
    return QString::fromUtf8(kTablasCaminos) + (fila == 4 ? QString::fromUtf8(kFilaDeEnteros) : QString());
}

// Made by SQLite itself: a column with no type keeps each value's class.
inline constexpr const char* kTablaResultado = "CREATE TABLE R (k INTEGER NOT NULL, v)";

enum class Camino { Select, ValuesTexto, ValuesEnlazados, InsertSelect, Update, Recordset };

inline const char* NombreCamino(Camino c)
{
    switch (c) {
    case Camino::Select: return "SELECT";
    case Camino::ValuesTexto: return "VALUES como texto";
    case Camino::ValuesEnlazados: return "VALUES enlazados";
    case Camino::InsertSelect: return "INSERT ... SELECT";
    case Camino::Update: return "UPDATE";
    case Camino::Recordset: return "AddNew/Update del recordset";
    }
    return "";
}

// The result table, read by SQLite itself (no translation in between).
inline Resultado LeeResultado(sqlite3* db)
{
    Resultado r;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT quote(v), typeof(v), (SELECT count(*) FROM R), v FROM R WHERE k = 1", -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) {
        r.digitos = QString::asprintf("%.17g", sqlite3_column_double(st, 3));
        const QString citado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        r.valor = citado.startsWith(u'\'') ? citado.mid(1, citado.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"))
                                           : citado;
        r.clase = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        r.filas = sqlite3_column_int(st, 2);
    }
    sqlite3_finalize(st);
    if (r.clase.isEmpty()) {
        sqlite3_prepare_v2(db, "SELECT count(*) FROM R", -1, &st, nullptr);
        if (sqlite3_step(st) == SQLITE_ROW)
            r.filas = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    return r;
}

// Runs `expr` (T-SQL, may read FUENTE's row `fila` through its columns) by one
// path on a fresh database.
inline Resultado PorCamino(Camino camino, const QString& expr, int fila = 1)
{
    const QString desde = QStringLiteral(" FROM FUENTE WHERE id = %1").arg(fila);
    if (camino == Camino::Recordset) {
        // The value read through a recordset and written back into R by AddNew/Update.
        BasePrueba base;
        base.ejecuta(TablasCaminos(fila));
        {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(base.ruta()).constData(), &db);
            sqlite3_exec(db, kTablaResultado, nullptr, nullptr, nullptr);
            // A table R another test made with typed columns is forgotten.
            sqlsrv::ReleeTabla(db, QStringLiteral("R"));
            sqlite3_close(db);
        }
        QString error;
        try {
            ado::Recordset leido;
            leido.Open(QStringLiteral("SELECT %1 AS v%2").arg(expr, desde), base.conexion());
            const vb::Variant valor = leido.Fields(0L).Value();
            leido.Close();
            ado::Recordset rs;
            rs.Open(QStringLiteral("SELECT k, v FROM R"), base.conexion(), ado::adOpenKeyset, ado::adLockOptimistic);
            rs.AddNew();
            rs.Fields(0L).setValue(vb::Variant(1));
            rs.Fields(1L).setValue(valor);
            rs.Update();
        } catch (const vb::ErrorVB& e) {
            error = e.Description;
        }
        base.conexion().Close();
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(base.ruta()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        Resultado r = LeeResultado(db);
        sqlite3_close(db);
        r.error = error;
        return r;
    }
    if (camino == Camino::ValuesEnlazados) {
        BasePrueba base;
        base.ejecuta(TablasCaminos(fila));
        {
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(base.ruta()).constData(), &db);
            sqlite3_exec(db, kTablaResultado, nullptr, nullptr, nullptr);
            // A table R another test made with typed columns is forgotten.
            sqlsrv::ReleeTabla(db, QStringLiteral("R"));
            sqlite3_close(db);
        }
        const QString tsql = QStringLiteral("INSERT INTO R (k, v) VALUES (1, %1)").arg(expr);
        // The path is only this one when the data layer does take the values out.
        QString texto;
        std::vector<ado::detalle::Literal> valores;
        std::vector<sqlsrv::Paso> pasos;
        try {
            pasos = sqlsrv::Traduce(tsql).pasos;
        } catch (const vb::ErrorVB& e) {
            // Refused as it is read, as SQL Server refuses it when it compiles it.
            Resultado r;
            r.error = e.Description;
            return r;
        }
        if (pasos.size() != 1 || !ado::detalle::SacaLiterales(pasos[0].sql, texto, valores)) {
            Resultado r;
            r.error = QStringLiteral("(los valores no se enlazan: %1)").arg(pasos.empty() ? QString() : pasos[0].sql);
            return r;
        }
        QString error;
        try {
            base.conexion().Execute(tsql);
        } catch (const vb::ErrorVB& e) {
            error = e.Description;
        }
        base.conexion().Close();
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(base.ruta()).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        Resultado r = LeeResultado(db);
        sqlite3_close(db);
        r.error = error;
        return r;
    }
    BaseSqlite base;
    base.Ejecuta(TablasCaminos(fila));
    base.EjecutaSqlite(QString::fromUtf8(kTablaResultado));
    sqlsrv::ReleeTabla(base.db, QStringLiteral("R"));
    QString tsql;
    switch (camino) {
    case Camino::Select: break;
    case Camino::ValuesTexto:
        // A subquery keeps the data layer from binding: the text runs as it is.
        tsql = QStringLiteral("INSERT INTO R (k, v) VALUES ((SELECT 1), %1)").arg(expr);
        break;
    case Camino::InsertSelect: tsql = QStringLiteral("INSERT INTO R (k, v) SELECT 1, %1%2").arg(expr, desde); break;
    case Camino::Update:
        base.Ejecuta(QStringLiteral("INSERT INTO R (k, v) VALUES (1, 'sin cambiar')"));
        tsql = QStringLiteral("UPDATE R SET v = (SELECT %1%2) WHERE k = 1").arg(expr, desde);
        break;
    case Camino::ValuesEnlazados:
    case Camino::Recordset: break;
    }
    Resultado r;
    try {
        if (camino == Camino::Select) {
            // The plain SELECT, read with its own classes.
            const QString sql = sqlsrv::Traduce(QStringLiteral("SELECT %1%2").arg(expr, desde)).pasos.at(0).sql;
            base.EjecutaSqlite(QStringLiteral("INSERT INTO R (k, v) SELECT 1, (%1)").arg(sql));
        } else {
            base.Ejecuta(tsql);
        }
    } catch (const vb::ErrorVB& e) {
        r.error = e.Description;
    }
    const Resultado leido = LeeResultado(base.db);
    r.valor = leido.valor;
    r.clase = leido.clase;
    r.filas = leido.filas;
    r.digitos = leido.digitos;
    return r;
}

// A comparison the tables of cases check by every path that can carry it.
struct CasoComparacion {
    const char* nombre;
    const char* condicion;  // T-SQL; may name FUENTE's columns
    int esperado;           // 1 when true; -1 when SQL Server fails
    const char* error;      // the start of SQL Server's message when it fails
    long numero;            // SQL Server's error number when it fails
    bool soloLiterales;     // no column: the VALUES paths as well
};

inline std::ostream& operator<<(std::ostream& os, const CasoComparacion& c) { return os << c.nombre; }

// The comparison's answer by each path: its value, or SQL Server's error and
// nothing stored (an UPDATE leaves its row as it was).
inline void CompruebaPorCadaCamino(const CasoComparacion& c)
{
    std::vector<Camino> caminos{Camino::Select, Camino::InsertSelect, Camino::Update};
    if (c.soloLiterales) {
        caminos.push_back(Camino::ValuesTexto);
        caminos.push_back(Camino::ValuesEnlazados);
    }
    const QString expr = QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(QString::fromUtf8(c.condicion));
    for (const Camino camino : caminos) {
        const Resultado r = PorCamino(camino, expr);
        SCOPED_TRACE(std::string(NombreCamino(camino)) + ": " + Describe(r).toStdString());
        if (c.esperado >= 0) {
            EXPECT_TRUE(r.error.isEmpty());
            EXPECT_EQ(r.valor, QString::number(c.esperado));
            EXPECT_EQ(r.clase, QStringLiteral("integer"));
            EXPECT_EQ(r.filas, 1);
        } else {
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << "error " << c.numero;
            if (camino == Camino::Update) {
                EXPECT_EQ(r.valor, QStringLiteral("sin cambiar"));
                EXPECT_EQ(r.filas, 1);
            } else {
                EXPECT_EQ(r.filas, 0);
            }
        }
    }
}

// An expression whose value the tables of cases check by every path that can
// carry it.
struct CasoValor {
    const char* nombre;
    const char* expresion;  // T-SQL; may name FUENTE's columns (of row `fila`)
    const char* valor;      // SQL Server's answer as SQLite's quote() writes it; nullptr when it fails
    const char* clase;      // SQLite's class of that value: "integer", "real", "text", "null"
    const char* error;      // the start of SQL Server's message when it fails
    long numero;            // SQL Server's error number when it fails
    int fila = 1;
    // Which VALUES paths carry it: none when it reads FUENTE's columns; the
    // text alone when it holds a subquery (the data layer binds no values
    // then); both for literals alone.
    enum Valores { Ninguno, SoloTexto, Ambos } valores = Ninguno;
};

inline std::ostream& operator<<(std::ostream& os, const CasoValor& c) { return os << c.nombre; }

// Two answers are the same value: texts alike, numbers within the last
// digits a double keeps.
inline bool MismoValor(const QString& leido, const QString& esperado, const QString& clase)
{
    if (clase != QLatin1String("real") && clase != QLatin1String("integer"))
        return leido == esperado;
    bool ok1 = false, ok2 = false;
    const double a = leido.toDouble(&ok1), b = esperado.toDouble(&ok2);
    return ok1 && ok2 && std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b));
}

// The double a number read back is, exactly: the one nearest to the decimal
// value SQL Server gives (0.3, not 0.30000000000000004).
inline bool MismoDoble(const Resultado& r, const QString& esperado)
{
    bool ok = false;
    const double d = esperado.toDouble(&ok);
    return ok && r.digitos == QString::asprintf("%.17g", d);
}

// The expression's value by each path, or SQL Server's error and nothing
// stored (an UPDATE leaves its row as it was). `exacto`: a number must be
// the double nearest to SQL Server's decimal answer, not one a few last
// digits away.
inline void CompruebaValorPorCadaCamino(const CasoValor& c, bool exacto = false)
{
    std::vector<Camino> caminos{Camino::Select, Camino::ValuesTexto, Camino::InsertSelect, Camino::Update, Camino::Recordset};
    if (c.valores == CasoValor::Ninguno)
        caminos.erase(caminos.begin() + 1);
    else if (c.valores == CasoValor::Ambos)
        caminos.push_back(Camino::ValuesEnlazados);
    for (const Camino camino : caminos) {
        const Resultado r = PorCamino(camino, QString::fromUtf8(c.expresion), c.fila);
        SCOPED_TRACE(std::string(NombreCamino(camino)) + ": " + Describe(r).toStdString());
        if (c.valor) {
            EXPECT_TRUE(r.error.isEmpty());
            EXPECT_TRUE(MismoValor(r.valor, QString::fromUtf8(c.valor), QString::fromUtf8(c.clase))) << "esperado " << c.valor;
            if (exacto && (QLatin1String(c.clase) == QLatin1String("real") || QLatin1String(c.clase) == QLatin1String("integer"))) {
                EXPECT_TRUE(MismoDoble(r, QString::fromUtf8(c.valor))) << "esperado " << c.valor << ", leído " << r.digitos.toStdString();
            }
            // A recordset writes what it read by its own type: the value
            // counts there, not SQLite's class.
            if (camino != Camino::Recordset) {
                EXPECT_EQ(r.clase, QString::fromUtf8(c.clase));
            }
            EXPECT_EQ(r.filas, 1);
        } else {
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.error))) << "error " << c.numero;
            if (camino == Camino::Update) {
                EXPECT_EQ(r.valor, QStringLiteral("sin cambiar"));
                EXPECT_EQ(r.filas, 1);
            } else {
                EXPECT_EQ(r.filas, 0);
            }
        }
    }
}

}  // namespace prueba
