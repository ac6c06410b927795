#include "platform/reportes/pintura_reporte.h"

#include "platform/reportes/dll_print.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <map>

#if defined(__GLIBC__)
#include <malloc.h>
#endif


namespace reportes {

namespace {

[[noreturn]] void FallaEscritura(const QString& ruta, const QString& motivo)
{
    vb::Raise(kErrorReporte, QStringLiteral("No se pudo escribir %1: %2").arg(ruta, motivo),
              QStringLiteral("DLL_Print"));
}

// Painting is done in tenths of a millimetre.
constexpr double kUnidad = 10.0;

// Paints the elements of a report's pages. Each font is made and measured
// once per report, and the font and pen go to the painter only when they
// change: a report repeats a few of them over thousands of texts.
class PintorElementos {
public:
    PintorElementos(QPainter& p, double anchoPagina) : p_(p), anchoPagina_(anchoPagina) {}

    void Pinta(const ElementoPagina& e)
    {
        const double x = e.x * kUnidad, y = e.y * kUnidad;
        switch (e.tipo) {
        case ElementoPagina::Tipo::Linea:
            Lapiz(Trazo::Linea);
            p_.drawLine(QPointF(x, y), QPointF(x + e.ancho * kUnidad, y + e.alto * kUnidad));
            return;
        case ElementoPagina::Tipo::Imagen:
            if (!e.imagen.isNull())
                p_.drawImage(QRectF(x, y, e.ancho * kUnidad, e.alto * kUnidad), e.imagen);
            return;
        case ElementoPagina::Tipo::Texto:
            break;
        }
        if (e.texto.isEmpty())
            return;
        const Fuente& f = Usa(std::max(1, int(std::lround(e.tamano * 254.0 / 72.0))), e.negrita);
        Lapiz(Trazo::Texto);
        const double ancho = e.ancho > 0 ? e.ancho * kUnidad : std::max(1.0, anchoPagina_ * kUnidad - x);
        const double alto = e.alto > 0 ? e.alto * kUnidad : f.alto;
        Qt::Alignment alineacion = Qt::AlignLeft;
        if (e.alineacion == Alineacion::Derecha)
            alineacion = Qt::AlignRight;
        else if (e.alineacion == Alineacion::Centro)
            alineacion = Qt::AlignHCenter;
        p_.drawText(QRectF(x, y, ancho, alto), int(alineacion | Qt::AlignTop | Qt::TextSingleLine), e.texto);
    }

private:
    struct Fuente {
        QFont fuente;
        double alto = 0;  // a line's height
    };
    enum class Trazo { Ninguno, Texto, Linea };

    const Fuente& Usa(int pixeles, bool negrita)
    {
        auto it = fuentes_.find({pixeles, negrita});
        if (it == fuentes_.end()) {
            Fuente f;
            f.fuente = QFont(QStringLiteral("DejaVu Sans"));
            f.fuente.setPixelSize(pixeles);
            f.fuente.setBold(negrita);
            f.alto = QFontMetricsF(f.fuente).height();
            it = fuentes_.emplace(std::make_pair(pixeles, negrita), std::move(f)).first;
        }
        if (&it->second != actual_) {
            p_.setFont(it->second.fuente);
            actual_ = &it->second;
        }
        return it->second;
    }
    void Lapiz(Trazo t)
    {
        if (t == trazo_)
            return;
        p_.setPen(t == Trazo::Linea ? QPen(Qt::black, 2) : QPen(Qt::black));
        trazo_ = t;
    }

