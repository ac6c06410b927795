// The stock sign of a document type and the two stock questions about one
// document.

#include "documents/clscmncptes.h"

#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Works out whether a document type adds or subtracts, and answers two questions about one
// document by querying stock views. The sign comes from fixed type lists combined with the type's
// row in V_TA_CPTE, with one order of precedence for the VAT book and another for stock. The
// pending quantity is the difference of two sums read through the same helper, which closes its
// recordset before returning the number. Type and column texts are compared without regard to
// case.
bool Es(const QString& valor, const char* otro)
{
    return valor.compare(QLatin1String(otro), Qt::CaseInsensitive) == 0;
}

bool EsUnoDe(const QString& valor, std::initializer_list<const char*> lista)
{
    return std::any_of(lista.begin(), lista.end(), [&](const char* otro) { return Es(valor, otro); });
}

// A column's text, trimmed; Null reads empty.
QString TextoCampo(const ado::Recordset& rs, const char* campo)
{
    return vb::Trim(gFunciones->ValorCampo(rs[campo].Value()).toString());
}

// The types that always add to the VAT book, whatever the table says.
const std::initializer_list<const char*> kSumanLibroIVA = {"FCC", "NDC", "LNDC", "FC", "TK", "TKFC", "FP", "FPC"};

// The first column of the first row as a number; 0 with no row or Null.
double PrimerValor(QString sql, const char* campo)
{
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    double valor = 0;
    // Both tests are needed: a SUM over no matching lines still returns one row, and its value is
    // Null.
    if (!rs.EOF_()) {
        const vb::Variant v = rs[campo].Value();
        if (!v.isNull())
            valor = v.toDouble();
    }
    gDB->CierraRecordset(rs);
    return valor;
}

} // namespace

qint16 ClsCmnCptes::ObtieneSignoComprobante(const QString& TC, bool LibroIVA)
{
    // Settled before the table is opened, so these two types need no row in V_TA_CPTE and never
    // cause the message below.
    if (LibroIVA && EsUnoDe(TC, {"NC", "ENC"}))
        return -1;

    qint16 signo = 0;
    ado::Recordset rs;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return gDB->TratamientoErrores(e, std::nullopt, QStringLiteral("ObtieneSignoComprobante%"));
    });
    bool existe = true;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO='") +
                      gFunciones->TextoSQL(vb::Trim(TC), 4) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, rs);
    });
    r.paso([&] {
        if (!rs.EOF_())
            return;
        existe = false;
        vb::MsgBox(QStringLiteral("El Tipo de Comprobante informado no existe en la tabla de comprobantes"),
                   vb::vbCritical, QStringLiteral("Aviso al operador!!!"));
        gDB->CierraRecordset(rs);
    });
    // A return inside a step leaves only that step, so existe carries the outcome here. Without
    // this exit the next step would read columns of a recordset that is already closed.
    if (!r.activa() || !existe)
        return signo;

    r.paso([&] {
        // The first rule that applies wins: ND by DebitoProveedor, the fixed adding types, the
        // table's own Signo, the credit types, and last the pair Sistema and DebeHaber. There,
        // Ventas with H or Compras with D gives -1, and other pairs give 1.
        if (LibroIVA) {
            const vb::Variant valorSigno = rs["Signo"].Value();
            if (Es(TC, "ND")) {
                signo = DebitoProveedor ? -1 : 1;
            } else if (EsUnoDe(TC, kSumanLibroIVA)) {
                signo = 1;
            } else if (!valorSigno.isNull()) {
                signo = Es(TC, "NC") ? -1 : valorSigno.toInt();
            } else if (EsUnoDe(TC, {"NC", "NCC", "LNCC", "NCP", "NCCP"})) {
                signo = -1;
            } else {
                const QString sistema = TextoCampo(rs, "Sistema");
                const QString debeHaber = TextoCampo(rs, "DebeHaber");
                const bool resta = (Es(sistema, "Ventas") && Es(debeHaber, "H")) ||
                                   (Es(sistema, "Compras") && Es(debeHaber, "D"));
                signo = resta ? -1 : 1;
            }
            return;
        }
        // For stock, the ES column decides first, E adding and S subtracting; the type lists serve
        // only when it holds neither. The two uses can differ: FC is 1 in the VAT book, but -1
        // here when ES is blank.
        const QString es = TextoCampo(rs, "ES");
        if (Es(es, "E"))
            signo = 1;
        else if (Es(es, "S"))
            signo = -1;
        else if (EsUnoDe(TC, {"IR", "AJP", "FCC", "NDC", "LNDC", "FPC", "NC", "RMC"}))
            signo = 1;
        else if (EsUnoDe(TC, {"VS", "AJN", "FC", "ND", "FP", "NCC", "LNCC", "RM", "TR"}))
            signo = -1;
    });
    r.paso([&] {
        gDB->CierraRecordset(rs);
        // A type that no rule covers, or a stored Signo of 0, counts as adding. A result of 0
        // therefore means no sign was settled, as when the type is not in the table.
        if (signo == 0)
            signo = 1;
    });
    return signo;
}

bool ClsCmnCptes::TieneSPNL(const QString& Tcp, const QString& IdCptep)
{
    QString sql = QStringLiteral("Select * from v_mv_stock where tc = 'spnl' and tc_origen = ") +
                  gDB->SQLValue(Tcp).toString() + QStringLiteral(" and idcomprobante_origen = ") +
                  gDB->SQLValue(IdCptep).toString();
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // A recordset just opened stands at BOF only when it has no rows, so this tests existence
    // without reading a column.
    const bool tiene = !rs.BOF();
    gDB->CierraRecordset(rs);
    return tiene;
}

double ClsCmnCptes::CantRepartoPend(const QString& TC, const QString& SucNroLetra, const QString& IdArticulo,
                                    double& Aplicado)
{
    // Shared by both sums so that they cover the same document and article. The leading blank
    // matters: the second query's text ends right at the view name.
    const QString condicion = QStringLiteral(" WHERE (TC = ") + gDB->SQLValue(TC).toString() +
                              QStringLiteral(") AND IDCOMPROBANTE = ") +
                              gDB->SQLValue(vb::Trim(SucNroLetra)).toString() + QStringLiteral(" AND IDARTICULO = ") +
                              gDB->SQLValue(gFunciones->TextoSQL(vb::Trim(IdArticulo), 25)).toString();
    // The lines' sum read from the lines themselves: the grouped view sums
    // every document's lines before it picks this one's.
    const double pedido = PrimerValor(
        QStringLiteral("SELECT SUM(Cantidad) AS Cantidad FROM V_MV_CPTEINSUMOS  with(nolock) ") + condicion, "Cantidad");
    const double entregado =
        PrimerValor(QStringLiteral("SELECT SUM(CANTIDAD) AS CANTIDAD FROM VT_V_MV_Stock_Cons") + condicion, "CANTIDAD");
    Aplicado = entregado;
    // Never negative: 10 ordered and 4 delivered leave 6, while 10 and 12 leave 0. Aplicado still
    // reports the full 12.
    return entregado > pedido ? 0.0 : pedido - entregado;
}
