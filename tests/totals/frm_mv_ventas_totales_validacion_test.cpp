// The totals fields' check (CampoValida) and the perception recalculation,
// on the demo database (Spanish locale, two decimals).
#include "prueba_ventana_totales.h"

#include "startup/configuracion_precargada.h"
#include "totals/mod_iibb_ret_perc_on_line.h"

#include <QLineEdit>

namespace {


} // namespace

// Drives the totals window through its public variables and fields, then compares the messages
// shown, the stored amounts and the formatted texts with expected values. A test assigns the sale
// or purchase data, calls Controles(), and then either types into a field and runs CampoValida or
// calls RecalculaPercepcion. The first fixture fixes the discount limit and wraps typing plus
// validation in one helper. The second builds on it, replacing the contents of the perception
// table with the rows a test inserts. The window, the message recorder and the database connection
// come from the base fixture.
class ValidacionTotales : public PruebaVentanaTotales {
protected:
    void SetUp() override
    {
        PruebaVentanaTotales::SetUp();
        // The limit is a global, so its value is kept here for TearDown; otherwise 15 would carry
        // over to other tests in the same process.
        maxDtoAnterior_ = gMaxDto;
        // The expected message of the case table quotes this 15, so both have to change together.
        gMaxDto = 15;
    }
    void TearDown() override
    {
        // The globals are put back before the base fixture tears down, the reverse of the order in
        // SetUp.
        gMaxDto = maxDtoAnterior_;
        gAlicuotaIIBBOnLine.clear();
        PruebaVentanaTotales::TearDown();
    }
    // Types `texto` into the field and validates it; the message shown, if any.
    QString Valida(const char* dataField, const char* texto)
    {
        // Tests call this helper several times on one window, so earlier messages are dropped to
        // make the result belong to this call.
        mensajes.reinicia();
        mensajes.responde(vb::vbOK);
        QLineEdit* caja = v().Campo(QString::fromLatin1(dataField));
        // Setting the text from code does not emit editingFinished in Qt, so the check has to be
        // called explicitly on the next line.
        caja->setText(QString::fromUtf8(texto));
        v().CampoValida(caja);
        return MensajeDeValidacion();
    }

private:
    vb::Moneda maxDtoAnterior_;
};

TEST_F(ValidacionTotales, RatesAndDiscountsCaseTable)
{
    const QString alicuota = QStringLiteral("La Alicuota de Iva debe ser mayor a cero y menor o igual a 100");
    const QString limite = QStringLiteral("* No se puede ingresar un descuento mayor al  15 %");
    // An empty mensaje means the text is accepted. For a sale the discount limit of 15 accepts 15,
    // refuses 15,01 and yet lets a full 100 through, while 100,5 fails the range check instead. A
    // purchase accepts 50, so the limit does not hold there.
    const struct {
        bool compra;
        const char* campo;
        const char* texto;
        QString mensaje;
    } casos[] = {
        {false, "AlicIva", "0", {}},
        {false, "AlicIva", "100", {}},
        {false, "AlicIva", "100.5", alicuota},
        {false, "AlicIva", "-1", alicuota},
        {false, "AlicIVARec", "100,5", alicuota},
        // A rate that is no number is refused; an empty one is none, 0.
        {false, "AlicIva2", "abc", alicuota},
        {false, "AlicIva2", "", {}},
        {false, "PorcentDescuento", "15", {}},
        {false, "PorcentDescuento", "15,01", limite},
        {false, "PorcentDescuento", "100", {}},
        {false, "PorcentDescuento", "100,5", QStringLiteral("El Porcentaje debe ser >= 0 y <= 100")},
        {false, "PorcentDescuento", "12,5", {}},
        {false, "PorcentDescuento", "x", QStringLiteral("El Campo debe ser numerico")},
        {true, "PorcentDescuento", "50", {}},
        {false, "ImporteIVA", "x", QStringLiteral("El campo debe ser numerico!!!")},
        {false, "PercepIB", "", QStringLiteral("El Campo debe ser numerico")},
        {false, "TOTAL", "-5", QStringLiteral("Debe ingresar un positivo.")},
        {false, "ImpDescuento", "-5", QStringLiteral("Debe ingresar un positivo.")},
        {false, "TOTAL", "abc", QStringLiteral("Debe Ingresar un valor numérico.")},
        {false, "ITC", "abc", {}},
        {false, "ImpMDescuento1", "abc", {}},
        {false, "PorcMDescuento2", "x", QStringLiteral("El Campo debe ser numerico")},
    };
    for (const auto& c : casos) {
        // A new window per row keeps a value stored by one case from influencing the next.
        v_ = std::make_unique<FrmMvVentasTotales>();
        v().pEsProveedores = c.compra;
        v().pServiciosSinIVA = 100;
        v().Controles();
        if (QLatin1String(c.campo) == QLatin1String("TOTAL"))
            v().Campo(QStringLiteral("TOTAL"))->setReadOnly(false);
        EXPECT_EQ(Valida(c.campo, c.texto), c.mensaje) << c.campo << " " << c.texto;
    }
}

