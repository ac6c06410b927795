// A receipt's print rows: applied documents on the left, cash lines and
// retention totals on the right, and the station's rows replaced.

#include "printing/genera_auxiliar_recibo.h"

#include "entorno_impresion.h"

#include "data/estado_inicio.h"
#include "startup/configuracion.h"
#include "support/mensajes_guionados.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Branch 0001, number 00000010 and letter X in one key. Asiento and the DELETE statements on
// MV_ASIENTOS spell these parts out, so a change here must be repeated there.
const QString kRecibo = QStringLiteral("000100000010X");

// Sets up receipts row by row and reads back what Genera leaves. A test adds applications with
// Aplica, balances with Saldo and entries with Asiento, runs Genera, and then looks at the
// returned totals, at formulas_ and at AUX_MV_CPTE through Filas or Columnas.
class Recibo : public PruebaImpresion {
protected:
    void SetUp() override
    {
        // Goes first because it opens base_, which the inserts below need.
        PruebaImpresion::SetUp();
        // A global that outlives the test, so TearDown puts it back.
        claveAnterior_ = gClaveEstacion;
        // Must equal the USUARIO written into the queries of Filas and Columnas, which would
        // otherwise find no rows.
        gClaveEstacion = QStringLiteral("caja1|juan");
        // One account for each kind of payment the tests use. T_CLI has none and so prints no
        // value. The codes ' tj ' and 'dc' carry spaces or lower case and must still be
        // recognised, and T'X puts a quote in an account code.
        base_->ejecuta(QStringLiteral(
            "INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago) VALUES "
            "('T_CLI', 'Cliente prueba', NULL), ('T_EF', 'Caja pesos', 'EF'), ('T_RI', 'Ret IVA', 'RI'), "
            "('T_RO', 'Ret otra', 'RO'), ('T_RB', 'Ret IIBB', 'RB'), ('T''X', 'Ret rara', 'RG'), "
            "('T_CH', 'Cheques terceros', 'CH'), ('T_DB', 'Transferencias', 'DB'), "
            "('T_TJ', 'Tarjeta Regional', ' tj '), ('T_DC', 'Deposito DC', 'dc')"));
        base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, MedioDePago, TipoVista) VALUES "
                                      "('T_CHP', 'Cheques propios', 'CH', 'BC')"));
        base_->ejecuta(QStringLiteral("INSERT INTO V_TA_BANCOS (IdBanco, DESCRIPCION) VALUES ('017', 'BANCO NACION')"));
        // Two invoices of the customer, for 1000 and 800. They have no balance row until a test
        // calls Saldo.
        base_->ejecuta(QStringLiteral(
            "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, CUENTA, ANULADA) VALUES "
            "('FC', '000900000901A', '2026-03-01', 1000, 'T_CLI', 0), "
            "('FC', '000900000902A', '2026-03-02', 800, 'T_CLI', 0)"));
    }
    void TearDown() override
    {
        gClaveEstacion = claveAnterior_;
        // Fails the test if it scripted a message that was not shown.
        MensajesGuionados::instancia().verificaSinPendientes();
        PruebaImpresion::TearDown();
    }
    // An application printed within the receipt: by default the receipt's
    // own, settling an invoice of the customer.
    void Aplica(const QString& tc, const QString& factura, const char* importe, const QString& cuenta = "T_CLI",
                const QString& tcPropio = {}, const QString& idPropio = kRecibo)
    {
        // The _PRINT columns tie the row to the receipt being printed, while TC and IDCOMPROBANTE
        // name the document that made the application; by default both are the receipt. The first
        // arg call fills %1 to %9 and the second fills %10, the one placeholder left.
        base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, IDCOMPROBANTE, TC_PRINT, "
                                      "IDCOMPROBANTE_PRINT, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                                      "LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE) VALUES ('%8', '%9', '%10', "
                                      "'%1', '%2', 'FC', '%3', '%4', '%5', '%6', %7)")
                           .arg(tc, kRecibo, factura.left(4), factura.mid(4, 8), factura.mid(12, 1), factura,
                                QLatin1String(importe), cuenta, tcPropio.isEmpty() ? tc : tcPropio)
                           .arg(idPropio));
    }
    // What an invoice still owes, as its balance row holds it.
    void Saldo(const QString& factura, const char* saldo)
    {
        // Takes type and amount from the stored invoice, so it adds nothing if the invoice is not
        // in V_MV_CPTE. The balance given is independent of that amount.
        base_->ejecuta(QStringLiteral("INSERT INTO VE_CPTES_SALDOS_TODOS (tc, sucursal, numero, letra, cuota, importe, "
                                      "saldo) SELECT TC, '%1', '%2', '%3', 1, IMPORTE, %4 FROM V_MV_CPTE WHERE "
                                      "IDCOMPROBANTE = '%5'")
                           .arg(factura.left(4), factura.mid(4, 8), factura.mid(12, 1), QLatin1String(saldo), factura));
    }
    // Adds an entry to the receipt on side "D" (debit) or "H" (credit). The defaults are the local
    // currency, whose code is padded to four characters, at a rate of 1.
    void Asiento(const QString& tc, const char* cuenta, const char* lado, const char* importe,
                 const char* moneda = "   1", const char* cotizacion = "1", const char* detalle = "")
    {
        // The texts are pasted between quotes as they come, so a quote inside the detail must
        // arrive already doubled.
        base_->ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, Cuenta, [DEBE-HABER], "
                                      "Importe, Moneda, Cotizacion, Detalle) VALUES ('%1', '0001', '00000010', "
                                      "'X', '%2', '%3', %4, '%5', %6, '%7')")
                           .arg(tc, QLatin1String(cuenta), QLatin1String(lado), QLatin1String(importe),
                                QLatin1String(moneda), QLatin1String(cotizacion), QLatin1String(detalle)));
    }
    // Sets columns of the entry row added last.
    void CompletaAsiento(const QString& columnas)
    {
        // Finds the row by its highest ID, so it must follow the Asiento call it completes, before
        // another entry is added.
        base_->ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET %1 WHERE ID = (SELECT MAX(ID) FROM MV_ASIENTOS)")
                           .arg(columnas));
    }
    void Configura(const QString& clave, const QString& valor)
    {
        // Removes a value the demo data may hold, leaving a single row for the key.
        base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(clave));
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, "
                                      "PoliticaNegocio) VALUES ('%1', 'DATOS', '%2', '', 0)")
                           .arg(clave, valor));
    }
    // Splits kRecibo into the fields Genera reads, runs it on formulas_ and returns the object for
    // its totals. With the default of -1 items no filling rows are added.
    ReciboPagoCobranza Genera(const QString& tc, const QString& cuenta = QString(), long copias = 1, long items = -1)
    {
        ReciboPagoCobranza recibo;
        recibo.TC = tc;
        recibo.Sucursal = kRecibo.left(4);
        recibo.Numero = kRecibo.mid(4, 8);
        recibo.Letra = kRecibo.right(1);
        recibo.Cuenta = cuenta;
        recibo.Genera(formulas_, copias, items);
        return recibo;
    }
    // This station's rows: the left column, then the values columns.
    QStringList Filas()
    {
        // The order is not that of the table: COLUMNA8, the value's amount, is field 11 counting
        // from 0, and the last six fields are the values side. Tests compare by position and by
        // the ends of the line, so a column added here moves them.
        return base_->filas(QStringLiteral(
            "SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, ISNULL(COLUMNA1, 'NULL'), ISNULL(COLUMNA2, 'NULL'), "
            "ISNULL(COLUMNA3, 'NULL'), ISNULL(COLUMNA9, 'NULL'), ISNULL(COLUMNA11, 'NULL'), "
            "ISNULL(COLUMNA4, 'NULL'), ISNULL(COLUMNA6, 'NULL'), ISNULL(COLUMNA8, 'NULL'), "
            "ISNULL(COLUMNA10, 'NULL'), ISNULL(COLUMNA12, 'NULL'), ISNULL(COLUMNA13, 'NULL') "
            "FROM AUX_MV_CPTE WHERE USUARIO = 'caja1|juan' ORDER BY ID"));
    }
    // The given columns of this station's rows, Null shown as "NULL".
    QStringList Columnas(const QString& columnas)
    {
        // Each name is wrapped in ISNULL so that a Null and an empty text stay distinguishable.
        // The list is split at commas, so it takes plain column names and not expressions with
        // commas in them.
        QStringList campos;
        for (const QString& c : columnas.split(QLatin1Char(',')))
            campos << QStringLiteral("ISNULL(%1, 'NULL')").arg(c.trimmed());
        return base_->filas(QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE USUARIO = 'caja1|juan' ORDER BY ID")
                                .arg(campos.join(QStringLiteral(", "))));
    }
    // Slot 0 belongs to the caller and must survive; the receipt's formulas go into slots 1 to 12.
    // Tests that check the list after a second run reset it first.
    QStringList formulas_{QStringLiteral("cero")};
    QString claveAnterior_;
};

