// The values column of a receipt's print row: which entry rows are values,
// retentions or discounts, and the cash, cheque and bank, card and DC lines.

#include "printing/genera_auxiliar_recibo.h"

#include "data/db_dll.h"
#include "documents/bancos.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

namespace {

QString MarcaDeCuenta(const QString& Codigo, const char* marca)
{
    // The callers compare the result with the account, and an empty code would match no marked
    // account worth asking for, so the query is spared.
    if (Codigo.isEmpty())
        return QString();
    QString sql = QStringLiteral("select * from ma_cuentas where codigo = '") + gFunciones->TextoSQL(Codigo) +
                  QStringLiteral("' and MedioDePago = '") + QLatin1String(marca) + QStringLiteral("'");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // Read before the recordset is closed, since ADO does not allow BOF and EOF to be asked
    // afterwards.
    const bool hay = !(rs.BOF() && rs.EOF_());
    gDB->CierraRecordset(rs);
    // Returns the code as the caller gave it, not as the table stores it, so comparing it with the
    // same account always matches.
    return hay ? Codigo : QString();
}

// A field of the current row as text, Null read as empty.
QString Campo(const ado::Recordset& rs, const char* campo)
{
    return vb::CStr(gFunciones->ValorCampo(rs[campo].Value()));
}

bool HayFilaActual(const ado::Recordset& rs)
{
    // Stricter than a test for rows: it needs one under the cursor. When the entry leads, the
    // applications can run out while entry rows remain, and reading a field then would fail.
    return rs.State() != ado::adStateClosed && !rs.BOF() && !rs.EOF_();
}

} // namespace

QString CuentaMedioPagoRI(const QString& Codigo)
{
    return MarcaDeCuenta(Codigo, "RI");
}

QString CuentaMedioPagoRG(const QString& Codigo)
{
    return MarcaDeCuenta(Codigo, "RG");
}

QString CuentaMedioPagoRB(const QString& Codigo)
{
    return MarcaDeCuenta(Codigo, "RB");
}

QString CuentaMedioPagoRO(const QString& Codigo)
{
    return MarcaDeCuenta(Codigo, "RO");
}

