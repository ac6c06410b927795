// The consumption of components ("PE" movements) that a stock posting
// writes after its passes, on a fresh demo database: the kit 5001 is one
// 1002 and two 2001.

#include "entorno_grillas.h"
#include "common/guion_transaccion.h"
#include "data/campos_valores.h"
#include "data/estado_inicio.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "startup/configuracion_precargada.h"

#include <map>
#include <memory>
#include <vector>

namespace {

namespace Col = ColArticulos;

// Document numbers are fixed-width text: four digits of branch, eight of number and a letter, here
// 0001, 00000077 and X. ControlPE shows the same split in separate columns.
const QString kRM = QStringLiteral("000100000077X");

using Fila = std::map<long, QString>;

// Each row is a map from column to text, so a test names only the cells that matter to it.
std::unique_ptr<GrillaTexto> Grilla(const std::vector<Fila>& filas)
{
    return GrillaArticulosCon(filas);
}

Fila Kit(const char* cantidad, Fila otras = {})
{
    // A line of the kit with the cells an ordinary entry would fill in. Texts in `otras` are
    // written last and win over these, which is how a test replaces the description or adds a
    // flag.
    Fila f{{Col::IdArticulo, QStringLiteral("5001")},
           {Col::Descripcion, QStringLiteral("COMBO MATE: YERBA + 2 AGUAS")},
           {Col::IdUnidad, QStringLiteral("UN")},
           {Col::Cantidad, QString::fromLatin1(cantidad)}};
    for (const auto& [columna, texto] : otras)
        f[columna] = texto;
    return f;
}

// The arguments of one ActualizaStock call with the values of an ordinary delivery; a test changes
// only the fields it is about. `sqlTemp` and `hayError` are filled in by the call, so a fresh
// Llamada is needed for each posting whose text is to be looked at alone.
struct Llamada {
    QString tc = QStringLiteral("RM");
    QString cpte = kRM;
    QString deposito = QStringLiteral("1");
    QString destino;
    bool transferencia = false;
    QString cuenta = QStringLiteral("C0001");
    // True collects the consumption statements in `sqlTemp` for the caller to run later; false
    // writes them to the database during the call. The tests cover both, because the number is
    // confirmed at a different moment in each.
    bool lote = true;
    qint16 signoRemota = 0;
    // The batch text, with its statements separated by carriage returns. With `lote` on, no
    // consumption row is in the database until CorreLote has run it.
    QString sqlTemp;
    bool hayError = false;

