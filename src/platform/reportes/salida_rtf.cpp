// The RTF output: each line of a page is one paragraph of exact height, its
// texts reached by tab stops at the positions they print at (left, right
// or centre stops as they are aligned); horizontal rules are tab leaders.
// Page margins are zero because the elements carry the report's margin.

#include "platform/reportes/pintura_reporte.h"

#include <QBuffer>
#include <cmath>

namespace reportes {

namespace {

long Twips(double mm)
{
    return std::lround(mm * 1440.0 / 25.4);
}

// Text as RTF: the three characters RTF reserves escaped, everything beyond
// ASCII as \uN? (UTF-16 units, signed), control characters as blanks.
QString Escapa(const QString& texto)
{
    QString r;
    for (const QChar c : texto) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}')
            r += u'\\' + QString(c);
        else if (u < 0x20)
            r += u' ';
        else if (u < 0x80)
            r += c;
        else
            r += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return r;
}

QString Imagen(const ElementoPagina& e)
{
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    e.imagen.save(&b, "PNG");
    const QByteArray hex = png.toHex();
    QString r = QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
                    .arg(e.imagen.width())
                    .arg(e.imagen.height())
                    .arg(Twips(e.ancho))
                    .arg(Twips(e.alto));
    for (qsizetype i = 0; i < hex.size(); i += 128)
        r += QString::fromLatin1(hex.mid(i, 128)) + u'\n';
    return r + u'}';
}

// One line: its tab stops and what follows each.
QString Parrafo(const LineaPagina& linea, double antes, double alto)
{
    QString tabs, contenido;
    long ultima = -1;
    auto tope = [&](long pos, const QString& clase) {
        pos = std::max(pos, ultima + 1);  // stops must grow
        ultima = pos;
        tabs += clase + QStringLiteral("\\tx") + QString::number(pos);
        contenido += QStringLiteral("\\tab ");
    };
    for (const ElementoPagina* e : linea.elementos) {
        switch (e->tipo) {
        case ElementoPagina::Tipo::Texto: {
            if (e->texto.isEmpty())
                continue;
            if (e->ancho > 0 && e->alineacion == Alineacion::Derecha)
                tope(Twips(e->x + e->ancho), QStringLiteral("\\tqr"));
            else if (e->ancho > 0 && e->alineacion == Alineacion::Centro)
                tope(Twips(e->x + e->ancho / 2), QStringLiteral("\\tqc"));
            else
                tope(Twips(e->x), {});
            const QString tamano = QStringLiteral("\\fs") + QString::number(std::lround(e->tamano * 2));
            contenido += u'{' + tamano + (e->negrita ? QStringLiteral("\\b ") : QStringLiteral(" ")) +
                         Escapa(e->texto) + u'}';
            break;
        }
        case ElementoPagina::Tipo::Imagen:
            if (e->imagen.isNull())
                continue;
            tope(Twips(e->x), {});
            contenido += Imagen(*e);
            break;
        case ElementoPagina::Tipo::Linea:
            // Only a horizontal rule reads as a line of text.
            if (e->alto != 0 || e->ancho <= 0)
                continue;
            tope(Twips(e->x), {});
            tope(Twips(e->x + e->ancho), QStringLiteral("\\tlul"));
            break;
        }
    }
    if (contenido.isEmpty())
        return {};
    QString r = QStringLiteral("\\pard\\plain\\f0\\fs18");
    if (antes > 0)
        r += QStringLiteral("\\sb") + QString::number(Twips(antes));
    r += QStringLiteral("\\sl-") + QString::number(std::max(1L, Twips(alto))) + QStringLiteral("\\slmult0");
    return r + tabs + u' ' + contenido + QStringLiteral("\\par\n");
}

// The height of a line: its tallest element (a text by its font size).
double AltoPropio(const LineaPagina& linea)
{
    double alto = 0;
    for (const ElementoPagina* e : linea.elementos)
        alto = std::max(alto, e->tipo == ElementoPagina::Tipo::Texto ? e->tamano * 25.4 / 72.0 * 1.2 : e->alto);
    return std::max(alto, 0.5);
}

} // namespace

void EscribeRtf(const ReporteCompuesto& reporte, const QString& ruta)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                                 "{\\fonttbl{\\f0\\fswiss\\fcharset0 DejaVu Sans;}}\n"
                                 "{\\info{\\title %1}}\n"
                                 "\\paperw%2\\paperh%3\\margl0\\margr0\\margt0\\margb0\n")
                      .arg(Escapa(reporte.titulo), QString::number(Twips(reporte.anchoPagina)),
                           QString::number(Twips(reporte.altoPagina)));
    bool primera = true;
    for (const PaginaReporte& pagina : reporte.paginas) {
        if (!primera)
            rtf += QStringLiteral("\\page\n");
        primera = false;
        const std::vector<LineaPagina> lineas = LineasDePagina(pagina);
        double fin = 0;  // where the last paragraph written ends
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            // Its own height, or less when the next line starts sooner.
            double alto = AltoPropio(lineas[i]);
            if (i + 1 < lineas.size())
                alto = std::min(alto, lineas[i + 1].y - lineas[i].y);
            const QString parrafo = Parrafo(lineas[i], lineas[i].y - fin, alto);
            if (parrafo.isEmpty())
                continue;
            rtf += parrafo;
            fin = lineas[i].y + alto;
        }
    }
    rtf += QStringLiteral("}\n");
    const QByteArray bytes = rtf.toLatin1();
    EscribeConNombreTemporal(ruta, [&](const QString& temporal) { EscribeBytes(temporal, bytes, ruta); });
}

} // namespace reportes
