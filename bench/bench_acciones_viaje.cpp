// bench_acciones_viaje: what the daily actions on a stored trip cost, against
// the size of the trip and the years of history in the database.
//
// Makes a fresh embedded database from db/ (schema and demo) grown to N
// documents waiting for delivery (copies of the demo's, crece_demo.h), and
// a second one grown the same and then given a history of H documents
// delivered on V finalised trips. On each it saves, through the load guide
// of a window on screen (offscreen, so that its lists paint), a trip of 10
// and a trip of 300 documents of the pool and a small trip to move
// documents to; then, for each of the two trips, times (median of R runs,
// the two databases taking turns run by run, each run on a connection and a
// window of its own):
//   - showing it (its number typed), until the window has painted;
//   - "Pendiente" on one of its documents;
//   - the scan of that document back into it;
//   - "Mover" of one of its documents to the small trip, which the window
//     then shows.
// Prints each figure with its processor time, the ratio 300 / 10 of each
// action (wanted: at most 3, showing at most 6) and, for every figure, the
// ratio with history / without (wanted: at most 1.2), each by wall time and
// by processor time (on a loaded machine the steadier of the two).
//
// Then the annulment: a third database grown the same, with a trip of 400
// and one of 1,600 documents saved through the window; each run annuls both
// on a copy of that file ("BORRAR", answered yes) and the cost per document
// of each is printed with the ratio 1,600 / 400 (wanted: at most 1.3: the
// annulment costs in line with the documents, not their square).
//
//   bench_acciones_viaje [pending documents] [history documents] [history trips] [runs] [annulment runs] [pedidos]
//
// Defaults: 2000 100000 2000 9 5. A history of 0 skips the second database;
// annulment runs of 0 skip the annulment. With "pedidos" the two databases
// of the actions turn the order variant on ("TransporteCombustibles" SI)
// once their trips are saved: each listed document also looks up the
// document made from it, the same wants holding.
// With BENCH_ACCIONES_FORMAS set, the database's own time of each statement
// (literals out) during the actions on the 300-document trip of the last
// run is printed for each database, the costliest first.

#include "entorno_bench.h"
#include "abre_base_viajes.h"
#include "common/frm_impresion.h"
#include "data/db_dll.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "platform/ado/base_embebida.h"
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
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <sqlite3.h>
#include <vector>

namespace {

// With BENCH_ACCIONES_FORMAS set: the database's time of each statement's
// form while `midiendo`, in ns, and how often it ran.
const bool conFormas = !qEnvironmentVariableIsEmpty("BENCH_ACCIONES_FORMAS");
bool midiendo = false;
QHash<QString, std::pair<double, long>> formas;

int AlPerfilar(unsigned tipo, void*, void* p, void* x)
{
    if (!midiendo || tipo != SQLITE_TRACE_PROFILE)
        return 0;
    static const QRegularExpression literales(QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
    auto& f = formas[QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(p))).replace(literales, QStringLiteral("?")).simplified()];
    f.first += double(*static_cast<sqlite3_int64*>(x));
    ++f.second;
    return 0;
}

int AlAbrir(sqlite3* db, const char**, const struct sqlite3_api_routines*)
{
    if (conFormas)
        sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, AlPerfilar, nullptr);
    return SQLITE_OK;
}

void ImprimeFormas()
{
    std::vector<std::pair<double, QString>> orden;
    for (auto it = formas.cbegin(); it != formas.cend(); ++it)
        orden.emplace_back(it.value().first, QStringLiteral("%1x ").arg(it.value().second) + it.key());
    std::sort(orden.rbegin(), orden.rend());
    for (std::size_t i = 0; i < orden.size() && i < 15; ++i)
        std::printf("  %8.2f ms  %s\n", orden[i].first / 1e6, qPrintable(orden[i].second.left(220)));
    formas.clear();
}

double Procesador()
{
    return 1000.0 * double(std::clock()) / double(CLOCKS_PER_SEC);
}

struct Medida {
    double ms = 0;
    double cpu = 0;
};

// The median of the runs' wall times, and of their processor times.
Medida Mediana(std::vector<Medida> v)
{
    if (v.empty())
        return {};
    Medida m;
    std::sort(v.begin(), v.end(), [](const Medida& a, const Medida& b) { return a.ms < b.ms; });
    m.ms = v[v.size() / 2].ms;
    std::sort(v.begin(), v.end(), [](const Medida& a, const Medida& b) { return a.cpu < b.cpu; });
    m.cpu = v[v.size() / 2].cpu;
    return m;
}

// Everything the window has left to do (painting included) done.
void Asienta()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

