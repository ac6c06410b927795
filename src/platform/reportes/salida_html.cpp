// The HTML output: one UTF-8 page, a block per report page the size of the
// paper, a block per line, each element placed in millimetres as the PDF
// places it. Pictures travel inside the file as data addresses.

#include "platform/reportes/pintura_reporte.h"

#include <QBuffer>
#include <cmath>

namespace reportes {

namespace {

// QString::number ignores the locale, so the decimal sign is the point CSS needs. One decimal
// means rounding to a tenth: 12.34 becomes 12.3mm.
QString Mm(double v)
{
    return QString::number(v, 'f', 1) + QStringLiteral("mm");
}

// The apostrophe is replaced last; done first, the ampersand of its entity would itself be escaped
// and show up as text.
QString Escapa(const QString& texto)
{
    QString r = texto.toHtmlEscaped();
    r.replace(u'\'', QStringLiteral("&#39;"));
    return r;
}

// Gives only the horizontal place, since the enclosing line block sets the height on the page. An
// empty text gives an empty string, which lets EscribeHtml drop a line with nothing in it.
QString Texto(const ElementoPagina& e, double anchoPagina)
{
    if (e.texto.isEmpty())
        return {};
    QString estilo = QStringLiteral("left:") + Mm(e.x);
    if (e.ancho > 0) {
        estilo += QStringLiteral(";width:") + Mm(e.ancho);
        if (e.alineacion == Alineacion::Derecha)
            estilo += QStringLiteral(";text-align:right");
        else if (e.alineacion == Alineacion::Centro)
            estilo += QStringLiteral(";text-align:center");
    } else {
        // Without a width of its own the text takes the available width, or else the rest of the
        // page, at least 1mm. On a 210mm page, x = 195.5 leaves 14.5mm and x = 210 gives 1mm. The
        // style sheet cuts text at this width.
        estilo += QStringLiteral(";width:")
                  + Mm(e.anchoDisponible > 0 ? e.anchoDisponible : std::max(1.0, anchoPagina - e.x));
    }
    estilo += QStringLiteral(";font-size:") + QString::number(e.tamano, 'g', 4) + QStringLiteral("pt");
    if (e.negrita)
        estilo += QStringLiteral(";font-weight:bold");
    // Both values go into one arg call, so a "%1" or "%2" inside the report's own text is not
    // taken for a placeholder.
    return QStringLiteral("<span style=\"%1\">%2</span>\n").arg(estilo, Escapa(e.texto));
}

QString Imagen(const ElementoPagina& e)
{
    if (e.imagen.isNull())
        return {};
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    e.imagen.save(&b, "PNG");
    return QStringLiteral("<img style=\"left:%1;width:%2;height:%3\" alt=\"\" src=\"data:image/png;base64,%4\">\n")
        .arg(Mm(e.x), Mm(e.ancho), Mm(e.alto), QString::fromLatin1(png.toBase64()));
}

// A rule from its corner to the opposite one, whichever way it runs, in a
// box one stroke wider on every side (an empty box would not be drawn).
QString Linea(const ElementoPagina& e)
{
    // Half of the 0.2mm stroke drawn below; the two have to change together, or the edges of the
    // stroke would fall outside the box.
    constexpr double kBorde = 0.1;
    const double ancho = std::abs(e.ancho), alto = std::abs(e.alto);
    // A negative extent swaps the ends. For x = 50, width -10 and height 0, the box starts at
    // 39.9mm and measures 10.2mm by 0.2mm, with the line from 10.1mm to 0.1mm across it.
    const double x1 = e.ancho >= 0 ? kBorde : ancho + kBorde, x2 = e.ancho >= 0 ? ancho + kBorde : kBorde;
    const double y1 = e.alto >= 0 ? kBorde : alto + kBorde, y2 = e.alto >= 0 ? alto + kBorde : kBorde;
    return QStringLiteral("<svg style=\"left:%1;top:%2\" width=\"%3\" height=\"%4\">"
                          "<line x1=\"%5\" y1=\"%6\" x2=\"%7\" y2=\"%8\" stroke=\"#000\" stroke-width=\"0.2mm\"/></svg>\n")
        .arg(Mm(std::min(e.x, e.x + e.ancho) - kBorde), Mm(std::min(0.0, e.alto) - kBorde), Mm(ancho + 2 * kBorde),
             Mm(alto + 2 * kBorde), Mm(x1), Mm(y1), Mm(x2), Mm(y2));
}

} // namespace

// Builds the whole page in memory and writes it only at the end, so layout and file errors do not
// mix.
void EscribeHtml(const ReporteCompuesto& reporte, const QString& ruta)
{
    // Line blocks have no height and their children are placed absolutely, so lines may overlap
    // without pushing each other down. The pre setting keeps runs of blanks in the texts. The page
    // block hides whatever passes the edge of the paper.
    QString html = QStringLiteral(
                       "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n<style>\n"
                       "body { margin: 0; background: #808080; font-family: 'DejaVu Sans', sans-serif; }\n"
                       ".pagina { position: relative; margin: 5mm auto; background: #fff; overflow: hidden; }\n"
                       ".linea { position: absolute; left: 0; width: 100%; height: 0; }\n"
                       ".linea span, .linea img, .linea svg { position: absolute; top: 0; margin: 0; "
                       "white-space: pre; overflow: visible; }\n"
                       ".linea span { overflow: hidden; }\n"
                       "</style>\n</head>\n<body>\n")
                       .arg(Escapa(reporte.titulo));
    for (const PaginaReporte& pagina : reporte.paginas) {
        html += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n")
                    .arg(Mm(reporte.anchoPagina), Mm(reporte.altoPagina));
        for (const LineaPagina& linea : LineasDePagina(pagina)) {
            QString contenido;
            // Elements keep their order, so where two overlap the later one is drawn on top.
            for (const ElementoPagina* e : linea.elementos) {
                switch (e->tipo) {
                case ElementoPagina::Tipo::Texto:
                    contenido += Texto(*e, reporte.anchoPagina);
                    break;
                case ElementoPagina::Tipo::Imagen:
                    contenido += Imagen(*e);
                    break;
                case ElementoPagina::Tipo::Linea:
                    contenido += Linea(*e);
                    break;
                }
            }
            // A line whose elements all gave nothing, such as empty texts or null pictures, leaves
            // no empty block.
            if (!contenido.isEmpty())
                html += QStringLiteral("<div class=\"linea\" style=\"top:%1\">\n%2</div>\n").arg(Mm(linea.y), contenido);
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    // The encoding has to match the charset declared in the head.
    const QByteArray bytes = html.toUtf8();
    EscribeConNombreTemporal(ruta, [&](const QString& temporal) { EscribeBytes(temporal, bytes, ruta); });
}

} // namespace reportes
