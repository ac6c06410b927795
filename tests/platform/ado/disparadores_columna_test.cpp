// The column triggers that keep each stored value of its column's type:
// those of databases made by earlier versions, which raise their refusals
// themselves, are read as the same SQL Server numbers as today's.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/sql/traductor.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

void Crudo(const QString& ruta, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlsrv::RegistraEnSqlite(db);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

} // namespace

TEST(DisparadoresDeColumna, LosDeUnaBaseAnteriorRechazanConElMismoNumero)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE Z (k int NOT NULL PRIMARY KEY, i int NULL, f datetime NULL)"));
    // The form the triggers had before: each refusal raised in the trigger.
    Crudo(base.ruta(),
          "DROP TRIGGER \"sqlsrv_fila_Z_insert\";"
          "DROP TRIGGER \"sqlsrv_fila_Z_update\";"
          // the later form, which calls sqlsrv_rechaza, for the others
          "CREATE TRIGGER \"sqlsrv_tipo_Z_i_update\" AFTER UPDATE OF \"i\" ON \"Z\" FOR EACH ROW WHEN "
          "(typeof(NEW.\"i\") NOT IN ('integer', 'null', 'blob')) OR sqlsrv_rechaza('int', NEW.\"i\") BEGIN "
          "SELECT sqlsrv_rechaza('int', NEW.\"i\"); UPDATE \"Z\" SET \"i\" = CAST(\"i\" AS INTEGER) WHERE rowid = NEW.rowid; END;"
          "CREATE TRIGGER \"sqlsrv_fecha_Z_f_insert\" AFTER INSERT ON \"Z\" FOR EACH ROW WHEN "
          "(NEW.\"f\" COLLATE BINARY IS NOT sqlsrv_fecha(NEW.\"f\")) OR sqlsrv_rechaza('fecha', NEW.\"f\") BEGIN "
          "SELECT sqlsrv_rechaza('fecha', NEW.\"f\"); UPDATE \"Z\" SET \"f\" = sqlsrv_fecha(\"f\") WHERE rowid = NEW.rowid; END;"
          "CREATE TRIGGER \"sqlsrv_tipo_Z_i_insert\" AFTER INSERT ON \"Z\" FOR EACH ROW WHEN "
          "(typeof(NEW.\"i\") NOT IN ('integer', 'null', 'blob')) OR (typeof(NEW.\"i\") = 'text' AND trim(NEW.\"i\") <> '') "
          "BEGIN SELECT RAISE(ABORT, 'sqlsrv 245: Conversion failed when converting the varchar value to data type int.') "
          "WHERE typeof(NEW.\"i\") = 'text' AND trim(NEW.\"i\") <> ''; "
          "UPDATE \"Z\" SET \"i\" = CAST(\"i\" AS INTEGER) WHERE rowid = NEW.rowid; END;");
    const struct {
        const char* sql;
        long error;
    } casos[] = {
        {"INSERT INTO Z (k, i) VALUES (1, 'abc')", 245},          // the earlier trigger
        {"INSERT INTO Z (k, i) VALUES (2, 2.5)", 0},              // the earlier trigger fixes it
        {"INSERT INTO Z (k, f) VALUES (3, '2026-02-30')", 242},   // the later form
        {"INSERT INTO Z (k, f) VALUES (4, 'x')", 241},
        {"UPDATE Z SET i = 'abc' WHERE k = 2", 245},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Nativo(base.conexion(), QString::fromUtf8(c.sql)), c.error) << c.sql;
    EXPECT_EQ(base.filas(QStringLiteral("SELECT k, i FROM Z ORDER BY k")), QStringList{QStringLiteral("2\t2")});
}
