/*
 * Gathers from the database what surrounds the printing of a document: the printer settings for
 * its type, the means of payment of its receipt, and its accounting entries. The three public
 * functions don't call each other; each runs its own queries through gDB and closes its recordset
 * at the end. The first works in the steps of an errores::Rutina, while the other two call gDB
 * directly. Those two also cut a document id by position into 4 characters of branch, 8 of number
 * and 1 of letter.
 */
#include "printing/impresion_comprobante.h"

#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "documents/imprime_asiento.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"
#include "printing/genera_auxiliar.h"
#include "printing/genera_auxiliar_interno.h"

#include <cmath>

namespace {

// Only escapes the text; the quotes around it are part of each query's own text.
QString Literal(const QString& texto)
{
    return gFunciones->TextoSQL(texto);
}

// A count from the leading number of a text ("." as decimal sign), halves
// to even.
qint16 Cantidad(const QString& texto)
{
    // For example, "2.5" gives 2 and "3.5" gives 4. Reading stops at a comma, so "2,7" gives 2,
    // and an empty text gives 0.
    return qint16(std::nearbyint(vb::Val(texto)));
}

} // namespace

// Looks first for the settings of the given user and then for the row without a user, which serves
// as the default. With neither, Impresora comes back empty and Copias is 0, while Lineas and
// DestinoDefault keep the values the caller passed in.
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& Copias,
                                 qint16& Lineas, QString& DestinoDefault, QString& Usuario)
{
    ado::Recordset rs;
    errores::Rutina r([](const vb::ErrorVB& e) {
        // The wait pointer is switched off before the error is dealt with.
        gFunciones->PunteroEspera(false);
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("ObtieneImpresoraComprobante"));
    });
    // Usuario is also an output: a blank one is replaced by computer and Windows user, as in
    // "CAJA1|ventas", and the caller receives it.
    r.paso([&] {
        if (Usuario.trimmed().isEmpty())
            Usuario = NombrePC() + QLatin1Char('|') + UsuarioWindows();
    });
    const QString base = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = '") + Literal(TC)
                         + QStringLiteral("' AND LETRA = '") + Literal(Letra) + QStringLiteral("' AND USUARIO ");
    r.paso([&] {
        QString consulta = base + QStringLiteral("= '") + Literal(Usuario) + QStringLiteral("'");
        gDB->AbrirRecordset(consulta, rs);
    });
    // Skipped when the user has a row of their own. Otherwise the same recordset is opened again
    // with the default row, and the next step reads whichever was found.
    r.paso([&] {
        if (rs.State() == ado::adStateOpen && !rs.EOF_())
            return;
        QString consulta = base + QStringLiteral("IS NULL");
        gDB->AbrirRecordset(consulta, rs);
    });
    r.paso([&] {
        if (rs.State() != ado::adStateOpen || rs.EOF_()) {
            Impresora.clear();
            Copias = 0;
            return;
        }
        Impresora = TextoCampo(rs, "Impresora").trimmed();
        Copias = Cantidad(TextoCampo(rs, "CantCopias"));
        Lineas = Cantidad(TextoCampo(rs, "CantLineas"));
        DestinoDefault = TextoCampo(rs, "DestinoDefault").trimmed();
    });
    // Leaving on an error skips the closing step, as the routine's handler does.
    if (r.activa())
        gDB->CierraRecordset(rs);
}

