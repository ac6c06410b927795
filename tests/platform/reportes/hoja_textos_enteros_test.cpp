// A report's spreadsheet holds every text whole or is not written: a
// character XML cannot carry goes in the format's own escape ("_xFFFF_"),
// and a text longer than a cell holds stops the file with a message that
// names it and its row, with no file left and, from the command line, an
// exit status that says it failed. Python's XML parser reads the workbook
// back: a file it cannot parse is one its readers call damaged.

#include "herramientas_prueba.h"
#include "../ado/herramienta_reparto_bd.h"

#include "platform/reportes/dll_print.h"
#include "platform/reportes/pintura_reporte.h"
#include "platform/vb/error.h"
#include "support/base_prueba.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The texts of the first sheet's cells in order, as a reader that parses
// the XML and honours the "_xHHHH_" escape reads them. The parse fails
// (and so the test) when a part is not well-formed XML.
QStringList TextosParseados(const QString& ruta)
{
    static const char* guion = R"PY(
import sys, zipfile, json, re
import xml.etree.ElementTree as ET
m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
sst = ET.fromstring(z.read('xl/sharedStrings.xml'))
compartidos = [''.join(t.text or '' for t in si.iter(m + 't')) for si in sst.findall(m + 'si')]
escape = re.compile(r'_x([0-9A-Fa-f]{4})_')
hoja = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
textos = [escape.sub(lambda x: chr(int(x.group(1), 16)), compartidos[int(c.find(m + 'v').text)])
          for c in hoja.iter(m + 'c') if c.get('t') == 's']
print(json.dumps(textos))
)PY";
    QStringList r;
    const QJsonArray leidos =
        QJsonDocument::fromJson(EjecutaPrograma(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(guion), ruta})
                                    .toUtf8())
            .array();
    for (const QJsonValue& t : leidos)
        r << t.toString();
    return r;
}

reportes::ElementoPagina Texto(const QString& texto, double y, const QString& campo = QString())
{
    reportes::ElementoPagina e;
    e.x = 10;
    e.y = y;
    e.ancho = 80;
    e.alto = 5;
    e.texto = texto;
    e.valor = vb::Variant(texto);
    e.campo = campo;
    return e;
}

QStringList Archivos(const QTemporaryDir& carpeta)
{
    return QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Writes a report of two lines, "Cliente" and `texto` (shown by the field
// `campo`), into a folder of its own: the writer must stop with the report's
// error naming the file, and leave nothing there. Its message.
QString RechazoDe(const QString& texto, const QString& campo)
{
    reportes::ReporteCompuesto reporte;
    reportes::BandaColocada banda;
    banda.elementos.push_back(Texto(QStringLiteral("Cliente"), 10));
    banda.elementos.push_back(Texto(texto, 20, campo));
    reporte.bandas.push_back(banda);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("hoja.xlsx"));
    long numero = 0;
    QString descripcion;
    try {
        reportes::EscribeHojaCalculo(reporte, ruta);
    } catch (const vb::ErrorVB& e) {
        numero = e.Number;
        descripcion = e.Description;
    }
    EXPECT_EQ(numero, reportes::kErrorReporte);
    EXPECT_TRUE(descripcion.contains(ruta)) << descripcion.toStdString();
    EXPECT_TRUE(Archivos(carpeta).isEmpty()) << Archivos(carpeta).join(u' ').toStdString();
    return descripcion;
}

const QString kNoCaracter = QString(QChar(0xFFFF));
const QString kNoCaracter2 = QString(QChar(0xFFFE));

} // namespace

TEST(HojaDeCalculoTextosEnteros, LosCaracteresQueXmlNoLlevaVanEnSuEscapeYElLibroSeLee)
{
    const QStringList impresos{
        QStringLiteral("antes ") + kNoCaracter + QStringLiteral(" despues"),
        kNoCaracter2 + QStringLiteral("x") + kNoCaracter,
        QStringLiteral("controles \x01\x0b\x1f y ") + kNoCaracter,
        // Its own escape right after "_x" and four digits: the earlier
        // sequence must not close on it.
        QStringLiteral("Q_x0041") + kNoCaracter + QStringLiteral("z"),
        QString::fromUtf8("ñ € Łódź \U0001F600"),
    };
    reportes::ReporteCompuesto reporte;
    reporte.titulo = QStringLiteral("Textos");
    reportes::BandaColocada banda;
    for (qsizetype i = 0; i < impresos.size(); ++i)
        banda.elementos.push_back(Texto(impresos[i], 10 + double(i) * 6));
    reporte.bandas.push_back(banda);
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString ruta = carpeta.filePath(QStringLiteral("textos.xlsx"));
    reportes::EscribeHojaCalculo(reporte, ruta);
    EXPECT_EQ(TextosParseados(ruta), impresos);
}

