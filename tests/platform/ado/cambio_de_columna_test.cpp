// ALTER TABLE on the embedded database does all of its work or none: SQLite
// changes a column in several statements (a new column, the values copied,
// the old one dropped, the new one renamed), and a refusal at any of them
// leaves the table as it was, its rows, columns, indexes and checks, with or
// without a transaction around it. What the file holds is read back with
// plain SQLite.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

const QString kTabla = QStringLiteral(
    "CREATE TABLE a1 (k int NOT NULL PRIMARY KEY, v varchar(10) NULL, w int NULL, m money NULL)\n"
    "CREATE INDEX ix_a1_w ON a1 (w)\n"
    "INSERT INTO a1 (k, v, w, m) VALUES (1, 'abcd', 10, 1.5)\n"
    "INSERT INTO a1 (k, v, w, m) VALUES (2, 'ab', 200, NULL)\n"
    "INSERT INTO a1 (k, v, w, m) VALUES (3, NULL, NULL, 2)");

// Everything the file holds of the table: its rows, and its definition
// (columns in order, types, checks), indexes and triggers.
std::string Foto(const QString& ruta)
{
    return (FilasCrudas(ruta, QStringLiteral("SELECT * FROM a1 ORDER BY k"))
            + FilasCrudas(ruta, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'a1' "
                                               "ORDER BY type, name")))
        .join(u'\n')
        .toStdString();
}

enum class Modo { Sola, EnUnLoteConTransaccion, EnLaTransaccionDeLaConexion, ConLaTablaHechaEnLaTransaccion };

const char* Nombre(Modo m)
{
    switch (m) {
    case Modo::Sola: return "sola";
    case Modo::EnUnLoteConTransaccion: return "en un lote con BEGIN TRANSACTION";
    case Modo::EnLaTransaccionDeLaConexion: return "en la transaccion de la conexion";
    case Modo::ConLaTablaHechaEnLaTransaccion: return "con la tabla hecha en la misma transaccion";
    }
    return "";
}

// Makes a1 afresh and runs `alter` (nothing when empty) in the mode; the
// native error of the ALTER.
long Prepara(BasePrueba& base, Modo modo, const QString& alter)
{
    ado::Connection& cnn = base.conexion();
    base.ejecuta(QStringLiteral("DROP TABLE IF EXISTS a1"));
    long error = 0;
    switch (modo) {
    case Modo::Sola:
        base.ejecuta(kTabla);
        if (!alter.isEmpty())
            error = Nativo(cnn, alter);
        break;
    case Modo::EnUnLoteConTransaccion:
        base.ejecuta(kTabla);
        if (!alter.isEmpty())
            error = Nativo(cnn, QStringLiteral("BEGIN TRANSACTION\n") + alter + QStringLiteral("\nCOMMIT TRANSACTION"));
        break;
    case Modo::EnLaTransaccionDeLaConexion:
        // The transaction goes on after the refusal, and keeps what follows.
        base.ejecuta(kTabla);
        cnn.BeginTrans();
        if (!alter.isEmpty())
            error = Nativo(cnn, alter);
        EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO a1 (k, v, w, m) VALUES (4, 'z', 4, 4.5)")), 0);
        cnn.CommitTrans();
        break;
    case Modo::ConLaTablaHechaEnLaTransaccion:
        // The table's checks are still to be made when the ALTER runs.
        cnn.BeginTrans();
        base.ejecuta(kTabla);
        if (!alter.isEmpty())
            error = Nativo(cnn, alter);
        cnn.CommitTrans();
        break;
    }
    return error;
}

struct Rechazo {
    const char* alter;
    long error;  // SQL Server's number; -1: any
};

// Each refused by SQL Server as a whole; on SQLite each fails after a
// statement of its rewrite already ran.
const Rechazo kRechazos[] = {
    {"ALTER TABLE a1 ALTER COLUMN v varchar(2) NULL", 8152},    // 'abcd' does not fit
    {"ALTER TABLE a1 ALTER COLUMN w varchar(2) NULL", 8152},    // 200, indexed, does not fit
    {"ALTER TABLE a1 ALTER COLUMN v varchar(3) NOT NULL", -1},  // a row holds NULL
    {"ALTER TABLE a1 DROP COLUMN m, nada", -1},                 // m dropped, then no such column
    {"ALTER TABLE a1 ADD x int NULL, y varchar(2) NOT NULL", -1},  // x added, y needs a default
};

} // namespace

