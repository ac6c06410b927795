// The closing sections of a receipt's print data, after the walk: the other
// documents printed within the receipt, the filling with blank lines, the
// copies on one page, the amounts from the receipt's header and the report
// formulas. Every value that reaches a statement goes through the literal
// helpers.

#include "printing/genera_auxiliar_recibo.h"

#include "common/formatos.h"
#include "common/importe_letras.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <functional>

namespace {

bool ConFilas(const ado::Recordset& rs)
{
    // Remains true once the cursor has passed the last row, so a loop over the list must test EOF
    // as well.
    return rs.State() != ado::adStateClosed && !(rs.BOF() && rs.EOF_());
}

// A total as the formulas show it: two decimals with thousands separators.
QString TextoTotal(const vb::Moneda& total)
{
    return FmtMoneda(vb::CStr(vb::Variant(total)), 2, true);
}

// The columns a copy takes over from the row it copies: every column of the
// print row but its number and the copy number.
const char* const kColumnasCopia =
    "TC, USUARIO, SECCION, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, "
    "COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13, COLUMNA14, COLUMNA15, "
    "COLUMNA16, COLUMNA17, Encabezado, PieDePagina, FormaDePago, IMPORTEENLETRAS, IDARTICULO";

} // namespace

QString ReciboPagoCobranza::CondicionCuenta() const
{
    // An account of blanks only adds no condition. Otherwise the text carries its own leading and
    // trailing space, because callers append it straight after a closing quote: "1101" gives " AND
    // CUENTA = '1101' ".
    if (Cuenta.trimmed().isEmpty())
        return QString();
    return QStringLiteral(" AND CUENTA = '") + gFunciones->TextoSQL(Cuenta.trimmed()) + QStringLiteral("' ");
}

// This station's rows of the receipt, as the filling counts them and the
// copies select them.
QString ReciboPagoCobranza::FilasDeLaEstacion() const
{
    // TC goes in as NuevaFila stored it, without the trimming used for the source tables. TIPO is
    // not part of the condition: Relleno runs before any copy exists, and Copias adds its own
    // test.
    return QStringLiteral(" WHERE TC = '") + gFunciones->TextoSQL(TC) + QStringLiteral("' AND IDCOMPROBANTE = '") +
           gFunciones->TextoSQL(Sucursal + Numero + Letra) + QStringLiteral("' AND USUARIO = '") +
           gFunciones->TextoSQL(gClaveEstacion) + QStringLiteral("'");
}