TEST_F(Recibo, CobranzaDeDosFacturasEnEfectivo)
{
    // Leftover rows from two stations: the one of caja1 must be gone after Genera and the one of
    // caja2 must stay.
    base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('caja1|juan', 'VIEJ'), "
                                  "('caja2|ana', 'OTRA')"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "1000");
    // Applies 500 of an invoice of 800, which agrees with the 300 still owed below.
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000902A"), "500");
    // The second invoice still owes 300; the first, without a balance row, nothing.
    Saldo(QStringLiteral("000900000902A"), "300");
    // The customer's own entry has no means of payment, so it prints no value line and adds
    // nothing to TotalMediosPago.
    Asiento(QStringLiteral("CB"), "T_CLI", "H", "1500");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "1500");
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 2) << qPrintable(filas.join('\n'));
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("CB\t000100000010X\t0\t1\t")));
    // After the document come the amount applied, the invoice's amount and its balance.
    EXPECT_TRUE(filas[0].contains(QStringLiteral("\tFC-000900000901A\t1000,00\t1000,00\t0,00\t")))
        << qPrintable(filas[0]);
    // The single cash line shares the first row with the first invoice; the second row has its
    // values side Null.
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("\tCaja pesos\tNULL\t1500,00\t   1\t1\tNULL"))) << qPrintable(filas[0]);
    EXPECT_TRUE(filas[1].contains(QStringLiteral("\tFC-000900000902A\t500,00\t800,00\t300,00\t")))
        << qPrintable(filas[1]);
    EXPECT_TRUE(filas[1].endsWith(QStringLiteral("\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL"))) << qPrintable(filas[1]);
    EXPECT_EQ(r.TotalMediosPago, vb::Moneda(1500));
    EXPECT_EQ(r.TotalAplicado, vb::Moneda(1500));
    // Adds the invoices' full amounts, 1000 and 800, not the 1500 applied to them.
    EXPECT_EQ(r.TotalComprobantes, vb::Moneda(1800));
    EXPECT_EQ(r.TotalSaldo, vb::Moneda(300));
    // Two applications against two entries: a tie leaves the applications leading.
    EXPECT_FALSE(r.LideranAsientos);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = 'caja2|ana'")).toInt(), 1);
    // The caller's slot plus the twelve formulas.
    ASSERT_EQ(formulas_.size(), 13);
    EXPECT_EQ(formulas_[0], QStringLiteral("cero"));
}

