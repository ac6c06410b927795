// The totals window's opening on the demo database: the load at the first
// touch of a control, rates and locks by sale or purchase, quick buttons,
// currency banner, receipt box, tab switch, keys and closing.
#include "prueba_ventana_totales.h"

#include "data/estado_inicio.h"
#include "totals/frm_mv_ventas.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using totales_ventana::Fondo;

namespace {

// Whether a control shows once its window does.
bool Muestra(const QWidget* w) { return !w->isHidden(); }

// Runs `accion` once `ventana` is on screen (its load may let earlier
// events run first).
void CuandoVisible(QWidget* ventana, std::function<void()> accion)
{
    // The window owns the timer and is also the context of the connection, so if the window goes
    // away first, the action does not run on a destroyed object.
    auto* reloj = new QTimer(ventana);
    QObject::connect(reloj, &QTimer::timeout, ventana, [ventana, reloj, accion] {
        if (!ventana->isVisible())
            return;
        // Stopped before the action, which may run for longer than 5 ms in an event loop of its
        // own; a timer still running would start it again. It is deleted later because this code
        // runs inside the timer's own signal.
        reloj->stop();
        reloj->deleteLater();
        accion();
    });
    reloj->start(5);
}

} // namespace

// The tests set the window's data first and touch its controls afterwards, since what they check
// is largely decided during the load.
class VentanaTotales : public PruebaVentanaTotales {
protected:
    // The sale of the opening case: a zero rate, a surcharge condition with
    // blanks, a second rate present, paid in cash.
    void VentaContado()
    {
        v().pAlicIVA = QStringLiteral("0");
        v().pCondicionIVA = QStringLiteral(" 6 ");
        // A raw unit is a ten-thousandth, so 100 is 0,01. That small amount is enough for the
        // second rate's boxes to show.
        v().pImporteIVA2 = vb::Moneda::fromRaw(100);
        v().pEsFacturaContado = true;
    }
};

// Writing the public data does not load the window; Controles() does, once, and without showing
// it.
TEST_F(VentanaTotales, SetVariablesLoadsNothingAndTheFirstTouchLoadsOnce)
{
    VentaContado();
    EXPECT_FALSE(v().Cargada());
    EXPECT_EQ(v().pAlicIVA, QStringLiteral("0"));
    ControlesTotales& c = v().Controles();
    EXPECT_TRUE(v().Cargada());
    EXPECT_FALSE(v().isVisible());
    // A second touch does not load again: a rate set now stays.
    v().pAlicIVA = QStringLiteral("0");
    // The load replaces a zero rate with the company's 21. The "0" set after it would therefore
    // not survive a second load.
    v().Controles();
    EXPECT_EQ(v().pAlicIVA, QStringLiteral("0"));
    EXPECT_EQ(c.TxtFields.size(), 38);
    for (int i = 0; i < c.TxtFields.size(); ++i) {
        EXPECT_EQ(c.TxtFields[i]->objectName(), QStringLiteral("TxtFields"));
        EXPECT_EQ(c.TxtFields[i]->property("Index").toInt(), i);
        EXPECT_TRUE(c.TxtFields[i]->alignment() & Qt::AlignRight);
    }
    EXPECT_EQ(c.TxtFields[12]->property("DataField").toString(), QStringLiteral("TOTAL"));
    // The field is found by its data field without regard to case.
    EXPECT_EQ(v().Campo(QStringLiteral("percepib")), c.TxtFields[8]);
}

