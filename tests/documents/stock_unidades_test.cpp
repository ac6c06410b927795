// The stock module's unit services, balances, movement numbering, lots with
// stock and components, on a fresh demo database.

#include "entorno_grillas.h"
#include "documents/clscmncptes.h"
#include "documents/columnas_grillas.h"
#include "documents/grilla_texto.h"
#include "documents/stock_insumos.h"
#include "documents/stock_unidades.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion_precargada.h"

#include <utility>
#include <vector>

namespace {

namespace Col = ColArticulos;

// Shared fixture for the tests below. The unit codes and the kilogram switch are globals read by
// the code under test, so each test starts from the same values and may change them freely, while
// the helpers insert the articles, equivalences and balances that the demo data lacks.
class StockUnidadesPrueba : public PruebaGrillas {
protected:
    // The base set-up runs first, so the values assigned here are the ones in force when a test
    // body starts.
    void SetUp() override
    {
        PruebaGrillas::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
        gUnidadM3 = QStringLiteral("M3");
        gUnidadBL = QStringLiteral("BU");
        gUnidadKG = QStringLiteral("KG");
        gUsaStockUDKG = false;
    }
    // Globals outlive the fixture object. Resetting them here stops a test that changed a unit or
    // left the switch on from affecting the next one.
    void TearDown() override
    {
        gUnidadM3.clear();
        gUnidadBL.clear();
        gUnidadKG.clear();
        gUsaStockUDKG = false;
        PruebaGrillas::TearDown();
    }

    // An empty unidad is stored as empty text, not as NULL; the test for an article without a unit
    // relies on this.
    void Articulo(const QString& codigo, const QString& unidad)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS (IdArticulo, Descripcion, IDUNIDAD) VALUES ('%1', "
                                      "'PRUEBA %1', '%2')")
                           .arg(codigo, unidad));
    }
    // The row reads as "one de is coeficiente a": CJ, KG, 12 means that one CJ holds 12 KG. The
    // first arg call fills the three texts at once, leaving %4 as the only marker for the number.
    void Equivalencia(const QString& articulo, const QString& de, const QString& a, double coeficiente)
    {
        base_->ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IdArticulo, IDUNIDAD, IDUNIDAD_EQUIV, Coeficiente) "
                                      "VALUES ('%1', '%2', '%3', %4)")
                           .arg(articulo, de, a)
                           .arg(coeficiente));
    }
    // A positive adjustment of the article in deposit "   1".
    void Saldo(const QString& articulo, int secuencia, const QString& lote, double cantidad)
    {
        // TC and IdComprobante are fixed, so a caller adding several rows numbers them through
        // secuencia. Each arg call fills the lowest markers left, so the calls must follow the
        // order %1, then %2 and %3, then %4. The quotes around the lot are added in the argument,
        // because an empty lot has to become a bare NULL.
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdDeposito, IdArticulo, "
                                      "NroLote, IdUnidad, Cantidad) VALUES ('AJP', '000100000009X', %1, '   1', '%2', "
                                      "%3, 'UN', %4)")
                           .arg(secuencia)
                           .arg(articulo, lote.isEmpty() ? QStringLiteral("NULL") : "'" + lote + "'")
                           .arg(cantidad));
    }
};

// ------------------------------------------------------------ conversions

struct CasoConversion {
    const char* nombre;
    bool desde;  // ConvierteDesdeEquivalencia, else ConvierteAEquivalencia
    const char* unidadA;
    // The unit this amount is in depends on desde. When true it is in unidadA and the result is in
    // unidadB; when false it is in unidadB and the result is in unidadA.
    double cantidad;
    const char* unidadB;
    double esperado;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoConversion& c, std::ostream* os) { *os << c.nombre; }

class ConversionPrueba : public StockUnidadesPrueba, public ::testing::WithParamInterface<CasoConversion> {};

