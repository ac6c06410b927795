// The card data window and its prompt, offscreen: card swipes, typed
// numbers kept whole and shown masked, accept with its question, cancel.
#include "totals/frm_datos_tarjeta.h"
#include "totals/mod_medios_de_pago.h"

#include "espera_modal.h"
#include "support/mensajes_guionados.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Most steps call the window's handlers directly, so a case needs no real card reader and a real
// key event only where the box itself does the work. Values go in through the public members,
// Carga() or show() puts them in the boxes, and CmdAceptar_Click() copies the boxes back to the
// members. PideDatosTarjetaCredito wraps that same round trip in a modal call with reference
// arguments. Messages go through the one shared MensajesGuionados instance, so replies and
// expectations have to be set before the handler that raises the message runs.
constexpr int kEnter = 13;

// Puts the whole text in the number box and then presses Enter on it. The text is interpreted at
// that key, so the helper serves both for swipes and for numbers typed by hand.
void Desliza(FrmDatosTarjeta& v, const char* texto)
{
    v.PoneTextoCampo(QStringLiteral("SOCIO"), QString::fromLatin1(texto));
    v.TxtFields_KeyDown(v.Campo(QStringLiteral("SOCIO")), kEnter);
}

} // namespace

TEST(FrmDatosTarjeta, LoadShowsTheAccountAndTheValues)
{
    FrmDatosTarjeta v;
    v.pCodigoCta = QStringLiteral("TV");
    v.pDescripcionCta = QStringLiteral("TARJETA VISA");
    // The blanks around the number are there to show that loading trims them: the box ends with
    // 77.
    v.CuponNro = QStringLiteral(" 77 ");
    v.Carga();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Datos Tarjeta de Crédito"));
    EXPECT_EQ(v.lblTarjeta->text(), QStringLiteral("TV - TARJETA VISA"));
    EXPECT_EQ(v.TextoCampo(QStringLiteral("CUPONNRO")), QStringLiteral("77"));
    // The box receives the raw swipe before it is split, name included, so a limit sized for a
    // card number alone would cut the swipe short.
    EXPECT_EQ(static_cast<QLineEdit*>(v.Campo(QStringLiteral("SOCIO")))->maxLength(), 200);
    EXPECT_EQ(v.CmdCancelar->text(), QStringLiteral("[ESC] &Cancelar"));
}

TEST(FrmDatosTarjeta, CardSwipes)
{
    // The number lies between the %b, in either case, and the first &; the holder's name runs to
    // the next & or to the end of the text. In the last case the text stays in the number box
    // untouched and the observations stay empty.
    const struct {
        const char* texto;
        const char* socio;
        const char* observaciones;
    } casos[] = {
        {"%b12345&ANA&", "12345", "ANA"},
        {"%B12345&ANA", "12345", "ANA"},
        {"%b1&X&", "%b1&X&", ""},
    };
    for (const auto& c : casos) {
        // A new window for each case, so a name left by an earlier swipe cannot reach the check
        // for empty observations.
        FrmDatosTarjeta v;
        v.Carga();
        Desliza(v, c.texto);
        EXPECT_EQ(v.TextoCampo(QStringLiteral("SOCIO")), QString::fromLatin1(c.socio)) << c.texto;
        EXPECT_EQ(v.TextoCampo(QStringLiteral("OBSERVACIONES")), QString::fromLatin1(c.observaciones)) << c.texto;
    }
}

TEST(FrmDatosTarjeta, ASwipeMovesTheFocusToTheCoupon)
{
    FrmDatosTarjeta v;
    v.show();
    // QApplication::focusWidget() only reports a widget of the active window, so the window is
    // made active before the focus is set and read.
    QApplication::setActiveWindow(&v);
    v.Campo(QStringLiteral("SOCIO"))->setFocus();
    Desliza(v, "%b12345&ANA&");
    EXPECT_EQ(QApplication::focusWidget(), v.Campo(QStringLiteral("CUPONNRO")));
    v.hide();
}

