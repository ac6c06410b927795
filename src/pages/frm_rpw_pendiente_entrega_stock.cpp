// The detail page of a stock document: date and deposit, its lines, the
// documents it applies and those that apply to it, its business unit. The
// application cells link the other document; such a link is never followed
// by the browser but opens that document in a window of its own.

#include "pages/frm_rpw_pendiente_entrega.h"

#include "common/pagina_html.h"
#include "pages/kit/bloque_titulo.h"
#include "pages/kit/nombres_enlace.h"
#include "pages/partes_pagina.h"
#include "platform/errors/rutina.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QUrl>

namespace {

// Evaluated during static initialisation, so TablaAncha() must not need a global of another source
// file.
const QString kTablaAncha = TablaAncha();
const QString kFilaVacia = QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");

// A column of the current row in the platform's default text form (Null
// reads empty), escaped for the page.
QString C(const ado::Recordset& rs, const QString& nombre)
{
    // Escapes here, so its result goes straight into the markup; wrapping it in H as well would
    // escape it twice. Where a value must be trimmed first, the code calls TextoCampo and H
    // itself.
    return EscapaHTML(TextoCampo(rs, nombre));
}
QString H(const QString& texto) { return EscapaHTML(texto); }

// One application row: type and number linking the other document, amount.
QString FilaAplicacion(const ado::Recordset& rs, const char* tc, const char* sucursal, const char* numero,
                       const char* letra, const char* id)
{
    // The column names are parameters because the two application queries name the other document
    // differently: one returns Tco_Origen and its companions, the other TC, Sucursal, Numero and
    // Letra. The amount is called Importe in both and is therefore fixed. The link built here is
    // the one AceptaNavegacion later takes apart with LeeEnlace, so the two formats must change
    // together.
    const QString destino = EnlaceDocumento(TextoCampo(rs, QLatin1String(tc)), TextoCampo(rs, QLatin1String(sucursal)),
                                            TextoCampo(rs, QLatin1String(numero)), TextoCampo(rs, QLatin1String(letra)));
    // Type and number lead to the same document. HREF is written without quotes, so the link text
    // must not contain a space, which would end the attribute.
    return QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") + destino
        + QStringLiteral(">") + C(rs, QLatin1String(tc)) + QStringLiteral("</TD>")
        + QStringLiteral("<TD CLASS=TableRowdETALLE><A HREF=") + destino + QStringLiteral(">")
        + C(rs, QLatin1String(id)) + QStringLiteral("</TD>")
        + QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>") + C(rs, QStringLiteral("Importe"))
        + QStringLiteral("</TD>") + QStringLiteral("</TR>");
}

// Opens a cell, a heading and a table with three column titles, matching the three cells of
// FilaAplicacion. The caller adds the rows and the closing </TABLE>. The title is inserted as
// markup, so its variable parts must come in escaped.
QString CabezaAplicaciones(const QString& titulo)
{
    return QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>")
        + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>") + titulo + QStringLiteral("</B>") + kTablaAncha
        + QStringLiteral("<TR VALIGN=TOP BGCOLOR=E0EFE0><TD CLASS=TableCABDetalle>TC</TD>")
        + QStringLiteral("<TD CLASS=TableCABDetalle>COMPROBANTE</TD>")
        + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN =RIGHT >IMPORTE</TD></TR>");
}

// Holds the one hook shared by the windows of this class. As a static inside a function it is
// created at the first call, so it can be set from start-up code without depending on
// initialisation order. It begins empty, which means the default window is used.
FrmRPW_PendienteEntrega::AbreDocumento& abreDocumento()
{
    static FrmRPW_PendienteEntrega::AbreDocumento hook;
    return hook;
}

} // namespace

// Returns the hook that was in place, so a caller can put it back afterwards. Passing an empty one
// restores the default behaviour.
FrmRPW_PendienteEntrega::AbreDocumento FrmRPW_PendienteEntrega::fijaAbreDocumento(AbreDocumento nuevo)
{
    // Copied before the assignment below, because abreDocumento() returns a reference to the very
    // object that is about to be overwritten.
    AbreDocumento anterior = abreDocumento();
    abreDocumento() = std::move(nuevo);
    return anterior;
}

