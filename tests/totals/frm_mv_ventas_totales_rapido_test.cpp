// The quick payment entry on the demo database (a sale of 1210,00, cash
// code EF, two decimals): codes and amounts typed or entered by the quick
// buttons become the grid's last row, and the payment totals follow.
#include "espera_modal.h"
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include "common/fecha_servidor.h"
#include "documents/grilla_texto.h"
#include "platform/vb/format.h"
#include "totals/frm_cotiz.h"
#include "totals/frm_cuotas.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

namespace {

// What the operator types for one payment: the code in TxtAux1 and then the amount in TxtAux2.
struct Entrada {
    const char* codigo;
    const char* importe;
};

// The texts expected in columns 0 and 7 of a row. The empty row that follows the last entry is not
// listed in the cases.
struct FilaEsperada {
    const char* codigo;
    const char* importe;
};

} // namespace

// Drives the window through the two quick boxes, where the pagos tests write the grid directly.
// The tests read the result from the grid and the totals boxes.
class EntradaRapida : public PruebaVentanaTotales {
protected:
    // A sale of 1000 taxed at 21 %: TOTAL and TxtTot_Debitos 1210,00; the
    // quick boxes emptied of the cash payment the window proposes.
    void Venta()
    {
        VentaDe1210(v());
        ControlesTotales& c = v().Controles();
        c.TxtAux1->clear();
        c.TxtAux2->clear();
    }
    // Asks the current window at each use, so it stays valid when a test replaces v_ in the
    // middle, which a kept reference would not.
    ControlesTotales& c() { return v().Controles(); }
    void Codigo(const QString& codigo) { CodigoRapido(v(), codigo); }
    void Importe(const QString& importe) { ImporteRapido(v(), importe); }
};

