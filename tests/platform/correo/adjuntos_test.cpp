#include "platform/correo/adjuntos.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

const char* const kHoja = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// The bytes a workbook's ZIP shows: its local header first, its entries'
// names in the directory at its end.
QByteArray Libro()
{
    return QByteArray("PK\x03\x04", 4) + QByteArray(200, 'x')
           + "PK\x01\x02[Content_Types].xmlPK\x01\x02_rels/.relsPK\x01\x02xl/workbook.xmlPK\x05\x06";
}

// Every line of a header block: ASCII and at most 78 characters.
void EsAsciiCorto(const QByteArray& encabezado)
{
    for (const QByteArray& linea : encabezado.split('\n')) {
        EXPECT_LE(linea.size(), 79) << linea.toStdString();  // the CR of CR LF included
        for (const char c : linea)
            EXPECT_TRUE(uchar(c) < 0x7F && (uchar(c) >= 0x20 || c == '\r')) << linea.toStdString();
    }
}

} // namespace

// The kind by the content where it says it for certain, else by the
// extension; the name's extension as the content: a workbook named ".XLS"
// goes as ".XLSX", a JPEG named ".png" as ".jpg"; a ZIP that is no Office
// Open XML file, an older Office file and an unknown file by their names.
TEST(AdjuntosCorreo, TipoYNombreSegunElContenido)
{
    struct Caso {
        const char* archivo;
        QByteArray contenido;
        const char* tipo;
        const char* nombre;
    };
    const Caso casos[] = {
        {"a.pdf", "%PDF-1.4\n%", "application/pdf", "a.pdf"},
        {"A.PDF", "%PDF-1.7", "application/pdf", "A.PDF"},
        {"informe", "%PDF-1.4", "application/pdf", "informe.pdf"},
        {"sin.", "%PDF-1.4", "application/pdf", "sin.pdf"},
        {"b.pdf", "no es un pdf", "application/pdf", "b.pdf"},
        {"C0011.XLS", Libro(), kHoja, "C0011.XLSX"},
        {"c0011.xls", Libro(), kHoja, "c0011.xlsx"},
        {"Libro.Xls", Libro(), kHoja, "Libro.xlsx"},
        {"hoja.xlsx", Libro(), kHoja, "hoja.xlsx"},
        {"macros.xlsm", Libro(), "application/vnd.ms-excel.sheet.macroEnabled.12", "macros.xlsm"},
        {"viejo.xls", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), "application/vnd.ms-excel", "viejo.xls"},
        {"datos.ods", QByteArray("PK\x03\x04", 4) + "mimetypeapplication/vnd.oasis.opendocument.spreadsheet",
         "application/vnd.oasis.opendocument.spreadsheet", "datos.ods"},
        {"archivo.zip", QByteArray("PK\x03\x04", 4) + "datos.txt", "application/zip", "archivo.zip"},
        {"foto.JPG", "\xFF\xD8\xFF\xE0", "image/jpeg", "foto.JPG"},
        {"foto.png", "\xFF\xD8\xFF\xE0", "image/jpeg", "foto.jpg"},
        {"logo.png", "\x89PNG\r\n\x1a\n", "image/png", "logo.png"},
        {"carta.rtf", "{\\rtf1\\ansi", "application/rtf", "carta.rtf"},
        {"reporte.rpt", "{\"clase\": \"reparto.reporte-guardado\"}", "application/octet-stream", "reporte.rpt"},
        {"nota.txt", "hola", "text/plain", "nota.txt"},
        {"nota-utf8.txt", "a\xC3\xB1o", "text/plain; charset=UTF-8", "nota-utf8.txt"},
        {"pagina.htm", "<HTML>a\xF1o</HTML>", "text/html; charset=windows-1252", "pagina.htm"},
        {"Style.css", "td{}", "text/css", "Style.css"},
    };
    QTemporaryDir carpeta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        const QString ruta = carpeta.filePath(QString::fromLatin1(c.archivo));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.contenido);
        f.close();
        EXPECT_EQ(adjuntos::TipoDe(ruta).mime, QByteArray(c.tipo));
        EXPECT_EQ(adjuntos::NombreParaEnviar(ruta), QString::fromLatin1(c.nombre));
        EXPECT_TRUE(QFile::exists(ruta));
    }
    EXPECT_EQ(adjuntos::TipoDe(carpeta.filePath("no-existe.pdf")).mime, "application/pdf");
}

