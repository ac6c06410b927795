// The listing page of sales documents: its filter, its two queries (with
// and without the article lines) and one table row per row read.

#include "pages/kit/cls_cons_cptes_vtas.h"
#include "pages/partes_pagina.h"

#include "common/pagina_html.h"
#include "data/db_dll.h"
#include "platform/vb/doevents.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

// Gives only the inner text of the literal; the callers put the quotes around it.
QString Literal(const QString& valor) { return gFunciones->TextoSQL(valor); }

// "*" or "%" (compared exactly) makes a like pattern, "*" read as "%".
QString Comparacion(const QString& campo, const QString& valor)
{
    // "GAR*" gives "nombre like 'GAR%'", while "GARCIA" falls through to "nombre = 'GARCIA'".
    if (valor.contains(QLatin1Char('*')) || valor.contains(QLatin1Char('%')))
        return QStringLiteral("  ") + campo + QStringLiteral(" like '")
               + Literal(QString(valor).replace(QLatin1Char('*'), QLatin1Char('%'))) + QStringLiteral("'");
    return QStringLiteral("  ") + campo + QStringLiteral(" = '") + Literal(valor) + QStringLiteral("'");
}

// The comparison is exact in case and blanks, so "pg" is treated as an ordinary type.
bool EsPago(const QString& tc)
{
    return tc == QLatin1String("PG") || tc == QLatin1String("OPG") || tc == QLatin1String("PGFP");
}

} // namespace

// Adds the conditions in a fixed order and returns text that both queries place just before GROUP
// BY. The type and number columns carry the V_MV_CPTE prefix because the detailed query joins a
// second source that has TC and IDCOMPROBANTE too.
QString FiltroListadoComprobantes(const FiltrosListadoComprobantes& f)
{
    QString filtro;
    // The text built so far decides the joining word, so conditions can be added or removed
    // without tracking which is first.
    auto agrega = [&](const QString& condicion) {
        filtro += (filtro.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicion;
    };
    if (!f.Fecha_Desde.isEmpty())
        agrega(QStringLiteral(" FECHA>='") + Literal(f.Fecha_Desde) + QStringLiteral("'"));
    if (!f.Fecha_Hasta.isEmpty())
        agrega(QStringLiteral("  FECHA<='") + Literal(f.Fecha_Hasta) + QStringLiteral("'"));
    if (!f.Cuenta_Desde.isEmpty())
        agrega(QStringLiteral("  CUENTA>='") + Literal(f.Cuenta_Desde) + QStringLiteral("'"));
    if (!f.Cuenta_Hasta.isEmpty())
        agrega(QStringLiteral("  CUENTA<='") + Literal(f.Cuenta_Hasta) + QStringLiteral("'"));
    if (!f.NombreLike.isEmpty())
        agrega(Comparacion(QStringLiteral("nombre"), f.NombreLike));
    // One of the two branches always adds a condition, so the result is never empty. With no
    // filters at all it is " WHERE " and the three payment exclusions.
    if (!f.Tc_Origen.isEmpty() && !EsPago(f.Tc_Origen))
        agrega(QStringLiteral("  V_MV_CPTE.tc='") + Literal(f.Tc_Origen) + QStringLiteral("'"));
    else
        agrega(QStringLiteral("  V_MV_CPTE.tc<>'PG' AND V_MV_CPTE.tc<>'OPG' AND V_MV_CPTE.tc<>'PGFP'"));
    // IDCOMPROBANTE is read by fixed positions: 1 to 4 branch, 5 to 12 number, 13 letter. The
    // filter must be padded to match, so "1" becomes "0001".
    if (!f.Suc_Origen.isEmpty())
        agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='")
               + Literal(vb::Format(vb::Variant(f.Suc_Origen), QStringLiteral("0000"))) + QStringLiteral("'"));
    // Padded to eight digits for the same reason: "12" becomes "00000012". Together with branch
    // "0001" and letter "A" that selects "000100000012A".
    if (!f.Numero_Origen.isEmpty())
        agrega(QStringLiteral(" substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='")
               + Literal(vb::Format(vb::Variant(f.Numero_Origen), QStringLiteral("00000000"))) + QStringLiteral("'"));
    if (!f.Letra_Origen.isEmpty())
        agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='") + Literal(f.Letra_Origen)
               + QStringLiteral("'"));
    if (!f.Usuario.isEmpty())
        agrega(Comparacion(QStringLiteral("USUARIO"), f.Usuario));
    // The emptiness test comes before the trim, so a text of blanks still adds a condition. The
    // code is trimmed before it is given the width of 4.
    if (!f.Vendedor.isEmpty())
        agrega(QStringLiteral("  idvendedor = '") + gFunciones->TextoSQL(f.Vendedor.trimmed(), 4)
               + QStringLiteral("'"));
    return filtro;
}