TEST_F(ValidacionTotales, AcceptedValuesGoToTheVariables)
{
    // With a net of 1000, typing 10,5 gives VAT of 1000 x 10,5 / 100 = 105 and a total of 1105;
    // the 10 % discount then lowers the net to 900.
    v().pNetoGravado = 1000;
    v().pAlicIVA = QStringLiteral("21");
    v().Controles();
    EXPECT_EQ(Valida("AlicIva", "10,5"), QString());
    EXPECT_EQ(v().pAlicIVA, QStringLiteral("10,50"));
    EXPECT_EQ(v().pImporteIVA, vb::Moneda(105));
    EXPECT_EQ(Texto("Total"), QStringLiteral("1105,00"));
    EXPECT_EQ(Valida("PorcentDescuento", "10"), QString());
    EXPECT_EQ(v().pDescuento, 10.0);
    EXPECT_EQ(Texto("NetoGravado"), QStringLiteral("900,00"));
    // The remembered text is the one typed, "10", not a version formatted to two decimals.
    EXPECT_EQ(v().mAnteriorPorcentDescuento, QStringLiteral("10"));
    // A refused limit keeps the value and the remembered text.
    EXPECT_FALSE(Valida("PorcentDescuento", "20").isEmpty());
    EXPECT_EQ(v().pDescuento, 20.0);
    EXPECT_EQ(Valida("TOTAL", "1210"), QString());
    EXPECT_EQ(Texto("TOTAL"), QStringLiteral("1210,00"));
}

TEST_F(ValidacionTotales, ASectionDiscountOnAZeroBaseIsRefused)
{
    // No amounts are assigned, so the base of both sections is 0 and a discount has nothing to act
    // on.
    v().Controles();
    EXPECT_EQ(Valida("PorcentDescuento1", "5"), QStringLiteral("No puede descontar Servicios porque el Importe es 0.00"));
    EXPECT_EQ(Texto("PorcentDescuento1"), QStringLiteral("0,00"));
    EXPECT_EQ(Valida("PorcentDescuento3", "5"),
              QStringLiteral("No puede descontar Otros Conceptos porque el Importe es 0.00"));
}

TEST_F(ValidacionTotales, ADiscountAmountBecomesAPercentageOfTheTotal)
{
    v().Controles();
    v().Campo(QStringLiteral("TOTAL"))->setText(QStringLiteral("200,00"));
    EXPECT_EQ(Valida("ImpDescuento", "10"), QString());
    // 10 over a total of 200 is 5 %, written to the field and to pDescuento alike.
    EXPECT_EQ(Texto("PorcentDescuento"), QStringLiteral("5,00"));
    EXPECT_EQ(v().pDescuento, 5.0);
    EXPECT_EQ(Valida("ImpDescuento", ""), QString());
}

TEST_F(ValidacionTotales, AZeroTotalReachesTheErrorDialog)
{
    v().Controles();
    v().Campo(QStringLiteral("TOTAL"))->setText(QStringLiteral("0,00"));
    mensajes.responde(3);
    // CampoValida is called directly because Valida would reset the recorder and replace the
    // answer prepared above with OK.
    QLineEdit* caja = v().Campo(QStringLiteral("ImpDescuento"));
    caja->setText(QStringLiteral("10"));
    v().CampoValida(caja);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral("CampoValida")));
    // 11 is the Visual Basic error number for division by zero, reached here by dividing the 10 by
    // a total of 0.
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("(11)")));
}

TEST_F(ValidacionTotales, APurchaseTakesATypedNetThatMatchesTheSubtotal)
{
    v().pEsProveedores = true;
    v().pParcial = 1000;
    v().pNetoGravado = 1000;
    v().pAlicIVA = QStringLiteral("21");
    v().Controles();
    // The subtotal is set by hand to the 900 typed next; the net held until then is 1000, so the
    // assertions show the typed one replacing it.
    v().Campo(QStringLiteral("SubTOTAL"))->setText(QStringLiteral("900,00"));
    EXPECT_EQ(Valida("NetoGravado", "900"), QString());
    EXPECT_EQ(v().pNetoGravado, vb::Moneda(900));
    EXPECT_EQ(v().mNetoGravadoInicial, vb::Moneda(900));
    EXPECT_EQ(Texto("NetoGravado"), QStringLiteral("900,00"));
    // A locked net is never taken.
    v().Campo(QStringLiteral("NetoNoGravado"))->setReadOnly(true);
    EXPECT_EQ(Valida("NetoNoGravado", "50"), QString());
    EXPECT_EQ(v().pNetoNoGravado, vb::Moneda());
    // Section subtotals of a purchase are stored; a sale's are not.
    EXPECT_EQ(Valida("SubServicios", "70"), QString());
    EXPECT_EQ(v().pServiciosSinIVA, vb::Moneda(70));
}

