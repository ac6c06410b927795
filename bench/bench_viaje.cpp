// bench_viaje: the cost of saving a trip against the database's own writes.
//
// Makes a fresh embedded database from db/ (schema and demo) and grows it to
// N documents waiting for delivery by copying the demo's waiting documents
// with new numbers (every table that names a document by TC and
// IDCOMPROBANTE, or by TC, SUCURSAL, NUMERO and LETRA). Then opens the load
// guide offscreen, starts a new trip, ticks T documents of the pool (the
// demo's own and then the first copies made, so that databases of every size
// save the same trip) and saves it through frmReparto::GrabarViaje, recording every
// INSERT, UPDATE and DELETE the database ran on the way. The same writes are
// then replayed on a copy of the database taken before the save, straight
// on SQLite in one transaction. Prints both times, the time per document and
// the ratio save / raw writes, with the processor time of each (on a loaded
// machine the processor time is the steadier figure).
//
//   bench_viaje [pending documents] [trip size]
//
// BENCH_VIAJE_REPARTIDO spreads the trip over the pool instead, and
// BENCH_VIAJE_PRIMEROS takes the pool's first T rows (see main).
//
// BENCH_VIAJE_DB names another db/ folder to build the database from (to
// compare a schema with another on the same program).

#include "entorno_bench.h"
#include "abre_base_viajes.h"
#include "common/frm_impresion.h"
#include "data/db_dll.h"
#include "platform/ado/base_embebida.h"
#include "platform/sql/traductor.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/mensajes_en_consola.h"
#include "platform/vb/error.h"
#include "startup/configuracion_precargada.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"
#include "crece_demo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QLineEdit>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

