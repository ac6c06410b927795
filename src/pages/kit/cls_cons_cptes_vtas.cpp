#include "pages/kit/cls_cons_cptes_vtas.h"

#include "common/pagina_html.h"
#include "pages/kit/hoja_estilo.h"

void clsConsCptesVtas::writeStyleCSS(const QString& strDirectorio)
{
    EscribeHojaEstilo(strDirectorio, ReglasHoja::Completa);
}

QString clsConsCptesVtas::getCabeceraHTML(const QString& title, bool blnWithFrames) const
{
    return ::getCabeceraHTML(title, blnWithFrames, ValoresEnlace::SinComillas);
}