TEST(FrmDatosTarjeta, ATypedNumberStaysWholeAndShowsMasked)
{
    FrmDatosTarjeta v;
    v.Carga();
    Desliza(v, "4509123456789012");
    // TextoCampo gives the real number while the box's own text is masked. Code that read the box
    // directly would pick up asterisks: sixteen digits show as twelve asterisks and the last four
    // digits.
    EXPECT_EQ(v.TextoCampo(QStringLiteral("SOCIO")), QStringLiteral("4509123456789012"));
    auto* socio = static_cast<QLineEdit*>(v.Campo(QStringLiteral("SOCIO")));
    EXPECT_EQ(socio->text(), QStringLiteral("************9012"));
    // The apostrophe is dropped from what is kept, so 45'09 becomes 4509.
    Desliza(v, "45'09");
    EXPECT_EQ(v.TextoCampo(QStringLiteral("SOCIO")), QStringLiteral("4509"));
    // With fewer than four characters there is nothing ahead of the visible tail, so the text
    // comes back unmasked.
    EXPECT_EQ(FrmDatosTarjeta::Enmascara(QStringLiteral("123")), QStringLiteral("123"));
}

TEST(FrmDatosTarjeta, AcceptAsksForMissingFieldsAndCancelEmptiesThem)
{
    FrmDatosTarjeta v;
    // Cuotas is left out on purpose: it is the gap that makes accept ask its question.
    v.SocioNro = QStringLiteral("1");
    v.CuponNro = QStringLiteral("2");
    v.Autorizacion = QStringLiteral("4");
    v.show();
    MensajesGuionados& m = MensajesGuionados::instancia();
    // The question is asked inside the click handler, so its answer must be ready before the call.
    // Yes returns to the window to fill in the gap; No, further down, accepts the fields as they
    // are.
    m.responde(vb::vbYes);
    v.CmdAceptar_Click();
    // An ASSERT and not an EXPECT, because the next lines index the first message and would read
    // past the end of an empty list.
    ASSERT_EQ(m.mensajes().size(), 1);
    EXPECT_EQ(m.mensajes()[0].titulo, QStringLiteral("Confirmación"));
    EXPECT_EQ(m.mensajes()[0].estilo, vb::vbQuestion | vb::vbYesNo);
    EXPECT_TRUE(m.mensajes()[0].texto.startsWith(QStringLiteral("Los Campos Nº de Socio")));
    EXPECT_TRUE(v.isVisible());
    m.responde(vb::vbNo);
    v.CmdAceptar_Click();
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.SocioNro, QStringLiteral("1"));
    // An empty count is let through once the operator has answered No; it is handed back empty,
    // not as 0.
    EXPECT_EQ(v.Cuotas, QString());

    // Here only the observations are empty and the first click closes the window: they are not
    // among the fields accept insists on.
    FrmDatosTarjeta w;
    w.SocioNro = QStringLiteral("1");
    w.CuponNro = QStringLiteral("2");
    w.Cuotas = QStringLiteral("3");
    w.Autorizacion = QStringLiteral("4");
    w.show();
    w.CmdAceptar_Click();
    EXPECT_FALSE(w.isVisible());
}

TEST(PideDatosTarjetaCredito, CancelHandsBackFiveEmptyValues)
{
    QString codigo = QStringLiteral("TV");
    QString descripcion = QStringLiteral("TARJETA VISA");
    QString socio = QStringLiteral("4509");
    QString cupon = QStringLiteral("7");
    QString cuotas = QStringLiteral("3");
    QString autorizacion = QStringLiteral("A1");
    QString observaciones = QStringLiteral("ANA");
    // Registered before the call because PideDatosTarjetaCredito does not return until its window
    // closes; the click has to come from within the modal wait.
    CuandoHayaModal([](QWidget* modal) { static_cast<FrmDatosTarjeta*>(modal)->CmdCancelar->click(); });
    PideDatosTarjetaCredito(codigo, descripcion, socio, cupon, cuotas, autorizacion, observaciones);
    EXPECT_EQ(codigo, QStringLiteral("TV"));
    EXPECT_EQ(descripcion, QStringLiteral("TARJETA VISA"));
    // All five started with a value, so finding them empty shows that cancel overwrites the
    // caller's variables and does not merely leave them alone. The account code and description
    // stay as they were.
    for (const QString* s : {&socio, &cupon, &cuotas, &autorizacion, &observaciones})
        EXPECT_EQ(*s, QString());
}