void ReciboPagoCobranza::OtrosComprobantes(errores::Rutina& r)
{
    const auto tcEs = [&](std::initializer_list<const char*> tipos) {
        for (const char* t : tipos)
            if (EsIgual(TC, QLatin1String(t)))
                return true;
        return false;
    };
    // Both lists begin with the quote that closes the IDCOMPROBANTE_PRINT literal in the statement
    // below. An edited or added list must keep it, or the SQL breaks. An empty F means that the
    // type has no such section.
    QString F;
    if (tcEs({"CB", "CBCT", "CBFP"}))
        F = QStringLiteral("' AND (TC = 'NC' OR TC = 'CB' OR TC = 'CBCT' OR TC = 'CBFP') ");
    else if (tcEs({"PG", "OPG", "PGFP"}))
        F = QStringLiteral("' AND (TC = 'NCC' OR TC = 'NCCP' OR TC = 'ND' OR TC = 'FC'  OR TC = 'PG' OR TC = 'OPG' "
                           "OR TC = 'CJA' OR TC = 'CC' OR TC = 'RC') ");
    // Retention certificates and other types list no other documents.
    if (F.isEmpty())
        return;

    const QString idComprobante = Sucursal + Numero + Letra;
    // Leaves out applications whose own document is the receipt being printed, by comparing type
    // and key joined into one text, such as "CB000100000012A".
    const QString X = QStringLiteral(" AND (TC + IDCOMPROBANTE <> '") + gFunciones->TextoSQL(TC + idComprobante) +
                      QStringLiteral("')");
    ado::Recordset rs;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = '") +
                      gFunciones->TextoSQL(TC.trimmed(), 4) + QStringLiteral("' AND IDCOMPROBANTE_PRINT = '") +
                      gFunciones->TextoSQL(idComprobante) + F + CondicionCuenta() + X +
                      QStringLiteral(" ORDER BY IDCOMPROBANTE_PRINT");
        gDB->AbrirRecordset(sql, rs);
    });
    // MoveFirst on an empty recordset is an error in ADO, so it is called only when there are
    // rows.
    r.paso([&] {
        if (ConFilas(rs))
            rs.MoveFirst();
    });
    // If opening the list failed and the routine goes on, the recordset is still closed and
    // ConFilas ends the loop at once.
    while (r.activa() && ConFilas(rs) && !rs.EOF_()) {
        r.paso([&] {
            const QString tc = vb::CStr(gFunciones->ValorCampo(rs["TC"].Value()));
            // Kept as a number so that the total below adds the stored amount, not the formatted
            // text of COLUMNA8.
            const vb::Moneda importe = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs["IMPORTE"].Value()));
            NuevaFila();
            RsAux["COLUMNA4"] = vb::Variant(tc);
            RsAux["COLUMNA6"] =
                vb::Variant(tc + QLatin1Char(' ') + vb::CStr(gFunciones->ValorCampo(rs["IDCOMPROBANTE"].Value())));
            RsAux["COLUMNA8"] = vb::Variant(FmtMoneda(vb::CStr(vb::Variant(importe)), kDecimalesConfig, false));
            // Same text that the cheque and card lines write in this column, the local currency;
            // cash lines put the entry's Moneda here.
            RsAux["COLUMNA10"] = vb::Variant(QStringLiteral("   1"));
            // These documents count as means of payment, so they also raise the amount in words
            // and the closing formula.
            TotalMediosPago += importe;
            RsAux.Update();
            ++FilasEscritas;
        });
        // Moving on is a step of its own: a row that fails does not stop the cursor from
        // advancing, and the loop cannot stay on the same row.
        r.paso([&] { rs.MoveNext(); });
    }
    r.paso([&] { gDB->CierraRecordset(rs); });
}

void ReciboPagoCobranza::Relleno(errores::Rutina& r, long Items)
{
    if (Items == -1)
        return;
    long filas = 0;
    r.paso([&] {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE") + FilasDeLaEstacion();
        ado::Recordset rs;
        gDB->AbrirRecordset(sql, rs);
        // COUNT(*) has no column name in the statement, so the value is read by position. If the
        // query fails, filas stays 0 and nothing is filled.
        if (ConFilas(rs))
            filas = vb::CLng(gFunciones->ValorCampo(rs.Fields()[0L].Value()));
        gDB->CierraRecordset(rs);
    });
    // The filling only adds, it does not cut. With 7 rows and Items 10 it inserts 3; with 12 rows
    // it inserts none. A receipt without rows is not filled either.
    if (filas == 0 || filas >= Items)
        return;
    // A blank line carries the receipt's key, two spaces in COLUMNA4 and TIPO '1', so Copias
    // repeats it with the other rows. It is inserted directly and not through RsAux, so
    // FilasEscritas does not include it.
    const QString sql = QStringLiteral(" INSERT INTO AUX_MV_CPTE (TC,IDCOMPROBANTE,IDCOMPLEMENTO, USUARIO,COLUMNA4,"
                                       "TIPO) VALUES ('") +
                        gFunciones->TextoSQL(TC) + QStringLiteral("','") +
                        gFunciones->TextoSQL(Sucursal + Numero + Letra) + QStringLiteral("',0,'") +
                        gFunciones->TextoSQL(gClaveEstacion) + QStringLiteral("','  ','1')");
    for (long i = filas; i < Items && r.activa(); ++i)
        r.paso([&] { gDB->gCnn.Execute(sql); });
}