    QPainter& p_;
    const double anchoPagina_;
    std::map<std::pair<int, bool>, Fuente> fuentes_;
    const Fuente* actual_ = nullptr;
    Trazo trazo_ = Trazo::Ninguno;
};

// Qt's PDF output (QPdfWriter, and the printer through CUPS) compresses each
// page's content through two 16 MB buffers it takes and frees per page.
// Under glibc's own settings those land at the top of the heap and are
// given back to the system on every free, so every page pays a heap grow
// and shrink (page faults, TLB flushes on every core the process runs on):
// half the cost of a long report. While pages are painted the heap keeps
// them; afterwards the settings are those glibc itself reaches after the
// first page (large blocks from the heap, trim above twice that), so the
// top of the heap goes back to the system as glibc does by itself. No
// explicit trim: it would also hand back every free page inside the heap
// (a system call and TLB flushes per free run), for the next report to
// fault them in again; it was a tenth of a long report's time.
class MemoriaPaginas {
public:
    MemoriaPaginas()
    {
#if defined(__GLIBC__)
        mallopt(M_MMAP_THRESHOLD, kBloqueGrande);
        mallopt(M_TRIM_THRESHOLD, 4 * kBloqueGrande);
#endif
    }
    ~MemoriaPaginas()
    {
#if defined(__GLIBC__)
        mallopt(M_TRIM_THRESHOLD, 2 * kBloqueGrande);
#endif
    }
    MemoriaPaginas(const MemoriaPaginas&) = delete;
    MemoriaPaginas& operator=(const MemoriaPaginas&) = delete;

private:
    // Above the PDF writer's buffer (16 MB and its header); the largest
    // glibc takes.
    static constexpr int kBloqueGrande = 32 * 1024 * 1024;
};

} // namespace

void PintaReporte(QPainter& pintor, QPagedPaintDevice& dispositivo, const ReporteCompuesto& reporte,
                  double puntosPorMm)
{
    const MemoriaPaginas memoria;
    pintor.save();
    // Pictures go to a PDF as they are: a JPEG copy would blur a QR code.
    pintor.setRenderHint(QPainter::LosslessImageRendering);
    pintor.scale(puntosPorMm / kUnidad, puntosPorMm / kUnidad);
    PintorElementos elementos(pintor, reporte.anchoPagina);
    bool primera = true;
    for (const PaginaReporte& pagina : reporte.paginas) {
        if (!primera)
            dispositivo.newPage();
        primera = false;
        for (const ElementoPagina& e : pagina.elementos)
            elementos.Pinta(e);
    }
    pintor.restore();
}

void EscribeConNombreTemporal(const QString& ruta, const std::function<void(const QString& temporal)>& escribir)
{
    const QFileInfo destino(ruta);
    if (!destino.dir().exists())
        FallaEscritura(ruta, QStringLiteral("la carpeta no existe"));
    QString temporal;
    {
        QTemporaryFile t(destino.dir().filePath(QStringLiteral(".") + destino.fileName() + QStringLiteral(".XXXXXX")));
        t.setAutoRemove(false);
        if (!t.open())
            FallaEscritura(ruta, t.errorString());
        temporal = t.fileName();
    }
    try {
        escribir(temporal);
    } catch (...) {
        QFile::remove(temporal);
        throw;
    }
    if (QFile::exists(ruta) && !QFile::remove(ruta)) {
        QFile::remove(temporal);
        FallaEscritura(ruta, QStringLiteral("el archivo anterior no se puede reemplazar"));
    }
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        FallaEscritura(ruta, QStringLiteral("no se pudo renombrar"));
    }
}

void EscribeBytes(const QString& temporal, const QByteArray& bytes, const QString& ruta)
{
    QFile f(temporal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() || !f.flush())
        FallaEscritura(ruta, f.errorString());
}

std::vector<LineaPagina> LineasDePagina(const PaginaReporte& pagina)
{
    std::map<long, std::vector<const ElementoPagina*>> lineas;
    for (const ElementoPagina& e : pagina.elementos)
        lineas[std::lround(e.y * 10)].push_back(&e);
    std::vector<LineaPagina> r;
    for (auto& [decimas, elementos] : lineas) {
        std::stable_sort(elementos.begin(), elementos.end(),
                         [](const ElementoPagina* a, const ElementoPagina* b) { return a->x < b->x; });
        r.push_back({double(decimas) / 10, std::move(elementos)});
    }
    return r;
}

void EscribePdf(const ReporteCompuesto& reporte, const QString& ruta)
{
    EscribeConNombreTemporal(ruta, [&](const QString& temporal) {
        QPdfWriter pdf(temporal);
        pdf.setCreator(QStringLiteral("reparto"));
        pdf.setTitle(reporte.titulo);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QSizeF(reporte.anchoPagina, reporte.altoPagina), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter pintor;
        if (!pintor.begin(&pdf))
            FallaEscritura(ruta, QStringLiteral("no se pudo crear el PDF"));
        PintaReporte(pintor, pdf, reporte, pdf.resolution() / 25.4);
        if (!pintor.end())
            FallaEscritura(ruta, QStringLiteral("no se pudo completar el PDF"));
    });
}

} // namespace reportes
