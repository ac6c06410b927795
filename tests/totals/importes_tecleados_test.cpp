// Amounts typed into the quick entry of a sale of 1210,00 (demo database,
// cash code EF, two decimals): the amount's own check, the check of the
// rows and the acceptance (F2) read every text the same way. A refused
// text is never booked and F2 refuses while it stands, with the field's
// message; an accepted one is booked as the row shows it, the rows add up
// to the collected total shown, and an overpayment has its change. An
// amount that is 0 at the decimals the row shows pays nothing: it is
// refused as no amount and nothing is written into its row.
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include "documents/grilla_texto.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>

namespace {

const QString kRechazo = QStringLiteral("Campo Importe: Se requiere un valor numerico");
const QString kSinImporte = QStringLiteral("Debe informar el Importe");

// Where the amount is typed.
enum class Orden {
    DespuesDelCodigo,  // EF Enter, then the amount
    AntesDelCodigo,    // the amount (EF proposed, not confirmed), then EF Enter
    ConOtroPago,       // EF 100 paid first, then EF Enter and the amount
};

const char* Nombre(Orden orden)
{
    switch (orden) {
    case Orden::DespuesDelCodigo: return "despues del codigo";
    case Orden::AntesDelCodigo: return "antes del codigo";
    case Orden::ConOtroPago: return "con otro pago";
    }
    return "";
}

struct CasoImporte {
    const char* nombre;
    QString texto;
    const char* fila;  // the amount the row shows once accepted; nullptr: refused
    bool cero = false;  // refused as no amount: nothing stands in the row
};

} // namespace

class ImportesTecleados : public PruebaVentanaTotales {
protected:
    void Venta() { VentaDe1210(v()); }
    ControlesTotales& c() { return v().Controles(); }
    void Codigo(const QString& codigo) { CodigoRapido(v(), codigo); }
    void Importe(const QString& importe) { ImporteRapido(v(), importe); }
    // F2 on the window shown: the messages it gave.
    QStringList Acepta()
    {
        v().Show(0);
        return Mensajes([&] {
            int tecla = 113;
            v().Form_KeyDown(tecla, 0);
        });
    }
};

TEST_F(ImportesTecleados, ElCampoLasFilasYAceptarLeenIgualCadaTexto)
{
    const CasoImporte casos[] = {
        {"entero", QStringLiteral("1210"), "1210,00"},
        {"con decimales", QStringLiteral("1210,00"), "1210,00"},
        {"blancos alrededor", QStringLiteral(" 1210 "), "1210,00"},
        {"separador de miles", QStringLiteral("1.210,00"), nullptr},
        {"punto decimal", QStringLiteral("1210.50"), nullptr},
        {"exponente", QStringLiteral("1e308"), nullptr},
        {"veinte digitos", QStringLiteral("12345678901234567890"), nullptr},
        {"menos cero", QStringLiteral("-0"), nullptr, true},
        {"cero", QStringLiteral("0"), nullptr, true},
        {"milesimos", QStringLiteral("0,004"), nullptr, true},
        {"tres decimales", QStringLiteral("1209,995"), "1210,00"},
        {"letras", QStringLiteral("mil doscientos"), nullptr},
        {"digitos arabigo-indicos", QStringLiteral("\u0661\u0662\u0661\u0660"), nullptr},
        {"comilla", QStringLiteral("1210'"), nullptr},
        {"de mas, con vuelto", QStringLiteral("1234,56"), "1234,56"},
        {"de mas, un decimal", QStringLiteral("1500,5"), "1500,50"},
    };
    for (const Orden orden : {Orden::DespuesDelCodigo, Orden::AntesDelCodigo, Orden::ConOtroPago}) {
        for (const CasoImporte& caso : casos) {
            SCOPED_TRACE(std::string(Nombre(orden)) + ": " + caso.nombre);
            v_ = std::make_unique<FrmMvVentasTotales>();
            Venta();
            const QStringList delCampo = Mensajes([&] {
                switch (orden) {
                case Orden::DespuesDelCodigo:
                    Codigo(QStringLiteral("EF"));
                    Importe(caso.texto);
                    break;
                case Orden::AntesDelCodigo:
                    Importe(caso.texto);
                    Codigo(QStringLiteral("EF"));
                    break;
                case Orden::ConOtroPago:
                    Codigo(QStringLiteral("EF"));
                    Importe(QStringLiteral("100"));
                    Codigo(QStringLiteral("EF"));
                    Importe(caso.texto);
                    break;
                }
            });
            const QStringList previas = orden == Orden::ConOtroPago ? QStringList{QStringLiteral("EF|100,00")}
                                                                    : QStringList();
            const QStringList deAceptar = Acepta();

            if (!caso.fila) {
                // Refused by its check and by the acceptance, each once, and
                // never booked: it stands as typed (an amount of 0 does not),
                // collecting nothing.
                const QString m = caso.cero ? kSinImporte : kRechazo;
                EXPECT_EQ(delCampo, QStringList{m});
                EXPECT_EQ(deAceptar, QStringList{m});
                EXPECT_FALSE(v().pAcepto);
                EXPECT_TRUE(v().isVisible());
                if (caso.cero) {
                    // The row keeps the nothing it held (an empty cell, or the
                    // 0,00 a new row shows): no amount was taken into it.
                    const QStringList filas = Filas();
                    EXPECT_EQ(filas.mid(0, previas.size()), previas);
                    EXPECT_EQ(filas.size(), previas.size() + 1);
                    EXPECT_TRUE(filas.value(previas.size()) == QLatin1String("EF|")
                                || filas.value(previas.size()) == QLatin1String("EF|0,00"))
                        << filas.join(QLatin1Char(' ')).toStdString();
                } else {
                    EXPECT_EQ(Filas(), previas + QStringList{QStringLiteral("EF|") + caso.texto});
                }
                EXPECT_EQ(c().TxtTot_Cobrado->text(), orden == Orden::ConOtroPago ? QStringLiteral("100,00")
                                                                                  : QStringLiteral("0,00"));
                // The row the message is about is the grid's current one.
                EXPECT_EQ(g().Row(), previas.size() + 1);
                EXPECT_EQ(g().Col(), 7);
                continue;
            }
            // Accepted by its check and by the acceptance, booked as shown.
            EXPECT_TRUE(delCampo.isEmpty()) << delCampo.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(deAceptar.isEmpty()) << deAceptar.join(QLatin1Char('/')).toStdString();
            EXPECT_TRUE(v().pAcepto);
            EXPECT_FALSE(v().isVisible());
            const QStringList filas = Filas();
            ASSERT_GE(filas.size(), previas.size() + 1);
            EXPECT_EQ(filas.mid(0, previas.size() + 1),
                      previas + QStringList{QStringLiteral("EF|") + QString::fromLatin1(caso.fila)});
            // The rows add up to the collected total shown, and what is paid
            // beyond the sale is given back in one cash row.
            qint64 pagado = 0;
            for (const QString& f : filas.mid(0, previas.size() + 1))
                pagado += Centesimos(f.section(QLatin1Char('|'), 1));
            qint64 suma = 0;
            for (const QString& f : filas)
                suma += Centesimos(f.section(QLatin1Char('|'), 1));
            EXPECT_EQ(c().TxtTot_Cobrado->text(), ComoImporte(suma));
            const qint64 venta = 121000;
            if (pagado > venta) {
                EXPECT_EQ(filas.mid(previas.size() + 1),
                          QStringList{QStringLiteral("EF|") + ComoImporte(venta - pagado)});
                EXPECT_EQ(suma, venta);
            } else {
                EXPECT_EQ(filas.size(), previas.size() + 1);
                EXPECT_EQ(suma, pagado);
            }
        }
    }
}

