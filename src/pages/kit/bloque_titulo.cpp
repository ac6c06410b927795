/*
 * Writes two HTML lines into a page the caller has already opened: a table with the company name
 * and date, then one with the document's title. EscribeBloqueTitulo drives it. It writes the first
 * line, queries the type's description, and lets the result choose the title text and whether the
 * title table is closed. The two Linea... builders only return text, so page and database access
 * stay inside the routine's steps.
 */
#include "pages/kit/bloque_titulo.h"

#include "common/pagina_html.h"
#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

namespace {

// Both lines begin with this tag, so each opens a table of its own.
const QString kTabla = QStringLiteral("<TABLE ALIGN=BLEEDLEFT WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>");

} // namespace

// The name cell spans two rows, which is why an empty second row follows. Only the configured name
// is escaped.
QString LineaEmpresaYFecha()
{
    return kTabla + QStringLiteral("<TR VALIGN=TOP>")
        + QStringLiteral("<TD COLSPAN=40 ROWSPAN=2 NOWRAP><FONT SIZE=4 COLOR=0000FF FACE=' Times New Roman '><B><I>")
        + EscapaHTML(Cfg(QStringLiteral("NOMBRE"), QStringLiteral("DATOS")))
        + QStringLiteral("</I></B></FONT></TD> ") + QStringLiteral("<TD COLSPAN=15> </TD>")
        + QStringLiteral("<TD COLSPAN=10><FONT SIZE=1 FACE=' Times New Roman'><I>Fecha</I></FONT></TD>")
        + QStringLiteral("<TD> </TD> ")
        + QStringLiteral("<TD COLSPAN=7 NOWRAP><FONT SIZE=2 FACE=' Times New Roman'><I>")
        + vb::Format(vb::Variant::Fecha(vb::SerialDesde(HoyPagina())), QStringLiteral("Short Date"))
        + QStringLiteral("</I></FONT></TD> ") + QStringLiteral("</TR> ") + QStringLiteral("<TR VALIGN=TOP> ")
        + QStringLiteral("</TR> </TABLE>");
}

namespace {

// titulo goes in as it comes, so the caller must escape it first. The table is 77 columns wide:
// the open form fills the grey row with 76 + 1 cells, adds two blank rows and leaves the table
// open for whatever is written next.
QString LineaTitulo(const QString& titulo, bool cierraTabla)
{
    QString linea = kTabla + QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>")
        + QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>")
        + titulo + QStringLiteral("</U></I></B></FONT></TD>")
        + QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>")
        + QStringLiteral("<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");
    if (cierraTabla)
        return linea + QStringLiteral("</TR></TABLE>");
    return linea
        + QStringLiteral("<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>")
        + QStringLiteral("</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
}

} // namespace

void EscribeBloqueTitulo(ArchivoPagina& pagina, errores::Rutina& rutina, OrigenDescripcion origen,
                         TituloSinDescripcion forma, const QString& iTc, const QString& iSucursal,
                         const QString& iNumero, const QString& iLetra)
{
    // Declared outside the steps because one step opens it and later ones read it.
    ado::Recordset rs;
    rutina.paso([&] { pagina.Linea(LineaEmpresaYFecha()); });
    rutina.paso([&] {
        // The code goes in as a literal without width: a width would align
        // digit codes to the right.
        QString sql = QStringLiteral("SELECT DESCRIPCION FROM ")
            + (origen == OrigenDescripcion::TA_COMPROBANTES ? QStringLiteral("TA_COMPROBANTES")
                                                            : QStringLiteral("V_TA_CPTE"))
            + QStringLiteral("  with(nolock) WHERE CODIGO='") + gFunciones->TextoSQL(iTc) + QStringLiteral("'");
        // Forward-only and read-only is enough, since at most the first row is read.
        gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    // With "0001", "00000012" and "A" this gives "000100000012 A". The title is then "FC
    // 000100000012 A" without a description, or the description, " - " and the same key with one.
    const QString clave = EscapaHTML(iSucursal) + EscapaHTML(iNumero) + QStringLiteral(" ") + EscapaHTML(iLetra);
    // A failed test goes on with the form that needs no row.
    bool vacio = true;
    rutina.paso([&] { vacio = rs.BOF(); });
    if (vacio) {
        rutina.paso([&] {
            pagina.Linea(LineaTitulo(EscapaHTML(iTc) + QStringLiteral(" ") + clave,
                                     forma == TituloSinDescripcion::CierraTabla));
        });
    } else {
        // Stays empty if the read fails, and the title then starts at " - ".
        QString descripcion;
        rutina.paso([&] { descripcion = gFunciones->ValorCampo(rs[QStringLiteral("Descripcion")].Value()).toString(); });
        // A found description leaves the table open whatever forma says.
        rutina.paso([&] { pagina.Linea(LineaTitulo(EscapaHTML(descripcion) + QStringLiteral(" - ") + clave, false)); });
    }
}
