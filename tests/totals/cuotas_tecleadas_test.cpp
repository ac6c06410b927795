// The instalment window of the VISA account TV (1.1.92: 1 instalment at
// 0 %, 3 at 10 %, 6 at 20 %) for a card payment of 1210,00: the count and
// the amount typed, left by Enter (then F2) or by F2, are one number for the
// plan, the surcharge, the boxes and what the totals window receives, or
// they are refused with the field's message and nothing is handed back. A
// count is whole: "2,5" is no count, never 2. The amount is kept at the
// configured decimals, as it is handed back: "0,004" is 0 and refused, and
// the surcharge on a lower amount is shown as it is handed back.
#include "espera_modal.h"
#include "pagos_prueba.h"
#include "prueba_ventana_totales.h"

#include "totals/frm_cuotas.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <functional>

namespace {

const QString kCuenta = QStringLiteral("1.1.92");
const char* const kMayorACero = "Debe ingresar un valor mayor a cero!!!";
const char* const kCuotasIncorrectas = "Cantidad de Cuotas incorrecto";
const char* const kNoNumerico = "Debe ingresar un valor numérico!!!";

struct Caso {
    QString texto;
    qint16 cuotas;        // handed back; 0: refused
    const char* recargo;  // the surcharge shown and handed back
    const char* importe;  // the amount to pay shown and handed back
    const char* mensaje;  // the refusal's message
};

// What the totals window receives.
struct Resultado {
    qint16 cuotas = -1;
    vb::Moneda importe = -1;
    vb::Moneda recargo = -1;
    QStringList mensajes;
    QString recargoMostrado;
    QString importeMostrado;
    bool quedaAbierta = false;
};

} // namespace

class CuotasTecleadas : public PruebaVentanaTotales {
protected:
    void SetUp() override
    {
        PruebaVentanaTotales::SetUp();
        v().Controles().lblVuelto->setText(QStringLiteral("Faltante: 0,00"));
        v().pTotal = 100000;
    }
    // The window for a payment of 1210 (the count 3 entered first when the
    // amount is typed): the text typed into the field, the field left by
    // Enter and the window accepted by F2, or F2 alone.
    Resultado Ver(const char* dataField, const QString& texto, bool conEnter)
    {
        Resultado r;
        QString cuenta = kCuenta;
        vb::Moneda saldo = 1210;
        QString socio = QStringLiteral("S"), cupon = QStringLiteral("C"), autorizo = QStringLiteral("A");
        mensajes.reinicia();
        mensajes.esperaMensajes(3);
        CuandoHayaModalDe<FrmCuotas>([&](FrmCuotas& w) {
            if (QString::fromLatin1(dataField) != QLatin1String("CUOTAS")) {
                QLineEdit* cuotas = w.Campo(QStringLiteral("CUOTAS"));
                cuotas->setText(QStringLiteral("3"));
                w.TxtFields_KeyDown(cuotas->property("Index").toInt(), 13);
            }
            QLineEdit* t = w.Campo(QString::fromLatin1(dataField));
            t->setText(texto);
            if (conEnter)
                w.TxtFields_KeyDown(t->property("Index").toInt(), 13);
            w.Form_KeyDown(113);
            r.recargoMostrado = w.Campo(QStringLiteral("RECARGO"))->text();
            r.importeMostrado = w.Campo(QStringLiteral("IMPORTE"))->text();
            r.quedaAbierta = w.isVisible();
            if (r.quedaAbierta)
                w.CmdCancelar_Click();
        });
        v().VerCuotas(cuenta, r.cuotas, r.importe, r.recargo, saldo, socio, cupon, autorizo);
        r.mensajes = mensajes.textos();
        mensajes.reinicia();
        return r;
    }
    void Recorre(const char* dataField, const std::vector<Caso>& casos)
    {
        for (const bool conEnter : {true, false}) {
            for (const Caso& caso : casos) {
                SCOPED_TRACE(std::string(dataField) + (conEnter ? " Enter" : " F2") + " / \""
                             + caso.texto.toStdString() + "\"");
                const Resultado r = Ver(dataField, caso.texto, conEnter);
                if (!caso.cuotas) {
                    const QString m = QString::fromUtf8(caso.mensaje);
                    EXPECT_EQ(r.mensajes, (conEnter ? QStringList{m, m} : QStringList{m}));
                    EXPECT_TRUE(r.quedaAbierta);
                    EXPECT_EQ(r.cuotas, -1);
                    EXPECT_EQ(r.importe, vb::Moneda(-1));
                    EXPECT_EQ(r.recargo, vb::Moneda(-1));
                    continue;
                }
                EXPECT_TRUE(r.mensajes.isEmpty()) << r.mensajes.join(QLatin1Char('/')).toStdString();
                EXPECT_FALSE(r.quedaAbierta);
                // The boxes show what is handed back.
                EXPECT_EQ(r.cuotas, caso.cuotas);
                EXPECT_EQ(r.recargoMostrado, QString::fromLatin1(caso.recargo));
                EXPECT_EQ(r.importeMostrado, QString::fromLatin1(caso.importe));
                EXPECT_EQ(r.recargo, vb::Moneda::fromText(QString::fromLatin1(caso.recargo)));
                EXPECT_EQ(r.importe, vb::Moneda::fromText(QString::fromLatin1(caso.importe).trimmed()));
            }
        }
    }
};

