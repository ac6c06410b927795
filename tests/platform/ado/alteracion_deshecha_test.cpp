// An ALTER TABLE undone with its transaction leaves nothing of itself: the
// file holds the table as it was, and the translation (which learnt the
// change when it read the ALTER) knows the table as it is again, whichever
// way the transaction ended: the connection's RollbackTrans, a batch's
// ROLLBACK TRANSACTION in the same batch or a later one, a batch whose
// error undoes the transaction it opened, or the connection closed with the
// transaction still open. What the translation knows is seen by statements
// whose translation needs it (integer division, an INSERT without a column
// list, the column checks), through a second connection of the same program;
// what the file holds is read with plain SQLite.

#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <gtest/gtest.h>

namespace {

const QString kTabla = QStringLiteral(
    "CREATE TABLE d1 (k int NOT NULL PRIMARY KEY, v varchar(10) NULL, w int NULL, m money NULL)\n"
    "INSERT INTO d1 (k, v, w, m) VALUES (1, 'ab', 10, 1.5)\n"
    "INSERT INTO d1 (k, v, w, m) VALUES (2, NULL, 7, NULL)");

std::string Foto(const QString& ruta)
{
    return (FilasCrudas(ruta, QStringLiteral("SELECT * FROM d1 ORDER BY k"))
            + FilasCrudas(ruta, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'd1' "
                                               "ORDER BY type, name")))
        .join(u'\n')
        .toStdString();
}

// The first column of every row, as plain text.
QStringList Columna(ado::Connection& cnn, const QString& consulta)
{
    QStringList r;
    for (ado::Recordset rs = cnn.Execute(consulta); !rs.EOF_(); rs.MoveNext())
        r << ado::TextoPlano(rs.Fields(0L).Value());
    return r;
}

enum class Fin { RollbackTrans, RollbackEnElLote, RollbackEnOtroLote, ErrorDelLote, CierreDeLaConexion };

const char* Nombre(Fin f)
{
    switch (f) {
    case Fin::RollbackTrans: return "RollbackTrans";
    case Fin::RollbackEnElLote: return "ROLLBACK TRANSACTION en el mismo lote";
    case Fin::RollbackEnOtroLote: return "ROLLBACK TRANSACTION en otro lote";
    case Fin::ErrorDelLote: return "un error que deshace la transaccion del lote";
    case Fin::CierreDeLaConexion: return "la conexion cerrada con la transaccion abierta";
    }
    return "";
}

// Runs `alter` inside a transaction that ends as `fin` says; the native
// error of the ALTER itself (0 when it ran).
long AlteraYDeshace(ado::Connection& cnn, const QString& alter, Fin fin)
{
    long error = 0;
    switch (fin) {
    case Fin::RollbackTrans:
        cnn.BeginTrans();
        error = Nativo(cnn, alter);
        cnn.RollbackTrans();
        break;
    case Fin::RollbackEnElLote:
        error = Nativo(cnn, QStringLiteral("BEGIN TRANSACTION\n") + alter + QStringLiteral("\nROLLBACK TRANSACTION"));
        break;
    case Fin::RollbackEnOtroLote:
        EXPECT_EQ(Nativo(cnn, QStringLiteral("BEGIN TRANSACTION")), 0);
        error = Nativo(cnn, alter);
        EXPECT_EQ(Nativo(cnn, QStringLiteral("ROLLBACK TRANSACTION")), 0);
        break;
    case Fin::ErrorDelLote:
        // 8134 ends its statement; the batch's transaction does not outlive it.
        EXPECT_EQ(Nativo(cnn, QStringLiteral("BEGIN TRANSACTION\n") + alter + QStringLiteral("\nUPDATE d1 SET w = 1 / 0")),
                  8134);
        EXPECT_EQ(Nativo(cnn, QStringLiteral("ROLLBACK TRANSACTION")), 0);
        break;
    case Fin::CierreDeLaConexion:
        cnn.BeginTrans();
        error = Nativo(cnn, alter);
        cnn.Close();
        break;
    }
    return error;
}

} // namespace

