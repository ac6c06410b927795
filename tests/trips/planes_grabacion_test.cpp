// The trip save on a database of a few thousand waiting documents: every
// statement it runs (the document's load, its stock posting, the links and
// the log) reaches its rows through an index, so that a document costs the
// same whatever the size of the database; and the trip still holds every
// invariant.

#include "prueba_ventana.h"

#include "crece_demo.h"
#include "documents/lecturas_retenidas.h"
#include "invariantes_viaje.h"
#include "platform/sql/traductor.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

// Every top-level statement run on any handle while `capturando`, with its
// values in it.
bool capturando = false;
QStringList capturadas;

int AlEjecutar(unsigned tipo, void*, void* p, void* x)
{
    if (!capturando || tipo != SQLITE_TRACE_STMT)
        return 0;
    const char* texto = static_cast<const char*>(x);
    if (texto && texto[0] == '-' && texto[1] == '-')
        return 0;  // a trigger's own statement
    char* expandida = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    capturadas << QString::fromUtf8(expandida ? expandida : texto);
    sqlite3_free(expandida);
    return 0;
}

int AlAbrir(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, AlEjecutar, nullptr);
    return SQLITE_OK;
}

// Set before any handle of the test program opens.
const bool registrado = [] {
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(AlAbrir));
    return true;
}();

// The tables that grow with the business: documents, their lines, stock,
// balances, reservations, links, trips, the action log and the articles
// (each line looks its article up, by code as typed or trimmed).
const QStringList kCrecen = {
    QStringLiteral("V_MA_ARTICULOS"),
    QStringLiteral("V_MV_CPTE"), QStringLiteral("V_MV_CPTEINSUMOS"), QStringLiteral("V_MV_CPTETAREAS"),
    QStringLiteral("V_MV_CPTE_Observ"), QStringLiteral("V_MV_CPTETERCEROS"),
    QStringLiteral("V_MV_CPTE_ELECTRONICOS"), QStringLiteral("V_MV_STOCK"),
    QStringLiteral("VE_CPTES_SALDOS_TODOS"), QStringLiteral("V_MV_RESERVAS"),
    QStringLiteral("V_MV_FALTANTES"), QStringLiteral("MV_APLICACION"), QStringLiteral("MV_VIAJES"),
    QStringLiteral("V_MV_CPTEACCIONES"), QStringLiteral("MV_ASIENTOS"), QStringLiteral("MV_ASIENTOSCCOSTO"),
    QStringLiteral("C_MV_CPTE"), QStringLiteral("C_MV_CPTEINSUMOS"), QStringLiteral("CO_CPTES_SALDOS_TODOS"),
};