// Decides whether the browser may go to an address. A document link is handled here, by the hook
// or by a new window, and refused to the browser, so the current page stays as it is. Other
// addresses are left to the base class.
bool FrmRPW_PendienteEntrega::AceptaNavegacion(const QUrl& destino)
{
    // Only the last part of the address is read, so that a folder whose name
    // holds a marker is not taken for a link.
    const ClaveEnlace clave = LeeEnlace(NombreEnlace(destino));
    if (clave.familia != FamiliaEnlace::Documento)
        return VentanaPagina::AceptaNavegacion(destino);
    const QString &tc = clave.tc, &sucursal = clave.sucursal, &numero = clave.numero, &letra = clave.letra;
    // A set hook takes the place of the window entirely: it receives the four parts of the key and
    // nothing else is opened.
    if (const AbreDocumento& abre = abreDocumento()) {
        abre(tc, sucursal, numero, letra);
    } else {
        auto* ventana = new FrmRPW_PendienteEntrega;
        // The window has no parent and no pointer to it is kept, so this attribute is what frees
        // it when the user closes it. For the same reason it has to live on the heap.
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        ventana->MostrarDetalleStock(tc, sucursal, numero, letra);
        ventana->show();
    }
    // False in both cases, with the hook or with the window: the link is a marker for this class,
    // not a page that could be loaded.
    return false;
}

// Prepares the page file, writes it and then shows it. The order matters because the last two
// steps share ArchivoHTML: one fills the file, the other navigates to it. Errors while writing are
// handled by the routine inside GenerarDetalleStock, errors around it by the one created here.
void FrmRPW_PendienteEntrega::MostrarDetalleStock(const QString& iTc, const QString& iSucursal,
                                                  const QString& iNumero, const QString& iLetra)
{
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("Mostrar"));
    });
    rutina.paso([&] { PreparaPagina(QStringLiteral("FrmRPW_DetalleStock.htm")); });
    rutina.paso([&] { GenerarDetalleStock(ArchivoHTML, iTc, iSucursal, iNumero, iLetra); });
    // The navigation runs in a silent routine nested in the step, so a failure to display the page
    // is kept apart from the TrataError handler of the outer routine.
    rutina.paso([&] { errores::Rutina::silenciosa().paso([&] { NavegarPagina(ArchivoHTML); }); });
}

