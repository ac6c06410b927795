// bench_grabacion_viaje: what saving a trip costs per document, against the
// size of the trip.
//
// Makes a fresh embedded database from db/ (schema and demo) grown to N
// documents waiting for delivery (copies of the demo's, crece_demo.h),
// optionally given a history of H documents delivered on V finalised trips.
// Each run, for each size (300 and 2,000 documents), on a fresh copy of that
// file and a window of its own on screen (offscreen): a new trip, that many
// whole documents of the pool ticked, and the save timed ("GRABAR" without
// its print-options window: one unit per document). Prints, as the median of
// R runs, the wall and processor time per document of each size, the
// database's own time of every statement and of those that set the trip's
// totals (printed for each run), and the
// ratio 2,000 / 300 per document (wanted: at most 1.2 by processor time: a
// document costs the same whatever the trip already holds).
//
//   bench_grabacion_viaje [pending documents] [runs] [history documents] [history trips]
//
// Defaults: 4000 3 0 2000.
//
// With "kits" first: K invoices whose first line is the kit 5001 (its
// components' stock is read, lot by lot, for every document) saved on one
// trip, on the demo's stock and on the demo's stock grown with S rows of
// other articles (with lots and serials), each on a fresh copy; prints the
// median per document of each and the ratio grown / demo (wanted: at most
// 1.2 by processor time: a kit document costs the same whatever other
// articles the stock holds).
//
//   bench_grabacion_viaje kits [kit documents] [runs] [stock rows]
//
// Defaults: 50 3 120000.

#include "entorno_bench.h"
#include "abre_base_viajes.h"
#include "common/frm_impresion.h"
#include "data/db_dll.h"
#include "platform/ado/base_embebida.h"
#include "platform/ado/recordset.h"
#include "platform/ui/mensajes_en_consola.h"
#include "platform/vb/error.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"
#include "crece_demo.h"
#include "marca_pozo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {

// The database's time of the statements that write the trip's totals while
// `midiendo`, in ns, and how many ran.
bool midiendo = false;
double nsTotales = 0;
long corridasTotales = 0;
double nsBase = 0;  // every statement's

int AlPerfilar(unsigned tipo, void*, void* p, void* x)
{
    if (!midiendo || tipo != SQLITE_TRACE_PROFILE)
        return 0;
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    nsBase += double(*static_cast<sqlite3_int64*>(x));
    if (sql && sqlite3_strnicmp(sql, "UPDATE", 6) == 0 && std::strstr(sql, "Total_kilos")) {
        nsTotales += double(*static_cast<sqlite3_int64*>(x));
        ++corridasTotales;
    }
    return 0;
}

int AlAbrir(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, AlPerfilar, nullptr);
    return SQLITE_OK;
}

double Procesador()
{
    return 1000.0 * double(std::clock()) / double(CLOCKS_PER_SEC);
}

// Per document: wall and processor time, and the totals statements' time.
struct Medida {
    double ms = 0;
    double cpu = 0;
    double totales = 0;
};

Medida Mediana(std::vector<Medida> v)
{
    if (v.empty())
        return {};
    Medida m;
    auto mitad = [&](double Medida::*campo) {
        std::sort(v.begin(), v.end(), [&](const Medida& a, const Medida& b) { return a.*campo < b.*campo; });
        m.*campo = v[v.size() / 2].*campo;
    };
    mitad(&Medida::ms);
    mitad(&Medida::cpu);
    mitad(&Medida::totales);
    return m;
}

void Asienta()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Valida(frmReparto& v, const char* dataField, const QString& texto)
{
    QLineEdit* campo = v.CampoPorDataField(QLatin1String(dataField));
    campo->setText(texto);
    v.CampoValida(campo);
}

void Cierra()
{
    LiberaInstanciasDB();
    RestableceConfiguracion();
}

const int kTamanos[] = {300, 2000};

