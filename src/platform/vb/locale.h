#pragma once
// The one place for the workstation's regional settings that the VB runtime
// uses: number separators, date order and currency digits. Spanish
// (Argentina) by default; tests may install others.

#include <QChar>
#include <QString>

namespace vb {

struct Locale {
    enum class OrdenFecha { DiaMesAnio, MesDiaAnio, AnioMesDia };

    QChar separadorDecimal = QLatin1Char(',');
    QChar separadorMiles = QLatin1Char('.');
    QChar separadorFecha = QLatin1Char('/');
    QChar separadorHora = QLatin1Char(':');
    OrdenFecha ordenFecha = OrdenFecha::DiaMesAnio;
    int digitosMoneda = 2;           // decimals of an amount (LOCALE_ICURRDIGITS)
    QString simboloMoneda = QStringLiteral("$");
    QString formatoFechaCorta = QStringLiteral("dd/mm/yyyy");  // "Short Date"
    QString formatoFechaLarga = QStringLiteral(R"(dddd, d "de" mmmm "de" yyyy)"); // "Long Date"
    QString formatoHoraLarga = QStringLiteral("hh:mm:ss");     // "Long Time"
    QString nombreIdioma = QStringLiteral("es_AR");            // day and month names
    QString textoVerdadero = QStringLiteral("Verdadero");      // CStr(True), as the Spanish runtime writes it
    QString textoFalso = QStringLiteral("Falso");

    // Spanish (Argentina), the operators' settings.
    static Locale EspanolArgentina();
    // English (United States), for tests of locale independence.
    static Locale InglesEstadosUnidos();
};

// The settings in force.
const Locale& locale();
// Installs new settings and returns the ones in force before.
Locale estableceLocale(const Locale& nuevo);

} // namespace vb
