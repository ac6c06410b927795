/*
 * Reads and rewrites a small text file of column widths, and converts between the file's twips and
 * screen pixels. Reading goes from raw bytes to lines to fields, and each record keeps its raw
 * line beside its parsed fields. A rewrite uses the parsed name to choose which lines stay and the
 * raw bytes to copy them, then swaps a finished work file into place. Nothing is cached, so each
 * call reads the file again.
 */
#include "lookup/anchos_consulta.h"

#include "platform/files/archivos.h"
#include "platform/vb/conversion.h"
#include "platform/vb/error.h"
#include "platform/vb/locale.h"
#include "platform/vexanor/cls_funciones.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <cstdio>
#include <unistd.h>

namespace {

QString EnCarpetaPrograma(const QString& nombre)
{
    return archivos::BuscaSinMayusculas(gFunciones->AgregaBarra(archivos::CarpetaPrograma()) + nombre);
}

// The lines of the file's bytes, without their line ends.
QList<QByteArray> Lineas(const QByteArray& bytes)
{
    // CR, LF and CR LF each count as one line end, so "a\r\nb\n" gives "a" and "b" with no empty
    // line after the last end.
    QList<QByteArray> lineas;
    qsizetype desde = 0;
    while (desde < bytes.size()) {
        qsizetype fin = desde;
        while (fin < bytes.size() && bytes.at(fin) != '\r' && bytes.at(fin) != '\n')
            ++fin;
        lineas.append(bytes.mid(desde, fin - desde));
        if (fin < bytes.size() && bytes.at(fin) == '\r')
            ++fin;
        if (fin < bytes.size() && bytes.at(fin) == '\n')
            ++fin;
        desde = fin;
    }
    return lineas;
}

// The fields of a line, read as a comma-separated list in which a field
// may stand between double quotes (a quoted field ends at the next quote).
QStringList Campos(const QString& linea)
{
    // An empty line gives no fields, and a trailing comma adds none: "A," gives just "A". Commas
    // inside quotes stay in the field, and text between a closing quote and the next comma is
    // dropped.
    QStringList campos;
    qsizetype i = 0;
    const qsizetype n = linea.size();
    while (i < n) {
        while (i < n && (linea.at(i) == QLatin1Char(' ') || linea.at(i) == QLatin1Char('\t')))
            ++i;
        QString campo;
        if (i < n && linea.at(i) == QLatin1Char('"')) {
            const qsizetype cierre = linea.indexOf(QLatin1Char('"'), i + 1);
            // Without a closing quote the field runs to the end of the line.
            const qsizetype fin = cierre < 0 ? n : cierre;
            campo = linea.mid(i + 1, fin - i - 1);
            i = fin + 1;
            while (i < n && linea.at(i) != QLatin1Char(','))
                ++i;
        } else {
            const qsizetype coma = linea.indexOf(QLatin1Char(','), i);
            const qsizetype fin = coma < 0 ? n : coma;
            campo = linea.mid(i, fin - i).trimmed();
            i = fin;
        }
        campos.append(campo);
        ++i;  // the comma
    }
    return campos;
}

// The untouched bytes of a line with what was read from them, so a rewrite can put the line back
// without a round trip through the code page.
struct LineaAnchos {
    QByteArray cruda;
    AnchosConsulta registro;
};

QList<LineaAnchos> LeeLineas(const QString& ruta)
{
    QList<LineaAnchos> lineas;
    QFile archivo(ruta);
    // A missing file is an empty list, not an error, which lets the first save create it.
    if (!archivo.exists())
        return lineas;
    if (!archivo.open(QIODevice::ReadOnly))
        vb::Raise(75, {}, QStringLiteral("CONSULTASLEN.QZV"));
    const QByteArray bytes = archivo.readAll();
    if (archivo.error() != QFileDevice::NoError)
        vb::Raise(57, {}, QStringLiteral("CONSULTASLEN.QZV"));
    for (const QByteArray& cruda : Lineas(bytes)) {
        const QStringList campos = Campos(archivos::Desde1252(cruda));
        if (campos.isEmpty())
            continue;
        // A line with one field gets empty widths, since value(1) gives an empty string past the
        // end.
        lineas.append({cruda, {campos.at(0), campos.value(1)}});
    }
    return lineas;
}

double PuntosPorPulgada()
{
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    const double ppp = pantalla ? pantalla->logicalDotsPerInchX() : 96.0;
    // The result is always above zero, which TwipsDePixeles needs because it divides by it.
    return ppp > 0 ? ppp : 96.0;
}

} // namespace

QString RutaAnchosConsulta()
{
    return EnCarpetaPrograma(QStringLiteral("CONSULTASLEN.QZV"));
}

QString RutaAnchosConsultaAux()
{
    return EnCarpetaPrograma(QStringLiteral("CONSULTASLEN.AUX"));
}

QList<AnchosConsulta> LeeAnchosConsulta(const QString& ruta)
{
    QList<AnchosConsulta> registros;
    for (const LineaAnchos& l : LeeLineas(ruta))
        registros.append(l.registro);
    return registros;
}

float AnchoLeido(const QString& texto)
{
    QString numero = texto;
    numero.replace(QLatin1Char(','), QLatin1Char('.'));
    return float(vb::Val(numero));
}

// 1523.4 held as a float is about 1523.40002 as a double; the pass through seven digits brings
// back 1523.4.
QString TextoAncho(float twips)
{
    // A single keeps seven significant digits.
    return vb::TextoDouble(QString::number(double(twips), 'g', 7).toDouble());
}

void ReemplazaAnchosConsulta(const QString& tabla, const QString& anchos)
{
    const QString ruta = RutaAnchosConsulta();
    const QString aux = RutaAnchosConsultaAux();
    QByteArray contenido;
    // A read error raises here, before the work file is touched. Every line of this lookup is
    // dropped, duplicates included.
    for (const LineaAnchos& l : LeeLineas(ruta)) {
        if (l.registro.Tabla.compare(tabla, Qt::CaseInsensitive) == 0)
            continue;
        contenido += l.cruda + "\r\n";
    }
    contenido += archivos::A1252(QLatin1Char('"') + tabla + QStringLiteral("\",\"") + anchos + QLatin1Char('"'))
                 + "\r\n";

    QFile trabajo(aux);
    // Raise leaves by exception, so no step after a failed one runs.
    const auto falla = [&](long numero) {
        trabajo.close();
        QFile::remove(aux);
        vb::Raise(numero, {}, QStringLiteral("CONSULTASLEN.AUX"));
    };
    if (!trabajo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falla(75);
    // The flush empties Qt's buffer; fsync alone would miss bytes still held there.
    if (trabajo.write(contenido) != contenido.size() || !trabajo.flush())
        falla(61);
    // On disk before it takes the old file's place.
    if (::fsync(trabajo.handle()) != 0)
        falla(57);
    trabajo.close();
    if (std::rename(QFile::encodeName(aux).constData(), QFile::encodeName(ruta).constData()) != 0)
        falla(75);
}

void GrabaAnchosConsulta(const QString& Tabla, const QString& Anchos)
{
    try {
        ReemplazaAnchosConsulta(Tabla, Anchos);
    } catch (const vb::ErrorVB&) {
        // The widths stay as they were.
    }
}

// At 96 dots to the inch, 1440 twips are 96 pixels, or 15 twips to the pixel.
double PixelesDeTwips(double twips)
{
    return twips * PuntosPorPulgada() / 1440.0;
}

double TwipsDePixeles(double pixeles)
{
    return pixeles * 1440.0 / PuntosPorPulgada();
}