namespace {

// Neither query aggregates anything: GROUP BY only folds rows that are equal in every grouped
// column. Credit type 'NC' has its amounts negated, so 150 is listed as -150. ANULADA is converted
// to a number because writeHTML compares its text with "1" and "0".
QString ConsultaListado(const QString& filtro, bool ConDetalle)
{
    if (!ConDetalle)
        return QStringLiteral("Select fecha,TC,IDCOMPROBANTE,cuenta,nombre,idvendedor,moneda, importe = CASE TC when  "
                              "'NC' THEN importe * -1 ELSE IMPORTE END , USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS "
                              "ANULADA from V_MV_CPTE  with(nolock) ")
               + filtro
               + QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, "
                                "importe,moneda,USUARIO,V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA) order by "
                                "FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
    // The left join keeps documents that have no article lines: they come as one row whose article
    // columns are Null, which Texto turns into empty cells. A document with three different lines
    // gives three rows, each repeating the document's columns.
    return QStringLiteral("Select fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, idvendedor,moneda, importe = "
                          "CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CPTE.importe * -1 ELSE V_MV_CPTE.IMPORTE END  , "
                          "USUARIO , CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA, V_MV_CpteInsumos.IDARTICULO, "
                          "V_MV_CpteInsumos.DESCRIPCION, V_MV_CpteInsumos.IDUNIDAD, CANTIDAD = CASE V_MV_Cpte.TC when  "
                          "'NC' THEN V_MV_CpteInsumos.CANTIDAD * -1 ELSE V_MV_CpteInsumos.CANTIDAD END, ")
           + QStringLiteral(" COSTO = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.COSTO * -1 ELSE "
                            "V_MV_CpteInsumos.COSTO END, ")
           + QStringLiteral(" IMPORTE = CASE V_MV_CPTE.TC when  'NC' THEN V_MV_CpteInsumos.IMPORTE * -1 ELSE "
                            "V_MV_CpteInsumos.IMPORTE END, TOTAL = CASE V_MV_CPTE.TC when  'NC' THEN "
                            "V_MV_CpteInsumos.TOTAL * -1 ELSE V_MV_CpteInsumos.TOTAL END, V_MV_CpteInsumos.AlicIva   "
                            "from V_MV_CPTE with(nolock) ")
           + QStringLiteral("LEFT OUTER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND ")
           + QStringLiteral("V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE ") + filtro
           + QStringLiteral("  GROUP BY fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, "
                            "V_MV_CPTE.importe,USUARIO, V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA)")
           + QStringLiteral(", V_MV_CpteInsumos.IDARTICULO,v_mv_cpte.Moneda, V_MV_CpteInsumos.DESCRIPCION, "
                            "V_MV_CpteInsumos.IDUNIDAD, V_MV_CpteInsumos.CANTIDAD, ")
           + QStringLiteral("V_MV_CpteInsumos.COSTO,V_MV_CpteInsumos.IMPORTE, V_MV_CpteInsumos.TOTAL, "
                            "V_MV_CpteInsumos.AlicIva order by "
                            "FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,cuenta,nombre,USUARIO desc");
}

// A value as the page shows it: Null writes nothing; escaped.
QString Texto(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : EscapaHTML(v.toString()); }

// The detailed query names two columns "importe": the document's amount
// first, the line's after it. Each cell reads its own by position.
long Columna(const ado::Recordset& rs, const QString& nombre, bool ultima)
{
    // Positions count from 0. In the detailed query "importe" stands at 7 and again at 15, so
    // ultima false gives 7 and true gives 15. The short query has it only at 7.
    long hallada = -1;
    const ado::Fields campos = rs.Fields();
    for (long k = 0; k < campos.Count(); ++k)
        if (campos[k].Name().compare(nombre, Qt::CaseInsensitive) == 0) {
            // Without the break the search runs on, and a later match replaces this one.
            hallada = k;
            if (!ultima)
                break;
        }
    if (hallada < 0)
        return 0;
    return hallada;
}

// Builds the cells in the order of kTitulos, so a column added or moved here must change there
// too. An annulled row gets nine cells, any other row ten.
QString CeldasDocumento(const ado::Recordset& rs, const QString& clase, bool anulada)
{
    const QString td = QStringLiteral("<TD CLASS=") + clase;
    const QString tc = Texto(rs["TC"].Value());
    const QString id = Texto(rs["IdComprobante"].Value());
    // The type and number cells share this link. For type "FC" and number "000100000012A" the
    // target is "_TCorigen_FC_CpteOrigen_000100000012A".
    const QString enlace = td + QStringLiteral("><B><A HREF=_TCorigen_") + tc + QStringLiteral("_CpteOrigen_") + id
                           + QStringLiteral(">");
    QString celdas = td + QStringLiteral(">") + Texto(rs["fecha"].Value()) + QStringLiteral("</TD>")
                     + enlace + tc + QStringLiteral("</TD></B>") + enlace + id + QStringLiteral("</TD></B>")
                     + td + QStringLiteral(">") + Texto(rs["Cuenta"].Value()) + QStringLiteral("</TD>")
                     + td + QStringLiteral(">") + Texto(rs["Nombre"].Value()) + QStringLiteral("</TD>")
                     + td + QStringLiteral(" align=right> ") + Texto(rs.Fields(Columna(rs, QStringLiteral("Importe"), false)).Value())
                     + QStringLiteral("</TD>");
    for (const char* campo : {"IdVendedor", "Usuario", "Anulada"})
        celdas += td + QStringLiteral("> ") + Texto(gFunciones->ValorCampo(rs[campo].Value())) + QStringLiteral("</TD>");
    // The tenth cell shows the currency's description, looked up in TA_MONEDAS by its code. The
    // lookup is asked for once per row, so it adds to the cost of a long listing.
    if (!anulada) {
        const QString moneda = gFunciones->ValorCampo(rs["Moneda"].Value()).toString();
        celdas += td + QStringLiteral("> ")
                  + Texto(gDB->DatosTabla(QStringLiteral("TA_MONEDAS"), gFunciones->TextoSQL(moneda),
                                          QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8, {}, true, false))
                  + QStringLiteral("</TD>");
    }
    return celdas;
}

// Seven cells in the order of kTitulosDetalle, appended after the document's ten. The query also
// brings COSTO, which is not shown.
QString CeldasArticulo(const ado::Recordset& rs)
{
    QString celdas = QStringLiteral(" ");
    auto celda = [&](const vb::Variant& v) {
        celdas += QStringLiteral("<TD CLASS=TableRow2>") + Texto(v) + QStringLiteral("</TD>");
    };
    celda(rs["IdArticulo"].Value());
    celda(rs["Descripcion"].Value());
    celda(rs["IdUnidad"].Value());
    celda(rs["Cantidad"].Value());
    // The last "Importe" is the line's amount; reading by name alone would not tell it from the
    // document's.
    celda(rs.Fields(Columna(rs, QStringLiteral("Importe"), true)).Value());
    celda(rs["Total"].Value());
    celda(rs["AlicIVA"].Value());
    return celdas;
}

// These ten titles match the cells of CeldasDocumento one by one.
const char* const kTitulos[] = {
    "<TD CLASS=TableCaption> Fecha </TD>",       "<TD CLASS=TableCaption> Tc</TD>",
    "<TD CLASS=TableCaption> Numero</TD>",       "<TD CLASS=TableCaption> Cuenta </TD>",
    "<TD CLASS=TableCaption> Nombre </TD>",      "<TD CLASS=TableCaption align=right> Importe </TD>",
    "<TD CLASS=TableCaption> Vendedor</TD>",     "<TD CLASS=TableCaption> Usuario </TD>",
    "<TD CLASS=TableCaption> Anul </TD>",        "<TD CLASS=TableCaption> Moneda </TD>",
};
// Added after kTitulos only with ConDetalle, which makes 17 columns.
const char* const kTitulosDetalle[] = {
    "<TD CLASS=TableCaption> Articulo </TD>", "<TD CLASS=TableCaption> Descripcion </TD>",
    "<TD CLASS=TableCaption> Unidad </TD>",   "<TD CLASS=TableCaption> Cantidad </TD>",
    "<TD CLASS=TableCaption> Importe </TD>",  "<TD CLASS=TableCaption> Total </TD>",
    "<TD CLASS=TableCaption> Alic.Iva </TD>",
};

} // namespace