// A plain name goes between quotes; any other in RFC 2231's form, in
// numbered pieces when long, each piece whole characters; the name= of
// older readers in RFC 2047's encoded words. Each decodes to the name, in
// short ASCII lines.
TEST(AdjuntosCorreo, ElNombreVaComoLoPidenLasNormas)
{
    EXPECT_EQ(adjuntos::ContentDisposition("a.pdf"), "Content-Disposition: attachment; filename=\"a.pdf\"");
    EXPECT_EQ(adjuntos::ContentType("application/pdf", "a.pdf"), "application/pdf; name=\"a.pdf\"");
    EXPECT_EQ(adjuntos::ContentDisposition(QString::fromUtf8("guía ñ.pdf")),
              "Content-Disposition: attachment;\r\n filename*=UTF-8''gu%C3%ADa%20%C3%B1.pdf");
    EXPECT_EQ(adjuntos::ContentDisposition("di \"si\".pdf"),
              "Content-Disposition: attachment;\r\n filename*=UTF-8''di%20%22si%22.pdf");
    // A name that reads as an encoded word is encoded, never read as another.
    EXPECT_EQ(adjuntos::ContentDisposition("=?UTF-8?B?YWJj?=.pdf"),
              "Content-Disposition: attachment;\r\n filename*=UTF-8''%3D%3FUTF-8%3FB%3FYWJj%3F%3D.pdf");
    EXPECT_EQ(adjuntos::ContentType("application/pdf", "=?UTF-8?B?YWJj?=.pdf"),
              "application/pdf;\r\n name=\"=?UTF-8?B?" + QByteArray("=?UTF-8?B?YWJj?=.pdf").toBase64() + "?=\"");

    const QString nombres[] = {
        QString::fromUtf8("guía real ñ.pdf"),
        QString::fromUtf8("Liquidación de comisiones del período enero a diciembre, año 2024, sucursal Ñuñoa.pdf"),
        QString::fromUtf8("€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€.txt"),
        QString(120, u'x') + QStringLiteral(".pdf"),
        QString::fromUtf8("日本語のファイル名と😀絵文字.pdf"),
    };
    static const QRegularExpression pieza(QStringLiteral("filename\\*(?:(\\d+)\\*)?=(?:UTF-8'')?([^;\\r]*)"));
    static const QRegularExpression palabra(QStringLiteral("=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?="));
    for (const QString& nombre : nombres) {
        SCOPED_TRACE(nombre.toStdString());
        const QByteArray disposicion = adjuntos::ContentDisposition(nombre);
        EsAsciiCorto(disposicion);
        QByteArray unido;
        int piezas = 0;
        for (auto it = pieza.globalMatch(QString::fromLatin1(disposicion)); it.hasNext();) {
            const auto m = it.next();
            EXPECT_EQ(m.captured(1), m.captured(1).isEmpty() ? QString() : QString::number(piezas));
            const QByteArray bytes = QByteArray::fromPercentEncoding(m.captured(2).toLatin1());
            // Each piece decodes alone: no character is split.
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
            unido += bytes;
            ++piezas;
        }
        if (piezas == 0) {
            EXPECT_TRUE(disposicion.contains("filename=\"" + nombre.toLatin1() + "\"")) << disposicion.toStdString();
        } else {
            EXPECT_EQ(QString::fromUtf8(unido), nombre) << disposicion.toStdString();
        }

        const QByteArray tipo = "Content-Type: " + adjuntos::ContentType("application/pdf", nombre);
        EsAsciiCorto(tipo);
        QByteArray palabras;
        for (auto it = palabra.globalMatch(QString::fromLatin1(tipo)); it.hasNext();) {
            const QByteArray bytes = QByteArray::fromBase64(it.next().captured(1).toLatin1());
            EXPECT_EQ(QString::fromUtf8(bytes).toUtf8(), bytes);
            palabras += bytes;
        }
        if (palabras.isEmpty())
            EXPECT_TRUE(tipo.contains("name=\"" + nombre.toLatin1() + "\"")) << tipo.toStdString();
        else
            EXPECT_EQ(QString::fromUtf8(palabras), nombre) << tipo.toStdString();
    }
}
