// The floating cell editor on a real window: a key typed on the grid opens
// the box over the current cell with that character, Enter writes the text
// into the cell, and a refused text keeps the box open.

#include "entorno_grillas.h"
#include "documents/editor_celda_vista.h"
#include "documents/vista_grilla.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

namespace {

// Builds a real window with grid, box and button for each test. The three widgets are children of
// ventana_, which deletes them, so the raw pointers need no cleanup.
class EditorVista : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        ventana_.resize(400, 300);
        grilla_ = new VistaGrilla(QStringLiteral("MSFlexGrid1"), &ventana_);
        grilla_->setGeometry(0, 0, 400, 250);
        GrillaTexto& g = grilla_->grilla();
        // Row 0 is the header, leaving rows 1 and 2, so Enter on row 1 still has a row to move to.
        g.SetRows(3);
        g.SetCols(2);
        g.SetFixedCols(1);
        g.SetRow(1);
        g.SetCol(1);
        caja_ = new QLineEdit(&ventana_);
        // Hidden before the window is shown; otherwise show() would display it along with the
        // other children.
        caja_->hide();
        aceptar_ = new QPushButton(QStringLiteral("Aceptar"), &ventana_);
        aceptar_->setGeometry(0, 260, 100, 30);
        editor_ = new EditorCeldaVista(
            &ventana_, grilla_, caja_,
            AjustesEditorCelda{[](const GrillaTexto&, long c) { return c == 1; },
                               [](const GrillaTexto&, long) { return false; },
                               [](const GrillaTexto&) -> long { return 1; },
                               [](const GrillaTexto&, long c, bool) { return c; }, true,
                               {EditorCeldaDialogo::kLlamadaNoValida}, {}, {}, false},
            [this](CajaEdicion& caja) {
                // Counts every validation and refuses only the exact text "MAL", which gives the
                // tests one input that fails.
                ++validaciones_;
                return caja.Text() != QLatin1String("MAL");
            },
            aceptar_);
        ventana_.show();
        // Key events and cell geometry need a window that is really on screen; if it never
        // appears, the fatal assertion keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana_));
    }

    QWidget ventana_;
    VistaGrilla* grilla_ = nullptr;
    QLineEdit* caja_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    EditorCeldaVista* editor_ = nullptr;
    int validaciones_ = 0;
};

TEST_F(EditorVista, UnaTeclaEnLaGrillaAbreLaCajaYEnterEscribeLaCelda)
{
    QTest::keyClick(grilla_, 'A');
    ASSERT_TRUE(caja_->isVisible());
    EXPECT_EQ(caja_->text(), QStringLiteral("A"));
    // The model does not count the header row, so model row 0 is grid row 1.
    const QRect celda = grilla_->visualRect(grilla_->model()->index(0, 1));
    // The cell's rectangle is relative to the viewport and the box's geometry to the window, so
    // one must be mapped before they are compared.
    EXPECT_EQ(caja_->geometry().topLeft(), grilla_->viewport()->mapTo(&ventana_, celda.topLeft()));

    // Typed behind the "A" that opened the box, giving "AB"; had that character stayed selected,
    // "B" would have replaced it.
    QTest::keyClicks(caja_, QStringLiteral("B"));
    QTest::keyClick(caja_, Qt::Key_Return);
    EXPECT_EQ(validaciones_, 1);
    EXPECT_FALSE(caja_->isVisible());
    EXPECT_EQ(grilla_->grilla().TextMatrix(1, 1), QStringLiteral("AB"));
    EXPECT_EQ(grilla_->grilla().Row(), 2);
}

TEST_F(EditorVista, UnTextoRechazadoDejaLaCajaAbiertaYLaCeldaVacia)
{
    // The first key opens the box with "M" and the next two complete "MAL", the text the validator
    // refuses.
    QTest::keyClick(grilla_, 'M');
    QTest::keyClicks(caja_, QStringLiteral("AL"));
    QTest::keyClick(caja_, Qt::Key_Return);
    EXPECT_TRUE(caja_->isVisible());
    EXPECT_EQ(caja_->text(), QStringLiteral("MAL"));
    EXPECT_TRUE(grilla_->grilla().TextMatrix(1, 1).isEmpty());

    // A click on another cell is refused while the text is.
    const QRect otra = grilla_->visualRect(grilla_->model()->index(1, 1));
    // Model row 1 is grid row 2, so a click that got through would move Row() from 1 to 2.
    QTest::mouseClick(grilla_->viewport(), Qt::LeftButton, {}, otra.center());
    EXPECT_EQ(grilla_->grilla().Row(), 1);
}

} // namespace
