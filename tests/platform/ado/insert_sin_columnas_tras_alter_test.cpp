// An INSERT without a column list gives a value to every column but the
// identity, as SQL Server does, after an ALTER TABLE has added or dropped
// columns, and after one undone with its transaction; and for a table that
// another workstation gave an identity column, once the connection opens.
// The row stored is read with plain SQLite.

#include "platform/ado/connection.h"
#include "support/base_prueba.h"
#include "valores_por_camino.h"

#include <gtest/gtest.h>

namespace {

const QString kTablas = QStringLiteral(
    "CREATE TABLE d2 (id int IDENTITY(1,1) NOT NULL, a int NULL, b varchar(10) NULL)\n"
    "CREATE TABLE d3 (a int NULL, b varchar(10) NULL)\n"
    "INSERT INTO d2 (a, b) VALUES (1, 'x')\n"
    "INSERT INTO d3 (a, b) VALUES (1, 'x')");

struct Caso {
    const char* alter;
    bool deshecho;        // undone with its transaction
    const char* insert;   // then run
    const char* guardado; // the row whose a is 2, as SQLite holds it
};

const Caso kCasos[] = {
    {"ALTER TABLE d2 ADD c int NULL", false, "INSERT INTO d2 VALUES (2, 'y', 3)", "integer:2|integer:2|text:y|integer:3"},
    {"ALTER TABLE d2 ADD c int NULL", true, "INSERT INTO d2 VALUES (2, 'y')", "integer:2|integer:2|text:y"},
    {"ALTER TABLE d2 ADD c int NULL, e varchar(2) NULL", false, "INSERT INTO d2 VALUES (2, 'y', 3, 'z')",
     "integer:2|integer:2|text:y|integer:3|text:z"},
    {"ALTER TABLE d2 DROP COLUMN b", false, "INSERT INTO d2 VALUES (2)", "integer:2|integer:2"},
    {"ALTER TABLE d2 DROP COLUMN b", true, "INSERT INTO d2 VALUES (2, 'y')", "integer:2|integer:2|text:y"},
    {"ALTER TABLE d3 ADD n int IDENTITY(1, 1)", false, "INSERT INTO d3 VALUES (2, 'y')", "integer:2|text:y|integer:2"},
    {"ALTER TABLE d3 ADD n int IDENTITY(1, 1)", true, "INSERT INTO d3 VALUES (2, 'y')", "integer:2|text:y"},
};

} // namespace

TEST(InsertSinColumnasTrasAlter, DaValorATodasMenosLaIdentidad)
{
    BasePrueba base;
    ado::Connection& cnn = base.conexion();
    for (const Caso& c : kCasos) {
        base.ejecuta(QStringLiteral("DROP TABLE IF EXISTS d2\nDROP TABLE IF EXISTS d3\n") + kTablas);
        cnn.BeginTrans();
        EXPECT_EQ(Nativo(cnn, QString::fromUtf8(c.alter)), 0) << c.alter;
        if (c.deshecho)
            cnn.RollbackTrans();
        else
            cnn.CommitTrans();
        EXPECT_EQ(Nativo(cnn, QString::fromUtf8(c.insert)), 0) << c.alter << (c.deshecho ? " (deshecho)" : "");
        const QString tabla = QString::fromUtf8(c.insert).section(u' ', 2, 2);
        EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM %1 WHERE a = 2").arg(tabla)),
                  QStringList{QString::fromUtf8(c.guardado)})
            << c.alter << (c.deshecho ? " (deshecho)" : "");
    }
}

// Another workstation added the identity column (the same statements as
// this program's ALTER, run on the file); a connection opened afterwards
// knows it.
TEST(InsertSinColumnasTrasAlter, LaIdentidadAgregadaPorOtroPuestoSeConoceAlAbrir)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("DROP TABLE IF EXISTS d3\nCREATE TABLE d3 (a int NULL, b varchar(10) NULL)\n"
                                "INSERT INTO d3 (a, b) VALUES (1, 'x')"));
    prueba::EjecutaCrudo(base.ruta(),
                         QStringLiteral("ALTER TABLE d3 ADD COLUMN n INTEGER; UPDATE d3 SET n = rowid; "
                                        "CREATE TRIGGER \"sqlsrv_identidad_d3_n_insert\" AFTER INSERT ON d3 WHEN NEW.n IS NULL "
                                        "BEGIN UPDATE d3 SET n = (SELECT COALESCE(MAX(n), 0) + 1 FROM d3) WHERE rowid = NEW.rowid; END"));
    ado::Connection otra;
    otra.Open(base.cadenaConexion());
    EXPECT_EQ(Nativo(otra, QStringLiteral("INSERT INTO d3 VALUES (2, 'y')")), 0);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM d3 WHERE a = 2")),
              QStringList{QStringLiteral("integer:2|text:y|integer:2")});
}
