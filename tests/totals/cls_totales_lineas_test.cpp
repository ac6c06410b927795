// clsTotales line totals on the demo database (Spanish locale, two
// decimals, VAT 21): a task row, an other-concepts row, an article row.
#include "prueba_totales.h"

#include "common/formatos.h"
#include "documents/grilla_texto.h"

namespace {

// A grid of one data row with the given cells.
GrillaTexto Fila(long columnas, std::initializer_list<std::pair<long, const char*>> celdas)
{
    // Two rows, because row 0 is the heading and the data goes in row 1, the row that the tests
    // pass to the totalling methods.
    GrillaTexto g(QStringLiteral("MSFlexGrid"), 2, columnas);
    for (const auto& [columna, texto] : celdas)
        g.SetTextMatrix(1, columna, QString::fromLatin1(texto));
    return g;
}

} // namespace

// Fixes what the expected texts depend on, two decimals and a rate of 21, and puts the shared
// decimals source back after each test.
class LineasTotales : public PruebaTotales {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since creating a clsTotales reads settings from the
        // database.
        PruebaTotales::SetUp();
        // The source is shared by the whole program, so the old one is kept for TearDown;
        // otherwise the fixed two decimals would leak into later tests.
        decimalesAnteriores_ = fuentesFormatos().cantidadDecimales;
        fuentesFormatos().cantidadDecimales = [] { return QStringLiteral("2"); };
        t_ = std::make_unique<clsTotales>();
        t_->gAlicIVA = 21;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the object goes while the base fixture is still standing, and
        // the base is taken down last.
        t_.reset();
        fuentesFormatos().cantidadDecimales = decimalesAnteriores_;
        PruebaTotales::TearDown();
    }
    std::unique_ptr<clsTotales> t_;

private:
    std::function<QString()> decimalesAnteriores_;
};

// Column 2 holds the time, 6 the price without VAT, and the method fills 3 (unit amount), 4
// (total) and 5 (exempt mark). A time of 1:30 counts as 1.5 hours, so a B row gives 100 x 1.21 =
// 121,00 and 121 x 1.5 = 181,50. The letter is matched without regard to case or surrounding
// blanks, and an exempt task gets no VAT even on a B.
TEST_F(LineasTotales, ATaskRowByLetterAndExemption)
{
    const struct {
        const char* nombre;
        const char* tarea;
        const char* letra;
        const char* cantidad;
        const char* exento;
        const char* importe;
        const char* total;
    } casos[] = {
        {"B gravada", "VTA", "B", "1:30", "0", "121,00", "181,50"},
        {"b con blancos", "VTA", " b ", "1:30", "0", "121,00", "181,50"},
        {"A", "VTA", "A", "1:30", "0", "100,00", "150,00"},
        {"dos horas", "VTA", "A", "2", "0", "100,00", "200,00"},
        {"exenta", "FLE", "B", "1:30", "1", "100,00", "150,00"},
    };
    for (const auto& c : casos) {
        GrillaTexto g = Fila(24, {{2, c.cantidad}, {6, "100"}});
        t_->TotalizaLineaTareas(g, 1, QString::fromLatin1(c.letra), QString::fromLatin1(c.tarea));
        EXPECT_EQ(g.TextMatrix(1, 3), QString::fromLatin1(c.importe)) << c.nombre;
        EXPECT_EQ(g.TextMatrix(1, 4), QString::fromLatin1(c.total)) << c.nombre;
        EXPECT_EQ(g.TextMatrix(1, 5), QString::fromLatin1(c.exento)) << c.nombre;
        // The price without VAT is input and must keep its text, so that totalling the row again
        // does not add VAT on top of VAT.
        EXPECT_EQ(g.TextMatrix(1, 6), QStringLiteral("100")) << c.nombre;
    }
}

// A NULL in Exento counts as not exempt: the row is marked 0 and taxed, 100 to 121,00.
TEST_F(LineasTotales, AnUnsetExemptionIsTaxed)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_TAREAS SET Exento = NULL WHERE IDTAREA = 'VTA'"));
    GrillaTexto g = Fila(24, {{2, "1"}, {6, "100"}});
    t_->TotalizaLineaTareas(g, 1, QStringLiteral("B"), QStringLiteral("VTA"));
    EXPECT_EQ(g.TextMatrix(1, 5), QStringLiteral("0"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("121,00"));
}

// With the last argument true, the total comes from the row alone: time 2 x amount 50 from column
// 3 = 100,00. The odd values in columns 5 and 6 show that neither is used or rewritten.
TEST_F(LineasTotales, ATaskTotalFinalReadsNoTable)
{
    // With the table gone, a lookup of the task could not succeed.
    base_->ejecuta(QStringLiteral("DROP TABLE V_TA_TAREAS"));
    GrillaTexto g = Fila(24, {{2, "2"}, {3, "50"}, {5, "x"}, {6, "7"}});
    t_->TotalizaLineaTareas(g, 1, QStringLiteral("B"), QStringLiteral("VTA"), true);
    EXPECT_EQ(g.TextMatrix(1, 4), QStringLiteral("100,00"));
    EXPECT_EQ(g.TextMatrix(1, 3), QStringLiteral("50"));
    EXPECT_EQ(g.TextMatrix(1, 5), QStringLiteral("x"));
    EXPECT_EQ(g.TextMatrix(1, 6), QStringLiteral("7"));
}

