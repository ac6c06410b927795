// A load guide of sixty documents printed to PDF and read back with
// pdftotext: every page carries the column headings, every document is
// printed once, and no field runs into the next one (four-letter types,
// codes and names longer than their boxes included).

#include "prueba_impresion_viaje.h"

#include <QRegularExpression>
#include <algorithm>
#include <map>

using namespace impresion_viaje;

namespace {

// A word with its box on the page. pdftotext measures from the top left corner, so a smaller yMin
// is higher up.
struct Palabra {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString texto;
};
using Linea = std::vector<Palabra>;

// The words of every page, grouped by line (same top) and left to right.
std::vector<std::vector<Linea>> PaginasPdf(const QString& pdf)
{
    // The final "-" sends the result to standard output, from where it is read without a temporary
    // file.
    const QString bbox = EjecutaPrograma(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression palabra(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<std::vector<Linea>> paginas;
    const QStringList partes = bbox.split(QStringLiteral("<page "));
    // Starts at 1, because the piece before the first "<page " is only the document's heading.
    for (qsizetype n = 1; n < partes.size(); ++n) {
        std::map<long, Linea> porLinea;
        for (auto it = palabra.globalMatch(partes[n]); it.hasNext();) {
            const auto m = it.next();
            // The top edge in tenths of a unit is the key of the line, so 72.01 and 72.04 both
            // give 720 and land together. The map keeps its keys sorted, which puts the lines in
            // order from top to bottom.
            porLinea[std::lround(m.captured(2).toDouble() * 10)].push_back(
                {m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble(),
                 m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"))});
        }
        std::vector<Linea> lineas;
        for (auto& [y, linea] : porLinea) {
            // The words of a line may come in the order they were drawn, while the overlap check
            // needs each one next to its neighbour on the page.
            std::sort(linea.begin(), linea.end(), [](const Palabra& a, const Palabra& b) { return a.xMin < b.xMin; });
            lineas.push_back(std::move(linea));
        }
        paginas.push_back(std::move(lineas));
    }
    return paginas;
}

// Single spaces whatever the gaps on paper, so a heading can be compared as one string without
// regard to its column positions.
QString Texto(const Linea& linea)
{
    QStringList t;
    for (const Palabra& p : linea)
        t << p.texto;
    return t.join(u' ');
}

class GuiaDeMuchasPaginas : public ReportesDelViaje {
protected:
    // A trip of sixty documents: types of two and four letters, account
    // codes and names that fill their columns and more.
    void SetUp() override
    {
        ReportesDelViaje::SetUp();
        // All statements go into one script, one per line, which is run in a single call after the
        // loop.
        QString sql = QStringLiteral(
            "INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, chofer, Nombre_chofer, Precinto, Observaciones, "
            "ANULADO) VALUES ('VJ', '000100000777X', GETDATE(), 'AB123CD', '   1', 'GOMEZ', 'P-7', 'LARGO', 0)\n");
        const QStringList tipos{QStringLiteral("TKFC"), QStringLiteral("FC"), QStringLiteral("TKNC"), QStringLiteral("RM")};
        for (int i = 0; i < 60; ++i) {
            const QString tc = tipos[i % tipos.size()];
            const QString id = QStringLiteral("0001%1B").arg(300 + i, 8, 10, QLatin1Char('0'));
            // Every fifth account is made of wide letters to overflow its column. The number that
            // tells it apart is at the end, so a cut code is still the start of the full one.
            const QString cuenta = i % 5 == 0 ? QStringLiteral("WWWWWWWWWWW%1").arg(i, 4, 10, QLatin1Char('0'))
                                              : QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'));
            // Every third name is too long, so documents 0, 15, 30 and 45 have both an overlong
            // account and an overlong name.
            const QString nombre = i % 3 == 0 ? QStringLiteral("DISTRIBUIDORA MAYORISTA DE ALIMENTOS Y BEBIDAS DEL "
                                                               "SUDOESTE BONAERENSE SOCIEDAD ANONIMA %1").arg(i)
                                              : QStringLiteral("CLIENTE %1").arg(i);
            // Kept beside the SQL so the test can compare the printed page with what was stored.
            documentos_.push_back({tc, id, cuenta, nombre});
            // The first arg call fills the four texts at once, the later ones the numbers in order
            // from %5. QString formats them with a decimal point whatever the locale, as SQL
            // needs. Document 0 gets 1234567.89.
            sql += QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, FECHA, CUENTA, NOMBRE, DOMICILIO, "
                                  "LOCALIDAD, IDREPARTO, IMPORTE, KG, BL, M3) VALUES ('%1', '%2', 0, GETDATE(), '%3', '%4', "
                                  "'AVENIDA DE LOS TRABAJADORES FERROVIARIOS ARGENTINOS 12345 PISO 3', "
                                  "'CORONEL DE MARINA LEONARDO ROSALES', -2, %5, %6, %7, %8)\n")
                       .arg(tc, id, cuenta, nombre)
                       .arg(1234567.89 + i, 0, 'f', 2)
                       .arg(9876.5 + i, 0, 'f', 3)
                       .arg(100 + i)
                       .arg(12.345, 0, 'f', 3);
            // The guide finds its documents through these links, one for each document, all
            // pointing at trip 000100000777X.
            sql += QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) VALUES ('%1', 'VJ', '0001', '00000777', 'X', "
                                  "'%2', '000100000777X', '%3', '0')\n")
                       .arg(cuenta, tc, id);
        }
        base_->ejecuta(sql);
    }

    struct Documento {
        QString tc, id, cuenta, nombre;
    };
    std::vector<Documento> documentos_;
};

TEST_F(GuiaDeMuchasPaginas, CadaPaginaLlevaLosTitulosYNingunCampoPisaAlDeAlLado)
{
    // Both layouts of the guide must keep the same rules, so they go through identical checks.
    for (const QString& reporte : {QStringLiteral("V_MV_Viaje"), QStringLiteral("V_MV_Viaje_Mod1")}) {
        SCOPED_TRACE(reporte.toStdString());
        APdf(reporte, QStringLiteral("{mv_viajes.Idcomprobante} ='000100000777X'"));
        const auto paginas = PaginasPdf(salidas_.filePath(reporte + QStringLiteral(".pdf")));
        // With at least three pages there is a first, a middle and a last one; a shorter guide
        // would not show whether the headings are repeated.
        ASSERT_GE(paginas.size(), 3u);

        std::map<QString, int> impresos;  // each document's number, as often as printed
        for (std::size_t n = 0; n < paginas.size(); ++n) {
            SCOPED_TRACE(testing::Message() << "pagina " << n + 1);
            QStringList textos;
            for (const Linea& linea : paginas[n])
                textos << Texto(linea);
            // Exactly one line must read like this: 0 means the page lacks its headings, 2 that
            // they were printed twice. Headings that ran together would not match either.
            EXPECT_EQ(textos.count(QStringLiteral("Tipo Numero Cuenta Cliente Bultos Kg m3 Importe")), 1)
                << textos.join(u'\n').toStdString();
            EXPECT_EQ(textos.count(QStringLiteral("Domicilio Localidad")), 1);
            // Only the start of the line is fixed, as the trip's other data follows the key.
            EXPECT_EQ(textos.filter(QRegularExpression(QStringLiteral("^Viaje: 000100000777X "))).size(), 1);
            // The lines run from top to bottom, so the last one is the foot of the page. Its total
            // must agree with the pages really found in the PDF.
            EXPECT_EQ(textos.back(), QStringLiteral("Pagina %1 de %2").arg(n + 1).arg(paginas.size()));
            for (const Linea& linea : paginas[n]) {
                // Left to right, each word ends before the next begins.
                for (std::size_t i = 1; i < linea.size(); ++i)
                    EXPECT_LE(linea[i - 1].xMax, linea[i].xMin + 0.01)
                        << Texto(linea).toStdString() << ": \"" << linea[i - 1].texto.toStdString() << "\" pisa \""
                        << linea[i].texto.toStdString() << "\"";
                // A document's row: its type, its number, its account.
                if (linea.size() >= 3 && QRegularExpression(QStringLiteral("^0001\\d{8}B$")).match(linea[1].texto).hasMatch()) {
                    // Counted over all pages of the report, so a document repeated at a page break
                    // is noticed at the end.
                    ++impresos[linea[1].texto];
                    const auto doc = std::find_if(documentos_.begin(), documentos_.end(),
                                                  [&](const Documento& d) { return d.id == linea[1].texto; });
                    // An ASSERT, because the iterator is dereferenced right below and must not be
                    // the end.
                    ASSERT_NE(doc, documentos_.end());
                    EXPECT_EQ(linea[0].texto, doc->tc);
                    // A code or a name longer than its column prints what fits.
                    EXPECT_TRUE(doc->cuenta.startsWith(linea[2].texto)) << linea[2].texto.toStdString();
                    // At least five characters must remain of a long code, while a short one such
                    // as C001, with four, must be printed whole. Without this an empty or nearly
                    // empty cell would pass the check above.
                    EXPECT_GE(linea[2].texto.size(), std::min<qsizetype>(doc->cuenta.size(), 5));
                }
            }
        }
        // Each number found was looked up among the stored documents, so equal counts mean that
        // none is missing. The loop below then rules out repeats.
        EXPECT_EQ(impresos.size(), documentos_.size());
        for (const auto& [id, veces] : impresos)
            EXPECT_EQ(veces, 1) << id.toStdString();
    }
}

} // namespace