TEST_P(ConversionPrueba, ConLaFilaCajaKiloDoce)
{
    const CasoConversion& c = GetParam();
    // The article's own unit, UN, appears in none of the three rows, so no case can be solved by
    // passing through it.
    Articulo(QStringLiteral("T1"), QStringLiteral("UN"));
    Equivalencia(QStringLiteral("T1"), QStringLiteral("CJ"), QStringLiteral("KG"), 12);
    Equivalencia(QStringLiteral("T1"), QStringLiteral("PQ"), QStringLiteral("BL"), 3);
    // A coefficient of zero gives a row that exists but must count as no equivalence, and so must
    // never be used as a factor or a divisor.
    Equivalencia(QStringLiteral("T1"), QStringLiteral("LT"), QStringLiteral("M3"), 0);
    const QString a = QString::fromLatin1(c.unidadA);
    const QString b = QString::fromLatin1(c.unidadB);
    const double r = c.desde ? ConvierteDesdeEquivalencia(QStringLiteral("T1"), a, c.cantidad, b)
                             : ConvierteAEquivalencia(QStringLiteral("T1"), a, c.cantidad, b);
    // The comparison tolerates only a few units in the last place, so an unrounded 1/3 would fail
    // against 0.3333.
    EXPECT_DOUBLE_EQ(r, c.esperado);
}