// The statement with its literals taken out, to tell one statement's runs.
QString Forma(const QString& sql)
{
    static const QRegularExpression literales(QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
    return QString(sql).replace(literales, QStringLiteral("?")).simplified();
}

class PlanesGrabacion : public PruebaGrabacion {
protected:
    static constexpr int kDocumentos = 3000;
    static constexpr int kViaje = 40;

    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        crece_demo::CreceArchivo(base_->ruta(), kDocumentos);
    }

    // Each offending plan line with its statement.
    QStringList Recorridos(const QStringList& sentencias)
    {
        QStringList fallas;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("planes"));
        db.setDatabaseName(base_->ruta());
        EXPECT_TRUE(db.open());
        sqlsrv::RegistraEnSqlite(crece_demo::Manejador(db));
        QSet<QString> vistas;
        for (const QString& sql : sentencias) {
            const QString forma = Forma(sql);
            if (vistas.contains(forma))
                continue;
            vistas.insert(forma);
            const QString inicio = sql.trimmed().left(6).toUpper();
            if (inicio == QLatin1String("BEGIN") || inicio == QLatin1String("COMMIT") || inicio.startsWith(QLatin1String("SAVEPO"))
                || inicio.startsWith(QLatin1String("RELEAS")) || inicio.startsWith(QLatin1String("ROLLBA")))
                continue;
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
                continue;  // a temporary object of the save's own connection
            // Aliases name their table in the statement: "FROM T A", "T AS A".
            while (q.next()) {
                const QString detalle = q.value(3).toString();
                if (!detalle.startsWith(QLatin1String("SCAN ")))
                    continue;
                const QString nombre = detalle.mid(5).section(QLatin1Char(' '), 0, 0);
                QString tabla = nombre;
                const QRegularExpression alias(QStringLiteral("\\b(\\w+)\\s+(?:AS\\s+)?") + QRegularExpression::escape(nombre)
                                                   + QStringLiteral("\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
                if (!kCrecen.contains(nombre, Qt::CaseInsensitive)) {
                    auto m = alias.globalMatch(sql);
                    while (m.hasNext()) {
                        const QString antes = m.next().captured(1);
                        if (kCrecen.contains(antes, Qt::CaseInsensitive))
                            tabla = antes;
                    }
                }
                if (kCrecen.contains(tabla, Qt::CaseInsensitive))
                    fallas << detalle + QStringLiteral("  <-  ") + sql.left(400);
            }
        }
        db.close();
        return fallas;
    }
};

TEST_F(PlanesGrabacion, CadaSentenciaDeLaGrabacionLlegaASusFilasPorUnIndice)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    auto filas = v.ListView1->ListItems();
    ASSERT_GE(filas.Count(), kViaje);
    // Every kind of document the pool offers, then the first of the rest.
    for (long i = 1; i <= kViaje; ++i)
        filas(i * (filas.Count() / kViaje)).setChecked(true);
    v.ObtenerSeleccionados(v.ListView1);
    const auto marcados = invariantes_viaje::Marcados(v);

    capturadas.clear();
    capturando = true;
    v.GrabarViaje(true);
    capturando = false;
    ASSERT_FALSE(v.HuboError);

    invariantes_viaje::CompruebaEntregados(*base_, marcados, v.ClaveViaje());
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    ASSERT_GT(capturadas.size(), kViaje * 5);
    EXPECT_EQ(Recorridos(capturadas), QStringList());
}

} // namespace

namespace {

class ConfiguracionDeLaGrabacion : public PruebaGrabacion {};

// The settings the save needs are read from the store once for the whole
// save, not once per document; after the save the store is read afresh.
TEST_F(ConfiguracionDeLaGrabacion, CadaAjusteSeLeeUnaVezPorGrabacionYDespuesSeReleeDeLaTabla)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    v.CmTodos->click();
    ASSERT_GE(v.ListView1->ListItems().Count(), 3);

    capturadas.clear();
    capturando = true;
    v.GrabarViaje(true);
    capturando = false;
    ASSERT_FALSE(v.HuboError);

    QMap<QString, int> lecturas;
    for (const QString& sql : capturadas)
        if (sql.contains(QLatin1String("TA_CONFIGURACION"), Qt::CaseInsensitive)
            && sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
            ++lecturas[sql.simplified()];
    ASSERT_FALSE(lecturas.isEmpty());
    for (auto it = lecturas.cbegin(); it != lecturas.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());

    // Nor does the save leave the lookups it keeps per document behind: an
    // article changed after the save is read as it now is.
    EXPECT_FALSE(LecturasRetenidas::Activas());
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET Descripcion = 'DESPUES DEL VIAJE' WHERE IdArticulo = '1001'"));
    EXPECT_EQ(cptes::DatosTablaRetenido(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("1001"),
                                        QStringLiteral("Descripcion"), QStringLiteral("IdArticulo"))
                  .toString(),
              QStringLiteral("DESPUES DEL VIAJE"));

    // A setting changed after the save is what the next read gives.
    const QString antes = Cfg(QStringLiteral("DEPOSITODEFAULT"));
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'DEPOSITODEFAULT'"));
    base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, PoliticaNegocio) "
                                  "VALUES ('DEPOSITODEFAULT', 'DATOS', '   7', '', 0)"));
    EXPECT_EQ(Cfg(QStringLiteral("DEPOSITODEFAULT")), QStringLiteral("   7")) << antes.toStdString();
}

} // namespace
