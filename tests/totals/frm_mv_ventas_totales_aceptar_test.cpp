// Accepting the totals window on the demo database (a sale of 1210,00, cash
// code EF, two decimals): the rate check, the values handed back, the
// receipt setting, the return to the payment tab, the rows checked.
#include "espera_modal.h"
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include "data/estado_inicio.h"
#include "documents/grilla_texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "totals/frm_mv_ventas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <vector>

// Follows one F2 press from the key handler to the closing of the window, or to the reason it
// stays open. A test gives the document through the p members, touches Controles() so that the
// boxes are filled, puts payments in the grid or the quick entry, shows the window and presses F2.
// The outcome is read from the visibility, from pAcepto and its sister flags, and from the grid
// and the totals boxes. The fixture holds the window in v_, which a test replaces when it needs a
// fresh one, and shares the database and the recorded messages with it.
class AceptarTotales : public PruebaVentanaTotales {
protected:
    // A sale of `neto` taxed at 21 %.
    void Venta(bool contado = false, vb::Moneda neto = 1000)
    {
        // The document's values go in before Controles(), which leaves the boxes worked out from
        // them: 1000 at 21 % gives 210 of tax and a total of 1210. A value that must affect
        // loading has to be set before this helper is called.
        v().pEsFacturaContado = contado;
        v().pNetoGravado = neto;
        v().pNetoGravado1 = neto;
        v().pAlicIVA = QStringLiteral("21");
        v().Controles();
    }
    ControlesTotales& c() { return v().Controles(); }
    void F2()
    {
        // 113 is the key code of F2, the key that accepts the window.
        int tecla = 113;
        v().Form_KeyDown(tecla, 0);
    }
    QString ValorRecibo()
    {
        // The setting is kept per program: the key ends with the program's name in capitals, so
        // two programs on one database do not share it.
        return base_->valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = '")
                            + QStringLiteral("IMPRIMERECIBO_") + NombrePrograma().toUpper() + QStringLiteral("'"))
            .toString();
    }
};