TEST(CambioDeColumna, UnAlterRechazadoDejaLaTablaComoEstaba)
{
    BasePrueba base;
    for (const Modo modo : {Modo::Sola, Modo::EnUnLoteConTransaccion, Modo::EnLaTransaccionDeLaConexion,
                            Modo::ConLaTablaHechaEnLaTransaccion}) {
        Prepara(base, modo, QString());
        const std::string antes = Foto(base.ruta());
        ASSERT_NE(antes.find("integer:3"), std::string::npos) << Nombre(modo);
        for (const Rechazo& r : kRechazos) {
            const QString alter = QString::fromUtf8(r.alter);
            const long error = Prepara(base, modo, alter);
            if (r.error > 0)
                EXPECT_EQ(error, r.error) << Nombre(modo) << ": " << r.alter;
            else
                EXPECT_NE(error, 0) << Nombre(modo) << ": " << r.alter;
            EXPECT_EQ(Foto(base.ruta()), antes) << Nombre(modo) << ": " << r.alter;

            // The translation knows the table as it is: a change made next
            // checks every column by its own type.
            ado::Connection& cnn = base.conexion();
            EXPECT_EQ(Nativo(cnn, QStringLiteral("ALTER TABLE a1 ADD z int NULL")), 0) << Nombre(modo) << ": " << r.alter;
            EXPECT_EQ(Nativo(cnn, QStringLiteral("UPDATE a1 SET v = 'abcdefghij', w = 7.9, m = 1.23456 WHERE k = 1")), 0)
                << Nombre(modo) << ": " << r.alter;
            EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT v, w, m FROM a1 WHERE k = 1")),
                      QStringList{QStringLiteral("text:abcdefghij|integer:7|real:1.2346")})
                << Nombre(modo) << ": " << r.alter;
            EXPECT_EQ(Nativo(cnn, QStringLiteral("UPDATE a1 SET v = 'abcdefghijk' WHERE k = 1")), 8152)
                << Nombre(modo) << ": " << r.alter;
        }
    }
}

// A wider text column keeps its values and its indexes, and leaves no
// column of the rewrite behind; the ALTER hands back no rows.
TEST(CambioDeColumna, EnsancharUnTextoIndexadoRehaceSusIndices)
{
    for (const bool enTransaccion : {false, true}) {
        BasePrueba base;
        ado::Connection& cnn = base.conexion();
        base.ejecuta(QStringLiteral("CREATE TABLE a2 (k int NOT NULL PRIMARY KEY, v varchar(4) NULL, n int NULL)\n"
                                    "CREATE INDEX ix_a2_v ON a2 (v)\n"
                                    "CREATE UNIQUE INDEX ux_a2_kv ON a2 (k, v)\n"
                                    "CREATE INDEX ix_a2_n ON a2 (n)\n"
                                    "INSERT INTO a2 (k, v, n) VALUES (1, 'abcd', 1)\n"
                                    "INSERT INTO a2 (k, v, n) VALUES (2, 'ab', 2)\n"
                                    "INSERT INTO a2 (k, v, n) VALUES (3, NULL, 3)"));
        const QString indices = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'a2' "
                                               "AND sql IS NOT NULL ORDER BY name");
        const QStringList indicesAntes = FilasCrudas(base.ruta(), indices);
        ASSERT_EQ(indicesAntes.size(), 3);
        const QStringList filasAntes = FilasCrudas(base.ruta(), QStringLiteral("SELECT k, v, n FROM a2 ORDER BY k"));

        if (enTransaccion)
            cnn.BeginTrans();
        const ado::Recordset rs = cnn.Execute(QStringLiteral("ALTER TABLE a2 ALTER COLUMN v varchar(20) NULL"));
        EXPECT_EQ(rs.State(), ado::adStateClosed) << enTransaccion;
        if (enTransaccion)
            cnn.CommitTrans();

        EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT k, v, n FROM a2 ORDER BY k")), filasAntes) << enTransaccion;
        EXPECT_EQ(FilasCrudas(base.ruta(), indices), indicesAntes) << enTransaccion;
        EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT name FROM pragma_table_info('a2') ORDER BY name")),
                  (QStringList{QStringLiteral("text:k"), QStringLiteral("text:n"), QStringLiteral("text:v")}))
            << enTransaccion;
        EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO a2 (k, v, n) VALUES (4, 'abcdefghijklmnopqrst', 4)")), 0)
            << enTransaccion;
        EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO a2 (k, v, n) VALUES (5, 'abcdefghijklmnopqrstu', 5)")), 8152)
            << enTransaccion;
        EXPECT_EQ(base.valor(QStringLiteral("SELECT k FROM a2 WHERE v = 'ABCDEFGHIJKLMNOPQRST'")).toLong(), 4) << enTransaccion;
    }
}