TEST_F(EntradaRapida, EntriesOfADocumentOf1210)
{
    struct Caso {
        const char* nombre;
        std::vector<Entrada> entradas;
        const char* descuentos;
        std::vector<FilaEsperada> filas;
        const char* cobrado;
        const char* vuelto;
    };
    // Cash of 1500 leaves 1500 - 1210 = 290 in a negative row of its own. Payments add up, 210 +
    // 1000 = 1210, and so does the discounts box, 1200 + 10 = 1210. With 800 the shortfall is 410
    // and no further row appears.
    const Caso casos[] = {
        {"efectivo justo", {{"EF", "1210"}}, "", {{"EF", "1210,00"}}, "1210,00", "Su vuelto: 0,00"},
        {"vuelto", {{"EF", "1500"}}, "", {{"EF", "1500,00"}, {"EF", "-290,00"}}, "1210,00", "Su vuelto: 290,00"},
        {"dos pagos", {{"EF", "210"}, {"EF", "1000"}}, "", {{"EF", "210,00"}, {"EF", "1000,00"}}, "1210,00",
         "Su vuelto: 0,00"},
        {"descuentos", {{"EF", "1200"}}, "10", {{"EF", "1200,00"}}, "1210,00", "Su vuelto: 0,00"},
        {"falta", {{"EF", "800"}}, "", {{"EF", "800,00"}}, "800,00", "Faltante: 410,00"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        // Set before the entries, because the totals are worked out as the payments come in and
        // the discount has to be counted in them.
        c().TxtTot_Descuentos->setText(QString::fromLatin1(caso.descuentos));
        for (const Entrada& e : caso.entradas) {
            // The code comes first: it fills the row that the amount then completes.
            Codigo(QString::fromLatin1(e.codigo));
            Importe(QString::fromLatin1(e.importe));
        }
        // Every entry leaves a new empty row and both boxes empty.
        ASSERT_EQ(g().Rows(), long(caso.filas.size()) + 2);
        for (size_t i = 0; i < caso.filas.size(); ++i) {
            EXPECT_EQ(g().TextMatrix(long(i) + 1, 0), QString::fromLatin1(caso.filas[i].codigo));
            EXPECT_EQ(g().TextMatrix(long(i) + 1, 7), QString::fromLatin1(caso.filas[i].importe));
        }
        // The row left for the next payment has no code and is the current one, so another entry
        // can start at once.
        EXPECT_EQ(g().TextMatrix(g().Rows() - 1, 0), QString());
        EXPECT_EQ(g().Row(), g().Rows() - 1);
        EXPECT_EQ(c().TxtAux1->text(), QString());
        EXPECT_EQ(c().TxtAux2->text(), QString());
        EXPECT_EQ(c().TxtTot_Cobrado->text(), QString::fromLatin1(caso.cobrado));
        EXPECT_EQ(c().TxtImporteRecargo->text(), QStringLiteral("0,00"));
        EXPECT_EQ(c().TxtAnticipo->text(), QStringLiteral("0,00"));
        EXPECT_EQ(c().lblVuelto->text(), QString::fromLatin1(caso.vuelto));
    }
}

// Enters payments that open a modal window on their code: a card that asks for its instalments and
// a foreign currency. It checks the rows, the surcharge marks in column 13 and the totals.
TEST_F(EntradaRapida, CardsInInstalmentsAndForeignCurrency)
{
    // Runs once on the test's database, before the cases, which share it while each builds a
    // window of its own.
    DolarDelDia(*base_);
    using Ventana = std::function<void(QWidget*)>;
    const Ventana tresCuotas = TresCuotas;
    const Ventana unDolar = UnDolar;
    struct Paso {
        const char* codigo;
        // An empty function means that the code is expected to open no window.
        Ventana ventana;
        const char* importe;  // nullptr: the row takes its amount at once
    };
    struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;
        std::vector<FilaEsperada> filas;
        // Split at "|" this gives one text per row: "|@100" stands for an empty first row and
        // "@100" in the second, and "||" for three empty ones.
        const char* recargos;  // column 13 of each row, "|" between rows
        const char* cobrado;
        const char* recargo;
        const char* vuelto;
        // Null where the caption is not compared.
        const char* total;  // the total caption, where the surcharge shows in it
    };
    // The surcharge is a tenth of what the card has to cover. Alone it covers 1210, so 121 is
    // added and the row takes 1331. After 210 in cash it covers 1000, so the row takes 1100 and
    // the total collected is 210 + 1100 = 1310. One dollar entered as 1000 plus 300 in cash is 90
    // over 1210, which becomes the row of -90,00.
    const Caso casos[] = {
        {"visa en 3", {{"TV", tresCuotas, nullptr}}, {{"TV", "1331,00"}}, "@121", "1331,00", "121,00",
         "Su vuelto: 0,00", "Total :   1331,00"},
        {"efectivo y visa en 3", {{"EF", nullptr, "210"}, {"TV", tresCuotas, nullptr}},
         {{"EF", "210,00"}, {"TV", "1100,00"}}, "|@100", "1310,00", "100,00", "Su vuelto: 0,00", nullptr},
        {"un dolar y efectivo", {{"US", unDolar, "1000"}, {"EF", nullptr, "300"}},
         {{"US", "1000,00"}, {"EF", "300,00"}, {"EF", "-90,00"}}, "||", "1210,00", "0,00", "Su vuelto: 90,00",
         nullptr},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        for (const Paso& paso : caso.pasos) {
            bool abierta = false;
            // Prepared before the code is entered, because a modal window holds Codigo until it is
            // closed and nothing after that call would run to close it. The callback refers to
            // variables of this loop step, so it has to run within it.
            if (paso.ventana)
                CuandoHayaModal([&](QWidget* w) {
                    abierta = true;
                    paso.ventana(w);
                });
            Codigo(QString::fromLatin1(paso.codigo));
            // For a step with a window the flag shows that it really opened. Without this check a
            // row filled by some other path could pass unnoticed.
            EXPECT_EQ(abierta, bool(paso.ventana)) << paso.codigo;
            // A card with its plan chosen already has its amount in the row. Typing one here would
            // start another payment.
            if (paso.importe)
                Importe(QString::fromLatin1(paso.importe));
        }
        ASSERT_EQ(g().Rows(), long(caso.filas.size()) + 2);
        const QStringList recargos = QString::fromLatin1(caso.recargos).split(u'|');
        for (size_t i = 0; i < caso.filas.size(); ++i) {
            EXPECT_EQ(g().TextMatrix(long(i) + 1, 0), QString::fromLatin1(caso.filas[i].codigo));
            EXPECT_EQ(g().TextMatrix(long(i) + 1, 7), QString::fromLatin1(caso.filas[i].importe));
            // value() gives an empty text for an index beyond the list, so a mark missing from the
            // table is compared as empty.
            EXPECT_EQ(g().TextMatrix(long(i) + 1, 13), recargos.value(qsizetype(i)));
        }
        EXPECT_EQ(c().TxtTot_Cobrado->text(), QString::fromLatin1(caso.cobrado));
        EXPECT_EQ(c().TxtImporteRecargo->text(), QString::fromLatin1(caso.recargo));
        EXPECT_EQ(c().TxtAnticipo->text(), QStringLiteral("0,00"));
        EXPECT_EQ(c().lblVuelto->text(), QString::fromLatin1(caso.vuelto));
        if (caso.total) {
            EXPECT_EQ(c().LBLTOTAL->text(), QString::fromLatin1(caso.total));
        }
    }
}

