/*
 * Builds the HTML page of one purchase request: a header table from its row in SOLICITUDPNL, then
 * a table of its articles from SOLICITUDPNLDET. Nearly all the work of GenerarSolicitud runs as
 * steps of one Rutina, which share the open page, the two recordsets and the request key. The
 * steps must keep their order, because the HTML of one line often finishes a row that the line
 * before left open. The small field readers turn a column into escaped text that can go straight
 * into a cell. InstalaSolicitudPNL puts the generator into the detail window's slot and supplies
 * the kit object it needs.
 */
#include "pages/detail/solicitud_pnl.h"

#include "pages/kit/bloque_titulo.h"
#include "pages/kit/cls_cons_cptes_vtas.h"
#include "pages/partes_pagina.h"

#include "common/pagina_html.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

// A value as the page shows it: Null writes nothing; escaped.
QString Texto(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : EscapaHTML(v.toString()); }
// Reads the column as it comes. The result is already escaped, so callers must not escape it
// again.
QString Campo(const ado::Recordset& rs, const char* nombre) { return Texto(rs[nombre].Value()); }
// Like Campo, but the value passes through ValorCampo before it becomes text. Used for the
// supplier, comment, user and commitment date.
QString Nulable(const ado::Recordset& rs, const char* nombre)
{
    return Texto(gFunciones->ValorCampo(rs[nombre].Value()));
}
// Drops the blanks around the stored text before escaping it; the article code and description are
// read this way.
QString Recortado(const ado::Recordset& rs, const char* nombre)
{
    // The value is read once and tested for Null and empty before toString, so a missing code or
    // description gives an empty cell.
    const vb::Variant v = rs[nombre].Value();
    return v.isNull() || v.isEmpty() ? QString() : EscapaHTML(v.toString().trimmed());
}

} // namespace