TEST_F(Recibo, MandanLosAsientosConMonedaExtranjeraYRetenciones)
{
    // Lower case "su" is accepted, and it sends the RO retention to the SUSS total instead of the
    // other retentions.
    Configura(QStringLiteral("CTA_RET_OTRA_T_RO"), QStringLiteral("su"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "1000");
    // 7000 at a rate of 350 gives 20 units of the foreign currency, printed in the text and in the
    // last column. The detail becomes the receipt's Concepto once trimmed.
    Asiento(QStringLiteral("CB"), "T_EF", "D", "7000", "   2", "350", "  Pago de marzo ");
    Asiento(QStringLiteral("CB"), "T_RI", "D", "150");
    // A negative retention keeps its sign in the total.
    Asiento(QStringLiteral("CB"), "T_RO", "D", "-20");
    Asiento(QStringLiteral("CB"), "T_RB", "D", "30");
    // The type is given in lower case: the stored CB rows are still found, and the print rows
    // carry it as given.
    const ReciboPagoCobranza r = Genera(QStringLiteral("cb"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 4) << qPrintable(filas.join('\n'));
    EXPECT_TRUE(filas[0].startsWith(QStringLiteral("cb\t")));
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("\tCaja pesos\tCotiz: 350 Cant: 20\t7000,00\t   2\t350\t20")))
        << qPrintable(filas[0]);
    // The three retentions each take a row but print nothing on it; their amounts show up in the
    // totals.
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(filas[i], QStringLiteral("cb\t000100000010X\t0\t1\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\tNULL\t"
                                           "NULL\tNULL\tNULL"));
    // Four entries against one application, so the entries lead.
    EXPECT_TRUE(r.LideranAsientos);
    EXPECT_EQ(r.TotalRetIVA, vb::Moneda(150));
    EXPECT_EQ(r.TotalRetSUSS, vb::Moneda(-20));
    EXPECT_EQ(r.TotalRetOtras, vb::Moneda(0));
    EXPECT_EQ(r.TotalRetIBrtos, vb::Moneda(30));
    // The cash alone: retentions are not counted among the means of payment.
    EXPECT_EQ(r.TotalMediosPago, vb::Moneda(7000));
    EXPECT_EQ(r.Concepto, QStringLiteral("Pago de marzo"));
}

TEST_F(Recibo, OtraRetencionSinSUVaAOtras)
{
    // The leading space keeps this value from counting as SU, so the 40 goes to the other
    // retentions.
    Configura(QStringLiteral("CTA_RET_OTRA_T_RO"), QStringLiteral(" SU"));
    Asiento(QStringLiteral("PG"), "T_RO", "H", "40");
    const ReciboPagoCobranza r = Genera(QStringLiteral("PG"));
    EXPECT_EQ(r.TotalRetOtras, vb::Moneda(40));
    EXPECT_EQ(r.TotalRetSUSS, vb::Moneda(0));
}

TEST_F(Recibo, SignoDeLaLineaDeEfectivo)
{
    struct Caso {
        const char* tc;
        const char* lado;
        bool lideranAsientos;
        const char* columna8;
    };
    // On CB and CBFP side H prints negative whichever list leads. On PG the lead matters for side
    // D: it prints -100,00 when the applications lead and 100,00 when the entries do.
    const Caso casos[] = {
        {"CB", "H", false, "-100,00"},   {"CB", "H", true, "-100,00"},  {"CBFP", "H", false, "-100,00"},
        {"CBFP", "D", true, "100,00"},   {"CBCT", "H", false, "100,00"}, {"CBCT", "H", true, "100,00"},
        {"PG", "D", false, "-100,00"},   {"PG", "D", true, "100,00"},   {"OPG", "D", false, "-100,00"},
        {"PGFP", "D", false, "-100,00"}, {"PGFP", "H", false, "100,00"}, {"OPG", "H", true, "100,00"},
    };
    for (const Caso& c : casos) {
        const QString tc = QLatin1String(c.tc);
        // The cases share one receipt key, so the previous case's applications and entries would
        // otherwise add up.
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE_PRINT = '%1'").arg(kRecibo));
        base_->ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000010'"));
        Aplica(tc, QStringLiteral("000900000901A"), "100");
        // A second entry against one application puts the entries in the lead. It is the
        // customer's account, so it adds no row and the count below stays at one.
        if (c.lideranAsientos)
            Asiento(tc, "T_CLI", "D", "100");
        Asiento(tc, "T_EF", c.lado, "100");
        const ReciboPagoCobranza r = Genera(tc);
        EXPECT_EQ(r.LideranAsientos, c.lideranAsientos) << c.tc;
        const QStringList filas = Filas();
        ASSERT_EQ(filas.size(), 1) << c.tc;
        // Field 11 of Filas is COLUMNA8.
        EXPECT_EQ(filas[0].split('\t').at(11), QLatin1String(c.columna8)) << c.tc << ' ' << c.lado;
        // With a single value line the total must carry the same sign as the printed amount.
        EXPECT_EQ(r.TotalMediosPago, vb::Moneda::fromText(QLatin1String(c.columna8))) << c.tc;
    }
}

