// Card instalments on the demo database: the VISA account TV (1.1.92) pays
// in 1 instalment at 0 %, 3 at 10 % and 6 at 20 %. VerCuotas prepares the
// window, the test types in it as the operator would and reads back what
// the totals window receives.
#include "prueba_ventana_totales.h"

#include "espera_modal.h"
#include "support/mensajes_guionados.h"
#include "totals/frm_cuotas.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

constexpr int kEnter = 13;
const QString kCuenta = QStringLiteral("1.1.92");

// What VerCuotas hands back, and its arguments' values before the call.
struct Resultado {
    qint16 cuotas = -1;
    vb::Moneda importe = -1;
    vb::Moneda recargo = -1;
    vb::Moneda saldo;
    QString socio = QStringLiteral("S");
    QString cupon = QStringLiteral("C");
    QString autorizo = QStringLiteral("A");
};

void Tipea(FrmCuotas& w, const char* dataField, const QString& texto)
{
    QLineEdit* t = w.Campo(QString::fromLatin1(dataField));
    t->setText(texto);
    w.TxtFields_KeyDown(t->property("Index").toInt(), kEnter);
}

void Esc(QWidget* w)
{
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &tecla);
}

} // namespace

class CuotasTarjeta : public PruebaVentanaTotales {
protected:
    void SetUp() override
    {
        PruebaVentanaTotales::SetUp();
        v().Controles().lblVuelto->setText(QStringLiteral("Faltante: 0,00"));
        v().pTotal = 100000;
    }
    // VerCuotas on the account with the row amount `saldo`; `enVentana`
    // works the window and closes it.
    Resultado Ver(vb::Moneda saldo, const std::function<void(FrmCuotas&)>& enVentana,
                  const QString& cuenta = kCuenta)
    {
        Resultado r;
        r.saldo = saldo;
        QString c = cuenta;
        CuandoHayaModal([&](QWidget* modal) {
            auto* w = qobject_cast<FrmCuotas*>(modal);
            ASSERT_NE(w, nullptr);
            enVentana(*w);
            if (w->isVisible())
                w->CmdCancelar_Click();
        });
        v().VerCuotas(c, r.cuotas, r.importe, r.recargo, r.saldo, r.socio, r.cupon, r.autorizo);
        EXPECT_EQ(c, cuenta);
        return r;
    }
};

TEST_F(CuotasTarjeta, TheInstalmentTable)
{
    const struct {
        const char* total;
        const char* percepciones;
        bool sinPercepcion;
        const char* cuotas;
        const char* importeTipeado;  // null: the one proposed
        const char* recargo;
        const char* importe;
        qint16 cuotasLeidas;
        const char* importeLeido;
        const char* recargoLeido;
    } casos[] = {
        {"1210", "0", false, "3", nullptr, "121,00", "1331", 3, "1331", "121"},
        {"1210", "0", false, "4", nullptr, "242,00", "1452", 4, "1452", "242"},
        {"1210", "0", false, "1", nullptr, "0,00", "1210", 1, "1210", "0"},
        {"1234,56", "0", false, "3", nullptr, "123,46", "1358,02", 3, "1358,02", "123,46"},
        {"1000", "100", false, "3", nullptr, "100,00", "1100", 3, "1100", "100"},
        {"1000", "100", true, "3", nullptr, "90,00", "1090", 3, "1090", "90"},
        {"1210", "0", false, "3", "500", "50,00", "500", 3, "500", "50"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.cuotas + (c.sinPercepcion ? " SI" : ""));
        if (c.sinPercepcion)
            Pone(QStringLiteral("NoIncluirPercepcionEnCoefTJT"), QStringLiteral("SI"));
        else
            Quita(QStringLiteral("NoIncluirPercepcionEnCoefTJT"));
        v().Campo(QStringLiteral("PercepIb"))->setText(QString::fromLatin1(c.percepciones));
        QString recargo;
        QString importe;
        const Resultado r = Ver(vb::Moneda::fromText(QString::fromLatin1(c.total)), [&](FrmCuotas& w) {
            Tipea(w, "CUOTAS", QString::fromLatin1(c.cuotas));
            if (c.importeTipeado)
                Tipea(w, "IMPORTE", QString::fromLatin1(c.importeTipeado));
            recargo = w.Campo(QStringLiteral("RECARGO"))->text();
            importe = w.Campo(QStringLiteral("IMPORTE"))->text();
            w.Campo(QStringLiteral("SOCIO"))->setText(QStringLiteral("4509"));
            w.CmdAceptar_Click();
        });
        EXPECT_EQ(recargo, QString::fromLatin1(c.recargo));
        EXPECT_EQ(importe, QString::fromLatin1(c.importe));
        EXPECT_EQ(r.cuotas, c.cuotasLeidas);
        EXPECT_EQ(r.importe, vb::Moneda::fromText(QString::fromLatin1(c.importeLeido)));
        EXPECT_EQ(r.recargo, vb::Moneda::fromText(QString::fromLatin1(c.recargoLeido)));
        EXPECT_EQ(r.socio, QStringLiteral("4509"));
        EXPECT_EQ(r.cupon, QStringLiteral("C"));
    }
    EXPECT_TRUE(MensajesGuionados::instancia().mensajes().isEmpty());
}