    void corre(ClsCmnCptes& c, GrillaTexto& g)
    {
        QString motivo, tcOrigen, cpteOrigen, loteFijo;
        c.ActualizaStock(&g, tc, cpte, QStringLiteral("0"), QStringLiteral("14/12/2026"), deposito, destino, motivo,
                         tcOrigen, cpteOrigen, transferencia, cuenta, lote, sqlTemp, hayError, QStringLiteral("Null"),
                         loteFijo, {}, {}, signoRemota, false, QStringLiteral("   1"), 0, QStringLiteral("   1"),
                         vb::Moneda(1));
    }
};

// Adds to the stock fixture the ways to look at a consumption: its statements in the batch text,
// its rows in V_MV_STOCK, the "PE" counter and the control table. Together they show whether the
// rows and their number were saved as one.
class InsumosPrueba : public PruebaStock {
protected:
    // The statements of the batch text that write consumption rows.
    static QStringList Consumos(const QString& sqlTemp)
    {
        // Both conditions are needed: the posting also writes the document's own stock movements,
        // and only statements whose first value is 'PE' are consumptions. The match is on the
        // exact beginning of the INSERT, so a change in its column order empties this list.
        QStringList r;
        for (const QString& s : sqlTemp.split(QLatin1Char('\r')))
            if (s.startsWith(QLatin1String("INSERT INTO V_MV_STOCK(TC,IdComprobante,")) &&
                s.contains(QLatin1String("VALUES ('PE',")))
                r << s;
        return r;
    }
    // Runs a batch text as the trip save does: one transaction.
    qint32 CorreLote(const QString& sqlTemp)
    {
        // Gives 0 when the text ran, the database's own error number when it has one, and -1 for a
        // failure without a number. A failure can therefore never look like success, and a test
        // can ask for a specific error.
        bool huboError = false;
        qint32 nativo = 0;
        QString script, texto;
        GActualizarDatoScript(QStringList{sqlTemp}, huboError, nativo, false, false, script, texto, false);
        return huboError ? (nativo ? nativo : -1) : 0;
    }
    QStringList FilasPE(const QString& columnas = QStringLiteral(
                            "IdComprobante, Secuencia, IdDeposito, IdArticulo, Cantidad, CantidadUD, ControladoPor, "
                            "Tc_Origen, IdComprobante_Origen"))
    {
        // Sorted by number and sequence because the tests compare whole lists, and a query without
        // an order may return the rows in any.
        return base_->filas(QStringLiteral("SELECT ") + columnas +
                            QStringLiteral(" FROM V_MV_STOCK WHERE TC = 'PE' ORDER BY IdComprobante, Secuencia"));
    }
    QString ContadorPE()
    {
        // Despite the column's name, the value is the next number to be given out: it is 1 before
        // any consumption and 2 once 000100000001X has been saved.
        return base_->valor(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'PE'")).toString();
    }
    QStringList ControlPE()
    {
        // One row for each consumption number taken, with the number split into branch, number and
        // letter.
        return base_->filas(QStringLiteral("SELECT SUCURSAL, NUMERO, LETRA FROM V_MV_CTROL_CPTE WHERE TC = 'PE'"));
    }
};

// Three kits take 3 x 1 = 3 of article 1002 and 3 x 2 = 6 of 2001, both as negative quantities
// because the goods leave the deposit.
TEST_F(InsumosPrueba, SalidaDeUnKitEnLoteConsumeSusComponentes)
{
    auto g = Grilla({Kit("3")});
    ClsCmnCptes c;
    Llamada l;
    l.corre(c, *g);
    ASSERT_FALSE(l.hayError);

    const QStringList consumos = Consumos(l.sqlTemp);
    ASSERT_EQ(consumos.size(), 2);
    // The whole statement is compared so that a shifted column shows up. The deposit "1" is stored
    // padded to four characters, the sale price and amount are 0 while the cost is filled in, and
    // the last part links the row to its source: type and number of the delivery, and the kit 5001
    // in ControladoPor.
    EXPECT_EQ(consumos[0],
              QStringLiteral(
                  "INSERT INTO V_MV_STOCK(TC,IdComprobante,IdComplemento,Secuencia,Fecha,IdDeposito,IdArticulo,"
                  "Descripcion,IdUnidad,CantidadUd,IdUnidadBase,equiv_udbase,Cantidad,IdCaja,CuentaProveedor,"
                  "IdMotivoStock,PrecioVenta,Importe_S_iva,Costo,Tc_Origen,IdComprobante_Origen,ControladoPor,Unegocio,"
                  "ARTMONEDA,ARTCOTIZACION) VALUES ('PE','000100000001X',0,1,'14/12/2026','   1','1002','YERBA MATE 1 "
                  "KG','UN',-3,'UN',1,-3,'   1','C0001','   1',0,0,2200,'RM','000100000077X','5001','   1','   1',1)"));
    // The confirmation of the number follows the rows.
    const qsizetype fin = l.sqlTemp.indexOf(consumos[1]) + consumos[1].size();
    // Everything after the last consumption row. Checking how this remainder starts proves the
    // order: the counter moves to 2 only after the rows that use number 1.
    const QString confirmacion = l.sqlTemp.mid(fin);
    EXPECT_TRUE(confirmacion.startsWith(QLatin1String("\r UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 2 WHERE CODIGO = 'PE'")))
        << confirmacion.toStdString();
    EXPECT_TRUE(confirmacion.contains(QLatin1String("INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES "
                                                    "('PE','0001','00000001','X')")));

    // Nothing reached the database before the caller runs the text.
    EXPECT_EQ(FilasPE(), QStringList());
    // From here on the text is run, and the same facts are read back from the tables.
    ASSERT_EQ(CorreLote(l.sqlTemp), 0);
    EXPECT_EQ(FilasPE(), (QStringList{
                             "000100000001X\t1\t   1\t1002\t-3\t-3\t5001\tRM\t000100000077X",
                             "000100000001X\t2\t   1\t2001\t-6\t-6\t5001\tRM\t000100000077X",
                         }));
    EXPECT_EQ(ContadorPE(), QStringLiteral("2"));
    EXPECT_EQ(ControlPE(), QStringList{"0001\t00000001\tX"});
}

// The same delivery with the batch turned off: rows, counter and control record must already be in
// place when the call returns, and no consumption may be left in the text for the caller to run a
// second time.
TEST_F(InsumosPrueba, SalidaInmediataGrabaYConfirmaElNumero)
{
    auto g = Grilla({Kit("3")});
    ClsCmnCptes c;
    Llamada l;
    l.lote = false;
    l.corre(c, *g);
    ASSERT_FALSE(l.hayError);
    EXPECT_EQ(Consumos(l.sqlTemp), QStringList());
    EXPECT_EQ(FilasPE(QStringLiteral("IdComprobante, Secuencia, IdArticulo, Cantidad")),
              (QStringList{"000100000001X\t1\t1002\t-3", "000100000001X\t2\t2001\t-6"}));
    EXPECT_EQ(ContadorPE(), QStringLiteral("2"));
    EXPECT_EQ(ControlPE(), QStringList{"0001\t00000001\tX"});

    // The next posting, of another document, takes the next number.
    Llamada otra;
    otra.cpte = QStringLiteral("000100000078X");
    otra.lote = false;
    otra.corre(c, *g);
    // MAX works on this text column because the numbers are zero-filled to the same length, so
    // alphabetical order is also numeric order.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT MAX(IdComprobante) FROM V_MV_STOCK WHERE TC = 'PE'")).toString(),
              QStringLiteral("000100000002X"));
    EXPECT_EQ(ContadorPE(), QStringLiteral("3"));
}

TEST_F(InsumosPrueba, SalidaInmediataRechazadaNoDejaNada)
{
    // The article's own row of a kit by percentage carries a description the
    // column cannot hold: the database refuses it.
    mensajes.responde(vb::vbOK);
    // The flag -1 matters here: a kit by percentage also writes a row for the article itself, with
    // the description typed in the grid. The 120 characters reach the database through that row.
    auto g = Grilla({Kit("3", {{Col::Descripcion, QString(120, u'D')},
                               {Col::Aux_InsumosPorPorcentaje, QStringLiteral("-1")}})});
    ClsCmnCptes c;
    Llamada l;
    l.lote = false;
    l.corre(c, *g);
    // The failure is reported twice: to the caller through `hayError` and to the operator through
    // exactly one message.
    EXPECT_TRUE(l.hayError);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QLatin1String("truncated")));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al operador"));
    EXPECT_EQ(FilasPE(), QStringList());
    // The counter stays at 1, so the refused consumption does not use up a number and the next
    // posting can take it.
    EXPECT_EQ(ContadorPE(), QStringLiteral("1"));
    EXPECT_EQ(ControlPE(), QStringList());
}