template <typename Accion>
Medida Mide(Accion accion)
{
    Asienta();
    QElapsedTimer reloj;
    reloj.start();
    const double cpu0 = Procesador();
    accion();
    Asienta();
    return {double(reloj.nsecsElapsed()) / 1e6, Procesador() - cpu0};
}

QLineEdit* Campo(frmReparto& v, const char* dataField)
{
    return v.CampoPorDataField(QLatin1String(dataField));
}

void Valida(frmReparto& v, const char* dataField, const QString& texto)
{
    QLineEdit* campo = Campo(v, dataField);
    campo->setText(texto);
    v.CampoValida(campo);
}

// A new trip `numero` of `cuantos` documents of the pool, spread over it.
long GrabaViaje(frmReparto& v, const QString& numero, long cuantos)
{
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida(v, "NUMERO", numero);
    const long marcadas = MarcaDelPozo(v, cuantos, std::max(1L, v.ListView1->ListItems().Count() / cuantos));
    v.GrabarViaje(true);
    if (v.HuboError)
        qFatal("the save of trip %s failed", qPrintable(numero));
    std::printf("  trip %s saved with %ld documents\n", qPrintable(numero), marcadas);
    return marcadas;
}

// Selects the list's row `i` and no other.
void Selecciona(frmReparto& v, long i)
{
    v.ListView1->ListItems(i).setSelected(true);
}

using Cifras = std::map<std::pair<QString, int>, Medida>;  // (action, trip size) -> time
using Muestras = std::map<std::pair<QString, int>, std::vector<Medida>>;

void Cierra()
{
    LiberaInstanciasDB();
    RestableceConfiguracion();
}

// A window on screen (offscreen: it paints as one on a display does).
struct Ventana {
    frmReparto v;
    Ventana()
    {
        v.resize(1280, 900);
        v.show();
        Asienta();
    }
};

// The trips the actions work on, saved in the database at `ruta`.
void Prepara(const QString& ruta)
{
    AbreBaseDeViajes(ruta);
    {
        Ventana w;
        GrabaViaje(w.v, QStringLiteral("900"), 10);
        GrabaViaje(w.v, QStringLiteral("901"), 300);
        GrabaViaje(w.v, QStringLiteral("902"), 3);
    }
    Cierra();
}

// The order variant in the databases made (the window reads it as it loads).
bool conPedidos = false;

// One run of each action on each trip of the database at `ruta`, on a
// window of its own.
void UnaCorrida(const QString& ruta, int k, Muestras& muestras)
{
    formas.clear();
    AbreBaseDeViajes(ruta);
    {
        Ventana w;
        frmReparto& ventana = w.v;
        if (ventana.UsaPedidos != conPedidos)
            qFatal("the window's order variant is not the database's");
        for (const auto& [numero, tamano] : {std::pair{QStringLiteral("900"), 10}, std::pair{QStringLiteral("901"), 300}}) {
            midiendo = tamano == 300;
            ventana.UtilDex1_click(QStringLiteral("NUEVO"));
            muestras[{QStringLiteral("show"), tamano}].push_back(Mide([&] { Valida(ventana, "NUMERO", numero); }));
            if (ventana.ListView1->ListItems().Count() < 2)
                qFatal("trip %s shows %ld rows", qPrintable(numero), ventana.ListView1->ListItems().Count());
            // One document back to the pool, then scanned back in.
            const long fila = 1 + k % ventana.ListView1->ListItems().Count();
            const QString tc = ventana.ListView1->ListItems(fila).SubItems(1).trimmed();
            const QString id = frmReparto::IdCpteFila(ventana.ListView1->ListItems(fila));
            Selecciona(ventana, fila);
            muestras[{QStringLiteral("Pendiente"), tamano}].push_back(Mide([&] { ventana.CmdPendiente->click(); }));
            Campo(ventana, "BTC")->setText(tc);
            Campo(ventana, "BSUCURSAL")->setText(id.mid(0, 4));
            Campo(ventana, "BNUMERO")->setText(id.mid(4, 8));
            Campo(ventana, "BLETRA")->setText(id.mid(12, 1));
            muestras[{QStringLiteral("scan"), tamano}].push_back(Mide([&] { ventana.CmdBuscar->click(); }));
            // One document to the small trip, which is then shown.
            Selecciona(ventana, ventana.ListView1->ListItems().Count());
            muestras[{QStringLiteral("Mover"), tamano}].push_back(Mide([&] { ventana.CmdMover->click(); }));
        }
        midiendo = false;
    }
    Cierra();
}

Cifras Medianas(const Muestras& muestras)
{
    Cifras cifras;
    for (const auto& [clave, valores] : muestras)
        cifras[clave] = Mediana(valores);
    return cifras;
}