// Ticks `cuantos` documents of the pool for a save; how many it ticked.
using Marcador = long (*)(frmReparto& v, long cuantos);

long MarcaEnteros(frmReparto& v, long cuantos)
{
    return MarcaDelPozo(v, cuantos);
}

// Up to `cuantos` whole invoices (in the kit runs, those whose first line is
// the kit).
long MarcaFacturas(frmReparto& v, long cuantos)
{
    auto filas = v.ListView1->ListItems();
    long marcadas = 0;
    for (long i = 1; i <= filas.Count() && marcadas < cuantos; ++i) {
        ElementoLista fila = filas(i);
        if (frmReparto::EsFilaParcial(fila, v.ListView1)
            || fila.SubItems(1).trimmed().compare(QLatin1String("FC"), Qt::CaseInsensitive) != 0)
            continue;
        fila.setChecked(true);
        ++marcadas;
    }
    v.ObtenerSeleccionados(v.ListView1);
    return marcadas;
}

// One save of a trip of `tamano` documents on a fresh copy of `original`.
Medida UnaGrabacion(const QString& original, const QTemporaryDir& home, int tamano, Marcador marca = MarcaEnteros)
{
    const QString ruta = home.filePath(QStringLiteral("GRABA.db"));
    for (const char* sufijo : {"", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(sufijo));
    if (!QFile::copy(original, ruta))
        qFatal("cannot copy the database");
    AbreBaseDeViajes(ruta);
    Medida m;
    {
        frmReparto v;
        v.resize(1280, 900);
        v.show();
        Asienta();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida(v, "NUMERO", QStringLiteral("950"));
        if (marca(v, tamano) != tamano)
            qFatal("the pool has no %d whole documents", tamano);
        Asienta();
        nsTotales = 0;
        nsBase = 0;
        corridasTotales = 0;
        midiendo = true;
        QElapsedTimer reloj;
        reloj.start();
        const double cpu0 = Procesador();
        v.GrabarViaje(true);
        const double cpu = Procesador() - cpu0;
        const double ms = double(reloj.nsecsElapsed()) / 1e6;
        midiendo = false;
        if (v.HuboError)
            qFatal("the save of %d documents failed", tamano);
        QString cuenta = QStringLiteral("SELECT COUNT(*) AS N FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                        "'000100000950X'");
        ado::Recordset rs;
        gDB->AbrirRecordset(cuenta, rs);
        const long enlaces = rs[QStringLiteral("N")].Value().toLong();
        gDB->CierraRecordset(rs);
        if (enlaces != tamano)
            qFatal("the trip of %d documents holds %ld links", tamano, enlaces);
        if (marca == MarcaFacturas) {
            // Each kit document consumed its two components.
            QString consumidos = QStringLiteral("SELECT COUNT(*) AS N FROM V_MV_STOCK S JOIN MV_APLICACION A ON A.TC = "
                                                "'VJ' AND A.IDCOMPROBANTE = '000100000950X' AND S.TC = 'PE' AND "
                                                "S.IdComprobante_Origen = A.IDCOMPROBANTE_ORIGEN");
            gDB->AbrirRecordset(consumidos, rs);
            const long consumos = rs[QStringLiteral("N")].Value().toLong();
            gDB->CierraRecordset(rs);
            if (consumos != 2L * tamano)
                qFatal("the %d kit documents consumed %ld component rows", tamano, consumos);
        }
        m = {ms / tamano, cpu / tamano, nsTotales / 1e6 / tamano};
        std::printf("  %5d documents: %8.0f ms, cpu %8.0f ms, database %7.0f ms, of it totals statements %ldx %7.0f "
                    "ms\n",
                    tamano, ms, cpu, nsBase / 1e6, corridasTotales, nsTotales / 1e6);
    }
    Cierra();
    return m;
}

// Every waiting invoice whose first line has no lots nor serials carries
// the kit 5001 there.
void HaceKits(const QString& ruta)
{
    crece_demo::EnArchivo(ruta, [](QSqlDatabase& db) {
        crece_demo::Ejecuta(db, QStringLiteral(
                                    "UPDATE V_MV_CPTEINSUMOS SET IdArticulo = '5001', Descripcion = 'COMBO MATE' "
                                    "WHERE TC = 'FC' AND Secuencia = 1 AND IFNULL(Nro_Lote, '') = '' AND "
                                    "IFNULL(Nro_Serie, '') = '' AND EXISTS (SELECT 1 FROM V_MV_CPTE C WHERE C.TC = "
                                    "V_MV_CPTEINSUMOS.TC AND C.IDCOMPROBANTE = V_MV_CPTEINSUMOS.IDCOMPROBANTE AND "
                                    "C.IDREPARTO = -1)"));
    });
}

// `filas` stock rows of articles that are not the kit's components, in the
// deposit the kit documents take them from: entries and exits of 1001, of
// 3001 by lot (500 lots) and of 4001 by serial, as years of deliveries
// leave them.
void CreceStockAjeno(const QString& ruta, int filas)
{
    crece_demo::EnArchivo(ruta, [filas](QSqlDatabase& db) {
        crece_demo::Ejecuta(db, QStringLiteral("BEGIN"));
        crece_demo::Ejecuta(
            db, QStringLiteral(
                    "WITH RECURSIVE N(I) AS (SELECT 0 UNION ALL SELECT I + 1 FROM N WHERE I + 1 < %1) "
                    "INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, IdDeposito, "
                    "IdPosicion, IdArticulo, Descripcion, NroLote, NroSerie, ControladoPor, IdUnidad, Cantidad, "
                    "CantidadUD, IdUnidadBase, CuentaProveedor, EQUIV_UDBASE, UNEGOCIO) "
                    "SELECT CASE WHEN I % 2 = 0 THEN 'RC' ELSE 'RM' END, '0007' || printf('%08d', I / 6) || 'X', 0, "
                    "I % 6, '2025-06-01', '   1', '', CASE I % 3 WHEN 0 THEN '1001' WHEN 1 THEN '3001' ELSE '4001' "
                    "END, 'HISTORIA', CASE WHEN I % 3 = 1 THEN 'L' || printf('%04d', (I / 6) % 500) END, "
                    "CASE WHEN I % 3 = 2 THEN 'S' || printf('%07d', I / 6) END, '', 'UN', "
                    "CASE WHEN I % 2 = 0 THEN 3 ELSE -2 END, CASE WHEN I % 2 = 0 THEN 3 ELSE -2 END, 'UN', '', 1, "
                    "'   1' FROM N")
                    .arg(filas));
        crece_demo::Ejecuta(db, QStringLiteral("COMMIT"));
    });
}

QString Cuenta(QSqlDatabase& db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK")) && q.next() ? q.value(0).toString() : QStringLiteral("?");
}

int ComparaKits(const QTemporaryDir& home, int argc, char** argv)
{
    auto argumento = [&](int i, int defecto) { return argc > i ? QString::fromLocal8Bit(argv[i]).toInt() : defecto; };
    const int kits = std::max(1, argumento(2, 50));
    const int corridas = std::max(1, argumento(3, 3));
    const int filas = std::max(1, argumento(4, 120000));
    const QString demo = home.filePath(QStringLiteral("KITS_DEMO.db"));
    const QString crecida = home.filePath(QStringLiteral("KITS_CRECIDA.db"));
    ado::CreaBaseEmbebida(demo, QStringLiteral(REPARTO_SOURCE_DIR "/db"), false);
    crece_demo::CreceArchivo(demo, 4 * kits + 100);
    HaceKits(demo);
    if (!QFile::copy(demo, crecida))
        qFatal("cannot copy the database");
    CreceStockAjeno(crecida, filas);
    std::printf("%d kit documents; stock rows: demo %s, grown %s\n", kits,
                qPrintable(crece_demo::EnArchivo(demo, [](QSqlDatabase& db) { return Cuenta(db); })),
                qPrintable(crece_demo::EnArchivo(crecida, [](QSqlDatabase& db) { return Cuenta(db); })));
    std::vector<Medida> enDemo, enCrecida;
    for (int k = 0; k < corridas; ++k) {
        std::printf("run %d\n  demo's stock:\n", k + 1);
        enDemo.push_back(UnaGrabacion(demo, home, kits, MarcaFacturas));
        std::printf("  grown stock:\n");
        enCrecida.push_back(UnaGrabacion(crecida, home, kits, MarcaFacturas));
    }
    const Medida chico = Mediana(enDemo);
    const Medida grande = Mediana(enCrecida);
    std::printf("\nkit documents saved, per document (median of %d runs)\n", corridas);
    std::printf("  %-16s %10s %10s\n", "stock", "ms/doc", "cpu/doc");
    std::printf("  %-16s %10.3f %10.3f\n", "demo", chico.ms, chico.cpu);
    std::printf("  %-16s %10.3f %10.3f\n", "grown", grande.ms, grande.cpu);
    std::printf("  grown / demo per document: cpu %.2f (wall %.2f), wanted <= 1.2 by cpu\n",
                chico.cpu > 0 ? grande.cpu / chico.cpu : 0.0, chico.ms > 0 ? grande.ms / chico.ms : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir home;
    AplicacionDeViajes aplicacion(home, argc, argv, AlAbrir);
    auto argumento = [&](int i, int defecto) { return argc > i ? QString::fromLocal8Bit(argv[i]).toInt() : defecto; };
    const int pendientes = argumento(1, 4000);
    const int corridas = std::max(1, argumento(2, 3));
    const int historia = std::max(0, argumento(3, 0));
    const int viajesHistoria = std::max(1, argumento(4, 2000));
    frmReparto::fijaConexion([] {});
    frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
    try {
        RestableceConfiguracion();
        if (argc > 1 && QLatin1String(argv[1]) == QLatin1String("kits")) {
            const int r = ComparaKits(home, argc, argv);
            LiberaInstanciasDB();
            return r;
        }
        const QString original = home.filePath(QStringLiteral("ORIGINAL.db"));
        ado::CreaBaseEmbebida(original, QStringLiteral(REPARTO_SOURCE_DIR "/db"), false);
        QElapsedTimer reloj;
        reloj.start();
        crece_demo::CreceArchivo(original, pendientes);
        if (historia > 0)
            crece_demo::CreceHistoriaArchivo(original, historia, viajesHistoria);
        std::printf("%d waiting documents, %d delivered, made in %lld ms\n", pendientes, historia,
                    static_cast<long long>(reloj.elapsed()));
        std::map<int, std::vector<Medida>> muestras;
        for (int k = 0; k < corridas; ++k) {
            std::printf("run %d\n", k + 1);
            for (const int tamano : kTamanos)
                muestras[tamano].push_back(UnaGrabacion(original, home, tamano));
        }
        const Medida chico = Mediana(muestras[300]);
        const Medida grande = Mediana(muestras[2000]);
        std::printf("\nsave, per document (median of %d runs)\n", corridas);
        std::printf("  %-16s %10s %10s %12s\n", "trip", "ms/doc", "cpu/doc", "totals/doc");
        std::printf("  %-16s %10.3f %10.3f %12.3f\n", "300 documents", chico.ms, chico.cpu, chico.totales);
        std::printf("  %-16s %10.3f %10.3f %12.3f\n", "2000 documents", grande.ms, grande.cpu, grande.totales);
        std::printf("  2000 / 300 per document: cpu %.2f (wall %.2f), wanted <= 1.2 by cpu\n",
                    chico.cpu > 0 ? grande.cpu / chico.cpu : 0.0, chico.ms > 0 ? grande.ms / chico.ms : 0.0);
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    LiberaInstanciasDB();
    return 0;
}