TEST(PideDatosTarjetaCredito, AcceptHandsBackWhatWasTyped)
{
    QString codigo = QStringLiteral("TV");
    QString descripcion = QStringLiteral("TARJETA VISA");
    QString socio = QStringLiteral("4509123456789012");
    QString cupon = QStringLiteral("7");
    QString cuotas;
    QString autorizacion = QStringLiteral("A1");
    QString observaciones;
    CuandoHayaModal([](QWidget* modal) {
        auto* v = static_cast<FrmDatosTarjeta*>(modal);
        v->PoneTextoCampo(QStringLiteral("CUOTAS"), QStringLiteral("6"));
        v->CmdAceptar->click();
    });
    PideDatosTarjetaCredito(codigo, descripcion, socio, cupon, cuotas, autorizacion, observaciones);
    // The number went through a masked box and still comes back with its sixteen digits, so accept
    // must take it from the kept value and not from the visible text.
    EXPECT_EQ(socio, QStringLiteral("4509123456789012"));
    EXPECT_EQ(cuotas, QStringLiteral("6"));
    EXPECT_EQ(cupon, QStringLiteral("7"));
}

// The observations box takes 254 characters however they come: typed,
// pasted in the middle, or handed in by the prompt.
TEST(FrmDatosTarjeta, LasObservacionesLlegan254Caracteres)
{
    FrmDatosTarjeta v;
    v.SocioNro = QStringLiteral("1");
    v.CuponNro = QStringLiteral("2");
    v.Cuotas = QStringLiteral("3");
    v.Autorizacion = QStringLiteral("4");
    // Longer than the limit, to show that loading cuts the value to its first 254 characters.
    v.Observaciones = QString(300, QLatin1Char('x'));
    v.show();
    QApplication::setActiveWindow(&v);
    auto* caja = static_cast<QPlainTextEdit*>(v.Campo(QStringLiteral("OBSERVACIONES")));
    EXPECT_EQ(v.TextoCampo(QStringLiteral("OBSERVACIONES")), QString(254, QLatin1Char('x')));

    caja->clear();
    caja->setFocus();
    // The 250 letters leave room for four more: b, c, d and e go in, f, g and h are lost.
    QTest::keyClicks(caja, QString(250, QLatin1Char('a')) + QStringLiteral("bcdefgh"));
    EXPECT_EQ(caja->toPlainText(), QString(250, QLatin1Char('a')) + QStringLiteral("bcde"));

    // Pasted at the tenth character: only what fits goes in, there.
    caja->setPlainText(QString(250, QLatin1Char('a')));
    QTextCursor cursor = caja->textCursor();
    cursor.setPosition(10);
    // textCursor() returns a copy, so the moved cursor has to be set back on the box or the paste
    // would not land at position 10.
    caja->setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    caja->paste();
    // The box holds 250 characters, so four of the ten pasted ones fit. They go in at the cursor
    // and push the other 240 letters along without cutting the tail; the cursor ends at 10 + 4 =
    // 14.
    EXPECT_EQ(caja->toPlainText(),
              QString(10, QLatin1Char('a')) + QStringLiteral("0123") + QString(240, QLatin1Char('a')));
    EXPECT_EQ(caja->textCursor().position(), 14);
    // Once full, a key adds nothing.
    QTest::keyClicks(caja, QStringLiteral("z"));
    EXPECT_EQ(caja->toPlainText().size(), 254);
    EXPECT_FALSE(caja->toPlainText().contains(QLatin1Char('z')));

    // The other four fields are filled, so no question gets in the way. The member, which began
    // with 300 characters, now holds the box's 254.
    v.CmdAceptar_Click();
    EXPECT_EQ(v.Observaciones.size(), 254);
}