void Imprime(const char* titulo, const Cifras& c)
{
    std::printf("\n%s\n", titulo);
    std::printf("  %-10s %20s %20s %8s %8s %8s\n", "action", "10 documents", "300 documents", "300/10", "cpu", "wanted");
    for (const char* accion : {"show", "Pendiente", "scan", "Mover"}) {
        const Medida a = c.at({QLatin1String(accion), 10});
        const Medida b = c.at({QLatin1String(accion), 300});
        std::printf("  %-10s %8.1f ms cpu %5.1f %8.1f ms cpu %5.1f %8.2f %8.2f %8s\n", accion, a.ms, a.cpu, b.ms, b.cpu,
                    a.ms > 0 ? b.ms / a.ms : 0.0, a.cpu > 0 ? b.cpu / a.cpu : 0.0,
                    QLatin1String(accion) == QLatin1String("show") ? "<= 6" : "<= 3");
    }
}

// Every question answered yes: the annulment asks for its confirmation.
class MensajesQueAceptan : public ui::MensajesEnConsola {
public:
    int Mensaje(const QString& texto, int estilo, const QString& titulo) override
    {
        if ((estilo & 7) == vb::vbYesNo)
            return vb::vbYes;
        return ui::MensajesEnConsola::Mensaje(texto, estilo, titulo);
    }
};

// The sizes of the annulled trips, and their numbers.
const std::pair<QString, int> kAnulados[] = {{QStringLiteral("910"), 400}, {QStringLiteral("911"), 1600}};

// The trips to annul, saved in the database at `ruta`.
void PreparaAnulacion(const QString& ruta)
{
    AbreBaseDeViajes(ruta);
    {
        Ventana w;
        for (const auto& [numero, tamano] : kAnulados)
            if (GrabaViaje(w.v, numero, tamano) != tamano)
                qFatal("the pool had too few documents for trip %s", qPrintable(numero));
    }
    Cierra();
}

// One run: each trip annulled on a fresh copy of the file; ms per document.
void UnaAnulacion(const QString& original, const QTemporaryDir& home, std::map<int, std::vector<Medida>>& muestras)
{
    const QString ruta = home.filePath(QStringLiteral("ANULA.db"));
    QFile::remove(ruta);
    QFile::remove(ruta + QStringLiteral("-wal"));
    QFile::remove(ruta + QStringLiteral("-shm"));
    if (!QFile::copy(original, ruta))
        qFatal("cannot copy the annulment database");
    AbreBaseDeViajes(ruta);
    {
        Ventana w;
        frmReparto& v = w.v;
        for (const auto& [numero, tamano] : kAnulados) {
            v.UtilDex1_click(QStringLiteral("NUEVO"));
            Valida(v, "NUMERO", numero);
            if (v.ListView1->ListItems().Count() != tamano)
                qFatal("trip %s shows %ld rows", qPrintable(numero), v.ListView1->ListItems().Count());
            const Medida m = Mide([&] { v.UtilDex1_click(QStringLiteral("BORRAR")); });
            if (gDB->DatosTabla(QStringLiteral("MV_VIAJES"), QStringLiteral("0001") + QStringLiteral("%1").arg(numero, 8, QLatin1Char('0')) + QStringLiteral("X"),
                                QStringLiteral("ANULADO"), QStringLiteral("IDCOMPROBANTE"))
                    .toString()
                != QLatin1String("1"))
                qFatal("trip %s was not annulled", qPrintable(numero));
            muestras[tamano].push_back({m.ms / tamano, m.cpu / tamano});
        }
    }
    Cierra();
}

QString Crea(const QTemporaryDir& home, const char* nombre, int pendientes, int historia, int viajesHistoria)
{
    const QString ruta = home.filePath(QLatin1String(nombre) + QStringLiteral(".db"));
    ado::CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_SOURCE_DIR "/db"), false);
    QElapsedTimer reloj;
    reloj.start();
    crece_demo::CreceArchivo(ruta, pendientes);
    if (historia > 0)
        crece_demo::CreceHistoriaArchivo(ruta, historia, viajesHistoria);
    std::printf("%s: %d waiting documents, %d delivered on %d finalised trips, made in %lld ms\n", nombre, pendientes,
                historia, historia > 0 ? viajesHistoria : 0, static_cast<long long>(reloj.elapsed()));
    return ruta;
}