TEST_F(Recibo, SinAplicacionesNiAsientosNoEscribeNada)
{
    // The station's old row is cleared even when there is nothing to print, so an earlier receipt
    // cannot be printed again.
    base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC) VALUES ('caja1|juan', 'VIEJ')"));
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    EXPECT_TRUE(Filas().isEmpty());
    EXPECT_EQ(r.FilasEscritas, 0);
    // The formulas are left as the caller passed them, without growing to 13.
    EXPECT_EQ(formulas_, QStringList{QStringLiteral("cero")});
}

TEST_F(Recibo, CotizacionCeroNoDivide)
{
    Asiento(QStringLiteral("CB"), "T_CLI", "H", "700");
    // Foreign currency at a rate of 0: the foreign amount and its text stay Null, while the line
    // still prints 700,00 and the rate.
    Asiento(QStringLiteral("CB"), "T_EF", "D", "700", "   2", "0");
    Genera(QStringLiteral("CB"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(filas[0].endsWith(QStringLiteral("\tCaja pesos\tNULL\t700,00\t   2\t0\tNULL"))) << qPrintable(filas[0]);
}

TEST_F(Recibo, SaldoAusenteConLosAsientosAdelanteEsCero)
{
    // The application now points at an invoice with no header, and no balance row is added either.
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTE WHERE IDCOMPROBANTE = '000900000901A'"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "100");
    // This entry makes two against one application. With the entries leading, absent amounts print
    // as "0"; with the applications leading, an absent balance printed as "0,00".
    Asiento(QStringLiteral("CB"), "T_CLI", "H", "100");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "100");
    Genera(QStringLiteral("CB"));
    const QStringList filas = Filas();
    ASSERT_EQ(filas.size(), 1);
    // Neither header nor entry: no date, amount and balance "0".
    EXPECT_TRUE(filas[0].contains(QStringLiteral("\tNULL\tFC-000900000901A\t100,00\t0\t0\t"))) << qPrintable(filas[0]);
}

TEST_F(Recibo, UnaConsultaQueFallaLlegaAlDialogo)
{
    // Makes a query of the routine fail.
    base_->ejecuta(QStringLiteral("DROP VIEW VE_SALDOAPLICACION"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "100");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "100");
    // Answering abort ends the routine before it writes a row.
    MensajesGuionados::instancia().esperaMensajes(1, vb::vbAbort);
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    EXPECT_EQ(MensajesGuionados::instancia().mensajes().size(), 1);
    EXPECT_EQ(r.FilasEscritas, 0);
}

TEST_F(Recibo, LasPruebasDeRetencion)
{
    struct Caso {
        // Each function returns the account code itself when the account has that means of
        // payment, and an empty text otherwise.
        QString (*prueba)(const QString&);
        const char* codigo;
        const char* esperado;
    };
    // T'X has to pass through the query with its quote intact. An empty code and an unknown one
    // give an empty text and no message.
    const Caso casos[] = {
        {CuentaMedioPagoRI, "T_RI", "T_RI"}, {CuentaMedioPagoRI, "T_RO", ""}, {CuentaMedioPagoRO, "T_RO", "T_RO"},
        {CuentaMedioPagoRB, "T_RB", "T_RB"}, {CuentaMedioPagoRG, "T'X", "T'X"},  {CuentaMedioPagoRG, "", ""},
        {CuentaMedioPagoRB, "NOEXISTE", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.prueba(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.esperado)) << c.codigo;
}

// Cheques and bank documents print their number, bank and due date, with the
// stored amount always in the local currency.
TEST_F(Recibo, LineasDeChequeYBanco)
{
    // With this setting on, the digits of tj_observaciones follow the cheque number in brackets: '
    // 12-34/5 ' prints as (12345).
    Configura(QStringLiteral("IncluirCuitLibrador"), QStringLiteral("si"));
    // A credit "H" cheque in a foreign currency on a collection keeps its sign.
    Asiento(QStringLiteral("CB"), "T_CH", "H", "1500.5", "   2", "350");
    CompletaAsiento(QStringLiteral("ChPropio = 1, NroComprobanteBancario = 'a-001', "
                                   "tj_observaciones = ' 12-34/5 ', IdBanco = '017', VENCIMIENTO = '2027-01-15'"));
    Asiento(QStringLiteral("CB"), "T_CHP", "D", "-20");
    // Blank observations print no brackets, a bank without a description leaves "018-", and no due
    // date leaves an empty column.
    CompletaAsiento(QStringLiteral("NroComprobanteBancario = 'b/2', tj_observaciones = '   ', IdBanco = '018'"));
    Asiento(QStringLiteral("CB"), "T_DB", "D", "100");
    // An entry with no number and no bank still prints its line, with "-" where the bank would be.
    CompletaAsiento(QStringLiteral("ChPropio = 0"));
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    // The first cheque was entered in currency 2 at 350, yet it prints the local currency code and
    // leaves rate and foreign amount Null. Cheque numbers come out in upper case.
    EXPECT_EQ(Columnas(QStringLiteral("COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA10, COLUMNA12, "
                                      "COLUMNA13")),
              QStringList({QStringLiteral("Cheques terceros(Propio)\tA-001 (12345)\t017-BANCO NACION\t15/01/2027\t"
                                          "1500,50\t   1\tNULL\tNULL"),
                           QStringLiteral("Cheques propios\tB/2\t018-\t\t-20,00\t   1\tNULL\tNULL"),
                           QStringLiteral("Transferencias\t\t-\t\t100,00\t   1\tNULL\tNULL")}));
    // 1500,50 less 20 plus 100.
    EXPECT_EQ(r.TotalMediosPago, vb::Moneda::fromText(QStringLiteral("1580,5")));
}

TEST_F(Recibo, SinCuitDelLibradorElNumeroVaSolo)
{
    // The observations below are filled in, so the absence of brackets comes from this setting.
    Configura(QStringLiteral("IncluirCuitLibrador"), QStringLiteral("NO"));
    Asiento(QStringLiteral("PG"), "T_CH", "D", "10");
    CompletaAsiento(QStringLiteral("NroComprobanteBancario = 'x-9', tj_observaciones = '20-1'"));
    Genera(QStringLiteral("PG"));
    EXPECT_EQ(Columnas(QStringLiteral("COLUMNA5")), QStringList{QStringLiteral("X-9")});
}

// The counterpart's own bank, card or DC account is no value of the receipt;
// its cheque account still is.
TEST_F(Recibo, LaContrapartidaSePasaSalvoEnCheques)
{
    struct Caso {
        const char* cuenta;
        const char* columna4;
    };
    // For T_DB the bank entry is passed over and the cash becomes the first value; for T_CH the
    // cheque entry stays and comes first.
    for (const Caso& c : {Caso{"T_DB", "Caja pesos"}, Caso{"T_CH", "Cheques terceros"}, Caso{"T_TJ", "Caja pesos"},
                          Caso{"T_DC", "Caja pesos"}}) {
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE_PRINT = '%1'").arg(kRecibo));
        base_->ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000010'"));
        const QString cuenta = QLatin1String(c.cuenta);
        Aplica(QStringLiteral("PG"), QStringLiteral("000900000901A"), "100", cuenta);
        Asiento(QStringLiteral("PG"), c.cuenta, "H", "100");
        Asiento(QStringLiteral("PG"), "T_EF", "H", "100");
        // The receipt's account is the same as that of the first entry, which is what makes that
        // entry the counterpart.
        Genera(QStringLiteral("PG"), cuenta);
        const QStringList filas = Columnas(QStringLiteral("COLUMNA4"));
        ASSERT_FALSE(filas.isEmpty()) << c.cuenta;
        // Looks at the first row alone, because in the cheque case the cash follows on another
        // row.
        EXPECT_EQ(filas[0], QLatin1String(c.columna4)) << c.cuenta;
    }
}

// Cards print coupon, member and instalments with the stored amount in the
// local currency; DC accounts print as cash; unknown accounts are passed over.
TEST_F(Recibo, LineasDeTarjetaYDC)
{
    // A card on side H of a collection prints positive, unlike the DC account below, which turns
    // negative as cash does.
    Asiento(QStringLiteral("CB"), "T_TJ", "H", "1500", "   2", "350");
    CompletaAsiento(QStringLiteral("TJ_NroCupon = 'ab12x', TJ_NroSocio = '0045', TJ_Cuotas = 3"));
    Asiento(QStringLiteral("CB"), "T_TJ", "D", "80");
    // An empty member number prints "Socio: " with nothing after it; the next card leaves the
    // column unset and gets Null.
    CompletaAsiento(QStringLiteral("TJ_NroSocio = ''"));
    Asiento(QStringLiteral("CB"), "T_TJ", "D", "20");
    // No such account in MA_CUENTAS: it takes no row and its 5 stays out of the total.
    Asiento(QStringLiteral("CB"), "NO_EXISTE", "D", "5");
    Asiento(QStringLiteral("CB"), "T_DC", "H", "700");
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    EXPECT_EQ(Columnas(QStringLiteral("COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA10, COLUMNA12, "
                                      "COLUMNA13")),
              QStringList({QStringLiteral("Tarjeta Regional(Propio)\tAB12X\tSocio: 0045\t N\u00ba Cuotas 3\t"
                                          "1500,00\t   1\tNULL\tNULL"),
                           QStringLiteral("Tarjeta Regional(Propio)\t\tSocio: \t N\u00ba Cuotas \t80,00\t   1\t"
                                          "NULL\tNULL"),
                           QStringLiteral("Tarjeta Regional(Propio)\t\tNULL\t N\u00ba Cuotas \t20,00\t   1\t"
                                          "NULL\tNULL"),
                           QStringLiteral("Deposito DC\tNULL\tNULL\tNULL\t-700,00\t   1\t1\t700")}));
    // 1500 plus 80 plus 20 less 700.
    EXPECT_EQ(r.TotalMediosPago, vb::Moneda(900));
}

// A collection settling 2500 of an invoice of 3000 with cash and a cheque.
TEST_F(Recibo, FormulasDeUnaCobranza)
{
    // Raised to 3000 so that it equals the 2500 applied plus the 500 still owed.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IMPORTE = 3000 WHERE IDCOMPROBANTE = '000900000901A'"));
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "2500");
    Saldo(QStringLiteral("000900000901A"), "500");
    Asiento(QStringLiteral("CB"), "T_CLI", "H", "2500.5");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "1000", "   1", "1", "COBRANZA FC 100");
    Asiento(QStringLiteral("CB"), "T_CH", "D", "1500.5");
    // Longer than the result and full of old texts: the list must shrink to 13, keep slot 0 and
    // replace the rest.
    formulas_ = QStringList(15, QStringLiteral("vieja"));
    formulas_[0] = QStringLiteral("cero");
    Genera(QStringLiteral("CB"));
    // Values of 1000 plus 1500,50 make 2.500,50, and TOTAL is what they exceed the 2500 applied
    // by. The amount in words spells 2500,50 rather than the applied 2500. The applied amount is
    // the one number written with a decimal point and no thousands separator.
    EXPECT_EQ(formulas_, QStringList({QStringLiteral("cero"),
                                      QStringLiteral("Prm_ImporteCpte = '3.000,00'"),
                                      QStringLiteral("Prm_ImporteAplicado = '2500.00'"),
                                      QStringLiteral("Prm_ImporteSaldo = '500,00'"),
                                      QStringLiteral("Prm_ImporteEnLetras = 'Dos Mil Quinientos Pesos Con 50/100'"),
                                      QStringLiteral("Prm_ImporteMP = '2.500,50'"),
                                      QStringLiteral("Prm_RetGanancias = '0,00'"),
                                      QStringLiteral("Prm_RetIVA = '0,00'"),
                                      QStringLiteral("Prm_RetIBrtos = '0,00'"),
                                      QStringLiteral("Prm_RetSUSS = '0,00'"),
                                      QStringLiteral("Prm_DescuentosOtorgados = '0,00'"),
                                      QStringLiteral("Prm_Concepto = 'COBRANZA FC 100'"),
                                      QStringLiteral("TOTAL =  '0,50'")}));
}