namespace {

// The writes seen while `grabando`: every top-level statement of every
// handle opened after the hook was set, with its values in it.
bool grabando = false;
QStringList escrituras;
long sentencias = 0;
// With BENCH_VIAJE_FORMAS set, how often each statement ran, literals out.
QHash<QString, long> formas;
const bool conFormas = !qEnvironmentVariableIsEmpty("BENCH_VIAJE_FORMAS");

// With BENCH_VIAJE_FORMAS set, the database's own time of each form during
// the save (ns), to tell which statements grow with the database.
QHash<QString, double> tiempos;

int AlEjecutar(unsigned tipo, void*, void* p, void* x)
{
    if (grabando && conFormas && tipo == SQLITE_TRACE_PROFILE) {
        static const QRegularExpression literales(QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
        auto* st = static_cast<sqlite3_stmt*>(p);
        tiempos[QString::fromUtf8(sqlite3_sql(st)).replace(literales, QStringLiteral("?")).simplified()] +=
            double(*static_cast<sqlite3_int64*>(x));
        return 0;
    }
    if (!grabando || tipo != SQLITE_TRACE_STMT)
        return 0;
    const char* texto = static_cast<const char*>(x);
    if (texto && texto[0] == '-' && texto[1] == '-')
        return 0;  // a trigger's own statement
    ++sentencias;
    auto* st = static_cast<sqlite3_stmt*>(p);
    if (conFormas) {
        static const QRegularExpression literales(QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
        ++formas[QString::fromUtf8(sqlite3_sql(st)).replace(literales, QStringLiteral("?")).simplified()];
    }
    if (sqlite3_stmt_readonly(st))
        return 0;
    char* expandida = sqlite3_expanded_sql(st);
    const QString sql = QString::fromUtf8(expandida ? expandida : sqlite3_sql(st));
    sqlite3_free(expandida);
    const QString inicio = sql.trimmed().left(7).toUpper();
    if (inicio.startsWith(QLatin1String("INSERT")) || inicio.startsWith(QLatin1String("UPDATE"))
        || inicio.startsWith(QLatin1String("DELETE")) || inicio.startsWith(QLatin1String("REPLACE")))
        escrituras << sql;
    return 0;
}

int AlAbrir(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT | (conFormas ? SQLITE_TRACE_PROFILE : 0u), AlEjecutar, nullptr);
    return SQLITE_OK;
}

sqlite3* Manejador(QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Copies the demo's waiting documents until `cantidad` wait; the number of
// the demo's own.
int Crece(const QString& ruta, int cantidad)
{
    int pendientes = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crece"));
        db.setDatabaseName(ruta);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(ruta));
        sqlsrv::RegistraEnSqlite(Manejador(db));
        pendientes = crece_demo::Crece(db, cantidad);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crece"));
    return pendientes;
}

// Processor time of the process so far; ms.
double Procesador()
{
    return 1000.0 * double(std::clock()) / double(CLOCKS_PER_SEC);
}

// The writes run raw on `ruta` in one transaction; ms (`cpu`: processor ms).
qint64 Repite(const QString& ruta, const QStringList& sentenciasEscritas, long& fallidas, double& cpu)
{
    qint64 ms = 0;
    fallidas = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(ruta);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(ruta));
        sqlite3* h = Manejador(db);
        sqlsrv::RegistraEnSqlite(h);
        QElapsedTimer reloj;
        reloj.start();
        const double cpu0 = Procesador();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        // With BENCH_VIAJE_FORMAS set, the processor time of each write's
        // form as well.
        QHash<QString, double> costo;
        static const QRegularExpression literales(QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
        for (const QString& s : sentenciasEscritas) {
            const double antes = conFormas ? Procesador() : 0;
            if (sqlite3_exec(h, s.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                ++fallidas;
            if (conFormas)
                costo[QString(s).replace(literales, QStringLiteral("?")).simplified().left(200)] += Procesador() - antes;
        }
        if (conFormas) {
            std::vector<std::pair<double, QString>> orden;
            for (auto it = costo.cbegin(); it != costo.cend(); ++it)
                orden.emplace_back(it.value(), it.key());
            std::sort(orden.rbegin(), orden.rend());
            for (std::size_t i = 0; i < orden.size() && i < 12; ++i)
                std::fprintf(stderr, "raw %8.1f ms  %s\n", orden[i].first, qPrintable(orden[i].second));
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        ms = reloj.elapsed();
        cpu = Procesador() - cpu0;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crudo"));
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    AplicacionDeViajes aplicacion(home, argc, argv, AlAbrir);
    const int cantidad = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2000;
    const int viaje = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 500;
    try {
        const QString ruta = home.filePath(QStringLiteral("BENCH.db"));
        const QString copia = home.filePath(QStringLiteral("COPIA.db"));
        const QString esquema = qEnvironmentVariableIsEmpty("BENCH_VIAJE_DB")
                                    ? QStringLiteral(REPARTO_SOURCE_DIR "/db")
                                    : qEnvironmentVariable("BENCH_VIAJE_DB");
        ado::CreaBaseEmbebida(ruta, esquema, false);
        QElapsedTimer reloj;
        reloj.start();
        const int modelos = Crece(ruta, cantidad);
        std::printf("%d waiting documents (copies of the demo's %d) in %lld ms\n", cantidad, modelos,
                    static_cast<long long>(reloj.elapsed()));
        if (!QFile::copy(ruta, copia))
            qFatal("cannot copy the database");

        AbreBaseDeViajes(ruta);
        frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});

        frmReparto ventana;
        ventana.Form_Load();
        ventana.UtilDex1_click(QStringLiteral("NUEVO"));
        QLineEdit* numero = ventana.CampoPorDataField(QStringLiteral("NUMERO"));
        numero->setText(QStringLiteral("900"));
        ventana.CampoValida(numero);
        auto filas = ventana.ListView1->ListItems();
        const long enLista = filas.Count();
        long marcadas = 0;
        // The same documents whatever the pool's size: the demo's own, then
        // the copies in the order they were made (their numbers), so that the
        // time per document compares databases and not trips. With
        // BENCH_VIAJE_REPARTIDO set the trip takes rows spread evenly over the
        // pool, with BENCH_VIAJE_PRIMEROS the pool's first T rows.
        const bool repartido = !qEnvironmentVariableIsEmpty("BENCH_VIAJE_REPARTIDO");
        const bool primeros = !qEnvironmentVariableIsEmpty("BENCH_VIAJE_PRIMEROS");
        if (repartido || primeros) {
            const long paso = repartido && viaje > 0 ? std::max(1L, enLista / viaje) : 1;
            for (long i = 1; i <= enLista && marcadas < viaje; i += paso, ++marcadas)
                filas(i).setChecked(true);
        } else {
            // Copies are branch 0009 (crece_demo.h); the demo's documents are not.
            std::vector<std::pair<QString, long>> orden;
            for (long i = 1; i <= enLista; ++i) {
                const QString id = frmReparto::IdCpteFila(filas(i));
                const bool esCopia = id.startsWith(QLatin1String("0009"));
                orden.emplace_back((esCopia ? QStringLiteral("1") : QStringLiteral("0")) + id
                                       + filas(i).SubItems(1).trimmed(),
                                   i);
            }
            std::sort(orden.begin(), orden.end());
            for (const auto& [clave, i] : orden) {
                if (marcadas >= viaje)
                    break;
                filas(i).setChecked(true);
                ++marcadas;
            }
        }
        ventana.ObtenerSeleccionados(ventana.ListView1);
        // The article lines of the ticked documents: the save's work grows
        // with them, so the time per line compares trips of another mix.
        long lineas = 0;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lineas"));
            db.setDatabaseName(ruta);
            if (!db.open())
                qFatal("cannot open %s", qPrintable(ruta));
            sqlsrv::RegistraEnSqlite(Manejador(db));
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE TC = ? AND IDCOMPROBANTE = ?"));
            for (long i = 1; i <= enLista; ++i) {
                const ElementoLista fila = filas(i);
                if (!fila.Checked())
                    continue;
                q.addBindValue(fila.SubItems(1).trimmed());
                q.addBindValue(frmReparto::IdCpteFila(fila));
                if (q.exec() && q.next())
                    lineas += q.value(0).toLongLong();
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lineas"));
        std::printf("pool of %ld documents, %ld ticked%s, %ld article lines\n", enLista, marcadas,
                    repartido  ? " (spread over the pool)"
                    : primeros ? " (the pool's first)"
                               : " (the demo's, then the first copies)",
                    lineas);

        reloj.restart();
        const double cpu0 = Procesador();
        grabando = true;
        ventana.GrabarViaje(true);
        grabando = false;
        const qint64 grabacion = reloj.elapsed();
        const double cpuGrabacion = Procesador() - cpu0;
        if (ventana.HuboError)
            std::printf("the save reported an error\n");

        long fallidas = 0;
        double cpuCrudo = 0;
        const qint64 crudo = Repite(copia, escrituras, fallidas, cpuCrudo);
        std::printf("save    %8lld ms  %.2f ms per document  cpu %.0f ms  (%ld statements, %lld writes)\n",
                    static_cast<long long>(grabacion), marcadas ? double(grabacion) / double(marcadas) : 0.0,
                    cpuGrabacion, sentencias, static_cast<long long>(escrituras.size()));
        std::printf("        %.3f ms per article line\n", lineas ? double(grabacion) / double(lineas) : 0.0);
        std::printf("raw     %8lld ms  cpu %.0f ms  (%ld writes refused on replay)\n", static_cast<long long>(crudo),
                    cpuCrudo, fallidas);
        if (conFormas) {
            std::vector<std::pair<long, QString>> orden;
            for (auto it = formas.cbegin(); it != formas.cend(); ++it)
                orden.emplace_back(it.value(), it.key());
            std::sort(orden.rbegin(), orden.rend());
            for (const auto& [veces, forma] : orden)
                std::fprintf(stderr, "%6ld  %8.1f ms  %s\n", veces, tiempos.value(forma) / 1e6,
                             qPrintable(forma.left(300)));
        }
        std::printf("ratio   %.2f  cpu ratio %.2f\n", crudo > 0 ? double(grabacion) / double(crudo) : 0.0,
                    cpuCrudo > 0 ? cpuGrabacion / cpuCrudo : 0.0);
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    LiberaInstanciasDB();
    return 0;
}
