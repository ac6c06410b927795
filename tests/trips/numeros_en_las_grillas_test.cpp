// A number typed into a number cell of the load guide's document grids is
// read one way whichever way its box is left: a click on another cell, the
// focus moving to the grid, the current cell moving under the box, Down;
// and for the other concepts' box, which writes as it loses the focus, the
// focus going to another control. Either the cell and the grid's totals
// agree with the text, or the field's message is shown once, the cell keeps
// what it had and the box stays open with the text.

#include "prueba_ventana.h"

#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/tira_pestanas.h"
#include "documents/vista_grilla.h"
#include "platform/vexanor/cls_funciones.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <optional>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// A text and the quantity it is (nothing: no number).
struct Tecleado {
    QString texto;
    std::optional<double> numero;
};

const QList<Tecleado> kTecleados = {
    {"1210.50", {}}, {"1.210,50", {}}, {"1210,5", 1210.5}, {" 12 ", 12},  {"-0", 0},
    {"1e5", {}},     {"12abc", {}},    {"(12)", {}},       {"1 210", {}}, {"3", 3},
};

enum class Salida { Enter, TabYVueltaALaGrilla, ClicEnOtraCelda, FocoALaGrilla, CeldaQueCambia, Abajo };

const char* Nombre(Salida s)
{
    switch (s) {
    case Salida::Enter:
        return "Enter";
    case Salida::TabYVueltaALaGrilla:
        return "Tab y vuelta a la grilla";
    case Salida::ClicEnOtraCelda:
        return "clic en otra celda";
    case Salida::FocoALaGrilla:
        return "foco a la grilla";
    case Salida::CeldaQueCambia:
        return "la celda actual cambia";
    case Salida::Abajo:
        return "flecha abajo";
    }
    return "";
}

// Only the articles tab is totalled.
class SoloArticulos : public TiraPestanas {
public:
    bool TabVisible(int tab) const override { return tab == 1; }
    QString TabCaption(int tab) const override { return tab == 1 ? QStringLiteral("Articulos") : QString(); }
};

class NumerosEnLasGrillas : public PruebaVentana {
protected:
    frmReparto& Muestra()
    {
        frmReparto& v = Carga();
        v.resize(1000, 700);
        v.show();
        v.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
        // The grids stand on hidden tabs: shown here to be clicked.
        for (VistaGrilla* vista : {v.MSFlexGrid2, v.MSFlexGrid3}) {
            vista->setGeometry(10, 300, 900, 250);
            vista->hide();
        }
        return v;
    }

    // Articles 1001 (quantity 2) and 1002 (quantity 5).
    GrillaTexto& Articulos(frmReparto& v)
    {
        v.MSFlexGrid3->hide();
        v.MSFlexGrid2->show();
        v.MSFlexGrid2->raise();
        GrillaTexto& g = v.MSFlexGrid2->grilla();
        g.SetCols(ColArticulos::NumeroColumnas);
        g.SetRows(3);
        for (long c = 0; c < g.Cols(); ++c)
            for (long f = 1; f < 3; ++f)
                g.SetTextMatrix(f, c, QString());
        g.SetTextMatrix(0, ColArticulos::Cantidad, QStringLiteral("Cant."));
        g.SetTextMatrix(1, ColArticulos::IdArticulo, QStringLiteral("1001"));
        g.SetTextMatrix(1, ColArticulos::Cantidad, QStringLiteral("2"));
        g.SetTextMatrix(2, ColArticulos::IdArticulo, QStringLiteral("1002"));
        g.SetTextMatrix(2, ColArticulos::Cantidad, QStringLiteral("5"));
        return g;
    }

