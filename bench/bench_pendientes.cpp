// bench_pendientes: the cost of loading the pending-document pool.
//
// Makes a fresh embedded database from db/ (schema and demo), adds 10,000
// generated documents waiting for delivery (several types, zones, salesmen
// and customers, balances and lines) and 2,000 documents already on a trip
// with part of their goods pending and two free stock rows each. Then times,
// best of five:
//   - the "Otros Comprobantes" search and the partial-delivery search, as the
//     raw query through Qt SQL reading every column (for partial deliveries
//     also the free stock rows those documents' list rows come from), and as
//     CargarCPTE filling the list of an offscreen load-guide window;
//   - the recount of the ticked documents after ticking all of them.
// The search's statement is also timed through the data layer alone, to
// tell the layer's share from the list's.
// Prints the times and the ratios pool / raw query.
//
//   bench_pendientes [documents]

#include "entorno_bench.h"
#include "abre_base_viajes.h"
#include "common/fecha_servidor.h"
#include "data/db_dll.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/sql/traductor.h"
#include "platform/ui/mensajes.h"
#include "platform/ui/mensajes_en_consola.h"
#include "platform/vb/error.h"
#include "startup/configuracion_precargada.h"
#include "trips/consulta_pendientes.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <sqlite3.h>

namespace {

const char* const kTipos[] = {"RM", "FC", "ND", "FP", "TK", "TKFC"};

// Runs the rows as multi-row inserts of 500.
void Inserta(ado::Connection& cnn, const QString& cabecera, const QStringList& filas)
{
    for (qsizetype i = 0; i < filas.size(); i += 500)
        cnn.Execute(cabecera + filas.mid(i, 500).join(QStringLiteral(",\n")));
}

void Genera(ado::Connection& cnn, int cantidad, int enViaje)
{
    QStringList cuentas;
    QStringList documentos;
    QStringList lineas;
    QStringList saldos;
    QStringList stock;
    for (int c = 1; c <= 200; ++c)
        cuentas << QStringLiteral("('B%1', 'Z%2')").arg(c, 4, 10, QLatin1Char('0')).arg(c % 8 + 1, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < cantidad + enViaje; ++i) {
        const bool viaje = i >= cantidad;
        const QString tc = QLatin1String(kTipos[i % 6]);
        const QString numero = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'));
        const QString id = QStringLiteral("0005") + numero + QStringLiteral("A");
        const int cliente = i % 200 + 1;
        const int bultos = 1 + i % 9;
        const QString importe = tc == QLatin1String("RM") ? QStringLiteral("0") : QString::number(bultos * 1250.5, 'f', 2);
        documentos << QStringLiteral("('%1', '%2', '0005', '%3', 'A', DATEADD(day, -%4, GETDATE()), 'B%5', 'CLIENTE %5', "
                                     "'CALLE %6', 'LOCALIDAD', '   1', '   1', '   1', '%7', 'Z%8', '%9', "
                                     "DATEADD(day, -%4, GETDATE()), %10, 0, %11, %12, %13, %14)")
                          .arg(tc, id, numero)
                          .arg(i % 30)
                          .arg(cliente, 4, 10, QLatin1Char('0'))
                          .arg(i)
                          .arg(QStringLiteral("%1").arg(1 + i % 3, 4))
                          .arg(cliente % 8 + 1, 2, 10, QLatin1Char('0'))
                          .arg(QStringLiteral("%1").arg(1 + i % 3, 4))
                          .arg(viaje ? -2 : -1)
                          .arg(importe)
                          .arg(bultos * 7.5)
                          .arg(bultos)
                          .arg(bultos * 0.04);
        lineas << QStringLiteral("('%1', '%2', 1, '1001', %3)").arg(tc, id).arg(bultos)
               << QStringLiteral("('%1', '%2', 2, '2001', %3)").arg(tc, id).arg(2);
        if (tc != QLatin1String("RM") && i % 4 != 3)
            saldos << QStringLiteral("('%1', '0005', '%2', 'A', 1, %3, %4)")
                          .arg(tc, numero, importe, i % 4 == 0 ? QStringLiteral("0")
                                                               : i % 4 == 1 ? QStringLiteral("100") : importe);
        if (viaje)
            for (int complemento = 1; complemento <= 2; ++complemento)
                stock << QStringLiteral("('%1', '%2', %3, 1, GETDATE(), '   1', '1001', '', -1, -1)")
                             .arg(tc, id)
                             .arg(complemento);
    }
    cnn.BeginTrans();
    Inserta(cnn, QStringLiteral("INSERT INTO MA_CUENTASADIC (Codigo, zona) VALUES "), cuentas);
    Inserta(cnn, QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, "
                                "NOMBRE, DOMICILIO, LOCALIDAD, IDDEPOSITO, UNEGOCIO, Unegocio_Destino, IDVENDEDOR, "
                                "IDPALM, IDCOND_CPRA_VTA, FechaEstInicio, IDREPARTO, ANULADA, IMPORTE, KG, BL, M3) VALUES "),
            documentos);
    Inserta(cnn, QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, Secuencia, IdArticulo, Cantidad) VALUES "),
            lineas);
    Inserta(cnn, QStringLiteral("INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, saldo) "
                                "VALUES "),
            saldos);
    Inserta(cnn, QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
                                "IdArticulo, ControladoPor, Cantidad, CantidadUD) VALUES "),
            stock);
    cnn.CommitTrans();
}