// Copy k repeats this station's rows of copy "1" with k in TIPO, so that
// every copy holds the same rows in the same order.
void ReciboPagoCobranza::Copias(errores::Rutina& r, long CopiasPorPagina)
{
    const QString columnas = QLatin1String(kColumnasCopia);
    // The target and source lists come from the same constant, so their columns stay in step:
    // "USUARIO, TIPO, SECCION" against "USUARIO, '2', SECCION" for copy 2. This relies on
    // "USUARIO, " appearing exactly once in the constant, since replace changes every occurrence.
    const QString destino = QString(columnas).replace(QStringLiteral("USUARIO, "), QStringLiteral("USUARIO, TIPO, "));
    for (long k = 2; k <= CopiasPorPagina && r.activa(); ++k)
        r.paso([&] {
            const QString origen = QString(columnas).replace(
                QStringLiteral("USUARIO, "), QStringLiteral("USUARIO, '") + QString::number(k) + QStringLiteral("', "));
            // Only rows of copy "1" are the source. With 5 rows and 3 copies the table ends with
            // 15; without the TIPO test the third copy would also repeat the second and take 10
            // rows.
            gDB->gCnn.Execute(QStringLiteral(" INSERT INTO AUX_MV_CPTE (") + destino + QStringLiteral(") SELECT ") +
                              origen + QStringLiteral(" FROM AUX_MV_CPTE") + FilasDeLaEstacion() +
                              QStringLiteral(" AND TIPO = '1' ORDER BY ID"));
        });
}

void ReciboPagoCobranza::ImportesCabecera(errores::Rutina& r)
{
    const QString sql = QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = '") +
                        gFunciones->TextoSQL(TC.trimmed(), 4) + QStringLiteral("' AND IDCOMPROBANTE = '") +
                        gFunciones->TextoSQL(Sucursal + Numero + Letra) + QStringLiteral("'");
    // Reads the header's first row, if any, into the totals.
    const auto cabecera = [&](const std::function<void(const ado::Recordset&)>& lee) {
        r.paso([&] {
            QString texto = sql;
            ado::Recordset rs;
            gDB->AbrirRecordset(texto, rs);
            if (ConFilas(rs))
                lee(rs);
            gDB->CierraRecordset(rs);
        });
    };
    const auto importe = [](const ado::Recordset& rs, const char* campo) {
        return gFunciones->ValorMoneda(gFunciones->ValorCampo(rs[campo].Value()));
    };
    // The header stands in for the entry only when the receipt has no entry rows. LineaValores has
    // not run then, so no amount taken from the entry is overwritten.
    if (TotalRetGanancias + TotalRetIVA + TotalRetIBrtos + TotalDescuentos == vb::Moneda() && CantAsientos == 0)
        cabecera([&](const ado::Recordset& rs) {
            TotalRetGanancias = importe(rs, "RetGan_Importe");
            TotalRetIVA = importe(rs, "RetIVA_importe");
            TotalRetIBrtos = importe(rs, "RETIBR_Importe");
            TotalDescuentos = importe(rs, "ImpDescuento1");
            TotalRetSUSS = importe(rs, "retsuss_importe");
        });
    // This total is completed from the header even when the receipt does have entry rows, provided
    // none of them gave an amount for it. If the read above already brought one, the query is not
    // repeated.
    if (r.activa() && TotalRetSUSS == vb::Moneda())
        cabecera([&](const ado::Recordset& rs) { TotalRetSUSS = importe(rs, "retsuss_importe"); });
}