// A refused amount left in its row while the operator goes on with another
// payment: the other one is taken, the refused text stays as typed and
// collects nothing, and F2 stops on its row.
TEST_F(ImportesTecleados, OtroPagoTrasUnImporteRechazadoNoLoToma)
{
    for (const char* rechazado : {"1210.50", "1e308", "mil"}) {
        SCOPED_TRACE(rechazado);
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        const QStringList vistos = Mensajes([&] {
            Codigo(QStringLiteral("EF"));
            Importe(QString::fromLatin1(rechazado));
            Codigo(QStringLiteral("CH"));
            Importe(QStringLiteral("1210"));
        });
        EXPECT_EQ(vistos, QStringList{kRechazo});
        EXPECT_EQ(Filas(), (QStringList{QStringLiteral("EF|") + QString::fromLatin1(rechazado),
                                        QStringLiteral("CH|1210,00")}));
        EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("1210,00"));
        const QStringList deAceptar = Acepta();
        EXPECT_EQ(deAceptar, QStringList{kRechazo});
        EXPECT_FALSE(v().pAcepto);
        EXPECT_EQ(g().Row(), 1);
        EXPECT_EQ(g().Col(), 7);
    }
}

// A card code typed for a row whose amount was refused neither reads that
// text as an amount nor replaces it: the amount box keeps it and F2
// refuses it.
TEST_F(ImportesTecleados, UnaTarjetaTrasUnImporteRechazadoNoLoToma)
{
    base_->ejecuta(QStringLiteral("UPDATE MA_CUENTAS SET NoPideDatosTarjeta = 1 WHERE Codigo = '1.1.95'"));
    for (const char* rechazado : {"1210.50", "1e308", "mil"}) {
        SCOPED_TRACE(rechazado);
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        const QStringList vistos = Mensajes([&] {
            Importe(QString::fromLatin1(rechazado));
            Codigo(QStringLiteral("TM"));
        });
        EXPECT_EQ(vistos, QStringList{kRechazo});
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("TM|") + QString::fromLatin1(rechazado)});
        EXPECT_EQ(c().TxtAux2->text(), QString::fromLatin1(rechazado));
        EXPECT_EQ(c().TxtTot_Cobrado->text(), QStringLiteral("0,00"));
        const QStringList deAceptar = Acepta();
        EXPECT_EQ(deAceptar, QStringList{kRechazo});
        EXPECT_FALSE(v().pAcepto);
    }
}

// A row holding a refused amount and no code is checked at acceptance like
// any row with an amount: its missing code is refused, nothing is booked.
TEST_F(ImportesTecleados, AceptarNoPasaPorAltoUnaFilaSinCodigoConUnImporteRechazado)
{
    for (const char* rechazado : {"mil", "1e308", "1210.50", "'"}) {
        SCOPED_TRACE(rechazado);
        v_ = std::make_unique<FrmMvVentasTotales>();
        Venta();
        EXPECT_EQ(Mensajes([&] { Importe(QString::fromLatin1(rechazado)); }), QStringList{kRechazo});
        // The operator empties the code box the window proposed, and accepts.
        c().TxtAux1->clear();
        const QStringList deAceptar = Acepta();
        ASSERT_EQ(deAceptar.size(), 1);
        EXPECT_TRUE(deAceptar[0].startsWith(QStringLiteral("Debe informar el Medio de Pago"))) << deAceptar[0].toStdString();
        EXPECT_FALSE(v().pAcepto);
        EXPECT_EQ(Filas(), QStringList{QStringLiteral("|") + QString::fromLatin1(rechazado)});
    }
}