// With the data of VentaContado the load itself chooses the payment tab, fills in the rates, names
// the quick buttons and locks what a sale may not edit.
TEST_F(VentanaTotales, ACashSaleOpensOnThePaymentTabWithItsRatesAndButtons)
{
    VentaContado();
    ControlesTotales& c = v().Controles();
    EXPECT_EQ(c.SSTab1->currentIndex(), 1);
    EXPECT_EQ(v().windowTitle(), QStringLiteral("Totales - Carga de Medios de Pago"));
    // The sale came in with a rate of "0", which the load takes as not given.
    EXPECT_EQ(v().pAlicIVA, QStringLiteral("21"));
    // The surcharge rate as the demo stores it.
    EXPECT_EQ(v().pAlicIVARec, QStringLiteral("10,5"));
    // The second rate has an amount and so it shows with its label. The third has none and stays
    // hidden.
    EXPECT_TRUE(Muestra(v().Campo(QStringLiteral("AlicIVA2"))));
    EXPECT_TRUE(Muestra(v().Campo(QStringLiteral("ImpIVA2"))));
    EXPECT_TRUE(Muestra(c.lblTotales[21]));
    EXPECT_FALSE(Muestra(v().Campo(QStringLiteral("AlicIVA3"))));
    EXPECT_FALSE(Muestra(v().Campo(QStringLiteral("ImpIVA3"))));
    EXPECT_FALSE(Muestra(c.lblTotales[2]));

    // The code labels are filled with blanks up to four characters, while the Tag holds the bare
    // code that a click enters.
    const char* const codigos[] = {"EF  ", "TV  ", "CH  ", "US  "};
    const char* const descripciones[] = {"EFECTIVO ", "TARJETA VISA ", "CHEQUES DE TERCEROS ", "DOLARES "};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.LblCod[i]->text(), QString::fromLatin1(codigos[i])) << i;
        EXPECT_EQ(c.LblMPDesc[i]->text(), QString::fromLatin1(descripciones[i])) << i;
        EXPECT_EQ(c.ImgMP[i]->property("Tag").toString(), QString::fromLatin1(codigos[i]).trimmed()) << i;
    }
    // The positions without a configured code end with an empty code and "..." as their
    // description.
    for (int i = 4; i < 10; ++i) {
        EXPECT_EQ(c.LblCod[i]->text(), QString()) << i;
        EXPECT_EQ(c.LblMPDesc[i]->text(), QStringLiteral("...")) << i;
    }
    EXPECT_EQ(c.lbldescServicios->text(), QStringLiteral("Servicios"));
    EXPECT_EQ(c.lbldescArticulos->text(), QStringLiteral("Articulos"));
    EXPECT_EQ(c.LblOtrosConceptos->text(), QStringLiteral("Otros Conceptos"));
    EXPECT_EQ(v().mMedioDePagoContado, QStringLiteral("EF"));
    EXPECT_FALSE(v().YaPaso);
    // A sale: the nets are locked, the partial disabled, the change shown.
    EXPECT_TRUE(v().Campo(QStringLiteral("NetoGravado"))->isReadOnly());
    EXPECT_FALSE(v().Campo(QStringLiteral("Parcial"))->isEnabled());
    EXPECT_TRUE(Muestra(c.lblVuelto));
    EXPECT_EQ(Fondo(c.lblVuelto), 0);
    EXPECT_FALSE(Muestra(c.CmdCargaPercepciones));
    EXPECT_FALSE(Muestra(c.ChkNoPasarACosto));
    EXPECT_FALSE(Muestra(c.Frame1));
}

// The surcharge rate depends on the customer's condition and also on the company's: conditions 2
// and 6 get 10,5 and condition 1 gets 0, while a company with condition 5 or 7 gets 0 for both
// rates, whatever the customer is.
TEST_F(VentanaTotales, SurchargeRateByConditionAndCompany)
{
    struct Caso {
        const char* nombre;
        const char* condicion;
        qint16 condicionEmpresa;
        const char* alicuota;
        const char* recargo;
    };
    const Caso casos[] = {
        {"condicion 6 con blancos", " 6 ", 1, "21", "10,5"},
        {"condicion 2", "2", 1, "21", "10,5"},
        {"condicion 1", "1", 1, "21", "0"},
        {"empresa exenta 5", " 6 ", 5, "0", "0"},
        {"empresa 7", "2", 7, "0", "0"},
    };
    for (const Caso& c : casos) {
        // The company's condition is a global that the load reads, so it is set before the window
        // of the case is loaded. It goes back to 1 after the loop.
        gCondIvaEmpresa = c.condicionEmpresa;
        FrmMvVentasTotales w;
        // "0.00" counts as zero just as "0" does, although it is written with a point.
        w.pAlicIVA = QStringLiteral("0.00");
        w.pCondicionIVA = QString::fromLatin1(c.condicion);
        w.Controles();
        EXPECT_EQ(w.pAlicIVA, QString::fromLatin1(c.alicuota)) << c.nombre;
        EXPECT_EQ(w.pAlicIVARec, QString::fromLatin1(c.recargo)) << c.nombre;
    }
    // A rate that is not zero stays.
    gCondIvaEmpresa = 1;
    // Under the company condition that would give 21, the given rate is kept.
    v().pAlicIVA = QStringLiteral("10,5");
    v().Controles();
    EXPECT_EQ(v().pAlicIVA, QStringLiteral("10,5"));
}