class PercepcionesTotales : public ValidacionTotales {
protected:
    void SetUp() override
    {
        ValidacionTotales::SetUp();
        // Leaves the table empty so that the rows a test adds with Fila are the ones the lookup
        // can find.
        base_->ejecuta(QStringLiteral("DELETE FROM V_Ta_Percepcion"));
    }
    // The rate and the minimum go into the SQL unquoted, so they need a decimal point ("1.234")
    // whatever the locale. The tests pass the code padded to four characters, while the window
    // holds it as plain "1".
    void Fila(const char* codigo, const char* tasa, const char* minimo)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_Ta_Percepcion (IdPercepcion, Descripcion, Percepcion, "
                                      "MinimoNoImponible) VALUES ('%1', 'P', %2, %3)")
                           .arg(QString::fromLatin1(codigo), QString::fromLatin1(tasa), QString::fromLatin1(minimo)));
    }
    void Venta(int neto, int internos = 0)
    {
        v().pNetoGravado = neto;
        v().pImpuestoInterno = internos;
        // The 1 is a placeholder: with both perceptions at 0 the recalculation leaves them alone,
        // and a surviving 1 shows that nothing was recomputed.
        v().pPercepcionIVA = 1;
        v().pPercepcionIBrutos = 1;
        v().Controles();
    }
};

TEST_F(PercepcionesTotales, BothPerceptionsFromTheTable)
{
    Fila("   1", "3", "0");
    Fila("   2", "3", "0");
    v().pIdPercepIVA = QStringLiteral("1");
    v().pIdPercepIB = QStringLiteral("2");
    Venta(1000, 50);
    v().RecalculaPercepcion(true);
    // Raw values count ten-thousandths, so 315000 is 31,5: 3 % of 1050, the net plus internal
    // taxes without VAT.
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda::fromRaw(315000));
    EXPECT_EQ(Texto("PercepIVA"), QStringLiteral("31,5"));
    EXPECT_EQ(v().pPercepcionIBrutos, vb::Moneda::fromRaw(315000));
    // 1000 + VAT 210 + internal taxes 50 + both perceptions.
    EXPECT_EQ(v().pTotal, vb::Moneda(1323));
    EXPECT_EQ(Texto("TOTAL"), QStringLiteral("1323,00"));
}

TEST_F(PercepcionesTotales, ACreditNoteAndTheMinimums)
{
    Fila("   1", "2", "1000");
    v().pIdPercepIVA = QStringLiteral("1");
    v().pIdPercepIB = QStringLiteral("1");
    Venta(-2000);
    v().RecalculaPercepcion(true);
    // 2 % of -2000 is -40, so a credit note carries a negative perception.
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda(-40));
    // The gross-income minimum is taken with its sign: |-2000| > 1000.
    EXPECT_EQ(v().pPercepcionIBrutos, vb::Moneda(-40));

    v_ = std::make_unique<FrmMvVentasTotales>();
    v().pIdPercepIVA = QStringLiteral("1");
    Venta(1000);
    v().RecalculaPercepcion(true);
    // A net of 1000 does not exceed the minimum of 1000, so the placeholder 1 is replaced by 0.
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda());
}

TEST_F(PercepcionesTotales, FourDecimalsForVatTheConfiguredOnesForGrossIncome)
{
    Fila("   1", "1.234", "0");
    v().pIdPercepIVA = QStringLiteral("1");
    v().pIdPercepIB = QStringLiteral("1");
    Venta(100);
    v().RecalculaPercepcion(true);
    // 1.234 % of 100 is 1,234: VAT keeps it whole as raw 12340, gross income rounds it to 1,23,
    // raw 12300.
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda::fromRaw(12340));
    EXPECT_EQ(v().pPercepcionIBrutos, vb::Moneda::fromRaw(12300));
}

TEST_F(PercepcionesTotales, NothingRecomputedWithoutCause)
{
    Fila("   1", "3", "0");
    v().pIdPercepIVA = QStringLiteral("1");
    Venta(1000);
    const vb::Moneda total = v().pTotal;
    // Three causes for leaving the amounts alone follow in turn: the argument is false, the
    // document is a purchase, and both perceptions are 0.
    v().RecalculaPercepcion(false);
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda(1));
    EXPECT_EQ(v().pTotal, total);
    v().pEsProveedores = true;
    v().RecalculaPercepcion(true);
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda(1));
    v().pEsProveedores = false;
    v().pPercepcionIVA = 0;
    v().pPercepcionIBrutos = 0;
    v().RecalculaPercepcion(true);
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda());
    EXPECT_EQ(v().pTotal, total);
}
