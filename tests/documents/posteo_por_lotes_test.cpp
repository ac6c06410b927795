// Rows split over lots, posted on the demo database with the perishable,
// lot-tracked cheese 3001 (lots L001 and L002 in deposit 1): every lot's
// balance before and after the document, and what must hold over every
// movement row it wrote.

#include "entorno_posteo.h"
#include "support/mensajes_guionados.h"

#include "platform/vexanor/cls_funciones.h"

#include <cmath>
#include <map>

// Lives in the global namespace, where argument-dependent lookup for QString searches; inside the
// unnamed one GoogleTest would not find it.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace posteo_prueba;

// Kilograms of the cheese by "deposit|lot" (deposit trimmed, no lot: "").
using Saldos = std::map<QString, double>;

// A line of the cheese as the loader fills it from a stored line: kilograms,
// weighable, perishable, asking for lots, with its lot list and the quantity
// of each lot beside it.
Fila Queso(const char* cantidad, const QString& lotes, const QString& cantidades = {}, const Fila& otras = {})
{
    const QString q = QString::fromUtf8(cantidad);
    // One figure serves the quantity in its unit, in the base unit and in the equivalent, since
    // the unit is KG with coefficient 1. AuxNroSerie carries the quantities of the lots listed in
    // AuxNroLote.
    Fila f{{Col::IdArticulo, QStringLiteral("3001")},    {Col::Descripcion, QStringLiteral("QUESO CREMOSO X KG")},
           {Col::IdUnidad, QStringLiteral("KG")},        {Col::IdUnidadBase, QStringLiteral("KG")},
           {Col::Cantidad, q},                           {Col::CantidadUD, q},
           {Col::IdUnidadEquiv, QStringLiteral("KG")},   {Col::CantidadEquiv, q},
           {Col::AuxCoeficiente, QStringLiteral("1")},   {Col::pesable, QStringLiteral("-1")},
           {Col::Auxesperecedero, QStringLiteral("-1")}, {Col::AuxPidelote, QStringLiteral("-1")},
           {Col::AuxPideSerie, QStringLiteral("0")},     {Col::AuxPideTalle, QStringLiteral("0")},
           {Col::AuxNroLote, lotes},                     {Col::AuxNroSerie, cantidades}};
    // Applied last, so a case can replace a default, as the one in boxes does with unit,
    // coefficient and CantidadUD.
    for (const auto& [columna, texto] : otras)
        f[columna] = texto;
    return f;
}

struct CasoLotes {
    const char* nombre;
    Llamada llamada;
    std::vector<Fila> filas;
    // Keyed like Saldos, in kilograms: positive goes in, negative goes out.
    Saldos cambios;           // what each lot gains or loses
    // Lots of 2 and 2 on a line of 5 are refused, and so are two lots without quantities on a line
    // of 5.
    bool rechazado = false;   // refused whole: nothing posted
};

void PrintTo(const CasoLotes& c, std::ostream* os) { *os << c.nombre; }

class PosteoPorLotes : public PosteoStockPrueba, public ::testing::WithParamInterface<CasoLotes> {
protected:
    Saldos SaldosQueso()
    {
        Saldos saldos;
        for (const QString& fila : base_->filas(QStringLiteral(
                 "SELECT IdDeposito, NroLote, CANTIDAD FROM STK_SERIES_Y_LOTES WHERE IdArticulo = '3001'"))) {
            const QStringList c = fila.split(u'\t');
            // A row without lot arrives as the text NULL; it becomes the empty name, so "1|" is
            // the key in deposit 1.
            const QString lote = c[1] == QLatin1String("NULL") ? QString() : c[1].trimmed();
            // Rows that share deposit and lot are summed, not overwritten.
            saldos[c[0].trimmed() + QStringLiteral("|") + lote] += c[2].toDouble();
        }
        return SinCeros(saldos);
    }
    // A lot brought to zero and a lot with no row mean the same, and sums of decimals can leave
    // tiny remainders; dropping what is below 0.00005 makes both compare equal.
    static Saldos SinCeros(Saldos saldos)
    {
        std::erase_if(saldos, [](const auto& s) { return std::abs(s.second) < 0.00005; });
        return saldos;
    }
};