// The "@" mark in column 13 lets the code alone complete the payment, with no Enter in the amount
// box. The row is closed, a new empty one opens and both boxes are cleared.
TEST_F(EntradaRapida, ARowMarkedWithASurchargeTakesItsAmountAtOnce)
{
    Venta();
    // The last row as the account check leaves a card whose plan carries a
    // surcharge of 121: the amount in the row and in the amount box.
    g().SetTextMatrix(1, 7, QStringLiteral("1331"));
    // The mark tells how much of the row is surcharge: 1331 - 121 = 1210 pays the sale exactly, so
    // neither a change row nor an advance appears.
    g().SetTextMatrix(1, 13, QStringLiteral("@121"));
    c().TxtAux2->setText(QStringLiteral("1331"));
    Codigo(QStringLiteral("EF"));
    ASSERT_EQ(g().Rows(), 3);
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral("EF"));
    EXPECT_EQ(g().TextMatrix(1, 7), QStringLiteral("1331,00"));
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1331,00"));
    EXPECT_EQ(c().TxtImporteRecargo->text(), QStringLiteral("121,00"));
    EXPECT_EQ(c().TxtAnticipo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(c().lblVuelto->text(), QStringLiteral("Su vuelto: 0,00"));
    EXPECT_EQ(c().LBLTOTAL->text(), QStringLiteral("Total :   1331,00"));
    EXPECT_EQ(c().TxtAux1->text(), QString());
    EXPECT_EQ(c().TxtAux2->text(), QString());
}

