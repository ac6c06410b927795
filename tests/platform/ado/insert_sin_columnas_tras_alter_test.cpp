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

// A column changed by ALTER COLUMN keeps its place among the table's
// columns, as on SQL Server: an INSERT without a column list from another
// connection, or written by another program straight into the file, puts
// each value in its column. The table keeps its rows, index, identity
// counter and trigger.
TEST(InsertSinColumnasTrasAlter, AlterColumnDejaCadaColumnaEnSuLugar)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE w (k int NOT NULL PRIMARY KEY, v varchar(10) NULL, z int NULL)\n"
                                "CREATE INDEX IX_w_z ON w (z)\n"
                                "CREATE TABLE wi (id int IDENTITY(1,1) NOT NULL, v varchar(10) NULL, z int NULL)\n"
                                "CREATE TABLE wlog (n int NULL)"));
    // A trigger of the installation's own, written by another program.
    prueba::EjecutaCrudo(base.ruta(), QStringLiteral("CREATE TRIGGER TR_wi AFTER INSERT ON wi BEGIN "
                                                     "INSERT INTO wlog (n) VALUES (NEW.z); END"));
    base.ejecuta(QStringLiteral("INSERT INTO w VALUES (7, 'siete', 70)\nINSERT INTO wi (v, z) VALUES ('a', 1)\n"
                                "INSERT INTO wi (v, z) VALUES ('b', 2)\nDELETE FROM wi WHERE id = 2"));
    base.ejecuta(QStringLiteral("ALTER TABLE w ALTER COLUMN v varchar(20) NULL"));
    base.ejecuta(QStringLiteral("ALTER TABLE wi ALTER COLUMN v varchar(20) NULL"));
    ado::Connection otra;
    otra.Open(base.cadenaConexion());
    EXPECT_EQ(Nativo(otra, QStringLiteral("INSERT INTO w VALUES (1, '10', 100)")), 0);
    EXPECT_EQ(Nativo(otra, QStringLiteral("INSERT INTO wi VALUES ('c', 3)")), 0);
    prueba::EjecutaCrudo(base.ruta(), QStringLiteral("INSERT INTO w VALUES (2, 'veinte', 200)"));
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT k, v, z FROM w ORDER BY k")),
              (QStringList{QStringLiteral("integer:1|text:10|integer:100"), QStringLiteral("integer:2|text:veinte|integer:200"),
                           QStringLiteral("integer:7|text:siete|integer:70")}));
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT name FROM pragma_table_info('w') ORDER BY cid")),
              (QStringList{QStringLiteral("text:k"), QStringLiteral("text:v"), QStringLiteral("text:z")}));
    // The identity goes on past the row deleted; the trigger still fires.
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM wi ORDER BY id")),
              (QStringList{QStringLiteral("integer:1|text:a|integer:1"), QStringLiteral("integer:3|text:c|integer:3")}));
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT n FROM wlog ORDER BY n")),
              (QStringList{QStringLiteral("integer:1"), QStringLiteral("integer:2"), QStringLiteral("integer:3")}));
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'w' "
                                                      "AND sql IS NOT NULL")),
              QStringList{QStringLiteral("text:IX_w_z")});
    // v takes 20 characters now, and the other connection knows it.
    EXPECT_EQ(Nativo(otra, QStringLiteral("INSERT INTO w VALUES (3, '12345678901234567890', 300)")), 0);
    EXPECT_EQ(Nativo(otra, QStringLiteral("INSERT INTO w VALUES (4, '123456789012345678901', 400)")), 8152);
}

// ALTER COLUMN ... NOT NULL over rows that hold no NULL is done, as on SQL
// Server; over a NULL it is refused (515) and the table stays as it was.
// DROP COLUMN of a column a view names is done too: the view fails when
// next used, as SQL Server's does.
TEST(InsertSinColumnasTrasAlter, NoNuloSobreFilasSinNulosYColumnaQueUnaVistaNombra)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE a1 (k int NOT NULL, v varchar(10) NULL, z int NULL)\n"
                                "INSERT INTO a1 VALUES (1, 'uno', 1)\nINSERT INTO a1 VALUES (2, NULL, 2)\n"
                                "CREATE VIEW V_a1 AS SELECT k, z FROM a1"));
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("ALTER TABLE a1 ALTER COLUMN v varchar(5) NOT NULL")), 515);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT k, v, z FROM a1 ORDER BY k")),
              (QStringList{QStringLiteral("integer:1|text:uno|integer:1"), QStringLiteral("integer:2|null:|integer:2")}));
    base.ejecuta(QStringLiteral("UPDATE a1 SET v = 'dos' WHERE k = 2"));
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("ALTER TABLE a1 ALTER COLUMN v varchar(5) NOT NULL")), 0);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("INSERT INTO a1 (k, z) VALUES (3, 3)")), 515);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("ALTER TABLE a1 DROP COLUMN z")), 0);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM a1 ORDER BY k")),
              (QStringList{QStringLiteral("integer:1|text:uno"), QStringLiteral("integer:2|text:dos")}));
    EXPECT_NE(Nativo(base.conexion(), QStringLiteral("SELECT * FROM V_a1")), 0);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("INSERT INTO a1 VALUES (4, 'cuatro')")), 8152);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("INSERT INTO a1 VALUES (4, 'cua')")), 0);
}