// In a purchase the amounts come from the supplier's document, so the boxes that a sale locks can
// be edited and the change caption is hidden.
TEST_F(VentanaTotales, APurchaseOpensWithEditableNetsAndItsOwnControls)
{
    // The kind of document and the amounts precede the load, which sets the locks and keeps a copy
    // of the amounts.
    v().pEsProveedores = true;
    v().pParcial = 500;
    v().pNetoGravado = 400;
    v().pNetoNoGravado = 100;
    ControlesTotales& c = v().Controles();
    for (const char* campo : {"ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpuestoInt", "NetoGravado", "NetoNoGravado",
                              "PercepIVA", "PercepIB", "SubServicios", "SubArticulos", "SubOtrosConceptos"})
        EXPECT_FALSE(v().Campo(QString::fromLatin1(campo))->isReadOnly()) << campo;
    EXPECT_TRUE(v().Campo(QStringLiteral("Parcial"))->isEnabled());
    EXPECT_FALSE(Muestra(c.lblVuelto));
    EXPECT_TRUE(Muestra(c.CmdCargaPercepciones));
    EXPECT_TRUE(Muestra(c.ChkNoPasarACosto));
    EXPECT_EQ(c.ChkNoPasarACosto->checkState(), Qt::Unchecked);
    EXPECT_FALSE(Muestra(v().Campo(QStringLiteral("PorcentDescuento1"))));
    // The amounts the window opened with are kept apart from the boxes, which the operator can
    // change.
    EXPECT_EQ(v().mParcialInicial, vb::Moneda(500));
    EXPECT_EQ(v().mNetoGravadoInicial, vb::Moneda(400));
    EXPECT_EQ(v().mNetoNoGravadoInicial, vb::Moneda(100));
}

TEST_F(VentanaTotales, PerSectionDiscountsShowForSalesWithTheSetting)
{
    // Written before the first touch, because the load decides whether the discounts per section
    // show.
    Pone(QStringLiteral("UsaDescuentoDiferencialPorSolapa"), QStringLiteral("si"));
    v().Controles();
    EXPECT_TRUE(Muestra(v().Campo(QStringLiteral("PorcentDescuento2"))));
    EXPECT_TRUE(Muestra(v().Campo(QStringLiteral("ImpDescuento3"))));
    EXPECT_TRUE(Muestra(v().Controles().lblPorcDto[0]));
}

