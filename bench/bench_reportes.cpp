// bench_reportes: the cost of a report run against the query it shows.
//
// Fills a fresh embedded database with 2,000 rows of six fields, then times,
// best of five: the report's SELECT through the ADO layer reading every
// field, and DLL_Print.Reporte of a one-group report over the same rows into
// a PDF. Prints both times and their ratio (the target is at most 20). Most
// of the report is Qt's own text output and page compression; the machine's
// load moves both times, so compare medians of runs taken alternately.
//
//   bench_reportes [rows] [copy of the PDF]

#include "platform/ado/base_embebida.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/reportes/dll_print.h"
#include "platform/reportes/servicios_reportes.h"
#include "platform/vb/error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

const char* const kConsulta =
    "SELECT B.CLIENTE, B.IDCOMPROBANTE, B.FECHA, B.IMPORTE, B.CANTIDAD, B.DETALLE FROM BANCO_REPORTE B "
    "with(nolock) WHERE {SELECCION}";

const char* const kDefinicion = R"({
  "titulo": "Banco de prueba",
  "sql": "%1",
  "tablas": { "BANCO_REPORTE": "B" },
  "orden": "+{BANCO_REPORTE.IDCOMPROBANTE}",
  "grupos": [ { "campo": "CLIENTE",
    "encabezado": { "alto": 6, "elementos": [ { "tipo": "campo", "campo": "CLIENTE", "negrita": true } ] },
    "pie": { "alto": 6, "elementos": [
      { "tipo": "cuenta", "x": 100, "ancho": 20, "alineacion": "derecha" },
      { "tipo": "suma", "x": 150, "ancho": 40, "campo": "IMPORTE", "formato": "#,##0.00", "alineacion": "derecha" } ] } } ],
  "bandas": {
    "encabezadoPagina": { "alto": 8, "elementos": [ { "tipo": "texto", "texto": "Banco de prueba", "negrita": true } ] },
    "detalle": { "alto": 4.5, "elementos": [
      { "tipo": "campo", "x": 0, "ancho": 30, "campo": "IDCOMPROBANTE" },
      { "tipo": "campo", "x": 32, "ancho": 30, "campo": "FECHA", "formato": "dd/mm/yyyy hh:nn" },
      { "tipo": "campo", "x": 65, "ancho": 40, "campo": "DETALLE" },
      { "tipo": "campo", "x": 110, "ancho": 20, "campo": "CANTIDAD", "alineacion": "derecha" },
      { "tipo": "campo", "x": 150, "ancho": 40, "campo": "IMPORTE", "formato": "#,##0.00", "alineacion": "derecha" } ] },
    "piePagina": { "alto": 6, "elementos": [ { "tipo": "pagina", "x": 170 }, { "tipo": "paginas", "x": 180 } ] }
  }
})";

void Llena(ado::Connection& cnn, int filas)
{
    cnn.Execute(QStringLiteral("CREATE TABLE BANCO_REPORTE (ID int NOT NULL PRIMARY KEY, CLIENTE varchar(30) NULL, "
                               "IDCOMPROBANTE varchar(13) NULL, FECHA datetime NULL, IMPORTE money NULL, "
                               "CANTIDAD int NULL, DETALLE varchar(40) NULL)"));
    cnn.BeginTrans();
    for (int i = 0; i < filas; ++i)
        cnn.Execute(QStringLiteral("INSERT INTO BANCO_REPORTE VALUES (%1, 'CLIENTE %2', '0001%3A', "
                                   "'202403%4 10:%5:00', %6, %7, 'ARTICULO DE PRUEBA %1')")
                        .arg(i)
                        .arg(i % 40, 2, 10, QLatin1Char('0'))
                        .arg(i, 8, 10, QLatin1Char('0'))
                        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                        .arg(i % 60, 2, 10, QLatin1Char('0'))
                        .arg(i * 1.25)
                        .arg(i % 17));
    cnn.CommitTrans();
}

// Processor time of the process: on a machine shared with other work the
// clock on the wall moves with the load, this much less.
qint64 TiempoProcesador()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Tiempos {
    qint64 reloj = std::numeric_limits<qint64>::max();
    qint64 procesador = std::numeric_limits<qint64>::max();
};

template <typename F>
Tiempos MejorDeCinco(F&& f)
{
    Tiempos mejor;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer reloj;
        reloj.start();
        const qint64 procesador = TiempoProcesador();
        f();
        mejor.procesador = std::min(mejor.procesador, TiempoProcesador() - procesador);
        mejor.reloj = std::min(mejor.reloj, reloj.nsecsElapsed());
    }
    return mejor;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int filas = argc > 1 ? std::atoi(argv[1]) : 2000;
    QTemporaryDir carpeta;
    try {
        const QString base = carpeta.filePath(QStringLiteral("banco.db"));
        QFile(base).open(QIODevice::WriteOnly);
        ado::Connection cnn;
        cnn.setCursorLocation(ado::adUseClient);
        cnn.Open(ado::CadenaBaseEmbebida(base));
        Llena(cnn, filas);
        QFile definicion(carpeta.filePath(QStringLiteral("banco.rpt")));
        definicion.open(QIODevice::WriteOnly);
        definicion.write(QString::fromUtf8(kDefinicion).arg(QString::fromUtf8(kConsulta)).toUtf8());
        definicion.close();

        const QString consulta = QString::fromUtf8(kConsulta).replace(QStringLiteral("{SELECCION}"), QStringLiteral("1=1"))
            + QStringLiteral(" ORDER BY [CLIENTE] ASC, B.[IDCOMPROBANTE] ASC");
        const Tiempos tConsulta = MejorDeCinco([&] {
            ado::Recordset rs;
            rs.Open(consulta, cnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
            const long columnas = rs.Fields().Count();
            for (; !rs.EOF_(); rs.MoveNext())
                for (long c = 0; c < columnas; ++c)
                    rs.Fields(c).Value();
            rs.Close();
        });

        reportes::DatosConexion datos(cnn);
        reportes::instalaFuenteDatos(&datos);
        DLL_Print print;
        print.pPathSistema = carpeta.path();
        const QString pdf = carpeta.filePath(QStringLiteral("banco.pdf"));
        const Tiempos tReporte = MejorDeCinco([&] {
            print.Destino = print.DestinoArchivo();
            print.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(pdf));
            print.PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(qint32(31)));
            print.Reporte(QStringLiteral("banco"), {QString()}, {}, QString());
        });
        reportes::instalaFuenteDatos(nullptr);
        if (argc > 2) {
            QFile::remove(QString::fromLocal8Bit(argv[2]));
            QFile::copy(pdf, QString::fromLocal8Bit(argv[2]));
        }
        std::printf("filas %d\nconsulta (ADO, todos los campos) %.1f ms\nreporte a PDF %.1f ms\nrazon %.1f\n"
                    "procesador: consulta %.1f ms, reporte %.1f ms, razon %.1f\n",
                    filas, tConsulta.reloj / 1e6, tReporte.reloj / 1e6, double(tReporte.reloj) / double(tConsulta.reloj),
                    tConsulta.procesador / 1e6, tReporte.procesador / 1e6,
                    double(tReporte.procesador) / double(tConsulta.procesador));
    } catch (const vb::ErrorVB& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number, e.Description.toUtf8().constData());
        return 1;
    }
    return 0;
}
