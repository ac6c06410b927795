// The summary grid of a document window: the tab lines, the tasks total
// in hours and minutes, the detail lines by rubro, type or code, and the
// row colours.

#include "entorno_grillas.h"
#include "common/rutinas_comunes.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/tira_pestanas.h"

#include <QStringList>

// Fills three source grids and lets TotalizadorControl rebuild a summary grid from the tabs that
// are visible. Each visible tab adds one line with its caption, its count of filled rows and, for
// tasks and articles, a total; the articles' detail lines follow theirs, and a blank coloured row
// closes the grid. Tests hide the tabs they do not need, add rows through the helpers, call
// Calcula, and compare the summary as text from Lineas and as colours from Fondo. The grouping
// also leaves its entries in the global gTotalizador.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class TiraPrueba : public TiraPestanas {
public:
    // All tabs show by default; a test turns off those it does not want. Tabs are numbered 0 to 2,
    // in the order of the captions below.
    bool visibles[3] = {true, true, true};
    bool TabVisible(int tab) const override { return visibles[tab]; }
    QString TabCaption(int tab) const override
    {
        static const char* const nombres[] = {"Tareas", "Articulos", "Otros"};
        return QString::fromLatin1(nombres[tab]);
    }
};

class Totalizador : public PruebaGrillas {
protected:
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        // The constructors give these grids only two columns. They are widened here because the
        // helpers write to columns further right.
        tareas_.SetCols(ColTareas::NumeroColumnas);
        articulos_.SetCols(ColArticulos::AuxRubroArticulo + 1);
        otros_.SetCols(ColOtrosConceptos::NumeroColumnas);
        resumen_.SetCols(3);
        resumen_.SetRows(7);  // left over from an earlier call
    }

    void Tarea(const QString& codigo, const QString& horas)
    {
        // Rows are numbered from 0, so the row count before growing is the index of the new row.
        // The first one added lands in row 1, under the heading.
        const long fila = tareas_.Rows();
        tareas_.SetRows(fila + 1);
        tareas_.SetTextMatrix(fila, 0, codigo);
        tareas_.SetTextMatrix(fila, ColTareas::HorasEstimadas, horas);
    }
    void Articulo(const QString& codigo, const QString& cantidad, const QString& rubro, const QString& tipo = {})
    {
        const long fila = articulos_.Rows();
        articulos_.SetRows(fila + 1);
        articulos_.SetTextMatrix(fila, 0, codigo);
        articulos_.SetTextMatrix(fila, ColArticulos::Cantidad, cantidad);
        articulos_.SetTextMatrix(fila, ColArticulos::AuxRubroArticulo, rubro);
        articulos_.SetTextMatrix(fila, ColArticulos::AuxTipoArticulo, tipo);
    }
    // Groups by rubro unless told otherwise; with both flags false the grouping is by article
    // code.
    void Calcula(bool porRubro = true, bool porTipo = false)
    {
        cptes_.TotalizadorControl(tareas_, articulos_, otros_, resumen_, tira_, porRubro, porTipo);
    }
    // Each summary row below the header as "col0|col1|col2".
    QStringList Lineas() const
    {
        QStringList lineas;
        // Starts below the heading, so the first entry is row 1 of the grid and the blank closing
        // row reads "||".
        for (long f = 1; f < resumen_.Rows(); ++f)
            lineas << resumen_.TextMatrix(f, 0) + u'|' + resumen_.TextMatrix(f, 1) + u'|' + resumen_.TextMatrix(f, 2);
        return lineas;
    }
    long Fondo(long fila) const { return resumen_.ColorFondo(fila, 0); }

    ClsCmnCptes cptes_;
    GrillaTexto tareas_{QStringLiteral("MSFlexGrid1"), 1, 2};
    GrillaTexto articulos_{QStringLiteral("MSFlexGrid2"), 1, 2};
    GrillaTexto otros_{QStringLiteral("MSFlexGrid3"), 1, 2};
    GrillaTexto resumen_{QStringLiteral("MSFlexGrid4"), 2, 3};
    TiraPrueba tira_;
};

