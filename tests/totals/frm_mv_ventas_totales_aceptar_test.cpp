// Accepting the totals window on the demo database (a sale of 1210,00, cash
// code EF, two decimals): the rate check, the values handed back, the
// receipt setting, the return to the payment tab, the rows checked.
#include "prueba_ventana_totales.h"

#include "data/estado_inicio.h"
#include "documents/grilla_texto.h"
#include "platform/vexanor/cls_funciones.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

class AceptarTotales : public PruebaVentanaTotales {
protected:
    // A sale of `neto` taxed at 21 %.
    void Venta(bool contado = false, vb::Moneda neto = 1000)
    {
        v().pEsFacturaContado = contado;
        v().pNetoGravado = neto;
        v().pNetoGravado1 = neto;
        v().pAlicIVA = QStringLiteral("21");
        v().Controles();
    }
    ControlesTotales& c() { return v().Controles(); }
    GrillaTexto& g() { return v().MSFlexGrid2(); }
    void F2()
    {
        int tecla = 113;
        v().Form_KeyDown(tecla, 0);
    }
    QString ValorRecibo()
    {
        return base_->valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '")
                            + QStringLiteral("IMPRIMERECIBO_") + NombrePrograma().toUpper() + QStringLiteral("'"))
            .toString();
    }
};

TEST_F(AceptarTotales, ACashInvoiceAcceptedAtOncePostsTheProposedPayment)
{
    Venta(true);
    ASSERT_EQ(c().TxtAux1->text(), QStringLiteral("EF"));
    ASSERT_EQ(c().TxtAux2->text(), QStringLiteral("1210"));
    c().ChkImprimeCobranza->setCheckState(Qt::Checked);
    v().Show(0);
    ASSERT_TRUE(v().isVisible());
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral("EF"));
    // The amount as the row check leaves it: its plain text or, when the
    // amount check writes nothing back, as the totals show it.
    EXPECT_EQ(gFunciones->ValorMoneda(g().TextMatrix(1, 7)), vb::Moneda(1210));
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
    EXPECT_TRUE(v().pAcepto);
    EXPECT_TRUE(v().pCargoMediosDePago);
    EXPECT_TRUE(v().pImprimirRecibo);
    EXPECT_FALSE(v().mAceptando);
    EXPECT_EQ(v().pTotal, vb::Moneda(1210));
    EXPECT_EQ(ValorRecibo(), QStringLiteral("1"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(AceptarTotales, TheReceiptChoiceIsRemembered)
{
    Venta(true);
    c().ChkImprimeCobranza->setCheckState(Qt::Unchecked);
    v().Show(0);
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_FALSE(v().pImprimirRecibo);
    EXPECT_EQ(ValorRecibo(), QStringLiteral("0"));
    // The next window opens with the box as it was left.
    v_ = std::make_unique<FrmMvVentasTotales>();
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'IMPRIMERECIBO_")
                   + NombrePrograma().toUpper() + QStringLiteral("'"));
    Venta(true);
    EXPECT_EQ(c().ChkImprimeCobranza->checkState(), Qt::Checked);
}

TEST_F(AceptarTotales, FromTheTotalsTabTheOperatorIsSentToThePayments)
{
    Venta();
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1210"));
    c().ChkImprimeCobranza->setCheckState(Qt::Checked);
    c().SSTab1->setCurrentIndex(0);
    v().Show(0);
    F2();
    EXPECT_TRUE(v().isVisible());
    EXPECT_EQ(c().SSTab1->currentIndex(), 1);
    EXPECT_FALSE(v().pImprimirRecibo);
    EXPECT_TRUE(v().pAcepto);
    EXPECT_EQ(v().mIntentosMediosPago, 1);
    // From the payment tab, with a payment, it closes.
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_TRUE(v().pImprimirRecibo);
}

TEST_F(AceptarTotales, NothingPaidTwiceStaysOpenTheThirdTimeCloses)
{
    Venta();
    c().TxtAux1->clear();
    c().TxtAux2->clear();
    v().Show(0);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        F2();
        EXPECT_TRUE(v().isVisible());
        EXPECT_EQ(v().mIntentosMediosPago, vez);
        EXPECT_FALSE(v().pCargoMediosDePago);
        EXPECT_TRUE(v().pAcepto);
    }
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_FALSE(v().pCargoMediosDePago);
    EXPECT_FALSE(v().pImprimirRecibo);
}

