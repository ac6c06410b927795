// The text of a report's PDF and where it stands, read back with poppler's
// pdftotext and pdftoppm: every row's texts in order, left-aligned texts
// starting at their box, right-aligned ones ending at it, centred ones
// centred in it, and a text wider than its box cut at the box's edge, the
// file holding only the characters that show.

#include "herramientas_prueba.h"
#include "salida_grabada.h"

#include "platform/reportes/dll_print.h"
#include "platform/reportes/pintura_reporte.h"
#include "support/base_prueba.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>

namespace {

// Boxes in millimetres from the page's left edge (margin of 10 included).
constexpr double kMargen = 10;
constexpr double kCodigoX = 0, kDetalleX = 32, kDetalleAncho = 60, kImporteX = 95, kImporteAncho = 40;
constexpr double kCentroX = 140, kCentroAncho = 50;

const char* const kDefinicion = R"({
  "titulo": "Texto del PDF",
  "sql": "SELECT F.ID, F.CODIGO, F.DETALLE, F.IMPORTE FROM PRUEBA_FILAS F WHERE {SELECCION}",
  "tablas": { "PRUEBA_FILAS": "F" },
  "orden": "+{PRUEBA_FILAS.ID}",
  "bandas": {
    "detalle": { "alto": 5, "elementos": [
      { "tipo": "campo", "x": 0, "ancho": 30, "campo": "CODIGO" },
      { "tipo": "campo", "x": 32, "ancho": 60, "campo": "DETALLE" },
      { "tipo": "campo", "x": 95, "ancho": 40, "campo": "IMPORTE", "formato": "#,##0.00", "alineacion": "derecha" },
      { "tipo": "campo", "x": 140, "ancho": 50, "campo": "CODIGO", "alineacion": "centro", "negrita": true } ] }
  }
})";

struct Fila {
    QString codigo;
    QString detalle;
    qint64 centavos = 0;
};

// The amount as the pattern #,##0.00 writes it in Spanish (Argentina).
QString ImporteEsperado(qint64 centavos)
{
    QString entero = QString::number(centavos / 100);
    for (int i = int(entero.size()) - 3; i > 0; i -= 3)
        entero.insert(i, u'.');
    return entero + u',' + QStringLiteral("%1").arg(centavos % 100, 2, 10, QLatin1Char('0'));
}

double Puntos(double mm) { return mm * 72.0 / 25.4; }

struct Palabra {
    double xMin, yMin, xMax, yMax;
    QString texto;
};

// Every word of page 1 with its box, top to bottom and left to right.
std::vector<Palabra> PalabrasPdf(const QString& pdf);

