// The texts of a report's spreadsheet read as they printed: spreadsheet
// readers take "_x" + four hexadecimal digits + "_" for the character of
// that code, so a text that holds such a sequence must come back whole
// from a reader that honours the escape.

#include "herramientas_prueba.h"

#include "platform/reportes/pintura_reporte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The shared texts of the first sheet, as a reader that honours the
// "_xHHHH_" escape reads them, in the order the sheet's cells name them,
// and the shared-texts part as it stands in the file.
struct TextosLeidos {
    QStringList textos;
    QString xml;
};

TextosLeidos LeeTextos(const QString& ruta)
{
    static const char* guion = R"PY(
import sys, zipfile, re, html, json
z = zipfile.ZipFile(sys.argv[1])
xml = z.read('xl/sharedStrings.xml').decode()
compartidos = [html.unescape(''.join(re.findall(r'<t[^>]*>([^<]*)</t>', si)))
               for si in re.findall(r'<si>(.*?)</si>', xml, re.S)]
escape = re.compile(r'_x([0-9A-Fa-f]{4})_')
hoja = z.read('xl/worksheets/sheet1.xml').decode()
textos = [escape.sub(lambda m: chr(int(m.group(1), 16)), compartidos[int(v)])
          for v in re.findall(r'<c r="[A-Z]+[0-9]+"[^>]*t="s"[^>]*><v>([0-9]+)</v></c>', hoja)]
print(json.dumps({'textos': textos, 'xml': xml}))
)PY";
    const QJsonObject leido =
        QJsonDocument::fromJson(EjecutaPrograma(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta})
                                    .toUtf8())
            .object();
    TextosLeidos r;
    for (const QJsonValue& t : leido[QStringLiteral("textos")].toArray())
        r.textos << t.toString();
    r.xml = leido[QStringLiteral("xml")].toString();
    return r;
}

} // namespace

TEST(HojaDeCalculo, UnTextoConFormaDeEscapeSeLeeComoSeImprimio)
{
    const QStringList impresos{
        QStringLiteral("CLIENTE_x0041_Z"),
        QStringLiteral("_x0041__x0042_"),
        QStringLiteral("_x0041_x0042_"),
        QStringLiteral("a_x005F_b"),
        QStringLiteral("_x00e9_ y _xABCD_"),
        QStringLiteral("_X0041_ _x12G4_ _x123_ sin_escape_"),
        QStringLiteral("ya escrito _x005F_x0041_"),
        QStringLiteral("con control \x01 aqui"),
        // A control character right after "_x" and four digits: its own
        // escape must not close the earlier sequence.
        QStringLiteral("Q_x0041\x01z"),
        QStringLiteral("_xABCD\x02"),
        QStringLiteral("_x00e9\x1f_x0041\x7f"),
        QStringLiteral("al final _x0041"),
        QStringLiteral("controles \x01\x02\x03\x08\x0b\x0c\x0e\x1f fin"),
    };
    reportes::ReporteCompuesto reporte;
    reporte.titulo = QStringLiteral("Textos");
    reportes::BandaColocada banda;
    for (qsizetype i = 0; i < impresos.size(); ++i) {
        reportes::ElementoPagina e;
        e.x = 10;
        e.y = 10 + double(i) * 6;
        e.ancho = 80;
        e.alto = 5;
        e.texto = impresos[i];
        e.valor = vb::Variant(impresos[i]);
        banda.elementos.push_back(e);
    }
    reporte.bandas.push_back(banda);

    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("textos.xlsx"));
    reportes::EscribeHojaCalculo(reporte, ruta);
    const TextosLeidos leidos = LeeTextos(ruta);
    EXPECT_EQ(leidos.textos, impresos);
    // The underscore that opens the sequence is itself escaped.
    EXPECT_TRUE(leidos.xml.contains(QStringLiteral(">CLIENTE_x005F_x0041_Z<"))) << leidos.xml.toStdString();
}