TEST_F(AceptarTotales, WithoutThePaymentTabNothingPaidClosesAtOnce)
{
    v().pNoHabilitarMediosDePago = true;
    Venta();
    v().Show(0);
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_TRUE(v().pAcepto);
    EXPECT_FALSE(v().pCargoMediosDePago);
    EXPECT_EQ(v().mIntentosMediosPago, 0);
}

TEST_F(AceptarTotales, ATaxedNetNeedsARateUnlessTheCompanyChargesNoVAT)
{
    struct Caso {
        qint16 condicion;
        bool rechazado;
    };
    for (const Caso& caso : {Caso{1, true}, Caso{5, false}, Caso{7, false}}) {
        SCOPED_TRACE(caso.condicion);
        Pone(QStringLiteral("PIVA"), QStringLiteral("0"));
        gCondIvaEmpresa = caso.condicion;
        v_ = std::make_unique<FrmMvVentasTotales>();
        v().pNetoGravado = 100;
        v().pNetoGravado1 = 100;
        v().pAlicIVA = QStringLiteral("0");
        ASSERT_EQ(v().Campo(QStringLiteral("NetoGravado"))->text(), QStringLiteral("100,00"));
        ASSERT_EQ(v().Campo(QStringLiteral("AlicIva"))->text(), QStringLiteral("0,00"));
        v().Show(0);
        if (caso.rechazado)
            mensajes.esperaMensajes(1);
        F2();
        EXPECT_FALSE(v().mAceptando);
        if (caso.rechazado) {
            ASSERT_EQ(mensajes.mensajes().size(), 1);
            EXPECT_EQ(mensajes.mensajes()[0].texto,
                      QStringLiteral("Datos no válidos, no puede haber neto gravado sin alícuotas de iva"));
            EXPECT_EQ(mensajes.mensajes()[0].estilo, 64);
            EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Usuario"));
            EXPECT_TRUE(v().isVisible());
            EXPECT_FALSE(v().pAcepto);
        } else {
            EXPECT_TRUE(mensajes.mensajes().isEmpty());
            EXPECT_TRUE(v().pAcepto);
        }
        mensajes.reinicia();
    }
}

TEST_F(AceptarTotales, AnUnconfirmedQuickEntryIsPostedOnlyWhenNothingWasCollected)
{
    Venta();
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1000"));
    c().TxtAux1->setText(QStringLiteral("EF"));
    c().TxtAux2->setText(QStringLiteral("210"));
    v().Show(0);
    F2();
    EXPECT_EQ(g().Rows(), 2);
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1000,00"));
    EXPECT_FALSE(v().isVisible());
}

