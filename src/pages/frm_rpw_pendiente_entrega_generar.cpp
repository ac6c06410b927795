// The delivery page: the delivery order of one complement (its stock lines,
// with the bar code of the document key) or the pending deliveries (the print
// rows this station wrote). Every value from the database is HTML-escaped.

#include "pages/codigo_barras.h"
#include "pages/frm_rpw_pendiente_entrega.h"
#include "pages/kit/bloque_titulo.h"
#include "pages/partes_pagina.h"

#include "common/formatos.h"
#include "common/pagina_html.h"
#include "data/db_dll.h"
#include "platform/errors/rutina.h"
#include "platform/vb/format.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QFileInfo>

namespace {

// Built during static initialisation, before the page code runs, so TablaAncha() must not depend
// on a global of another source file that may not be constructed yet.
const QString kTablaTitulo = TablaAncha();
const QString kFilaVacia = QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>");
// The title cell spans two rows, so after closing its own row this adds an empty one for the span
// to fall into, then a grey row. Both titles end with it; neither </TABLE> nor the rule is
// included, because the two modes close the table at different points.
const QString kCierreTitulo = QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>")
    + QStringLiteral("</TR>");

// A column of the current row as text (Null reads empty), escaped.
QString Campo(const ado::Recordset& rs, const QString& nombre) { return TextoCampo(rs, nombre); }
// Reads a column by position, for a query that returns two columns of the same name, where a
// lookup by name cannot tell them apart. The text comes back unescaped, so the caller passes it
// through H.
QString CampoEn(const ado::Recordset& rs, long indice)
{
    return gFunciones->ValorCampo(rs.Fields(indice).Value()).toString();
}
// Applied once, at the point where a text enters the markup. A second pass would turn the "&" of
// an entity into "&amp;" and show the entity itself on the page.
QString H(const QString& texto) { return EscapaHTML(texto); }

// The value goes in as markup, exactly as given, so the caller must already have escaped it. The
// same holds for CeldaDerecha.
QString Celda(const QString& clase, const QString& valor)
{
    return QStringLiteral("<TD class='") + clase + QStringLiteral("'>") + valor + QStringLiteral("</TD>");
}
QString CeldaDerecha(const QString& clase, const QString& valor)
{
    return QStringLiteral("<TD align='right' class='") + clase + QStringLiteral("'>") + valor
        + QStringLiteral("</TD>");
}
// Line quantities and totals both pass through here, which keeps their decimals alike. The
// argument is text, so a computed amount is turned into a string first.
QString Cantidad(const QString& texto) { return FmtMoneda(texto, kDecimalesConfig, false); }

// Alternates the row style in place: "TableRow" becomes "TableRow2", and whatever else the
// variable holds, an empty text included, becomes "TableRow". The style sheet of the page
// therefore needs both classes.
void CambiaClase(QString& clase)
{
    clase = clase.compare(QLatin1String("TableRow"), Qt::CaseInsensitive) == 0 ? QStringLiteral("TableRow2")
                                                                              : QStringLiteral("TableRow");
}

// "code-description" of a stock motive or deposit; empty without a code.
QString CodigoYDescripcion(const QString& codigo, const QString& tabla, const QString& columna)
{
    // The trimmed code serves both as the search key and as the visible prefix: " 3 " is looked up
    // as "3" and gives "3-" followed by the description. A blank code returns before the database
    // is asked. The result is not escaped.
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    return c + QStringLiteral("-")
        + gDB->DatosTabla(tabla, c, QStringLiteral("Descripcion"), columna, 8, QString(), true, false).toString();
}

} // namespace