void ReciboPagoCobranza::ArmaFormulasRecibo(errores::Rutina& r, QStringList& Formulas)
{
    // Incremented before each store, so the first formula lands on index 1 and whatever the caller
    // put at index 0 stays.
    qint16 ContadorFormulas = 0;
    const auto agrega = [&](const std::function<QString()>& texto) {
        r.paso([&] {
            // The text is built before the counter moves, so a formula that fails takes no index
            // and the next one gets its place. The resize also drops entries left from an earlier,
            // longer list: 20 entries shrink to 2 at the first formula and grow back to 13 by the
            // twelfth.
            const QString t = texto();
            ++ContadorFormulas;
            Formulas.resize(ContadorFormulas + 1);
            Formulas[ContadorFormulas] = t;
        });
    };
    const auto formula = [&](const char* nombre, const std::function<QString()>& valor) {
        agrega([&] { return QLatin1String(nombre) + QStringLiteral(" = '") + valor() + QStringLiteral("'"); });
    };
    // Returns a function so that the formatting runs inside the step of agrega, where its errors
    // are handled. The amount is captured by value, which the sum passed for Prm_RetIVA needs,
    // being a temporary.
    const auto total = [](const vb::Moneda& t) { return [t] { return TextoTotal(t); }; };

    formula("Prm_ImporteCpte", total(TotalComprobantes));
    // The applied amount goes to the report as a plain number ("2500.00"):
    // no grouping, a point before the decimals.
    formula("Prm_ImporteAplicado", [&] {
        // Replacing the comma is right only because grouping is off; with it, "2,500.00" would
        // turn into "2.500.00".
        return FmtMoneda(vb::CStr(vb::Variant(TotalAplicado)), 2, false).replace(QLatin1Char(','), QLatin1Char('.'));
    });
    formula("Prm_ImporteSaldo", total(TotalSaldo));
    // The words spell the means of payment, the same total as Prm_ImporteMP, and not the applied
    // amount.
    formula("Prm_ImporteEnLetras", [&] {
        return vb::StrConv(ImporteEnLetras(vb::CStr(vb::Variant(TotalMediosPago)), 0, QStringLiteral(" Pesos ")),
                           vb::vbProperCase);
    });
    formula("Prm_ImporteMP", total(TotalMediosPago));
    formula("Prm_RetGanancias", total(TotalRetGanancias));
    // Retentions marked "RO" have no formula of their own and are shown together with IVA, except
    // those LineaValores put under SUSS.
    formula("Prm_RetIVA", total(TotalRetIVA + TotalRetOtras));
    formula("Prm_RetIBrtos", total(TotalRetIBrtos));
    formula("Prm_RetSUSS", total(TotalRetSUSS));
    formula("Prm_DescuentosOtorgados", total(TotalDescuentos));
    // Concepto is text taken from the entry's Detalle, so it passes through LimpiaCaracteres
    // before it is set between quotes.
    formula("Prm_Concepto", [&] { return gFunciones->LimpiaCaracteres(Concepto); });

    // With 900 in values, 100 retained for IVA, 50 of discount and 1000 applied, the result is 50.
    // It can be negative when less was paid than applied. It must follow ImportesCabecera, which
    // may still change the retentions.
    ImporteAnticipo = TotalMediosPago + TotalDescuentos + TotalRetGanancias + TotalRetIBrtos + TotalRetIVA +
                      TotalRetOtras + TotalRetSUSS - TotalAplicado;
    agrega([&] {
        // Types beginning with "CB" show the difference with its sign; the rest show it only when
        // positive. A difference of -50 gives a negative TOTAL for "CBFP" and Anticipo '0' for
        // "PG".
        if (TC.left(2).compare(QLatin1String("CB"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("TOTAL =  '") + TextoTotal(ImporteAnticipo) + QStringLiteral("'");
        if (ImporteAnticipo > vb::Moneda())
            return QStringLiteral("Anticipo =  '") + TextoTotal(ImporteAnticipo) + QStringLiteral("'");
        return QStringLiteral("Anticipo =  '0'");
    });
}
