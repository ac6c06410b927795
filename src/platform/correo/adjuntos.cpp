#include "platform/correo/adjuntos.h"

#include "platform/correo/encabezados.h"

#include <QFile>
#include <QFileInfo>

namespace adjuntos {

using encabezados::Caracteres;
using encabezados::PalabrasCodificadas;

namespace {

const QByteArray kDesconocido = "application/octet-stream";

// The kinds known by their extension; the first extension is the usual one.
struct Clase {
    const char* mime;
    const char* extensiones;
    bool texto;  // carries a charset
};

const Clase kClases[] = {
    {"application/pdf", "pdf", false},
    {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx", false},
    {"application/vnd.ms-excel.sheet.macroEnabled.12", "xlsm", false},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", "docx", false},
    {"application/vnd.openxmlformats-officedocument.presentationml.presentation", "pptx", false},
    {"application/vnd.ms-excel", "xls", false},
    {"application/msword", "doc", false},
    {"application/vnd.ms-powerpoint", "ppt", false},
    {"application/vnd.oasis.opendocument.spreadsheet", "ods", false},
    {"application/vnd.oasis.opendocument.text", "odt", false},
    {"application/rtf", "rtf", false},
    {"application/zip", "zip", false},
    {"application/json", "json", false},
    {"image/png", "png", false},
    {"image/jpeg", "jpg jpeg jpe jfif", false},
    {"image/gif", "gif", false},
    {"image/bmp", "bmp", false},
    {"image/tiff", "tif tiff", false},
    {"image/webp", "webp", false},
    {"image/svg+xml", "svg", false},
    {"text/html", "htm html", true},
    {"text/plain", "txt log", true},
    {"text/csv", "csv", true},
    {"text/css", "css", true},
    {"text/xml", "xml", true},
};

// A kind the bytes tell for certain, and the extensions that may name it
// (the usual one first): a workbook with macros is still a workbook.
struct PorBytes {
    const char* mime;
    const char* extensiones;
};

const PorBytes kPdf{"application/pdf", "pdf"};
const PorBytes kHoja{"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "xlsx xlsm xltx xltm xlam"};
const PorBytes kDocumento{"application/vnd.openxmlformats-officedocument.wordprocessingml.document",
                          "docx docm dotx dotm"};
const PorBytes kPresentacion{"application/vnd.openxmlformats-officedocument.presentationml.presentation",
                             "pptx pptm potx potm ppsx ppsm"};
const PorBytes kPng{"image/png", "png"};
const PorBytes kJpeg{"image/jpeg", "jpg jpeg jpe jfif"};
const PorBytes kGif{"image/gif", "gif"};
const PorBytes kRtf{"application/rtf", "rtf doc"};

QStringList Lista(const char* extensiones)
{
    return QString::fromLatin1(extensiones).split(u' ', Qt::SkipEmptyParts);
}

const Clase* ClasePorExtension(const QString& extension)
{
    const QString e = extension.toLower();
    if (e.isEmpty())
        return nullptr;
    for (const Clase& c : kClases)
        if (Lista(c.extensiones).contains(e))
            return &c;
    return nullptr;
}

// The kind the file's bytes tell, or nullptr. A ZIP file is told apart only
// as an Office Open XML file (its entries' names stand uncompressed in the
// directory at its end); any other ZIP (OpenDocument, a plain archive) is
// left to its extension.
const PorBytes* ClasePorBytes(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray inicio = f.read(16);
    if (inicio.startsWith("%PDF-"))
        return &kPdf;
    if (inicio.startsWith("\x89PNG\r\n\x1a\n"))
        return &kPng;
    if (inicio.startsWith("\xFF\xD8\xFF"))
        return &kJpeg;
    if (inicio.startsWith("GIF87a") || inicio.startsWith("GIF89a"))
        return &kGif;
    if (inicio.startsWith("{\\rtf"))
        return &kRtf;
    if (!inicio.startsWith("PK\x03\x04"))
        return nullptr;
    constexpr qint64 kCola = 1 << 20;
    if (f.size() > kCola)
        f.seek(f.size() - kCola);
    else
        f.seek(0);
    const QByteArray cola = f.read(kCola);
    if (!cola.contains("[Content_Types].xml"))
        return nullptr;
    if (cola.contains("xl/workbook."))
        return &kHoja;
    if (cola.contains("word/document."))
        return &kDocumento;
    if (cola.contains("ppt/presentation."))
        return &kPresentacion;
    return nullptr;
}

// Whether the bytes are well-formed UTF-8 (a sequence cut short at the end
// of what was read counts as well-formed).
bool EsUtf8(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size();) {
        const uchar b = uchar(bytes[i]);
        const int siguen = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 && b >= 0xC2 ? 1 : (b & 0xF0) == 0xE0 ? 2
                                         : (b & 0xF8) == 0xF0 && b <= 0xF4 ? 3 : -1;
        if (siguen < 0)
            return false;
        for (int k = 1; k <= siguen; ++k)
            if (i + k < bytes.size() && (uchar(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += 1 + siguen;
    }
    return true;
}

// The charset of a text file: none for plain ASCII, UTF-8 when the bytes
// read as UTF-8, else the system's code page.
QByteArray Juego(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.read(8 << 20);
    bool ascii = true;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return {};
    return EsUtf8(bytes) ? QByteArray("UTF-8") : QByteArray("windows-1252");
}

struct Analisis {
    Tipo tipo;
    QString nombre;
};

QString ConCaso(const QString& nueva, const QString& anterior)
{
    bool mayusculas = false;
    for (const QChar c : anterior) {
        if (c.isLower())
            return nueva;
        mayusculas = mayusculas || c.isUpper();
    }
    return mayusculas ? nueva.toUpper() : nueva;
}

Analisis Analiza(const QString& ruta)
{
    const QFileInfo info(ruta);
    Analisis a;
    a.nombre = info.fileName();
    const QString extension = info.fileName().contains(u'.') ? info.suffix() : QString();
    const Clase* porExtension = ClasePorExtension(extension);
    const PorBytes* porBytes = ClasePorBytes(ruta);
    if (porBytes) {
        a.tipo.porContenido = true;
        a.tipo.extensiones = Lista(porBytes->extensiones);
        if (!a.tipo.extensiones.contains(extension.toLower())) {
            // The extension names another kind: the content's own goes out.
            const QString usual = a.tipo.extensiones.first();
            QString base = a.nombre.chopped(extension.size());
            if (base.endsWith(u'.'))
                base.chop(1);
            a.nombre = base + u'.' + ConCaso(usual, extension);
            a.tipo.mime = porBytes->mime;
            return a;
        }
        a.tipo.mime = porExtension ? QByteArray(porExtension->mime) : QByteArray(porBytes->mime);
        return a;
    }
    if (!porExtension) {
        a.tipo.mime = kDesconocido;
        return a;
    }
    a.tipo.mime = porExtension->mime;
    a.tipo.extensiones = Lista(porExtension->extensiones);
    if (porExtension->texto)
        if (const QByteArray juego = Juego(ruta); !juego.isEmpty())
            a.tipo.mime += "; charset=" + juego;
    return a;
}

// A name that goes as it is between double quotes: printable ASCII without
// quotes or backslashes, and without "=?", which readers would decode as
// an encoded word into another name.
bool Llano(const QString& nombre)
{
    for (const QChar c : nombre)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == u'"' || c == u'\\')
            return false;
    return !nombre.contains(QLatin1String("=?"));
}

// RFC 2231's percent form of one character: attribute characters as they
// are, every other byte as %XX.
QByteArray PorCiento(const QByteArray& caracter)
{
    static const QByteArray kSueltos = "!#$&+-.^_`|~";
    QByteArray r;
    for (const char c : caracter) {
        const uchar u = uchar(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || kSueltos.contains(c))
            r.append(c);
        else
            r.append('%').append(QByteArray::number(u, 16).toUpper().rightJustified(2, '0'));
    }
    return r;
}

constexpr int kLineaMaxima = 76;

} // namespace

Tipo TipoDe(const QString& ruta)
{
    return Analiza(ruta).tipo;
}

QString NombreParaEnviar(const QString& ruta)
{
    return Analiza(ruta).nombre;
}

QByteArray ContentType(const QByteArray& mime, const QString& nombre)
{
    const QByteArray llano = "name=\"" + nombre.toLatin1() + "\"";
    if (Llano(nombre) && QByteArray("Content-Type: ").size() + mime.size() + 2 + llano.size() <= kLineaMaxima)
        return mime + "; " + llano;
    if (Llano(nombre) && llano.size() + 1 <= kLineaMaxima)
        return mime + ";\r\n " + llano;
    return mime + ";\r\n name=\"" + PalabrasCodificadas(nombre) + "\"";
}

QByteArray ContentDisposition(const QString& nombre)
{
    const QByteArray cabeza = "Content-Disposition: attachment";
    const QByteArray llano = "filename=\"" + nombre.toLatin1() + "\"";
    if (Llano(nombre) && cabeza.size() + 2 + llano.size() <= kLineaMaxima)
        return cabeza + "; " + llano;
    if (Llano(nombre) && llano.size() + 1 <= kLineaMaxima)
        return cabeza + ";\r\n " + llano;

    // RFC 2231: percent-encoded UTF-8, in numbered pieces when one line does
    // not hold it all; a piece never splits a character.
    constexpr int kPorPieza = 56;
    QList<QByteArray> piezas;
    QByteArray actual;
    for (const QByteArray& c : Caracteres(nombre)) {
        const QByteArray codificado = PorCiento(c);
        if (!actual.isEmpty() && actual.size() + codificado.size() > kPorPieza) {
            piezas << actual;
            actual.clear();
        }
        actual += codificado;
    }
    piezas << actual;
    if (piezas.size() == 1)
        return cabeza + ";\r\n filename*=UTF-8''" + piezas.first();
    QByteArray r = cabeza;
    for (int i = 0; i < piezas.size(); ++i)
        r += ";\r\n filename*" + QByteArray::number(i) + "*=" + (i == 0 ? "UTF-8''" : "") + piezas[i];
    return r;
}

} // namespace adjuntos
