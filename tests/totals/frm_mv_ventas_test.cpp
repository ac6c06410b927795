// The hollow sales form: loaded hidden by the first use of a control, empty
// grids, a toolbar whose buttons are only pressed, members that do nothing.
#include "totals/frm_mv_ventas.h"

#include "platform/vb/error.h"

#include <gtest/gtest.h>

// Checks that the form answers through static accessors without being shown: asking for a grid
// loads it, its members leave their arguments and grids as they were, and its toolbar only keeps
// the value given to each button.
TEST(FrmMvVentas, TheOtherConceptsGridLoadsTheFormHiddenAndEmpty)
{
    GrillaTexto& g = FrmMvVentas::MSFlexGrid3();
    EXPECT_TRUE(FrmMvVentas::Cargada());
    EXPECT_FALSE(FrmMvVentas::Forma().isVisible());
    EXPECT_EQ(FrmMvVentas::Forma().windowTitle(), QStringLiteral("Form1"));
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.TextMatrix(1, 0), QString());
    EXPECT_EQ(FrmMvVentas::MSFlexGrid1().Rows(), 2);
    EXPECT_EQ(FrmMvVentas::MSFlexGrid2().FixedRows(), 1);
}

TEST(FrmMvVentas, EmptyMembersChangeNothing)
{
    vb::Moneda importe = 15;
    FrmMvVentas::AgregoRegargo(importe);
    FrmMvVentas::AnulacionCompleta(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000001"),
                                   QStringLiteral("A"));
    FrmMvVentas::ObtieneBorrador();
    EXPECT_EQ(importe, vb::Moneda(15));
    EXPECT_EQ(FrmMvVentas::MSFlexGrid3().TextMatrix(1, 0), QString());
}

TEST(FrmMvVentas, AToolbarButtonThatDoesNotExistRaises)
{
    try {
        FrmMvVentas::tbarimp().SetValue(6, 1);
        // Reached only when SetValue did not throw; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 35600);
    }
    FrmMvVentas::tbarimp().SetValue(3, 1);
    EXPECT_EQ(FrmMvVentas::tbarimp().Value(3), 1);
    // The toolbar keeps its state between static calls, so the button is released for whatever
    // test runs next.
    FrmMvVentas::tbarimp().SetValue(3, 0);
}
