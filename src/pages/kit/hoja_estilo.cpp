/*
 * Writes the style sheet from top to bottom: the shared opening rules, the row rules, then the
 * shared closing rules. The caller's choice of ReglasHoja decides only whether ".TableRow2" goes
 * in.
 */
#include "pages/kit/hoja_estilo.h"

#include "common/estilo_css.h"
#include "common/pagina_html.h"
#include "platform/vexanor/cls_funciones.h"

void EscribeHojaEstilo(const QString& strDirectorio, ReglasHoja reglas)
{
    // Local to the call, and closed explicitly once the last rule is written.
    ArchivoPagina hoja;
    hoja.Abre(gFunciones->AgregaBarra(strDirectorio) + QStringLiteral("Style_DivaZERE.css"));
    for (const QString& r : ReglasInicioHoja())
        hoja.Linea(r);
    hoja.Linea(QStringLiteral(".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    if (reglas == ReglasHoja::Completa)
        hoja.Linea(QStringLiteral(".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"));
    for (const QString& r : ReglasFinHoja())
        hoja.Linea(r);
    hoja.Cierra();
}