// SQLite checks the rows already there when a column with a check is
// added, through a query of its own: no result reaches the caller.
TEST(CambioDeColumna, UnAlterNoDevuelveFilas)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE a3 (k int NOT NULL PRIMARY KEY, v varchar(4) NULL)\n"
                                "INSERT INTO a3 (k, v) VALUES (1, 'ab')"));
    for (const char* alter : {"ALTER TABLE a3 ALTER COLUMN v varchar(8) NULL", "ALTER TABLE a3 ADD w varchar(3) NULL",
                              "ALTER TABLE a3 DROP COLUMN w"}) {
        const ado::Recordset rs = base.conexion().Execute(QString::fromUtf8(alter));
        EXPECT_EQ(rs.State(), ado::adStateClosed) << alter;
    }
}

// A column given another type holds each value as that type reads it, or
// the ALTER is refused and the table stays as it was: a text that is no
// number does not go into an int column (245), nor a number past a
// decimal's precision into it (8115).
TEST(CambioDeColumna, OtroTipoConvierteCadaValorOLoRechaza)
{
    struct Caso {
        const char* alter;
        long error;
        const char* guardado;  // the column's values after it, by k, as plain SQLite reads them
    };
    const Caso casos[] = {
        {"ALTER TABLE a4 ALTER COLUMN v int NULL", 245, nullptr},
        {"ALTER TABLE a4 ALTER COLUMN n int NULL", 0, "integer:12|integer:-3|null:"},
        {"ALTER TABLE a4 ALTER COLUMN d int NULL", 0, "integer:2|integer:-1|null:"},
        {"ALTER TABLE a4 ALTER COLUMN d money NULL", 0, "real:2.75|real:-1.5|null:"},
        {"ALTER TABLE a4 ALTER COLUMN f datetime NULL", 0,
         "text:2024-01-01 00:00:00|text:2024-03-01 00:00:00|null:"},
        {"ALTER TABLE a4 ALTER COLUMN n bit NULL", 0, "integer:1|integer:1|null:"},
        // decimal(2, 1) holds no 2.75 rounded (2.8 fits, 3.0 would not).
        {"ALTER TABLE a4 ALTER COLUMN d decimal(2, 1) NULL", 0, "real:2.8|real:-1.5|null:"},
        {"ALTER TABLE a4 ALTER COLUMN d decimal(2, 2) NULL", 8115, nullptr},
        {"ALTER TABLE a4 ALTER COLUMN d decimal(3, 2) NULL", 0, "real:2.75|real:-1.5|null:"},
    };
    for (const Caso& c : casos) {
        BasePrueba base;
        base.ejecuta(QStringLiteral(
            "CREATE TABLE a4 (k int NOT NULL PRIMARY KEY, v varchar(6) NULL, n varchar(6) NULL, d decimal(6, 2) NULL, "
            "f varchar(12) NULL)\n"
            "INSERT INTO a4 (k, v, n, d, f) VALUES (1, 'abcd', ' 12 ', 2.75, '2024')\n"
            "INSERT INTO a4 (k, v, n, d, f) VALUES (2, '7', '-3', -1.5, '20240301')\n"
            "INSERT INTO a4 (k, v, n, d, f) VALUES (3, NULL, NULL, NULL, NULL)"));
        const QString columna = QString::fromUtf8(c.alter).section(QLatin1Char(' '), 5, 5);
        const QStringList antes = FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM a4 ORDER BY k"));
        EXPECT_EQ(Nativo(base.conexion(), QString::fromUtf8(c.alter)), c.error) << c.alter;
        if (c.error) {
            EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM a4 ORDER BY k")), antes) << c.alter;
            continue;
        }
        EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT group_concat(x, '|') FROM (SELECT CASE WHEN %1 IS NULL "
                                                          "THEN 'null:' ELSE typeof(%1) || ':' || %1 END AS x FROM a4 ORDER BY k)")
                                               .arg(columna))
                      .join(u';')
                      .toStdString(),
                  std::string("text:") + c.guardado)
            << c.alter;
    }
}