// Column 6 carries the row's own rate: empty takes the 21 in force (50 to 60,50), 10,5 gives
// 55,25, and -1 means no VAT rather than a negative rate, which would give 49,50. The exempt
// argument also leaves the amount at 50,00.
TEST_F(LineasTotales, OtherConceptsWithTheirOwnRate)
{
    const struct {
        const char* marca;
        bool exento;
        const char* importe;
    } casos[] = {{"", false, "60,50"}, {"10,5", false, "55,25"}, {"-1", false, "50,00"},
                 {"", true, "50,00"}};
    for (const auto& c : casos) {
        GrillaTexto g = Fila(7, {{1, "50"}, {6, c.marca}});
        t_->TotalizaLineaOtrosConceptos(g, 1, QStringLiteral("A"), false, false, c.exento);
        EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("50,00")) << c.marca;
        EXPECT_EQ(g.TextMatrix(1, 2), QString::fromLatin1(c.importe)) << c.marca;
    }
    // With the fourth argument true the row is left as typed: column 1 is not reformatted and
    // column 2 stays empty.
    GrillaTexto g = Fila(7, {{1, "50"}});
    t_->TotalizaLineaOtrosConceptos(g, 1, QStringLiteral("A"), true);
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("50"));
    EXPECT_EQ(g.TextMatrix(1, 2), QString());
}

// Column 20 is the price without VAT, 14 the discount percentage, 8 the quantity and 36 the VAT
// rate. The unit price becomes 121,00, the discount 10 % of 3 x 121 = 36,3 and the total 363 -
// 36,3 = 326,7. Columns 17 and 32 are filled by the first call and must come out the same from the
// second.
TEST_F(LineasTotales, AnArticleRowWithVatAndDiscount)
{
    GrillaTexto g = Fila(120, {{20, "100"}, {14, "10"}, {8, "3"}, {12, "1"}, {36, "21"}});
    QString letra = QStringLiteral("B");
    t_->TotalizaLineaArticulos(g, 1, letra, QStringLiteral("A1"));
    const struct {
        long columna;
        const char* texto;
    } esperados[] = {{17, "121,00"}, {32, "36,3"}, {18, "326,7"}, {21, "326,7"}, {118, "326,7"}, {117, "0"}};
    for (const auto& e : esperados)
        EXPECT_EQ(g.TextMatrix(1, e.columna), QString::fromLatin1(e.texto)) << e.columna;

    // Totalled again with TotalFinal: the same figures from the row's cells.
    g.SetTextMatrix(1, 18, QString());
    g.SetTextMatrix(1, 21, QString());
    t_->TotalizaLineaArticulos(g, 1, letra, QStringLiteral("A1"), true);
    for (const auto& e : esperados)
        EXPECT_EQ(g.TextMatrix(1, e.columna), QString::fromLatin1(e.texto)) << "final " << e.columna;
    EXPECT_EQ(g.TextMatrix(1, 20), QStringLiteral("100"));
}

// Without a rate in column 36, an A row keeps VAT out of its price and total: 300 less 30 is 270.
// Column 30 still gets the discounted unit price with VAT at the rate in force, 100 x 0.9 x 1.21 =
// 108,9.
TEST_F(LineasTotales, AnArticleRowWithoutVatTakesTheRateInForceForItsVatPrice)
{
    GrillaTexto g = Fila(120, {{20, "100"}, {14, "10"}, {8, "3"}, {12, "1"}});
    QString letra = QStringLiteral("A");
    t_->TotalizaLineaArticulos(g, 1, letra, QStringLiteral("A1"));
    EXPECT_EQ(letra, QStringLiteral("A"));
    EXPECT_EQ(g.TextMatrix(1, 17), QStringLiteral("100,00"));
    EXPECT_EQ(g.TextMatrix(1, 20), QStringLiteral("100,00"));
    EXPECT_EQ(g.TextMatrix(1, 32), QStringLiteral("30"));
    EXPECT_EQ(g.TextMatrix(1, 18), QStringLiteral("270"));
    EXPECT_EQ(g.TextMatrix(1, 30), QStringLiteral("108,9"));
}

// The letter is passed by reference and the caller's C comes back as B, so VAT goes into the
// price. Internal taxes are given per unit in column 43: 2 x 3 = 6 in column 117. Column 21
// includes them and column 118 leaves them out.
TEST_F(LineasTotales, LetterCBecomesBAndInternalTaxesSplit)
{
    GrillaTexto g = Fila(120, {{20, "10"}, {8, "3"}, {12, "1"}, {43, "2"}});
    QString letra = QStringLiteral("C");
    t_->TotalizaLineaArticulos(g, 1, letra, QStringLiteral("A1"));
    EXPECT_EQ(letra, QStringLiteral("B"));
    EXPECT_EQ(g.TextMatrix(1, 117), QStringLiteral("6"));
    // 3 at 12,10 plus 6 of internal taxes.
    EXPECT_EQ(g.TextMatrix(1, 21), QStringLiteral("42,3"));
    EXPECT_EQ(g.TextMatrix(1, 118), QStringLiteral("36,3"));
}
