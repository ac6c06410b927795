#include "platform/reportes/pintura_reporte.h"

#include "platform/files/archivos.h"
#include "platform/memoria/monticulo.h"
#include "platform/reportes/dll_print.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reportes {

namespace {

[[noreturn]] void FallaEscritura(const QString& ruta, const QString& motivo)
{
    vb::Raise(kErrorReporte, QStringLiteral("No se pudo escribir %1: %2").arg(ruta, motivo),
              QStringLiteral("DLL_Print"));
}

// Painting is done in tenths of a millimetre.
constexpr double kUnidad = 10.0;

// Characters whose texts may skip shaping: digits, capitals, the space and
// ASCII punctuation, what amounts, dates, numbers, codes and page numbers
// are made of. Small letters join in ligatures ("fi"), so they are left out.
bool CaracterLlano(char16_t c)
{
    return c >= 0x20 && c < 0x7F && !(c >= u'a' && c <= u'z');
}

// How a font prints the plain characters, when its shaping comes down to
// each character's glyph and advance and a few pairs it kerns.
struct MedidasLlanas {
    // The line a text of plain characters takes in a box: its height and
    // its baseline, as the box's layout measures them.
    double altoLinea = 0, ascenso = 0;
    std::array<quint32, 128> glifo{};  // of each plain character
    std::array<double, 128> avance{};  // of each plain character
    std::bitset<128 * 128> ajustados;  // pairs of plain characters the font kerns
    std::unordered_map<quint32, double> ajuste;  // what it adds to the first's advance
};

// Lays out every ordered pair of plain characters shaped and unshaped, a
// line for each first character (the layout cuts longer texts into pieces
// it shapes apart). The font's shaping of plain texts may be replayed when
// both give the same glyphs, each unshaped glyph advancing by its own
// width; the pairs whose shaped glyphs do not are the pairs the font kerns,
// by what their shaping adds. None when it may not.
std::shared_ptr<const MedidasLlanas> MideLlanas(const QFont& fuente, const QFont& llana,
                                               const QPaintDevice* dispositivo)
{
    QString caracteres;
    for (char16_t c = 0; c < 128; ++c)
        if (CaracterLlano(c))
            caracteres += QChar(c);
    struct Linea {
        QList<QGlyphRun> glifos;
        double alto = 0, ascenso = 0;
    };
    auto compone = [&](const QString& texto, const QFont& f) {
        QTextLayout capa(texto, f, dispositivo);
        capa.beginLayout();
        QTextLine linea = capa.createLine();
        linea.setLineWidth(0x01000000);
        capa.endLayout();
        return Linea{capa.glyphRuns(), linea.ascent() + linea.descent(), linea.ascent()};
    };
    auto m = std::make_shared<MedidasLlanas>();
    // Every pair is measured twice (in the line of each of its characters):
    // a font whose kerning of a pair depends on what surrounds it is not
    // replayed.
    std::vector<double> medido(128 * 128, std::nan(""));
    const QFontMetricsF medidas(llana, dispositivo);
    for (const QChar c : caracteres)
        m->avance[c.unicode()] = medidas.horizontalAdvance(c);
    for (const QChar a : caracteres) {
        QString pares;
        for (const QChar b : caracteres)
            pares.append(a).append(b);
        const Linea conForma = compone(pares, fuente);
        const Linea sinForma = compone(pares, llana);
        if (conForma.glifos.size() != 1 || sinForma.glifos.size() != 1)
            return {};
        const QList<quint32> glifos = conForma.glifos.front().glyphIndexes();
        const QList<QPointF> lugares = conForma.glifos.front().positions();
        const QList<QPointF> llanos = sinForma.glifos.front().positions();
        if (glifos.size() != pares.size() || glifos != sinForma.glifos.front().glyphIndexes()
            || conForma.alto != sinForma.alto || conForma.ascenso != sinForma.ascenso
            || (m->altoLinea != 0 && (conForma.alto != m->altoLinea || conForma.ascenso != m->ascenso)))
            return {};
        for (qsizetype i = 0; i < glifos.size(); ++i)
            m->glifo[pares[i].unicode()] = glifos[i];
        for (qsizetype i = 0; i + 1 < lugares.size(); ++i) {
            const char16_t c = pares[i].unicode(), siguiente = pares[i + 1].unicode();
            if (llanos[i + 1].x() - llanos[i].x() != m->avance[c] || llanos[i + 1].y() != llanos[i].y()
                || lugares[i + 1].y() != lugares[i].y())
                return {};
            const double ajuste = lugares[i + 1].x() - lugares[i].x() - m->avance[c];
            double& antes = medido[c * 128u + siguiente];
            if (!std::isnan(antes) && antes != ajuste)
                return {};
            antes = ajuste;
            if (ajuste != 0) {
                m->ajustados.set(c * 128u + siguiente);
                m->ajuste[c * 128u + siguiente] = ajuste;
            }
        }
        m->altoLinea = conForma.alto;
        m->ascenso = conForma.ascenso;
    }
    // A pair's kerning is the same whatever comes before or after it: each
    // run of two kerned pairs ("ATA", "LTV") shaped lands where the glyphs'
    // advances and the two pairs' kerning put it.
    for (char16_t a = 0; a < 128; ++a)
        for (char16_t b = 0; b < 128; ++b) {
            if (!m->ajustados[a * 128u + b])
                continue;
            QString cadenas;
            for (char16_t c = 0; c < 128; ++c)
                if (m->ajustados[b * 128u + c])
                    cadenas.append(QChar(a)).append(QChar(b)).append(QChar(c));
            if (cadenas.isEmpty())
                continue;
            const Linea conForma = compone(cadenas, fuente);
            if (conForma.glifos.size() != 1)
                return {};
            const QList<QPointF> lugares = conForma.glifos.front().positions();
            if (lugares.size() != cadenas.size())
                return {};
            double x = lugares.front().x();
            for (qsizetype i = 0; i + 1 < cadenas.size(); ++i) {
                const quint32 par = cadenas[i].unicode() * 128u + cadenas[i + 1].unicode();
                x += m->avance[cadenas[i].unicode()];
                if (m->ajustados[par])
                    x += m->ajuste.at(par);
                if (lugares[i + 1].x() != x)
                    return {};
            }
        }
    return m;
}

// MideLlanas once per font and device resolution in the program: it lays
// out thousands of characters, more than a short report's own texts.
std::shared_ptr<const MedidasLlanas> Llanas(const QFont& fuente, const QFont& llana, const QPaintDevice* dispositivo)
{
    static std::mutex cerrojo;
    static std::map<QString, std::shared_ptr<const MedidasLlanas>> medidas;
    const QString clave = fuente.key() + QStringLiteral("|%1x%2").arg(dispositivo->logicalDpiX()).arg(dispositivo->logicalDpiY());
    const std::lock_guard<std::mutex> cierre(cerrojo);
    auto it = medidas.find(clave);
    if (it == medidas.end())
        it = medidas.emplace(clave, MideLlanas(fuente, llana, dispositivo)).first;
    return it->second;
}

// Paints the elements of a report's pages. Each font is made and measured
// once per report, and a font goes to the painter only when it changes: a
// report repeats a few of them over thousands of texts.
//
// Most texts of a report are amounts, dates, numbers and codes. A text of
// plain characters is shaped into each character's glyph at its advance,
// moved by the kerning of the pairs the font kerns (checked once per font
// against its own shaping, pair by pair and over runs of kerned pairs): its
// glyphs go to the page as they are, placed where a text in its box would
// be and cut at the box's edge when it does not fit, without the box's
// layout or shaping. Any other text takes the general path.
class PintorElementos {
public:
    PintorElementos(QPainter& p, double anchoPagina) : p_(p), anchoPagina_(anchoPagina)
    {
        const QTransform& t = p_.transform();
        if (t.type() <= QTransform::TxScale && t.m11() != 0)
            escalaX_ = t.m11();
        // Right to left, a box places and orders even plain texts its own
        // way (Auto reads them left to right: they hold no right-to-left
        // letter).
        llanos_ = p_.layoutDirection() != Qt::RightToLeft;
        // One pen for lines and texts (a text takes only its colour). With
        // a pen of width 1 Qt's PDF writer repeats the page's scale before
        // every text.
        p_.setPen(QPen(Qt::black, 2));
    }