    // Space on the grid opens the box over the current cell; the text
    // replaces what it holds, as a paste does.
    void Abre(VistaGrilla* vista, QLineEdit* caja, long fila, long columna, const QString& texto)
    {
        vista->grilla().SetRow(fila);
        vista->grilla().SetCol(columna);
        vista->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(vista, Qt::Key_Space);
        ASSERT_TRUE(caja->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), caja);
        caja->setText(texto);
    }

    // Leaves the open box the way named; `otra` is the cell a click or a
    // move goes to. Tab alone writes nothing while another control has the focus.
    void Deja(Salida salida, VistaGrilla* vista, QLineEdit* caja, const QModelIndex& otra)
    {
        switch (salida) {
        case Salida::Enter:
            QTest::keyClick(caja, Qt::Key_Return);
            break;
        case Salida::TabYVueltaALaGrilla:
            // Another control takes the focus: the box stays open,
            // nothing is written until the grid takes the focus.
            QTest::keyClick(caja, Qt::Key_Tab);
            EXPECT_NE(QApplication::focusWidget(), caja);
            EXPECT_TRUE(caja->isVisible());
            EXPECT_EQ(vista->grilla().TextMatrix(1, ColArticulos::Cantidad), QStringLiteral("2"));
            EXPECT_TRUE(mensajes.mensajes().isEmpty());
            vista->setFocus(Qt::MouseFocusReason);
            break;
        case Salida::ClicEnOtraCelda: {
            const QRect celda = vista->visualRect(otra);
            EXPECT_TRUE(vista->viewport()->rect().contains(celda.center()));
            QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, celda.center());
            break;
        }
        case Salida::FocoALaGrilla:
            vista->setFocus(Qt::TabFocusReason);
            break;
        case Salida::CeldaQueCambia:
            vista->setCurrentIndex(otra);
            break;
        case Salida::Abajo:
            QTest::keyClick(caja, Qt::Key_Down);
            break;
        }
    }

    // The articles' total quantity as the document's summary writes it.
    QString TextoTotalArticulos(frmReparto& v)
    {
        ClsCmnCptes cmn;
        GrillaTexto resumen(QStringLiteral("MSFlexGrid4"));
        resumen.SetCols(3);
        SoloArticulos tira;
        cmn.TotalizadorControl(v.MSFlexGrid1->grilla(), v.MSFlexGrid2->grilla(), v.MSFlexGrid3->grilla(), resumen,
                               tira, false, false);
        return resumen.TextMatrix(1, ColTotalizador::Cantidad);
    }

    // The articles' total quantity as the document's summary adds it up.
    double TotalArticulos(frmReparto& v) { return gFunciones->ValorDoble(TextoTotalArticulos(v)); }
};

TEST_F(NumerosEnLasGrillas, UnaCantidadEsUnNumeroOElMensajeComoSeaQueSeDejeLaCaja)
{
    frmReparto& v = Muestra();
    VistaGrilla* vista = v.MSFlexGrid2;
    QLineEdit* caja = v.txtEdit2;
    const QString mensaje = QStringLiteral("Verifique la columna Cant., debe ser un numero");
    for (Salida salida : {Salida::Enter, Salida::TabYVueltaALaGrilla, Salida::ClicEnOtraCelda, Salida::FocoALaGrilla,
                          Salida::CeldaQueCambia, Salida::Abajo})
        for (const Tecleado& t : kTecleados) {
            SCOPED_TRACE((t.texto + QStringLiteral(" / ") + QLatin1String(Nombre(salida))).toStdString());
            mensajes.reinicia();
            GrillaTexto& g = Articulos(v);
            Abre(vista, caja, 1, ColArticulos::Cantidad, t.texto);
            if (!t.numero)
                mensajes.responde(vb::vbOK);
            const QModelIndex otra = vista->model()->index(1, int(ColArticulos::Cantidad));
            Deja(salida, vista, caja, otra);
            if (!t.numero) {
                EXPECT_EQ(mensajes.textos(), QStringList{mensaje});
                EXPECT_EQ(g.TextMatrix(1, ColArticulos::Cantidad), QStringLiteral("2"));
                EXPECT_TRUE(caja->isVisible());
                EXPECT_EQ(caja->text(), t.texto);
                EXPECT_EQ(QApplication::focusWidget(), caja);
                EXPECT_EQ(g.Row(), 1);
                EXPECT_EQ(g.Col(), ColArticulos::Cantidad);
                EXPECT_EQ(TotalArticulos(v), 7);
                caja->hide();
                continue;
            }
            EXPECT_TRUE(mensajes.mensajes().isEmpty());
            EXPECT_EQ(g.TextMatrix(1, ColArticulos::Cantidad), t.texto);
            EXPECT_EQ(gFunciones->ValorDoble(g.TextMatrix(1, ColArticulos::Cantidad)), *t.numero);
            EXPECT_FALSE(caja->isVisible());
            const bool quieta =
                salida == Salida::Enter || salida == Salida::FocoALaGrilla || salida == Salida::TabYVueltaALaGrilla;
            EXPECT_EQ(g.Row(), quieta ? 1 : 2);
            EXPECT_EQ(TotalArticulos(v), *t.numero + 5);
        }
}