TEST_F(CuotasTecleadas, LaCantidadDeCuotasEsEnteraYMayorACero)
{
    const auto no = [](const char* texto, const char* mensaje) {
        return Caso{QString::fromUtf8(texto), 0, nullptr, nullptr, mensaje};
    };
    Recorre("CUOTAS", {
                          no("1210.50", kCuotasIncorrectas),
                          no("1.210,50", kCuotasIncorrectas),
                          no("1,210.50", kCuotasIncorrectas),
                          no("1210,5", kCuotasIncorrectas),
                          no(" 12 ", kCuotasIncorrectas),  // no plan reaches 12
                          no("-0", kMayorACero),
                          no("-1", kMayorACero),
                          no("0", kMayorACero),
                          no("1e5", kCuotasIncorrectas),
                          no("12abc", kCuotasIncorrectas),
                          no(kVeinticincoDigitos, kCuotasIncorrectas),
                          no("1.5", kCuotasIncorrectas),
                          no("0,5", kCuotasIncorrectas),
                          no("121.05", kCuotasIncorrectas),
                          no("(12)", kCuotasIncorrectas),
                          no("$12", kCuotasIncorrectas),
                          no("+12", kCuotasIncorrectas),
                          no("12-", kCuotasIncorrectas),
                          no("1 210", kCuotasIncorrectas),
                          no("2,5", kCuotasIncorrectas),
                          no("3,5", kCuotasIncorrectas),
                          no("6,4", kCuotasIncorrectas),
                          no("0,3", kCuotasIncorrectas),
                          // The smallest plan that covers the count.
                          {QStringLiteral("2"), 2, "121,00", "1331", nullptr},
                          {QStringLiteral(" 3 "), 3, "121,00", "1331", nullptr},
                          {QStringLiteral("4"), 4, "242,00", "1452", nullptr},
                          {QStringLiteral("6"), 6, "242,00", "1452", nullptr},
                      });
}

TEST_F(CuotasTecleadas, ElImporteAPagarEsUnImporteOSeNiega)
{
    const auto no = [](const char* texto, const char* mensaje) {
        return Caso{QString::fromUtf8(texto), 0, nullptr, nullptr, mensaje};
    };
    Recorre("IMPORTE", {
                           no("1210.50", kNoNumerico),
                           no("1.210,50", kNoNumerico),
                           no("1,210.50", kNoNumerico),
                           // A lower amount takes the plan's 10 % on itself.
                           {QStringLiteral("1210,5"), 3, "121,05", "1210,5", nullptr},
                           {QStringLiteral(" 12 "), 3, "1,20", " 12 ", nullptr},
                           // Past the configured decimals: the amount kept.
                           {QStringLiteral("100,005"), 3, "10,00", "100,00", nullptr},
                           {QStringLiteral("1,237"), 3, "0,12", "1,24", nullptr},
                           {QStringLiteral("1331,004"), 3, "121,00", "1331,00", nullptr},
                           no("0,004", kMayorACero),
                           no("-0,004", kMayorACero),
                           no("0,00001", kMayorACero),
                           no("1331,006", "Importe Incorrecto, no puede superar el total mas recargos"),
                           no("-0", kMayorACero),
                           no("1e5", kNoNumerico),
                           no("12abc", kNoNumerico),
                           no(kVeinticincoDigitos, "Importe Incorrecto, no puede superar el total mas recargos"),
                           no("1.5", kNoNumerico),
                           {QStringLiteral("0,5"), 3, "0,05", "0,5", nullptr},
                           no("121.05", kNoNumerico),
                           no("(12)", kNoNumerico),
                           no("$12", kNoNumerico),
                           no("+12", kNoNumerico),
                           no("12-", kNoNumerico),
                           no("1 210", kNoNumerico),
                       });
}
