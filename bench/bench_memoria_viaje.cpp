// bench_memoria_viaje: what a day of saves leaves in the heap.
//
// Makes a fresh embedded database from db/ (schema and demo) grown to N
// documents waiting for delivery (copies of the demo's, crece_demo.h), and
// runs the load guide as the program does (its heap and image cache set up
// alike, the window shown, offscreen unless a platform is named) for C
// cycles as an operator works: a new trip, T documents of the pool ticked
// (spread over it), "GRABAR" with its print-options window closed with
// "Cancelar", then the saved trip shown by its number. After each cycle it
// prints the heap in use (the bytes glibc has handed out and not had back,
// its own mappings included), its change from the cycle before and the
// resident size. At the end, over the cycles after the first W, when what
// the program keeps on purpose (the database's page cache, the statements
// and translations kept prepared, the images the style keeps) has filled:
// the median of the per-cycle changes, what a cycle costs (wanted: a few
// KB), with the largest single step named beside it (a cache or an arena
// that grows once in a while, which a slope over so few cycles would spread
// over all of them), the least-squares slope and the whole change.
//
//   bench_memoria_viaje [cycles] [trip size] [pending documents] [first cycles left out]
//
// Defaults: 100 10 2000 15. The pool must hold cycles x trip size documents.

#include "entorno_bench.h"
#include "abre_base_viajes.h"
#include "common/frm_impresion.h"
#include "data/db_dll.h"
#include "platform/ado/base_embebida.h"
#include "platform/memoria/monticulo.h"
#include "platform/ui/mensajes_en_consola.h"
#include "platform/vb/error.h"
#include "trips/frm_reparto.h"
#include "trips/lista_documentos.h"
#include "crece_demo.h"
#include "marca_pozo.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {

// Bytes the heap has handed out and not had back (its own mappings of
// large blocks included); KB.
double EnUsoKb()
{
    const struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1024.0;
}

// The resident size of the process; KB.
double ResidenteKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = statm.readAll().simplified().split(' ');
    return double(campos.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE)) / 1024.0;
}

void Valida(frmReparto& v, const char* dataField, const QString& texto)
{
    QLineEdit* campo = v.CampoPorDataField(QLatin1String(dataField));
    campo->setText(texto);
    v.CampoValida(campo);
}

// Everything the windows have left to do (painting included) done.
void Asienta()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The median of `v`.
double Mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The least-squares slope of `y` over its positions.
double Pendiente(const std::vector<double>& y)
{
    const double n = double(y.size());
    if (n < 2)
        return 0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        const double x = double(i);
        sx += x;
        sy += y[i];
        sxx += x * x;
        sxy += x * y[i];
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts.
    memoria::PreparaMonticuloPrincipal();
    QTemporaryDir home;
    PreparaBench(home);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    QApplication app(argc, argv);
    memoria::AcotaCacheDeDibujos();
    ui::MensajesEnConsola mensajes;
    ui::instalaServicio(&mensajes);
    const int ciclos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100;
    const long tamano = argc > 2 ? QString::fromLocal8Bit(argv[2]).toLong() : 10;
    const int pendientes = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 2000;
    const int fuera = std::clamp(argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 15, 0, std::max(0, ciclos - 2));
    if (ciclos < 1 || tamano < 1 || long(pendientes) < long(ciclos) * tamano)
        qFatal("the pool must hold cycles x trip size documents");
    try {
        const QString ruta = home.filePath(QStringLiteral("BENCH.db"));
        ado::CreaBaseEmbebida(ruta, QStringLiteral(REPARTO_SOURCE_DIR "/db"), false);
        crece_demo::CreceArchivo(ruta, pendientes);
        AbreBaseDeViajes(ruta);
        // The print options shown, and closed as an operator who prints nothing.
        frmReparto::fijaMuestraImpresion([](FrmImpresion& opciones) {
            opciones.show();
            Asienta();
            opciones.CmdCancelar->click();
            Asienta();
        });

        std::vector<double> enUso;
        {
            frmReparto v;
            v.show();
            Asienta();
            std::printf("%d cycles of a trip of %ld documents saved and shown, pool of %d\n", ciclos, tamano,
                        pendientes);
            std::printf("cycle  in use KB  change KB  resident KB\n");
            double anterior = EnUsoKb();
            for (int ciclo = 1; ciclo <= ciclos; ++ciclo) {
                const QString numero = QString::number(1000 + ciclo);
                v.UtilDex1_click(QStringLiteral("NUEVO"));
                Valida(v, "NUMERO", numero);
                const long enLista = v.ListView1->ListItems().Count();
                if (MarcaDelPozo(v, tamano, std::max(1L, enLista / tamano)) != tamano)
                    qFatal("cycle %d: the pool has no %ld documents to tick", ciclo, tamano);
                v.UtilDex1_click(QStringLiteral("GRABAR"));
                if (v.HuboError)
                    qFatal("cycle %d: the save failed", ciclo);
                Valida(v, "NUMERO", numero);
                if (!v.EsViajeExistente)
                    qFatal("cycle %d: the saved trip is not shown", ciclo);
                Asienta();
                const double ahora = EnUsoKb();
                enUso.push_back(ahora);
                std::printf("%5d  %9.0f  %+9.1f  %11.0f\n", ciclo, ahora, ahora - anterior, ResidenteKb());
                std::fflush(stdout);
                anterior = ahora;
            }
        }
        const std::vector<double> tras(enUso.begin() + fuera, enUso.end());
        // The change each cycle after the first W made.
        std::vector<double> pasos;
        std::size_t mayor = 0;  // the cycle of the largest
        for (std::size_t i = std::max<std::size_t>(std::size_t(fuera), 1); i < enUso.size(); ++i) {
            pasos.push_back(enUso[i] - enUso[i - 1]);
            if (mayor == 0 || std::abs(pasos.back()) > std::abs(enUso[mayor - 1] - enUso[mayor - 2]))
                mayor = i + 1;
        }
        std::printf("after cycle %d: %+.1f KB per cycle (median of %zu changes), largest step %+.1f KB at cycle %zu; "
                    "least squares %+.1f KB per cycle, %+.1f KB from cycle %d to %d\n",
                    fuera, Mediana(pasos), pasos.size(), mayor > 1 ? enUso[mayor - 1] - enUso[mayor - 2] : 0.0, mayor,
                    Pendiente(tras), tras.back() - tras.front(), fuera + 1, ciclos);
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, qPrintable(e.Description));
        return 1;
    }
    LiberaInstanciasDB();
    return 0;
}