TEST_F(Recibo, FormulaDeCierre)
{
    struct Caso {
        const char* tc;
        const char* pagado;
        const char* detalle;
        const char* concepto;
        const char* cierre;
    };
    // The closing formula is the amount paid less the 1000 applied. Payments name it Anticipo and
    // do not let it go below zero: 1100 gives 100,00 and 900 gives 0. Collections name it TOTAL
    // and keep the sign, so 900 gives -100,00. The doubled quotes in the second detail are SQL
    // escapes; single and double quotes are both dropped from the concept.
    const Caso casos[] = {
        {"PG", "1100", "", "Prm_Concepto = ''", "Anticipo =  '100,00'"},
        {"PG", "1000", "Pago ''marzo'' \"A\"", "Prm_Concepto = 'Pago marzo A'", "Anticipo =  '0'"},
        {"OPG", "900", "", "Prm_Concepto = ''", "Anticipo =  '0'"},
        {"cbfp", "900", "", "Prm_Concepto = ''", "TOTAL =  '-100,00'"},
        {"CBCT", "1000", "", "Prm_Concepto = ''", "TOTAL =  '0,00'"},
    };
    for (const Caso& c : casos) {
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE_PRINT = '%1'").arg(kRecibo));
        base_->ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000010'"));
        const QString tc = QLatin1String(c.tc);
        // The prefix test on the next statement is case-sensitive, so of these types just the
        // lower-case "cbfp" gets side D; CBCT gets H, which is positive for it.
        Aplica(tc, QStringLiteral("000900000901A"), "1000");
        // "H" prints positive on every type but CB and CBFP, where "D" does.
        Asiento(tc, "T_EF", tc.startsWith(QLatin1String("cb")) ? "D" : "H", c.pagado, "   1", "1", c.detalle);
        // Back to the caller's slot alone, so the size of 13 is produced by this case and not left
        // by the previous one.
        formulas_ = QStringList{QStringLiteral("cero")};
        Genera(tc);
        ASSERT_EQ(formulas_.size(), 13) << c.tc;
        EXPECT_EQ(formulas_[11], QLatin1String(c.concepto)) << c.tc;
        EXPECT_EQ(formulas_[12], QLatin1String(c.cierre)) << c.tc;
    }
}