// A quantity beyond what a line's quantity column holds (fourteen whole
// digits, four decimals) is refused as the lot dialog refuses it, with one
// message, whichever way its box is left: the cell keeps its quantity and
// the box stays open with the text. The largest quantities the column holds
// are taken, and their total is written in plain digits.
TEST_F(NumerosEnLasGrillas, UnaCantidadQueSuColumnaNoGuardaSeRechazaConUnMensaje)
{
    struct Caso {
        QString texto;
        const char* total;  // nullptr: refused
    };
    const QList<Caso> casos = {
        {QStringLiteral("1234567890123456789012345"), nullptr},
        {QStringLiteral("100000000000000"), nullptr},
        {QStringLiteral("99999999999999,99995"), nullptr},
        {QStringLiteral("-100000000000000"), nullptr},
        {QStringLiteral("99999999999999,9999"), "100000000000004,9999"},
        {QStringLiteral("-99999999999999"), "-99999999999994"},
    };
    frmReparto& v = Muestra();
    VistaGrilla* vista = v.MSFlexGrid2;
    QLineEdit* caja = v.txtEdit2;
    const QString excede = QStringLiteral("La Cantidad Informada excede el maximo permitido");
    for (Salida salida : {Salida::Enter, Salida::TabYVueltaALaGrilla, Salida::ClicEnOtraCelda, Salida::FocoALaGrilla,
                          Salida::CeldaQueCambia, Salida::Abajo})
        for (const Caso& c : casos) {
            SCOPED_TRACE((c.texto + QStringLiteral(" / ") + QLatin1String(Nombre(salida))).toStdString());
            mensajes.reinicia();
            GrillaTexto& g = Articulos(v);
            Abre(vista, caja, 1, ColArticulos::Cantidad, c.texto);
            if (!c.total)
                mensajes.responde(vb::vbOK);
            const QModelIndex otra = vista->model()->index(1, int(ColArticulos::Cantidad));
            Deja(salida, vista, caja, otra);
            if (!c.total) {
                EXPECT_EQ(mensajes.textos(), QStringList{excede});
                EXPECT_EQ(g.TextMatrix(1, ColArticulos::Cantidad), QStringLiteral("2"));
                EXPECT_TRUE(caja->isVisible());
                EXPECT_EQ(caja->text(), c.texto);
                EXPECT_EQ(TextoTotalArticulos(v), QStringLiteral("7"));
                caja->hide();
                continue;
            }
            EXPECT_TRUE(mensajes.mensajes().isEmpty()) << mensajes.textos().join(" / ").toStdString();
            EXPECT_EQ(g.TextMatrix(1, ColArticulos::Cantidad), c.texto);
            EXPECT_FALSE(caja->isVisible());
            EXPECT_EQ(TextoTotalArticulos(v), QLatin1String(c.total));
        }
}

// The other concepts' box writes its cell as soon as it loses the focus to
// another control: through the same check, the box staying open over its
// cell. The window losing the focus as a whole (a message box, another
// program) leaves no control and writes nothing.
TEST_F(NumerosEnLasGrillas, ElImporteDeOtroConceptoSeCompruebaAlPerderElFoco)
{
    frmReparto& v = Muestra();
    VistaGrilla* vista = v.MSFlexGrid3;
    QLineEdit* caja = v.txtEdit3;
    QLineEdit* otro = Campo("BTC");
    ASSERT_NE(otro, nullptr);
    const QString mensaje = QStringLiteral("Verifique la columna Sin IVA, debe ser un numero");
    for (const Tecleado& t : kTecleados)
        for (bool ventana : {false, true}) {
            SCOPED_TRACE((t.texto + (ventana ? QStringLiteral(" / la ventana pierde el foco")
                                            : QStringLiteral(" / foco a otro control")))
                             .toStdString());
            mensajes.reinicia();
            v.MSFlexGrid2->hide();
            vista->show();
            vista->raise();
            GrillaTexto& g = vista->grilla();
            g.SetCols(ColOtrosConceptos::NumeroColumnas);
            g.SetRows(2);
            g.SetTextMatrix(0, ColOtrosConceptos::OCImporteSinIva, QStringLiteral("Sin IVA"));
            g.SetTextMatrix(1, ColOtrosConceptos::OCDescripcion, QStringLiteral("FLETE"));
            g.SetTextMatrix(1, ColOtrosConceptos::OCImporteSinIva, QStringLiteral("100"));
            Abre(vista, caja, 1, ColOtrosConceptos::OCImporteSinIva, t.texto);
            if (ventana) {
                QFocusEvent fuera(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(caja, &fuera);
                EXPECT_TRUE(mensajes.mensajes().isEmpty());
                EXPECT_EQ(g.TextMatrix(1, ColOtrosConceptos::OCImporteSinIva), QStringLiteral("100"));
                EXPECT_TRUE(caja->isVisible());
                caja->hide();
                continue;
            }
            if (!t.numero)
                mensajes.responde(vb::vbOK);
            otro->setFocus(Qt::TabFocusReason);
            EXPECT_EQ(QApplication::focusWidget(), otro);
            EXPECT_TRUE(caja->isVisible());
            EXPECT_EQ(caja->text(), t.texto);
            if (!t.numero) {
                EXPECT_EQ(mensajes.textos(), QStringList{mensaje});
                EXPECT_EQ(g.TextMatrix(1, ColOtrosConceptos::OCImporteSinIva), QStringLiteral("100"));
            } else {
                EXPECT_TRUE(mensajes.mensajes().isEmpty());
                EXPECT_EQ(g.TextMatrix(1, ColOtrosConceptos::OCImporteSinIva), t.texto);
                EXPECT_EQ(gFunciones->ValorDoble(g.TextMatrix(1, ColOtrosConceptos::OCImporteSinIva)), *t.numero);
            }
            caja->hide();
        }
}

} // namespace
