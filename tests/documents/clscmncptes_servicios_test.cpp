// The grid services a document window asks of the document class: line
// limits, item counts, the status bar, painting, finding codes, fractions.

#include "entorno_grillas.h"
#include "documents/barra_estado.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "platform/vb/error.h"

#include <QStringList>
#include <memory>

// Drives ClsCmnCptes with in-memory grids and a fake status bar, then checks return values, output
// arguments and what was written back to grid or bar. The Servicios fixture loads two line-limit
// rows for one document type, and the Lineas cases run against them. Grids come from one helper
// that puts a heading in row 0 and a numbered code in column 0 of each later row, so tests only
// overwrite the cells that matter. Output variables often start at an impossible value such as -1,
// so that an untouched output can be told from a written one.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

namespace Col = ColArticulos;

// A status bar whose panels have the given keys.
class BarraPrueba : public BarraEstado {
public:
    // textos_ takes its size from the member claves_, as the parameter has already been moved
    // from. This works because claves_ is declared first and so is initialised first; swapping the
    // two declarations would break it.
    explicit BarraPrueba(QStringList claves) : claves_(std::move(claves)), textos_(claves_.size()) {}
    long CantidadPaneles() const override { return long(claves_.size()); }
    QString ClavePanel(long i) const override { return claves_.at(Indice(i)); }
    QString TextoPanel(long i) const override { return textos_.at(Indice(i)); }
    void SetTextoPanel(long i, const QString& texto) override { textos_[Indice(i)] = texto; }

private:
    // Turns the 1-based panel number of the interface into a 0-based list index. Numbers below 1
    // or past the last panel raise error 35600, which the tests for missing panels rely on.
    qsizetype Indice(long i) const
    {
        if (i < 1 || i > claves_.size())
            vb::Raise(35600);
        return i - 1;
    }
    QStringList claves_;
    QStringList textos_;
};

// A grid of `filas` data rows whose codes are `codigo` + number.
std::unique_ptr<GrillaTexto> Grilla(long filas, const QString& codigo = QStringLiteral("A"), long columnas = 10)
{
    // One row more than asked for, because row 0 holds the heading. Grilla(3) has rows 0 to 3 with
    // the codes A1, A2 and A3 in rows 1 to 3.
    auto g = std::make_unique<GrillaTexto>(QStringLiteral("MSFlexGrid"), filas + 1, columnas);
    g->SetTextMatrix(0, 0, QStringLiteral("Codigo"));
    for (long f = 1; f <= filas; ++f)
        g->SetTextMatrix(f, 0, codigo + QString::number(f));
    return g;
}

class Servicios : public PruebaGrillas {
protected:
    void SetUp() override
    {
        // Must run first: the inserts below go through base_, which the parent fixture provides.
        PruebaGrillas::SetUp();
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', 20)"));
        // Same type and letter with a lower limit. The cases expect 20, so neither this 5 nor the
        // sum 25 may be taken.
        base_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, CANTLINEAS) VALUES ('FC', 'A', 5)"));
    }

    ClsCmnCptes cptes_;
};

// ------------------------------------------------------------ line limit

struct CasoLineas {
    const char* nombre;
    const char* tc;
    bool electronica;
    bool anteriores;
    // Goes in through the same argument that brings the limit back, so the call may replace it.
    qint16 lineasDadas;
    // Lines about to be added to those already filled.
    qint32 agregar;
    bool cabe;
    qint16 lineas;
    qint16 usadas;  // -1: untouched
};

void PrintTo(const CasoLineas& c, std::ostream* os) { *os << c.nombre; }

class Lineas : public Servicios, public ::testing::WithParamInterface<CasoLineas> {};

TEST_P(Lineas, CabenONo)
{
    const CasoLineas& c = GetParam();
    // 18 filled lines over the three grids, and a blank one that does not count.
    auto tareas = Grilla(5);
    auto articulos = Grilla(11);
    // Blanks out the code A11, leaving 10 articles: 5 + 10 + 3 = 18 filled lines.
    articulos->SetTextMatrix(11, 0, QStringLiteral("   "));
    auto otros = Grilla(3);
    cptes_.esElectronica = c.electronica;
    qint16 lineas = c.lineasDadas;
    qint16 usadas = -1;
    EXPECT_EQ(cptes_.ValidaCantidadLineasCpte(QString::fromUtf8(c.tc), QStringLiteral("A"), tareas.get(),
                                              articulos.get(), otros.get(), lineas, usadas, c.agregar, c.anteriores),
              c.cabe);
    EXPECT_EQ(lineas, c.lineas);
    EXPECT_EQ(usadas, c.usadas);
}

