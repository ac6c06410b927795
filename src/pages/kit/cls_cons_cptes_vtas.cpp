/*
 * Joins the page-kit class to the shared writers: the style sheet and page head are passed on with
 * this window's variants chosen. The long writeHTML packs its loose filters into one struct for
 * the overload that builds the listing.
 */
#include "pages/kit/cls_cons_cptes_vtas.h"

#include "common/pagina_html.h"
#include "pages/kit/hoja_estilo.h"

void clsConsCptesVtas::writeStyleCSS(const QString& strDirectorio)
{
    EscribeHojaEstilo(strDirectorio, ReglasHoja::Completa);
}

QString clsConsCptesVtas::getCabeceraHTML(const QString& title, bool blnWithFrames) const
{
    // The "::" is needed: the member of the same name hides the free function.
    return ::getCabeceraHTML(title, blnWithFrames, ValoresEnlace::SinComillas);
}

void clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo,
                                 const QString& /*Subtitulo*/, const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                 const QString& Cuenta_Desde, const QString& Cuenta_Hasta, const QString& NombreLike,
                                 const QString& Tc_Origen, const QString& Suc_Origen, const QString& Numero_Origen,
                                 const QString& Letra_Origen, const QStringList& /*Estados*/, const QString& Usuario,
                                 bool ConDetalle, const QString& Vendedor)
{
    // Filled by position. All the fields are QString, so a swapped pair would still compile and
    // filter the wrong column.
    const FiltrosListadoComprobantes f{Fecha_Desde, Fecha_Hasta,   Cuenta_Desde,  Cuenta_Hasta,
                                       NombreLike,  Tc_Origen,     Suc_Origen,    Numero_Origen,
                                       Letra_Origen, Usuario,      Vendedor};
    writeHTML(strNombreArchivo, Titulo, f, ConDetalle);
}