// A card without plans takes what the shortfall caption shows, with the
// discounts box counted once, and paying it leaves nothing to pay.
TEST_F(EntradaRapida, UnaTarjetaSinPlanesTomaLoQueFalta)
{
    // The test enters the card with no handler for a modal window, so its account must not ask for
    // the card's data. The change is made before the windows are built.
    base_->ejecuta(QStringLiteral("UPDATE MA_CUENTAS SET NoPideDatosTarjeta = 1 WHERE Codigo = '1.1.95'"));
    struct Caso {
        const char* descuentos;
        const char* efectivo;  // paid before the card, if anything
        const char* faltante;  // nullptr: typed, and nothing shown since
        const char* propuesto;
    };
    // The proposal is the sale less the discounts and the payments before: 1210 - 100 = 1110, 1210
    // - 100 - 500 = 610 and 1210 - 210 = 1000. The last case repeats the first with no caption
    // shown, and must propose 1110 and not 1210.
    const Caso casos[] = {
        {"100", nullptr, "Faltante: 1110,00", "1110"},
        {"100", "500", "Faltante: 610,00", "610"},
        {"", "210", "Faltante: 1000,00", "1000"},
        {"100", nullptr, nullptr, "1110"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.descuentos) + "/" + (caso.efectivo ? caso.efectivo : "-") + "/"
                     + (caso.faltante ? "mostrado" : "sin mostrar"));
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        c().TxtTot_Descuentos->setText(QString::fromLatin1(caso.descuentos));
        // Brings the caption up to date with the discount just written in its box. The last case
        // skips it, so that its proposal has to come from the boxes and not from a caption.
        if (caso.faltante)
            v().MuestraVuelto();
        if (caso.efectivo) {
            Codigo(QStringLiteral("EF"));
            Importe(QString::fromLatin1(caso.efectivo));
        }
        if (caso.faltante) {
            EXPECT_EQ(c().lblVuelto->text(), QString::fromLatin1(caso.faltante));
        }
        // Entering the card's code is enough to put the pending amount in TxtAux2, as a plain
        // number without decimals.
        Codigo(QStringLiteral("TM"));
        EXPECT_EQ(c().TxtAux2->text(), QString::fromLatin1(caso.propuesto));
        // Pays exactly what was proposed. In the first case 1110 plus the discount of 100 makes
        // 1210; counting the discount twice would show up here as a shortfall or an advance.
        Importe(c().TxtAux2->text());
        EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
        EXPECT_EQ(c().TxtAnticipo->text(), QStringLiteral("0,00"));
        EXPECT_EQ(c().lblVuelto->text(), QStringLiteral("Su vuelto: 0,00"));
        // MuestraVuelto works the pending amount out again and must also find nothing left, which
        // it writes without decimals.
        v().MuestraVuelto();
        EXPECT_EQ(c().lblVuelto->text(), QStringLiteral("Su vuelto: 0"));
    }
}

// Follows where a code lands: in the last row while that row has no code, otherwise in a row added
// below, which becomes the current one. Blanks around the code are dropped.
TEST_F(EntradaRapida, ACodeGoesIntoTheLastRowOrANewOne)
{
    Venta();
    Codigo(QStringLiteral("  EF "));
    ASSERT_EQ(g().Rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral("EF"));
    // Entering a code also gives the box the properties of the code column and makes it the field
    // being edited.
    EXPECT_EQ(c().TxtAux1->property("DataField").toString(), QStringLiteral("MP_Cuenta"));
    EXPECT_EQ(v().mCampoActual, c().TxtAux1);
    // The row already holds a code: the next one opens a row of its own.
    Codigo(QStringLiteral("CH"));
    ASSERT_EQ(g().Rows(), 3);
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral("EF"));
    EXPECT_EQ(g().TextMatrix(2, 0), QStringLiteral("CH"));
    EXPECT_EQ(g().Row(), 2);
    // A digit code takes the four-character form of the short codes.
    base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago) "
                                  "VALUES ('1.1.97', 'CAJA CHICA', '   7', 'EF')"));
    // Row 2 holds the cheque's code, so this one opens row 3. The "7" is widened with blanks on
    // the left to match the stored "   7", without which the account would not be found.
    Codigo(QStringLiteral("7"));
    EXPECT_EQ(g().TextMatrix(3, 0), QStringLiteral("   7"));
}