// Processor time of the process in ms: on a machine shared with other
// work the clock on the wall moves with the load, this much less.
double Procesador()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

// The best processor time of the last Mejor.
double gMejorProcesador = 0;

// The best wall-clock time of five runs, in ms.
qint64 Mejor(const std::function<void()>& f)
{
    qint64 mejor = std::numeric_limits<qint64>::max();
    gMejorProcesador = std::numeric_limits<double>::max();
    for (int vuelta = 0; vuelta < 5; ++vuelta) {
        QElapsedTimer reloj;
        reloj.start();
        const double procesador = Procesador();
        f();
        gMejorProcesador = qMin(gMejorProcesador, Procesador() - procesador);
        mejor = qMin(mejor, reloj.elapsed());
    }
    return mejor;
}

// The search's statement run straight on the file, every column read.
// The raw cost of a search: its statement through Qt SQL, every column read.
// With `conStock` the free stock rows of the documents found are read too, in
// the same groups as the list reads them: the partial-delivery list cannot
// be filled without them, so they belong to its raw cost.
qint64 ConsultaDirecta(const QString& ruta, const QString& sqlServidor, long& filas, bool conStock = false)
{
    qint64 ms = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("directo"));
        db.setDatabaseName(ruta);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(ruta));
        const QVariant h = db.driver()->handle();
        sqlsrv::RegistraEnSqlite(*static_cast<sqlite3* const*>(h.constData()));
        auto lee = [&db](const QString& sentencia, std::vector<QStringList>* documentos) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.exec(sqlsrv::Traduce(sentencia).pasos.at(0).sql))
                qFatal("%s", qPrintable(q.lastError().text()));
            long n = 0;
            const int columnas = q.record().count();
            const int tc = q.record().indexOf(QStringLiteral("TC"));
            const int id = q.record().indexOf(QStringLiteral("IdComprobante"));
            while (q.next()) {
                for (int c = 0; c < columnas; ++c)
                    q.value(c);
                if (documentos)
                    documentos->push_back({q.value(tc).toString(), q.value(id).toString()});
                ++n;
            }
            return n;
        };
        ms = Mejor([&] {
            std::vector<QStringList> documentos;
            filas = lee(sqlServidor, conStock ? &documentos : nullptr);
            for (const auto& tramo : TramosDeDocumentos(documentos))
                lee(SentenciaStockLibre(tramo), nullptr);
        });
    }
    QSqlDatabase::removeDatabase(QStringLiteral("directo"));
    return ms;
}

// The query plan of a statement on the generated file, one line per step,
// marking every full scan of a table: statements run per document must
// reach their rows through an index.
void Plan(const QString& ruta, const char* que, const QString& sqlServidor)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
        db.setDatabaseName(ruta);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(ruta));
        const QVariant h = db.driver()->handle();
        sqlsrv::RegistraEnSqlite(*static_cast<sqlite3* const*>(h.constData()));
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sqlsrv::Traduce(sqlServidor).pasos.at(0).sql))
            qFatal("%s", qPrintable(q.lastError().text()));
        std::printf("plan of %s:\n", que);
        QString anterior;
        while (q.next()) {
            const QString paso = q.value(3).toString();
            // A group of documents repeats one search per document.
            if (paso == anterior || paso.startsWith(QStringLiteral("INDEX ")))
                continue;
            anterior = paso;
            const bool recorre = paso.startsWith(QStringLiteral("SCAN ")) && !paso.contains(QStringLiteral("INDEX"));
            std::printf("  %s %s\n", recorre ? "!" : " ", qPrintable(paso));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
}

// The same statement through the data layer, every column read.
qint64 PorCapaDeDatos(const QString& sqlServidor)
{
    return Mejor([&] {
        QString sql = sqlServidor;
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        const long columnas = rs.Fields().Count();
        for (; !rs.EOF_(); rs.MoveNext())
            for (long c = 0; c < columnas; ++c)
                rs.Fields(c).Value();
    });
}

struct Medida {
    qint64 reloj = 0;
    double procesador = 0;
};

