// F2 with an amount typed into the quick entry after a first payment (a
// sale of 1210,00 on the demo database, EF 1000 paid, EF entered again, the
// amount typed): what stands in the amount box is posted as Enter posts it,
// with Enter before F2 or without, so the rows, the collected total and what
// the window hands back agree with it; a text that is no amount stops F2
// with the amount's message, and the sale is not accepted. The row keeps the
// amount at the decimals it shows, and an amount that is 0 there pays
// nothing: it is refused as no amount, and no 0,00 row is booked.
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include "documents/grilla_texto.h"

#include <QLineEdit>
#include <QStringList>

namespace {

const QString kRechazo = QStringLiteral("Campo Importe: Se requiere un valor numerico");
const QString kSinImporte = QStringLiteral("Debe informar el Importe");

struct Caso {
    QString texto;
    const char* fila;  // the amount the row books; nullptr: refused
    bool cero = false;  // refused as no amount: nothing stands in the row
};

} // namespace

class EntradaRapidaAlAceptar : public PruebaVentanaTotales {
protected:
    ControlesTotales& c() { return v().Controles(); }
};

TEST_F(EntradaRapidaAlAceptar, LoQueQuedaEnElImporteSeAsientaComoConEnterOAceptarSeNiega)
{
    const Caso casos[] = {
        {QStringLiteral("210"), "210,00"},
        {QStringLiteral("1210.50"), nullptr},
        {QStringLiteral("1.210,50"), nullptr},
        {QStringLiteral("1,210.50"), nullptr},
        {QStringLiteral("1210,5"), "1210,50"},
        {QStringLiteral(" 12 "), "12,00"},
        {QStringLiteral("-0"), nullptr, true},
        {QStringLiteral("0"), nullptr, true},
        {QStringLiteral("0,004"), nullptr, true},
        {QStringLiteral("-0,004"), nullptr, true},
        {QStringLiteral("0,00001"), nullptr, true},
        {QStringLiteral("1209,995"), "1210,00"},
        {QStringLiteral("100,0049"), "100,00"},
        {QStringLiteral("1e5"), nullptr},
        {QStringLiteral("12abc"), nullptr},
        {QString::fromLatin1(kVeinticincoDigitos), nullptr},
        {QStringLiteral("1.5"), nullptr},
        {QStringLiteral("0,5"), "0,50"},
        {QStringLiteral("121.05"), nullptr},
        {QStringLiteral("(12)"), nullptr},
        {QStringLiteral("$12"), nullptr},
        {QStringLiteral("+12"), nullptr},
        {QStringLiteral("12-"), nullptr},
        {QStringLiteral("1 210"), nullptr},
    };
    for (const bool conEnter : {false, true}) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(conEnter ? "Enter y F2" : "F2") + " / \"" + caso.texto.toStdString() + "\"");
            v_ = std::make_unique<FrmMvVentasTotales>();
            VentaDe1210(v());
            const QStringList previos = Mensajes([&] {
                PagoRapido(v(), QStringLiteral("EF"), "1000");
                CodigoRapido(v(), QStringLiteral("EF"));
                c().TxtAux2->setText(caso.texto);
            });
            ASSERT_TRUE(previos.isEmpty()) << previos.join(QLatin1Char('/')).toStdString();
            v().Show(0);
            QStringList vistos;
            if (conEnter)
                vistos = Mensajes([&] {
                    int tecla = 13;
                    v().TxtAux2_KeyPress(tecla);
                });
            vistos += Mensajes([&] {
                int tecla = 113;
                v().Form_KeyDown(tecla, 0);
            });
            const QString primera = QStringLiteral("EF|1000,00");

            if (!caso.fila) {
                // One refusal for each key, with the amount's message; the
                // text stands in its row (an amount of 0 does not), collecting
                // nothing, and nothing is accepted.
                const QString m = caso.cero ? kSinImporte : kRechazo;
                EXPECT_EQ(vistos, (conEnter ? QStringList{m, m} : QStringList{m}));
                EXPECT_FALSE(v().pAcepto);
                EXPECT_TRUE(v().isVisible());
                EXPECT_EQ(Filas(), (QStringList{primera, QStringLiteral("EF|") + (caso.cero ? QString() : caso.texto)}));
                EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1000,00"));
                EXPECT_EQ(c().TxtAux2->text(), caso.texto);
                continue;
            }
            // Booked as typed, the boxes emptied; the rows add up to the
            // collected total the window hands back, and an overpayment is
            // given back in one cash row.
            EXPECT_TRUE(vistos.isEmpty()) << vistos.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(v().pAcepto);
            EXPECT_FALSE(v().isVisible());
            EXPECT_EQ(c().TxtAux2->text(), QString());
            const QStringList filas = Filas();
            ASSERT_GE(filas.size(), 2);
            EXPECT_EQ(filas.mid(0, 2), (QStringList{primera, QStringLiteral("EF|") + QString::fromLatin1(caso.fila)}));
            const qint64 pagado = 100000 + Centesimos(QString::fromLatin1(caso.fila));
            const qint64 venta = 121000;
            if (pagado > venta) {
                EXPECT_EQ(filas.mid(2), QStringList{QStringLiteral("EF|") + ComoImporte(venta - pagado)});
                EXPECT_EQ(c().TxtTot_Cobrado->text(), ComoImporte(venta));
            } else {
                EXPECT_EQ(filas.size(), 2);
                EXPECT_EQ(c().TxtTot_Cobrado->text(), ComoImporte(pagado));
            }
        }
    }
}

// A code typed and entered with nothing in the amount box: F2 does not book
// it as 0,00 but asks for its amount, as Enter in the amount box does.
TEST_F(EntradaRapidaAlAceptar, UnCodigoSinImporteNoSeAsientaEnCero)
{
    VentaDe1210(v());
    const QStringList previos = Mensajes([&] {
        PagoRapido(v(), QStringLiteral("EF"), "1000");
        CodigoRapido(v(), QStringLiteral("EF"));
    });
    ASSERT_TRUE(previos.isEmpty());
    v().Show(0);
    const QStringList vistos = Mensajes([&] {
        int tecla = 113;
        v().Form_KeyDown(tecla, 0);
    });
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Debe informar el Importe")});
    EXPECT_FALSE(v().pAcepto);
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("EF|1000,00"), QStringLiteral("EF|")}));
}

// A row of the grid with its code and no amount (left so by the cell
// editor): the totals show no 0,00 for it and F2 asks for its amount.
TEST_F(EntradaRapidaAlAceptar, UnaFilaConCodigoYSinImporteNoSeAsientaEnCero)
{
    VentaDe1210(v());
    c().TxtAux1->clear();
    c().TxtAux2->clear();
    g().SetRows(4);
    g().SetTextMatrix(1, 0, QStringLiteral("EF"));
    g().SetTextMatrix(1, 7, QStringLiteral("1210"));
    g().SetTextMatrix(2, 0, QStringLiteral("EF"));
    v().Show(0);
    const QStringList vistos = Mensajes([&] {
        int tecla = 113;
        v().Form_KeyDown(tecla, 0);
    });
    EXPECT_EQ(vistos, QStringList{QStringLiteral("Debe informar el Importe")});
    EXPECT_FALSE(v().pAcepto);
    EXPECT_EQ(g().TextMatrix(2, 7), QString());
    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
}
