// ALTER COLUMN changes a column's type, length or nullability and keeps what
// else it has, as SQL Server does: its primary key, UNIQUE, CHECK, DEFAULT,
// the foreign key it names and an identity's numbering. Each case alters one
// column and then writes a row that only the kept constraint decides.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

const QString kTablas = QStringLiteral(
    "CREATE TABLE R0 (id int NOT NULL PRIMARY KEY)\n"
    "CREATE TABLE R1 (k int NOT NULL PRIMARY KEY, u varchar(5) NULL UNIQUE, v varchar(10) NULL DEFAULT ('x'),\n"
    "    n decimal(9,2) NULL CONSTRAINT CK_R1_N CHECK (n >= 0), m money NULL CONSTRAINT DF_R1_M DEFAULT (1.5),\n"
    "    d int NULL DEFAULT -1, r int NULL REFERENCES R0 (id), c varchar(5) NULL CONSTRAINT CK_R1_C CHECK (c <> 'no'))\n"
    "CREATE TABLE R2 (id int IDENTITY(1,1) NOT NULL, v varchar(5) NULL)\n"
    "INSERT INTO R0 VALUES (1)\n"
    "INSERT INTO R1 (k, u, n, r) VALUES (1, 'a', 1, 1)\n"
    "INSERT INTO R2 (v) VALUES ('a')\nINSERT INTO R2 (v) VALUES ('b')\nDELETE FROM R2 WHERE v = 'b'");

struct Caso {
    const char* alter;
    const char* escritura;  // then run: its native error (0 when done)
    long error;
    const char* fila;       // a row then read back, as plain SQLite holds it
    const char* consulta;
};

const Caso kCasos[] = {
    {"ALTER TABLE R1 ALTER COLUMN k bigint NOT NULL", "INSERT INTO R1 (k, u) VALUES (1, 'b')", 2627, "integer:1", "SELECT count(*) FROM R1"},
    {"ALTER TABLE R1 ALTER COLUMN u varchar(10) NULL", "INSERT INTO R1 (k, u) VALUES (2, 'a')", 2627, "integer:1",
     "SELECT count(*) FROM R1"},
    {"ALTER TABLE R1 ALTER COLUMN v varchar(20) NULL", "INSERT INTO R1 (k) VALUES (2)", 0, "text:x", "SELECT v FROM R1 WHERE k = 2"},
    {"ALTER TABLE R1 ALTER COLUMN n decimal(12,2) NULL", "INSERT INTO R1 (k, n) VALUES (2, -1)", 547, "integer:1",
     "SELECT count(*) FROM R1"},
    {"ALTER TABLE R1 ALTER COLUMN m money NOT NULL", "INSERT INTO R1 (k) VALUES (2)", 0, "real:1.5000", "SELECT m FROM R1 WHERE k = 2"},
    {"ALTER TABLE R1 ALTER COLUMN d bigint NULL", "INSERT INTO R1 (k) VALUES (2)", 0, "integer:-1", "SELECT d FROM R1 WHERE k = 2"},
    {"ALTER TABLE R1 ALTER COLUMN r bigint NULL", "INSERT INTO R1 (k, r) VALUES (2, 9)", 547, "integer:1", "SELECT count(*) FROM R1"},
    {"ALTER TABLE R1 ALTER COLUMN c varchar(10) NULL", "INSERT INTO R1 (k, c) VALUES (2, 'no')", 547, "integer:1",
     "SELECT count(*) FROM R1"},
    {"ALTER TABLE R2 ALTER COLUMN id bigint NOT NULL", "INSERT INTO R2 (v) VALUES ('c')", 0, "integer:3",
     "SELECT max(id) FROM R2"},
};

} // namespace

TEST(RestriccionesTrasCambioDeColumna, LaColumnaCambiadaConservaSusRestricciones)
{
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.alter);
        BasePrueba base;
        base.ejecuta(kTablas);
        EXPECT_EQ(Nativo(base.conexion(), QString::fromUtf8(c.alter)), 0);
        EXPECT_EQ(Nativo(base.conexion(), QString::fromUtf8(c.escritura)), c.error) << c.escritura;
        EXPECT_EQ(FilasCrudas(base.ruta(), QString::fromUtf8(c.consulta)), QStringList{QString::fromUtf8(c.fila)});
        // The rows that were there are there.
        EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT k, u, n, r FROM R1 WHERE k = 1")),
                  QStringList{QStringLiteral("integer:1|text:a|integer:1|integer:1")});
    }
}