// Credit notes and other receipts printed within a collection are values of
// it; the receipt's own applications are not.
TEST_F(Recibo, OtrosComprobantesDeLaCobranza)
{
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "1000");
    // Another document's application printed within this receipt: the credit note becomes a value
    // line of 200.
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "200", "T_CLI", "NC", "000100000005A");
    // An invoice in the same position adds neither a row nor an amount.
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "300", "T_CLI", "FC", "000100000006A");
    Asiento(QStringLiteral("CB"), "T_EF", "D", "800");
    const ReciboPagoCobranza r = Genera(QStringLiteral("CB"));
    const QStringList filas = Columnas(QStringLiteral("TIPO, IDCOMPLEMENTO, COLUMNA4, COLUMNA6, COLUMNA8, COLUMNA10"));
    ASSERT_EQ(filas.size(), 2) << qPrintable(filas.join('\n'));
    EXPECT_EQ(filas[1], QStringLiteral("1\t0\tNC\tNC 000100000005A\t200,00\t   1"));
    // Cash of 800 plus the credit note's 200.
    EXPECT_EQ(r.TotalMediosPago, vb::Moneda(1000));
}

// Retention certificates list no other documents and ask nothing.
TEST_F(Recibo, UnCertificadoNoBuscaOtrosComprobantes)
{
    for (const char* tc : {"IVA", "GAN", "IBR"}) {
        base_->ejecuta(QStringLiteral("DELETE FROM MV_APLICACION WHERE IDCOMPROBANTE_PRINT = '%1'").arg(kRecibo));
        Aplica(QLatin1String(tc), QStringLiteral("000900000901A"), "100");
        // The same credit note that counts as a value on a CB; on a certificate it must leave no
        // row and no amount.
        Aplica(QLatin1String(tc), QStringLiteral("000900000901A"), "50", "T_CLI", "NC", "000100000005A");
        formulas_ = QStringList{QStringLiteral("cero")};
        const ReciboPagoCobranza r = Genera(QLatin1String(tc));
        EXPECT_EQ(Columnas(QStringLiteral("COLUMNA2")), QStringList{QStringLiteral("FC-000900000901A")}) << tc;
        EXPECT_EQ(r.TotalMediosPago, vb::Moneda(0)) << tc;
        // The formulas are filled even though the receipt has no value lines.
        EXPECT_EQ(formulas_.size(), 13) << tc;
    }
}

