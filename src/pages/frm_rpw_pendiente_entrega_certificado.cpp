// The work-progress certificate of a document: its material lines by item
// group, and for each delivery complement the share of every line that the
// complement delivered, in percent and in money. Certificate k is the k-th
// complement under which the document has stock rows, whatever its number.

#include "pages/frm_rpw_pendiente_entrega.h"

#include "common/estilo_css.h"
#include "common/pagina_html.h"
#include "pages/kit/bloque_titulo.h"
#include "pages/partes_pagina.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/locale.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QList>

namespace {

// Initialised before main runs, so TablaAncha must not depend on global objects of other source
// files, whose order of construction is not fixed.
const QString kTablaTitulo = TablaAncha();

// Returns the text unescaped, because it also serves for comparisons and SQL. Where it goes into
// the page as text, the caller passes it through H.
QString Campo(const ado::Recordset& rs, const QString& nombre) { return TextoCampo(rs, nombre); }
// A money or quantity field; Null or empty reads 0.
vb::Moneda Numero(const ado::Recordset& rs, const QString& nombre)
{
    return gFunciones->ValorMoneda(vb::Variant(Campo(rs, nombre).trimmed()));
}
// Two decimals with the regional grouping and separator.
QString F(vb::Moneda x) { return vb::Format(vb::Variant(x), QStringLiteral("Standard")); }
QString H(const QString& texto) { return EscapaHTML(texto); }

// The first, third... certificate is shaded.
QString Sombra(int posicion) { return posicion % 2 == 0 ? QStringLiteral("color") : QString(); }

// A certificate takes two columns, percent and money, so an empty one needs two cells to keep the
// row in line with the head.
QString CeldasVacias(const QString& clase)
{
    return QStringLiteral("<td class='") + clase + QStringLiteral("'></td><td class='") + clase
        + QStringLiteral("'></td>");
}

} // namespace

// Sets CarpetaPagina and ArchivoHTML for the page about to be written. It must run before the page
// is generated, which writes to ArchivoHTML.
void FrmRPW_PendienteEntrega::PreparaPagina(const QString& nombre)
{
    // The window's own folder: two windows never share a page.
    CarpetaPagina = CarpetaPropia();
    // Tested before the path is built: with an empty folder the page and style sheet would have no
    // place of their own. The error goes to the step of the calling method.
    if (CarpetaPagina.isEmpty())
        vb::Raise(76);
    ArchivoHTML = CarpetaPagina + nombre;
    GeneraEstiloCSS(CarpetaPagina);
}

// Titles the window, prepares the folder, writes the certificate and loads it, in that order,
// since each step uses what the one before left. It does not show the window.
void FrmRPW_PendienteEntrega::Certificado(const QString& iTc, const QString& iSucursal, const QString& iNumero,
                                          const QString& iLetra, bool EsPendientes, const QString& IdComplemento,
                                          bool individual)
{
    errores::Rutina rutina([](const vb::ErrorVB& e) {
        return gFunciones->TrataError(e, std::nullopt, QStringLiteral("Mostrar"));
    });
    rutina.paso([&] {
        setWindowTitle(QStringLiteral("CERTIFICADO POR AVANCE DE OBRA - ") + iTc + QStringLiteral(" ") + iSucursal
                       + iNumero + iLetra);
    });
    rutina.paso([&] { PreparaPagina(QStringLiteral("FrmRPW_CertificadoAvance.htm")); });
    rutina.paso([&] {
        GenerarCertificado(ArchivoHTML, iTc, iSucursal, iNumero, iLetra, EsPendientes, IdComplemento, individual);
    });
    // A loading error stays in the inner silent routine and does not reach the handler above; the
    // outer step skips loading once the routine has been left.
    rutina.paso([&] { errores::Rutina::silenciosa().paso([&] { NavegarPagina(ArchivoHTML); }); });
}

