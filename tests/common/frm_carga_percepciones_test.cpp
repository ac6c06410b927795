#include "base_comunes.h"
#include "common/frm_carga_percepciones.h"

#include "platform/vb/locale.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class Percepciones : public PruebaComunes {
protected:
    void SetUp() override
    {
        PruebaComunes::SetUp();
        // Amounts are read with a decimal comma under this region, so it must be in force before a
        // test types one.
        anterior_ = vb::estableceLocale(vb::Locale::EspanolArgentina());
        // The codes are padded on the left to four characters, and the rows go in out of
        // alphabetical order, so a list sorted by description cannot be mistaken for one in
        // insertion order.
        base_->ejecuta(QStringLiteral("INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES (' 904', 'Cordoba')\n"
                                      "INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES (' 902', 'Buenos Aires')\n"
                                      "INSERT INTO TA_ESTADOS (codigo, Descripcion) VALUES ('  21', 'Santa Fe')"));
        // Created after the inserts because the combo is already filled when construction ends.
        ventana = std::make_unique<FrmCargaPercepciones>();
    }
    void TearDown() override
    {
        // The window goes first, while the region and the database it was created under still
        // stand.
        ventana.reset();
        vb::estableceLocale(anterior_);
        PruebaComunes::TearDown();
    }

    // Chooses the province and types the amount, then the add step.
    void Agrega(const char* provincia, const char* importe)
    {
        ventana->CmbProvincias->setCurrentIndex(IndiceDe(provincia));
        ventana->txtImporte->setText(QString::fromUtf8(importe));
        ventana->imgAgregar_Click();
    }
    // Matches by prefix, since an entry's text continues with 200 spaces and the code. With no
    // match it gives -1, which as a combo index means nothing chosen.
    int IndiceDe(const char* provincia) const
    {
        for (int i = 0; i < ventana->CmbProvincias->count(); ++i)
            if (ventana->CmbProvincias->itemText(i).startsWith(QString::fromUtf8(provincia)))
                return i;
        return -1;
    }
    // Gives one text per row, code|description|amount, in list order. The first column holds the
    // code although its heading says Provincia.
    QStringList Filas() const
    {
        QStringList r;
        for (int i = 0; i < ventana->LstPercepciones->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* f = ventana->LstPercepciones->topLevelItem(i);
            r << f->text(0) + QLatin1Char('|') + f->text(1) + QLatin1Char('|') + f->text(2);
        }
        return r;
    }
    static void Tecla(QWidget* control, int tecla)
    {
        // The event is delivered straight to the control and handled before sendEvent returns, so
        // the result can be checked on the next line.
        QKeyEvent evento(QEvent::KeyPress, tecla, Qt::NoModifier);
        QApplication::sendEvent(control, &evento);
    }

    vb::Locale anterior_;
    std::unique_ptr<FrmCargaPercepciones> ventana;
};

TEST_F(Percepciones, LasProvinciasConSuCodigoFueraDeLaVista)
{
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Carga de Percepciones"));
    ASSERT_EQ(ventana->CmbProvincias->count(), 3);
    // The 200 spaces push the four-character code out of the visible part of the combo while
    // leaving it in the text, where the add step reads it.
    EXPECT_EQ(ventana->CmbProvincias->itemText(0), QStringLiteral("Buenos Aires") + QString(200, u' ') + QStringLiteral(" 902"));
    EXPECT_EQ(ventana->CmbProvincias->itemText(2), QStringLiteral("Santa Fe") + QString(200, u' ') + QStringLiteral("  21"));
    EXPECT_EQ(ventana->CmbProvincias->currentIndex(), -1);
    const QTreeWidgetItem* cabecera = ventana->LstPercepciones->headerItem();
    EXPECT_EQ(cabecera->text(0), QStringLiteral("Provincia"));
    EXPECT_EQ(cabecera->text(1), QStringLiteral("Descripcion"));
    EXPECT_EQ(cabecera->text(2), QStringLiteral("Percepcion"));
}