// The filling counts this station's rows only.
TEST_F(Recibo, RellenoHastaLosRenglones)
{
    struct Caso {
        int filas;
        long items;
        int total;
    };
    // Seven rows asked up to ten get three filling rows. Nine rows asked up to seven keep all
    // nine, since the limit does not cut. Zero and -1 ask for no filling.
    const Caso casos[] = {{7, 10, 10}, {9, 7, 9}, {3, 0, 3}, {3, -1, 3}, {5, 5, 5}};
    for (const Caso& c : casos) {
        base_->ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000010'"));
        // Empties every station's rows, because Genera leaves the other station's in place and
        // they would pile up from case to case.
        base_->ejecuta(QStringLiteral("DELETE FROM AUX_MV_CPTE"));
        // Another station printing the same receipt. If its five rows were counted, seven would
        // already pass ten and no filling would be added.
        for (int i = 0; i < 5; ++i)
            base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO) VALUES "
                                          "('caja2|ana', 'CB', '%1', '1')")
                               .arg(kRecibo));
        for (int i = 0; i < c.filas; ++i)
            Asiento(QStringLiteral("CB"), "T_EF", "D", "10");
        Genera(QStringLiteral("CB"), {}, 1, c.items);
        const QStringList filas =
            Columnas(QStringLiteral("TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO, COLUMNA4, COLUMNA8"));
        ASSERT_EQ(filas.size(), c.total) << c.filas << ' ' << c.items;
        // A filling row carries the receipt's key, two spaces in COLUMNA4 and a Null amount.
        for (int i = c.filas; i < c.total; ++i)
            EXPECT_EQ(filas[i], QStringLiteral("CB\t000100000010X\t0\t1\t  \tNULL"));
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE USUARIO = 'caja2|ana'")).toInt(),
                  5);
    }
}

// Each copy holds this station's rows once, rate and foreign amount included.
TEST_F(Recibo, CopiasPorPagina)
{
    // Zero copies must behave like one.
    for (long copias : {0L, 1L, 2L, 3L}) {
        base_->ejecuta(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000010'"));
        base_->ejecuta(QStringLiteral("DELETE FROM AUX_MV_CPTE"));
        // Same receipt and same TIPO as the first copy, but from another station: a copy not
        // limited to this station would duplicate it.
        base_->ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (USUARIO, TC, IDCOMPROBANTE, TIPO, COLUMNA4) VALUES "
                                      "('caja2|ana', 'CB', '%1', '1', 'ajena')")
                           .arg(kRecibo));
        Asiento(QStringLiteral("CB"), "T_EF", "D", "7000", "   2", "350");
        Asiento(QStringLiteral("CB"), "T_TJ", "D", "50");
        // Two value lines filled up to four, so each copy has four rows and the filling is copied
        // too.
        Genera(QStringLiteral("CB"), {}, copias, 4);
        const QString columnas = QStringLiteral("TC, USUARIO, IDCOMPROBANTE, IDCOMPLEMENTO, COLUMNA4, COLUMNA5, "
                                                "COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA10, COLUMNA12, COLUMNA13");
        // Reads one copy by its number in TIPO. That column is left out of the list, so that
        // copies can be compared for equality.
        const auto copia = [&](long k) {
            return base_->filas(QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE USUARIO = 'caja1|juan' AND "
                                               "TIPO = '%2' ORDER BY ID")
                                    .arg(columnas)
                                    .arg(k));
        };
        const QStringList primera = copia(1);
        ASSERT_EQ(primera.size(), 4);
        EXPECT_TRUE(primera[0].endsWith(QStringLiteral("\t7000,00\t   2\t350\t20"))) << qPrintable(primera[0]);
        const long esperadas = std::max(copias, 1L);
        // For example, three copies give 12 rows, the first included.
        EXPECT_EQ(Columnas(QStringLiteral("TIPO")).size(), 4 * esperadas) << copias;
        for (long k = 2; k <= esperadas; ++k)
            EXPECT_EQ(copia(k), primera) << copias << ' ' << k;
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE COLUMNA4 = 'ajena'")).toInt(), 1);
    }
}