void ObtieneMediosDePagoRecibo(const QString& TC, const QString& SucNroLetra, vb::Moneda& Efectivo,
                               vb::Moneda& Tarjeta, QString& DescEfectivo, QString& DescTarjeta, QString& DescOtros,
                               vb::Moneda& Otros, QString& DescCheque, vb::Moneda& Cheque)
{
    // The receipt type follows from the document type: CBFP for FP, and CBCT for any other.
    const QString recibo = TC.compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0 ? QStringLiteral("CBFP")
                                                                                    : QStringLiteral("CBCT");
    // Cleared before the first query, so a document without a receipt returns zeros and empty
    // texts, not the caller's old values.
    Efectivo = Tarjeta = Otros = Cheque = vb::Moneda(0);
    DescEfectivo.clear();
    DescTarjeta.clear();
    DescOtros.clear();
    DescCheque.clear();

    ado::Recordset rs;
    // Finds the receipt through the document it was applied to, which is the origin here:
    // "000100000001X" is split into 0001, 00000001 and X.
    QString consulta = QStringLiteral("select * from mv_aplicacion where (tc = '") + recibo
                       + QStringLiteral("' ) and sucursal_origen = '") + Literal(SucNroLetra.mid(0, 4))
                       + QStringLiteral("' and numero_origen = '") + Literal(SucNroLetra.mid(4, 8))
                       + QStringLiteral("' and letra_origen = '") + Literal(SucNroLetra.mid(12, 1)) + QStringLiteral("'");
    gDB->AbrirRecordset(consulta, rs);
    if (rs.State() != ado::adStateOpen || rs.EOF_()) {
        gDB->CierraRecordset(rs);
        return;
    }
    // The text is built in full from the receipt's row before rs is opened again, because opening
    // it replaces that row. Entry lines without a means of payment are left out.
    consulta = QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER "
                              "JOIN ma_cuentas on cuenta = codigo where tc = '")
               + recibo + QStringLiteral("' and sucursal = '") + Literal(TextoCampo(rs, "Sucursal"))
               + QStringLiteral("' and numero = '") + Literal(TextoCampo(rs, "Numero"))
               + QStringLiteral("' and letra = '") + Literal(TextoCampo(rs, "Letra"))
               + QStringLiteral("'  and not MedioDePago is null");
    gDB->AbrirRecordset(consulta, rs);

    // The pointers lead to the caller's own variables, so the loop writes the results directly.
    // primera keeps the group's first description that is not empty.
    struct Grupo {
        vb::Moneda* importe;
        QString* descripcion;
        QString generica;
        QString primera;
    };
    // The order matters, as the loop below picks a group by index: 0 for EF, 1 for TJ, 2 for CH,
    // and 3 for any other code.
    Grupo grupos[] = {{&Efectivo, &DescEfectivo, QStringLiteral("EFECTIVO"), {}},
                      {&Tarjeta, &DescTarjeta, QStringLiteral("TARJETA"), {}},
                      {&Cheque, &DescCheque, QStringLiteral("CHEQUE"), {}},
                      {&Otros, &DescOtros, QStringLiteral("OTROS"), {}}};
    for (; rs.State() == ado::adStateOpen && !rs.EOF_(); rs.MoveNext()) {
        const QString medio = TextoCampo(rs, "mediodepago").trimmed();
        int g = 3;
        if (medio.compare(QLatin1String("EF"), Qt::CaseInsensitive) == 0)
            g = 0;
        else if (medio.compare(QLatin1String("TJ"), Qt::CaseInsensitive) == 0)
            g = 1;
        else if (medio.compare(QLatin1String("CH"), Qt::CaseInsensitive) == 0)
            g = 2;
        Grupo& grupo = grupos[g];
        const QString descripcion = TextoCampo(rs, "DESCRIPCION");
        if (grupo.primera.isEmpty() && !descripcion.isEmpty())
            grupo.primera = descripcion;
        *grupo.descripcion = descripcion == grupo.primera ? descripcion : grupo.generica;
        const vb::Moneda importe = gFunciones->ValorMoneda(rs["importe"].Value());
        // Debits add and everything else subtracts, so a group with 500 in debit and 50 in credit
        // ends at 450.
        if (TextoCampo(rs, "DEBE-HABER").trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            *grupo.importe += importe;
        else
            *grupo.importe -= importe;
    }
    gDB->CierraRecordset(rs);
}

// Prints the accounting entries that the document has on the given date, with one ImprimeAsiento
// call for each row found.
void ImprimeAsientosComprobante(const QString& TC, const QString& IdComprobante, const QString& Fecha,
                                bool CentroCosto)
{
    const QString sucursal = IdComprobante.mid(0, 4);
    const QString numero = IdComprobante.mid(4, 8);
    const QString letra = IdComprobante.mid(12, 1);
    ado::Recordset rs;
    // The GROUP BY folds the lines of an entry into one row, so an entry of three lines with the
    // same month and period is printed once and not three times.
    QString consulta = QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
                                      "@ADMIN_MV_ASIENTOS with(nolock) WHERE TC='")
                       + Literal(TC) + QStringLiteral("' AND SUCURSAL='") + Literal(sucursal)
                       + QStringLiteral("' AND NUMERO='") + Literal(numero) + QStringLiteral("' AND LETRA='")
                       + Literal(letra) + QStringLiteral("' AND FECHA='") + Literal(Fecha)
                       + QStringLiteral("' GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
    gDB->AbrirRecordset(consulta, rs);
    // The recordset stays open while the entries are printed, and is closed after the last one.
    for (; rs.State() == ado::adStateOpen && !rs.EOF_(); rs.MoveNext())
        ImprimeAsiento(TC, sucursal, numero, letra, gFunciones->ValorCampo(rs["Mes_Operativo"].Value()).toString(),
                       gFunciones->ValorCampo(rs["numero asiento"].Value()).toString(),
                       gFunciones->ValorCampo(rs["Periodo"].Value()), CentroCosto, true, false);
    gDB->CierraRecordset(rs);
}
