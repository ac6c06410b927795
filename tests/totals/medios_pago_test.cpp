// The payment grid's layout and its duplicate cheque check.
#include "prueba_ventana_totales.h"

#include "documents/grilla_texto.h"
#include "documents/medidor_texto.h"
#include "totals/mod_medios_de_pago.h"

namespace {

// 100 twips per character.
class Cien : public MedidorTexto {
public:
    long TextWidth(const QString& texto) const override { return 100 * long(texto.size()); }
};

} // namespace

TEST(InicializaGridsMP, LaysTheGridOutWithNarrowOrWideColumns)
{
    const struct {
        long ancho;
        long banco;
        long codigoBanco;
        long numero;
    } casos[] = {{8000, 400, 400, 500}, {8001, 1600, 600, 800}};
    for (const auto& c : casos) {
        GrillaTexto g(QStringLiteral("MSFlexGrid2"), 11, 7);
        g.SetWidth(c.ancho);
        g.SetTextMatrix(1, 0, QStringLiteral("EF"));
        g.SetTextMatrix(5, 3, QStringLiteral("resto"));
        InicializaGridsMP(g, Cien());
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(g.Cols(), 18);
        EXPECT_EQ(g.TextMatrix(1, 0), QString());
        EXPECT_EQ(g.ColWidth(3), c.banco) << c.ancho;
        EXPECT_EQ(g.ColWidth(2), c.codigoBanco) << c.ancho;
        EXPECT_EQ(g.ColWidth(5), c.numero) << c.ancho;
        EXPECT_EQ(g.ColWidth(12), 2100);
        EXPECT_EQ(g.ColWidth(1), 2300);
        for (long oculta : {9, 10, 11, 13, 14, 15, 16, 17})
            EXPECT_EQ(g.ColWidth(oculta), 0) << oculta;
    }
    GrillaTexto g;
    InicializaGridsMP(g, Cien());
    const char* const cabeceras[] = {"Cpte", "Descripción", "Cod.Bco.", "Banco", "Serie", "Numero",
                                     "Vencimiento", "Importe", "Clearing", "SocioNro", "CuponNro", "Cuotas",
                                     "Autorizacion/Bco.Destino", "Observaciones", "AuxCuentaOrigen",
                                     "AuxMedioDePago", "Moneda", "Cotizacion"};
    for (long c = 0; c < 18; ++c)
        EXPECT_EQ(g.TextMatrix(0, c), QString::fromUtf8(cabeceras[c])) << c;
}

class ChequeDuplicado : public PruebaVentanaTotales {
protected:
    // Rows of bank, series and number from row 1; the current row is the last.
    void Filas(std::initializer_list<std::array<const char*, 3>> filas)
    {
        GrillaTexto& g = v().MSFlexGrid2();
        g.SetRows(long(filas.size()) + 1);
        g.SetCols(18);
        long f = 1;
        for (const auto& fila : filas) {
            g.SetTextMatrix(f, 2, QString::fromLatin1(fila[0]));
            g.SetTextMatrix(f, 4, QString::fromLatin1(fila[1]));
            g.SetTextMatrix(f, 5, QString::fromLatin1(fila[2]));
            ++f;
        }
        g.SetRow(g.Rows() - 1);
    }
    bool Duplicado(const char* banco, const char* serie, const char* numero, qint16& fila)
    {
        return v().PagoCpteMPDuplicado(QStringLiteral("CH"), QString::fromLatin1(banco), QString::fromLatin1(serie),
                                       QString::fromLatin1(numero), fila);
    }
};

TEST_F(ChequeDuplicado, PartsAreComparedEachOnItsOwn)
{
    Filas({{"12", "34", "5"}, {"1", "234", "5"}});
    qint16 fila = -1;
    EXPECT_FALSE(Duplicado("1", "234", "5", fila));
    EXPECT_EQ(fila, -1);
}

TEST_F(ChequeDuplicado, SeriesIgnoreCaseAndBlanksAround)
{
    Filas({{"1", "B", "7"}, {" 1 ", "A", "7"}, {"1", "a", "7"}});
    qint16 fila = -1;
    EXPECT_TRUE(Duplicado("1", "a ", "7", fila));
    EXPECT_EQ(fila, 2);
}

TEST_F(ChequeDuplicado, AnEmptyChequeIsNoDuplicateAndTheCurrentRowDoesNotCount)
{
    Filas({{"", "", ""}, {"", "", ""}});
    qint16 fila = -1;
    EXPECT_FALSE(Duplicado("", " ", "", fila));
    Filas({{"3", "C", "9"}});
    EXPECT_FALSE(Duplicado("3", "C", "9", fila));
    EXPECT_EQ(fila, -1);
}