// In a transfer each component leaves the source deposit and enters the destination, so two
// components make four rows: -3 and -6 in deposit 1, 3 and 6 in deposit 2.
TEST_F(InsumosPrueba, TransferenciaMueveLosComponentesConLaMercaderia)
{
    auto g = Grilla({Kit("3")});
    ClsCmnCptes c;
    Llamada l;
    l.tc = QStringLiteral("TR");
    l.transferencia = true;
    l.destino = QStringLiteral("2");
    l.corre(c, *g);
    ASSERT_FALSE(l.hayError);
    EXPECT_EQ(Consumos(l.sqlTemp).size(), 4);
    // The way out and the way in share one "PE" number, so the number is confirmed once and not
    // once per deposit.
    EXPECT_EQ(l.sqlTemp.count(QLatin1String("INSERT INTO V_MV_CTROL_CPTE")), 1);
    ASSERT_EQ(CorreLote(l.sqlTemp), 0);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IdDeposito, Cantidad FROM V_MV_STOCK WHERE TC = 'PE' AND "
                                          "IdArticulo = '2001' ORDER BY IdDeposito")),
              (QStringList{"   1\t-6", "   2\t6"}));
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(DISTINCT IdComprobante) FROM V_MV_STOCK WHERE TC = 'PE'")).toInt(),
              1);
    // Moving goods must not change the total stock: -3 - 6 + 3 + 6 = 0.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT SUM(Cantidad) FROM V_MV_STOCK WHERE TC = 'PE'")).toDouble(), 0);
    EXPECT_EQ(ContadorPE(), QStringLiteral("2"));
}

// Both texts are built before either is run, as when two stations save at the same moment. The
// counter is still 1 for both, so both carry 000100000001X.
TEST_F(InsumosPrueba, DosEstacionesConElMismoNumeroNoLoGrabanDosVeces)
{
    auto g = Grilla({Kit("3")});
    ClsCmnCptes c;
    Llamada primera;
    primera.corre(c, *g);
    Llamada segunda;
    // A different account marks the rows of the second posting, so that the check at the end can
    // tell whose rows were saved.
    segunda.cuenta = QStringLiteral("C0002");
    segunda.corre(c, *g);
    ASSERT_FALSE(primera.hayError);
    ASSERT_FALSE(segunda.hayError);
    ASSERT_EQ(Consumos(segunda.sqlTemp).size(), 2);
    EXPECT_TRUE(Consumos(segunda.sqlTemp)[0].contains(QLatin1String("'000100000001X'")));

    EXPECT_EQ(CorreLote(primera.sqlTemp), 0);
    // 2627 is SQL Server's error for a duplicate key. The text runs as one transaction, so the
    // refusal leaves no row of the second posting behind.
    EXPECT_EQ(CorreLote(segunda.sqlTemp), 2627);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT CuentaProveedor FROM V_MV_STOCK WHERE TC = 'PE'")),
              QStringList{"C0001"});
    EXPECT_EQ(ControlPE(), QStringList{"0001\t00000001\tX"});
}

