#include "platform/vb/locale.h"

namespace vb {

Locale Locale::EspanolArgentina()
{
    return Locale{};
}

Locale Locale::InglesEstadosUnidos()
{
    Locale l;
    l.separadorDecimal = QLatin1Char('.');
    l.separadorMiles = QLatin1Char(',');
    l.ordenFecha = OrdenFecha::MesDiaAnio;
    l.formatoFechaCorta = QStringLiteral("m/d/yyyy");
    l.formatoFechaLarga = QStringLiteral("dddd, mmmm d, yyyy");
    l.formatoHoraLarga = QStringLiteral("h:mm:ss AM/PM");
    l.nombreIdioma = QStringLiteral("en_US");
    l.textoVerdadero = QStringLiteral("True");
    l.textoFalso = QStringLiteral("False");
    return l;
}

namespace {
Locale& actual()
{
    static Locale l = Locale::EspanolArgentina();
    return l;
}
} // namespace

const Locale& locale()
{
    return actual();
}

Locale estableceLocale(const Locale& nuevo)
{
    Locale anterior = actual();
    actual() = nuevo;
    return anterior;
}

} // namespace vb
