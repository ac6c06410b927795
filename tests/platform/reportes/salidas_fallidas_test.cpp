// A report's files that cannot be written whole: where the disk takes less
// than the whole file (a full disk, stood in for by a limit on the size of
// the files this process may write), and in place of the program's open
// database. Every output says it could not write the file, names it, and
// leaves the file that was there before as it was, with no piece of the new
// one beside it.

#include "platform/reportes/pintura_reporte.h"
#include "platform/reportes/vista_previa_reporte.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"
#include "support/bloqueos_base.h"
#include "support/disco_chico.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Pages and bands full of text: every output is far larger than the limit.
reportes::ReporteCompuesto ReporteLargo()
{
    reportes::ReporteCompuesto r;
    r.titulo = QStringLiteral("Guia de Carga");
    for (int n = 1; n <= 20; ++n) {
        reportes::PaginaReporte pagina;
        reportes::BandaColocada banda;
        for (int linea = 0; linea < 40; ++linea) {
            reportes::ElementoPagina e;
            e.x = 10 + (linea % 3) * 60;
            e.y = 10 + linea * 6;
            e.ancho = 55;
            e.alto = 5;
            e.texto = QStringLiteral("Pagina %1 linea %2 articulo %3").arg(n).arg(linea).arg(n * 1000 + linea);
            e.valor = vb::Variant(e.texto);
            pagina.elementos.push_back(e);
            banda.elementos.push_back(e);
        }
        r.paginas.push_back(pagina);
        r.bandas.push_back(banda);
    }
    return r;
}

// While it stands, no file of this process grows past `bytes`: a write past
// it fails as on a full disk (EFBIG, the signal ignored).
class DiscoAcotado {
public:
    explicit DiscoAcotado(rlim_t bytes)
    {
        anteriorSenal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &anterior_);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~DiscoAcotado()
    {
        ::setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, anteriorSenal_);
    }
    DiscoAcotado(const DiscoAcotado&) = delete;
    DiscoAcotado& operator=(const DiscoAcotado&) = delete;

private:
    rlimit anterior_{};
    void (*anteriorSenal_)(int) = nullptr;
};

struct Salida {
    const char* nombre;
    const char* archivo;
    std::function<void(const reportes::ReporteCompuesto&, const QString&)> escribe;
};

const Salida kSalidas[] = {
    {"PDF", "reporte.pdf", reportes::EscribePdf},
    {"imprimir a archivo", "impreso.pdf",
     [](const reportes::ReporteCompuesto& r, const QString& ruta) {
         ui::DialogoImpresora e;
         e.archivo = ruta;
         reportes::ImprimeReporte(r, e);
     }},
    {"hoja de calculo", "reporte.xlsx", reportes::EscribeHojaCalculo},
    {"HTML", "reporte.htm", reportes::EscribeHtml},
    {"RTF", "reporte.rtf", reportes::EscribeRtf},
};

} // namespace

TEST(SalidasSinEspacio, CadaSalidaDiceQueNoEscribioYDejaElArchivoAnterior)
{
    const reportes::ReporteCompuesto reporte = ReporteLargo();
    for (const Salida& salida : kSalidas) {
        SCOPED_TRACE(salida.nombre);
        QTemporaryDir carpeta;
        ASSERT_TRUE(carpeta.isValid());
        const QString ruta = carpeta.filePath(QLatin1String(salida.archivo));
        // Written whole without the limit: the output is larger than it.
        salida.escribe(reporte, ruta);
        ASSERT_GT(QFile(ruta).size(), 4096);
        const QByteArray anterior = QByteArray("el archivo de antes");
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(anterior);
        }
        QString mensaje;
        {
            const DiscoAcotado disco(4096);
            try {
                salida.escribe(reporte, ruta);
            } catch (const vb::ErrorVB& e) {
                mensaje = e.Description;
            }
        }
        EXPECT_TRUE(mensaje.startsWith(QStringLiteral("No se pudo escribir ") + ruta)) << mensaje.toStdString();
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), anterior);
        EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QLatin1String(salida.archivo)});
    }
}

// Chosen by mistake as the output's name, the program's open database is
// not replaced: the program keeps its file, its locks and its data.
TEST(SalidasSobreLaBaseAbierta, NoReemplazanLaBaseNiSueltanSusBloqueos)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE marca (n int)"));
    base.ejecuta(QStringLiteral("INSERT INTO marca (n) VALUES (7)"));
    const QStringList bloqueos = BloqueosDeLaBase(base.ruta());
    ASSERT_FALSE(bloqueos.isEmpty());
    const reportes::ReporteCompuesto reporte = ReporteLargo();
    for (const Salida& salida : kSalidas) {
        for (const QString& ruta : {base.ruta(), base.ruta() + QStringLiteral("-wal")}) {
            SCOPED_TRACE(std::string(salida.nombre) + " " + ruta.toStdString());
            QString mensaje;
            try {
                salida.escribe(reporte, ruta);
            } catch (const vb::ErrorVB& e) {
                mensaje = e.Description;
            }
            EXPECT_EQ(mensaje, QStringLiteral("No se pudo escribir %1: el programa tiene abierto ese archivo (su base de datos)")
                                   .arg(ruta));
            EXPECT_EQ(BloqueosDeLaBase(base.ruta()), bloqueos);
        }
    }
    EXPECT_EQ(OtroProcesoLee(base.ruta(), QStringLiteral("SELECT n FROM marca")), QStringLiteral("[(7,)]"));
    EXPECT_TRUE(QFileInfo::exists(base.ruta() + QStringLiteral("-wal")));
    EXPECT_EQ(base.valor(QStringLiteral("SELECT n FROM marca")).toString(), QStringLiteral("7"));
}

// A disk that really fills up, with a few kilobytes left or none: the
// outputs written as text say the disk is full, in the operator's words
// and the system's, however much of the file went in before, and leave
// nothing behind.
TEST(SalidasEnDiscoCasiLleno, DicenQueElDiscoEstaLlenoYNoDejanNada)
{
    const reportes::ReporteCompuesto reporte = ReporteLargo();
    const Salida* const salidas[] = {&kSalidas[3], &kSalidas[4]};  // HTML, RTF
    for (const qint64 libres : {qint64(0), qint64(4096), qint64(8192)}) {
        for (const Salida* salida : salidas) {
            SCOPED_TRACE(std::string(salida->nombre) + ", libres " + std::to_string(libres));
            DiscoChico disco(256);
            if (!disco.listo())
                GTEST_SKIP() << disco.motivo().toStdString();
            ASSERT_TRUE(disco.DejaLibres(libres));
            const QString ruta = QDir(disco.carpeta()).filePath(QLatin1String(salida->archivo));
            QString mensaje;
            try {
                salida->escribe(reporte, ruta);
            } catch (const vb::ErrorVB& e) {
                mensaje = e.Description;
            }
            // The system's words are the C library's, in the workstation's language.
            EXPECT_EQ(mensaje, QStringLiteral("No se pudo escribir %1: el disco est\u00e1 lleno (%2)")
                                   .arg(ruta, QString::fromLocal8Bit(std::strerror(ENOSPC))));
            // Only the filler: no piece of the output, no temporary file.
            EXPECT_EQ(QDir(disco.carpeta()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral(".relleno")});
        }
    }
}
