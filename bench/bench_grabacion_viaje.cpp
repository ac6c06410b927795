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

// One save of a trip of `tamano` documents on a fresh copy of `original`.
Medida UnaGrabacion(const QString& original, const QTemporaryDir& home, int tamano)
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
        if (MarcaDelPozo(v, tamano) != tamano)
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
        m = {ms / tamano, cpu / tamano, nsTotales / 1e6 / tamano};
        std::printf("  %5d documents: %8.0f ms, cpu %8.0f ms, database %7.0f ms, of it totals statements %ldx %7.0f "
                    "ms\n",
                    tamano, ms, cpu, nsBase / 1e6, corridasTotales, nsTotales / 1e6);
    }
    Cierra();
    return m;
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
