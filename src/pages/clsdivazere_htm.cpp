/*
 * Passes this kit's fixed choices, a sheet variant and an unquoted link, to the shared style-sheet
 * and page-head writers.
 */
#include "pages/clsdivazere_htm.h"

#include "common/pagina_html.h"
#include "pages/kit/hoja_estilo.h"

void clsDivaZere_HTM::writeStyleCSS(const QString& strDirectorio)
{
    EscribeHojaEstilo(strDirectorio, ReglasHoja::SinTableRow2);
}

QString clsDivaZere_HTM::getCabeceraHTML(const QString& title, bool blnWithFrames) const
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::getCabeceraHTML(title, blnWithFrames, ValoresEnlace::SinComillas);
}
