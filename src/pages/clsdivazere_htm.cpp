#include "pages/clsdivazere_htm.h"

#include "common/pagina_html.h"
#include "pages/kit/hoja_estilo.h"
#include "pages/kit/niveles_cuenta.h"

void clsDivaZere_HTM::writeStyleCSS(const QString& strDirectorio)
{
    EscribeHojaEstilo(strDirectorio, ReglasHoja::SinTableRow2);
}

QString clsDivaZere_HTM::getCabeceraHTML(const QString& title, bool blnWithFrames) const
{
    return ::getCabeceraHTML(title, blnWithFrames, ValoresEnlace::SinComillas);
}

QString clsDivaZere_HTM::ObtenerColorNivel(const QString& Cuenta) const
{
    return NivelDeCuenta(Cuenta).color;
}

qint16 clsDivaZere_HTM::ObtenerProximaCuenta(const QString& Cuenta) const
{
    return NivelDeCuenta(Cuenta).proxima;
}

qint16 clsDivaZere_HTM::ObtenerAnteriorCuenta(const QString& Cuenta) const
{
    return NivelDeCuenta(Cuenta).anterior;
}
