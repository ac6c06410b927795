// ALTER COLUMN on a column that views read, as SQL Server allows it for a
// view not bound to the schema: the views (and a view over one of them, and
// a trigger that names the column) are there afterwards with the same text
// and answer the same rows; a refused ALTER leaves the table, its rows and
// every one of those objects as they were. What the file holds is read with
// plain SQLite.

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "support/base_prueba.h"
#include "valores_por_camino.h"

#include <gtest/gtest.h>

namespace {

const QString kTablas = QStringLiteral(
    "CREATE TABLE a5 (k int NOT NULL PRIMARY KEY, v varchar(10) NULL, w int NULL)\n"
    "CREATE TABLE a5_log (k int NULL, w int NULL)\n"
    "CREATE TABLE a5x (k int NULL, w int NULL)\n"
    "CREATE VIEW v_a5 AS SELECT k, v, w FROM a5 WHERE w > 0\n"
    "CREATE VIEW v_a5_suma AS SELECT v, SUM(w) AS total, COUNT(*) AS n FROM v_a5 GROUP BY v\n"
    "CREATE VIEW v_a5x AS SELECT k, w FROM a5x\n"
    "INSERT INTO a5 (k, v, w) VALUES (1, 'abcd', 10)\n"
    "INSERT INTO a5 (k, v, w) VALUES (2, 'ab', 20)\n"
    "INSERT INTO a5 (k, v, w) VALUES (3, 'ABCD', 200)\n"
    "INSERT INTO a5 (k, v, w) VALUES (4, NULL, NULL)\n"
    "INSERT INTO a5x (k, w) VALUES (1, 5)");

// A trigger the translation does not make (another tool's, on the file)
// that names the column.
const QString kDisparador = QStringLiteral(
    "CREATE TRIGGER tr_a5_log AFTER INSERT ON a5 BEGIN INSERT INTO a5_log (k, w) VALUES (NEW.k, NEW.w); END");

// The views and the trigger as the file holds them.
QStringList Objetos(const QString& ruta)
{
    return FilasCrudas(ruta, QStringLiteral("SELECT type, name, sql FROM sqlite_master "
                                            "WHERE name IN ('v_a5', 'v_a5_suma', 'v_a5x', 'tr_a5_log') ORDER BY name"));
}

// Those and the table, its rows and its definition.
std::string Foto(const QString& ruta)
{
    return (FilasCrudas(ruta, QStringLiteral("SELECT * FROM a5 ORDER BY k")) + Objetos(ruta)
            + FilasCrudas(ruta, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'a5' ORDER BY name")))
        .join(u'\n')
        .toStdString();
}

enum class Modo { Sola, EnUnLoteConTransaccion, EnLaTransaccionDeLaConexion };

const char* Nombre(Modo m)
{
    switch (m) {
    case Modo::Sola: return "sola";
    case Modo::EnUnLoteConTransaccion: return "en un lote con BEGIN TRANSACTION";
    case Modo::EnLaTransaccionDeLaConexion: return "en la transaccion de la conexion";
    }
    return "";
}

long Altera(ado::Connection& cnn, Modo modo, const QString& alter)
{
    switch (modo) {
    case Modo::Sola:
        return Nativo(cnn, alter);
    case Modo::EnUnLoteConTransaccion:
        return Nativo(cnn, QStringLiteral("BEGIN TRANSACTION\n") + alter + QStringLiteral("\nCOMMIT TRANSACTION"));
    case Modo::EnLaTransaccionDeLaConexion: {
        cnn.BeginTrans();
        const long error = Nativo(cnn, alter);
        cnn.CommitTrans();
        return error;
    }
    }
    return -1;
}

// What the views answer, through the connection.
QStringList Vistas(BasePrueba& base)
{
    return base.filas(QStringLiteral("SELECT k, v, w FROM v_a5 ORDER BY k"))
        + base.filas(QStringLiteral("SELECT v, total, n FROM v_a5_suma ORDER BY v"))
        + base.filas(QStringLiteral("SELECT k, w FROM v_a5x ORDER BY k"));
}

} // namespace

TEST(CambioDeColumnaConVistas, LasVistasSiguenRespondiendoLoMismo)
{
    const char* const cambios[] = {
        "ALTER TABLE a5 ALTER COLUMN w bigint NULL",
        "ALTER TABLE a5 ALTER COLUMN v varchar(20) NULL",
        "ALTER TABLE a5 ALTER COLUMN v varchar(10) NOT NULL",  // refused: a row holds NULL
        "ALTER TABLE a5 ALTER COLUMN v varchar(3) NULL",       // refused: 'abcd' does not fit (8152)
        "ALTER TABLE a5 ALTER COLUMN w varchar(2) NULL",       // refused: 200 does not fit (8152)
    };
    for (const Modo modo : {Modo::Sola, Modo::EnUnLoteConTransaccion, Modo::EnLaTransaccionDeLaConexion}) {
        for (const char* c : cambios) {
            BasePrueba base;
            base.ejecuta(kTablas);
            prueba::EjecutaCrudo(base.ruta(), kDisparador);
            const std::string antes = Foto(base.ruta());
            const QStringList objetos = Objetos(base.ruta());
            ASSERT_EQ(objetos.size(), 4);
            const QStringList vistas = Vistas(base);
            ASSERT_EQ(vistas.size(), 6) << vistas.join(u'\n').toStdString();

            const bool rechazado = QByteArray(c).contains("NOT NULL") || QByteArray(c).contains("(3)")
                                   || QByteArray(c).contains("(2)");
            const long error = Altera(base.conexion(), modo, QString::fromUtf8(c));
            if (rechazado) {
                EXPECT_NE(error, 0) << Nombre(modo) << ": " << c;
                if (!QByteArray(c).contains("NOT NULL")) {
                    EXPECT_EQ(error, 8152) << Nombre(modo) << ": " << c;
                }
                EXPECT_EQ(Foto(base.ruta()), antes) << Nombre(modo) << ": " << c;
            } else {
                EXPECT_EQ(error, 0) << Nombre(modo) << ": " << c;
                // The same views and trigger, the same text; the column has its new type.
                EXPECT_EQ(Objetos(base.ruta()), objetos) << Nombre(modo) << ": " << c;
                const QString columna = QString::fromUtf8(c).section(u' ', 5, 5);
                const QString tipo = QString::fromUtf8(c).section(u' ', 6, 6);
                EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT upper(type) FROM pragma_table_info('a5') WHERE name = '%1'")
                                                       .arg(columna)),
                          QStringList{QStringLiteral("text:") + tipo.toUpper()})
                    << Nombre(modo) << ": " << c;
            }
            EXPECT_EQ(Vistas(base), vistas) << Nombre(modo) << ": " << c;
            // The trigger still writes what it wrote.
            EXPECT_EQ(Nativo(base.conexion(), QStringLiteral("INSERT INTO a5 (k, v, w) VALUES (5, 'x', 7)")), 0)
                << Nombre(modo) << ": " << c;
            EXPECT_EQ(FilasCrudas(base.ruta(), QStringLiteral("SELECT k, w FROM a5_log")),
                      QStringList{QStringLiteral("integer:5|integer:7")})
                << Nombre(modo) << ": " << c;
        }
    }
}