struct CasoSinConsumo {
    const char* nombre;
    const char* tc;
    const char* ajuste;  // DescargaInsumosProduccion
    const char* fixture;
};

// Declared in the same namespace as the struct so that googletest finds it. Without it a failing
// case would be shown as raw bytes and not by its name.
void PrintTo(const CasoSinConsumo& c, std::ostream* os) { *os << c.nombre; }

class SinConsumo : public InsumosPrueba, public ::testing::WithParamInterface<CasoSinConsumo> {};

TEST_P(SinConsumo, NoEscribeFilasNiConfirmaNumero)
{
    const CasoSinConsumo& c = GetParam();
    // Two separate reasons suppress the consumption. The four document types do so with the
    // setting at "NO", so the type alone decides; an "RM", which normally consumes, is stopped by
    // the setting, written in two spellings to show that case does not matter.
    Configura(QStringLiteral("DescargaInsumosProduccion"), QString::fromLatin1(c.ajuste));
    if (c.fixture)
        base_->ejecuta(QString::fromLatin1(c.fixture));
    // The second line has quantity 0, next to a line of three kits that would consume in an
    // ordinary delivery.
    auto g = Grilla({Kit("3"), {{Col::IdArticulo, QStringLiteral("5001")}, {Col::Cantidad, QStringLiteral("0")}}});
    ClsCmnCptes c2;
    Llamada l;
    l.tc = QString::fromLatin1(c.tc);
    l.signoRemota = -1;
    l.corre(c2, *g);
    EXPECT_FALSE(l.hayError);
    EXPECT_EQ(Consumos(l.sqlTemp), QStringList());
    // With no rows to write, the text must not touch the counter's table either; otherwise numbers
    // without any movement would be used up.
    EXPECT_FALSE(l.sqlTemp.contains(QLatin1String("V_TA_CPTE")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SinConsumo,
    ::testing::Values(CasoSinConsumo{"orden_de_produccion", "OP", "NO", nullptr},
                      CasoSinConsumo{"SPL", "SPL", "NO", nullptr}, CasoSinConsumo{"AJP", "AJP", "NO", nullptr},
                      CasoSinConsumo{"AJN", "AJN", "NO", nullptr},
                      CasoSinConsumo{"descarga_en_minusculas", "RM", "si", nullptr},
                      CasoSinConsumo{"descarga_capitalizada", "RM", "Si", nullptr}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(InsumosPrueba, PorPorcentajeElArticuloVuelveYSusComponentesSalen)
{
    // For an article by percentage the component quantities are percentages of a base, here 30 and
    // 70, and not units per article.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) "
                                  "VALUES ('1001', '1002', 'UN', 30)"));
    base_->ejecuta(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) "
                                  "VALUES ('1001', '2001', 'UN', 70)"));
    // The -1 in Aux_InsumosPorPorcentaje turns the percentage on. The apostrophe in the
    // description also has to come through the generated SQL unharmed, since it is read back
    // below.
    const Fila porcentaje{{Col::IdArticulo, QStringLiteral("1001")},
                          {Col::Descripcion, QStringLiteral("ACEITE D'ORO")},
                          {Col::IdUnidad, QStringLiteral("UN")},
                          {Col::IdUnidadBase, QStringLiteral("UN")},
                          {Col::Cantidad, QStringLiteral("3")},
                          {Col::Aux_InsumosPorPorcentaje, QStringLiteral("-1")}};
    Fila conBase = porcentaje;
    // With this cell filled in, it replaces the typed quantity as the base of the percentages.
    conBase[Col::CantidadUD] = QStringLiteral("10");
    // Counted in another unit, so the movement row keeps column 77 as typed.
    conBase[Col::IdUnidadBase] = QStringLiteral("CJ");
    // The coefficient does not enter the expected figures: the base stays 10 and is not doubled.
    conBase[Col::AuxCoeficiente] = QStringLiteral("2");
    struct Caso {
        const char* nombre;
        Fila fila;
        QStringList esperadas;
    };
    // With base 3 the components are 3 x 30 / 100 = 0.9 and 3 x 70 / 100 = 2.1; with base 10 they
    // are 3 and 7. The article's own row comes first and is positive, because it returns to stock
    // while its components leave. In the second case that row has 10 in Cantidad and the typed 3
    // in CantidadUD.
    const Caso casos[] = {
        {"base_de_la_cantidad", porcentaje,
         {"1\t1001\tACEITE D'ORO\t3\t3", "2\t1002\tYERBA MATE 1 KG\t-0.9\t-0.9",
          "3\t2001\tAGUA MINERAL 2 L\t-2.1\t-2.1"}},
        {"base_de_la_columna_77", conBase,
         {"1\t1001\tACEITE D'ORO\t10\t3", "2\t1002\tYERBA MATE 1 KG\t-3\t-3",
          "3\t2001\tAGUA MINERAL 2 L\t-7\t-7"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each case posts the same document again: its own rows go first.
        base_->ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK WHERE TC = 'PE' OR IdComprobante = '") + kRM
                       + QStringLiteral("'"));
        auto g = Grilla({k.fila});
        ClsCmnCptes c;
        Llamada l;
        l.corre(c, *g);
        ASSERT_FALSE(l.hayError);
        ASSERT_EQ(CorreLote(l.sqlTemp), 0);
        EXPECT_EQ(FilasPE(QStringLiteral("Secuencia, IdArticulo, Descripcion, Cantidad, CantidadUD")), k.esperadas);
        // The counter is not put back, so the second case gets the next number. The compared
        // columns leave the number out for that reason.
        base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CTROL_CPTE WHERE TC = 'PE'"));
    }
}

TEST_F(InsumosPrueba, TextoLibreEquivalenciaYLotesDeLosComponentes)
{
    // 9701 is made of a free text, one PQ of 2001 (one UN is 12 PQ: found as
    // the reverse row, "*") and 3001 taken from its lots L001 (10) and L002 (5).
    base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD) VALUES ('9701', 'KIT', 'UN')"));
    // One UN equals 12 PQ, and the row is stored from UN to PQ, while the kit asks for PQ. The
    // conversion must therefore divide by 12.
    base_->ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) VALUES ('2001', 'UN', 'PQ', 12)"));
    // The three components cover one rule each: an entry starting with "*" is free text and not an
    // article, the second is counted in another unit, and the third is drawn from lots. Their
    // order here is the order of the sequence numbers below.
    for (const char* fila : {"('9701', '*Moño d''Or', '', 1)", "('9701', '2001', 'PQ', 1)", "('9701', '3001', 'UN', 4)"})
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IdArticuloInsumo, IdUnidadInsumo, Cantidad) VALUES ") +
                       QString::fromUtf8(fila));
    auto g = Grilla({{{Col::IdArticulo, QStringLiteral("9701")}, {Col::IdUnidad, QStringLiteral("UN")},
                      {Col::Cantidad, QStringLiteral("3")}}});
    ClsCmnCptes c;
    Llamada l;
    // With this account the rows do not carry the value passed in: 2001 gets 2.1.01.0002 and the
    // other components an empty account.
    l.cuenta = QStringLiteral("PorDefault");
    l.corre(c, *g);
    ASSERT_FALSE(l.hayError);
    ASSERT_EQ(CorreLote(l.sqlTemp), 0);
    // Three kits need 3 PQ of 2001, which is 3 / 12 = 0.25 UN, so Cantidad is -3, CantidadUD is
    // -0.25 and the equivalence is 12. Of 3001 they need 3 x 4 = 12: lot L001 gives all its 10 and
    // L002 the remaining 2, which makes two rows. The free text keeps "*" as its article and the
    // words after it as the description.
    EXPECT_EQ(FilasPE(QStringLiteral("Secuencia, IdArticulo, Descripcion, NroLote, IdUnidad, Cantidad, CantidadUD, "
                                     "IdUnidadBase, EQUIV_UDBASE, CuentaProveedor, Costo")),
              (QStringList{
                  "1\t*\tMoño d'Or\tNULL\tNULL\t-3\t-3\tUN\t1\t\t0",
                  "2\t2001\tAGUA MINERAL 2 L\tNULL\tPQ\t-3\t-0.25\tUN\t12\t2.1.01.0002\t650",
                  "3\t3001\tQUESO CREMOSO X KG\tL001\tUN\t-10\t-10\tUN\t1\t\t6100",
                  "4\t3001\tQUESO CREMOSO X KG\tL002\tUN\t-2\t-2\tUN\t1\t\t6100",
              }));
}

} // namespace