// A refused text must leave the grid as it was: the one row, still without a code.
TEST_F(EntradaRapida, AnEmptyOrOverlongCodeIsIgnored)
{
    Venta();
    Codigo(QStringLiteral("   "));
    EXPECT_EQ(g().Rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 0), QString());

    // The handler gets the key by reference and sets it to 0 to consume it. Here Enter is consumed
    // although the code is ignored.
    int tecla = 13;
    // The box is widened first, because a QLineEdit cuts a set text to its maximum length and the
    // eleven characters would not reach the handler whole.
    c().TxtAux1->setMaxLength(250);
    c().TxtAux1->setText(QStringLiteral("ABCDEFGHIJK"));
    v().TxtAux1_KeyPress(tecla);
    EXPECT_EQ(tecla, 0);
    EXPECT_EQ(g().Rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 0), QString());
    // Any key on such a text makes it white on white.
    int codigo = 65;
    v().TxtAux1_KeyDown(codigo, 0);
    EXPECT_EQ(totales_ventana::Fondo(c().TxtAux1), totales_ventana::kBlanco);
    EXPECT_EQ(totales_ventana::Letra(c().TxtAux1), totales_ventana::kBlanco);
    // Other keys than Enter do nothing.
    c().TxtAux1->setText(QStringLiteral("EF"));
    // A key other than Enter has to come back unchanged, or the box would lose the letter being
    // typed.
    tecla = 65;
    v().TxtAux1_KeyPress(tecla);
    EXPECT_EQ(tecla, 65);
    EXPECT_EQ(g().TextMatrix(1, 0), QString());
}

TEST_F(EntradaRapida, TheAmountBoxIsCheckedAsTheAmountCell)
{
    Venta();
    Codigo(QStringLiteral("EF"));
    Importe(QStringLiteral("1210"));
    // The amount box takes the properties of the amount column. The length of 32767 is the default
    // of QLineEdit, so no shorter limit is set on the amount.
    EXPECT_EQ(c().TxtAux2->property("DataField").toString(), QStringLiteral("MP_Importe"));
    EXPECT_EQ(c().TxtAux2->maxLength(), 32767);
}

// The code label, the picture and the description label at one position lead to the same entry, as
// if the button's code had been typed in TxtAux1.
TEST_F(EntradaRapida, QuickButtonsEnterTheirCode)
{
    Venta();
    // The demo's first button is cash, the fifth carries no code.
    ASSERT_EQ(c().ImgMP[0]->property("Tag").toString(), QStringLiteral("EF"));
    // The click stands in for the code, so the amount is all that is left to enter.
    v().LblCod_Click(0);
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral("EF"));
    Importe(QStringLiteral("1210"));
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));

    // A leftover text in the box: a button without a code must clear it and not enter it as a
    // payment.
    c().TxtAux1->setText(QStringLiteral("XX"));
    v().ImgMP_Click(5);
    EXPECT_EQ(c().TxtAux1->text(), QString());
    EXPECT_EQ(g().TextMatrix(g().Rows() - 1, 0), QString());
    // Row 1 is already paid, so the cash code goes into the empty row 2.
    v().LblMPDesc_Click(0);
    EXPECT_EQ(g().TextMatrix(2, 0), QStringLiteral("EF"));
}