TEST_F(CuotasTarjeta, TheWindowShowsTheAccountItsPlansAndTheTotals)
{
    v().Campo(QStringLiteral("PercepIb"))->setText(QStringLiteral("10"));
    v().Campo(QStringLiteral("PercepIVA"))->setText(QStringLiteral("5,5"));
    Ver(1210, [&](FrmCuotas& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cobranzas con Tarjetas de Crédito. "));
        EXPECT_EQ(w.LBLTARJETA()->text(), QStringLiteral("TARJETA DE CREDITO 1.1.92"));
        EXPECT_EQ(w.Campo(QStringLiteral("TOTAL"))->text(), QStringLiteral("1210"));
        EXPECT_EQ(w.Campo(QStringLiteral("PERCEPCIONES"))->text(), QStringLiteral("15,5"));
        EXPECT_EQ(w.Campo(QStringLiteral("SOCIO"))->text(), QStringLiteral("S"));
        const char* const planes[][2] = {{"1", "0"}, {"3", "10"}, {"6", "20"}, {"", ""}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(w.TxtBilletes(i)->text(), QString::fromLatin1(planes[i][0])) << i;
            EXPECT_EQ(w.TxtCantidad(i)->text(), QString::fromLatin1(planes[i][1])) << i;
        }
        EXPECT_EQ(w.TxtBilletes(23)->text(), QString());
        EXPECT_FALSE(w.FrmBillete()->isEnabled());
        EXPECT_EQ(w.CmdAceptar()->text(), QStringLiteral("Aceptar"));
        EXPECT_EQ(w.CmdCancelar()->text(), QStringLiteral("[ESC] Cancelar"));
        // Typing 2 picks the plan of 3, painted yellow; the others stay white.
        Tipea(w, "CUOTAS", QStringLiteral("2"));
        EXPECT_EQ(totales_ventana::Fondo(w.TxtBilletes(1)), 0x00FFFF);
        EXPECT_EQ(totales_ventana::Fondo(w.TxtCantidad(1)), 0x00FFFF);
        EXPECT_EQ(totales_ventana::Fondo(w.TxtBilletes(0)), 0xFFFFFF);
        EXPECT_EQ(w.Campo(QStringLiteral("RECARGO"))->text(), QStringLiteral("121,00"));
        Tipea(w, "CUOTAS", QStringLiteral("6"));
        EXPECT_EQ(totales_ventana::Fondo(w.TxtBilletes(1)), 0xFFFFFF);
        EXPECT_EQ(totales_ventana::Fondo(w.TxtBilletes(2)), 0x00FFFF);
    });
}