TEST_F(Totalizador, SinPestanasVisiblesQuedaLaCabeceraYUnaFilaAzul)
{
    tira_.visibles[0] = tira_.visibles[1] = tira_.visibles[2] = false;
    // A filled task on a hidden tab, to show that visibility and not content decides what is
    // summed.
    Tarea(QStringLiteral("T1"), QStringLiteral("1:00"));
    Calcula();
    // Down from the 7 rows set in SetUp: the summary is rebuilt, not added to.
    EXPECT_EQ(resumen_.Rows(), 2);
    EXPECT_EQ(Lineas(), QStringList{QStringLiteral("||")});
    EXPECT_EQ(Fondo(1), 0xFF0000);
}

TEST_F(Totalizador, LasTareasSumanHorasYMinutosSinLlevar)
{
    tira_.visibles[1] = tira_.visibles[2] = false;
    Tarea(QStringLiteral("T1"), QStringLiteral("1:30"));
    Tarea(QString(), QStringLiteral("9:00"));  // not filled: not counted
    Tarea(QStringLiteral("T2"), QStringLiteral("2:45"));
    Calcula();
    // Hours and minutes are added apart: 1:30 and 2:45 give 3 hours and 75 minutes, written 3:75
    // and not 4:15. The row without a code adds neither to the count nor its 9:00.
    EXPECT_EQ(Lineas(), (QStringList{QStringLiteral("Tareas|2|3:75"), QStringLiteral("||")}));
    EXPECT_EQ(Fondo(1), 0xC0FFFF);
    EXPECT_EQ(Fondo(2), 0xFF0000);
}

TEST_F(Totalizador, UnaTareaEnHorasDecimalesSeLeeEnHorasYMinutos)
{
    tira_.visibles[1] = tira_.visibles[2] = false;
    // A decimal point instead of a colon marks a fraction of an hour: 0.5 is 30 minutes.
    Tarea(QStringLiteral("T1"), QStringLiteral("1.5"));
    Calcula();
    EXPECT_EQ(Lineas().first(), QStringLiteral("Tareas|1|1:30"));
}

TEST_F(Totalizador, UnRubroQueDifiereEnMayusculasSumaEnUnaLinea)
{
    tira_.visibles[0] = tira_.visibles[2] = false;
    Articulo(QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("a1"));
    Articulo(QStringLiteral("1002"), QStringLiteral("3"), QStringLiteral("A1"));
    Calcula();
    // Both rubros fall in one group, which keeps the spelling met first, a1, and adds 2 + 3 = 5.
    // The empty key has its line ahead of the others even though no article lacks a rubro here.
    EXPECT_EQ(Lineas(), (QStringList{QStringLiteral("Articulos|2|5"), QStringLiteral("-||"),
                                     QStringLiteral("a1-||5"), QStringLiteral("||")}));
    EXPECT_EQ(Fondo(1), 0xC0FFFF);
    EXPECT_EQ(Fondo(2), 0xC0E0FF);
    EXPECT_EQ(Fondo(3), 0xC0E0FF);
    EXPECT_EQ(Fondo(4), 0xFF0000);
    // One entry for the empty key and one for a1, matching the two detail lines.
    ASSERT_EQ(gTotalizador.size(), 2u);
}

const auto NombreDelCaso = [](const auto& caso) { return std::string(caso.param.nombre); };

struct CasoAgrupacion {
    const char* nombre;
    bool porRubro;
    bool porTipo;
    // Only the lines between the tab's line and the closing blank row, which are the same in every
    // case and are added by the test.
    QStringList detalle;
};
void PrintTo(const CasoAgrupacion& c, std::ostream* os) { *os << c.nombre; }

class AgrupacionDetalle : public Totalizador, public ::testing::WithParamInterface<CasoAgrupacion> {};