template <typename F>
Medida Mide(F&& f)
{
    Medida m;
    m.reloj = f();
    m.procesador = gMejorProcesador;
    return m;
}

void Informa(const char* que, Medida directo, Medida pool, long filas, long lista)
{
    std::printf("%-22s raw query %6lld ms (%ld rows)   pool %6lld ms (%ld list rows)   ratio %.2f\n", que,
                static_cast<long long>(directo.reloj), filas, static_cast<long long>(pool.reloj), lista,
                directo.reloj > 0 ? double(pool.reloj) / double(directo.reloj) : 0.0);
    std::printf("%-22s processor: raw query %6.0f ms   pool %6.0f ms   ratio %.2f\n", "", directo.procesador,
                pool.procesador, directo.procesador > 0 ? pool.procesador / directo.procesador : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    AplicacionDeViajes aplicacion(home, argc, argv);
    const int cantidad = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    const int enViaje = cantidad / 5;
    try {
        const QString ruta = home.filePath(QStringLiteral("BENCH.db"));
        ado::CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_SOURCE_DIR "/db"), false);
        {
            ado::Connection cnn;
            cnn.Open(ado::CadenaBaseEmbebida(ruta));
            QElapsedTimer reloj;
            reloj.start();
            Genera(cnn, cantidad, enViaje);
            std::printf("%d waiting documents and %d on a trip generated in %lld ms\n", cantidad, enViaje,
                        static_cast<long long>(reloj.elapsed()));
            cnn.Close();
        }
        AbreBaseDeViajes(ruta);

        FiltrosPendientes filtros;
        filtros.fechaDesde = DesdePorDefecto(FechaServidor());
        filtros.unegocio = QStringLiteral("1");
        const QString condicion = CondicionPendientes(filtros);

        frmReparto ventana;
        ventana.Form_Load();

        long filas = 0;
        Medida directo = Mide([&] {
            return ConsultaDirecta(ruta, SentenciaPendientes(VariantePendientes::OtrosComprobantes, condicion, false),
                                   filas);
        });
        ventana.IncluyeEntregaParcial = false;
        Medida pool = Mide([&] { return Mejor([&] { ventana.CargarCPTE(); }); });
        Informa("Otros Comprobantes", directo, pool, filas, ventana.ListView1->ListItems().Count());
        std::printf("%-22s %lld ms through the data layer alone\n", "",
                    static_cast<long long>(PorCapaDeDatos(
                        SentenciaPendientes(VariantePendientes::OtrosComprobantes, condicion, false))));

        directo = Mide([&] {
            return ConsultaDirecta(ruta, SentenciaPendientes(VariantePendientes::OtrosComprobantes, condicion, false),
                                   filas, true);
        });
        ventana.IncluyeEntregaParcial = true;
        pool = Mide([&] { return Mejor([&] { ventana.CargarCPTE(); }); });
        Informa("  with partial flag", directo, pool, filas, ventana.ListView1->ListItems().Count());

        ventana.MarcarTodos();
        pool = Mide([&] { return Mejor([&] { ventana.ObtenerSeleccionados(ventana.ListView1); }); });
        std::printf("%-22s %lld ms (processor %.0f ms) for %s ticked documents\n", "recount",
                    static_cast<long long>(pool.reloj), pool.procesador,
                    qPrintable(ventana.LblCpteSeleccionados->text()));

        directo = Mide([&] {
            return ConsultaDirecta(ruta, SentenciaPendientes(VariantePendientes::EntregasParciales, condicion, false),
                                   filas, true);
        });
        {
            // The statements the pool runs per group of listed documents.
            std::vector<QStringList> documentos;
            for (int i = cantidad; i < cantidad + 50; ++i)
                documentos.push_back({QLatin1String(kTipos[i % 6]),
                                      QStringLiteral("0005%1A").arg(i + 1, 8, 10, QLatin1Char('0'))});
            Plan(ruta, "the free stock rows of 50 documents", SentenciaStockLibre(documentos));
            Plan(ruta, "the ticked documents' figures", SentenciaSeleccionados(documentos));
            Plan(ruta, "the partial-delivery search",
                 SentenciaPendientes(VariantePendientes::EntregasParciales, condicion, false));
            Plan(ruta, "the \"Otros Comprobantes\" search",
                 SentenciaPendientes(VariantePendientes::OtrosComprobantes, condicion, false));
        }
        ventana.SSTab1->setTabEnabled(1, true);
        ventana.SSTab1->setCurrentIndex(1);
        pool = Mide([&] { return Mejor([&] { ventana.CargarCPTE(); }); });
        Informa("Partial deliveries", directo, pool, filas, ventana.ListView2->ListItems().Count());
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    // The connection closes before Qt SQL goes away at exit.
    LiberaInstanciasDB();
    return 0;
}