TEST_F(CuotasTarjeta, RefusalsKeepTheWindowOpenAlsoThroughAceptar)
{
    const struct {
        const char* cuotas;
        const char* importe;  // null: not typed
        const char* mensaje;
    } casos[] = {
        {"7", nullptr, "Cantidad de Cuotas incorrecto"},
        {"0", nullptr, "Debe ingresar un valor mayor a cero!!!"},
        {"3", "1400", "Importe Incorrecto, no puede superar el total mas recargos"},
        {"3", "0", "Debe ingresar un valor mayor a cero!!!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.cuotas) + (c.importe ? std::string(" / ") + c.importe : std::string()));
        MensajesGuionados::instancia().reinicia();
        MensajesGuionados::instancia().esperaMensajes(2);
        bool abiertaTrasTecla = false;
        bool abiertaTrasAceptar = false;
        bool abiertaTrasEsc = true;
        const Resultado r = Ver(1210, [&](FrmCuotas& w) {
            Tipea(w, "CUOTAS", QString::fromLatin1(c.cuotas));
            if (c.importe)
                Tipea(w, "IMPORTE", QString::fromLatin1(c.importe));
            abiertaTrasTecla = w.isVisible();
            w.CmdAceptar()->click();
            abiertaTrasAceptar = w.isVisible();
            Esc(&w);
            abiertaTrasEsc = w.isVisible();
        });
        EXPECT_TRUE(abiertaTrasTecla);
        EXPECT_TRUE(abiertaTrasAceptar);
        EXPECT_FALSE(abiertaTrasEsc);
        const auto& vistos = MensajesGuionados::instancia().mensajes();
        ASSERT_EQ(vistos.size(), 2);
        for (const auto& m : vistos) {
            EXPECT_EQ(m.texto, QString::fromLatin1(c.mensaje));
            EXPECT_EQ(m.titulo, QStringLiteral("Aviso al operador..."));
            EXPECT_EQ(m.estilo & 0x70, vb::vbCritical);
        }
        EXPECT_EQ(r.cuotas, -1);
        EXPECT_EQ(r.importe, vb::Moneda(-1));
        EXPECT_EQ(r.recargo, vb::Moneda(-1));
    }
}

TEST_F(CuotasTarjeta, AceptarWithoutAPlanIsRefused)
{
    MensajesGuionados::instancia().esperaMensajes(1);
    const Resultado r = Ver(1210, [&](FrmCuotas& w) {
        w.Form_KeyDown(113);
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList{QStringLiteral("Debe ingresar un valor mayor a cero!!!")});
    EXPECT_EQ(r.cuotas, -1);
}

TEST_F(CuotasTarjeta, EscAndTheCloseBoxLeaveEveryArgumentAsItWas)
{
    for (const bool cierre : {false, true}) {
        const Resultado r = Ver(1210, [&](FrmCuotas& w) {
            Tipea(w, "CUOTAS", QStringLiteral("3"));
            w.Campo(QStringLiteral("SOCIO"))->setText(QStringLiteral("999"));
            if (cierre)
                w.close();
            else
                Esc(&w);
            EXPECT_FALSE(w.isVisible());
            EXPECT_FALSE(w.pAceptar);
            EXPECT_EQ(w.pRecargoTjt, vb::Moneda());
        });
        EXPECT_EQ(r.cuotas, -1);
        EXPECT_EQ(r.importe, vb::Moneda(-1));
        EXPECT_EQ(r.recargo, vb::Moneda(-1));
        EXPECT_EQ(r.socio, QStringLiteral("S"));
        EXPECT_EQ(r.cupon, QStringLiteral("C"));
        EXPECT_EQ(r.autorizo, QStringLiteral("A"));
        EXPECT_EQ(r.saldo, vb::Moneda(1210));
    }
}

TEST_F(CuotasTarjeta, TheCardTotalComesFromTheRowOrTheMissingAmount)
{
    const struct {
        const char* vuelto;
        int saldo;
        int total;
        int tarjeta;
        int saldoLuego;
    } casos[] = {
        {"Faltante: 500,00", 0, 100000, 500, 0},
        {"Su vuelto: 20,00", 0, 100000, 0, 0},
        {"Faltante: 500,00", 2000, 1210, 1210, 1210},
        {"Faltante: 500,00", 300, 1210, 300, 300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.vuelto) + " / " + std::to_string(c.saldo));
        v().Controles().lblVuelto->setText(QString::fromLatin1(c.vuelto));
        v().pTotal = c.total;
        vb::Moneda tarjeta = -1;
        const Resultado r = Ver(c.saldo, [&](FrmCuotas& w) { tarjeta = w.pTotalTjt; });
        EXPECT_EQ(tarjeta, vb::Moneda(c.tarjeta));
        EXPECT_EQ(r.saldo, vb::Moneda(c.saldoLuego));
    }
}

TEST_F(CuotasTarjeta, ACreditRequestKeepsItsInstalmentsAndAmount)
{
    v().esSolicitudCredito = true;
    const Resultado r = Ver(1000, [&](FrmCuotas& w) {
        Tipea(w, "CUOTAS", QStringLiteral("6"));
        w.CmdAceptar_Click();
    });
    EXPECT_EQ(r.cuotas, 6);
    EXPECT_EQ(v().scCuotas, 6);
    EXPECT_EQ(v().scImporte, vb::Moneda(1200));
}

TEST_F(CuotasTarjeta, AnAccountWithoutSurchargeOpensNoWindow)
{
    base_->ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('1.1.93', 1, 0)"));
    base_->ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('1.1.93', 2, NULL)"));
    for (const char* cuenta : {"1.1.91", "1.1.93"}) {
        bool abierta = false;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<FrmCuotas*>(QApplication::activeModalWidget())) {
                abierta = true;
                w->CmdCancelar_Click();
            }
        });
        vigia.start(5);
        Resultado r;
        r.saldo = 5000;
        QString c = QString::fromLatin1(cuenta);
        v().pTotal = 1210;
        v().VerCuotas(c, r.cuotas, r.importe, r.recargo, r.saldo, r.socio, r.cupon, r.autorizo);
        EXPECT_FALSE(abierta) << cuenta;
        EXPECT_EQ(r.saldo, vb::Moneda(5000)) << cuenta;
        EXPECT_EQ(r.cuotas, -1) << cuenta;
    }
}