TEST_F(AceptarTotales, TheAcceptedFieldsAreHandedBack)
{
    Venta();
    struct Campo {
        const char* dataField;
        const char* texto;
    };
    const Campo campos[] = {
        {"Parcial", "1000,50"},         {"PorcentDescuento", "12,5"},  {"PorcentDescuento1", "1"},
        {"PorcentDescuento2", "2,25"},  {"PorcentDescuento3", "3"},    {"ImpDescuento", "125,06"},
        {"ImpDescuento1", "1,1"},       {"ImpDescuento2", "2,2"},      {"ImpDescuento3", "3,3"},
        {"SubTOTAL", "875,44"},         {"AlicIva", "10,50"},          {"AlicIvaRec", "5,25"},
        {"ImporteIVA", "91,92"},        {"ImpIVARec", "4,6"},          {"PercepIVA", "7"},
        {"PercepIB", "8"},              {"ImpuestoInt", "9"},          {"NetoGravado", "875,44"},
        {"NetoNoGravado", "11"},        {"TOTAL", "1003,96"},
    };
    for (const Campo& campo : campos)
        v().Campo(QString::fromLatin1(campo.dataField))->setText(QString::fromLatin1(campo.texto));
    v().CargarValores();
    EXPECT_EQ(v().pParcial, vb::Moneda::fromText(QStringLiteral("1000,50")));
    EXPECT_DOUBLE_EQ(v().pDescuento, 12.5);
    EXPECT_DOUBLE_EQ(v().pDescuento1, 1);
    EXPECT_DOUBLE_EQ(v().pDescuento2, 2.25);
    EXPECT_DOUBLE_EQ(v().pDescuento3, 3);
    EXPECT_EQ(v().pImporteDescuento, vb::Moneda::fromText(QStringLiteral("125,06")));
    EXPECT_EQ(v().pImporteDescuento1, vb::Moneda::fromText(QStringLiteral("1,1")));
    EXPECT_EQ(v().pImporteDescuento2, vb::Moneda::fromText(QStringLiteral("2,2")));
    EXPECT_EQ(v().pImporteDescuento3, vb::Moneda::fromText(QStringLiteral("3,3")));
    EXPECT_EQ(v().pSubtotal, vb::Moneda::fromText(QStringLiteral("875,44")));
    EXPECT_EQ(v().pAlicIVA, QStringLiteral("10,50"));
    EXPECT_EQ(v().pAlicIVARec, QStringLiteral("5,25"));
    EXPECT_EQ(v().pImporteIVA, vb::Moneda::fromText(QStringLiteral("91,92")));
    EXPECT_EQ(v().pImporteIVARec, vb::Moneda::fromText(QStringLiteral("4,6")));
    EXPECT_EQ(v().pPercepcionIVA, vb::Moneda(7));
    EXPECT_EQ(v().pPercepcionIBrutos, vb::Moneda(8));
    EXPECT_EQ(v().pImpuestoInterno, vb::Moneda(9));
    EXPECT_EQ(v().pNetoGravado, vb::Moneda::fromText(QStringLiteral("875,44")));
    EXPECT_EQ(v().pNetoNoGravado, vb::Moneda(11));
    EXPECT_EQ(v().pTotal, vb::Moneda::fromText(QStringLiteral("1003,96")));
}

TEST_F(AceptarTotales, ACardSurchargeIsAddedToTheDebits)
{
    Venta();
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1322,5"));
    g().SetTextMatrix(1, 13, QStringLiteral("@112,5"));
    v().Show(0);
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_TRUE(v().pCargoMediosDePago);
    EXPECT_EQ(c().TxtImporteRecargo->text(), QString());
    // The discount is validated again, which works the totals out anew:
    // the debits show the document's total and the taxed net is the field's.
    EXPECT_EQ(c().TxtTot_Debitos->text(), QStringLiteral("1210,00"));
    EXPECT_EQ(v().pNetoGravado, vb::Moneda(1000));
}

TEST_F(AceptarTotales, WithoutSurchargeTheDebitsStayAsTheyAre)
{
    Venta();
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1210"));
    v().Show(0);
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_EQ(c().TxtTot_Debitos->text(), QStringLiteral("1210,00"));
    EXPECT_EQ(c().TxtImporteRecargo->text(), QStringLiteral("0,00"));
}

TEST_F(AceptarTotales, ARowWithAnAmountButNoCodeIsChecked)
{
    Venta();
    g().SetRows(4);
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1160"));
    g().SetTextMatrix(1, 6, QStringLiteral("01/01/2030"));
    // A row without code or amount is passed over, whatever else it holds.
    g().SetTextMatrix(2, 6, QStringLiteral("03/03/2030"));
    g().SetTextMatrix(3, 7, QStringLiteral("50"));
    g().SetTextMatrix(3, 6, QStringLiteral("02/02/2030"));
    mensajes.esperaMensajes(1);
    EXPECT_FALSE(v().DatosValidos());
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("Debe informar el Medio de Pago")))
        << qPrintable(mensajes.mensajes()[0].texto);
    EXPECT_EQ(g().Row(), 3);
}

TEST_F(AceptarTotales, ARefusedFieldStopsTheAcceptance)
{
    Venta();
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1210"));
    v().Show(0);
    v().Campo(QStringLiteral("PorcMDescuento1"))->setText(QStringLiteral("abc"));
    mensajes.esperaMensajes(1);
    F2();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("El Campo debe ser numerico"));
    EXPECT_TRUE(v().isVisible());
    EXPECT_FALSE(v().pAcepto);
    EXPECT_FALSE(v().mAceptando);
}