// With 18 lines used and a limit of 20, adding 2 gives exactly 20 and fits, while 3 gives 21 and
// is refused, still reporting 20 and 18. No limit comes back as 0, even when 7 was passed in, and
// the used count is then left untouched. With the last flag set the limit given is used instead of
// the table's: 19 admits 18 + 1, and 0 means no limit. A type with an apostrophe simply finds no
// row.
INSTANTIATE_TEST_SUITE_P(
    Servicios, Lineas,
    ::testing::Values(CasoLineas{"caben_dos_mas", "FC", false, false, 0, 2, true, 20, 18},
                      CasoLineas{"no_caben_tres_mas", "FC", false, false, 0, 3, false, 20, 18},
                      CasoLineas{"electronico_sin_limite", "FC", true, false, 7, 99, true, 0, -1},
                      CasoLineas{"sin_fila_sin_limite", "RM", false, false, 7, 99, true, 0, -1},
                      CasoLineas{"anteriores_sin_leer_la_tabla", "FC", false, true, 0, 99, true, 0, -1},
                      CasoLineas{"anteriores_con_limite_propio", "FC", false, true, 19, 1, true, 19, 18},
                      CasoLineas{"apostrofe_en_el_tipo", "F'C", false, false, 7, 99, true, 0, -1}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Null grids count as zero lines, so 0 + 20 just reaches the limit of 20. The used count is
// written as 0 here, unlike in the cases without a limit.
TEST_F(Servicios, LineasSinGrillas)
{
    qint16 lineas = 0;
    qint16 usadas = -1;
    EXPECT_TRUE(cptes_.ValidaCantidadLineasCpte(QStringLiteral("FC"), QStringLiteral("A"), nullptr, nullptr, nullptr,
                                                lineas, usadas, 20, false));
    EXPECT_EQ(usadas, 0);
}

// ------------------------------------------------------------ counts

TEST_F(Servicios, CuentaItems)
{
    auto tareas = Grilla(2);
    auto articulos = Grilla(3, QStringLiteral("A"), Col::NumeroColumnas);
    articulos->SetTextMatrix(1, Col::Cantidad, QStringLiteral("1,5"));
    articulos->SetTextMatrix(2, Col::Cantidad, QStringLiteral("2"));
    // Without a code row 3 is not an item, so its quantity of 100 must stay out: the units are 1,5
    // + 2 = 3,5.
    articulos->SetTextMatrix(3, 0, QString());
    articulos->SetTextMatrix(3, Col::Cantidad, QStringLiteral("100"));
    qint32 t = -1, a = -1, o = -1;
    double unidades = -1;
    // The result is the sum of the three counts, 2 + 2 + 0. The null grid still gets its count set
    // to 0 instead of keeping the -1.
    EXPECT_EQ(cptes_.CuentaItems(tareas.get(), articulos.get(), nullptr, t, a, o, unidades), 4);
    EXPECT_EQ(t, 2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(o, 0);
    EXPECT_DOUBLE_EQ(unidades, 3.5);
}

// ------------------------------------------------------------ status bar

TEST_F(Servicios, DetalleDeArticuloYStock)
{
    auto g = Grilla(2, QStringLiteral("A"), Col::NumeroColumnas);
    g->SetTextMatrix(2, 0, QStringLiteral(" 1001 "));
    g->SetTextMatrix(2, 1, QStringLiteral(" CEMENTO "));
    g->SetTextMatrix(2, Col::AuxStockDisponible, QStringLiteral("12,5"));
    // The detail is read from the grid's current row, so this choice decides which article is
    // shown.
    g->SetRow(2);
    BarraPrueba barra({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("STOCK")});
    // The last argument is the panel for the code and description; the stock goes to the panel
    // whose key is STOCK, here the third. The blanks around both texts are trimmed.
    cptes_.MuestraDetalleArticulos(*g, barra, 2);
    EXPECT_EQ(barra.TextoPanel(2), QStringLiteral("1001 - CEMENTO"));
    EXPECT_EQ(barra.TextoPanel(3), QStringLiteral("Stock: 12,5"));

    BarraPrueba sinStock({QStringLiteral("a")});
    // Panel 9 does not exist and no panel has the STOCK key. The bar raises 35600, yet nothing
    // reaches the caller and panel 1 stays empty.
    cptes_.MuestraDetalleArticulos(*g, sinStock, 9);  // errors pass over
    EXPECT_EQ(sinStock.TextoPanel(1), QString());
}

TEST_F(Servicios, DetalleDeTareaYConceptoEnElPanel4)
{
    auto g = Grilla(1);
    g->SetTextMatrix(1, 1, QStringLiteral("ARMADO "));
    g->SetRow(1);
    BarraPrueba barra({"1", "2", "3", "4"});
    cptes_.MuestraDetalleTareas(*g, barra);
    EXPECT_EQ(barra.TextoPanel(4), QStringLiteral("A1 - ARMADO"));
    // Writes the code alone into the same panel, replacing the task's text, although the row has a
    // description.
    cptes_.MuestraDetalleOtrosConceptos(*g, barra);
    EXPECT_EQ(barra.TextoPanel(4), QStringLiteral("A1"));

    BarraPrueba corta({"1"});
    // With no panel 4 the bar's error does reach the caller here, unlike with the articles'
    // detail.
    EXPECT_THROW(cptes_.MuestraDetalleTareas(*g, corta), vb::ErrorVB);
}

// ------------------------------------------------------------ painting

TEST_F(Servicios, PintarFilaYColumna)
{
    auto g = Grilla(3, QStringLiteral("A"), 4);
    g->SetRow(1);
    g->SetCol(2);
    cptes_.PintarFila(3, *g, 0xC0FFFF);
    for (long c = 0; c < 4; ++c)
        EXPECT_EQ(g->ColorFondo(3, c), 0xC0FFFF);
    // Painting a row puts the current column back to 2 but leaves the current row on the painted
    // one, 3 instead of 1.
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 3);

    // Bounds of -1 and -1 stand for the whole column, heading included. This time the row is kept
    // and the column stays on the painted one.
    cptes_.PintarColuma(1, *g, -1, -1, 0xFF0000);
    for (long f = 0; f < 4; ++f)
        EXPECT_EQ(g->ColorFondo(f, 1), 0xFF0000);
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(g->Col(), 1);

    cptes_.PintarColuma(3, *g, 2, 2, 0xC0E0FF);
    EXPECT_EQ(g->ColorFondo(2, 3), 0xC0E0FF);
    // Row 1 is checked because row 3 already has a colour in this column from PintarFila.
    EXPECT_FALSE(g->TieneColorFondo(1, 3));
}

// ------------------------------------------------------------ codes

TEST_F(Servicios, ExisteEnGridConLaCabecera)
{
    auto g = Grilla(2);
    g->SetTextMatrix(2, 0, QStringLiteral("   "));
    EXPECT_TRUE(cptes_.ExisteEnGrid(*g, QStringLiteral(" a1")));
    // The heading row is searched too, so its own text counts as found. Blanks and letter case are
    // ignored in the comparison.
    EXPECT_TRUE(cptes_.ExisteEnGrid(*g, QStringLiteral("codigo")));
    EXPECT_FALSE(cptes_.ExisteEnGrid(*g, QStringLiteral("A2")));
}

TEST_F(Servicios, Repetidos)
{
    auto g = Grilla(3);
    g->SetTextMatrix(3, 0, QStringLiteral("a1 "));
    qint32 encontrada = -7;
    // Row 1 is the line being edited and is skipped, so the match is row 3, where "a1 " equals A1
    // once trimmed and compared without case. Skipping row 0 instead finds row 1 first.
    EXPECT_TRUE(cptes_.ArticuloRepetido(*g, QStringLiteral("A1"), 1, encontrada));
    EXPECT_EQ(encontrada, 3);
    EXPECT_TRUE(cptes_.TareaRepetida(*g, QStringLiteral("A1"), 0, encontrada));
    EXPECT_EQ(encontrada, 1);
    encontrada = -7;
    // Unlike ExisteEnGrid, the heading is not searched, even when the row to skip is -1. A failed
    // search leaves the output row as it was.
    EXPECT_FALSE(cptes_.OtrosConceptosRepetidos(*g, QStringLiteral("Codigo"), -1, encontrada));
    EXPECT_EQ(encontrada, -7);
}

// ------------------------------------------------------------ fractions

TEST_F(Servicios, NumeroEsFraccion)
{
    EXPECT_TRUE(cptes_.NumeroEsFraccion(vb::Variant(2.5)));
    EXPECT_FALSE(cptes_.NumeroEsFraccion(vb::Variant(3)));
    EXPECT_TRUE(cptes_.NumeroEsFraccion(vb::Variant(QStringLiteral("0,25"))));
    // The lowest value a signed 16-bit integer holds, so it converts without error; 40000 below is
    // past the top, 32767.
    EXPECT_FALSE(cptes_.NumeroEsFraccion(vb::Variant(QStringLiteral("-32768"))));
    // Caught by hand instead of with EXPECT_THROW because the error number must be checked as well
    // as the type.
    try {
        cptes_.NumeroEsFraccion(vb::Variant(40000));
        ADD_FAILURE() << "no overflow";
    } catch (const vb::ErrorVB& e) {
        EXPECT_EQ(e.Number, 6);
    }
}

} // namespace