// Runs as a chain of steps of one routine: open the page, write head and titles, query, write the
// rows, close. Values shared between steps are declared outside them with a starting value, and
// that value is what the next step sees if the one before fails.
void clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const vb::Variant& Titulo,
                                 const FiltrosListadoComprobantes& f, bool ConDetalle)
{
    ArchivoPagina pagina;
    ado::Recordset rs;
    errores::Rutina r = RutinaGenerar();
    // Makes each written line a step of its own.
    auto linea = [&](const QString& texto) { return r.paso([&] { pagina.Linea(texto); }); };

    r.paso([&] { pagina.Abre(strNombreArchivo); });
    QStringList titulos;
    for (const char* t : kTitulos)
        titulos << QLatin1String(t);
    if (ConDetalle)
        for (const char* t : kTitulosDetalle)
            titulos << QLatin1String(t);
    EscribeCabeceraListado(r, pagina, getCabeceraHTML(QStringLiteral("DivaZere"), false), Titulo, titulos);

    QString sql;
    r.paso([&] { sql = ConsultaListado(FiltroListadoComprobantes(f), ConDetalle); });
    r.paso([&] { AbreLectura(sql, rs); });
    // A failed test goes on with the rows.
    bool vacio = false;
    // Both ends at once means that no row was read.
    r.paso([&] { vacio = rs.BOF() && rs.EOF_(); });
    if (!vacio && r.activa()) {
        r.paso([&] { rs.MoveFirst(); });
        RecorreFilas(r, rs, [&] {
            // Lets pending window events run before each row, so a long listing does not freeze
            // the program. Other handlers can therefore run while the recordset and page are open.
            r.paso([&] { vb::DoEvents(); });
            linea(QStringLiteral("<TR>"));
            // A failed test goes on with the annulled form, and then with the
            // article cells.
            bool anulada = true;
            r.paso([&] { anulada = gFunciones->ValorCampo(rs["Anulada"].Value()).toString().trimmed() == QLatin1String("1"); });
            // Cells are gathered first and written in one line. If CeldasDocumento fails this
            // stays empty and the row has no document cells; if CeldasArticulo fails the
            // document's cells are kept.
            QString celdas;
            // Annulled rows take TableRow2, the class that marks them out, and the others
            // TableRow3.
            r.paso([&] { celdas = CeldasDocumento(rs, anulada ? QStringLiteral("TableRow2") : QStringLiteral("TableRow3"), anulada); });
            if (!anulada) {
                bool articulos = true;
                // Asks for exactly "0", not merely something other than "1": a flag with neither
                // value gets the document's cells but no article cells.
                r.paso([&] {
                    articulos = ConDetalle
                                && gFunciones->ValorCampo(rs["Anulada"].Value()).toString().trimmed() == QLatin1String("0");
                });
                if (articulos)
                    r.paso([&] { celdas += CeldasArticulo(rs); });
            }
            linea(celdas + QStringLiteral("</TR>"));
        });
        linea(QStringLiteral("</TABLE>"));
    }
    linea(QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>"));
    r.paso([&] { pagina.Cierra(); });
    // Left early: the page ends where it stands.
    pagina.Cierra();
}