// Writes the page from top to bottom in one pass: company line, title, then either the pending
// rows or the stock lines with their totals, then the closing tags. Each stage is a step of the
// error routine, and the steps share the locals below by reference. EsPendientes picks the title,
// the query and the table; IdComplemento matters just for the delivery order, where it goes into
// the title, the bar code and the filter.
void FrmRPW_PendienteEntrega::Generar(const QString& Archivo, const QString& iTc, const QString& iSucursal,
                                      const QString& iNumero, const QString& iLetra, bool EsPendientes,
                                      const QString& IdComplemento)
{
    ArchivoPagina pagina;
    ado::Recordset rs;
    QString ClaseFila;
    vb::Moneda TotalEntradas, TotalSalidas;
    QString TextoMotivo, ControladoPor;
    // Set by the step that tests the query and read by both branches, so that an empty result
    // skips the tables yet still reaches the closing tags and the clean-up.
    bool sinDatos = false;

    // The file stays open across the error dialog, so that a retry or a
    // continue writes on; it is closed once, at the end or on leaving.
    errores::Rutina rutina = RutinaGenerar();
    // Has to come first, as the later steps write through pagina.
    rutina.paso([&] {
        IniciaPagina(pagina, Archivo);
    });
    rutina.paso([&] {
        pagina.Linea(LineaEmpresaYFecha() + QStringLiteral("</BR>"));
    });
    if (EsPendientes) {
        rutina.paso([&] {
            // The number is shown with branch and number joined and the letter apart: type "RE",
            // branch "0001", number "00001234" and letter "A" read "RE 000100001234 A". This title
            // table is closed at once, whereas the delivery order keeps its own open for the bar
            // code row.
            pagina.Linea(kTablaTitulo + kFilaVacia
                         + QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U> PENDIENTES DE ENTREGA - ")
                         + H(iTc) + QStringLiteral(" ") + H(iSucursal) + H(iNumero) + QStringLiteral(" ") + H(iLetra)
                         + QStringLiteral("</U></I></B></FONT></TD>") + kCierreTitulo);
            pagina.Linea(QStringLiteral("</TABLE><HR>"));
        });
    } else {
        rutina.paso([&] {
            pagina.Linea(kTablaTitulo + kFilaVacia
                         + QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U> ORDEN DE ENTREGA - ")
                         + H(iTc) + QStringLiteral(" ") + H(iSucursal) + H(iNumero) + QStringLiteral(" ") + H(iLetra)
                         + QStringLiteral(" / ") + H(IdComplemento) + QStringLiteral("</U></I></B></FONT></TD>")
                         + kCierreTitulo);
            pagina.Linea(QStringLiteral("<br />"));
        });
        // The key joins type, number and complement without separators, the complement padded to
        // at least two digits: "RE", "0001", "00001234", "A" and "3" give "RE000100001234A03". The
        // padding keeps the length of the key the same for complements 1 to 99. This step also
        // closes the title table opened by the step before.
        rutina.paso([&] {
            // The key drawn as a Code 39 picture beside the page (no bar-code
            // font is installed), and written under it.
            const QString clave = iTc.trimmed() + iSucursal + iNumero + iLetra
                + vb::Format(vb::Variant(IdComplemento.trimmed()), QStringLiteral("00"));
            // The picture goes into the folder of the page itself, because the IMG tag below names
            // the bare file and the browser resolves it against the address of the page.
            const QString imagen = QFileInfo(Archivo).absolutePath() + QLatin1Char('/') + NombreImagenCodigo();
            // The asterisk is the start and stop character of Code 39. It is added here for the
            // readable text, while EscribeCodigo39 receives the bare key.
            const QString texto = QStringLiteral("*") + H(clave) + QStringLiteral("*");
            QString celda = texto;
            // If the picture cannot be written, the cell keeps the plain text, so the document can
            // still be identified by its key.
            if (EscribeCodigo39(clave, imagen))
                celda = QStringLiteral("<IMG SRC='") + NombreImagenCodigo() + QStringLiteral("' ALT='") + texto
                    + QStringLiteral("'><BR>") + texto;
            pagina.Linea(QStringLiteral("<TR><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2 style='font-size: 20; font-color: black;'>")
                         + celda + QStringLiteral("</TD></TR>"));
            pagina.Linea(QStringLiteral("</TABLE><HR>"));
        });
    }
    // Sets the style of the first data row; CambiaClase alternates from here.
    rutina.paso([&] { ClaseFila = QStringLiteral("TableRow"); });

    // The print rows of this station (pending deliveries) or the stock lines
    // of the complement (delivery order).
    rutina.paso([&] {
        // Both queries find the document by its type and by branch, number and letter joined,
        // which is how IDCOMPROBANTE is compared. In the pending query the condition on
        // Aux_MV_Cpte.USUARIO discards the rows the outer join left without a partner, so a
        // document with no print rows for this station gives no result. In the delivery query the
        // outer joins keep a line that lacks an account, motive or address, and CANTIDAD<>0 drops
        // zero and Null quantities. More than one MA_CUENTASADIC row for an account would repeat
        // its lines and inflate the totals.
        QString sql = EsPendientes
            ? QStringLiteral("SELECT V_MV_Cpte.TC, V_MV_Cpte.IDCOMPROBANTE, V_MV_Cpte.CUENTA, V_MV_Cpte.NOMBRE, V_MV_Cpte.DOMICILIO, V_MV_Cpte.TELEFONO, V_MV_Cpte.LOCALIDAD,Aux_MV_Cpte.COLUMNA1, Aux_MV_Cpte.COLUMNA2, Aux_MV_Cpte.COLUMNA3")
                  + QStringLiteral(" FROM V_MV_Cpte LEFT OUTER JOIN Aux_MV_Cpte ON V_MV_Cpte.TC = Aux_MV_Cpte.TC AND V_MV_Cpte.IDCOMPROBANTE = Aux_MV_Cpte.IDCOMPROBANTE ")
                  + QStringLiteral(" Where V_MV_Cpte.TC='") + gFunciones->TextoSQL(iTc, 4)
                  + QStringLiteral("' AND V_MV_Cpte.IDCOMPROBANTE='") + gFunciones->TextoSQL(iSucursal + iNumero + iLetra)
                  + QStringLiteral("' AND Aux_MV_Cpte.USUARIO='") + gFunciones->TextoSQL(ClaveEstacionPaginas())
                  + QStringLiteral("' ") + QStringLiteral(" ORDER BY V_MV_Cpte.CUENTA ASC")
            : QStringLiteral("SELECT V_MV_Stock.TC, V_MV_Stock.IDCOMPROBANTE, V_MV_Stock.FECHA, V_MV_Stock.IDArticulo, V_MV_Stock.Descripcion as DescArticulo, V_MV_Stock.Cantidad, V_MV_Stock.CuentaProveedor, V_MV_Stock.NroSerie, V_MV_Stock.NroLote, V_MV_Stock.IdDeposito, V_MV_Stock.IdMotivoStock, V_MV_Stock.ControladoPor, V_MV_Stock.TC_Origen, V_MV_Stock.IdComprobante_Origen, ")
                  + QStringLiteral(" V_TA_MotivoStock.Descripcion , MA_CUENTAS.Descripcion, MA_CUENTASADIC.CALLE, MA_CUENTASADIC.Numero, MA_CUENTASADIC.Localidad ")
                  + QStringLiteral(" FROM V_MV_Stock LEFT OUTER JOIN MA_CUENTAS ON V_MV_Stock.CuentaProveedor = MA_CUENTAS.CODIGO ")
                  + QStringLiteral(" LEFT OUTER JOIN V_TA_MotivoStock ON V_MV_Stock.IdMotivoStock = V_TA_MotivoStock.IdMotivoStock ")
                  + QStringLiteral(" LEFT OUTER JOIN MA_CUENTASADIC ON MA_CUENTAS.CODIGO = MA_CUENTASADIC.CODIGO ")
                  + QStringLiteral(" WHERE V_MV_Stock.TC='") + gFunciones->TextoSQL(iTc, 4)
                  + QStringLiteral("' AND V_MV_Stock.IDCOMPROBANTE='") + gFunciones->TextoSQL(iSucursal + iNumero + iLetra)
                  + QStringLiteral("' AND V_MV_STOCK.IdComplemento='") + gFunciones->TextoSQL(IdComplemento)
                  + QStringLiteral("' and v_MV_STOCK.CANTIDAD<>0");
        // A forward-only, read-only cursor is enough because the rows are walked once. Nothing
        // below may move back, so the header has to be written while the first row is current.
        gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    });
    rutina.paso([&] {
        // Straight after opening, BOF is true just when there are no rows. The test is of no use
        // later, once the cursor has moved.
        if (rs.BOF()) {
            sinDatos = true;
            pagina.Linea(QStringLiteral("SIN DATOS"));
        }
    });

    if (EsPendientes) {
        if (!sinDatos && rutina.activa()) {
            // The customer's data repeats on each joined row, so the header takes it from the
            // first one. It does not advance the cursor: the loop below starts on that same row,
            // and its print columns are not lost.
            rutina.paso([&] {
                pagina.Linea(QStringLiteral("<TABLE WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>"));
                pagina.Linea(QStringLiteral("<TR><TD class='TableNormal'>") + H(Campo(rs, QStringLiteral("NOMBRE")))
                             + QStringLiteral("</TD><TD class='TableNormal'></TD><TD class='TableNormal'></TD><TD class='TableNormal'>")
                             + H(Campo(rs, QStringLiteral("TELEFONO"))) + QStringLiteral("</TD></TR>"));
                pagina.Linea(QStringLiteral("<TR><TD class='TableNormal'>") + H(Campo(rs, QStringLiteral("TC")))
                             + QStringLiteral(" ") + H(Campo(rs, QStringLiteral("IDCOMPROBANTE")))
                             + QStringLiteral("</TD><TD class='TableNormal'>") + H(Campo(rs, QStringLiteral("DOMICILIO")))
                             + QStringLiteral("</TD><TD class='TableNormal'>") + H(Campo(rs, QStringLiteral("LOCALIDAD")))
                             + QStringLiteral("</TD><TD class='TableNormal'></TD></TR>"));
                pagina.Linea(QStringLiteral("</TABLE>"));
                pagina.Linea(QStringLiteral("</BR>"));
                pagina.Linea(QStringLiteral("<TABLE WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=1 style='border-collapse: collapse;'>"));
                pagina.Linea(QStringLiteral("<TR><TD class='TableTitulo'>CODIGO</TD><TD class='TableTitulo'>DESCRIPCION</TD><TD class='TableTitulo'>CANTIDAD</TD></TR>"));
            });
            // The routine is tested as well as the end of the data. Once the user leaves the
            // routine the row is no longer advanced, and a loop waiting for EOF alone would not
            // end.
            while (rutina.activa() && !rs.EOF_()) {
                rutina.paso([&] {
                    pagina.Linea(QStringLiteral("<TR>"));
                    pagina.Linea(Celda(ClaseFila, H(Campo(rs, QStringLiteral("COLUMNA1")).trimmed())));
                    pagina.Linea(Celda(ClaseFila, H(Campo(rs, QStringLiteral("COLUMNA2")).trimmed())));
                    pagina.Linea(CeldaDerecha(ClaseFila, H(Cantidad(Campo(rs, QStringLiteral("COLUMNA3"))))));
                    pagina.Linea(QStringLiteral("</TR>"));
                });
                rutina.paso([&] { CambiaClase(ClaseFila); });
                // Advancing is a step of its own, apart from writing the row, so continuing after
                // a failed row goes on to the next one, and retrying the row does not skip a
                // record.
                rutina.paso([&] { rs.MoveNext(); });
            }
            rutina.paso([&] { pagina.Linea(QStringLiteral("</TABLE>")); });
        }
    } else {
        if (!sinDatos && rutina.activa()) {
            rutina.paso([&] {
                // The motive comes from the first line and stands for the whole complement. It is
                // resolved before the header step, which prints it.
                TextoMotivo = CodigoYDescripcion(Campo(rs, QStringLiteral("IdMotivoStock")),
                                                 QStringLiteral("V_TA_MOTIVOSTOCK"), QStringLiteral("IdMotivoStock"));
            });
            rutina.paso([&] {
                // The account's name is the second "Descripcion" of the query.
                pagina.Linea(QStringLiteral("<TABLE WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0>"));
                // The field names here differ in case from those of the SELECT (IdComprobante
                // against IDCOMPROBANTE, Calle against CALLE), so the lookup by name has to ignore
                // case.
                pagina.Linea(QStringLiteral("<TR><TD class='TableNormal'>") + H(Campo(rs, QStringLiteral("FECHA")))
                             + QStringLiteral("</TD><TD class='TableNormal'>") + H(Campo(rs, QStringLiteral("TC")))
                             + QStringLiteral(" ") + H(Campo(rs, QStringLiteral("IdComprobante")))
                             + QStringLiteral("</TD><TD class='TableNormal'>Motivo : </TD><TD class='TableNormal'>")
                             + H(TextoMotivo) + QStringLiteral("</TD></TR>"));
                // Position 15, counted from zero: TC is 0, IdComprobante_Origen is 13, the
                // motive's Descripcion is 14 and the account's is 15. A column added to or removed
                // from the query before that point shifts this index.
                pagina.Linea(QStringLiteral("<TR><TD class='TableNormal'></TD><TD class='TableNormal'>") + H(CampoEn(rs, 15))
                             + QStringLiteral("</TD><TD class='TableNormal'></TD><TD class='TableNormal'>")
                             + H(Campo(rs, QStringLiteral("CuentaProveedor"))) + QStringLiteral("</TD></TR>"));
                pagina.Linea(QStringLiteral("<TR><TD class='TableNormal'>Domicilio</TD><TD class='TableNormal'>")
                             + H(Campo(rs, QStringLiteral("Calle"))) + QStringLiteral(" ") + H(Campo(rs, QStringLiteral("Numero")))
                             + QStringLiteral("</TD><TD class='TableNormal'>") + H(Campo(rs, QStringLiteral("Localidad")))
                             + QStringLiteral("</TD><TD class='TableNormal'></TD></TR>"));
                pagina.Linea(QStringLiteral("</TABLE>"));
                pagina.Linea(QStringLiteral("</BR>"));
                pagina.Linea(QStringLiteral("<TABLE WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=0 style='border-collapse: collapse;'>"));
                // Seven headings, matched below by five text cells plus two quantity cells in each
                // line, and by the colspan of 7 in the closing rows. A new column changes all of
                // these.
                pagina.Linea(QStringLiteral("<TR><TD class='TableTitulo'>Codigo</TD><TD class='TableTitulo'>Descripcion</TD><TD class='TableTitulo'>Deposito</TD><TD class='TableTitulo'>Lote</TD><TD class='TableTitulo'>Serie</TD><TD class='TableTitulo'>Entradas</TD><TD class='TableTitulo'>Salidas</TD></TR>"));
            });
            while (rutina.activa() && !rs.EOF_()) {
                // The deposit is looked up through gDB line by line while rs is still open, so the
                // connection must allow a second read during the first.
                rutina.paso([&] {
                    // Each line shows its own deposit.
                    const QString deposito = CodigoYDescripcion(Campo(rs, QStringLiteral("IdDeposito")),
                                                                QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("iddeposito"));
                    pagina.Linea(QStringLiteral("<TR>"));
                    pagina.Linea(Celda(ClaseFila, H(Campo(rs, QStringLiteral("IdArticulo")).trimmed()))
                                 + Celda(ClaseFila, H(Campo(rs, QStringLiteral("DescArticulo")).trimmed()))
                                 + Celda(ClaseFila, H(deposito.trimmed()))
                                 + Celda(ClaseFila, H(Campo(rs, QStringLiteral("NroLote")).trimmed()))
                                 + Celda(ClaseFila, H(Campo(rs, QStringLiteral("NroSerie")).trimmed())));
                    const QString cantidad = Campo(rs, QStringLiteral("Cantidad"));
                    const vb::Moneda Q = gFunciones->ValorMoneda(vb::Variant(cantidad));
                    // The sign chooses the column. A quantity of 5 prints 5 under Entradas and
                    // 00.00 under Salidas; -3 prints 00.00 and 3. The totals are then 5 and 3, not
                    // a net of 2. Zero does not arrive here, since the query leaves it out.
                    if (Q > vb::Moneda()) {
                        pagina.Linea(CeldaDerecha(ClaseFila, H(Cantidad(cantidad))) + CeldaDerecha(ClaseFila, QStringLiteral("00.00")));
                        TotalEntradas += Q;
                    } else {
                        pagina.Linea(CeldaDerecha(ClaseFila, QStringLiteral("00.00"))
                                     + CeldaDerecha(ClaseFila, H(Cantidad((-Q).toString()))));
                        // The negated amount is added, so the outgoing total builds up as a
                        // positive number, like the figures in its column.
                        TotalSalidas += -Q;
                    }
                    pagina.Linea(QStringLiteral("</TR>"));
                    // Overwritten on each pass, so after the loop it holds the text of the last
                    // line, even when that is blank and an earlier line had one.
                    ControladoPor = Campo(rs, QStringLiteral("ControladoPor"));
                });
                rutina.paso([&] { CambiaClase(ClaseFila); });
                rutina.paso([&] { rs.MoveNext(); });
            }
            rutina.paso([&] {
                const QString estilo = QStringLiteral("font-size: 10; FONT-FAMILY: Verdana; font-color: black;");
                // The dash is drawn in white, which gives the spacer row the height of a text line
                // without showing anything on a white page.
                pagina.Linea(QStringLiteral("<TR><TD style='color:white;' colspan='7'>-</TD></TR>"));
                pagina.Linea(QStringLiteral("<TR><TD colspan='7'><HR></TD></TR>"));
                // Five empty cells push the two totals under Entradas and Salidas. They are
                // numbers computed here, not database text, and go in without H.
                pagina.Linea(QStringLiteral("<TR><TD></TD><TD></TD><TD></TD><TD></TD><TD></TD><TD class='TableCaption' align='right'>")
                             + Cantidad(TotalEntradas.toString())
                             + QStringLiteral("</TD><TD class='TableCaption' align='right'>")
                             + Cantidad(TotalSalidas.toString()) + QStringLiteral("</TD></TR>"));
                pagina.Linea(QStringLiteral("<TR><TD colspan='7'><HR></TD></TR>"));
                pagina.Linea(QStringLiteral("<TR><TD style='color:white;' colspan='7'>-</TD></TR>"));
                pagina.Linea(QStringLiteral("<TR><TD colspan='7'><b><HR></b></TD></TR>"));
                // The observations of the last line.
                pagina.Linea(QStringLiteral("<TR><TD style='") + estilo + QStringLiteral("'>Observaciones : </TD><TD style='")
                             + estilo + QStringLiteral("' colspan='6'>") + H(ControladoPor.trimmed())
                             + QStringLiteral("</TD></TR>"));
                pagina.Linea(QStringLiteral("</TABLE>"));
            });
        }
    }
    // Written for both modes, and after "SIN DATOS" as well.
    rutina.paso([&] { pagina.Linea(QStringLiteral("</body></html>")); });
    // The file and the recordset are closed outside the steps, so this also runs when the user has
    // left the routine. In that case rs may not have been opened, and CierraRecordset has to
    // accept that.
    pagina.Cierra();
    gDB->CierraRecordset(rs);
}