// Opens the file, writes the head and title, reads the request and, if it exists, its header and
// article lines, then closes the HTML. A request that is not found still gives a complete page
// with its title and no body.
void GenerarSolicitud(const clsConsCptesVtas& kit, const QString& Ruta, const QString& iTc, const QString& iSucursal,
                      const QString& iNumero, const QString& iLetra, bool /*EsVenta*/)
{
    ArchivoPagina pagina;
    ado::Recordset rs;
    ado::Recordset lineas;
    errores::Rutina r = RutinaGenerar();
    // The text is built inside the step, not before it. An error while reading a field is
    // therefore handled by the same routine as an error while writing, and a text that fails to
    // build writes nothing.
    auto linea = [&](const std::function<QString()>& texto) { return r.paso([&] { pagina.Linea(texto()); }); };
    // The request key is the three parts joined without separators: 0001, 00000123 and X give
    // 000100000123X. It goes through TextoSQL here because both queries set it between quotes.
    const QString numero = gFunciones->TextoSQL(iSucursal + iNumero + iLetra);

    r.paso([&] { pagina.Abre(Ruta); });
    linea([&] { return kit.getCabeceraHTML(QStringLiteral("BSC001CBTEdetalle"), false); });
    // The type goes into this title and into the header cell below. It is not part of either
    // query, so the number alone selects the request.
    EscribeBloqueTitulo(pagina, r, OrigenDescripcion::TA_COMPROBANTES, TituloSinDescripcion::CierraTabla, iTc,
                        iSucursal, iNumero, iLetra);
    // The lines below read ProveedorSug, Finalizada, FechaCarga, Comentario, Usuario and
    // FechaComprometido from this row. A further field on the page must also be added to this
    // column list.
    r.paso([&] {
        AbreLectura(QStringLiteral("SELECT ")
                        + QStringLiteral("NroSolicitud,FechaCarga,FechaComprometido,Usuario,Comentario,FechaOrdenCpra,"
                                         "ProveedorSug,UNegocio,Transmision,Finalizada,Modo")
                        + QStringLiteral(" FROM SOLICITUDPNL WHERE NROSOLICITUD='") + numero + QStringLiteral("'"),
                    rs);
    });
    // A failed test goes on with the supplier line.
    bool hay = true;
    // Right after opening, BOF is true only when the query returned no row.
    r.paso([&] { hay = !rs.BOF(); });
    // Once the routine has been left, the whole body is skipped, whatever the test above said.
    if (hay && r.activa()) {
        // Opens the header table and its first row, and leaves the row open for the next line to
        // close. The cell beside the caption stays empty; the suggested supplier goes into the one
        // after it.
        linea([&] {
            return QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>")
                   + QStringLiteral("<B>Sr/s.:</B></TD>")
                   + QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>")
                   + QStringLiteral("</TD>")
                   + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>")
                   + Nulable(rs, "ProveedorSug") + QStringLiteral("</TD>")
                   + QStringLiteral("<TD> </TD><TD class=TableCabeceraValor COLSPAN=14>") + QStringLiteral("<B>")
                   + EscapaHTML(iTc) + QStringLiteral(" ") + EscapaHTML(iSucursal + iNumero + iLetra)
                   + QStringLiteral("</B></TD>");
        });
        linea([] { return QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"); });
        // A failed test goes on with the line it guards.
        bool finalizada = true;
        // An empty mark counts as not finished and never reaches CBool, which is given a value
        // with some text in it.
        r.paso([&] {
            const vb::Variant v = gFunciones->ValorCampo(rs["Finalizada"].Value());
            finalizada = !v.toString().isEmpty() && vb::CBool(v);
        });
        if (finalizada)
            linea([] {
                return QStringLiteral("<TD CLASS=TableRow2 ALIGN=CENTER COLSPAN=6 NOWRAP>Comprobante FINALIZADO</TD></TR>");
            });
        // Address, town and postal code are captions with empty cells, as the request query brings
        // no such columns. FechaCarga is the one value filled in here. The empty cells keep their
        // COLSPAN so that the captions stay in place.
        linea([&] {
            return QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>")
                   + QStringLiteral("<B>Domicilio:</B></TD>")
                   + QStringLiteral("<TD  class=TableCabeceravalor COLSPAN=27 NOWRAP>") + QStringLiteral("</TD>")
                   + QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=8>")
                   + QStringLiteral("<B>Localidad:</B></TD>")
                   + QStringLiteral("<TD class=TableCabeceravalor COLSPAN=27 NOWRAP>") + QStringLiteral("</TD>")
                   + QStringLiteral("<TD  COLSPAN=4> </TD><TD class=TableCabeceraCaption COLSPAN=5>")
                   + QStringLiteral("<B>Cp.</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=4 NOWRAP>")
                   + QStringLiteral("</TD>")
                   + QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraCaption COLSPAN=11>")
                   + QStringLiteral("<B>Fecha:</B></TD>")
                   + QStringLiteral("<TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=5 NOWRAP>")
                   + Campo(rs, "FechaCarga") + QStringLiteral("</TD></TR>");
        });
        // The comment takes a row of its own. The row with the user is left open at the end, and
        // the telephone cell stays empty.
        linea([&] {
            return QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=15>")
                   + QStringLiteral("<B>Observaciones:</B></TD>")
                   + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>") + Nulable(rs, "Comentario")
                   + QStringLiteral("</B></TD>") + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=1><B>")
                   + QStringLiteral("</B></TD>")
                   + QStringLiteral("</TR><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=4>")
                   + QStringLiteral("<B>Usuario:</B></TD><TD COLSPAN=3> </TD>")
                   + QStringLiteral("<TD class=TableCabeceraValor COLSPAN=19>") + Nulable(rs, "Usuario")
                   + QStringLiteral("</TD>")
                   + QStringLiteral("<TD COLSPAN=8> </TD><TD class=TableCabeceraCaption COLSPAN=4>")
                   + QStringLiteral("<B>Tel:</B></TD><TD COLSPAN=3> </TD><TD class=TableCabeceraValor COLSPAN=6>")
                   + QStringLiteral("</TD><TD COLSPAN=3> </TD>");
        });
        // Adds the commitment date to the user row that the line above left open, and closes that
        // row.
        linea([&] {
            return QStringLiteral("<TD class=TableCabeceraCaption COLSPAN=7><B><I>Comprometido</I></B></TD>")
                   + QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=10 NOWRAP>")
                   + Nulable(rs, "FechaComprometido") + QStringLiteral("</FONT></TD></TR>");
        });
        linea([] { return QStringLiteral("</TABLE>"); });

        // With nolock the server takes no shared locks, so the page does not wait for someone
        // editing the request but may show changes not yet committed. No order is asked for, so
        // the articles appear as the server returns them.
        r.paso([&] {
            AbreLectura(QStringLiteral("SELECT ") + QStringLiteral("IDARTICULO,DESCRIPCION,UNIMED,CANTIDAD,PRECIO")
                            + QStringLiteral(" from SOLICITUDPNLDET  with(nolock) WHERE NroSolicitud='") + numero
                            + QStringLiteral("'"),
                        lineas);
        });
        // A failed test goes on with the first row and the heading.
        bool hayLineas = true;
        r.paso([&] { hayLineas = !lineas.BOF(); });
        if (hayLineas && r.activa()) {
            r.paso([&] { lineas.MoveFirst(); });
            // The five headings must match the five cells written for an article below, in number
            // and order. The column headed IMPORTE shows the field PRECIO.
            linea([] {
                return QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>")
                       + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>") + TablaAncha()
                       + QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>")
                       + QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>")
                       + QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>")
                       + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>")
                       + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>");
            });
            // The body only writes the current row and never moves the recordset; advancing is
            // left to RecorreFilas.
            RecorreFilas(r, lineas, [&] {
                linea([&] {
                    // The opening tag shared by the two number cells, quantity and price, which
                    // align right.
                    const QString derecha = QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>");
                    // Quantity and price are shown as the recordset gives them, with no number
                    // format applied here.
                    return QStringLiteral("<TR VALIGN=TOP>")
                           + QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>")
                           + Recortado(lineas, "IDARTICULO") + QStringLiteral("</TD>")
                           + QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>")
                           + Recortado(lineas, "DESCRIPCION") + QStringLiteral(" </TD>")
                           + QStringLiteral("<TD CLASS=TableROWDetalle>") + Campo(lineas, "UNIMED")
                           + QStringLiteral("</TD>") + derecha + Campo(lineas, "CANTIDAD") + QStringLiteral("</TD>")
                           + derecha + Campo(lineas, "PRECIO") + QStringLiteral("</TD>") + QStringLiteral("</TR>");
            });
            });
            linea([] { return QStringLiteral("</TABLE>"); });
        }
    }
    // Stands outside the test for a found request, so the HTML is also closed when there was no
    // row.
    linea([] { return QStringLiteral("</body></html>"); });
    // Closing as a step lets the routine handle an error in it. In a normal run the plain call
    // below closes the page a second time, so Cierra must accept a page already closed.
    r.paso([&] { pagina.Cierra(); });
    // Left early: the page ends where it stands.
    pagina.Cierra();
}

void InstalaSolicitudPNL(SeccionesDetalle& s)
{
    // The slot's signature has no kit, so a new one is made for each call; it lives until the page
    // is written. The lambda captures nothing and can outlive this function.
    s.GenerarSolicitud = [](const QString& Ruta, const QString& iTc, const QString& iSucursal, const QString& iNumero,
                            const QString& iLetra, bool EsVenta) {
        const clsConsCptesVtas kit;
        GenerarSolicitud(kit, Ruta, iTc, iSucursal, iNumero, iLetra, EsVenta);
    };
}
