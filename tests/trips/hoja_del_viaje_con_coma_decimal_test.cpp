// The demo trip's load guide written as a spreadsheet under the users'
// locale (es_AR.UTF-8, whose C library writes "0,9"): every number cell of
// the file is a number a reader takes, the very one the report shows.

#include "prueba_impresion_viaje.h"

#include "support/locale_con_coma.h"

#include <QLocale>
#include <QRegularExpression>
#include <optional>
#include <set>

using namespace impresion_viaje;

namespace {

class HojaDelViajeConComaDecimal : public ReportesDelViaje {
protected:
    void SetUp() override
    {
        ReportesDelViaje::SetUp();
        if (HasFatalFailure())
            return;
        CON_LOCALE_CON_COMA(locale_);
    }
    void TearDown() override
    {
        locale_.reset();
        ReportesDelViaje::TearDown();
    }

    // With all the company titles, the address lines too.
    std::vector<CeldaHoja> AHoja(const QString& reporte, const QString& seleccion)
    {
        return ReportesDelViaje::AHoja(reporte, seleccion, true);
    }

    std::optional<LocaleConComa> locale_;
};

// A date format's code ("dd/mm/yyyy"), not a number's.
bool EsFecha(const QString& formato)
{
    return formato.contains(u'd') || formato.contains(u'y');
}

// A number as the report prints it in a spreadsheet format's code: the
// decimals its zeros after the point ask for, its thousands grouped where
// the code groups them, in the operators' Spanish form ("40.500,00").
QString ComoLoMuestra(double x, const QString& formato)
{
    QLocale es(QLocale::Spanish, QLocale::Argentina);
    if (!formato.contains(u','))
        es.setNumberOptions(QLocale::OmitGroupSeparator);
    const qsizetype punto = formato.indexOf(u'.');
    int decimales = 0;
    for (qsizetype i = punto + 1; punto >= 0 && i < formato.size() && formato[i] == u'0'; ++i)
        ++decimales;
    if (formato == QLatin1String("General"))
        return es.toString(x, 'g', QLocale::FloatingPointShortest);
    return es.toString(x, 'f', decimales);
}

TEST_F(HojaDelViajeConComaDecimal, CadaCeldaNumericaEsElNumeroQueMuestraElReporte)
{
    const QStringList renglones = APdf(QStringLiteral("V_MV_Viaje"), kSeleccionViaje);
    std::multiset<QString> mostrados;
    for (const QString& r : renglones)
        for (const QString& t : r.split(u' ', Qt::SkipEmptyParts))
            mostrados.insert(t);
    ASSERT_FALSE(mostrados.empty());

    const std::vector<CeldaHoja> celdas = AHoja(QStringLiteral("V_MV_Viaje"), kSeleccionViaje);
    std::vector<double> numeros;
    for (const CeldaHoja& c : celdas) {
        if (c.tipo != QLatin1String("n"))
            continue;
        SCOPED_TRACE(QStringLiteral("fila %1, columna %2: %3 (%4)").arg(c.fila).arg(c.columna).arg(c.valor, c.formato).toStdString());
        // The file's own form: digits, an optional "." and exponent, nothing else.
        static const QRegularExpression numero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
        ASSERT_TRUE(numero.match(c.valor).hasMatch());
        const double x = c.valor.toDouble();
        const QString texto = EsFecha(c.formato)
                                  ? QDate(1899, 12, 30).addDays(qint64(x)).toString(QStringLiteral("dd/MM/yyyy"))
                                  : ComoLoMuestra(x, c.formato);
        EXPECT_TRUE(mostrados.count(texto) > 0) << texto.toStdString() << " no está en el PDF";
        if (!EsFecha(c.formato))
            numeros.push_back(x);
    }
    // The documents' weights, volumes and amounts, and the trip's totals
    // (19 packages, 350 kg, 1.4 m3, 40500), fractions among them.
    for (const double total : {19.0, 350.0, 1.4, 40500.0})
        EXPECT_NE(std::find_if(numeros.begin(), numeros.end(), [&](double x) { return std::abs(x - total) < 1e-9; }),
                  numeros.end())
            << total;
    EXPECT_GE(std::count_if(numeros.begin(), numeros.end(), [](double x) { return x != std::floor(x); }), 3);
}

}  // namespace