// Goes forward through the entry until a row falls into a class, handles that one and leaves the
// cursor on it for Genera to move. If the entry is receivable account, cash, cheque, the first
// call may skip the receivable and write the cash, and the next call writes the cheque. A
// retention or discount only raises a total, so the right side of its print row stays empty.
void ReciboPagoCobranza::LineaValores(errores::Rutina& r)
{
    while (r.activa()) {
        QString A;
        r.paso([&] { A = gFunciones->ValorCampo(RsAsientos["Cuenta"].Value()).toString(); });

        // The counterpart is the row on the receipt's own account, not a value handed over. It is
        // recognised when the current application is on that account too, or when the account is a
        // cash account.
        bool EsLineaContrapartida = false;
        r.paso([&] {
            // (a) holds only while an applied document is current.
            if (!Cuenta.isEmpty() && HayFilaActual(RsAplicaciones) && EsIgual(A, Cuenta) &&
                EsIgual(gFunciones->ValorCampo(RsAplicaciones["CUENTA"].Value()).toString(), Cuenta)) {
                EsLineaContrapartida = true;
                return;
            }
            QString vacio, descripcion, codigo = A;
            // The lookup gets a copy of the account in codigo, so A keeps the entry's value for
            // the comparisons that follow.
            EsLineaContrapartida = EsCuentaEfectivo(vacio, descripcion, codigo) && EsIgual(A, Cuenta);
        });
        r.paso([&] {
            // When the discount account is the receipt's own account, its rows must not count as
            // discounts. Clearing the member lasts for the rest of the run, not just for this row.
            if (!EsLineaContrapartida && EsIgual(Cuenta, CuentaDescuento))
                CuentaDescuento.clear();
        });
        r.paso([&] {
            // The first entry row with a non-blank Detalle gives the concept, even if that row is
            // then skipped as the counterpart. Later rows do not replace it.
            if (Concepto.trimmed().isEmpty())
                Concepto = gFunciones->ValorCampo(RsAsientos["Detalle"].Value()).toString().trimmed();
        });

        enum class Clase { Otras, IVA, IBrutos, Ganancias, Descuento, Efectivo, Cheque, Tarjeta, DC, Ninguna };
        Clase clase = Clase::Ninguna;
        QString Descripcion;
        // The first class that matches wins, so the order decides: retention marks, discount,
        // cash, cheque and bank, card, DC. Retentions and the discount are tested on the
        // counterpart row too, while cash, card and DC are not.
        r.paso([&] {
            // Without this test an empty account would be classed as a retention: the mark lookup
            // returns empty for an empty code, and EsIgual finds two empty strings equal.
            if (!A.isEmpty()) {
                if (EsIgual(CuentaMedioPagoRO(A), A))
                    clase = Clase::Otras;
                else if (EsIgual(CuentaMedioPagoRI(A), A))
                    clase = Clase::IVA;
                else if (EsIgual(CuentaMedioPagoRB(A), A))
                    clase = Clase::IBrutos;
                else if (EsIgual(CuentaMedioPagoRG(A), A))
                    clase = Clase::Ganancias;
                else if (EsIgual(A, CuentaDescuento))
                    clase = Clase::Descuento;
            }
            if (clase == Clase::Ninguna && !EsLineaContrapartida) {
                QString vacio, codigo = A;
                if (EsCuentaEfectivo(vacio, Descripcion, codigo))
                    clase = Clase::Efectivo;
            }
            if (clase == Clase::Ninguna) {
                // The three run every time: each one that finds the account
                // leaves its description for the line.
                QString vacio, ignorado, codigo = A;
                const bool cheque = EsCuentaCheque(vacio, Descripcion, codigo);
                // The lookups receive codigo as a modifiable variable, so it is set back to the
                // account before each one.
                codigo = A;
                const bool propio = EsCuentaChequePropio(vacio, codigo, ignorado, Descripcion);
                codigo = A;
                const bool banco = EsCuentaMedioPagoDB(vacio, codigo, ignorado, Descripcion);
                // A cheque account is printed even when it is the counterpart; a bank account is
                // printed only when it is not.
                if (cheque || propio || (banco && !EsLineaContrapartida))
                    clase = Clase::Cheque;
            }
            if (clase == Clase::Ninguna && !EsLineaContrapartida) {
                QString vacio, codigo = A;
                if (EsCuentaTarjeta(vacio, Descripcion, codigo))
                    clase = Clase::Tarjeta;
            }
            if (clase == Clase::Ninguna && !EsLineaContrapartida) {
                QString vacio, ignorado, codigo = A;
                if (EsCuentaMedioPagoDC(vacio, codigo, ignorado, Descripcion))
                    clase = Clase::DC;
            }
        });
        // Once the routine has been left, the class may be only half decided, so nothing is
        // written and the cursor stays where it is.
        if (!r.activa())
            return;

        // The row has nothing to print, so the next entry row is tried for the same print row. At
        // the end of the entry the method returns with the cursor at EOF, which Genera checks
        // before it moves again.
        if (clase == Clase::Ninguna) {
            bool fin = false;
            r.paso([&] {
                RsAsientos.MoveNext();
                fin = RsAsientos.EOF_();
            });
            if (fin)
                return;
            continue;
        }
        // The returns inside the switch leave only this step; the return after it ends the method,
        // so one call handles at most one classified row.
        r.paso([&] {
            switch (clase) {
            case Clase::Efectivo:
            case Clase::DC: LineaEfectivo(Descripcion); return;
            case Clase::Cheque: LineaCheque(Descripcion); return;
            case Clase::Tarjeta: LineaTarjeta(Descripcion); return;
            default: break;
            }
            const vb::Moneda importe = gFunciones->ValorMoneda(gFunciones->ValorCampo(RsAsientos["Importe"].Value()));
            switch (clase) {
            case Clase::Otras:
                // The setting is looked up per account: for account "2150" the key is
                // CTA_RET_OTRA_2150. The value "SU" sends the amount to the SUSS total, which also
                // keeps ImportesCabecera from reading it from the header.
                if (Cfg(QStringLiteral("CTA_RET_OTRA_") + A).compare(QLatin1String("SU"), Qt::CaseInsensitive) == 0)
                    TotalRetSUSS += importe;
                else
                    TotalRetOtras += importe;
                break;
            // The totals take the amount with its stored sign; the change of sign by debit and
            // credit is made only in LineaEfectivo.
            case Clase::IVA: TotalRetIVA += importe; break;
            case Clase::IBrutos: TotalRetIBrtos += importe; break;
            case Clase::Ganancias: TotalRetGanancias += importe; break;
            case Clase::Descuento: TotalDescuentos += importe; break;
            default: break;
            }
        });
        return;
    }
}