TEST_F(Percepciones, LaMismaProvinciaDosVecesQuedaConElUltimoImporte)
{
    Agrega("Cordoba", "10");
    Agrega("Santa Fe", "3");
    Agrega("Cordoba", "12,50");
    // The second amount for Cordoba replaces 10 and the row keeps its first place. The padding of
    // the code is gone in the row.
    EXPECT_EQ(Filas(), (QStringList{QStringLiteral("904|Cordoba|12,50"), QStringLiteral("21|Santa Fe|3")}));
    // After adding, both inputs are cleared, so the next amount needs a province chosen anew.
    EXPECT_EQ(ventana->CmbProvincias->currentIndex(), -1);
    EXPECT_TRUE(ventana->txtImporte->text().isEmpty());
}

TEST_F(Percepciones, ElImporteConComaDecimalYLosNegativos)
{
    Agrega("Cordoba", "12,50");
    Agrega("Buenos Aires", "12,5");
    // 12,50 and 12,5 are the same amount written in two ways, so the total is exactly 25.
    ventana->CmdAceptar_Click();
    EXPECT_TRUE(ventana->pAcepto);
    EXPECT_EQ(ventana->pTotalPercepciones, vb::Moneda(25));
    Agrega("Santa Fe", "0,50");
    EXPECT_EQ(Filas().size(), 3);
    Agrega("Santa Fe", "-5,5");
    // F2 accepts like the button and computes the total afresh: 19,5 is 195000 ten-thousandths.
    Tecla(ventana->LstPercepciones, Qt::Key_F2);
    // Santa Fe's second amount replaces its first: 12,50 + 12,5 - 5,5.
    EXPECT_EQ(ventana->pTotalPercepciones, vb::Moneda::fromRaw(195000));
}

// An amount typed for a province and left by Enter (then F2) or by F2 alone
// is one amount for its row and the total handed back, or it is refused with
// the box's message, no row added and nothing accepted: "12.50" is no
// amount here, never 12,5 nor 1250. The message says why: no amount (none,
// or 0 as an amount keeps it), a text that is no number, or a number too
// large; past four decimals the row shows the amount it adds.
TEST_F(Percepciones, CadaTextoEsUnImporteParaLaFilaYElTotalONinguno)
{
    const QString kSinImporte = QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!");
    const QString kNoNumero = QStringLiteral("El importe debe ser numerico, verifiquelo y vuelva a intentarlo!!!");
    const QString kExcedido = QStringLiteral("El importe excede el máximo permitido");
    // Some edges of the table: "0,00001" vanishes at four decimals and counts as no amount, just
    // like "-0". "12,34567" rounds to 12,3457, held as 123457. The 25-digit number is well formed
    // but beyond the currency range, so it gets its own message. Surrounding spaces are accepted,
    // inner ones are not.
    const struct {
        QString texto;
        std::optional<qint64> importe;  // in ten-thousandths; nothing: refused
        QString mensaje;
        QString enFila = {};  // the row's amount when not the text typed
    } casos[] = {
        {QStringLiteral("1210.50"), std::nullopt, kNoNumero},
        {QStringLiteral("1.210,50"), std::nullopt, kNoNumero},
        {QStringLiteral("1,210.50"), std::nullopt, kNoNumero},
        {QStringLiteral("1210,5"), 12105000, {}},
        {QStringLiteral(" 12 "), 120000, {}},
        {QStringLiteral("-0"), std::nullopt, kSinImporte},
        {QStringLiteral("0"), std::nullopt, kSinImporte},
        {QStringLiteral("0,00001"), std::nullopt, kSinImporte},
        {QStringLiteral("-5,5"), -55000, {}},
        {QStringLiteral("1e5"), std::nullopt, kNoNumero},
        {QStringLiteral("12abc"), std::nullopt, kNoNumero},
        {QStringLiteral("1234567890123456789012345"), std::nullopt, kExcedido},
        {QStringLiteral("1.5"), std::nullopt, kNoNumero},
        {QStringLiteral("0,5"), 5000, {}},
        {QStringLiteral("12,34567"), 123457, {}, QStringLiteral("12,3457")},
        {QStringLiteral("121.05"), std::nullopt, kNoNumero},
        {QStringLiteral("12.50"), std::nullopt, kNoNumero},
        {QStringLiteral("(12)"), std::nullopt, kNoNumero},
        {QStringLiteral("$12"), std::nullopt, kNoNumero},
        {QStringLiteral("+12"), std::nullopt, kNoNumero},
        {QStringLiteral("12-"), std::nullopt, kNoNumero},
        {QStringLiteral("1 210"), std::nullopt, kNoNumero},
        {QStringLiteral(","), std::nullopt, kNoNumero},
    };
    MensajesGuionados& m = MensajesGuionados::instancia();
    for (const bool conEnter : {true, false}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(conEnter ? "Enter y F2" : "F2") + " / [" + c.texto.toStdString() + "]");
            // A new window for each combination, so that rows, total and acceptance from the
            // previous one cannot satisfy the checks.
            ventana = std::make_unique<FrmCargaPercepciones>();
            ventana->show();
            m.reinicia();
            // Two is the largest number of messages a round can bring, one for Enter and one for
            // F2.
            m.esperaMensajes(2);
            ventana->CmbProvincias->setCurrentIndex(IndiceDe("Cordoba"));
            ventana->txtImporte->setText(c.texto);
            // Enter adds the row and empties the box, so the F2 that follows only has to accept.
            // Without Enter, F2 must add the pending amount itself before it accepts.
            if (conEnter)
                Tecla(ventana->txtImporte, Qt::Key_Return);
            Tecla(ventana->txtImporte, Qt::Key_F2);
            // Taken before the recorder is reset, which also leaves nothing scripted for the next
            // round.
            const QStringList vistos = m.textos();
            m.reinicia();
            if (!c.importe) {
                // A refused text stays in the box, so after Enter the F2 meets it again and
                // repeats the message.
                EXPECT_EQ(vistos, (conEnter ? QStringList{c.mensaje, c.mensaje} : QStringList{c.mensaje}));
                EXPECT_TRUE(Filas().isEmpty());
                EXPECT_EQ(ventana->txtImporte->text(), c.texto);
                EXPECT_FALSE(ventana->pAcepto);
                EXPECT_EQ(ventana->pTotalPercepciones, vb::Moneda());
                continue;
            }
            // After a good Enter the box is empty, and F2 must not take that for a missing amount.
            EXPECT_TRUE(vistos.isEmpty()) << vistos.join(QLatin1Char('/')).toStdString();
            // The row keeps the amount as typed (as the amount it adds when
            // typed past four decimals); the total is its amount.
            EXPECT_EQ(Filas(), QStringList{QStringLiteral("904|Cordoba|") + (c.enFila.isEmpty() ? c.texto : c.enFila)});
            EXPECT_TRUE(ventana->txtImporte->text().isEmpty());
            EXPECT_TRUE(ventana->pAcepto);
            EXPECT_EQ(ventana->pTotalPercepciones, vb::Moneda::fromRaw(*c.importe));
        }
    }
}