TEST_F(EntradaRapida, FocusColoursAndTheCursorOnTheLastRow)
{
    Venta();
    // The focus colours are global to the program. They are put back to 0 at the end of the test,
    // which is reached even when a check fails because the test uses EXPECT throughout.
    gColorFondo = 0x00FFFF;
    gColorLetra = 0x800000;
    // The cursor is put away from the end on purpose: the focus has to bring it to the last of the
    // rows, 3, and to the code column.
    g().SetRows(4);
    g().SetRow(1);
    v().TxtAux1_GotFocus();
    EXPECT_EQ(g().Row(), 3);
    EXPECT_EQ(g().Col(), 0);
    EXPECT_EQ(totales_ventana::Fondo(c().TxtAux1), 0x00FFFF);
    EXPECT_EQ(totales_ventana::Letra(c().TxtAux1), 0x800000);
    EXPECT_EQ(totales_ventana::Fondo(c().TxtAux2), totales_ventana::kBlanco);
    EXPECT_EQ(v().mCampoActual, c().TxtAux1);
    // Getting the focus also limits the box to the four characters of the short codes.
    EXPECT_EQ(c().TxtAux1->maxLength(), 4);
    v().TxtAux1_LostFocus();
    EXPECT_EQ(totales_ventana::Fondo(c().TxtAux1), totales_ventana::kBlanco);
    EXPECT_EQ(totales_ventana::Letra(c().TxtAux1), totales_ventana::kNegro);

    c().TxtAux1->setText(QStringLiteral("EF"));
    // The colours move to the amount box, while the code box stays white.
    v().TxtAux2_GotFocus();
    EXPECT_EQ(totales_ventana::Fondo(c().TxtAux2), 0x00FFFF);
    EXPECT_EQ(totales_ventana::Fondo(c().TxtAux1), totales_ventana::kBlanco);
    // The amount box leaves the box being edited as it was.
    EXPECT_EQ(v().mCampoActual, c().TxtAux1);
    v().TxtAux2_LostFocus();
    EXPECT_EQ(totales_ventana::Fondo(c().TxtAux2), totales_ventana::kBlanco);
    gColorFondo = 0;
    gColorLetra = 0;
}

// TextPropiedades gives a box the data field, the tag and the length of a payment column, and
// leaves a box that is not for payments as it is.
TEST_F(EntradaRapida, ColumnPropertiesOnlyForThePaymentBoxes)
{
    Venta();
    struct Caso {
        long columna;
        const char* dataField;
        const char* tag;
        int largo;
    };
    // The cases share one box, so their order matters: column 3 follows the banks column and must
    // clear its tag and its limit of 4, going back to 32767, the default of QLineEdit.
    const Caso casos[] = {
        {0, "MP_Cuenta", "", 4},         {2, "MP_Banco", "V_TA_BANCOS", 4}, {3, "", "", 32767},
        {4, "MP_Serie", "Serie", 8},     {6, "MP_Vencimiento", "FECHA", 10}, {8, "MP_CLEARING", "", 32767},
        {12, "", "", 32767},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.columna);
        v().TextPropiedades(c().txtEdit2, caso.columna);
        EXPECT_EQ(c().txtEdit2->property("DataField").toString(), QString::fromLatin1(caso.dataField));
        EXPECT_EQ(c().txtEdit2->property("Tag").toString(), QString::fromLatin1(caso.tag));
        EXPECT_EQ(c().txtEdit2->maxLength(), caso.largo);
    }
    QLineEdit* total = v().Campo(QStringLiteral("TOTAL"));
    // Column 0 would mean MP_Cuenta on a payment box. The TOTAL box keeps its own field, by which
    // Campo finds it.
    v().TextPropiedades(total, 0);
    EXPECT_EQ(total->property("DataField").toString(), QStringLiteral("TOTAL"));
}

// The cheque pays the sale and the totals already show it as collected. The missing number matters
// when the operator accepts, not while the payment is being entered.
TEST_F(EntradaRapida, AChequeWithoutNumberIsRefusedOnAccepting)
{
    Venta();
    Codigo(QStringLiteral("CH"));
    Importe(QStringLiteral("1210"));
    ASSERT_EQ(g().Rows(), 3);
    EXPECT_EQ(g().TextMatrix(1, 0), QStringLiteral("CH"));
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
    EXPECT_EQ(c().lblVuelto->text(), QStringLiteral("Su vuelto: 0,00"));

    // A cheque row needs its number.
    v().Show(0);
    // The message is announced before the key that raises it. Key 113 is F2, which accepts.
    mensajes.esperaMensajes(1);
    int tecla = 113;
    v().Form_KeyDown(tecla, 0);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("Numero Comprobante: Se requiere un valor"));
    EXPECT_TRUE(v().isVisible());
    EXPECT_FALSE(v().pAcepto);
    // The accepting state has to be undone after a refusal, so the window stays open and the
    // operator can correct the row and try again.
    EXPECT_FALSE(v().mAceptando);
}