    void Pinta(const ElementoPagina& e)
    {
        const double x = e.x * kUnidad, y = e.y * kUnidad;
        switch (e.tipo) {
        case ElementoPagina::Tipo::Linea:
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
        const Fuente& f = Busca(std::max(1, int(std::lround(e.tamano * 254.0 / 72.0))), e.negrita);
        const double ancho = e.ancho > 0 ? e.ancho * kUnidad : std::max(1.0, anchoPagina_ * kUnidad - x);
        const double alto = e.alto > 0 ? e.alto * kUnidad : f.alto;
        const QRectF caja(x, y, ancho, alto);
        if (PintaLlano(f, caja, e.alineacion, e.texto))
            return;
        Qt::Alignment alineacion = Qt::AlignLeft;
        if (e.alineacion == Alineacion::Derecha)
            alineacion = Qt::AlignRight;
        else if (e.alineacion == Alineacion::Centro)
            alineacion = Qt::AlignHCenter;
        Usa(f.fuente);
        p_.drawText(caja, int(alineacion | Qt::AlignTop | Qt::TextSingleLine), e.texto);
    }

private:
    struct Fuente {
        QFont fuente;
        double alto = 0;  // a line's height
        // The same font unshaped, what its plain characters measure and
        // the font their glyphs are of on this device; no measures when
        // its shaping is not replayed.
        QFont llana;
        std::shared_ptr<const MedidasLlanas> medidas;
        QRawFont cruda;
    };

    // A text of plain characters, its glyphs where (and as far as) drawText
    // in the box would put them; false when it takes the general path.
    bool PintaLlano(const Fuente& f, const QRectF& caja, Alineacion alineacion, const QString& texto)
    {
        if (!llanos_ || !f.medidas || texto.back() == u' ')
            return false;
        const MedidasLlanas& m = *f.medidas;
        // Each glyph where the text's shaping puts it, from the text's start.
        QList<quint32> glifos;
        QList<QPointF> lugares;
        glifos.reserve(texto.size());
        lugares.reserve(texto.size());
        double ancho = 0;
        char16_t anterior = 0;
        for (const QChar c : texto) {
            const char16_t u = c.unicode();
            if (!CaracterLlano(u))
                return false;
            if (anterior && m.ajustados[anterior * 128u + u])
                ancho += m.ajuste.at(anterior * 128u + u);
            glifos.append(m.glifo[u]);
            lugares.append(QPointF(ancho, 0));
            ancho += m.avance[u];
            anterior = u;
        }
        double desde = 0, desdeCaja = 0;
        if (alineacion == Alineacion::Derecha) {
            desde = desdeCaja = caja.width() - ancho;
        } else if (alineacion == Alineacion::Centro) {
            desde = desdeCaja = (caja.width() - ancho) / 2;
            // The box's own test of fit rounds a centred text to the device.
            if (escalaX_ != 0)
                desdeCaja = qRound(desdeCaja * escalaX_) / escalaX_;
        }
        // Positions in 1/64 of a unit, as the text layout keeps them: its
        // start cut to that (toward zero, as the layout does), each glyph
        // from there.
        const double base = std::round(caja.y() * 64) / 64 + m.ascenso;
        const QPointF donde(std::trunc((caja.x() + desde) * 64) / 64, base);
        QGlyphRun glifosTexto;
        glifosTexto.setRawFont(f.cruda);
        glifosTexto.setGlyphIndexes(glifos);
        glifosTexto.setPositions(lugares);
        if (caja.contains(QRectF(caja.x() + desdeCaja, caja.y(), ancho, m.altoLinea))) {
            p_.drawGlyphRun(donde, glifosTexto);
            return true;
        }
        // A text that does not fit is cut at its box, as a text in the box
        // is: the box intersected with the clip there is, for this text only.
        p_.save();
        p_.setClipRect(caja, Qt::IntersectClip);
        p_.drawGlyphRun(donde, glifosTexto);
        p_.restore();
        return true;
    }

    const Fuente& Busca(int pixeles, bool negrita)
    {
        auto it = fuentes_.find({pixeles, negrita});
        if (it == fuentes_.end()) {
            Fuente f;
            f.fuente = QFont(QStringLiteral("DejaVu Sans"));
            f.fuente.setPixelSize(pixeles);
            f.fuente.setBold(negrita);
            f.alto = QFontMetricsF(f.fuente).height();
            f.llana = f.fuente;
            f.llana.setStyleStrategy(QFont::PreferNoShaping);
            f.medidas = Llanas(f.fuente, f.llana, p_.device());
            if (f.medidas) {
                // The glyphs are of the font the measures were taken with
                // (its glyph for a character the same), made in this thread.
                QTextLayout capa(QStringLiteral("0"), f.llana, p_.device());
                capa.beginLayout();
                capa.createLine();
                capa.endLayout();
                const QList<QGlyphRun> glifos = capa.glyphRuns();
                if (glifos.size() == 1 && glifos.front().glyphIndexes() == QList<quint32>{f.medidas->glifo[u'0']})
                    f.cruda = glifos.front().rawFont();
                else
                    f.medidas.reset();
            }
            it = fuentes_.emplace(std::make_pair(pixeles, negrita), std::move(f)).first;
        }
        return it->second;
    }

    void Usa(const QFont& fuente)
    {
        if (&fuente != actual_) {
            p_.setFont(fuente);
            actual_ = &fuente;
        }
    }
    QPainter& p_;
    const double anchoPagina_;
    double escalaX_ = 0;
    bool llanos_ = false;
    std::map<std::pair<int, bool>, Fuente> fuentes_;
    const QFont* actual_ = nullptr;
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
    // Above the PDF writer's buffer (16 MB and its header).
    static constexpr int kBloqueGrande = memoria::kBloqueGrande;
};

} // namespace

void PintaReporte(QPainter& pintor, QPagedPaintDevice& dispositivo, const ReporteCompuesto& reporte,
                  double puntosPorMm, int desde, int hasta)
{
    const int total = int(reporte.paginas.size());
    const int primera = desde > 0 ? desde : 1;
    const int ultima = hasta > 0 ? std::min(hasta, total) : total;
    const MemoriaPaginas memoria;
    pintor.save();
    // Pictures go to a PDF as they are: a JPEG copy would blur a QR code.
    pintor.setRenderHint(QPainter::LosslessImageRendering);
    pintor.scale(puntosPorMm / kUnidad, puntosPorMm / kUnidad);
    PintorElementos elementos(pintor, reporte.anchoPagina);
    for (int n = primera; n <= ultima; ++n) {
        if (n > primera)
            dispositivo.newPage();
        for (const ElementoPagina& e : reporte.paginas[size_t(n - 1)].elementos)
            elementos.Pinta(e);
    }
    pintor.restore();
}

void EscribeConNombreTemporal(const QString& ruta, const std::function<void(const QString& temporal)>& escribir)
{
    const QFileInfo destino(ruta);
    if (!destino.dir().exists())
        FallaEscritura(ruta, QStringLiteral("la carpeta no existe"));
    // Never in place of a file the process holds open (its database): the
    // program would go on writing a file that no longer has a name.
    if (archivos::AbiertoEnEsteProceso(ruta))
        FallaEscritura(ruta, QStringLiteral("el programa tiene abierto ese archivo (su base de datos)"));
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
    // The mode of any file the program makes (the process's umask over
    // 0666), not the temporary file's private one.
    ::chmod(QFile::encodeName(temporal).constData(), archivos::ModoArchivoNuevo());
    if (QFile::exists(ruta) && !QFile::remove(ruta)) {
        QFile::remove(temporal);
        FallaEscritura(ruta, QStringLiteral("el archivo anterior no se puede reemplazar"));
    }
    if (!QFile::rename(temporal, ruta)) {
        QFile::remove(temporal);
        FallaEscritura(ruta, QStringLiteral("no se pudo renombrar"));
    }
}

void VerificaPdf(const QString& temporal, const QString& ruta)
{
    QFile f(temporal);
    if (!f.open(QIODevice::ReadOnly))
        FallaEscritura(ruta, f.errorString());
    const auto incompleto = [&] {
        const QStorageInfo disco(QFileInfo(ruta).absolutePath());
        FallaEscritura(ruta, disco.isValid() && disco.bytesAvailable() == 0
                                 ? QStringLiteral("el PDF qued\u00f3 incompleto: el disco est\u00e1 lleno")
                                 : QStringLiteral("el PDF qued\u00f3 incompleto: el disco no acept\u00f3 todo lo escrito"));
    };
    // "startxref", the table's offset and "%%EOF" close a whole PDF.
    const qint64 largo = f.size();
    if (!f.seek(qMax<qint64>(0, largo - 64)))
        incompleto();
    const QByteArray cola = f.read(64);
    const qsizetype inicio = cola.lastIndexOf("startxref");
    if (inicio < 0)
        incompleto();
    const QList<QByteArray> partes = cola.mid(inicio + 9).simplified().split(' ');
    bool numero = false;
    const qint64 tabla = partes.size() == 2 && partes[1] == "%%EOF" ? partes[0].toLongLong(&numero) : -1;
    if (!numero || tabla < 0 || tabla + 4 > largo || !f.seek(tabla) || f.read(4) != "xref")
        incompleto();
}

void EscribeBytes(const QString& temporal, const QByteArray& bytes, const QString& ruta)
{
    // Written by hand to keep the system's error: a write cut short by a
    // full disk leaves QFile with none to tell ("Unknown error").
    const auto falla = [&](int error) {
        FallaEscritura(ruta, error == ENOSPC || error == EDQUOT
                                 ? QStringLiteral("el disco est\u00e1 lleno (%1)").arg(QString::fromLocal8Bit(std::strerror(error)))
                                 : QString::fromLocal8Bit(std::strerror(error)));
    };
    const int fd = ::open(QFile::encodeName(temporal).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        falla(errno);
    qsizetype escritos = 0;
    while (escritos < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escritos, size_t(bytes.size() - escritos));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            falla(error);
        }
        escritos += n;
    }
    if (::close(fd) != 0)
        falla(errno);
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
        VerificaPdf(temporal, ruta);
    });
}

} // namespace reportes