// Balances are read first, then the document is run, which adds to the batch in l.sqlTemp. A
// refused case must change nothing and ends early. An accepted one runs the batch and is checked
// twice: by the balance of each lot, and by the sums over the movement rows written.
TEST_P(PosteoPorLotes, CadaLoteRecibeSuCantidadYLasPartesSumanLaLinea)
{
    const CasoLotes& c = GetParam();
    const Saldos antes = SaldosQueso();
    const long movimientosAntes = Movimientos();
    auto g = Grilla(c.filas);
    ClsCmnCptes cptes;
    Llamada l = c.llamada;
    // A known starting batch, so that a refusal can be seen to give it back unchanged.
    l.sqlTemp = kCR;
    // A refusal shows a message, whose answer has to be queued before the run.
    if (c.rechazado)
        mensajes.responde(vb::vbOK);
    l.corre(cptes, *g);

    if (c.rechazado) {
        EXPECT_TRUE(l.hayError);
        EXPECT_EQ(l.sqlTemp, kCR) << "the batch comes back as it went in";
        ASSERT_EQ(mensajes.mensajes().size(), 1);
        EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("linea 1 (3001 QUESO CREMOSO X KG)")))
            << mensajes.mensajes()[0].texto.toStdString();
        EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
        EXPECT_EQ(Movimientos(), movimientosAntes);
        EXPECT_EQ(SaldosQueso(), antes);
        return;
    }
    ASSERT_FALSE(l.hayError);
    // Until the batch runs, the movements are just text in it.
    CorreLote(l.sqlTemp);

    Saldos esperados = antes;
    for (const auto& [lote, cambio] : c.cambios)
        esperados[lote] += cambio;
    EXPECT_EQ(SaldosQueso(), SinCeros(esperados));

    // Over every movement row of the document: no lot name holds "|", and
    // each pass moves exactly the lines' quantity, in units and in kilograms.
    double lineas = 0, lineasUD = 0;
    // Quantities are text with a decimal comma: lines of 5 and 1,5 add up to 6.5.
    for (const Fila& f : c.filas) {
        lineas += gFunciones->ValorDoble(f.at(Col::Cantidad));
        lineasUD += gFunciones->ValorDoble(f.at(Col::CantidadUD));
    }
    const QStringList filas = base_->filas(
        QStringLiteral("SELECT NroLote, Cantidad, CantidadUD FROM V_MV_STOCK WHERE TC = '%1' AND IdComprobante = '%2'")
            .arg(l.tc, kSuc));
    ASSERT_FALSE(filas.isEmpty());
    double entradas = 0, salidas = 0, entradasUD = 0, salidasUD = 0;
    for (const QString& fila : filas) {
        const QStringList col = fila.split(u'\t');
        EXPECT_FALSE(col[0].contains(u'|')) << fila.toStdString();
        // The sign tells the direction: above zero is stock coming in, the rest is going out.
        const double q = col[1].toDouble();
        const double ud = col[2].toDouble();
        (q > 0 ? entradas : salidas) += q;
        (ud > 0 ? entradasUD : salidasUD) += ud;
    }
    // A transfer writes both passes, IR and NC bring stock in, and the other type used here, RM,
    // takes it out. For the transfer of 4 and 1 the rows must sum 5 in and 5 out.
    const bool entra = l.transferencia || l.tc == QLatin1String("IR") || l.tc == QLatin1String("NC");
    const bool sale = l.transferencia || !entra;
    EXPECT_DOUBLE_EQ(entradas, entra ? lineas : 0);
    EXPECT_DOUBLE_EQ(-salidas, sale ? lineas : 0);
    EXPECT_DOUBLE_EQ(entradasUD, entra ? lineasUD : 0);
    // For the two boxes of 3,5 kg, Cantidad adds up to 2 going out and CantidadUD to 7.
    EXPECT_DOUBLE_EQ(-salidasUD, sale ? lineasUD : 0);
}

const QString kL001 = Lista({"L001"});
const QString kL001L002 = Lista({"L001", "L002"});
const QString kL1L2 = Lista({"L1", "L2"});