// With no button configured, the accounts that have a payment method fill the positions in order
// of description.
TEST_F(VentanaTotales, WithoutConfiguredButtonsTheAccountsFillThemByDescription)
{
    // Both the configuration and the demo's own payment accounts have to go: the first would take
    // precedence and the second would mix with the three accounts added below.
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'MpMasUtilizados%'"));
    base_->ejecuta(QStringLiteral("DELETE FROM MA_CUENTAS WHERE MedioDePago IS NOT NULL"));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('9.1', 'ZETA', 'Z1', 'EF')"));
    // ALFA comes first by description but has no short code, so it gets no button: BETA takes
    // position 0 and ZETA position 1.
    base_->ejecuta(QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('9.2', 'ALFA', '', 'EF')"));
    base_->ejecuta(QStringLiteral(
        "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) VALUES ('9.3', 'BETA', 'B2', 'TJ')"));
    ControlesTotales& c = v().Controles();
    // The trailing blanks belong to the expected texts.
    EXPECT_EQ(c.LblCod[0]->text(), QStringLiteral("B2  "));
    EXPECT_EQ(c.LblMPDesc[0]->text(), QStringLiteral("BETA  "));
    EXPECT_EQ(c.ImgMP[0]->property("Tag").toString(), QStringLiteral("B2"));
    EXPECT_EQ(c.LblCod[1]->text(), QStringLiteral("Z1  "));
    EXPECT_EQ(c.LblMPDesc[1]->text(), QStringLiteral("ZETA  "));
    // The unconfigured positions lost their design code on the way.
    EXPECT_EQ(c.LblCod[2]->text(), QString());
    EXPECT_EQ(c.LblMPDesc[2]->text(), QStringLiteral("..."));
}

TEST_F(VentanaTotales, OnlyTheConfiguredPositionIsFilled)
{
    base_->ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'MpMasUtilizados%'"));
    // One configured position is enough to keep the accounts from filling the others: position 3
    // gets the card and position 0 stays empty.
    Pone(QStringLiteral("MpMasUtilizados3"), QStringLiteral("TV"));
    ControlesTotales& c = v().Controles();
    EXPECT_EQ(c.LblCod[3]->text(), QStringLiteral("TV  "));
    EXPECT_EQ(c.LblMPDesc[3]->text(), QStringLiteral("TARJETA VISA "));
    EXPECT_EQ(c.LblCod[0]->text(), QString());
    EXPECT_EQ(c.LblMPDesc[0]->text(), QStringLiteral("..."));
}

TEST_F(VentanaTotales, CurrencyBannerAndTheTotalAtTheRate)
{
    // Raw units are ten-thousandths: 10505000 is the rate of 1050,5 that the banner shows.
    v().pCotizacion = vb::Moneda::fromRaw(10505000);
    ControlesTotales& c = v().Controles();
    // The totals class sets the amount to collect after the load.
    v().pTotal = 100;
    EXPECT_EQ(c.Label2->text(), QStringLiteral("Medios de Pago - Cotizacion Moneda: 1050,5"));
    EXPECT_EQ(Fondo(c.Label2), totales_ventana::kRojo);
    // Selecting a tab that is already current signals no change in Qt. Going to tab 0 first makes
    // the return to tab 1 a real change, whichever tab the load chose.
    c.SSTab1->setCurrentIndex(0);
    c.SSTab1->setCurrentIndex(1);
    // The amount to collect is worked out on entering the payment tab: 100 x 1050,5 = 105050.
    EXPECT_EQ(v().pTotalCobrarComanda, vb::Moneda(105050));

    FrmMvVentasTotales unoAUno;
    // A rate of 1 means no foreign currency: the banner keeps its plain text and colour, and the
    // amount to collect set from outside stays at 7.
    unoAUno.pCotizacion = 1;
    unoAUno.pTotalCobrarComanda = 7;
    ControlesTotales& u = unoAUno.Controles();
    EXPECT_EQ(u.Label2->text(), QStringLiteral("Medios de Pago"));
    EXPECT_EQ(Fondo(u.Label2), totales_ventana::kCian);
    EXPECT_EQ(unoAUno.pTotalCobrarComanda, vb::Moneda(7));
}

TEST_F(VentanaTotales, TheReceiptBoxFollowsTheProgramSetting)
{
    // The key ends in the program's name, so each program has a setting of its own.
    Pone(QStringLiteral("IMPRIMERECIBO_") + NombrePrograma(), QStringLiteral("1"));
    EXPECT_EQ(v().Controles().ChkImprimeCobranza->checkState(), Qt::Checked);
    Quita(QStringLiteral("IMPRIMERECIBO_") + NombrePrograma());
    // The setting is read during the load, so its removal can be seen in a new window and not in
    // the one already loaded.
    FrmMvVentasTotales otra;
    EXPECT_EQ(otra.Controles().ChkImprimeCobranza->checkState(), Qt::Unchecked);
}

TEST_F(VentanaTotales, WithoutPaymentsTheWindowStaysOnTheTotalsTab)
{
    // Takes away the payment tab as well as the choice of it at opening.
    v().pNoHabilitarMediosDePago = true;
    ControlesTotales& c = v().Controles();
    EXPECT_EQ(c.SSTab1->currentIndex(), 0);
    EXPECT_FALSE(c.SSTab1->isTabVisible(1));
    EXPECT_EQ(v().windowTitle(), QStringLiteral("Totales"));
}

TEST_F(VentanaTotales, ShiftEnterGoesToTheNextTabAndWrapsToTheFirst)
{
    VentaContado();
    ControlesTotales& c = v().Controles();
    ASSERT_EQ(c.SSTab1->currentIndex(), 1);
    // The second argument is the shift state, and 1 means Shift. The key comes back as 0 when the
    // window has used it. From the last tab, 1, the step wraps to tab 0.
    int tecla = 13;
    v().Form_KeyDown(tecla, 1);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(c.SSTab1->currentIndex(), 0);
    EXPECT_EQ(v().windowTitle(), QStringLiteral("Totales"));
    tecla = 13;
    v().Form_KeyDown(tecla, 1);
    EXPECT_EQ(c.SSTab1->currentIndex(), 1);
    // Enter alone comes back as it went (F2 accepts and F5 looks up: their
    // own tests).
    tecla = 13;
    // Without Shift the key is left for the control that has the focus and the tab does not
    // change.
    v().Form_KeyDown(tecla, 0);
    EXPECT_EQ(tecla, 13);
    EXPECT_EQ(c.SSTab1->currentIndex(), 1);
}

// The window looks at every key before its controls do; a key it has no use
// for (a decimal comma, a minus, a point) reaches the box with the focus.
TEST_F(VentanaTotales, LasTeclasQueLaVentanaNoUsaLleganALaCajaConElFoco)
{
    VentaContado();
    // Shown without blocking, so that the keys travel the same way as with an operator at the
    // screen.
    v().Show(0);
    ASSERT_TRUE(v().isVisible());
    QLineEdit* importe = v().Controles().TxtAux2;
    // Each text has characters whose keys could be mistaken for window commands: the comma, the
    // minus and the point.
    const char* const tecleados[] = {"100,55", "-1.210,5", "0,01"};
    for (const char* tecleado : tecleados) {
        SCOPED_TRACE(tecleado);
        importe->setFocus();
        // Emptied before typing, as the window may have proposed an amount in this box.
        importe->clear();
        ASSERT_EQ(v().focusWidget(), importe);
        QTest::keyClicks(importe, QString::fromLatin1(tecleado));
        EXPECT_EQ(importe->text(), QString::fromLatin1(tecleado));
    }
    v().Hide();
}

// The three ways of leaving must give the same result: the window hidden, the flags of accepting
// cleared and the amounts kept for the caller.
TEST_F(VentanaTotales, EscCancelAndTheTitleBarHandTheWindowBackNotAccepted)
{
    const auto porEsc = [](FrmMvVentasTotales& w) {
        int tecla = 27;
        w.Form_KeyDown(tecla, 0);
    };
    const auto porBoton = [](FrmMvVentasTotales& w) { w.Controles().CmdCancelar->click(); };
    const auto porTitulo = [](FrmMvVentasTotales& w) { w.close(); };
    const std::function<void(FrmMvVentasTotales&)> formas[] = {porEsc, porBoton, porTitulo};
    for (const auto& cierra : formas) {
        FrmMvVentasTotales w;
        w.pDescuento = 5;
        w.Show(0);
        w.pTotal = 1210;
        ASSERT_TRUE(w.isVisible());
        // The flags are set as if an acceptance were under way; otherwise finding them false after
        // closing would prove nothing.
        w.pAcepto = true;
        w.pImprimirRecibo = true;
        gEnviarMailAlAceptar = true;
        w.mAceptando = true;
        cierra(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_FALSE(w.pAcepto);
        EXPECT_FALSE(w.pImprimirRecibo);
        EXPECT_FALSE(gEnviarMailAlAceptar);
        EXPECT_FALSE(w.mAceptando);
        // Cancelling does not undo the data: the total and the discount are still what the caller
        // had given.
        EXPECT_EQ(w.pTotal, vb::Moneda(1210));
        EXPECT_EQ(w.pDescuento, 5.0);
    }
}

TEST_F(VentanaTotales, TheModalShowEndsWhenTheWindowHides)
{
    v().pTotal = 10;
    // Scheduled before the show, because Show(1) does not return until the window hides, and the
    // action has to run inside that wait.
    CuandoVisible(&v(), [this] {
        // Already on screen: a second modal show is refused with 400.
        try {
            v().Show(1);
            // Reached when the second show throws nothing, which would otherwise pass in silence.
            ADD_FAILURE() << "sin error 400";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.Number, 400);
        }
        // Hides the window and so lets the Show(1) below return. Without it the test would wait
        // for ever.
        v().Controles().CmdCancelar->click();
    });
    v().Show(1);
    EXPECT_FALSE(v().isVisible());
    EXPECT_FALSE(v().pAcepto);
}

TEST_F(VentanaTotales, AnotherModalWindowOnTopRefusesTheShow)
{
    QDialog otra;
    // The action runs inside the dialog's exec(), the moment at which another modal window is
    // really on screen.
    CuandoVisible(&otra, [&] {
        try {
            v().Show(1);
            ADD_FAILURE() << "sin error 402";
        } catch (const vb::ErrorVB& e) {
            EXPECT_EQ(e.Number, 402);
        }
        // Outside the try block, so the dialog closes whether or not the expected error came, and
        // exec() can return.
        otra.reject();
    });
    otra.exec();
    EXPECT_FALSE(v().isVisible());
}

TEST_F(VentanaTotales, TheAcceptButtonsPressTheSalesToolbar)
{
    // The button acts by pressing button 5 of the sales window's toolbar, and also asks for the
    // mail to be sent on accepting. Command2 presses button 1.
    v().Controles().Command1->click();
    EXPECT_EQ(FrmMvVentas::tbarimp().Value(5), 1);
    EXPECT_TRUE(gEnviarMailAlAceptar);
    v().Controles().Command2->click();
    EXPECT_EQ(FrmMvVentas::tbarimp().Value(1), 1);
    // Cancel leaves the toolbar as it is.
    v().CmdCancelar_Click();
    EXPECT_FALSE(gEnviarMailAlAceptar);
    EXPECT_EQ(FrmMvVentas::tbarimp().Value(5), 1);
    // The toolbar is shared by the whole program, so its buttons are released here for the tests
    // that follow.
    FrmMvVentas::tbarimp().SetValue(1, 0);
    FrmMvVentas::tbarimp().SetValue(5, 0);
}

// One helper gives the discount itself, 10 % of 200 = 20, and the other what remains, 200 - 20 =
// 180. A percentage of zero leaves the amount whole.
TEST_F(VentanaTotales, PercentageHelpers)
{
    EXPECT_EQ(v().ImportePorcentajeDto(200, 10), vb::Moneda(20));
    EXPECT_EQ(v().ImporteMenosPorcDto(200, 10), vb::Moneda(180));
    EXPECT_EQ(v().ImportePorcentajeDto(200, 0), vb::Moneda(0));
    EXPECT_EQ(v().ImporteMenosPorcDto(200, 0), vb::Moneda(200));
    EXPECT_EQ(v().ImportePorcentajeDto(0, 10), vb::Moneda(0));
    // The helpers work without the controls, so a caller can use them without loading the window.
    EXPECT_FALSE(v().Cargada());
}