TEST_F(AceptarTotales, ACashInvoiceAcceptedAtOncePostsTheProposedPayment)
{
    Venta(true);
    // A cash invoice proposes the cash code and the whole total in the quick entry. These are
    // ASSERTs because the rest of the test relies on that proposal being posted.
    ASSERT_EQ(c().TxtAux1->text(), QStringLiteral("EF"));
    ASSERT_EQ(c().TxtAux2->text(), QStringLiteral("1210"));
    c().ChkImprimeCobranza->setCheckState(Qt::Checked);
    v().Show(0);
    ASSERT_TRUE(v().isVisible());
    // One key press does both things: it moves the proposal to the first row of the grid and, the
    // total being covered, closes the window.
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
    // The flag marks an acceptance in progress, so it must be down again once F2 returns, whether
    // the window was accepted or refused.
    EXPECT_FALSE(v().mAceptando);
    EXPECT_EQ(v().pTotal, vb::Moneda(1210));
    EXPECT_EQ(ValorRecibo(), QStringLiteral("1"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(AceptarTotales, TheReceiptChoiceIsRemembered)
{
    Venta(true);
    // Changed after Venta(), because loading the controls sets the box from the stored setting and
    // would undo an earlier change.
    c().ChkImprimeCobranza->setCheckState(Qt::Unchecked);
    v().Show(0);
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_FALSE(v().pImprimirRecibo);
    EXPECT_EQ(ValorRecibo(), QStringLiteral("0"));
    // The next window opens with the box as it was left.
    v_ = std::make_unique<FrmMvVentasTotales>();
    // Writes the opposite of the 0 just stored, after the window is built but before Venta() loads
    // its controls. A checked box therefore proves that the setting is read from the table at load
    // time.
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'IMPRIMERECIBO_")
                   + NombrePrograma().toUpper() + QStringLiteral("'"));
    Venta(true);
    EXPECT_EQ(c().ChkImprimeCobranza->checkState(), Qt::Checked);
}

TEST_F(AceptarTotales, FromTheTotalsTabTheOperatorIsSentToThePayments)
{
    Venta();
    // Column 0 holds the payment code and column 7 its amount. Writing them straight to the grid
    // covers the full 1210 without going through the quick entry.
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1210"));
    c().ChkImprimeCobranza->setCheckState(Qt::Checked);
    // From the totals tab F2 does not close the window even when the payment is complete: it turns
    // to the payment tab and counts one attempt.
    c().SSTab1->setCurrentIndex(0);
    v().Show(0);
    F2();
    EXPECT_TRUE(v().isVisible());
    EXPECT_EQ(c().SSTab1->currentIndex(), 1);
    EXPECT_FALSE(v().pImprimirRecibo);
    // pAcepto is already true while the window is still open, so it does not by itself mean that
    // the operator has finished. The receipt flag waits for the closing F2, although its box is
    // checked.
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
    // The quick entry is emptied because F2 would post whatever stands in it, and the test needs a
    // sale with nothing collected.
    c().TxtAux1->clear();
    c().TxtAux2->clear();
    v().Show(0);
    // The first two presses only raise the counter, to 1 and then 2; they are the operator's
    // chances to enter a payment.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        F2();
        EXPECT_TRUE(v().isVisible());
        EXPECT_EQ(v().mIntentosMediosPago, vez);
        EXPECT_FALSE(v().pCargoMediosDePago);
        EXPECT_TRUE(v().pAcepto);
    }
    // With two attempts already counted, the third press closes the window although nothing was
    // collected, and the payment and receipt flags stay false.
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_FALSE(v().pCargoMediosDePago);
    EXPECT_FALSE(v().pImprimirRecibo);
}

TEST_F(AceptarTotales, WithoutThePaymentTabNothingPaidClosesAtOnce)
{
    // Set before Venta(), so that the controls load with the payment tab already disabled. There
    // is then nowhere to send the operator, and no attempt is counted.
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
    // The same net of 100 at rate 0 is tried under three company conditions: 1 is refused, 5 and 7
    // are accepted.
    for (const Caso& caso : {Caso{1, true}, Caso{5, false}, Caso{7, false}}) {
        SCOPED_TRACE(caso.condicion);
        // The setting and the company's condition are in place before the new window is built, so
        // the window of one case takes nothing from the case before.
        Pone(QStringLiteral("PIVA"), QStringLiteral("0"));
        gCondIvaEmpresa = caso.condicion;
        v_ = std::make_unique<FrmMvVentasTotales>();
        v().pNetoGravado = 100;
        v().pNetoGravado1 = 100;
        v().pAlicIVA = QStringLiteral("0");
        // Makes sure the boxes really show a taxed net with a zero rate; otherwise a refusal, or
        // its absence, would prove nothing about the rate check.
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

// What stands in the quick entry is posted at F2 also when something was
// collected before: the amount the operator saw is not left behind.
TEST_F(AceptarTotales, AnUnconfirmedQuickEntryIsPostedAlsoAfterAPayment)
{
    // The row of 1000 and the unposted 210 make up the 1210 together. F2 must put the 210 in the
    // next row and empty its box before it adds up what was collected.
    Venta();
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1000"));
    c().TxtAux1->setText(QStringLiteral("EF"));
    c().TxtAux2->setText(QStringLiteral("210"));
    v().Show(0);
    F2();
    EXPECT_EQ(g().TextMatrix(1, 7), QStringLiteral("1000,00"));
    EXPECT_EQ(g().TextMatrix(2, 0), QStringLiteral("EF"));
    EXPECT_EQ(g().TextMatrix(2, 7), QStringLiteral("210,00"));
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
    EXPECT_EQ(c().TxtAux2->text(), QString());
    EXPECT_TRUE(v().pAcepto);
    EXPECT_FALSE(v().isVisible());
}

TEST_F(AceptarTotales, TheAcceptedFieldsAreHandedBack)
{
    // The sale is loaded first and its boxes are then overwritten with figures that need not add
    // up. CargarValores() is called directly, so the test sees only the copy from box to member.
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
    // The discount percentages come back as plain doubles, while the amounts are compared as exact
    // currency values.
    EXPECT_DOUBLE_EQ(v().pDescuento, 12.5);
    EXPECT_DOUBLE_EQ(v().pDescuento1, 1);
    EXPECT_DOUBLE_EQ(v().pDescuento2, 2.25);
    EXPECT_DOUBLE_EQ(v().pDescuento3, 3);
    EXPECT_EQ(v().pImporteDescuento, vb::Moneda::fromText(QStringLiteral("125,06")));
    EXPECT_EQ(v().pImporteDescuento1, vb::Moneda::fromText(QStringLiteral("1,1")));
    EXPECT_EQ(v().pImporteDescuento2, vb::Moneda::fromText(QStringLiteral("2,2")));
    EXPECT_EQ(v().pImporteDescuento3, vb::Moneda::fromText(QStringLiteral("3,3")));
    EXPECT_EQ(v().pSubtotal, vb::Moneda::fromText(QStringLiteral("875,44")));
    // The two rates are handed back as text, so they keep the box's comma and both decimals.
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
    // Column 13 carries the surcharge behind an @. The row's 1322,5 is the document's 1210 plus
    // that 112,5.
    g().SetTextMatrix(1, 13, QStringLiteral("@112,5"));
    v().Show(0);
    F2();
    EXPECT_FALSE(v().isVisible());
    EXPECT_TRUE(v().pCargoMediosDePago);
    EXPECT_EQ(c().TxtImporteRecargo->text(), QString());
    // The discount is validated again, which works the totals out anew:
    // the debits are the document's total and the surcharge, as plain
    // text, and the taxed net is the field's.
    EXPECT_EQ(c().TxtTot_Debitos->text(), vb::Moneda::fromText(QStringLiteral("1322,5")).toString());
    // The surcharge raises the debits only: the document's total and its taxed net stay as they
    // were.
    EXPECT_EQ(v().Campo(QStringLiteral("Total"))->text(), QStringLiteral("1210,00"));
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
    // Without a surcharge the box reads 0,00, whereas after one has been passed on it is left
    // empty; the two states can be told apart.
    EXPECT_EQ(c().TxtImporteRecargo->text(), QStringLiteral("0,00"));
}

TEST_F(AceptarTotales, ARowWithAnAmountButNoCodeIsChecked)
{
    Venta();
    // Row 0 is the heading, so four rows leave three for payments. The amounts, 1160 and 50, add
    // up to 1210, so the missing code is the only thing wrong.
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
    // The grid is left on the offending row. Being on 3 also shows that row 2, with nothing but a
    // date, did not stop the check.
    EXPECT_EQ(g().Row(), 3);
}

TEST_F(AceptarTotales, ARefusedFieldStopsTheAcceptance)
{
    Venta();
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1210"));
    v().Show(0);
    // Written straight into the box without leaving it as an operator would, so it is the
    // acceptance itself that must find the bad number.
    v().Campo(QStringLiteral("PorcMDescuento1"))->setText(QStringLiteral("abc"));
    mensajes.esperaMensajes(1);
    F2();
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("El Campo debe ser numerico"));
    EXPECT_TRUE(v().isVisible());
    EXPECT_FALSE(v().pAcepto);
    EXPECT_FALSE(v().mAceptando);
}

// A cheque is known by its bank: a cheque row whose bank cell was never
// opened is refused at accept with its editor's message, and one with a
// bank the banks table knows is accepted with the bank's name.
TEST_F(AceptarTotales, UnChequeSinBancoNoSeAcepta)
{
    struct Caso {
        const char* banco;
        const char* mensaje;  // nullptr: accepted
        const char* nombre;   // the bank's name the row ends with
    };
    // Blanks count as no bank at all, while an unknown code gets a message of its own. Only the
    // known code brings a name into the row.
    const Caso casos[] = {
        {"", "Codigo de Banco: Se requiere un valor", ""},
        {"   ", "Codigo de Banco: Se requiere un valor", ""},
        {"99", "Codigo de Banco Inexistente!!1", ""},
        {"11", nullptr, "BANCO DE LA NACION ARGENTINA"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.banco);
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        g().SetRows(3);
        g().SetTextMatrix(1, 0, QStringLiteral("EF"));
        g().SetTextMatrix(1, 7, QStringLiteral("210"));
        g().SetTextMatrix(2, 0, QStringLiteral("CH"));
        g().SetTextMatrix(2, 2, QString::fromLatin1(caso.banco));
        // The cheque's number and due date are filled in and its 1000 completes the total with the
        // 210 in cash, so the bank is the only thing that can be refused.
        g().SetTextMatrix(2, 5, QStringLiteral("4567"));
        g().SetTextMatrix(2, 6, QStringLiteral("10/02/2030"));
        g().SetTextMatrix(2, 7, QStringLiteral("1000"));
        v().Show(0);
        if (caso.mensaje)
            mensajes.esperaMensajes(1);
        F2();
        if (caso.mensaje) {
            ASSERT_EQ(mensajes.mensajes().size(), 1);
            EXPECT_EQ(mensajes.mensajes()[0].texto, QString::fromLatin1(caso.mensaje));
            EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
            EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!"));
            EXPECT_TRUE(v().isVisible());
            EXPECT_FALSE(v().pAcepto);
            EXPECT_FALSE(v().mAceptando);
            EXPECT_EQ(g().Row(), 2);
        } else {
            EXPECT_TRUE(mensajes.mensajes().isEmpty());
            EXPECT_FALSE(v().isVisible());
            EXPECT_TRUE(v().pAcepto);
        }
        // Column 3 takes the bank's name during the acceptance; on a refusal it stays empty.
        EXPECT_EQ(g().TextMatrix(2, 3), QString::fromLatin1(caso.nombre));
        mensajes.reinicia();
    }
}

namespace {

// The host's AgregoRegargo for one test: what it was handed, in order.
class RecargosRecibidos {
public:
    // Setting the routine returns the one that was there, which is kept to be put back. The lambda
    // holds this, so the object must stay where it is while installed. importes is declared before
    // anterior_ and is therefore built before the routine that fills it is installed.
    RecargosRecibidos()
        : anterior_(FrmMvVentas::EstableceAgregoRegargo([this](vb::Moneda& importe) { importes.push_back(importe); }))
    {
    }
    // The routine belongs to the form and not to a window, so without this a later call would
    // reach an object that no longer exists.
    ~RecargosRecibidos() { FrmMvVentas::EstableceAgregoRegargo(anterior_); }
    std::vector<vb::Moneda> importes;

private:
    FrmMvVentas::RutinaAgregoRegargo anterior_;
};

} // namespace

// After accept, what was collected has its debit, to the cent: a card
// surcharge reaches the host once and raises the debits by itself; the
// change given back is money collected and returned.
TEST_F(AceptarTotales, LoCobradoTieneSuDebito)
{
    DolarDelDia(*base_);
    using Ventana = std::function<void(QWidget*)>;
    // Held as std::function so that a payment with no window of its own can carry nullptr, which
    // makes an empty function that the loop below can test.
    const Ventana tresCuotas = TresCuotas;
    const Ventana unDolar = UnDolar;
    struct Pago {
        const char* codigo;
        Ventana ventana;
        const char* importe;  // nullptr: the row takes its amount at once
    };
    struct Caso {
        const char* nombre;
        const char* descuentos;
        std::vector<Pago> pagos;
        const char* recargo;  // handed to the host; nullptr: none
        const char* debitos;
    };
    // The surcharge is a tenth of what goes on the card. In the first case 1210 less 200 and 200
    // leaves 810, the surcharge is 81 and the debits are 1291. With 100 of discounts the card
    // takes 1110, the surcharge is 111 and the debits are 1321. Cash of 1500 adds no surcharge, so
    // the debits stay at 1210.
    const Caso casos[] = {
        {"efectivo, cheque y visa en 3",
         "",
         {{"EF", nullptr, "200"}, {"CH", nullptr, "200"}, {"TV", tresCuotas, nullptr}},
         "81",
         "1291"},
        {"visa en 3", "", {{"TV", tresCuotas, nullptr}}, "121", "1331"},
        {"descuentos y visa en 3", "100", {{"TV", tresCuotas, nullptr}}, "111", "1321"},
        {"efectivo con vuelto", "", {{"EF", nullptr, "1500"}}, nullptr, "1210"},
        {"un dolar y efectivo", "", {{"US", unDolar, "1000"}, {"EF", nullptr, "300"}}, nullptr, "1210"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new recorder for each case, installed before the window exists, so its list holds only
        // the amounts of that case.
        RecargosRecibidos host;
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        c().TxtAux1->clear();
        c().TxtAux2->clear();
        c().TxtTot_Descuentos->setText(QString::fromLatin1(caso.descuentos));
        // The discounts were set from code, so what is left to pay is worked out here before the
        // first payment; a card without an amount of its own takes that remainder.
        v().MuestraVuelto();
        for (const Pago& pago : caso.pagos) {
            // Armed before the payment is entered, because the payment's window opens inside
            // PagoRapido and holds the call until it is closed.
            if (pago.ventana)
                CuandoHayaModal(pago.ventana);
            PagoRapido(v(), QString::fromLatin1(pago.codigo), pago.importe);
        }
        // A cheque is accepted with its bank, number and due date.
        for (long fila = 1; fila < g().Rows(); ++fila) {
            if (g().TextMatrix(fila, 0) != QLatin1String("CH"))
                continue;
            g().SetTextMatrix(fila, 2, QStringLiteral("11"));
            g().SetTextMatrix(fila, 5, QStringLiteral("4567"));
            g().SetTextMatrix(fila, 6, QStringLiteral("10/02/2030"));
        }
        v().Show(0);
        // On the payment tab the first F2 closes the window; from the totals tab it would only
        // move the operator here.
        c().SSTab1->setCurrentIndex(1);
        F2();
        EXPECT_TRUE(mensajes.mensajes().isEmpty());
        EXPECT_FALSE(v().isVisible());
        EXPECT_TRUE(v().pAcepto);

        std::vector<vb::Moneda> esperados;
        if (caso.recargo)
            esperados.push_back(vb::Moneda::fromText(QString::fromLatin1(caso.recargo)));
        // Comparing the whole list checks the amount and the number of calls together: a surcharge
        // handed over twice would fail, and so would one in a case that has none.
        EXPECT_EQ(host.importes, esperados);
        EXPECT_EQ(c().TxtImporteRecargo->text(), caso.recargo ? QString() : QStringLiteral("0,00"));
        // Reads the amount and not its text, since a box may hold 1331 in one case and 1210,00 in
        // another.
        const auto lee = [](QLineEdit* caja) { return gFunciones->ValorMoneda(caja->text()); };
        const vb::Moneda debitos = lee(c().TxtTot_Debitos);
        EXPECT_EQ(debitos, vb::Moneda::fromText(QString::fromLatin1(caso.debitos)));
        // Collected: every payment and the discounts; change: the rows
        // given back.
        vb::Moneda cobrado = lee(c().TxtTot_Descuentos);
        vb::Moneda vuelto;
        for (long fila = 1; fila < g().Rows(); ++fila) {
            const vb::Moneda importe = gFunciones->ValorMoneda(g().TextMatrix(fila, 7));
            (importe < vb::Moneda() ? vuelto : cobrado) += importe;
        }
        // Change rows are negative, so subtracting their sum adds it. With 1500 in cash and no
        // advance, 1500 = 1210 + 0 - (-290).
        EXPECT_EQ(cobrado, debitos + lee(c().TxtAnticipo) - vuelto);
        // The collected total shown is net of the change, so the same case reads 1210 here and not
        // 1500.
        EXPECT_EQ(lee(c().TxtTot_Cobrado), debitos + lee(c().TxtAnticipo));
    }
}