// Builds the page in one pass from five reads: the name of the document type, the header, the
// lines, the documents this one applies and those that apply it. The header read decides whether
// the middle of the page is written at all, and its recordset stays on its first row until the
// business unit is printed at the end. Each table is opened and closed just when its read returned
// rows.
void FrmRPW_PendienteEntrega::GenerarDetalleStock(const QString& Archivo, const QString& iTc,
                                                  const QString& iSucursal, const QString& iNumero,
                                                  const QString& iLetra)
{
    // Two forms of the same number. This one is joined without spaces to compare with
    // IDCOMPROBANTE, for example "000100001234A"; numeroVisible shows "000100001234 A" and is
    // already escaped, so it belongs in the markup and not in a query.
    const QString clave = iSucursal + iNumero + iLetra;
    const QString numeroVisible = H(iSucursal) + H(iNumero) + QStringLiteral(" ") + H(iLetra);
    ArchivoPagina pagina;
    ado::Recordset rs0, rs1, rs2, rs3, rs4;
    bool sinStock = false;

    // The file stays open across the error dialog, so that a retry or a
    // continue writes on; it is closed once, at the end or on leaving.
    errores::Rutina rutina = RutinaGenerar();
    auto abre = [](QString sql, ado::Recordset& rs) { AbreLectura(std::move(sql), rs); };
    rutina.paso([&] {
        IniciaPagina(pagina, Archivo);
    });
    rutina.paso([&] {
        pagina.Linea(LineaEmpresaYFecha());
    });
    rutina.paso([&] {
        // The nolock hint, here and in the other reads, keeps the page from waiting on users who
        // are saving, at the price that it may show data not yet committed.
        abre(QStringLiteral("SELECT DESCRIPCION FROM TA_COMPROBANTES  with(nolock) WHERE CODIGO='")
                 + gFunciones->TextoSQL(iTc) + QStringLiteral("'"),
             rs0);
        const QString inicio = kTablaAncha + kFilaVacia
            + QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U>");
        const QString detallado = QStringLiteral("</U></I></B></FONT></TD>")
            + QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>")
            + QStringLiteral("<TD ALIGN=CENTER COLSPAN=76><FONT SIZE=2 FACE=' Garamond '>(Detallado)</FONT></TD>");
        // The title uses the name of the document type when TA_COMPROBANTES has it, and otherwise
        // falls back to the bare code, so the page has a heading either way.
        if (!rs0.BOF())
            pagina.Linea(inicio + C(rs0, QStringLiteral("Descripcion")) + QStringLiteral(" - ") + numeroVisible + detallado
                         + QStringLiteral("<TD><FONT SIZE=1>&nbsp;</FONT></TD></TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD>")
                         + QStringLiteral("</TR><TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>"));
        else
            pagina.Linea(inicio + H(iTc) + QStringLiteral(" ") + numeroVisible + detallado + QStringLiteral("</TR></TABLE>"));
    });
    rutina.paso([&] {
        // The query gives one row per stock line, but the page takes date, deposit and business
        // unit from the first. The outer joins keep a document whose deposit or unit has no entry
        // in its table. IDDEPOSITO carries its table name because both joined tables have that
        // column, and the two descriptions get aliases so they can be read by name.
        abre(QStringLiteral("SELECT ")
                 + QStringLiteral("TC, IDCOMPROBANTE, FECHA,CUENTAPROVEEDOR,IDCOMPLEMENTO, CONTROLADOPOR, UNEGOCIO, V_TA_UnidadNegocio.descripcion as unegociodescripcion,V_MV_STOCK.IDDEPOSITO,V_TA_DEPOSITO.DESCRIPCION AS DESCDEP")
                 + QStringLiteral(" FROM V_MV_STOCK  with(nolock) LEFT OUTER JOIN ")
                 + QStringLiteral("V_TA_DEPOSITO ON V_MV_STOCK.IDDEPOSITO = V_TA_DEPOSITO.IDDEPOSITO LEFT OUTER JOIN ")
                 + QStringLiteral("V_TA_UnidadNegocio ON V_MV_STOCK.UNEGOCIO = V_TA_UnidadNegocio.Codigo ")
                 + QStringLiteral("WHERE TC='") + gFunciones->TextoSQL(iTc, 4) + QStringLiteral("' and idcomprobante='")
                 + gFunciones->TextoSQL(clave) + QStringLiteral("'"),
             rs1);
        // No stock rows means no detail: the page then consists of the company line, the title and
        // the closing tags, and the remaining three queries are not run.
        if (rs1.BOF())
            sinStock = true;
    });
    if (!sinStock && rutina.activa()) {
        rutina.paso([&] {
            pagina.Linea(QStringLiteral("<TABLE><TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>")
                         + QStringLiteral("<B>FECHA: </B></TD>")
                         + QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>")
                         + C(rs1, QStringLiteral("fecha")) + QStringLiteral("</TD>")
                         + QStringLiteral("<TR VALIGN=TOP><TD class=TableCabeceraCaption COLSPAN=5>")
                         + QStringLiteral("<B>DEPOSITO: </B></TD>")
                         + QStringLiteral("<TD COLSPAN=2> </TD><TD class=TableCabeceraValor COLSPAN=27 NOWRAP>")
                         + C(rs1, QStringLiteral("IdDeposito")) + QStringLiteral(" - ") + C(rs1, QStringLiteral("DESCDEP"))
                         + QStringLiteral("</TD>"));
            pagina.Linea(QStringLiteral("<TD class=TableCabeceraValor ALIGN=CENTER COLSPAN=6 NOWRAP></TD></TR>"));
            pagina.Linea(QStringLiteral("</TABLE>"));
        });
        rutina.paso([&] {
            // Reads the lines by the same key as the header. There is no filter on quantity, so
            // lines with zero are listed too, unlike on the delivery order.
            abre(QStringLiteral("SELECT ") + QStringLiteral("IDARTICULO,DESCRIPCION,IDUNIDAD,CANTIDAD,COSTO,PRECIOVENTA, ANULADO ")
                     + QStringLiteral(" from V_MV_STOCK  with(nolock) WHERE TC='") + gFunciones->TextoSQL(iTc, 4)
                     + QStringLiteral("' and idcomprobante='") + gFunciones->TextoSQL(clave) + QStringLiteral("'"),
                 rs2);
        });
        if (rutina.activa() && !rs2.BOF()) {
            rutina.paso([&] {
                // Only the first line says whether the document is annulled.
                const vb::Variant anulado = rs2[QStringLiteral("Anulado")].Value();
                // Null and empty are ruled out before the conversion, so a flag that was not
                // filled in counts as not annulled. The order of the tests matters, since toBool
                // must not see a Null.
                if (!anulado.isNull() && !anulado.isEmpty() && anulado.toBool())
                    pagina.Linea(QStringLiteral("<BR> **** ESTE COMPROBANTE SE ENCUENTRA ANULADO **** <BR>"));
                // Five headings for the five cells written in the loop. The column headed IMPORTE
                // shows PRECIOVENTA as stored, not multiplied by the quantity.
                pagina.Linea(QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=2> </TD><TD COLSPAN=60 ROWSPAN=61><br>")
                             + QStringLiteral("<FONT SIZE=1 FACE=' Times New Roman '><B>INSUMOS</B>") + kTablaAncha
                             + QStringLiteral("<TR VALIGN=TOP BGCOLOR=aeaaea><TD CLASS=TableCABDetalle>CODIGO</TD>")
                             + QStringLiteral("<TD CLASS=TableCABDetalle>DESCRIPCION</TD>")
                             + QStringLiteral("<TD CLASS=TableCABDetalle >UNIDAD</TD>")
                             + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=right >CANTIDAD</TD>")
                             + QStringLiteral("<TD CLASS=TableCABDetalle ALIGN=RIGHT >IMPORTE</TD></TR>"));
            });
            while (rutina.activa() && !rs2.EOF_()) {
                rutina.paso([&] {
                    pagina.Linea(QStringLiteral("<TR VALIGN=TOP>") + QStringLiteral("<TD CLASS=TableROWDetalle>   <font color=BLACK>")
                                 + H(TextoCampo(rs2, QStringLiteral("IdArticulo")).trimmed())
                                 + QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableROWDetalle> <font color=BLACK>")
                                 + H(TextoCampo(rs2, QStringLiteral("Descripcion")).trimmed())
                                 + QStringLiteral(" </TD>") + QStringLiteral("<TD CLASS=TableROWDetalle>")
                                 + C(rs2, QStringLiteral("IdUnidad")) + QStringLiteral("</TD>")
                                 + QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>") + C(rs2, QStringLiteral("Cantidad"))
                                 + QStringLiteral("</TD>") + QStringLiteral("<TD CLASS=TableROWDetalle ALIGN=RIGHT  NOWRAP>")
                                 + C(rs2, QStringLiteral("PRECIOVENTA")) + QStringLiteral("</TD>") + QStringLiteral("</TR>"));
                });
                // A separate step, so that continuing after a line that failed moves on to the
                // next one instead of meeting the same record again.
                rutina.paso([&] { rs2.MoveNext(); });
            }
            rutina.paso([&] { pagina.Linea(QStringLiteral("</TABLE>")); });
        }
        rutina.paso([&] {
            // Here the document is the one that applies, so it is searched by the plain columns
            // and the *_ORIGEN columns name what it applies to. If a row joins RE 1 to origin FC
            // 7, the page of RE 1 lists FC 7 in this table, and the page of FC 7 lists RE 1 in the
            // next.
            abre(QStringLiteral("SELECT ")
                     + QStringLiteral("TCO_ORIGEN,SUCURSAL_ORIGEN,NUMERO_ORIGEN,LETRA_ORIGEN,IDCOMPROBANTE_ORIGEN, IMPORTE")
                     + QStringLiteral(" from MV_APLICACION  with(nolock) WHERE TC='") + gFunciones->TextoSQL(iTc, 4)
                     + QStringLiteral("' and SUCURSAL='") + gFunciones->TextoSQL(iSucursal, 4)
                     + QStringLiteral("' and NUMERO='") + gFunciones->TextoSQL(iNumero, 8)
                     + QStringLiteral("' and LETRA='") + gFunciones->TextoSQL(iLetra, 4) + QStringLiteral("'"),
                 rs3);
        });
        // Without rows the heading is left out as well, so no empty table appears.
        if (rutina.activa() && !rs3.BOF()) {
            rutina.paso([&] {
                pagina.Linea(CabezaAplicaciones(QStringLiteral("COMPROBANTES APLICADOS POR ") + H(iTc) + QStringLiteral(" ")
                                                + numeroVisible));
            });
            while (rutina.activa() && !rs3.EOF_()) {
                rutina.paso([&] {
                    pagina.Linea(FilaAplicacion(rs3, "Tco_Origen", "Sucursal_Origen", "Numero_Origen", "Letra_Origen",
                                                "IDCOMPROBANTE_ORIGEN"));
                });
                rutina.paso([&] { rs3.MoveNext(); });
            }
            rutina.paso([&] { pagina.Linea(QStringLiteral("</TABLE>")); });
        }
        rutina.paso([&] {
            // The same table read in the other direction: the document is searched as the origin,
            // through its joined number, and the plain columns give the documents that apply to
            // it.
            abre(QStringLiteral("SELECT ") + QStringLiteral("TC,sucursal,numero,letra,IDCOMPROBANTE, IMPORTE")
                     + QStringLiteral(" from MV_Aplicacion  with(nolock) WHERE TCo_origen='") + gFunciones->TextoSQL(iTc, 4)
                     + QStringLiteral("' and idcomprobante_origen='") + gFunciones->TextoSQL(clave) + QStringLiteral("'"),
                 rs4);
        });
        if (rutina.activa() && !rs4.BOF()) {
            rutina.paso([&] {
                pagina.Linea(CabezaAplicaciones(QStringLiteral("COMPROBANTES QUE APLICAN A ") + H(iTc) + QStringLiteral(" ")
                                                + numeroVisible));
            });
            while (rutina.activa() && !rs4.EOF_()) {
                // The plain names are passed here, so the links lead to the applying document and
                // not back to the current one.
                rutina.paso([&] { pagina.Linea(FilaAplicacion(rs4, "TC", "Sucursal", "Numero", "Letra", "IdComprobante")); });
                rutina.paso([&] { rs4.MoveNext(); });
            }
            rutina.paso([&] { pagina.Linea(QStringLiteral("</TABLE>")); });
        }
        rutina.paso([&] {
            // Returns to rs1, which has not been advanced since the header. It must therefore not
            // be closed or reused by the steps in between.
            pagina.Linea(QStringLiteral("<br> <HR NOSHADE> <font size=2 FACE=' Tahoma ' color=ff000e><b>  Unidad de negocio:  ")
                         + C(rs1, QStringLiteral("UNegocio")) + QStringLiteral(" - ")
                         + C(rs1, QStringLiteral("unegociodescripcion")) + QStringLiteral("</b></font>"));
        });
    }
    rutina.paso([&] { pagina.Linea(QStringLiteral("</body></html>")); });
    // Outside the steps, so the file is released even if the user left the routine halfway.
    pagina.Cierra();
    // The list holds pointers because the recordsets themselves would be copied into it, and the
    // originals are the ones to close. Without stock, rs2, rs3 and rs4 arrive here unopened, which
    // CierraRecordset has to accept.
    for (ado::Recordset* rs : {&rs0, &rs1, &rs2, &rs3, &rs4})
        gDB->CierraRecordset(*rs);
}
