// ALTER COLUMN of a table that other tables' foreign keys name: the table is
// made again, and the rows that name it stay as they were (none deleted by
// an ON DELETE CASCADE, none emptied by SET NULL) with their keys naming the
// table still, which goes on checking them. What the file holds is read back
// with plain SQLite.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

const QString kTablas = QStringLiteral(
    "CREATE TABLE P (id int NOT NULL PRIMARY KEY, nombre varchar(10) NULL, padre int NULL REFERENCES P (id))\n"
    "CREATE TABLE HC (k int NOT NULL PRIMARY KEY, idp int NULL REFERENCES P (id) ON DELETE CASCADE)\n"
    "CREATE TABLE HN (k int NOT NULL PRIMARY KEY, idp int NULL REFERENCES P (id) ON DELETE SET NULL)\n"
    "CREATE TABLE HS (k int NOT NULL PRIMARY KEY, idp int NULL REFERENCES P (id))\n"
    "INSERT INTO P VALUES (1, 'uno', NULL)\n"
    "INSERT INTO P VALUES (2, 'dos', 1)\n"
    "INSERT INTO HC VALUES (10, 1)\nINSERT INTO HC VALUES (11, 2)\n"
    "INSERT INTO HN VALUES (20, 1)\nINSERT INTO HN VALUES (21, 2)\n"
    "INSERT INTO HS VALUES (30, 2)");

// Every row of the tables and the keys SQLite reads in their definitions.
QStringList Filas(const QString& ruta)
{
    QStringList r;
    for (const char* tabla : {"P", "HC", "HN", "HS"})
        r << FilasCrudas(ruta, QStringLiteral("SELECT '%1', * FROM %1 ORDER BY 2").arg(QLatin1String(tabla)));
    r << FilasCrudas(ruta, QStringLiteral("SELECT m.name, f.\"table\", f.on_delete FROM sqlite_master AS m, "
                                          "pragma_foreign_key_list(m.name) AS f WHERE m.type = 'table' "
                                          "AND m.name IN ('P', 'HC', 'HN', 'HS') ORDER BY 1"));
    return r;
}

} // namespace

TEST(CambioDeColumnaConClavesForaneas, LasFilasQueNombranLaTablaQuedanYSusClavesLaSiguenNombrando)
{
    BasePrueba base;
    base.ejecuta(kTablas);
    const QStringList antes = Filas(base.ruta());
    ado::Connection& cnn = base.conexion();
    EXPECT_EQ(Nativo(cnn, QStringLiteral("ALTER TABLE P ALTER COLUMN nombre varchar(20) NULL")), 0);
    EXPECT_EQ(Filas(base.ruta()).join(u'\n').toStdString(), antes.join(u'\n').toStdString());
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%P__antes%'")),
              QStringList{QStringLiteral("integer:0")});
    // The column takes its new width; the keys still check against P.
    EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO P VALUES (3, '12345678901234567890', 2)")), 0);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO HS VALUES (31, 3)")), 0);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO HS VALUES (32, 99)")), 547);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO P VALUES (4, 'cuatro', 99)")), 547);
    // Deleting a row of P does what the keys say.
    EXPECT_EQ(Nativo(cnn, QStringLiteral("DELETE FROM HS")), 0);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("DELETE FROM P WHERE id = 3")), 0);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("UPDATE P SET padre = NULL WHERE id = 2")), 0);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("DELETE FROM P WHERE id = 2")), 0);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT 'HC', * FROM HC UNION ALL SELECT 'HN', * FROM HN ORDER BY 2")),
              (QStringList{QStringLiteral("text:HC|integer:10|integer:1"), QStringLiteral("text:HN|integer:20|integer:1"),
                           QStringLiteral("text:HN|integer:21|null:")}));
}

// Inside a transaction SQLite cannot leave the keys aside: the change is
// refused with its reason, and nothing of the tables changes.
TEST(CambioDeColumnaConClavesForaneas, DentroDeUnaTransaccionSeRechazaConSuRazonSinCambiarNada)
{
    BasePrueba base;
    base.ejecuta(kTablas);
    const QStringList antes = Filas(base.ruta());
    ado::Connection& cnn = base.conexion();
    cnn.BeginTrans();
    try {
        cnn.Execute(QStringLiteral("ALTER TABLE P ALTER COLUMN nombre varchar(20) NULL"));
        ADD_FAILURE() << "ALTER COLUMN hecho dentro de la transaccion";
    } catch (const vb::ErrorVB& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("fuera de"))) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QStringLiteral("HC"))) << e.Description.toStdString();
    }
    // A table no key names changes as before, in the same transaction.
    EXPECT_EQ(Nativo(cnn, QStringLiteral("ALTER TABLE HS ALTER COLUMN idp bigint NULL")), 0);
    cnn.CommitTrans();
    EXPECT_EQ(Filas(base.ruta()).join(u'\n').toStdString(), antes.join(u'\n').toStdString());
    EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO P VALUES (3, '12345678901', 2)")), 8152);
    EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO HS VALUES (32, 99)")), 547);
}
