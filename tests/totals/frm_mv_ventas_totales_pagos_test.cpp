// The payment tab on the demo database (sale of 1210,00, cash code EF, two
// decimals): the payment totals, the default cash row, the change or
// shortfall caption, retentions and row removal.
#include "prueba_ventana_totales.h"

#include "documents/grilla_texto.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include <QLabel>
#include <QLineEdit>

using totales_ventana::Fondo;
using totales_ventana::Letra;

namespace {

// A payment row to be laid in the grid: the code goes to column 0, the amount to column 7 and the
// remarks to column 13. Null remarks stand for an empty text.
struct Fila {
    const char* codigo;
    const char* importe;
    const char* observaciones;
};

} // namespace

// Venta prepares the sale, Filas lays the payments in the grid, and the tests then call the
// window's payment methods directly.
class PagosTotales : public PruebaVentanaTotales {
protected:
    // A sale of 1000 taxed at 21 %: TOTAL and TxtTot_Debitos 1210,00.
    void Venta(bool compra = false)
    {
        // The sale's data goes in before Controles(), because the first touch of the controls
        // loads the window and the load already reads the kind of document and the rate.
        v().pEsProveedores = compra;
        v().pNetoGravado = 1000;
        v().pNetoGravado1 = 1000;
        v().pAlicIVA = QStringLiteral("21");
        v().Controles();
        // An ASSERT inside a helper returns from the helper alone. The test goes on after a
        // failure here, so later mismatches may follow from this one.
        ASSERT_EQ(v().Controles().TxtTot_Debitos->text(), QStringLiteral("1210,00"));
    }
    // The grid laid out again with these rows; the current row is the last.
    void Filas(std::initializer_list<Fila> filas)
    {
        // Laying out leaves the header and one empty row, which drops whatever rows an earlier
        // call wrote in the same window.
        v().InicializaGrids();
        GrillaTexto& g = v().MSFlexGrid2();
        long f = 1;
        for (const Fila& fila : filas) {
            // Row 0 is the header, so row f needs f + 1 rows. With three payments the first fits
            // as laid out, the second grows the grid to 3 rows and the third to 4.
            if (f >= g.Rows())
                g.SetRows(f + 1);
            g.SetTextMatrix(f, 0, QString::fromLatin1(fila.codigo));
            g.SetTextMatrix(f, 7, QString::fromLatin1(fila.importe));
            g.SetTextMatrix(f, 13, QString::fromLatin1(fila.observaciones ? fila.observaciones : ""));
            ++f;
        }
        // With an empty list this is row 1, the empty row that the layout leaves.
        g.SetRow(g.Rows() - 1);
    }
    QString Caja(QLineEdit* ControlesTotales::*caja) { return (v().Controles().*caja)->text(); }
};