// The instalments are a count: a whole number above 0, refused with its own
// message by the accept key (the focus stays) and by Aceptar (the window
// stays open, nothing is handed back); a count is handed back as the box
// shows it once taken.
TEST(FrmDatosTarjeta, LasCuotasSonUnaCuentaMayorACero)
{
    const QString kMensaje = QStringLiteral("La Cantidad de Cuotas debe ser un numero entero mayor a cero");
    // Blanks around the count and leading zeros are tolerated and removed, so 012 is handed back
    // as 12. A sign, a decimal mark, an exponent or an inner blank is refused, and so is 99999, a
    // whole number that is simply too large.
    const struct {
        const char* texto;
        const char* cuotas;  // handed back; nullptr: refused
    } casos[] = {
        {"2,5", nullptr}, {"12abc", nullptr}, {"-1", nullptr}, {"1.5", nullptr},  {"0", nullptr},
        {"-0", nullptr},  {"1e1", nullptr},   {"+3", nullptr}, {"3 6", nullptr},  {"99999", nullptr},
        {"3", "3"},       {" 6 ", "6"},       {"012", "12"},
    };
    MensajesGuionados& m = MensajesGuionados::instancia();
    // In the Enter round Aceptar is pressed afterwards as well, so a text refused by the key must
    // be refused a second time by the button.
    for (const bool conEnter : {true, false}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(conEnter ? "Enter / " : "Aceptar / ") + c.texto);
            // The message list is shared by the whole program; without this the count of one case
            // would include those of the case before.
            m.reinicia();
            FrmDatosTarjeta v;
            v.SocioNro = QStringLiteral("1234");
            v.CuponNro = QStringLiteral("77");
            v.Autorizacion = QStringLiteral("A1");
            v.show();
            QApplication::setActiveWindow(&v);
            QWidget* cuotas = v.Campo(QStringLiteral("CUOTAS"));
            cuotas->setFocus();
            v.PoneTextoCampo(QStringLiteral("CUOTAS"), QString::fromLatin1(c.texto));
            if (conEnter) {
                if (!c.cuotas)
                    m.esperaMensajes(1);
                v.TxtFields_KeyDown(cuotas, kEnter);
                if (!c.cuotas) {
                    EXPECT_EQ(m.textos(), QStringList{kMensaje});
                    EXPECT_EQ(QApplication::focusWidget(), cuotas);
                } else {
                    EXPECT_TRUE(m.mensajes().isEmpty());
                    EXPECT_EQ(v.TextoCampo(QStringLiteral("CUOTAS")), QString::fromLatin1(c.cuotas));
                    EXPECT_NE(QApplication::focusWidget(), cuotas);
                }
                // Drops the message of the Enter key, so that the checks below see only what
                // Aceptar raises.
                m.reinicia();
            }
            if (!c.cuotas)
                m.esperaMensajes(1);
            v.CmdAceptar_Click();
            if (!c.cuotas) {
                EXPECT_EQ(m.textos(), QStringList{kMensaje});
                for (const MensajesGuionados::Visto& visto : m.mensajes()) {
                    EXPECT_EQ(visto.estilo, vb::vbCritical);
                    EXPECT_EQ(visto.titulo, QStringLiteral("Aviso al operador"));
                }
                EXPECT_TRUE(v.isVisible());
                EXPECT_EQ(v.Cuotas, QString());
                // The refused text stays in the box as typed, ready to be corrected, while the
                // member keeps its empty value.
                EXPECT_EQ(v.TextoCampo(QStringLiteral("CUOTAS")), QString::fromLatin1(c.texto));
                v.hide();
                continue;
            }
            EXPECT_TRUE(m.mensajes().isEmpty());
            EXPECT_FALSE(v.isVisible());
            EXPECT_EQ(v.Cuotas, QString::fromLatin1(c.cuotas));
        }
    }
    // Leaves no messages or expectations behind for the next test that uses the shared instance.
    m.reinicia();
}