// The cash line; a DC line is laid out the same way.
void ReciboPagoCobranza::LineaEfectivo(const QString& Descripcion)
{
    RsAux["COLUMNA4"] = vb::Variant(Descripcion);
    const vb::Variant dh = RsAsientos["Debe-Haber"].Value();
    const QString lado = dh.isNull() ? QString() : dh.toString();
    const auto tcEs = [&](std::initializer_list<const char*> tipos) {
        for (const char* t : tipos)
            if (EsIgual(TC, QLatin1String(t)))
                return true;
        return false;
    };
    // Decides when the stored amount is turned round. A credit ("H") of 500 in a "CB" prints as
    // -500.00 in either case. A debit ("D") in "PG", "OPG" or "PGFP" is turned only when the
    // applications lead. Other combinations keep the stored sign.
    const bool negativo =
        LideranAsientos ? (EsIgual(lado, QStringLiteral("H")) && tcEs({"CB", "CBFP"}))
                        : ((EsIgual(lado, QStringLiteral("D")) && tcEs({"PG", "OPG", "PGFP"})) ||
                           (EsIgual(lado, QStringLiteral("H")) && tcEs({"CB", "CBFP"})));
    const vb::Variant importeGuardado = gFunciones->ValorCampo(RsAsientos["Importe"].Value());
    vb::Moneda importe = gFunciones->ValorMoneda(vb::Variant(importeGuardado.toString()));
    // Done before both the column and the total, so the two agree.
    if (negativo)
        importe = -importe;
    // The pattern gives at least one whole digit, two decimals and no grouping: 0.5 prints as
    // "0.50".
    RsAux["COLUMNA8"] = vb::Variant(vb::Format(vb::Variant(importe), QStringLiteral("########0.00")));
    TotalMediosPago += importe;
    const vb::Variant moneda = gFunciones->ValorCampo(RsAsientos["Moneda"].Value());
    const vb::Variant cotizacion = gFunciones->ValorCampo(RsAsientos["Cotizacion"].Value());
    RsAux["COLUMNA10"] = vb::Variant(moneda.toString());
    RsAux["COLUMNA12"] = vb::Variant(vb::CStr(cotizacion));
    // COLUMNA13 and the rate text in COLUMNA6 are written only when the entry leads.
    if (!LideranAsientos)
        return;
    // The currency code is compared as a number: above 1 it is foreign, and 1 or less is treated
    // as local.
    if (gFunciones->ValorMoneda(moneda) > vb::Moneda(1)) {
        // A rate of 0 leaves the foreign amount unknown: nothing is written.
        const double tasa = vb::CDbl(cotizacion);
        // The return also avoids the division by zero below; COLUMNA8 and the total have already
        // been set by then.
        if (tasa == 0)
            return;
        // Uses the stored amount, not the one turned round above. 10000 at a rate of 1000 gives
        // 10, printed as "Cotiz: 1000 Cant: 10".
        const double cantidad = vb::CDbl(importeGuardado) / tasa;
        RsAux["COLUMNA13"] = vb::Variant(vb::CStr(vb::Variant(cantidad)));
        RsAux["COLUMNA6"] = vb::Variant(QStringLiteral("Cotiz: ") + vb::CStr(cotizacion) + QStringLiteral(" Cant: ") +
                                         vb::CStr(vb::Variant(cantidad)));
    } else {
        RsAux["COLUMNA13"] = vb::Variant(vb::CStr(importeGuardado));
    }
}