// The order variant turned on in the database at `ruta`, its trips saved:
// the windows of the runs read it as they load.
void PoneVariantePedidos(const QString& ruta)
{
    crece_demo::EnArchivo(ruta, [](QSqlDatabase& db) {
        crece_demo::Ejecuta(db, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, "
                                               "PoliticaNegocio) VALUES ('TransporteCombustibles', 'DATOS', 'SI', '', 0)"));
    });
    std::printf("%s: order variant on\n", qPrintable(QFileInfo(ruta).completeBaseName()));
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir home;
    AplicacionDeViajes aplicacion(home, argc, argv, AlAbrir);
    auto argumento = [&](int i, int defecto) { return argc > i ? QString::fromLocal8Bit(argv[i]).toInt() : defecto; };
    const int pendientes = argumento(1, 2000);
    const int historia = argumento(2, 100000);
    const int viajesHistoria = argumento(3, 2000);
    const int corridas = std::max(1, argumento(4, 9));
    const int anulaciones = std::max(0, argumento(5, 5));
    conPedidos = argc > 6 && QString::fromLocal8Bit(argv[6]).compare(QLatin1String("pedidos"), Qt::CaseInsensitive) == 0;
    QString elegido;
    Lib_ClsCons3::EstablecePresentacion([&](Lib_FrmCons3& w) { w.ValorDevuelto = elegido; });
    frmReparto::fijaConexion([] {});
    frmReparto::fijaMuestraImpresion([](FrmImpresion&) {});
    try {
        RestableceConfiguracion();
        // Both databases are made and their trips saved first; then each run
        // acts on one and then the other, so that both meet the same load of
        // the machine.
        std::vector<QString> bases{Crea(home, "SINHISTORIA", pendientes, 0, 0)};
        if (historia > 0)
            bases.push_back(Crea(home, "CONHISTORIA", pendientes, historia, viajesHistoria));
        for (const QString& ruta : bases) {
            Prepara(ruta);
            if (conPedidos)
                PoneVariantePedidos(ruta);
        }
        elegido = QStringLiteral("000100000902X");
        std::vector<Muestras> muestras(bases.size());
        for (int k = 0; k < corridas; ++k)
            for (std::size_t b = 0; b < bases.size(); ++b) {
                UnaCorrida(bases[b], k, muestras[b]);
                if (conFormas && k + 1 == corridas) {
                    std::printf("\n%s: database time of the statements on the 300-document trip, last run\n",
                                qPrintable(QFileInfo(bases[b]).completeBaseName()));
                    ImprimeFormas();
                }
            }
        const Cifras a = Medianas(muestras[0]);
        Imprime("without history", a);
        if (historia > 0) {
            const Cifras b = Medianas(muestras[1]);
            Imprime("with history", b);
            std::printf("\nwith history / without (wanted: <= 1.2)\n");
            std::printf("  %-10s %8s %8s %8s %8s\n", "action", "10", "cpu", "300", "cpu");
            auto razon = [](double x, double y) { return x / std::max(0.001, y); };
            for (const char* accion : {"show", "Pendiente", "scan", "Mover"}) {
                const Medida a10 = a.at({QLatin1String(accion), 10}), a300 = a.at({QLatin1String(accion), 300});
                const Medida b10 = b.at({QLatin1String(accion), 10}), b300 = b.at({QLatin1String(accion), 300});
                std::printf("  %-10s %8.2f %8.2f %8.2f %8.2f\n", accion, razon(b10.ms, a10.ms), razon(b10.cpu, a10.cpu),
                            razon(b300.ms, a300.ms), razon(b300.cpu, a300.cpu));
            }
        }
        if (anulaciones > 0) {
            int total = 0;
            for (const auto& [numero, tamano] : kAnulados)
                total += tamano;
            // About a third of the pool's rows are partial deliveries or
            // orders, which the trips leave out.
            const QString ruta = Crea(home, "ANULACION", total * 3 / 2 + 200, 0, 0);
            PreparaAnulacion(ruta);
            MensajesQueAceptan acepta;
            ui::instalaServicio(&acepta);
            std::map<int, std::vector<Medida>> porDocumento;
            for (int k = 0; k < anulaciones; ++k)
                UnaAnulacion(ruta, home, porDocumento);
            ui::instalaServicio(&aplicacion.mensajes);
            const Medida chico = Mediana(porDocumento[400]);
            const Medida grande = Mediana(porDocumento[1600]);
            std::printf("\nannulment, per document (median of %d runs)\n", anulaciones);
            std::printf("  %-14s %10s %10s\n", "trip", "ms/doc", "cpu/doc");
            std::printf("  %-14s %10.3f %10.3f\n", "400 documents", chico.ms, chico.cpu);
            std::printf("  %-14s %10.3f %10.3f\n", "1600 documents", grande.ms, grande.cpu);
            std::printf("  1600 / 400 per document: %.2f (cpu %.2f), wanted <= 1.3\n",
                        chico.ms > 0 ? grande.ms / chico.ms : 0.0, chico.cpu > 0 ? grande.cpu / chico.cpu : 0.0);
        }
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