// Words of page 1 grouped by line (same top), each line left to right.
std::vector<std::vector<Palabra>> LineasPdf(const QString& pdf)
{
    const QString bbox = EjecutaPrograma(QStringLiteral("pdftotext"),
                                         {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    static const QRegularExpression palabra(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::map<long, std::vector<Palabra>> porLinea;
    for (auto it = palabra.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        Palabra p{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                  m.captured(4).toDouble(), m.captured(5)};
        p.texto.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        porLinea[std::lround(p.yMin * 10)].push_back(p);
    }
    std::vector<std::vector<Palabra>> lineas;
    for (auto& [y, palabras] : porLinea) {
        std::sort(palabras.begin(), palabras.end(), [](const Palabra& a, const Palabra& b) { return a.xMin < b.xMin; });
        lineas.push_back(std::move(palabras));
    }
    return lineas;
}

std::vector<Palabra> PalabrasPdf(const QString& pdf)
{
    std::vector<Palabra> todas;
    for (auto& linea : LineasPdf(pdf))
        todas.insert(todas.end(), linea.begin(), linea.end());
    return todas;
}

class TextoDelPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta_.isValid());
        base_ = std::make_unique<BasePrueba>();
        base_->ejecuta(QStringLiteral("CREATE TABLE PRUEBA_FILAS (ID int NOT NULL PRIMARY KEY, CODIGO varchar(20) NULL, "
                                      "DETALLE varchar(80) NULL, IMPORTE money NULL)"));
        datos_ = std::make_unique<DatosDePrueba>(base_->conexion());
        QFile f(carpeta_.filePath(QStringLiteral("texto_pdf.rpt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kDefinicion);
        f.close();
        print_.pPathSistema = carpeta_.path();
    }
    void TearDown() override
    {
        datos_.reset();
        base_.reset();
    }

    void Inserta(const std::vector<Fila>& filas)
    {
        QString sql;
        for (size_t i = 0; i < filas.size(); ++i) {
            QString detalle = filas[i].detalle;
            detalle.replace(u'\'', QStringLiteral("''"));
            sql += QStringLiteral("INSERT INTO PRUEBA_FILAS VALUES (%1, '%2', '%3', %4.%5);\n")
                       .arg(i + 1)
                       .arg(filas[i].codigo, detalle)
                       .arg(filas[i].centavos / 100)
                       .arg(filas[i].centavos % 100, 2, 10, QLatin1Char('0'));
        }
        base_->ejecuta(sql);
    }

    QString Pdf()
    {
        const QString pdf = carpeta_.filePath(QStringLiteral("texto.pdf"));
        print_.Destino = print_.DestinoArchivo();
        print_.PropiedadReporte(QStringLiteral("PrintFileName"), vb::Variant(pdf));
        print_.PropiedadReporte(QStringLiteral("PrintFileType"), vb::Variant(qint32(31)));
        print_.Reporte(QStringLiteral("texto_pdf"), {QString()}, QString(), QString());
        return pdf;
    }

    QTemporaryDir carpeta_;
    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<DatosDePrueba> datos_;
    SalidaGrabada salida_;
    DLL_Print print_;
};

TEST_F(TextoDelPdf, CadaFilaTieneSusTextosEnSuLugar)
{
    std::vector<Fila> filas;
    const QStringList detalles{QStringLiteral("ACEITE 1 L"), QStringLiteral("Ñandú & árbol"), QStringLiteral("O'Neill"),
                               QStringLiteral("AV. TEJEDOR WAVE"), QStringLiteral("yerba 500 g"), QStringLiteral("x")};
    for (int i = 0; i < 40; ++i)
        filas.push_back({QStringLiteral("C%1").arg(i * 37 % 1000, 4, 10, QLatin1Char('0')),
                         detalles[i % detalles.size()] + QStringLiteral(" %1").arg(i),
                         qint64(i) * 123457 % 100000000});
    Inserta(filas);
    const auto lineas = LineasPdf(Pdf());
    ASSERT_EQ(lineas.size(), filas.size());
    for (size_t i = 0; i < filas.size(); ++i) {
        const auto& linea = lineas[i];
        QStringList textos;
        for (const Palabra& p : linea)
            textos << p.texto;
        const QString esperado = filas[i].codigo + u' ' + filas[i].detalle + u' ' + ImporteEsperado(filas[i].centavos)
            + u' ' + filas[i].codigo;
        EXPECT_EQ(textos.join(u' '), esperado) << "fila " << i;
        ASSERT_EQ(linea.size(), size_t(esperado.count(u' ') + 1));
        // Left-aligned: the code and the detail start at their boxes.
        EXPECT_NEAR(linea.front().xMin, Puntos(kMargen + kCodigoX), 0.01) << "fila " << i;
        EXPECT_NEAR(linea[1].xMin, Puntos(kMargen + kDetalleX), 0.01) << "fila " << i;
        // Right-aligned: the amount ends at its box's right edge.
        const Palabra& importe = linea[linea.size() - 2];
        EXPECT_NEAR(importe.xMax, Puntos(kMargen + kImporteX + kImporteAncho), 0.01) << "fila " << i;
        // Centred: the code's middle is the box's middle.
        const Palabra& centro = linea.back();
        EXPECT_NEAR((centro.xMin + centro.xMax) / 2, Puntos(kMargen + kCentroX + kCentroAncho / 2), 0.01) << "fila " << i;
    }
}

TEST_F(TextoDelPdf, UnTextoMasAnchoQueSuCajaSeCortaEnElBorde)
{
    const QString largo = QStringLiteral("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    Inserta({{QStringLiteral("A1"), largo, 100}, {QStringLiteral("A2"), QStringLiteral("corto"), 200}});
    const QString pdf = Pdf();
    const auto lineas = LineasPdf(pdf);
    ASSERT_EQ(lineas.size(), 2u);
    // The file holds the characters that fit, up to less than one from the
    // box's edge; past the edge nothing is painted.
    const double ancho = lineas[0][1].xMax - lineas[0][1].xMin;
    const double letra = ancho / double(lineas[0][1].texto.size());
    EXPECT_TRUE(largo.startsWith(lineas[0][1].texto));
    EXPECT_LE(lineas[0][1].xMax, Puntos(kMargen + kDetalleX + kDetalleAncho) + 0.01);
    EXPECT_GT(lineas[0][1].xMax, Puntos(kMargen + kDetalleX + kDetalleAncho) - letra);
    EXPECT_LT(lineas[0][1].texto.size(), largo.size());

    const QString imagen = carpeta_.filePath(QStringLiteral("pagina"));
    EjecutaPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, imagen});
    const QImage pagina(imagen + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    const double puntosPorMm = 254 / 25.4;
    const int top = int(std::floor(lineas[0][1].yMin / 72.0 * 254));
    const int bottom = int(std::ceil(lineas[0][1].yMax / 72.0 * 254));
    auto oscuros = [&](double desdeMm, double hastaMm) {
        int n = 0;
        for (int y = top; y <= bottom; ++y)
            for (int x = int(desdeMm * puntosPorMm); x < int(hastaMm * puntosPorMm); ++x)
                n += qGray(pagina.pixel(x, y)) < 128;
        return n;
    };
    const double borde = kMargen + kDetalleX + kDetalleAncho;
    EXPECT_GT(oscuros(borde - 10, borde - 0.2), 100);  // the text up to the edge
    EXPECT_EQ(oscuros(borde + 0.2, kMargen + kImporteX), 0);  // nothing after it
}

// An amount wider than its box: cut, it would read as another amount; it
// prints whole, smaller, inside its box.
TEST_F(TextoDelPdf, UnImporteMasAnchoQueSuCajaSeImprimeEnteroYMasChico)
{
    // The amount's box narrowed to 20 mm, ending where it did.
    QFile f(carpeta_.filePath(QStringLiteral("texto_pdf.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kDefinicion).replace(R"("x": 95, "ancho": 40)", R"("x": 115, "ancho": 20)"));
    f.close();
    const qint64 enorme = 1234567890123;  // centavos: 12.345.678.901,23
    Inserta({{QStringLiteral("A1"), QStringLiteral("grande"), enorme}, {QStringLiteral("A2"), QStringLiteral("chico"), 12345}});
    const auto lineas = LineasPdf(Pdf());
    ASSERT_EQ(lineas.size(), 2u);
    const Palabra& grande = lineas[0][2];
    const Palabra& chico = lineas[1][2];
    EXPECT_EQ(grande.texto, ImporteEsperado(enorme));
    EXPECT_GE(grande.xMin, Puntos(kMargen + 115) - 0.01);
    EXPECT_NEAR(grande.xMax, Puntos(kMargen + kImporteX + kImporteAncho), 0.05);
    EXPECT_LT(grande.yMax - grande.yMin, chico.yMax - chico.yMin);
    EXPECT_EQ(chico.texto, ImporteEsperado(12345));
}

// Texts painted by the report against the same texts painted by Qt's own
// text in a box (font, size, box and alignment as a report gives them):
// every word at the same place, whatever path the report takes for it.
// The cases mix figures, codes in capitals with and without kerned pairs
// ("AV", "LT", "TA", runs of them as in "AVATAWA"), small letters,
// accents, spaces at either end, boxes the text just fits, overflows (to
// either side, or both when centred) or is centred in with an odd margin,
// and boxes lower than a line. A text wider than its box prints, where Qt
// places it, the characters that lie wholly in the box.
TEST(TextoDelPdfEnSuCaja, CadaTextoQuedaDondeLoPoneQtEnSuCaja)
{
    struct Caso {
        const char* texto;
        double ancho;  // mm
        reportes::Alineacion alineacion;
        bool negrita;
        double tamano;
        double alto = 0;  // mm; none: a line's height
    };
    using A = reportes::Alineacion;
    const Caso casos[] = {
        {"1.234.567,89", 40, A::Derecha, false, 9},
        {"31/12/2024 23:59", 40, A::Izquierda, false, 9},
        {"0001-00012345", 35, A::Centro, false, 9},
        {"0001-00012345", 35.3, A::Centro, true, 9},
        {"AV. TEJEDOR 1450", 60, A::Izquierda, false, 9},
        {"LOTE TALLER WAVE", 60, A::Derecha, false, 9},
        {"TOTAL: $ 100,00", 50, A::Centro, true, 12},
        {"CLIENTE 05", 40, A::Izquierda, true, 9},
        {"Ñandú & árbol 7", 60, A::Izquierda, false, 9},
        {"yerba 500 g", 40, A::Derecha, false, 9},
        {"  12", 20, A::Izquierda, false, 9},
        {"12  ", 20, A::Derecha, false, 9},
        {"(12.345,00)", 20, A::Derecha, false, 9},
        {"99999999999999999999999999999", 20, A::Izquierda, false, 9},
        {"99999999999999999999999999999", 20, A::Derecha, false, 9},
        {"7", 3.5, A::Centro, false, 9},
        {"[A-Z] {x} @ # % * + = ~ | ^ _ ' \"", 90, A::Izquierda, false, 8},
        {"ARTICULO DE PRUEBA 1234", 40, A::Izquierda, false, 9},
        {"0001-00012345 0001-00012345", 25, A::Centro, true, 9},
        {"0001-00012345 0001-00012345", 25.3, A::Centro, false, 9},
        {"12.345.678,90", 15, A::Derecha, false, 9},
        {"CLIENTE 05", 40, A::Izquierda, false, 9, 2.5},
        {"1.234,56", 30, A::Derecha, true, 9, 2.5},
        {"(99.999,99)", 10, A::Derecha, false, 12, 3},
        {"AVATAWAYALTVLWPATAFATOVAWAYA RTY.T,V.", 150, A::Izquierda, false, 9},
        {"AVATAWAYALTVLWPATAFATOVAWAYA", 60, A::Derecha, true, 9},
        {"LTA WAVE \"TAV\" 'AT' Y.", 22, A::Centro, false, 10},
        {"Ñandú árbol camión pingüino", 20, A::Izquierda, false, 9},
        {"Ñandú árbol camión pingüino", 20, A::Derecha, true, 9},
    };
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const auto elemento = [&](std::size_t i) {
        reportes::ElementoPagina e;
        const Caso& c = casos[i];
        // Far enough from the page's left edge for what runs out of its
        // box to the left to stay on the page (and in pdftotext's text).
        e.x = 50 + i % 2 * 3.3;
        e.y = 10 + double(i) * 7.25;
        e.ancho = c.ancho;
        e.texto = QString::fromUtf8(c.texto);
        e.alineacion = c.alineacion;
        e.negrita = c.negrita;
        e.tamano = c.tamano;
        e.alto = c.alto;
        return e;
    };
    const auto fuenteDe = [](const reportes::ElementoPagina& e) {
        QFont fuente(QStringLiteral("DejaVu Sans"));
        fuente.setPixelSize(int(std::lround(e.tamano * 254.0 / 72.0)));
        fuente.setBold(e.negrita);
        return fuente;
    };
    // The cases `cuales` painted by the report, and by Qt in their boxes.
    const auto delReporte = [&](const std::vector<std::size_t>& cuales, const QString& nombre) {
        reportes::ReporteCompuesto reporte;
        reporte.paginas.emplace_back();
        for (std::size_t i : cuales)
            reporte.paginas.front().elementos.push_back(elemento(i));
        const QString pdf = carpeta.filePath(nombre);
        reportes::EscribePdf(reporte, pdf);
        return pdf;
    };
    const auto deQt = [&](const std::vector<std::size_t>& cuales, const QString& nombre) {
        const QString ruta = carpeta.filePath(nombre);
        QPdfWriter pdf(ruta);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QSizeF(210, 297), QPageSize::Millimeter));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        p.scale(600 / 25.4 / 10, 600 / 25.4 / 10);
        p.setPen(QPen(Qt::black));
        for (std::size_t i : cuales) {
            const reportes::ElementoPagina e = elemento(i);
            const QFont fuente = fuenteDe(e);
            p.setFont(fuente);
            const Qt::Alignment alineacion = e.alineacion == A::Derecha ? Qt::AlignRight
                : e.alineacion == A::Centro                            ? Qt::AlignHCenter
                                                                       : Qt::AlignLeft;
            p.drawText(QRectF(e.x * 10, e.y * 10, e.ancho * 10, e.alto > 0 ? e.alto * 10 : QFontMetricsF(fuente).height()),
                       int(alineacion | Qt::AlignTop | Qt::TextSingleLine), e.texto);
        }
        return ruta;
    };
    // Which texts Qt lets run past their box (and then cuts there).
    std::vector<std::size_t> todos;
    for (std::size_t i = 0; i < std::size(casos); ++i)
        todos.push_back(i);
    const std::vector<std::vector<Palabra>> lineasQt = LineasPdf(deQt(todos, QStringLiteral("todos.pdf")));
    QString vistas;
    for (const auto& l : lineasQt)
        for (const Palabra& p : l)
            vistas += QStringLiteral("%1 %2 %3\n").arg(p.yMin).arg(p.xMin).arg(p.texto);
    ASSERT_EQ(lineasQt.size(), std::size(casos)) << vistas.toStdString();
    std::vector<std::size_t> caben, pasan;
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const reportes::ElementoPagina e = elemento(i);
        const bool pasa = lineasQt[i].front().xMin < Puntos(e.x) - 0.01 || lineasQt[i].back().xMax > Puntos(e.x + e.ancho) + 0.01;
        (pasa ? pasan : caben).push_back(i);
    }
    ASSERT_GE(caben.size(), 15u);
    ASSERT_GE(pasan.size(), 8u);

    // What fits: the same words at the same places, the same pixels.
    const std::vector<Palabra> esperadas = PalabrasPdf(deQt(caben, QStringLiteral("qt.pdf")));
    const std::vector<Palabra> pintadas = PalabrasPdf(delReporte(caben, QStringLiteral("reporte.pdf")));
    ASSERT_GT(esperadas.size(), caben.size());
    ASSERT_EQ(pintadas.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i) {
        const Palabra& a = esperadas[i];
        const Palabra& b = pintadas[i];
        EXPECT_EQ(b.texto, a.texto) << "palabra " << i;
        EXPECT_NEAR(b.xMin, a.xMin, 0.001) << a.texto.toStdString();
        EXPECT_NEAR(b.xMax, a.xMax, 0.001) << a.texto.toStdString();
        EXPECT_NEAR(b.yMin, a.yMin, 0.001) << a.texto.toStdString();
        EXPECT_NEAR(b.yMax, a.yMax, 0.001) << a.texto.toStdString();
    }
    const QString imagenQt = carpeta.filePath(QStringLiteral("qt"));
    const QString imagenReporte = carpeta.filePath(QStringLiteral("reporte"));
    for (const auto& [pdf, imagen] : {std::pair{carpeta.filePath(QStringLiteral("qt.pdf")), imagenQt},
                                      std::pair{carpeta.filePath(QStringLiteral("reporte.pdf")), imagenReporte}})
        EjecutaPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-gray"),
                                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, imagen});
    const QImage a(imagenQt + QStringLiteral(".png")), b(imagenReporte + QStringLiteral(".png"));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);

    // What does not fit: the characters wholly in the box, where Qt puts
    // them (a left-aligned text begins, a right-aligned one ends, where
    // Qt's does), up to less than a character from each edge it was cut at;
    // nothing painted outside the box.
    const QString cortados = delReporte(pasan, QStringLiteral("cortados.pdf"));
    const std::vector<std::vector<Palabra>> lineas = LineasPdf(cortados);
    ASSERT_EQ(lineas.size(), pasan.size());
    const QString imagenCortados = carpeta.filePath(QStringLiteral("cortados"));
    EjecutaPrograma(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                                                 QStringLiteral("-png"), QStringLiteral("-singlefile"), cortados,
                                                 imagenCortados});
    const QImage pagina(imagenCortados + QStringLiteral(".png"));
    ASSERT_FALSE(pagina.isNull());
    for (std::size_t k = 0; k < pasan.size(); ++k) {
        const reportes::ElementoPagina e = elemento(pasan[k]);
        SCOPED_TRACE(e.texto.toStdString());
        const std::vector<Palabra>& linea = lineas[k];
        const std::vector<Palabra>& deQtLinea = lineasQt[pasan[k]];
        QStringList palabras;
        for (const Palabra& p : linea)
            palabras << p.texto;
        const QString visible = palabras.join(u' ');
        EXPECT_TRUE(e.texto.contains(visible)) << visible.toStdString();
        const double izquierda = Puntos(e.x), derecha = Puntos(e.x + e.ancho);
        const double letra = Puntos(QFontMetricsF(fuenteDe(e)).horizontalAdvance(u'W') / 10.0);
        EXPECT_GE(linea.front().xMin, izquierda - 0.01);
        EXPECT_LE(linea.back().xMax, derecha + 0.01);
        if (e.alineacion != A::Derecha) {
            EXPECT_LT(derecha - linea.back().xMax, letra);
        }
        if (e.alineacion == A::Izquierda) {
            EXPECT_NEAR(linea.front().xMin, deQtLinea.front().xMin, 0.001);
            EXPECT_TRUE(e.texto.startsWith(visible));
        } else {
            EXPECT_LT(linea.front().xMin - izquierda, letra);
        }
        if (e.alineacion == A::Derecha) {
            EXPECT_NEAR(linea.back().xMax, deQtLinea.back().xMax, 0.001);
            EXPECT_TRUE(e.texto.endsWith(visible));
        }
        // Outside the box, on the text's line: white.
        const double puntosPorMm = 254 / 25.4;
        int oscuros = 0;
        const int arriba = int(std::floor(e.y * puntosPorMm)), abajo = int(std::ceil((e.y + 4) * puntosPorMm));
        for (int y = arriba; y <= abajo; ++y)
            for (int x = 0; x < pagina.width(); ++x) {
                const double mm = x / puntosPorMm;
                if (mm < e.x - 0.2 || mm > e.x + e.ancho + 0.2)
                    oscuros += qGray(pagina.pixel(x, y)) < 128;
            }
        EXPECT_EQ(oscuros, 0);
    }
}

} // namespace
