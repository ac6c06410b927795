// Dollars paid for a sale of 1210,00 (demo database, dollar code US at 1000
// on the server's day, cash code EF, two decimals): the quantity typed into
// the currency window is one number for its amount box, the payment row, the
// collected total and F2, or it is refused there with its field's message
// and no row is booked for it: F2 refuses while the row has no amount. The
// quantity and the rate keep four decimals and their boxes show them once
// left; what the row books is their product as the boxes show them.
#include "espera_modal.h"
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include "documents/grilla_texto.h"
#include "totals/frm_cotiz.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

namespace {

const QString kSinImporte = QStringLiteral("Debe informar el Importe");
const char* const kNoNumerica = "El campo cantidad debe ser numérico";
const char* const kNegativa = "La cantidad no puede ser negativa";
const char* const kCero = "La cantidad no puede ser un Cero (0)";

struct Caso {
    QString texto;
    const char* importe;  // what the amount box shows and the row books; nullptr: refused
    const char* mensaje;  // the refusal's message
    const char* enCaja = "";  // refused: what the amount box shows
};

// A number as the boxes show it ("1,2346", "1000"), in ten-thousandths;
// read digit by digit, apart from the program's reading.
qint64 DiezMilesimos(const QString& texto)
{
    const QString entera = texto.section(QLatin1Char(','), 0, 0);
    QString decimales = texto.section(QLatin1Char(','), 1);
    EXPECT_LE(decimales.size(), 4) << texto.toStdString();
    decimales += QString(4 - decimales.size(), QLatin1Char('0'));
    qint64 n = 0;
    for (const QChar c : entera + decimales) {
        EXPECT_TRUE(c >= QLatin1Char('0') && c <= QLatin1Char('9')) << texto.toStdString();
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// How the quantity box is left in the currency window.
enum class SaleCantidad { Enter, Aceptar };
// How the amount is posted in the totals window.
enum class Asienta { Enter, F2 };

} // namespace

class CantidadMonedaTecleada : public PruebaVentanaTotales {
protected:
    void SetUp() override
    {
        PruebaVentanaTotales::SetUp();
        DolarDelDia(*base_);
    }
    ControlesTotales& c() { return v().Controles(); }
};

TEST_F(CantidadMonedaTecleada, LaCantidadEsUnNumeroParaLaVentanaLaFilaYAceptarONinguno)
{
    const QString veinticinco = QString::fromLatin1(kVeinticincoDigitos);
    const Caso casos[] = {
        {QStringLiteral("1210.50"), nullptr, kNoNumerica},
        {QStringLiteral("1.210,50"), nullptr, kNoNumerica},
        {QStringLiteral("1,210.50"), nullptr, kNoNumerica},
        {QStringLiteral("1210,5"), "1210500,00", nullptr},
        {QStringLiteral(" 12 "), "12000,00", nullptr},
        {QStringLiteral("-0"), nullptr, kNegativa},
        {QStringLiteral("-1"), nullptr, kNegativa},
        {QStringLiteral("1e5"), nullptr, kNoNumerica},
        {QStringLiteral("12abc"), nullptr, kNoNumerica},
        {veinticinco, nullptr, "La cantidad excede el máximo permitido"},
        {QStringLiteral("1.5"), nullptr, kNoNumerica},
        {QStringLiteral("0,5"), "500,00", nullptr},
        {QStringLiteral("121.05"), nullptr, kNoNumerica},
        {QStringLiteral("(12)"), nullptr, kNoNumerica},
        {QStringLiteral("$12"), nullptr, kNoNumerica},
        {QStringLiteral("+12"), nullptr, kNoNumerica},
        {QStringLiteral("12-"), nullptr, kNoNumerica},
        {QStringLiteral("1 210"), nullptr, kNoNumerica},
        // No quantity, or one that is 0 at the four decimals it keeps.
        {QString(), nullptr, kNoNumerica, "0,00"},
        {QStringLiteral("  "), nullptr, kNoNumerica, "0,00"},
        {QStringLiteral("0"), nullptr, kCero, "0,00"},
        {QStringLiteral("0,00001"), nullptr, kCero, "0,00"},
        {QStringLiteral("0,00005"), nullptr, kCero, "0,00"},
        // Past four decimals: the quantity multiplied is the one shown.
        {QStringLiteral("1,23456"), "1234,60", nullptr},
    };
    for (const SaleCantidad sale : {SaleCantidad::Enter, SaleCantidad::Aceptar}) {
        for (const Asienta asienta : {Asienta::Enter, Asienta::F2}) {
            for (const Caso& caso : casos) {
                SCOPED_TRACE(std::string(sale == SaleCantidad::Enter ? "Enter" : "Aceptar") + " / "
                             + (asienta == Asienta::Enter ? "Enter" : "F2") + " / \"" + caso.texto.toStdString()
                             + "\"");
                v_ = std::make_unique<FrmMvVentasTotales>();
                VentaDe1210(v());
                c().TxtAux1->clear();
                c().TxtAux2->clear();

                QString mostrado = QStringLiteral("-");
                bool quedaAbierta = false;
                CuandoHayaModalDe<FrmCotiz>([&](FrmCotiz& w) {
                    w.TxtCantidad->setText(caso.texto);
                    if (sale == SaleCantidad::Enter) {
                        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                        QApplication::sendEvent(w.TxtCantidad, &enter);
                    }
                    w.CmdOK->click();
                    mostrado = w.TxtImporte->text();
                    quedaAbierta = w.isVisible();
                    if (quedaAbierta)
                        w.CmdCancelar->click();
                });
                const QStringList enLaVentana = Mensajes([&] { CodigoRapido(v(), QStringLiteral("US")); });

                QStringList alAsentar;
                if (asienta == Asienta::Enter)
                    alAsentar = Mensajes([&] { ImporteRapido(v(), c().TxtAux2->text()); });
                v().Show(0);
                alAsentar += Mensajes([&] {
                    int tecla = 113;
                    v().Form_KeyDown(tecla, 0);
                });

                if (!caso.importe) {
                    // Refused in its window, which stays open; cancelled, the
                    // row has no amount, so neither Enter nor F2 books it.
                    EXPECT_EQ(enLaVentana, QStringList{QString::fromUtf8(caso.mensaje)});
                    EXPECT_TRUE(quedaAbierta);
                    EXPECT_EQ(mostrado, QString::fromLatin1(caso.enCaja));
                    const QStringList esperados = asienta == Asienta::Enter ? QStringList{kSinImporte, kSinImporte}
                                                                            : QStringList{kSinImporte};
                    EXPECT_EQ(alAsentar, esperados);
                    EXPECT_FALSE(v().pAcepto);
                    EXPECT_TRUE(v().isVisible());
                    EXPECT_EQ(Filas(), QStringList{QStringLiteral("US|")});
                    EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("0,00"));
                    continue;
                }
                // Accepted: the amount box, the row and the collected total
                // show the same amount, quantity x 1000.
                EXPECT_TRUE(enLaVentana.isEmpty()) << enLaVentana.join(QLatin1Char('/')).toStdString();
                EXPECT_FALSE(quedaAbierta);
                EXPECT_EQ(mostrado, QString::fromLatin1(caso.importe));
                EXPECT_TRUE(alAsentar.isEmpty()) << alAsentar.join(QLatin1Char('/')).toStdString();
                EXPECT_TRUE(v().pAcepto);
                const QStringList filas = Filas();
                ASSERT_FALSE(filas.isEmpty());
                EXPECT_EQ(filas[0], QStringLiteral("US|") + QString::fromLatin1(caso.importe));
                EXPECT_EQ(g().TextMatrix(1, 17), QStringLiteral("1000"));
                const qint64 pagado = Centesimos(QString::fromLatin1(caso.importe));
                const qint64 venta = 121000;
                if (pagado > venta) {
                    EXPECT_EQ(filas.mid(1), QStringList{QStringLiteral("EF|") + ComoImporte(venta - pagado)});
                    EXPECT_EQ(c().TxtTot_Cobrado->text(), ComoImporte(venta));
                } else {
                    EXPECT_EQ(filas.size(), 1);
                    EXPECT_EQ(c().TxtTot_Cobrado->text(), ComoImporte(pagado));
                }
            }
        }
    }
}

// A quantity and a rate typed with more decimals than they keep, the
// quantity left by Enter, then Aceptar and F2: each box shows the value it
// keeps, the amount is their product as shown, and the row books that rate
// and that amount. A rate or a product that is 0 as kept is refused.
TEST_F(CantidadMonedaTecleada, LaCantidadYLaCotizacionSonLasQueMuestranSusCajas)
{
    const struct {
        QString cantidad;
        QString cotizacion;
        const char* cantidadMostrada;
        const char* cotizacionMostrada;
        const char* importe;  // nullptr: refused
        const char* mensaje;
    } casos[] = {
        {QStringLiteral("1,23456"), QStringLiteral("1000,12345"), "1,2346", "1000,1234", "1234,75", nullptr},
        {QStringLiteral("1,23456"), QStringLiteral("1000"), "1,2346", "1000", "1234,60", nullptr},
        {QStringLiteral("1,5"), QStringLiteral("800,00005"), "1,5", "800", "1200,00", nullptr},
        {QStringLiteral("2"), QStringLiteral("0,00001"), "2", "0", nullptr,
         "La cotización no puede ser un Cero (0)"},
        {QStringLiteral("1"), QStringLiteral("0,0001"), "1", "0,0001", nullptr, "El importe no puede ser un Cero (0)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE((caso.cantidad + QStringLiteral(" x ") + caso.cotizacion).toStdString());
        v_ = std::make_unique<FrmMvVentasTotales>();
        VentaDe1210(v());
        c().TxtAux1->clear();
        c().TxtAux2->clear();
        QString cantidad, cotizacion, importe;
        bool quedaAbierta = false;
        CuandoHayaModalDe<FrmCotiz>([&](FrmCotiz& w) {
            w.TxtCotiz->setText(caso.cotizacion);
            w.TxtCantidad->setText(caso.cantidad);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(w.TxtCantidad, &enter);
            w.CmdOK->click();
            cantidad = w.TxtCantidad->text();
            cotizacion = w.TxtCotiz->text();
            importe = w.TxtImporte->text();
            quedaAbierta = w.isVisible();
            if (quedaAbierta)
                w.CmdCancelar->click();
        });
        const QStringList enLaVentana = Mensajes([&] { CodigoRapido(v(), QStringLiteral("US")); });
        EXPECT_EQ(cantidad, QString::fromLatin1(caso.cantidadMostrada));
        EXPECT_EQ(cotizacion, QString::fromLatin1(caso.cotizacionMostrada));
        v().Show(0);
        const QStringList alAceptar = Mensajes([&] {
            int tecla = 113;
            v().Form_KeyDown(tecla, 0);
        });
        if (!caso.importe) {
            EXPECT_EQ(enLaVentana, QStringList{QString::fromUtf8(caso.mensaje)});
            EXPECT_TRUE(quedaAbierta);
            EXPECT_EQ(alAceptar, QStringList{kSinImporte});
            EXPECT_FALSE(v().pAcepto);
            EXPECT_EQ(Filas(), QStringList{QStringLiteral("US|")});
            continue;
        }
        EXPECT_TRUE(enLaVentana.isEmpty()) << enLaVentana.join(QLatin1Char('/')).toStdString();
        EXPECT_FALSE(quedaAbierta);
        // The amount is the product of what the two boxes show, to the
        // nearest hundredth.
        const qint64 producto = DiezMilesimos(cantidad) * DiezMilesimos(cotizacion);  // 10^-8
        const qint64 centesimos = (producto + 500000) / 1000000;
        EXPECT_EQ(importe, ComoImporte(centesimos));
        EXPECT_EQ(importe, QString::fromLatin1(caso.importe));
        EXPECT_TRUE(alAceptar.isEmpty()) << alAceptar.join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(v().pAcepto);
        EXPECT_EQ(Filas().value(0), QStringLiteral("US|") + importe);
        EXPECT_EQ(g().TextMatrix(1, 17), cotizacion);
    }
}