// Puts the payments of a case in the grid, runs MediosPagoDefault once, and compares the rows, the
// totals, the caption and the messages it leaves.
TEST_F(PagosTotales, TheCasesOfADocumentOf1210)
{
    struct Caso {
        const char* nombre;
        bool compra;
        std::vector<Fila> antes;
        const char* descuentos;
        std::vector<std::array<const char*, 3>> despues;  // code, description, amount
        const char* cobrado;
        const char* recargo;
        const char* anticipo;
        const char* vuelto;
        // Expected background of the caption: red for a change, even of 0,00, and black for a
        // shortfall. It is not looked at when the caption stays "antes".
        bool rojo;
        int mensajes;
    };
    // Cash of 1500 against 1210 adds a row of -290,00 and collects 1210,00. In a purchase the same
    // 1500 gets no such row and the 290,00 goes to TxtAnticipo. The card's "@121" is a surcharge:
    // 1331 - 121 = 1210, so nothing is left over. A discount of 100 counts as collected, leaving
    // 1110,00. A payment of 2420, twice the total, brings the duplicates message.
    const Caso casos[] = {
        {"nada pagado", false, {{"", "", nullptr}}, "", {{"", "", "0,00"}}, "0,00", "0,00", "0,00", "Faltante: 1210,00",
         false, 0},
        {"efectivo justo", false, {{"EF", "1210", nullptr}}, "", {{"EF", "", "1210,00"}}, "1210,00", "0,00", "0,00",
         "Su vuelto: 0,00", true, 0},
        {"vuelto", false, {{"EF", "1500", nullptr}}, "", {{"EF", "", "1500,00"}, {"EF", "EFECTIVO", "-290,00"}},
         "1210,00", "0,00", "0,00", "Su vuelto: 290,00", true, 0},
        {"falta", false, {{"EF", "800", nullptr}}, "", {{"EF", "", "800,00"}}, "800,00", "0,00", "0,00",
         "Faltante: 410,00", false, 0},
        {"recargo de tarjeta", false, {{"TV", "1331", "@121"}}, "", {{"TV", "", "1331,00"}}, "1331,00", "121,00",
         "0,00", "Su vuelto: 0,00", true, 0},
        {"descuentos", false, {{"", "", nullptr}}, "100", {{"", "", "0,00"}}, "100,00", "0,00", "0,00",
         "Faltante: 1110,00", false, 0},
        {"compra", true, {{"EF", "1500", nullptr}}, "", {{"EF", "", "1500,00"}}, "1500,00", "0,00", "290,00",
         "Su vuelto: 290,00", true, 0},
        {"pagado dos veces", false, {{"EF", "2420", nullptr}}, "",
         {{"EF", "", "2420,00"}, {"EF", "EFECTIVO", "-1210,00"}}, "1210,00", "0,00", "0,00", "antes", false, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A window of its own for each case, so that rows, captions and the error flag of one case
        // cannot reach the next. References to controls and grid have to be taken after this line.
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta(c.compra);
        ControlesTotales& ctl = v().Controles();
        // Lays out the empty grid and nothing more. The rows follow in the loop below because
        // Filas takes an initializer list, which cannot be made from the case's vector.
        Filas({});
        GrillaTexto& g = v().MSFlexGrid2();
        for (size_t i = 0; i < c.antes.size(); ++i) {
            if (long(i) + 1 >= g.Rows())
                g.SetRows(long(i) + 2);
            g.SetTextMatrix(long(i) + 1, 0, QString::fromLatin1(c.antes[i].codigo));
            g.SetTextMatrix(long(i) + 1, 7, QString::fromLatin1(c.antes[i].importe));
            g.SetTextMatrix(long(i) + 1, 13, QString::fromLatin1(c.antes[i].observaciones ? c.antes[i].observaciones : ""));
        }
        g.SetRow(g.Rows() - 1);
        ctl.TxtTot_Descuentos->setText(QString::fromLatin1(c.descuentos));
        // A marker text: if it is still there afterwards, the call left the caption alone, as the
        // case paid twice expects.
        ctl.lblVuelto->setText(QStringLiteral("antes"));
        ctl.TxtAux1->clear();
        if (c.mensajes)
            mensajes.esperaMensajes(c.mensajes);
        v().MediosPagoDefault();
        // One row more than expected payments, for the header. The loop below reads those rows,
        // hence an ASSERT, which also ends the remaining cases.
        ASSERT_EQ(g.Rows(), long(c.despues.size()) + 1);
        for (size_t i = 0; i < c.despues.size(); ++i) {
            EXPECT_EQ(g.TextMatrix(long(i) + 1, 0), QString::fromLatin1(c.despues[i][0]));
            EXPECT_EQ(g.TextMatrix(long(i) + 1, 1), QString::fromLatin1(c.despues[i][1]));
            EXPECT_EQ(g.TextMatrix(long(i) + 1, 7), QString::fromLatin1(c.despues[i][2]));
        }
        EXPECT_EQ(ctl.TxtTot_Cobrado->text(), QString::fromLatin1(c.cobrado));
        EXPECT_EQ(ctl.TxtImporteRecargo->text(), QString::fromLatin1(c.recargo));
        EXPECT_EQ(ctl.TxtAnticipo->text(), QString::fromLatin1(c.anticipo));
        EXPECT_EQ(ctl.lblVuelto->text(), QString::fromLatin1(c.vuelto));
        if (QLatin1String(c.vuelto) != QLatin1String("antes")) {
            EXPECT_EQ(Fondo(ctl.lblVuelto), c.rojo ? totales_ventana::kRojo : totales_ventana::kNegro);
            EXPECT_EQ(Letra(ctl.lblVuelto), totales_ventana::kBlanco);
        }
        if (c.mensajes) {
            // Checked with ASSERT because the next lines index the first message.
            ASSERT_EQ(mensajes.mensajes().size(), 1);
            EXPECT_EQ(mensajes.mensajes()[0].texto, QStringLiteral("Medios de pago incorrectos, verifique duplicados."));
            EXPECT_EQ(mensajes.mensajes()[0].estilo, 16);
            EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso"));
            EXPECT_TRUE(v().mErrorValidacion);
            // Clears the recorded messages, so that a case added after this one would count its
            // own from zero.
            mensajes.reinicia();
        }
    }
}

// With an empty payment row the quick boxes receive the default cash code, its description and the
// whole pending amount. The amount box holds plain "1210", without the two decimals that the grid
// and the totals show.
TEST_F(PagosTotales, NothingPaidPreparesTheQuickEntry)
{
    Venta();
    Filas({{"", "", nullptr}});
    v().MediosPagoDefault();
    EXPECT_EQ(v().Controles().TxtAux1->text(), QStringLiteral("EF"));
    EXPECT_EQ(v().Controles().LblDescAux->text(), QStringLiteral("EFECTIVO"));
    EXPECT_EQ(v().Controles().TxtAux2->text(), QStringLiteral("1210"));
}

TEST_F(PagosTotales, ChangeRowIsColouredAndTheCardSurchargeShowsInTheTotal)
{
    Venta();
    Filas({{"EF", "1500", nullptr}});
    v().MediosPagoDefault();
    GrillaTexto& g = v().MSFlexGrid2();
    // Row 2 is the change row that MediosPagoDefault added, 1210 - 1500 = -290. Its negative
    // amount is painted white on red, while the payment in row 1 keeps black on white.
    EXPECT_EQ(g.ColorFondo(2, 7), totales_ventana::kRojo);
    EXPECT_EQ(g.ColorTexto(2, 7), totales_ventana::kBlanco);
    EXPECT_EQ(g.ColorFondo(1, 7), totales_ventana::kBlanco);
    EXPECT_EQ(g.ColorTexto(1, 7), totales_ventana::kNegro);

    // The same window goes on with a new grid. The caption adds the surcharge to the sale: 1210 +
    // 121 = 1331.
    Filas({{"TV", "1331", "@121"}});
    v().MediosPagoDefault();
    EXPECT_EQ(v().Controles().LBLTOTAL->text(), QStringLiteral("Total :   1331,00"));
}

// MuestraVuelto writes an exact payment as "Su vuelto: 0", without decimals and on black, unlike
// MediosPagoDefault, which writes "0,00" on red. With a real change, 1300 - 1210 = 90, it uses two
// decimals and red.
TEST_F(PagosTotales, ShowChangeOnTheExactCaseIsBlack)
{
    Venta();
    Filas({{"EF", "1210", nullptr}});
    v().MuestraVuelto();
    EXPECT_EQ(v().Controles().lblVuelto->text(), QStringLiteral("Su vuelto: 0"));
    EXPECT_EQ(Fondo(v().Controles().lblVuelto), totales_ventana::kNegro);
    Filas({{"EF", "1300", nullptr}});
    v().MuestraVuelto();
    EXPECT_EQ(v().Controles().lblVuelto->text(), QStringLiteral("Su vuelto: 90,00"));
    EXPECT_EQ(Fondo(v().Controles().lblVuelto), totales_ventana::kRojo);
}

TEST_F(PagosTotales, AnOrderTicketAmountBeforeTheShowIsThePendingAmount)
{
    Venta();
    Filas({{"", "", nullptr}});
    // With YaPaso false the order ticket's 350 takes the place of the sale's 1210 in the debits
    // box, so with nothing paid the shortfall is 350,00. The second run, with YaPaso true, must
    // keep that amount and not go back to 1210.
    v().pTotalCobrarComanda = 350;
    v().YaPaso = false;
    v().MediosPagoDefault();
    EXPECT_EQ(v().Controles().TxtTot_Debitos->text(), QStringLiteral("350"));
    EXPECT_EQ(v().Controles().lblVuelto->text(), QStringLiteral("Faltante: 350,00"));
    v().YaPaso = true;
    v().MediosPagoDefault();
    EXPECT_EQ(v().Controles().lblVuelto->text(), QStringLiteral("Faltante: 350,00"));
}

TEST_F(PagosTotales, RetentionsByTheirKind)
{
    Venta();
    Filas({{"R1", "10", nullptr}, {"R2", "20", nullptr}, {"R3", "30", nullptr}, {"EF", "5", nullptr}});
    GrillaTexto& g = v().MSFlexGrid2();
    // Column 15 decides which retention total an amount joins, whatever the code in column 0.
    // Lower case and surrounding blanks are accepted, as "ri" and " RB " show. It is written after
    // Filas, which would lay the grid out again.
    g.SetTextMatrix(1, 15, QStringLiteral("ri"));
    g.SetTextMatrix(2, 15, QStringLiteral(" RB "));
    g.SetTextMatrix(3, 15, QStringLiteral("RG"));
    // The cash row's 5 must stay out of the three retention totals.
    g.SetTextMatrix(4, 15, QStringLiteral("EF"));
    bool error = false;
    v().ObtieneTotales(error);
    EXPECT_FALSE(error);
    EXPECT_EQ(v().mTotalRetIVA, vb::Moneda(10));
    EXPECT_EQ(v().mTotalRetIB, vb::Moneda(20));
    EXPECT_EQ(v().mTotalRetGan, vb::Moneda(30));
    EXPECT_EQ(v().Controles().TxtTot_Creditos->text(), QStringLiteral("0,00"));
}

TEST_F(PagosTotales, EmptyingRowsAndTheLayout)
{
    Venta();
    Filas({{"EF", "10", nullptr}});
    EXPECT_TRUE(v().CargoMediosDePago());
    // The sole payment row is emptied and not removed: the grid keeps its header and one row, and
    // CargoMediosDePago then answers false.
    v().PagoCpteMPVaciaLinea(1);
    GrillaTexto& g = v().MSFlexGrid2();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), QString());
    EXPECT_FALSE(v().CargoMediosDePago());
    Filas({{"EF", "1", nullptr}, {"TV", "2", nullptr}, {"CH", "3", nullptr}});
    // With other rows left, the row does go: 4 rows become 3 and the cheque moves up from row 3 to
    // row 2.
    v().PagoCpteMPVaciaLinea(2);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("CH"));
    // Called with 1, 1 it empties the amount in column 7 but keeps the code in column 0.
    v().BlanqueaFila(g, 1, 1);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("EF"));
    EXPECT_EQ(g.TextMatrix(1, 7), QString());
    v().InicializaGrids();
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 18);
    EXPECT_EQ(g.TextMatrix(0, 1), QStringLiteral("Descripción"));
}

// A negative amount is painted red and an empty one white, as a zero would be. The painting ends
// with the current cell on the last row's amount, and callers that depend on the cursor have to
// expect that.
TEST_F(PagosTotales, PaintingReadsAnEmptyAmountAsZero)
{
    Venta();
    Filas({{"EF", "-5", nullptr}, {"", "", nullptr}});
    v().PintarImportes();
    GrillaTexto& g = v().MSFlexGrid2();
    EXPECT_EQ(g.ColorFondo(1, 7), totales_ventana::kRojo);
    EXPECT_EQ(g.ColorFondo(2, 7), totales_ventana::kBlanco);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 7);
}
