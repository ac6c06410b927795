// What each document line still has to deliver (VT_V_MV_Insumos_RepartoPend):
// the view reads each line's delivered sum through the document's stock
// rows, and gives the same rows and quantities as the grouping of the whole
// stock table it replaced, on the demo and on the demo grown to thousands of
// documents, with deliveries of every kind posted against its lines.

#include "support/base_prueba.h"
#include "platform/sql/traductor.h"
#include "trips/crece_demo.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The former text: the delivered sums of every document grouped first.
const QString kVistaAgrupada = QStringLiteral(
    "CREATE VIEW VT_PRUEBA_RepartoPend_Agrupada AS "
    "SELECT I.TC, I.IDCOMPROBANTE AS IdComprobante, I.IdArticulo, "
    "       ISNULL(I.Cantidad, 0) - ISNULL(E.entregado, 0) AS pendiente "
    "FROM V_MV_CPTEINSUMOS I "
    "LEFT JOIN (SELECT S.TC, S.IdComprobante, S.IdArticulo, SUM(ABS(S.Cantidad)) AS entregado "
    "           FROM V_MV_STOCK S "
    "           WHERE S.ANULADO = 0 AND S.ControladoPor LIKE 'VJ %' "
    "           GROUP BY S.TC, S.IdComprobante, S.IdArticulo) E "
    "       ON E.TC = I.TC AND E.IdComprobante = I.IDCOMPROBANTE AND E.IdArticulo = I.IdArticulo "
    "WHERE ISNULL(I.Cantidad, 0) > ISNULL(E.entregado, 0)");

// Stock rows against the lines, chosen by the line's row number: part or all
// of the quantity taken by a trip, an annulled trip row, rows of other
// controllers, an entry with a positive sign, the code in other letter case.
// {share of the lines (every n-th), quantity as a fraction of the line, controller, annulled}
struct Entrega {
    int cada;
    const char* fraccion;
    const char* controlador;  // NULL: no controller
    int anulado;
};
const Entrega kEntregas[] = {
    {2, "-0.5", "'VJ 00010000001X'", 0},   // half delivered
    {3, "-0.25", "'VJ 00010000002X'", 0},  // a second trip on some of them
    {5, "-1", "'VJ 00010000003X'", 1},     // an annulled trip
    {7, "-1", "'VJX00010000004X'", 0},     // not a trip's row
    {11, "-1", "NULL", 0},                 // no controller
    {13, "0.5", "'vj 00010000005X'", 0},   // an entry, lower case
    {17, "-2", "'VJ 00010000006X'", 0},    // more than the line
};

class InsumosRepartoPendientes : public ::testing::TestWithParam<int> {
protected:
    BasePrueba base_{BasePrueba::Datos::Demo, QStringLiteral("PENDREP")};

    static sqlite3* Manejador(QSqlDatabase& db)
    {
        const QVariant h = db.driver()->handle();
        return *static_cast<sqlite3* const*>(h.constData());
    }

    static void Ejecuta(QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }

    // Grows the demo to `documentos` waiting documents (0: as it is) and
    // posts the deliveries of kEntregas against the lines.
    void Prepara(int documentos)
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pendrep"));
            db.setDatabaseName(base_.ruta());
            ASSERT_TRUE(db.open());
            sqlsrv::RegistraEnSqlite(Manejador(db));
            if (documentos > 0)
                crece_demo::Crece(db, documentos);
            int n = 0;
            for (const Entrega& e : kEntregas) {
                ++n;
                Ejecuta(db, QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, Cantidad, "
                                           "ControladoPor, ANULADO) "
                                           "SELECT I.TC, I.IDCOMPROBANTE, 900000 + I.rowid * 10 + %1, I.IdArticulo, "
                                           "IFNULL(I.Cantidad, 1) * %2, %3, %4 FROM V_MV_CPTEINSUMOS I "
                                           "WHERE I.rowid % %5 = 0")
                                .arg(n)
                                .arg(QLatin1String(e.fraccion), QLatin1String(e.controlador))
                                .arg(e.anulado)
                                .arg(e.cada));
            }
            // A trip's row of an article the document does not carry.
            Ejecuta(db, QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, Cantidad, "
                                       "ControladoPor, ANULADO) SELECT TC, IDCOMPROBANTE, 990000 + rowid, 'NO-EXISTE', -3, "
                                       "'VJ 00010000007X', 0 FROM V_MV_CPTE"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("pendrep"));
        base_.ejecuta(kVistaAgrupada);
    }

    QStringList Filas(const QString& vista)
    {
        return base_.filas(QStringLiteral("SELECT TC, IdComprobante, IdArticulo, pendiente FROM ") + vista
                           + QStringLiteral(" ORDER BY TC, IdComprobante, IdArticulo, pendiente"));
    }
};

TEST_P(InsumosRepartoPendientes, LasMismasFilasYCantidadesQueAgrupandoTodoElStock)
{
    Prepara(GetParam());
    const QStringList agrupada = Filas(QStringLiteral("VT_PRUEBA_RepartoPend_Agrupada"));
    const QStringList vista = Filas(QStringLiteral("VT_V_MV_Insumos_RepartoPend"));
    EXPECT_EQ(vista, agrupada);

    // The deliveries bite: some lines are gone, some only partly pending.
    const int lineas = base_.valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE ISNULL(Cantidad, 0) > 0")).toLong();
    EXPECT_LT(agrupada.size(), lineas);
    const int parciales = base_.valor(QStringLiteral("SELECT COUNT(*) FROM VT_V_MV_Insumos_RepartoPend P "
                                                     "WHERE P.pendiente < (SELECT MAX(I.Cantidad) FROM V_MV_CPTEINSUMOS I "
                                                     "WHERE I.TC = P.TC AND I.IDCOMPROBANTE = P.IdComprobante "
                                                     "AND I.IdArticulo = P.IdArticulo)"))
                                .toLong();
    EXPECT_GT(parciales, 0);

    // One document's lines are reached through the indexes: no table scanned
    // nor the stock grouped whole.
    const QString documento = base_.valor(QStringLiteral("SELECT MAX(IDCOMPROBANTE) FROM V_MV_CPTEINSUMOS WHERE TC = 'FC'")).toString();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pendrep_plan"));
    {
        db.setDatabaseName(base_.ruta());
        ASSERT_TRUE(db.open());
        sqlsrv::RegistraEnSqlite(Manejador(db));
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM VT_V_MV_Insumos_RepartoPend "
                                          "WHERE TC = 'FC' AND IdComprobante = '%1'")
                               .arg(documento)));
        int lineasPlan = 0;
        while (q.next()) {
            const QString detalle = q.value(3).toString();
            ++lineasPlan;
            EXPECT_FALSE(detalle.startsWith(QLatin1String("SCAN ")) || detalle.startsWith(QLatin1String("MATERIALIZE")))
                << detalle.toStdString();
        }
        EXPECT_GT(lineasPlan, 0);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("pendrep_plan"));
}

INSTANTIATE_TEST_SUITE_P(DemoYDemoCrecida, InsumosRepartoPendientes, ::testing::Values(0, 2000));

} // namespace