TEST_P(AgrupacionDetalle, LineasDeDetalleDespuesDeLaClaveVacia)
{
    tira_.visibles[0] = tira_.visibles[2] = false;
    Articulo(QStringLiteral("1001"), QStringLiteral("2"), QStringLiteral("R1"), QStringLiteral("   1"));
    // Same type as the first article but no rubro, so grouping by rubro separates the two and
    // grouping by type joins them.
    Articulo(QStringLiteral("1002"), QStringLiteral("1,5"), QString(), QStringLiteral("   1"));
    Calcula(GetParam().porRubro, GetParam().porTipo);
    QStringList esperado{QStringLiteral("Articulos|2|3,5")};
    esperado << GetParam().detalle << QStringLiteral("||");
    EXPECT_EQ(Lineas(), esperado);
}

// By rubro, the article without one puts its 1,5 on the empty key. By type both share a group, 2 +
// 1,5 = 3,5, and the empty key has no quantity. When both flags are set the rubro wins.
INSTANTIATE_TEST_SUITE_P(
    Grupos, AgrupacionDetalle,
    ::testing::Values(
        CasoAgrupacion{"por_rubro", true, false, {"-||1,5", "R1-||2"}},
        CasoAgrupacion{"rubro_gana_al_tipo", true, true, {"-||1,5", "R1-||2"}},
        CasoAgrupacion{"por_tipo", false, true, {"-||", "1-DEL SUR||3,5"}},
        // No table describes an article code: the code alone.
        CasoAgrupacion{"por_codigo", false, false, {"-||", "1001-||2", "1002-||1,5"}}),
    NombreDelCaso);

TEST_F(Totalizador, SinArticulosNoHayDetalleYOtrosConceptosCuentaSusFilas)
{
    tira_.visibles[0] = false;
    // Three rows below the heading with the middle one left blank, so the count is 2. This tab's
    // line has no total.
    otros_.SetRows(4);
    otros_.SetTextMatrix(1, 0, QStringLiteral("FLETE"));
    otros_.SetTextMatrix(3, 0, QStringLiteral("SEGURO"));
    Calcula();
    // With no articles the tab's line still appears, as 0 and 0, but without detail, not even the
    // line of the empty key.
    EXPECT_EQ(Lineas(), (QStringList{QStringLiteral("Articulos|0|0"), QStringLiteral("Otros|2|"),
                                     QStringLiteral("||")}));
    EXPECT_EQ(Fondo(2), 0xC0FFFF);
    EXPECT_EQ(Fondo(3), 0xFF0000);
}


// The articles' quantities add up exactly and are written in plain digits
// with the workstation's decimal separator, whatever their size: never in
// exponent form, and the detail lines add up to the tab's line.
TEST_F(Totalizador, LasCantidadesSeSumanExactasYNuncaEnNotacionExponencial)
{
    // Twenty lines at the most a line's quantity holds, in two rubros.
    for (int i = 0; i < 20; ++i)
        Articulo(QStringLiteral("A%1").arg(i), QStringLiteral("99999999999999,9999"),
                 i % 2 ? QStringLiteral("R1") : QStringLiteral("R2"));
    // The smallest step, next to a total of 20 digits: a double could not hold both, so only exact
    // adding keeps the final 1. The groups come out in order of first use, so R2, which took i =
    // 0, precedes R1.
    Articulo(QStringLiteral("B"), QStringLiteral("0,0001"), QStringLiteral("R1"));
    tira_.visibles[0] = tira_.visibles[2] = false;
    Calcula();
    // 20 x 99999999999999,9999 + 0,0001 and the rubros' halves, by hand.
    EXPECT_EQ(Lineas().join(QLatin1Char('\n')).toStdString(),
              "Articulos|21|1999999999999999,9981\n-||\nR2-||999999999999999,999\nR1-||999999999999999,9991\n||");
    // Neither the caption nor the rubros contain a capital E, so one could only come from an
    // exponent.
    for (const QString& linea : Lineas())
        EXPECT_FALSE(linea.contains(QLatin1Char('E'))) << linea.toStdString();
}

} // namespace