// Cheques and bank documents: the stored amount with its sign, always in the
// local currency.
void ReciboPagoCobranza::LineaCheque(const QString& Descripcion)
{
    const vb::Variant propio = RsAsientos["ChPropio"].Value();
    // Null is tested before CBool, which cannot convert it; a Null ChPropio counts as not own.
    RsAux["COLUMNA4"] =
        vb::Variant(Descripcion + (!propio.isNull() && vb::CBool(propio) ? QStringLiteral("(Propio)") : QString()));

    QString numero = Campo(RsAsientos, "NROCOMPROBANTEBANCARIO").toUpper();
    const QString observaciones = Campo(RsAsientos, "tj_observaciones").trimmed();
    // The addition needs both the IncluirCuitLibrador setting, read once at the start of Genera,
    // and a non-blank tj_observaciones; otherwise the number stands alone.
    if (IncluirCuitLibrador && !observaciones.isEmpty())
        numero += QStringLiteral(" (") +
                  gFunciones->QuitaCaracteres(observaciones, {QStringLiteral("-"), QStringLiteral("/")}) +
                  QStringLiteral(")");
    RsAux["COLUMNA5"] = vb::Variant(numero);

    const QString banco = Campo(RsAsientos, "IdBanco");
    const QString nombre = gDB->DatosTabla(QStringLiteral("V_TA_BANCOS"), gFunciones->TextoSQL(banco),
                                           QStringLiteral("DESCRIPCION"), QStringLiteral("IDBANCO"), 8, QString(),
                                           true, false)
                               .toString();
    // The bank's identifier is always printed, and the name looked up for it follows the dash.
    RsAux["COLUMNA6"] = vb::Variant(banco + QLatin1Char('-') + nombre);
    RsAux["COLUMNA7"] = vb::Variant(vb::CStr(gFunciones->ValorCampo(RsAsientos["vencimiento"].Value())));
    ImporteGuardado();
}

// Cards: the coupon, the member and the instalments, the stored amount with
// its sign, always in the local currency.
void ReciboPagoCobranza::LineaTarjeta(const QString& Descripcion)
{
    RsAux["COLUMNA4"] = vb::Variant(Descripcion + QStringLiteral("(Propio)"));
    RsAux["COLUMNA5"] = vb::Variant(Campo(RsAsientos, "TJ_NroCupon").toUpper());
    const vb::Variant socio = RsAsientos["TJ_NroSocio"].Value();
    // A Null member number leaves the column Null, so the label "Socio: " is not printed on its
    // own.
    RsAux["COLUMNA6"] =
        socio.isNull() ? vb::Variant::Null() : vb::Variant(QStringLiteral("Socio: ") + vb::CStr(socio));
    RsAux["COLUMNA7"] = vb::Variant(QStringLiteral(" N\u00BA Cuotas ") + Campo(RsAsientos, "TJ_cuotas"));
    ImporteGuardado();
}

// COLUMNA8, the total and COLUMNA10 of a cheque or card line. A Null amount
// cannot be printed and goes to the routine's error handling.
void ReciboPagoCobranza::ImporteGuardado()
{
    // Read without ValorCampo on purpose for the column: the conversion of a Null then fails
    // before the total below is touched.
    const vb::Variant importe = RsAsientos["Importe"].Value();
    RsAux["COLUMNA8"] = vb::Variant(vb::Format(vb::Variant(gFunciones->ValorMoneda(vb::Variant(vb::CStr(importe)))),
                                               QStringLiteral("########0.00")));
    // Adds the same amount the column shows, with no change of sign for debit or credit, unlike
    // the cash line.
    TotalMediosPago += gFunciones->ValorMoneda(vb::Variant(vb::CStr(gFunciones->ValorCampo(importe))));
    RsAux["COLUMNA10"] = vb::Variant(QStringLiteral("   1"));
}
