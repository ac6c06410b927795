// The text grid without a window: cells, sizes, widths, the current cell
// and its format, and what its observer is told.

#include "documents/grilla_texto.h"
#include "platform/vb/error.h"

#include <functional>
#include <gtest/gtest.h>

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

long NumeroDeError(const std::function<void()>& accion)
{
    try {
        accion();
    } catch (const vb::ErrorVB& e) {
        return e.Number;
    }
    return 0;
}

TEST(GrillaTexto, NaceConDosFilasUnaFijaYAnchosPorDefecto)
{
    GrillaTexto g(QStringLiteral("MSFlexGrid2"));
    EXPECT_EQ(g.Name(), "MSFlexGrid2");
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.ColWidth(1), GrillaTexto::kAnchoColumnaPorDefecto);
    EXPECT_EQ(g.ColAlignment(0), GrillaTexto::General);
    EXPECT_TRUE(g.Redraw());
}

TEST(GrillaTexto, CambiarFilasYColumnasConservaLasCeldasQueQuedan)
{
    GrillaTexto g(QStringLiteral("g"), 3, 3);
    g.SetTextMatrix(1, 1, QStringLiteral("uno-uno"));
    g.SetTextMatrix(2, 2, QStringLiteral("dos-dos"));
    g.SetColWidth(1, 500);
    g.SetRows(5);
    g.SetCols(4);
    EXPECT_EQ(g.TextMatrix(1, 1), "uno-uno");
    EXPECT_EQ(g.TextMatrix(2, 2), "dos-dos");
    EXPECT_EQ(g.TextMatrix(4, 3), QString());
    EXPECT_EQ(g.ColWidth(1), 500);
    EXPECT_EQ(g.ColWidth(3), GrillaTexto::kAnchoColumnaPorDefecto);
    g.SetRows(2);
    g.SetRows(3);
    EXPECT_EQ(g.TextMatrix(1, 1), "uno-uno");
    EXPECT_EQ(g.TextMatrix(2, 2), QString());
}

TEST(GrillaTexto, ElIndicePlanoDeLaFilaCeroEsLaColumna)
{
    GrillaTexto g(QStringLiteral("g"), 3, 5);
    g.SetTextArray(3, QStringLiteral("Cant."));
    EXPECT_EQ(g.TextMatrix(0, 3), "Cant.");
    g.SetTextMatrix(2, 1, QStringLiteral("x"));
    EXPECT_EQ(g.TextArray(2 * 5 + 1), "x");
}

TEST(GrillaTexto, FueraDeRangoLevantaElErrorVB)
{
    GrillaTexto g(QStringLiteral("g"), 2, 3);
    EXPECT_EQ(NumeroDeError([&] { g.TextMatrix(2, 0); }), 381);
    EXPECT_EQ(NumeroDeError([&] { g.SetTextMatrix(0, 3, QStringLiteral("x")); }), 381);
    EXPECT_EQ(NumeroDeError([&] { g.TextArray(6); }), 381);
    EXPECT_EQ(NumeroDeError([&] { g.ColWidth(-1); }), 381);
    EXPECT_EQ(NumeroDeError([&] { g.SetRow(2); }), 381);
    EXPECT_EQ(NumeroDeError([&] { g.SetCol(3); }), 381);
    EXPECT_EQ(NumeroDeError([&] { g.SetRows(0); }), 380);  // fewer than the fixed row
    EXPECT_EQ(NumeroDeError([&] { g.SetColWidth(0, -2); }), 380);
}

TEST(GrillaTexto, AnchoCeroOcultaYMenosUnoVuelveAlDefecto)
{
    GrillaTexto g;
    g.SetColWidth(0, 0);
    EXPECT_EQ(g.ColWidth(0), 0);
    g.SetColWidth(0, -1);
    EXPECT_EQ(g.ColWidth(0), GrillaTexto::kAnchoColumnaPorDefecto);
}