TEST_F(Percepciones, SinProvinciaOSinImporteNoAgrega)
{
    MensajesGuionados& m = MensajesGuionados::instancia();
    m.esperaMensajes(3);
    // An amount is typed but no province is chosen, so the province message comes first. The next
    // two calls choose one and fail on the amount instead.
    ventana->txtImporte->setText(QStringLiteral("5"));
    ventana->imgAgregar_Click();
    Agrega("Cordoba", "0");
    Agrega("Cordoba", "abc");
    EXPECT_EQ(m.textos(), (QStringList{QStringLiteral("Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!"),
                                       QStringLiteral("Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!"),
                                       QStringLiteral("El importe debe ser numerico, verifiquelo y vuelva a intentarlo!!!")}));
    // Style 16 is the critical icon with a single OK button.
    EXPECT_EQ(m.mensajes()[0].estilo, 16);
    EXPECT_EQ(m.mensajes()[0].titulo, QStringLiteral("Aviso al operador!!!"));
    EXPECT_TRUE(Filas().isEmpty());
}

TEST_F(Percepciones, EliminarPreguntaYSoloConFilaElegida)
{
    MensajesGuionados& m = MensajesGuionados::instancia();
    Agrega("Cordoba", "1");
    Agrega("Santa Fe", "2");
    m.esperaMensajes(1);
    // With no current row the user gets a notice and no question; this is the message announced
    // just above.
    ventana->LstPercepciones->setCurrentItem(nullptr);
    ventana->imgEliminar_Click();
    ventana->LstPercepciones->setCurrentItem(ventana->LstPercepciones->topLevelItem(0));
    // Answering No must leave both rows in place; only the Yes further down removes the chosen
    // one.
    m.responde(vb::vbNo);
    ventana->imgEliminar_Click();
    EXPECT_EQ(Filas().size(), 2);
    m.responde(vb::vbYes);
    ventana->imgEliminar_Click();
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("21|Santa Fe|2")});
    ASSERT_EQ(m.mensajes().size(), 3);
    EXPECT_EQ(m.mensajes()[0].texto, QStringLiteral("Debe seleccionar un item para poder eliminarlo"));
    EXPECT_EQ(m.mensajes()[0].titulo, QStringLiteral("Aviso al Operador!!!"));
    EXPECT_EQ(m.mensajes()[1].texto, QStringLiteral("Realmente desea eliminar el item seleccionado?"));
    // 36 is the Yes/No buttons (4) plus the question icon (32).
    EXPECT_EQ(m.mensajes()[1].estilo, 36);
    EXPECT_EQ(m.mensajes()[1].titulo, QString());
}