// Three names with no quantities on a line of 3 mean one unit each, and l1 is the same lot as L1,
// so L1 gets 2 and L2 gets 1. In the receipt with 77, the first line keeps its own lots and the
// 1,5 without lot goes to 77. In boxes, each lot gives one box, 1 x 3.5 kg. The empty third
// element of the RM list has quantity 0 and moves nothing.
INSTANTIATE_TEST_SUITE_P(
    Queso, PosteoPorLotes,
    ::testing::Values(
        CasoLotes{"nota_de_credito_un_lote", De("NC"), {Queso("2", kL001, Lista({"2"}))}, {{"1|L001", 2}}},
        CasoLotes{"nota_de_credito_un_lote_sin_cantidades", De("NC"), {Queso("2", kL001)}, {{"1|L001", 2}}},
        CasoLotes{"nota_de_credito_dos_lotes", De("NC"), {Queso("4", kL001L002, Lista({"1", "3"}))},
                  {{"1|L001", 1}, {"1|L002", 3}}},
        CasoLotes{"recepcion_2_y_3", De("IR"), {Queso("5", kL1L2, Lista({"2", "3"}))}, {{"1|L1", 2}, {"1|L2", 3}}},
        CasoLotes{"recepcion_2_y_2", De("IR"), {Queso("4", kL1L2, Lista({"2", "2"}))}, {{"1|L1", 2}, {"1|L2", 2}}},
        CasoLotes{"recepcion_con_lote_fijo", De("IR", "77"),
                  {Queso("5", kL1L2, Lista({"2", "3"})), Queso("1,5", QString())},
                  {{"1|L1", 2}, {"1|L2", 3}, {"1|77", 1.5}}},
        CasoLotes{"recepcion_un_lote_por_unidad", De("IR"), {Queso("3", Lista({"L1", "L2", "l1"}))},
                  {{"1|L1", 2}, {"1|L2", 1}}},
        CasoLotes{"transferencia_4_y_1", Transferencia(), {Queso("5", kL001L002, Lista({"4", "1"}))},
                  {{"1|L001", -4}, {"1|L002", -1}, {"2|L001", 4}, {"2|L002", 1}}},
        CasoLotes{"remito_de_lotes_con_su_serie_vacia", De("RM"),
                  {Queso("3", "|L001\xC3\xBF|L002\xC3\xBF|\xC3\xBF|", Lista({"1", "2", "0"}))},
                  {{"1|L001", -1}, {"1|L002", -2}}},
        CasoLotes{"remito_en_cajas_de_3_5_kg", De("RM"),
                  {Queso("2", kL001L002, Lista({"1", "1"}),
                         {{Col::IdUnidad, "CJ"}, {Col::AuxCoeficiente, "3,5"}, {Col::CantidadUD, "7"}})},
                  {{"1|L001", -3.5}, {"1|L002", -3.5}}},
        CasoLotes{"lotes_que_no_suman", De("IR"), {Queso("5", kL1L2, Lista({"2", "2"}))}, {}, true},
        CasoLotes{"varios_lotes_sin_cantidades", De("NC"), {Queso("5", kL001L002)}, {}, true},
        CasoLotes{"transferencia_que_no_suma", Transferencia(), {Queso("5", kL001L002, Lista({"4", "4"}))}, {}, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A document refused for one line posts none of its lines, also when the
// rows would run at once; the message names the document and the line.
TEST_F(PosteoStockPrueba, UnaLineaQueNoSumaRechazaTodoElComprobante)
{
    const long antes = Movimientos();
    // The first line adds up, 2 for 2; the second has 2 + 2 = 4 against 5.
    auto g = Grilla({Queso("2", Lista({"L001"}), Lista({"2"})), Queso("5", Lista({"L1", "L2"}), Lista({"2", "2"}))});
    ClsCmnCptes cptes;
    Llamada l = De("IR");
    l.lote = false;
    mensajes.responde(vb::vbOK);
    l.corre(cptes, *g);
    EXPECT_TRUE(l.hayError);
    EXPECT_EQ(Movimientos(), antes);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].texto,
              QStringLiteral("Comprobante IR 000100000077X, linea 2 (3001 QUESO CREMOSO X KG): las cantidades de sus "
                             "lotes no suman la cantidad de la linea (5).\r\nNo se registro ningun movimiento de stock "
                             "del comprobante."));
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Operador"));
}

} // namespace