TEST(GrillaTexto, ElFormatoEsDeLaCeldaActual)
{
    GrillaTexto g(QStringLiteral("g"), 3, 3);
    g.SetRow(2);
    g.SetCol(1);
    EXPECT_EQ(g.CellForeColor(), 0);
    EXPECT_EQ(g.CellAlignment(), GrillaTexto::General);
    g.SetCellForeColor(255);
    g.SetCellBackColor(16777215);
    g.SetCellAlignment(GrillaTexto::DerechaCentro);
    EXPECT_EQ(g.CellForeColor(), 255);
    EXPECT_EQ(g.CellBackColor(), 16777215);
    EXPECT_EQ(g.ColorTexto(2, 1), 255);
    EXPECT_TRUE(g.TieneColorFondo(2, 1));
    EXPECT_FALSE(g.TieneColorFondo(1, 1));
    EXPECT_EQ(g.AlineacionCelda(2, 1), GrillaTexto::DerechaCentro);
    g.SetRow(1);
    EXPECT_EQ(g.CellForeColor(), 0);
    // Clear empties texts and formats; sizes and widths stay.
    g.SetTextMatrix(2, 1, QStringLiteral("x"));
    g.SetColWidth(2, 300);
    g.Clear();
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
    EXPECT_FALSE(g.TieneColorTexto(2, 1));
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.ColWidth(2), 300);
}

TEST(GrillaTexto, AchicarLaGrillaTraeLaCeldaActualAlBorde)
{
    GrillaTexto g(QStringLiteral("g"), 6, 6);
    g.SetRow(5);
    g.SetCol(4);
    g.SetRows(3);
    g.SetCols(2);
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.Col(), 1);
}

TEST(GrillaTexto, SinRedibujarElObservadorSeEnteraUnaVez)
{
    GrillaTexto g(QStringLiteral("g"), 2, 2);
    QList<int> avisos;
    g.SetObservador([&](int cambios) { avisos.append(cambios); });
    g.SetTextMatrix(1, 1, QStringLiteral("a"));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], GrillaTexto::CambioCeldas);

    avisos.clear();
    g.SetRedraw(false);
    g.SetRows(10);
    g.SetTextMatrix(5, 1, QStringLiteral("b"));
    g.SetColWidth(0, 100);
    g.SetRow(5);
    EXPECT_TRUE(avisos.isEmpty());
    g.SetRedraw(true);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0], GrillaTexto::CambioEstructura | GrillaTexto::CambioCeldas | GrillaTexto::CambioColumnas |
                             GrillaTexto::CambioActual);
    // Back on with nothing pending says nothing.
    g.SetRedraw(true);
    EXPECT_EQ(avisos.size(), 1);
}

} // namespace

#include "common/rutinas_comunes.h"

namespace {

TEST(GrillaTexto, LaLimpiezaDeFilaComunSirveALaGrilla)
{
    GrillaTexto g(QStringLiteral("g"), 3, 4);
    for (long c = 0; c < 4; ++c)
        g.SetTextMatrix(1, c, QStringLiteral("x"));
    LimpiaFilaGrilla(g, 1, 2);
    EXPECT_EQ(g.TextMatrix(1, 1), "x");
    EXPECT_EQ(g.TextMatrix(1, 2), QString());
    EXPECT_EQ(g.TextMatrix(1, 3), QString());
}

} // namespace

TEST(GrillaTexto, AddItemInsertaUnaFilaConSusCeldasSeparadasPorTabuladores)
{
    GrillaTexto g(QStringLiteral("MSFlexGrid2"), 2, 3);
    g.SetTextMatrix(1, 0, QStringLiteral("uno"));
    g.AddItem(QStringLiteral("a\tb\tc\td"));
    g.AddItem(QStringLiteral("x"), 1);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(1, 1), QString());
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("uno"));
    EXPECT_EQ(g.TextMatrix(3, 2), QStringLiteral("c"));
    try {
        g.AddItem(QStringLiteral("y"), 9);
        ADD_FAILURE() << "sin error";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 381);
    }
}