// A code that is not found brings a message and leaves the row free for the next attempt. The box
// keeps the "XX", so the operator sees what was refused.
TEST_F(EntradaRapida, ARefusedCodeLeavesTheRowWithoutCode)
{
    Venta();
    mensajes.esperaMensajes(1);
    Codigo(QStringLiteral("XX"));
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("Tipo de Movimiento Incorrecto!!!")));
    EXPECT_EQ(g().Rows(), 2);
    EXPECT_EQ(g().TextMatrix(1, 0), QString());
    EXPECT_EQ(c().TxtAux1->text(), QStringLiteral("XX"));
}

// An amount typed with no code entered (the operator went straight to the
// amount box) stays in its row: the change for it goes to a row of its
// own, and accepting asks for the row's payment method instead of taking a
// sale paid by its change alone.
TEST_F(EntradaRapida, UnImporteSinCodigoNoLoPisaElVuelto)
{
    Venta();
    // The text is set without Enter, so the code stays in the box and does not reach the grid.
    c().TxtAux1->setText(QStringLiteral("EF"));
    Importe(QStringLiteral("1234,56"));
    // Collects the rows that hold an amount, as code, blank and amount. The row without a code
    // therefore starts with a blank.
    QStringList filas;
    for (long i = 1; i < g().Rows(); ++i)
        if (!g().TextMatrix(i, 7).isEmpty())
            filas << g().TextMatrix(i, 0) + QLatin1Char(' ') + g().TextMatrix(i, 7);
    // The change, 1234,56 - 1210 = 24,56, has to be in a row after the payment. Written over row 1
    // it would leave the negative amount as the sale's whole payment.
    EXPECT_EQ(filas, (QStringList{QStringLiteral(" 1234,56"), QStringLiteral("EF -24,56")}));
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
    EXPECT_EQ(c().lblVuelto->text(), QStringLiteral("Su vuelto: 24,56"));

    v().Show(0);
    // The totals look paid, so refusing the sale depends on the check of the row's payment method.
    mensajes.esperaMensajes(1);
    int tecla = 113;
    v().Form_KeyDown(tecla, 0);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("Debe informar el Medio de Pago")))
        << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_FALSE(v().pAcepto);
}

// The code typed after such an amount completes its row instead of opening
// a new one: the sale is then paid, with its change, and accepted as is.
TEST_F(EntradaRapida, ElCodigoTrasUnImporteCompletaSuFila)
{
    Venta();
    c().TxtAux1->setText(QStringLiteral("EF"));
    Importe(QStringLiteral("1234,56"));
    // The grid now has the amount without a code in row 1 and its change in row 2. The code has to
    // find row 1 again, although it is no longer the last.
    Codigo(QStringLiteral("EF"));
    QStringList filas;
    for (long i = 1; i < g().Rows(); ++i)
        filas << g().TextMatrix(i, 0) + QLatin1Char('|') + g().TextMatrix(i, 7);
    // The third row is the empty one for the next entry, with its amount shown as 0,00.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("EF|1234,56"), QStringLiteral("EF|-24,56"), QStringLiteral("|0,00")}));
    EXPECT_EQ(g().Row(), 3);
    EXPECT_EQ(c().TxtAux1->text(), QString());
    EXPECT_EQ(c().TxtAux2->text(), QString());
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
    // The change row is now one of the payments: 1234,56 - 24,56 = 1210, so nothing more is to be
    // given back.
    EXPECT_EQ(c().lblVuelto->text(), QStringLiteral("Su vuelto: 0,00"));

    v().Show(0);
    int tecla = 113;
    v().Form_KeyDown(tecla, 0);
    // No message was announced, because none is expected: the rows with an amount now have a code.
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(v().pAcepto);
    // The header, the payment, the change and the empty row: accepting neither adds nor removes a
    // row.
    EXPECT_EQ(g().Rows(), 4);
}