// First lists the complements, then builds the table head from them, and then walks the material
// lines with one stock query per line and complement. The totals follow at the end. List, head and
// rows must go through the complements in the same order, because the position in the list decides
// the column.
void FrmRPW_PendienteEntrega::GenerarCertificado(const QString& Archivo, const QString& iTc,
                                                 const QString& iSucursal, const QString& iNumero,
                                                 const QString& iLetra, bool /*EsPendientes*/,
                                                 const QString& IdComplemento, bool individual)
{
    const QString clave = iSucursal + iNumero + iLetra;
    // Shared by the three queries on V_MV_STOCK, which append their own conditions to it. The
    // query of material lines writes the same condition with the alias a, as it joins several
    // tables.
    const QString filtro = QStringLiteral(" WHERE TC='") + gFunciones->TextoSQL(iTc, 4)
        + QStringLiteral("' AND IDCOMPROBANTE='") + gFunciones->TextoSQL(clave) + QStringLiteral("'");
    ArchivoPagina pagina;
    ado::Recordset rs;
    // The complements in the order the server gives them; the certificate
    // shown alone is the position of IdComplemento among them (-1: none).
    QList<QString> complementos;
    int elegido = -1;
    QString cabeza;
    vb::Moneda totalDocumento;
    // Group number, line number and previous group carry over from row to row, so they live
    // outside the loop and its steps.
    int grupo = 0;
    int lineaGrupo = 0;
    QString grupoAnterior;
    // A step is a lambda and cannot leave this function, so it reports an empty result through
    // this flag.
    bool sinDatos = false;

    // Decides whether a complement gets columns. With a single certificate whose complement was
    // not found, elegido stays -1, no position matches and just the fixed columns remain.
    auto muestra = [&](int posicion) { return !individual || posicion == elegido; };
    auto hayColumnas = [&] { return individual ? elegido >= 0 : !complementos.isEmpty(); };

    // The file stays open across the error dialog, so that a retry or a
    // continue writes on; it is closed once, at the end or on leaving.
    errores::Rutina rutina = RutinaGenerar();
    rutina.paso([&] {
        IniciaPagina(pagina, Archivo);
    });
    rutina.paso([&] {
        pagina.Linea(LineaEmpresaYFecha() + QStringLiteral("</BR>"));
    });
    rutina.paso([&] {
        pagina.Linea(kTablaTitulo + QStringLiteral("<TR VALIGN=TOP><TD COLSPAN=77><FONT SIZE=1>&nbsp;</FONT></TD></TR>")
                     + QStringLiteral("<TR VALIGN=TOP><TD ALIGN=CENTER COLSPAN=76 ROWSPAN=2><FONT SIZE=4 FACE=' Times New Roman '><B><I><U> CERTIFICADO POR AVANCE - ")
                     + H(iTc) + QStringLiteral(" ") + H(iSucursal) + H(iNumero) + QStringLiteral(" ") + H(iLetra)
                     + QStringLiteral("</U></I></B></FONT></TD>")
                     + QStringLiteral("</TR><TR VALIGN=TOP></TR><TR VALIGN=TOP BGCOLOR=E8E8E8>") + QStringLiteral("</TR>"));
        pagina.Linea(QStringLiteral("</TABLE><HR>"));
    });
    rutina.paso([&] {
        ado::Recordset q1;
        // GROUP BY gives each complement once, however many stock rows it has.
        AbreLectura(QStringLiteral("SELECT IDCOMPLEMENTO FROM V_MV_STOCK") + filtro
                                + QStringLiteral(" GROUP BY IDCOMPLEMENTO"), q1);
        // The list and the chosen position are reset inside the step, so that running it again
        // after an error does not append the complements twice and shift the certificate numbers.
        complementos.clear();
        if (!q1.BOF()) {
            while (!q1.EOF_()) {
                complementos.append(Campo(q1, QStringLiteral("IDCOMPLEMENTO")).trimmed());
                q1.MoveNext();
            }
        }
        gDB->CierraRecordset(q1);
        elegido = -1;
        if (individual) {
            // Both sides are compared as whole numbers, not as text, so differences in padding do
            // not matter.
            const long buscado = gFunciones->ValorEntero(vb::Variant(IdComplemento));
            // The loop does not stop at a match: if two complements read as the same number, the
            // later position is taken.
            for (int i = 0; i < complementos.size(); ++i)
                if (gFunciones->ValorEntero(vb::Variant(complementos[i])) == buscado)
                    elegido = i;
        }
    });
    rutina.paso([&] {
        // Assigned afresh rather than appended to, so repeating the step does not double the head.
        // There are seven fixed columns, and the last, % Acumulado, spans both head rows.
        cabeza = QStringLiteral("<thead><tr>") + QStringLiteral("<th class='text-center'>ITEM</th>")
            + QStringLiteral("<th>DESCRIPCIÓN</th>") + QStringLiteral("<th class='text-center'>UNIDAD</th>")
            + QStringLiteral("<th class='text-center'>CANTIDAD</th>") + QStringLiteral("<th class='text-right'>PU</th>")
            + QStringLiteral("<th class='text-right'>IMPORTE</th>")
            + QStringLiteral("<th rowspan='2' class='text-center'>% Acumulado</th>");
        QString segunda;
        for (int i = 0; i < complementos.size(); ++i) {
            if (!muestra(i))
                continue;
            // The certificate shown alone keeps an unshaded head.
            const QString s = individual ? QString() : Sombra(i);
            // The number is the position in the full list, also for a certificate shown alone.
            // With complements 3, 7 and 9, asking for 7 alone still heads it as certificate 2.
            cabeza += QStringLiteral("<th colspan='2' class='text-center ") + s + QStringLiteral("'>Certificado Nº ")
                + QString::number(i + 1) + QStringLiteral("</th>");
            segunda += QStringLiteral("<th class='text-center ") + s + QStringLiteral("'>% Cert.</th><th class='text-center ")
                + s + QStringLiteral("'>$ Cert.</th>");
        }
        // The second row has six blank cells and not seven, because % Acumulado reaches down from
        // the first row. The percent and money captions then fall under their certificate.
        if (hayColumnas())
            cabeza += QStringLiteral("</tr><tr><th></th><th></th><th></th><th></th><th></th><th></th>") + segunda;
        cabeza += QStringLiteral("</tr></thead>");
    });
    rutina.paso([&] {
        // The classes rubro and color are defined here and used by the cells below; color is also
        // the name Sombra returns, so the two must be changed together.
        pagina.Linea(QStringLiteral("<style>") + QStringLiteral("* {font-family: Arial !important;}")
                     + QStringLiteral("table {border: 1px solid rgb(70, 70, 70); border-collapse: collapse;}")
                     + QStringLiteral("table thead tr th { padding: 5px 10px;}")
                     + QStringLiteral(".text-left { text-align: left;}")
                     + QStringLiteral(".text-center {text-align: center; }")
                     + QStringLiteral(".text-right {text-align: right; }")
                     + QStringLiteral("table tbody tr td { padding: 2px 1px;} ")
                     + QStringLiteral(".rubro { background-color: rgb(219, 206, 85);}")
                     + QStringLiteral(".color { background-color: #e1e1e1 !important;}") + QStringLiteral("</style>"));
    });
    // The inner joins drop a line whose article, item group or unit is not found, and with it its
    // amount in the total. The order by group is essential: the loop starts a new group whenever
    // the value differs from the row before, so unsorted rows would repeat groups.
    rutina.paso([&] {
        AbreLectura(
            QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.IDARTICULO,a.DESCRIPCION,a.IDUNIDAD,a.CANTIDAD,a.IMPORTE,a.TOTAL,c.idrubro,c.Descripcion as RUBRO, d.Descripcion as UNIDAD")
                + QStringLiteral(" FROM V_MV_CpteInsumos AS a INNER JOIN V_MA_ARTICULOS b on a.IDARTICULO = b.IDARTICULO")
                + QStringLiteral(" INNER JOIN V_TA_Rubros c on b.IDRUBRO = c.IdRubro INNER JOIN V_TA_UNIDAD d ON a.idunidad = d.idunidad ")
                + QStringLiteral(" WHERE a.TC='") + gFunciones->TextoSQL(iTc, 4) + QStringLiteral("' and a.IDCOMPROBANTE='")
                + gFunciones->TextoSQL(clave) + QStringLiteral("' ") + QStringLiteral(" ORDER BY b.IDRUBRO,a.IDARTICULO"), rs);
    });
    rutina.paso([&] {
        // With no lines the page gets this text in place of the table, and the closing tags at the
        // end are still written.
        if (rs.BOF()) {
            sinDatos = true;
            pagina.Linea(QStringLiteral("SIN DATOS"));
        }
    });
    if (!sinDatos && rutina.activa()) {
        rutina.paso([&] {
            pagina.Linea(QStringLiteral("<TABLE WIDTH=100% CELLSPACING=0 CELLPADDING=0 BORDER=1>"));
            pagina.Linea(cabeza);
            pagina.Linea(QStringLiteral("<TBODY>"));
        });
        // The test of the routine is needed to end the loop: once it has been left the steps no
        // longer run, MoveNext included, and the end of the rows would never be reached.
        while (rutina.activa() && !rs.EOF_()) {
            rutina.paso([&] {
                const QString rubro = Campo(rs, QStringLiteral("idRubro")).trimmed();
                // The first row of a group writes a bar with the group's name, and line numbering
                // starts again. Letter case does not make a new group.
                if (rubro.compare(grupoAnterior, Qt::CaseInsensitive) != 0) {
                    ++grupo;
                    lineaGrupo = 0;
                    QString celdas;
                    // With all certificates shown, pares equals i and the shading follows the
                    // head. A certificate shown alone gets a shaded bar whatever its position.
                    for (int i = 0, pares = 0; i < complementos.size(); ++i) {
                        if (!muestra(i))
                            continue;
                        celdas += CeldasVacias(individual ? QStringLiteral("color") : Sombra(pares++));
                    }
                    // One cell plus a span of six covers the seven fixed columns; the empty pairs
                    // then continue the bar under the certificates.
                    pagina.Linea(QStringLiteral("<tr>") + QStringLiteral("<td class='text-center rubro'>")
                                 + QString::number(grupo) + QStringLiteral("</td>")
                                 + QStringLiteral("<td colspan='6' class='text-left rubro'><b>")
                                 + H(Campo(rs, QStringLiteral("rubro")).trimmed()) + QStringLiteral("</b></td>") + celdas
                                 + QStringLiteral("</tr>"));
                }
            });
            // Kept apart from the step that writes the row, so that repeating that one after an
            // error neither skips a line number nor adds the amount twice.
            rutina.paso([&] {
                // Lines are numbered within their group: 1,9 is followed by 1,10.
                ++lineaGrupo;
                totalDocumento += Numero(rs, QStringLiteral("Total"));
            });
            rutina.paso([&] {
                const vb::Moneda cantidad = Numero(rs, QStringLiteral("Cantidad"));
                const vb::Moneda totalLinea = Numero(rs, QStringLiteral("Total"));
                // The item is group and line joined by the regional decimal separator: the third
                // line of group 2 reads 2,3 where that is a comma. The row is gathered in memory
                // and written in one go, so an error halfway leaves no broken row in the page.
                QString fila = QStringLiteral("<tr>") + QStringLiteral("<td class='text-center'>")
                    + QString::number(grupo) + vb::locale().separadorDecimal + QString::number(lineaGrupo)
                    + QStringLiteral("</td>") + QStringLiteral("<td>") + H(Campo(rs, QStringLiteral("Descripcion")).trimmed())
                    + QStringLiteral("</td>") + QStringLiteral("<td class='text-center'>")
                    + H(Campo(rs, QStringLiteral("unidad")).trimmed()) + QStringLiteral("</td>")
                    + QStringLiteral("<td class='text-center'>") + H(Campo(rs, QStringLiteral("Cantidad")).trimmed())
                    + QStringLiteral("</td>") + QStringLiteral("<td class='text-right'>$ ")
                    + F(Numero(rs, QStringLiteral("Importe"))) + QStringLiteral("</td>")
                    + QStringLiteral("<td class='text-right'>$ ") + F(totalLinea) + QStringLiteral("</td>")
                    + QStringLiteral("<td class='text-center'>#ACUMULADO#</td>");
                // The accumulated share stands to the left of the certificates it sums, so the row
                // first carries the mark #ACUMULADO#, which is replaced when the loop is done.
                vb::Moneda acumulado;
                for (int i = 0; i < complementos.size(); ++i) {
                    // A line without a quantity has no share to certify.
                    vb::Moneda porcentaje;
                    // Also prevents a division by zero: with a quantity of zero or less the share
                    // stays 0 and no query is made.
                    if (cantidad > vb::Moneda()) {
                        ado::Recordset q3;
                        // Deliveries are negative stock rows, so the sum changes sign: rows of -3
                        // and -2 give 5 delivered. An aggregate without GROUP BY returns one row
                        // even when nothing matches, its value then Null, which Numero reads as 0;
                        // hence no BOF test.
                        AbreLectura(QStringLiteral("SELECT SUM(CANTIDAD) * -1 as CANTIDAD FROM V_MV_STOCK") + filtro
                                                + QStringLiteral(" AND IDCOMPLEMENTO='")
                                                + gFunciones->TextoSQL(complementos[i])
                                                + QStringLiteral("' AND IDARTICULO='")
                                                + gFunciones->TextoSQL(Campo(rs, QStringLiteral("IdArticulo")))
                                                + QStringLiteral("'"), q3);
                        const vb::Moneda entregado = Numero(q3, QStringLiteral("Cantidad"));
                        gDB->CierraRecordset(q3);
                        // With 5 delivered out of 20 the share is 100 * 5 / 20 = 25. For a line
                        // total of 8000 the money cell below shows 25 * 8000 / 100 = 2000.
                        porcentaje = vb::Moneda(100) * entregado / cantidad;
                    }
                    if (muestra(i)) {
                        const QString s = Sombra(i);
                        // A share of zero or below leaves both cells empty, but a negative one
                        // still counts in the accumulated share: 30 and -10 show one filled pair
                        // and 20 accumulated.
                        if (porcentaje > vb::Moneda())
                            fila += QStringLiteral("<td class='text-center ") + s + QStringLiteral("'>") + F(porcentaje)
                                + QStringLiteral(" %</td>") + QStringLiteral("<td class='text-center ") + s
                                + QStringLiteral("'>$ ") + F(porcentaje * totalLinea / vb::Moneda(100))
                                + QStringLiteral("</td>");
                        else
                            fila += CeldasVacias(s);
                    }
                    // Outside the test for shown columns: a certificate printed alone still states
                    // the share accumulated over all complements of the document, those after it
                    // included.
                    acumulado += porcentaje;
                }
                fila += QStringLiteral("</tr>");
                // Must come after the loop over the complements, when the sum is complete, and
                // before the row is written.
                fila.replace(QStringLiteral("#ACUMULADO#"), F(acumulado) + QStringLiteral(" %"), Qt::CaseInsensitive);
                pagina.Linea(fila);
            });
            // Updated only after the row has been written, and before MoveNext, while the
            // recordset still stands on the line just handled.
            rutina.paso([&] { grupoAnterior = Campo(rs, QStringLiteral("idRubro")).trimmed(); });
            rutina.paso([&] { rs.MoveNext(); });
        }
        rutina.paso([&] {
            // The span of five puts the amount in the sixth column, under IMPORTE.
            pagina.Linea(QStringLiteral("<tr><td colspan='5'><b> *** TOTAL POR MANO DE OBRA</b></td><td class='text-right'>$ ")
                         + F(totalDocumento) + QStringLiteral("</td></tr>"));
        });
        // Writes one row per shown certificate that has stock rows, with its total in its own
        // money column.
        for (int i = 0; rutina.activa() && i < complementos.size(); ++i) {
            if (!muestra(i))
                continue;
            rutina.paso([&] {
                ado::Recordset q4;
                // This total comes from the sale price in the stock rows, not from adding up the
                // money cells above, so the two can differ. ABS makes rows of either sign add: at
                // a price of 10, quantities -3 and -2 give 50.
                AbreLectura(QStringLiteral("SELECT idcomplemento, sum(PrecioVenta*ABS(cantidad)) as total FROM V_MV_STOCK")
                                        + filtro + QStringLiteral(" AND IDCOMPLEMENTO='")
                                        + gFunciones->TextoSQL(complementos[i])
                                        + QStringLiteral("' GROUP BY IDCOMPLEMENTO"), q4);
                // Unlike the query for a line's share, this one groups, so it returns no row at
                // all when nothing matches.
                if (!q4.BOF()) {
                    const QString s = Sombra(i);
                    // Skips the fixed columns and two for each certificate to the left. For i = 2
                    // that is 7 + 4 = 11, so the empty cell falls in column 12 and the amount in
                    // column 13, the money column of the third certificate. Shown alone, the
                    // certificate follows the seven fixed columns directly.
                    const int columnas = individual ? 7 : 7 + 2 * i;
                    pagina.Linea(QStringLiteral("<tr><td colspan='") + QString::number(columnas)
                                 + QStringLiteral("'></td><td class='") + s + QStringLiteral("'></td><td class='text-center ")
                                 + s + QStringLiteral("'>$ ") + F(Numero(q4, QStringLiteral("total")))
                                 + QStringLiteral("</td></tr>"));
                }
                gDB->CierraRecordset(q4);
            });
        }
        rutina.paso([&] { pagina.Linea(QStringLiteral("</TBODY></TABLE>")); });
    }
    // Outside the test for data, so a page without lines is closed too.
    rutina.paso([&] { pagina.Linea(QStringLiteral("</body></html>")); });
    // Called outside the steps, so that the file and then the recordset are also closed when the
    // routine was left early.
    pagina.Cierra();
    gDB->CierraRecordset(rs);
}
