// The frame of a receipt's print data: start, the walk that lays applied
// documents and values side by side, and the left column. Every value that
// reaches a statement goes through the literal helpers.

#include "printing/genera_auxiliar_recibo.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "data/tratamiento_errores.h"
#include "documents/bancos.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

// Passes the raw field through ValorCampo before it is used. Texto, below, leaves ValorCampo out
// and turns Null into an empty string itself, which is what lets the balance lookup tell a missing
// value by isEmpty().
vb::Variant Valor(const ado::Recordset& rs, const char* campo)
{
    return gFunciones->ValorCampo(rs[campo].Value());
}

QString Texto(const ado::Recordset& rs, const char* campo)
{
    const vb::Variant v = rs[campo].Value();
    return v.isNull() ? QString() : v.toString();
}

// An amount as the receipt prints its documents' amounts.
QString Importe(const QString& texto)
{
    return FmtMoneda(texto, kDecimalesConfig, false);
}

bool ConFilas(const ado::Recordset& rs)
{
    // The state is asked first because ADO raises an error when BOF or EOF is read on a closed
    // recordset. BOF and EOF together mean an empty one. After a walk has passed the last row only
    // EOF holds, so this stays true: it tells that the list has rows, not that a row is current.
    return rs.State() != ado::adStateClosed && !(rs.BOF() && rs.EOF_());
}

// Counts a list the way the walk needs it: first, last, count, first again.
long CuentaFilas(ado::Recordset& rs)
{
    // An empty or unopened list counts as 0 and is not moved, since ADO raises an error on
    // MoveFirst without rows. Otherwise the cursor ends on the first row, and the walk in Genera
    // starts from there without another move.
    if (!ConFilas(rs))
        return 0;
    rs.MoveFirst();
    rs.MoveLast();
    const long n = rs.RecordCount();
    rs.MoveFirst();
    return n;
}

// The first row of a lookup run straight on the main connection.
ado::Recordset Busca(const QString& sql)
{
    // Errors are not caught here, so each call has to sit inside a paso of the caller's routine.
    return gDB->gCnn.Execute(sql);
}

} // namespace