TEST(AlteracionDeshecha, LaTraduccionConoceLaTablaComoQuedo)
{
    const char* const alteraciones[] = {
        "ALTER TABLE d1 ALTER COLUMN w money NULL",      // w / 3 would divide as money
        "ALTER TABLE d1 ALTER COLUMN v varchar(4) NULL", // v's check would refuse 5 letters
        "ALTER TABLE d1 ADD x int NULL",                 // an INSERT without columns would want five values
        "ALTER TABLE d1 ADD n int IDENTITY(1, 1)",
        "ALTER TABLE d1 DROP COLUMN m",                  // ... or three
        "ALTER TABLE d1 ADD x int NULL, y varchar(3) NULL",
    };
    for (const Fin fin : {Fin::RollbackTrans, Fin::RollbackEnElLote, Fin::RollbackEnOtroLote, Fin::ErrorDelLote,
                          Fin::CierreDeLaConexion}) {
        BasePrueba base;
        for (const char* a : alteraciones) {
            const QString alter = QString::fromUtf8(a);
            if (base.conexion().State() != ado::adStateOpen)
                base.conexion().Open(base.cadenaConexion());
            base.ejecuta(QStringLiteral("DROP TABLE IF EXISTS d1\n") + kTabla);
            const std::string antes = Foto(base.ruta());
            // Another connection of the program, open before and after.
            ado::Connection otra;
            otra.Open(base.cadenaConexion());

            EXPECT_EQ(AlteraYDeshace(base.conexion(), alter, fin), 0) << Nombre(fin) << ": " << a;
            EXPECT_EQ(Foto(base.ruta()), antes) << Nombre(fin) << ": " << a;

            // int by int truncates (SQL Server: 3 and 2).
            EXPECT_EQ(Columna(otra, QStringLiteral("SELECT w / 3 FROM d1 ORDER BY k")),
                      (QStringList{QStringLiteral("3"), QStringLiteral("2")}))
                << Nombre(fin) << ": " << a;
            // Four values without a column list, each by its own column's type.
            EXPECT_EQ(Nativo(otra, QStringLiteral("INSERT INTO d1 VALUES (3, 'abcdefghij', 7.9, 1.23456)")), 0)
                << Nombre(fin) << ": " << a;
            EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM d1 WHERE k = 3")),
                      QStringList{QStringLiteral("integer:3|text:abcdefghij|integer:7|real:1.2346")})
                << Nombre(fin) << ": " << a;
            EXPECT_EQ(Nativo(otra, QStringLiteral("UPDATE d1 SET v = 'abcdefghijk' WHERE k = 3")), 8152)
                << Nombre(fin) << ": " << a;
            // The same change made again takes effect.
            EXPECT_EQ(Nativo(otra, QStringLiteral("DELETE FROM d1 WHERE k = 3")), 0) << Nombre(fin) << ": " << a;
            EXPECT_EQ(Nativo(otra, alter), 0) << Nombre(fin) << ": " << a;
            EXPECT_NE(Foto(base.ruta()), antes) << Nombre(fin) << ": " << a;
        }
    }
}

// An ALTER that did not run (its IF not taken) changes nothing the
// translation knows either.
TEST(AlteracionDeshecha, UnAlterQueNoCorrioNoCambiaNada)
{
    BasePrueba base;
    ado::Connection& cnn = base.conexion();
    for (const char* a : {"ALTER TABLE d1 ALTER COLUMN w money NULL", "ALTER TABLE d1 ADD x int NULL",
                          "ALTER TABLE d1 DROP COLUMN m"}) {
        for (const bool enTransaccion : {false, true}) {
            base.ejecuta(QStringLiteral("DROP TABLE IF EXISTS d1\n") + kTabla);
            const std::string antes = Foto(base.ruta());
            const QString lote = QStringLiteral("IF EXISTS (SELECT 1 FROM d1 WHERE k = 99) ") + QString::fromUtf8(a);
            EXPECT_EQ(Nativo(cnn, enTransaccion ? QStringLiteral("BEGIN TRANSACTION\n") + lote + QStringLiteral("\nCOMMIT")
                                                : lote),
                      0)
                << a;
            EXPECT_EQ(Foto(base.ruta()), antes) << a;
            EXPECT_EQ(Columna(cnn, QStringLiteral("SELECT w / 3 FROM d1 ORDER BY k")),
                      (QStringList{QStringLiteral("3"), QStringLiteral("2")}))
                << a;
            EXPECT_EQ(Nativo(cnn, QStringLiteral("INSERT INTO d1 VALUES (3, 'abcdefghij', 7.9, 1.23456)")), 0) << a;
            EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM d1 WHERE k = 3")),
                      QStringList{QStringLiteral("integer:3|text:abcdefghij|integer:7|real:1.2346")})
                << a;
        }
    }
}

// A batch that cannot be translated (102) runs nothing, and what its ALTER
// TABLE said of the table is not believed: the next INSERT without a column
// list fills the table's columns as the file has them.
TEST(AlteracionDeshecha, UnLoteQueNoSeTraduceNoCambiaLoQueSeSabeDeLaTabla)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE a (id int NOT NULL, k int NULL)"));
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("BEGIN TRANSACTION\nALTER TABLE a ADD c int NULL\n"
                                                     "INSERT INTO a (id, k) VALUES (1, 9)\n"
                                                     "IF @@ERROR <> 0 ROLLBACK TRANSACTION\nCOMMIT TRANSACTION")),
              102);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("INSERT INTO a VALUES (2, 8)")), 0);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM a")), QStringList{QStringLiteral("integer:2|integer:8")});
    // A table the failed batch made is not believed either.
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("CREATE TABLE b (x varchar(5) NULL)\nSELECT @@NOSE")), 102);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("CREATE TABLE b (x int NULL, y int NULL)")), 0);
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("INSERT INTO b VALUES ('12', 3)")), 0);
    EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT * FROM b")), QStringList{QStringLiteral("integer:12|integer:3")});
}

// SET XACT_ABORT ON is refused with a message that says why: the embedded
// database does not take back a whole transaction on an error. OFF, what
// it does, is taken.
TEST(AlteracionDeshecha, XactAbortOnSeRechazaConSuRazon)
{
    BasePrueba base;
    try {
        base.conexion().Execute(QStringLiteral("SET XACT_ABORT ON"));
        ADD_FAILURE() << "SET XACT_ABORT ON was taken";
    } catch (const vb::ErrorVB& e) {
        EXPECT_TRUE(e.Description.contains(QStringLiteral("XACT_ABORT"))) << e.Description.toStdString();
        EXPECT_EQ(base.conexion().Errors().Item(0).NativeError, 102);
    }
    EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("SET XACT_ABORT OFF")), 0);
}