TEST(HojaDeCalculoTextosEnteros, UnTextoMasLargoQueUnaCeldaNoSeEscribeYSeNombraConSuFila)
{
    const struct {
        const char* nombre;
        QString campo;
        QString nombrado;
        qsizetype largo;
    } casos[] = {
        {"un campo", QStringLiteral("OBSERVACIONES"), QStringLiteral("el campo OBSERVACIONES de la fila 2"), 40000},
        {"un texto fijo", QString(), QStringLiteral("el texto de la fila 2"), 40000},
        {"un caracter de mas", QStringLiteral("OBSERVACIONES"), QStringLiteral("el campo OBSERVACIONES de la fila 2"), 32768},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString descripcion = RechazoDe(QString(c.largo, u'a'), c.campo);
        EXPECT_TRUE(descripcion.contains(c.nombrado)) << descripcion.toStdString();
        EXPECT_TRUE(descripcion.contains(QString::number(c.largo) + QStringLiteral(" caracteres"))) << descripcion.toStdString();
    }
    // At the limit it goes whole.
    reportes::ReporteCompuesto reporte;
    reportes::BandaColocada banda;
    const QString justo = QString(32767, u'b');
    banda.elementos.push_back(Texto(justo, 10, QStringLiteral("OBSERVACIONES")));
    reporte.bandas.push_back(banda);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("justo.xlsx"));
    reportes::EscribeHojaCalculo(reporte, ruta);
    EXPECT_EQ(TextosParseados(ruta), QStringList{justo});
}

// A text that fits a cell as printed but not once its characters XML
// cannot carry are written in their escape ("_x0001_", seven characters
// each): the workbook is not told as written without it, the message names
// it and its row and no file is left.
TEST(HojaDeCalculoTextosEnteros, UnTextoQueNoCabeConSusEscapesNoSeDaPorEscrito)
{
    const QString texto = QString(20000, u'a') + QString(2000, QChar(0x01));
    ASSERT_LE(texto.size(), 32767);
    const QString descripcion = RechazoDe(texto, QStringLiteral("OBSERVACIONES"));
    EXPECT_TRUE(descripcion.contains(QStringLiteral("el campo OBSERVACIONES de la fila 2"))) << descripcion.toStdString();
}

// From the command line: the long text stops the export with the message
// and a failing exit status, and leaves no file; the text with U+FFFF is
// written whole in a workbook that parses.
TEST(HojaDeCalculoTextosEnteros, ElReporteDesdeLaLineaDeOrdenesDiceQueNoPudoYNoDejaArchivo)
{
    BasePrueba base;
    base.ejecuta(QStringLiteral("CREATE TABLE PRUEBA_OBS (ID int NULL, OBSERVACIONES varchar(max) NULL)"));
    QTemporaryDir carpeta;
    const QString definicion = carpeta.filePath(QStringLiteral("obs.rpt"));
    {
        QFile f(definicion);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({
  "sql": "SELECT O.ID, O.OBSERVACIONES FROM PRUEBA_OBS O WHERE {SELECCION} ORDER BY O.ID",
  "tablas": { "PRUEBA_OBS": "O" },
  "bandas": { "detalle": { "alto": 5, "elementos": [ { "tipo": "campo", "x": 0, "campo": "ID" },
                                                     { "tipo": "campo", "x": 20, "campo": "OBSERVACIONES" } ] } }
})");
    }
    const QString conFfff = QStringLiteral("nota ") + kNoCaracter + QStringLiteral(" fin");
    base.ejecuta(QStringLiteral("INSERT INTO PRUEBA_OBS VALUES (1, 'corta')\nINSERT INTO PRUEBA_OBS VALUES (2, '")
                 + conFfff + QStringLiteral("')"));
    const QString buena = carpeta.filePath(QStringLiteral("buena.xlsx"));
    const Salida bien = CorreRepartoBd({QStringLiteral("reporte"), base.ruta(), definicion, buena});
    EXPECT_EQ(bien.codigo, 0) << bien.errores.toStdString();
    EXPECT_EQ(TextosParseados(buena), (QStringList{QStringLiteral("corta"), conFfff}));

    base.ejecuta(QStringLiteral("INSERT INTO PRUEBA_OBS VALUES (3, '") + QString(40000, u'z') + QStringLiteral("')"));
    const QString larga = carpeta.filePath(QStringLiteral("larga.xlsx"));
    const Salida mal = CorreRepartoBd({QStringLiteral("reporte"), base.ruta(), definicion, larga});
    EXPECT_NE(mal.codigo, 0);
    EXPECT_TRUE(mal.errores.contains(QStringLiteral("el campo OBSERVACIONES de la fila 3 tiene 40000 caracteres")))
        << mal.errores.toStdString();
    EXPECT_FALSE(QFile::exists(larga));
    EXPECT_EQ(Archivos(carpeta), (QStringList{QStringLiteral("buena.xlsx"), QStringLiteral("obs.rpt")}));
}