TEST_F(Percepciones, EnterPasaDeLaProvinciaAlImporteYAgrega)
{
    ventana->show();
    ventana->CmbProvincias->setCurrentIndex(IndiceDe("Buenos Aires"));
    // Enter in the combo adds no row and shows no message, although the amount box is still empty.
    Tecla(ventana->CmbProvincias, Qt::Key_Return);
    ventana->txtImporte->setText(QStringLiteral("7,25"));
    Tecla(ventana->txtImporte, Qt::Key_Return);
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("902|Buenos Aires|7,25")});
    // Enter in the amount box adds the row without accepting, so the window stays open for the
    // next province.
    EXPECT_TRUE(ventana->isVisible());
}

TEST_F(Percepciones, LaCruzEsCancelarYLasFilasQuedan)
{
    Agrega("Cordoba", "4");
    // exec() blocks in its own event loop, so the click is queued beforehand and runs once that
    // loop starts. The window is the timer's context object, which ties the call to its lifetime.
    QTimer::singleShot(0, ventana.get(), [this] { ventana->CmdAceptar_Click(); });
    ventana->exec();
    EXPECT_TRUE(ventana->pAcepto);
    // The same window is opened again with pAcepto still true from the first round, so the check
    // below proves that closing it clears the flag. The total and the rows stay as they were.
    QTimer::singleShot(0, ventana.get(), [this] { ventana->close(); });
    ventana->exec();
    EXPECT_FALSE(ventana->pAcepto);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(ventana->pTotalPercepciones, vb::Moneda(4));
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("904|Cordoba|4")});
    // Aceptar with no rows: accepted, total 0.
    ventana->LstPercepciones->clear();
    ventana->CmdAceptar_Click();
    EXPECT_TRUE(ventana->pAcepto);
    EXPECT_EQ(ventana->pTotalPercepciones, vb::Moneda());
}

TEST_F(Percepciones, DeLaEntradaLaDescripcionHastaDoscientosYElCodigoDeCuatro)
{
    // The description is cut to the first 200 of the 210 letters, and the code is the last four
    // characters of the entry: "FE21", without the S before it.
    ventana->CmbProvincias->addItem(QString(210, u'x') + QStringLiteral("  SFE21"));
    Agrega("xxx", "1");
    EXPECT_EQ(Filas(), QStringList{QStringLiteral("FE21|") + QString(200, u'x') + QStringLiteral("|1")});
}

// LeeImporte is static and needs no window, so this test runs without the fixture and must set and
// restore the region itself. The checks are non-fatal, so the restore is reached even if one
// fails.
TEST(LeeImporte, ElNumeroComoLoLeeTodaCaja)
{
    const vb::Locale anterior = vb::estableceLocale(vb::Locale::EspanolArgentina());
    EXPECT_EQ(FrmCargaPercepciones::LeeImporte(QStringLiteral(" 12,5 ")), vb::Moneda::fromRaw(125000));
    EXPECT_EQ(FrmCargaPercepciones::LeeImporte(QStringLiteral("-0,5")), vb::Moneda::fromRaw(-5000));
    // Nothing is returned for a text that is a number only in part; the leading "1 2,5" is not
    // salvaged.
    EXPECT_EQ(FrmCargaPercepciones::LeeImporte(QStringLiteral(" 1 2,5abc")), std::nullopt);
    EXPECT_EQ(FrmCargaPercepciones::LeeImporte(QStringLiteral("12.50")), std::nullopt);
    EXPECT_EQ(FrmCargaPercepciones::LeeImporte(QStringLiteral("$5")), std::nullopt);
    vb::estableceLocale(anterior);
}

} // namespace