bool ReciboPagoCobranza::EsIgual(const QString& a, const QString& b) const
{
    // Letter case is ignored but blanks are not: "cb" equals "CB", "CB " does not. Two empty
    // strings are equal, so a caller for whom an empty code means "none" has to test for that
    // first.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void ReciboPagoCobranza::Genera(QStringList& Formulas, long CopiasPorPagina, long Items)
{
    // The steps below run through this routine, which hands their errors to the error dialog. Code
    // that depends on earlier steps asks activa() before it goes on.
    errores::Rutina r([](const vb::ErrorVB& e) { return TratamientoErroresGlobal(e, std::nullopt, kRutina); });
    // The joined key has no separators: branch "0001", number "00000012" and letter "A" give
    // "000100000012A". NuevaFila, FilasDeLaEstacion and the header lookup build it the same way,
    // and they must stay alike for the rows to be found again.
    const QString idComprobante = Sucursal + Numero + Letra;
    const QString tc = gFunciones->TextoSQL(TC.trimmed(), 4);

    r.paso([&] {
        IncluirCuitLibrador =
            Cfg(QStringLiteral("IncluirCuitLibrador")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });
    r.paso([&] {
        EsCobranza = EsIgual(TC, QStringLiteral("CB")) || EsIgual(TC, QStringLiteral("CBFP")) ||
                     EsIgual(TC, QStringLiteral("CBCT"));
    });
    r.paso([&] {
        QString iva, ib, ganancias;
        // Needs EsCobranza, so it follows the step that sets it. Of the four accounts only
        // CuentaDescuento is kept; LineaValores compares the account of each entry row with it.
        CuentaIVADF(iva, ib, ganancias, CuentaDescuento, EsCobranza);
    });
    r.paso([&] {
        // The deletion goes by station alone, not by receipt, so rows of any receipt printed
        // earlier from here go too. It has to come before the walk adds its first row.
        QString sql = QStringLiteral("DELETE AUX_MV_CPTE WHERE USUARIO = '") + gFunciones->TextoSQL(gClaveEstacion) +
                      QStringLiteral("'");
        gDB->EjecutaConsultaSQL(sql);
    });
    r.paso([&] {
        // The single row it may fetch is not used. The query serves to open an updatable recordset
        // on the table, through which NuevaFila adds the new rows.
        QString sql = QStringLiteral("SELECT TOP 1 * FROM AUX_MV_CPTE ");
        gDB->AbrirRecordset(sql, RsAux, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    });
    r.paso([&] {
        // Several applications of one document are summed into one print line: 600 and 400 to the
        // same invoice come out as a single row of 1000. CUENTA is part of the grouping, so the
        // same document under two accounts still gives two rows.
        QString sql =
            QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                           "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION ") +
            QStringLiteral(" WHERE TC_PRINT = '") + tc + QStringLiteral("' AND IDCOMPROBANTE_PRINT = '") +
            gFunciones->TextoSQL(idComprobante) +
            QStringLiteral("' GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN");
        gDB->AbrirRecordset(sql, RsAplicaciones);
    });
    r.paso([&] { CantAplicaciones = CuentaFilas(RsAplicaciones); });
    r.paso([&] {
        QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '") + tc +
                      QStringLiteral("' AND SUCURSAL = '") + gFunciones->TextoSQL(Sucursal) +
                      QStringLiteral("' AND NUMERO = '") + gFunciones->TextoSQL(Numero) +
                      QStringLiteral("' AND LETRA = '") + gFunciones->TextoSQL(Letra) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, RsAsientos);
    });
    r.paso([&] { CantAsientos = CuentaFilas(RsAsientos); });
    if (!r.activa())
        return;

    // The walk and the closing sections only add to these totals or test them for zero, so they
    // must start from zero before the first row.
    TotalComprobantes = TotalAplicado = TotalSaldo = TotalMediosPago = TotalRetIVA = TotalRetOtras =
        TotalRetIBrtos = TotalRetGanancias = TotalRetSUSS = TotalDescuentos = vb::Moneda();
    // With neither applications nor entry rows the run ends here: no rows, no filling, and
    // Formulas stays as the caller passed it.
    if (CantAplicaciones == 0 && CantAsientos == 0)
        return;
    // On a tie the applications lead. With 3 applications and 5 entry rows the entry leads; with 3
    // and 3 the applications do. The leader has at least one row, because the case of two empty
    // lists has already returned.
    LideranAsientos = CantAplicaciones < CantAsientos;
    ado::Recordset& lider = LideranAsientos ? RsAsientos : RsAplicaciones;
    ado::Recordset& seguidor = LideranAsientos ? RsAplicaciones : RsAsientos;
    // A closed or empty list counts as finished, so EOF is not asked of a recordset that was never
    // opened.
    const auto alFinal = [](ado::Recordset& rs) { return !ConFilas(rs) || rs.EOF_(); };

    // Each turn writes one print row and then moves both lists. With 2 applications and 5 entry
    // rows, the first two print rows can carry both sides and later ones only values. LineaValores
    // may itself pass over entry rows within a turn, so fewer than 5 rows can result.
    while (r.activa() && !alFinal(lider)) {
        r.paso([&] { NuevaFila(); });
        if (!alFinal(RsAplicaciones)) {
            ColumnaIzquierda(r);
            r.paso([&] { RsAux["COLUMNA3"] = vb::Variant(Importe(Valor(RsAplicaciones, "IMPORTE").toString())); });
        }
        // The totals are read back from the columns just written, not from the source fields, so
        // they agree with the amounts as printed. At two decimals, 10.004 printed twice adds
        // 20.00, not 20.01. This has to happen before the next NuevaFila replaces the current row.
        r.paso([&] {
            const auto leido = [&](const char* campo) { return gFunciones->ValorMoneda(Valor(RsAux, campo)); };
            TotalComprobantes += leido("COLUMNA9");
            TotalAplicado += leido("COLUMNA3");
            TotalSaldo += leido("COLUMNA11");
        });
        if (!alFinal(RsAsientos))
            LineaValores(r);
        r.paso([&] {
            // The row stays pending from NuevaFila until this Update. The counter follows in the
            // same step, so a row that could not be saved is not counted.
            RsAux.Update();
            ++FilasEscritas;
        });
        if (!r.activa())
            break;
        bool fin = false;
        r.paso([&] {
            // LineaValores may already have run the entry to its end, and ADO raises an error on
            // MoveNext past EOF, hence the test before moving. The follower moves only while the
            // leader still has a row.
            if (!alFinal(lider))
                lider.MoveNext();
            if (alFinal(lider)) {
                fin = true;
                return;
            }
            if (!alFinal(seguidor))
                seguidor.MoveNext();
        });
        if (fin)
            break;
    }
    if (!r.activa())
        return;
    // The order matters. The other documents add rows and raise TotalMediosPago, the filling
    // counts those rows, the copies repeat the filled page, and the formulas need the totals
    // completed from the header.
    OtrosComprobantes(r);
    Relleno(r, Items);
    Copias(r, CopiasPorPagina);
    ImportesCabecera(r);
    ArmaFormulasRecibo(r, Formulas);
}

void ReciboPagoCobranza::NuevaFila()
{
    // Leaves the row open for the caller, who fills the columns and must call Update. TIPO "1"
    // marks the first copy, the one Copias selects as its source.
    RsAux.AddNew();
    RsAux["USUARIO"] = vb::Variant(gClaveEstacion);
    RsAux["TC"] = vb::Variant(TC);
    RsAux["IDCOMPROBANTE"] = vb::Variant(Sucursal + Numero + Letra);
    RsAux["IDCOMPLEMENTO"] = vb::Variant(QStringLiteral("0"));
    RsAux["TIPO"] = vb::Variant(QStringLiteral("1"));
}

// Needs a current row in RsAplicaciones and a row opened by NuevaFila. Which tables give the date
// and amount depends on which list leads; the balance lookup is the same for both.
void ReciboPagoCobranza::ColumnaIzquierda(errores::Rutina& r)
{
    const vb::Variant tcOrigen = RsAplicaciones["TCO_ORIGEN"].Value();
    const vb::Variant sucursal = RsAplicaciones["SUCURSAL_ORIGEN"].Value();
    const vb::Variant numero = RsAplicaciones["NUMERO_ORIGEN"].Value();
    const vb::Variant letra = RsAplicaciones["LETRA_ORIGEN"].Value();
    r.paso([&] {
        // One Null part makes the whole document name Null instead of printing a partial one. With
        // all four present, "FC", "0001", "00000012" and "A" give "FC-000100000012A".
        if (tcOrigen.isNull() || sucursal.isNull() || numero.isNull() || letra.isNull())
            RsAux["COLUMNA2"] = vb::Variant::Null();
        else
            RsAux["COLUMNA2"] = vb::Variant(tcOrigen.toString() + QLatin1Char('-') + sucursal.toString() +
                                            numero.toString() + letra.toString());
    });
    const QString t = gFunciones->TextoSQL(gFunciones->ValorCampo(tcOrigen).toString(), 4);
    const QString s = gFunciones->TextoSQL(gFunciones->ValorCampo(sucursal).toString());
    const QString n = gFunciones->TextoSQL(gFunciones->ValorCampo(numero).toString());
    const QString l = gFunciones->TextoSQL(gFunciones->ValorCampo(letra).toString());
    const QString A = CondicionCuenta();
    const QString cabecera = QStringLiteral(" WHERE TC = '") + t + QStringLiteral("' AND IDCOMPROBANTE = '") + s + n +
                             l + QStringLiteral("' ") + A;

    // A document found neither in its header table nor in its entry prints
    // no date and a zero amount.
    bool hallado = false;
    if (LideranAsientos) {
        r.paso([&] {
            ado::Recordset rs = Busca(QStringLiteral("SELECT FECHA,IMPORTE FROM V_MV_CPTE") + cabecera);
            if (!ConFilas(rs))
                return;
            // Set before the columns are written, so the entry is consulted only when the header
            // has no row. The return above leaves just this step, and the fallback below still
            // runs.
            hallado = true;
            RsAux["COLUMNA1"] = vb::Variant(Valor(rs, "FECHA").toString());
            RsAux["COLUMNA9"] = vb::Variant(Importe(Texto(rs, "IMPORTE")));
        });
        if (!hallado)
            r.paso([&] {
                ado::Recordset rs = Busca(QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS "
                                                         "WHERE TC = '") +
                                          t + QStringLiteral("' AND SUCURSAL = '") + s +
                                          QStringLiteral("' AND NUMERO = '") + n + QStringLiteral("' AND LETRA = '") +
                                          l + QStringLiteral("' ") + A);
                if (!ConFilas(rs)) {
                    RsAux["COLUMNA9"] = vb::Variant(QStringLiteral("0"));
                    return;
                }
                // The entry's FECHASUBDIARIO takes precedence over FECHA when it is not Null.
                const vb::Variant subdiario = rs["FECHASUBDIARIO"].Value();
                RsAux["COLUMNA1"] = vb::Variant(subdiario.isNull() ? Valor(rs, "FECHA").toString()
                                                                   : subdiario.toString());
                RsAux["COLUMNA9"] = vb::Variant(Importe(Texto(rs, "CABIMPORTE")));
            });
    } else {
        bool compras = false;
        r.paso([&] {
            // The document type's SISTEMA decides the header table: "COMPRAS", trimmed and in any
            // case, reads C_MV_CPTE, and other answers read V_MV_CPTE.
            compras = gDB->DatosTabla(QStringLiteral("V_TA_CPTE"),
                                      gFunciones->TextoSQL(gFunciones->ValorCampo(tcOrigen).toString()),
                                      QStringLiteral("SISTEMA"))
                          .toString()
                          .trimmed()
                          .compare(QLatin1String("COMPRAS"), Qt::CaseInsensitive) == 0;
        });
        r.paso([&] {
            ado::Recordset rs = Busca(QStringLiteral("SELECT FECHA,IMPORTE FROM ") +
                                      (compras ? QStringLiteral("C_MV_CPTE") : QStringLiteral("V_MV_CPTE")) +
                                      cabecera);
            // The fallback replaces the same recordset, so the test and the two columns below
            // serve both sources. Here the amount is IMPORTE of the first entry row found, while
            // the other branch reads CABIMPORTE.
            if (!ConFilas(rs))
                rs = Busca(QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '") + t +
                           QStringLiteral("' AND SUCURSAL + NUMERO + LETRA = '") + s + n + l + QStringLiteral("' ") +
                           A);
            if (!ConFilas(rs)) {
                RsAux["COLUMNA9"] = vb::Variant(QStringLiteral("0"));
                return;
            }
            RsAux["COLUMNA1"] = vb::Variant(Valor(rs, "FECHA").toString());
            RsAux["COLUMNA9"] = vb::Variant(Importe(Texto(rs, "IMPORTE")));
        });
    }
    // No balance row, or a Null balance, prints "0".
    r.paso([&] {
        ado::Recordset rs = Busca(QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '") + t +
                                  QStringLiteral("' AND SUCURSAL_ORIGEN = '") + s +
                                  QStringLiteral("' AND NUMERO_ORIGEN = '") + n +
                                  QStringLiteral("' AND LETRA_ORIGEN = '") + l + QStringLiteral("'") + A);
        const QString saldo = ConFilas(rs) ? Texto(rs, "SALDO") : QString();
        RsAux["COLUMNA11"] = vb::Variant(saldo.isEmpty() ? QStringLiteral("0") : Importe(saldo));
    });
}

void GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& Cuenta, QStringList& Formulas,
                                       long CopiasPorPagina, long Items)
{
    // The object lives only for this call: the caller keeps the rows in the table and the strings
    // in Formulas. Code that needs the totals afterwards must create the class itself.
    ReciboPagoCobranza recibo;
    recibo.TC = TC;
    recibo.Sucursal = Sucursal;
    recibo.Numero = Numero;
    recibo.Letra = Letra;
    recibo.Cuenta = Cuenta;
    recibo.Genera(Formulas, CopiasPorPagina, Items);
}