// Without entry rows the retentions and the discount come from the
// receipt's header; the social-security retention falls back to it always.
TEST_F(Recibo, ImportesDeLaCabecera)
{
    // The receipt's own header, with a different amount in each retention and in the discount so
    // that a swapped column shows.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, CUENTA, ANULADA, "
                                  "RETGAN_IMPORTE, RETIVA_IMPORTE, RETIBR_IMPORTE, IMPDESCUENTO1, RETSUSS_IMPORTE) "
                                  "VALUES ('CB', '%1', '2026-03-05', 1000, 'T_CLI', 0, 10, 20, 30, 40, 5)")
                       .arg(kRecibo));
    // An application and no entries, which is the case where the header supplies the amounts.
    Aplica(QStringLiteral("CB"), QStringLiteral("000900000901A"), "100");
    Genera(QStringLiteral("CB"));
    // Slots 6 to 10: the four retentions and the discount.
    EXPECT_EQ(formulas_.mid(6, 5), QStringList({QStringLiteral("Prm_RetGanancias = '10,00'"),
                                                QStringLiteral("Prm_RetIVA = '20,00'"),
                                                QStringLiteral("Prm_RetIBrtos = '30,00'"),
                                                QStringLiteral("Prm_RetSUSS = '5,00'"),
                                                QStringLiteral("Prm_DescuentosOtorgados = '40,00'")}));

    // One entry is enough to stop using the header for the others: IVA becomes the entry's 150
    // instead of 20 and the rest drop to zero. SUSS has no entry and keeps the header's 5.
    Asiento(QStringLiteral("CB"), "T_RI", "D", "150");
    formulas_ = QStringList{QStringLiteral("cero")};
    Genera(QStringLiteral("CB"));
    EXPECT_EQ(formulas_.mid(6, 5), QStringList({QStringLiteral("Prm_RetGanancias = '0,00'"),
                                                QStringLiteral("Prm_RetIVA = '150,00'"),
                                                QStringLiteral("Prm_RetIBrtos = '0,00'"),
                                                QStringLiteral("Prm_RetSUSS = '5,00'"),
                                                QStringLiteral("Prm_DescuentosOtorgados = '0,00'")}));
}

// A copy the database rejects is reported: ignored, the routine goes on with
// the next copy and its formulas; abandoned, it ends without formulas.
TEST_F(Recibo, UnaCopiaRechazadaLlegaAlDialogo)
{
    // Makes the copying fail while the first copy can still be written.
    base_->ejecuta(QStringLiteral("ALTER TABLE AUX_MV_CPTE DROP COLUMN IDARTICULO"));
    Asiento(QStringLiteral("CB"), "T_EF", "D", "100");
    struct Caso {
        int respuesta;
        int mensajes;
        qsizetype formulas;
    };
    // Three copies mean two to add. Ignoring the error gives a message for each and the full 13
    // formulas; aborting stops at the first message with the caller's slot alone.
    for (const Caso& c : {Caso{vb::vbIgnore, 2, 13}, Caso{vb::vbAbort, 1, 1}}) {
        MensajesGuionados::instancia().reinicia();
        MensajesGuionados::instancia().esperaMensajes(c.mensajes, c.respuesta);
        formulas_ = QStringList{QStringLiteral("cero")};
        Genera(QStringLiteral("CB"), {}, 3);
        const auto& vistos = MensajesGuionados::instancia().mensajes();
        ASSERT_EQ(vistos.size(), c.mensajes) << c.respuesta;
        EXPECT_TRUE(vistos[0].titulo.contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza")));
        EXPECT_EQ(formulas_.size(), c.formulas) << c.respuesta;
        // The first copy stays in the table in both cases.
        EXPECT_EQ(Columnas(QStringLiteral("TIPO")), QStringList{QStringLiteral("1")}) << c.respuesta;
    }
}

// The demo collection receipt with the demo settings, as the mail check
// calls it.
TEST_F(Recibo, ElReciboDelDemo)
{
    QStringList formulas{QString()};
    // Goes through the free function instead of the fixture's Genera, with copies and items taken
    // from the configuration.
    GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000030"),
                                      QStringLiteral("X"), QString(), formulas,
                                      Cfg(QStringLiteral("CobranzasCopiasPorPagina")).toLong(),
                                      Cfg(QStringLiteral("CobranzasItems")).toLong());
    const QStringList filas =
        Columnas(QStringLiteral("TIPO, COLUMNA2, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8"));
    // Two copies of ten rows: three with values and seven of filling in each.
    ASSERT_EQ(filas.size(), 20);
    EXPECT_EQ(filas.mid(0, 4),
              QStringList({QStringLiteral("1\tFC-000100000046A\tCAJA\tNULL\tNULL\tNULL\t1000,00"),
                           QStringLiteral("1\tFC-000100000101A\tCHEQUES DE TERCEROS\t00045678 (30711111115)\t"
                                          "  11-BANCO DE LA NACION ARGENTINA\t15/01/2027\t300,00"),
                           QStringLiteral("1\tNULL\tTARJETA VISA(Propio)\tA0123\tSocio: 4509\t N\u00ba Cuotas 3\t"
                                          "200,00"),
                           QStringLiteral("1\tNULL\t  \tNULL\tNULL\tNULL\tNULL")}));
    // The second copy starts at row 10 and differs in TIPO alone. TIPO is the first field, so
    // replacing the 1 at the start of each line gives the expected text.
    QStringList segunda = filas.mid(0, 4);
    segunda.replaceInStrings(QRegularExpression(QStringLiteral("^1")), QStringLiteral("2"));
    EXPECT_EQ(filas.mid(10, 4), segunda);
    ASSERT_EQ(formulas.size(), 13);
    // 1000 in cash, 300 in cheques and 200 by card, which equals the amount applied and so closes
    // at 0,00.
    EXPECT_EQ(formulas[5], QStringLiteral("Prm_ImporteMP = '1.500,00'"));
    EXPECT_EQ(formulas[12], QStringLiteral("TOTAL =  '0,00'"));
}

} // namespace