// With one CJ as 12 KG, 3 CJ give 3 * 12 = 36 KG and 36 KG give 36 / 12 = 3 CJ. The two functions
// differ when no row applies: ConvierteDesdeEquivalencia returns 0, while ConvierteAEquivalencia
// hands the amount back, 5 for 5. Units that differ only in case count as the same. The lambda
// turns nombre into the test name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabla, ConversionPrueba,
    ::testing::Values(CasoConversion{"directa", true, "CJ", 3, "KG", 36},
                      CasoConversion{"inversa", true, "KG", 36, "CJ", 3},
                      CasoConversion{"a_equivalencia", false, "CJ", 36, "KG", 3},
                      CasoConversion{"a_equivalencia_directa", false, "KG", 3, "CJ", 36},
                      CasoConversion{"inversa_redondea_a_cuatro", true, "BL", 1, "PQ", 0.3333},
                      CasoConversion{"misma_unidad_otra_letra", true, "cj", 5, "CJ", 5},
                      CasoConversion{"sin_equivalencia_da_cero", true, "CJ", 5, "LT", 0},
                      CasoConversion{"sin_equivalencia_queda_igual", false, "CJ", 5, "LT", 5},
                      CasoConversion{"coeficiente_cero_no_es_equivalencia", true, "LT", 5, "M3", 0},
                      CasoConversion{"coeficiente_cero_queda_igual", false, "M3", 5, "LT", 5},
                      CasoConversion{"cero_desde", true, "CJ", 0, "KG", 0},
                      CasoConversion{"cero_a", false, "CJ", 0, "KG", 0}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(StockUnidadesPrueba, CantidadCeroNoConsultaLaBase)
{
    // Asked, an unknown article without a unit would raise and show the error
    // dialog (which nobody answers here).
    EXPECT_EQ(ConvierteDesdeEquivalencia(QStringLiteral("NOEXISTE"), QString(), 0, QStringLiteral("KG")), 0);
    EXPECT_EQ(ConvierteAEquivalencia(QStringLiteral("NOEXISTE"), QString(), 0, QStringLiteral("KG")), 0);
}

// No row joins CJ and KG directly. Both lead to UN, the article's unit, so one CJ is 12 UN, one KG
// is 4 UN, and one CJ is 12 / 4 = 3 KG.
TEST_F(StockUnidadesPrueba, DosPasosPorLaUnidadDelArticuloDivideLosCoeficientes)
{
    Articulo(QStringLiteral("T2"), QStringLiteral("UN"));
    Equivalencia(QStringLiteral("T2"), QStringLiteral("CJ"), QStringLiteral("UN"), 12);
    Equivalencia(QStringLiteral("T2"), QStringLiteral("KG"), QStringLiteral("UN"), 4);
    EXPECT_DOUBLE_EQ(ConvierteDesdeEquivalencia(QStringLiteral("T2"), QStringLiteral("CJ"), 1, QStringLiteral("KG")), 3);

    QString operador;
    QString unidad = QStringLiteral("CJ");
    // The starting values are the opposite of what is expected, so the checks pass only if the
    // call really writes both outputs.
    double coeficiente = -1;
    bool sinUnidad = true;
    EXPECT_TRUE(IdArticuloTieneEquivalencias(QStringLiteral("T2"), QStringLiteral("KG"), operador, unidad, coeficiente,
                                             sinUnidad));
    // The coefficient is the number of KG in one CJ, so the operator belongs to the way back: a
    // quantity in KG divided by 3 gives CJ.
    EXPECT_EQ(operador, QStringLiteral("/"));
    EXPECT_DOUBLE_EQ(coeficiente, 3);
    EXPECT_FALSE(sinUnidad);

    // Only towards the configured kilogram unit.
    gUnidadKG.clear();
    EXPECT_EQ(ConvierteDesdeEquivalencia(QStringLiteral("T2"), QStringLiteral("CJ"), 1, QStringLiteral("KG")), 0);
    // The requested unit is empty and so is gUnidadKG now. Two empty texts must not be taken as a
    // request for kilograms.
    EXPECT_FALSE(IdArticuloTieneEquivalencias(QStringLiteral("T2"), QString(), operador, unidad, coeficiente, sinUnidad));
}

TEST_F(StockUnidadesPrueba, UnidadVaciaTomaLaDelArticuloYSinUnidadNoHayEquivalencia)
{
    Articulo(QStringLiteral("T3"), QStringLiteral("CJ"));
    Equivalencia(QStringLiteral("T3"), QStringLiteral("CJ"), QStringLiteral("UN"), 6);
    QString operador;
    // The unit is an in-out argument: left empty, it comes back holding the article's own unit,
    // here CJ.
    QString unidad;
    double coeficiente = 0;
    bool sinUnidad = false;
    EXPECT_TRUE(IdArticuloTieneEquivalencias(QStringLiteral("T3"), QStringLiteral("UN"), operador, unidad, coeficiente,
                                             sinUnidad));
    EXPECT_EQ(unidad, QStringLiteral("CJ"));
    EXPECT_EQ(operador, QStringLiteral("/"));
    EXPECT_DOUBLE_EQ(coeficiente, 6);

    Articulo(QStringLiteral("T4"), QString());
    // The previous call left CJ here. Unless it is emptied again, the call would not need the unit
    // of T4 and the missing unit would go unnoticed.
    unidad.clear();
    EXPECT_FALSE(IdArticuloTieneEquivalencias(QStringLiteral("T4"), QStringLiteral("UN"), operador, unidad, coeficiente,
                                              sinUnidad));
    EXPECT_TRUE(sinUnidad);
    // The variable still held 6 from T3, so this shows that a failed lookup also resets the
    // coefficient.
    EXPECT_EQ(coeficiente, 0);
}

// ------------------------------------------------------------ balance by unit

TEST_F(StockUnidadesPrueba, ControlStockPorDepositoOTodos)
{
    struct Caso {
        const char* nombre;
        bool udkg;
        QString deposito;
        QString articulo;
        double esperado;
    };
    // Article 1001 has 240 in deposit 1 and 264 over all deposits, so an empty deposit must add
    // the other 24. The same balances are expected with the kilogram switch on and off, and the
    // deposit is accepted as "1" or padded to four characters.
    const Caso casos[] = {
        {"deposito", false, QStringLiteral("1"), QStringLiteral("1001"), 240},
        {"todos_los_depositos", false, QString(), QStringLiteral("1001"), 264},
        {"sin_saldo", false, QStringLiteral("   2"), QStringLiteral("4001"), 0},
        {"udkg_deposito", true, QStringLiteral("   1"), QStringLiteral("1001"), 240},
        {"udkg_todos", true, QString(), QStringLiteral("1001"), 264},
        {"udkg_sin_saldo", true, QStringLiteral("   2"), QStringLiteral("4001"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gUsaStockUDKG = c.udkg;
        // Starting at -1 makes an expected 0 a value that was written, not one left over.
        double stock = -1;
        ControlStock(c.deposito, c.articulo, QStringLiteral("UN"), stock);
        EXPECT_DOUBLE_EQ(stock, c.esperado);
    }
    // A blank article leaves the output alone instead of setting it to 0, so a caller keeps
    // whatever it had. The switch is still on here, as the last case left it.
    double intacto = 7;
    ControlStock(QStringLiteral("   1"), QStringLiteral("  "), QStringLiteral("UN"), intacto);
    EXPECT_EQ(intacto, 7);
}

// ------------------------------------------------------------ grid row

struct CasoFila {
    const char* nombre;
    const char* unidad;
    const char* cantidad;
    const char* unidadEquiv;
    const char* cantidadEquiv;
    // With "-1" the packages cell is left as it was; with empty text it is recalculated.
    const char* pideEquivalencia;
    // Empties gUnidadKG before the calculation, as in an installation with no kilogram unit set.
    bool sinKilos;
    const char* m3;
    const char* bultos;
    const char* kilos;
};

void PrintTo(const CasoFila& c, std::ostream* os) { *os << c.nombre; }

class FilaPrueba : public StockUnidadesPrueba, public ::testing::WithParamInterface<CasoFila> {};

TEST_P(FilaPrueba, CalculaEquivalenciasFila)
{
    // 2001: one BU is 6 UN, one UN is 2 KG.
    const CasoFila& c = GetParam();
    if (c.sinKilos)
        gUnidadKG.clear();
    // Row 2 carries the data and row 1 stays empty, so a write to the wrong row shows up.
    GrillaTexto g(QStringLiteral("MSFlexGrid2"), 3, Col::NumeroColumnas);
    g.SetTextMatrix(2, Col::IdArticulo, QStringLiteral("2001"));
    g.SetTextMatrix(2, Col::IdUnidad, QString::fromLatin1(c.unidad));
    g.SetTextMatrix(2, Col::Cantidad, QString::fromLatin1(c.cantidad));
    g.SetTextMatrix(2, Col::IdUnidadEquiv, QString::fromLatin1(c.unidadEquiv));
    g.SetTextMatrix(2, Col::CantidadEquiv, QString::fromLatin1(c.cantidadEquiv));
    g.SetTextMatrix(2, Col::AuxPideEquivalencia, QString::fromLatin1(c.pideEquivalencia));
    // A marker that no calculation could produce: it survives only if the function skips this
    // cell.
    g.SetTextMatrix(2, Col::Cant_BL, QStringLiteral("previo"));
    // CalculaEquivalenciasFila receives only the grid, so the current row is what tells it where
    // to work.
    g.SetRow(2);
    CalculaEquivalenciasFila(g);
    EXPECT_EQ(g.TextMatrix(2, Col::CANT_M3), QString::fromLatin1(c.m3));
    EXPECT_EQ(g.TextMatrix(2, Col::Cant_BL), QString::fromLatin1(c.bultos));
    EXPECT_EQ(g.TextMatrix(2, Col::CANT_KG), QString::fromLatin1(c.kilos));
    EXPECT_EQ(g.TextMatrix(1, Col::CANT_KG), QString());
}

// 12 UN are 12 / 6 = 2 BU and 12 * 2 = 24 KG. An equivalent quantity typed in BU or KG replaces
// the calculated one, so 25 KG wins over 24, but a row whose own unit is KG keeps its 7 and
// ignores the 99. A target with no equivalence gives "0". In the last case both the equivalent
// unit and gUnidadKG are empty, and the 8 must not be copied as kilograms.
INSTANTIATE_TEST_SUITE_P(
    Tabla, FilaPrueba,
    ::testing::Values(CasoFila{"por_equivalencias", "UN", "12", "", "", "", false, "0", "2", "24"},
                      CasoFila{"pide_equivalencia_deja_bultos", "UN", "12", "", "", "-1", false, "0", "previo", "24"},
                      CasoFila{"bultos_copia_la_cantidad_equivalente", "UN", "12", "bu", "3", "", false, "0", "3", "24"},
                      CasoFila{"kilos_de_la_cantidad_equivalente", "UN", "12", "KG", "25", "", false, "0", "2", "25"},
                      CasoFila{"kilos_en_su_propia_unidad", "KG", "7", "KG", "99", "", false, "0", "0", "7"},
                      CasoFila{"m3_en_su_propia_unidad", "M3", "5", "M3", "1", "", false, "5", "0", "0"},
                      CasoFila{"kilos_sin_configurar", "UN", "12", "", "8", "", true, "0", "2", "0"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// ------------------------------------------------------------ balances

TEST_F(StockUnidadesPrueba, ObtieneStockIgnorarTomaDepositoYUnidadPorDefecto)
{
    ClsCmnCptes c;
    // Deposit and unit are passed as variables because the call replaces the word, in any letter
    // case, with the default it used.
    QString deposito = QStringLiteral("Ignorar");
    QString unidad = QStringLiteral("ignorar");
    EXPECT_DOUBLE_EQ(c.ObtieneStock(QStringLiteral("1001"), deposito, QStringLiteral("Ignorar"),
                                    QStringLiteral("IGNORAR"), QString(), unidad),
                     240);
    EXPECT_EQ(deposito, QStringLiteral("   1"));
    EXPECT_EQ(unidad, QStringLiteral("UN"));
}

TEST_F(StockUnidadesPrueba, ObtieneStockPorNivel)
{
    ClsCmnCptes c;
    struct Caso {
        const char* nombre;
        QString articulo, deposito, lote, serie, posicion;
        double esperado;
    };
    // Each case narrows the balance by another level: position P02 holds 100 of the 240 in deposit
    // 1, and one serial number counts as 1. An empty deposit or lot does not filter, and a
    // combination with no rows gives 0.
    const Caso casos[] = {
        {"posicion", QStringLiteral("1001"), QStringLiteral("1"), {}, {}, QStringLiteral("P02"), 100},
        {"todos_los_depositos", QStringLiteral("1001"), {}, {}, {}, {}, 264},
        {"lote", QStringLiteral("3001"), QStringLiteral("   1"), QStringLiteral("L002"), {}, {}, 5},
        {"lote_ignorado_y_serie", QStringLiteral("4001"), QStringLiteral("Ignorar"), QStringLiteral("Ignorar"),
         QStringLiteral("HN-0002"), {}, 1},
        {"solo_series_sin_lote", QStringLiteral("4001"), {}, {}, {}, {}, 3},
        {"sin_filas", QStringLiteral("1001"), QStringLiteral("   2"), QStringLiteral("L9"), {}, {}, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // A fresh copy for each case, since the call may write to the deposit and the unit and the
        // table is const.
        QString deposito = k.deposito;
        QString unidad = QStringLiteral("UN");
        EXPECT_DOUBLE_EQ(c.ObtieneStock(k.articulo, deposito, k.lote, k.serie, k.posicion, unidad), k.esperado);
    }
}

TEST_F(StockUnidadesPrueba, ObtieneStockLOTEYPorEquivalencia)
{
    ClsCmnCptes c;
    Saldo(QStringLiteral("3001"), 1, QString(), 4);
    EXPECT_DOUBLE_EQ(c.ObtieneStockLOTE(QStringLiteral("3001"), QStringLiteral("   1"), QStringLiteral("L001")), 10);
    // Here an empty lot means the rows stored without a lot, so only the 4 just added count and
    // not the article's whole balance.
    EXPECT_DOUBLE_EQ(c.ObtieneStockLOTE(QStringLiteral("3001"), QStringLiteral("   1"), QString()), 4);
    EXPECT_DOUBLE_EQ(c.ObtieneStockLOTE(QStringLiteral("3001"), QStringLiteral("   2"), QStringLiteral("L001")), 0);

    double base = 0;
    double equiv = -1;
    c.ObtieneStockxEquiv(QStringLiteral("   1"), QStringLiteral("2001"), QStringLiteral("UN"), QStringLiteral("KG"), base,
                         equiv);
    // 60 UN at 2 KG each give 120 KG.
    EXPECT_DOUBLE_EQ(base, 60);
    EXPECT_DOUBLE_EQ(equiv, 120);
    c.ObtieneStockxEquiv(QStringLiteral("   1"), QStringLiteral("2001"), QStringLiteral("UN"), QString(), base, equiv);
    EXPECT_DOUBLE_EQ(base, 60);
    // Without a second unit the output is set to 0, replacing the 120 of the previous call.
    EXPECT_EQ(equiv, 0);
}

// ------------------------------------------------------------ lots, components, numbering

using Propuesta = std::vector<std::pair<QString, double>>;

// Reduces the items to plain pairs that compare and print directly. Trimming removes column
// padding, and an item without a lot reads as empty text.
Propuesta Leida(const std::vector<ItemCodigoCantidad>& items)
{
    Propuesta p;
    for (const ItemCodigoCantidad& i : items)
        p.emplace_back(gFunciones->SinNulos(i.Codigo).trimmed(), i.Cantidad);
    return p;
}

TEST_F(StockUnidadesPrueba, ArticuloTieneLotesProponeEnOrdenDeLote)
{
    // L2 is stored before L1, so insertion order would give the wrong proposal. L0 has no balance
    // and must not be offered, and the 9 units without a lot must not appear as a lot.
    Articulo(QStringLiteral("LT"), QStringLiteral("UN"));
    Saldo(QStringLiteral("LT"), 1, QStringLiteral("L2"), 5);
    Saldo(QStringLiteral("LT"), 2, QStringLiteral("L1"), 5);
    Saldo(QStringLiteral("LT"), 3, QStringLiteral("L0"), 0);
    Saldo(QStringLiteral("LT"), 4, QString(), 9);
    const QString vacio;
    struct Caso {
        double cantidad;
        Propuesta esperada;
    };
    // For 7, L1 gives its 5 and L2 the remaining 2. When a lot completes the quantity exactly, one
    // more item with 0 follows, as for 5 and 10. For 12 the lots cover 10, and the 2 left over go
    // in a final item without a lot.
    const Caso casos[] = {
        {7, {{"L1", 5}, {"L2", 2}}},
        {5, {{"L1", 5}, {"L2", 0}}},
        {10, {{"L1", 5}, {"L2", 5}, {vacio, 0}}},
        {12, {{"L1", 5}, {"L2", 5}, {vacio, 0}, {vacio, 2}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cantidad);
        std::vector<ItemCodigoCantidad> lotes;
        // The deposit goes in as a quoted SQL literal, not as a bare code.
        EXPECT_TRUE(ArticuloTieneLotes(QStringLiteral("LT"), QStringLiteral("'   1'"), lotes, c.cantidad));
        EXPECT_EQ(Leida(lotes), c.esperada);
    }
    std::vector<ItemCodigoCantidad> intactos(2);
    // This word in place of a deposit returns false and leaves the caller's vector untouched,
    // which the two items put there beforehand show.
    EXPECT_FALSE(ArticuloTieneLotes(QStringLiteral("LT"), QStringLiteral("eldelgrid"), intactos, 3));
    EXPECT_EQ(intactos.size(), 2u);
    std::vector<ItemCodigoCantidad> otros;
    EXPECT_FALSE(ArticuloTieneLotes(QStringLiteral("LT"), QStringLiteral("'   2'"), otros, 3));
}

TEST_F(StockUnidadesPrueba, IdArticuloTieneInsumosTerminaConUnElementoVacio)
{
    std::vector<ItemCodigoCantidad> insumos;
    EXPECT_TRUE(IdArticuloTieneInsumos(QStringLiteral("5001 "), insumos, false));
    // Two components plus the closing empty item, so a loop over the real ones has to stop before
    // the last.
    ASSERT_EQ(insumos.size(), 3u);
    // Codes come back padded to 25 characters and units to 4, so compare them trimmed or padded
    // alike.
    EXPECT_EQ(insumos[0].Codigo, QStringLiteral("1002").leftJustified(25));
    EXPECT_EQ(insumos[0].Unidad, QStringLiteral("UN  "));
    EXPECT_EQ(insumos[0].Cantidad, 1);
    EXPECT_EQ(insumos[1].Codigo.trimmed(), QStringLiteral("2001"));
    EXPECT_EQ(insumos[1].Cantidad, 2);
    EXPECT_EQ(insumos[2].Codigo.trimmed(), QString());
    EXPECT_EQ(insumos[2].Cantidad, 0);

    EXPECT_TRUE(IdArticuloTieneInsumos(QStringLiteral("5001"), insumos, true));
    // With the last argument true the answer is still yes, but the components are not loaded. The
    // vector is replaced, not extended: it held three items before.
    EXPECT_EQ(insumos.size(), 1u);
    EXPECT_FALSE(IdArticuloTieneInsumos(QStringLiteral("1001"), insumos, false));
    // An article without components also leaves one empty item, so only the return value tells the
    // two situations apart.
    ASSERT_EQ(insumos.size(), 1u);
    EXPECT_EQ(insumos[0].Codigo.trimmed(), QString());
}

// A number already stored moves to the next free one of the book, not past
// the highest stored (which may lie outside every book).
TEST_F(StockUnidadesPrueba, AsignarNumeroComprobanteTomaElSiguienteLibreDeSuTalonario)
{
    base_->ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 5 WHERE CODIGO = 'PE'"));
    QString sucursal = QStringLiteral("0001");
    // While it is free, the stored number is used as it stands, not increased first. The key is 4
    // digits of branch, 8 of number and the letter.
    EXPECT_EQ(AsignarNumeroComprobante(QStringLiteral("PE"), sucursal, QStringLiteral("X")),
              QStringLiteral("000100000005X"));

    // Takes 5, the number about to be proposed, plus a higher one in the same branch and one in
    // another. The answer must be 6, not 13 or 41.
    for (const char* clave : {"000100000005X", "000100000012X", "000200000040X"})
        base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, Cantidad) "
                                      "VALUES ('PE', '%1', 1, '1001', 1)")
                           .arg(QString::fromLatin1(clave)));
    // The branch is passed as a variable, so it is set again to give both calls the same input.
    sucursal = QStringLiteral("0001");
    const QString numero = AsignarNumeroComprobante(QStringLiteral("PE"), sucursal, QStringLiteral("X"));
    EXPECT_EQ(numero, QStringLiteral("000100000006X"));
    EXPECT_EQ(numero.size(), 13);
}

TEST_F(StockUnidadesPrueba, LiteralDepositoDejaLosYaCitados)
{
    EXPECT_EQ(LiteralDeposito(QStringLiteral("'   1'")), QStringLiteral("'   1'"));
    // NULL stays an unquoted SQL keyword and loses its leading blank; quoted, it would be a
    // deposit code with that text.
    EXPECT_EQ(LiteralDeposito(QStringLiteral(" NULL")), QStringLiteral("NULL"));
    // A bare code is right-aligned to four characters, the form in which deposits are stored, and
    // then quoted.
    EXPECT_EQ(LiteralDeposito(QStringLiteral("2")), QStringLiteral("'   2'"));
    // Outer quotes alone do not make a literal: the inner one would end the text early. The whole
    // value is therefore treated as plain text, with each of its three quotes doubled and a new
    // pair put around it.
    EXPECT_EQ(LiteralDeposito(QStringLiteral("'a'b'")), QStringLiteral("'''a''b'''"));
}

} // namespace
