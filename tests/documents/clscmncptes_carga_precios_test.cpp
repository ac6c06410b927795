// The loader's article rows: unit amounts and prices with VAT, the article's
// master columns and flags, the VAT rate, the coefficient, units, cost and
// amounts, the price list's VAT and the final prices.

#include "entorno_carga.h"

#include "common/formatos.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to the base fixture, which supplies the helpers for writing documents and reading
// cells. It gives these tests their own suite name and a common parent for the parameterised ones.
class CargaPrecios : public PruebaCarga {};

// ------------------------------------------------ unit amount, price with VAT

struct CasoPrecio {
    const char* nombre;
    const char* condicion;  // the customer's VAT condition
    // Importe is the stored unit amount and neto the one without VAT. They go into the statement
    // as SQL text, so they use a decimal point if they need one.
    const char* importe;
    const char* neto;
    const char* exento;     // SQL value
    bool preciosFinales;
    bool convierte;         // the header's rate is 350
    // The two expected cells, as grid text. An empty conIVA means that the price with VAT must
    // stay blank, which is not the same as "0".
    const char* artImporte;
    const char* conIVA;
};

// Lets GoogleTest print the case by its name in a failure, where it would otherwise dump the
// struct's bytes.
void PrintTo(const CasoPrecio& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class PrecioUnitario : public CargaPrecios, public ::testing::WithParamInterface<CasoPrecio> {};

// Runs one line through the choice of unit amount. The company's condition is fixed at 1, so the
// customer's condition, the final price setting, the exemption and the conversion are what vary.
TEST_P(PrecioUnitario, ElImporteYElPrecioConIVASegunCondicionYMoneda)
{
    const CasoPrecio& caso = GetParam();
    Configura(QStringLiteral("CONDIVA"), QStringLiteral("1"));
    // The setting is written just for the cases that want it, so the others run with whatever the
    // environment starts with.
    if (caso.preciosFinales)
        Configura(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    Cabecera(QStringLiteral("FC"));
    // The update has no WHERE, so every header in the table takes these values, including the one
    // just written. The rate stays at 1 when there is nothing to convert.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET CONDICIONIVA = '%1', COTIZACION = %2")
                       .arg(QLatin1String(caso.condicion))
                       .arg(caso.convierte ? 350 : 1));
    // A list without a row for the article and a stored total that does not
    // call for the final total: the later steps keep these columns.
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 1,
          QStringLiteral(", Importe, Importe_S_IVA, Impuestos, Exento, idLista, PorcDto"),
          QStringLiteral(", %1, %2, 1, %3, '   9', 5").arg(caso.importe, caso.neto, caso.exento));
    // Conversion needs both halves: the flag here and a rate other than 1 in the header.
    Opciones o;
    o.convertir = caso.convierte;
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), o));
    // Converted, 2 times 350 is 700. Otherwise a customer with condition 1 gets the net 100,
    // unless final prices are on, and one with condition 4 gets the stored 121.
    EXPECT_EQ(Celda(1, ColArticulos::ArtImporte), caso.artImporte);
    // With final prices for condition 1 the internal tax of 1 is taken off, 121 - 1 = 120. For
    // condition 4 the full 121 is written.
    EXPECT_EQ(Celda(1, ColArticulos::AuxPrecioConIVA), caso.conIVA);
    EXPECT_EQ(Celda(1, ColArticulos::PorcDtoArticulo), "5");
    // The list is stored padded with blanks, '   9', and reaches the grid trimmed.
    EXPECT_EQ(Celda(1, ColArticulos::IdListaPrecioArticulo), "9");
}

INSTANTIATE_TEST_SUITE_P(
    Cargas, PrecioUnitario,
    ::testing::Values(
        // Letter B, another currency: both converted.
        CasoPrecio{"otra_moneda", "4", "2", "2", "0", false, true, "700", "700"},
        // Condition 1 (letter A) gets the net amount and no price with VAT.
        CasoPrecio{"condicion_1_neto", "1", "121", "100", "0", false, false, "100", ""},
        // Final prices: the stored amount, and without its internal taxes.
        CasoPrecio{"precios_finales", "1", "121", "100", "0", true, false, "121", "120"},
        CasoPrecio{"letra_b", "4", "121", "100", "0", false, false, "121", "121"},
        // An exempt line, or one that does not say, gets no price with VAT.
        CasoPrecio{"exento", "4", "121", "100", "1", false, false, "121", ""},
        CasoPrecio{"exento_nulo", "4", "121", "100", "NULL", false, false, "121", ""}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ------------------------------------------------ master columns and flags

TEST_F(CargaPrecios, LasColumnasDelMaestroDelArticulo)
{
    // Needed for the deposit: without this setting the column stays empty, as the next test shows.
    Configura(QStringLiteral("PideDepositoEnCptes"), QStringLiteral("SI"));
    Cabecera(QStringLiteral("FC"), -1, QStringLiteral(", ENCOMODATO"), QStringLiteral(", 1"));
    // The line brings the deposit, the rate and the net amount. The other values checked below
    // come from the article and from the header's loan flag.
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 1, QStringLiteral(", IdDeposito, AlicIVA, Importe_S_IVA"),
          QStringLiteral(", '   1', 21, 2000"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    EXPECT_EQ(Celda(1, ColArticulos::EnComodato), "1");
    EXPECT_EQ(Celda(1, ColArticulos::IdDepositoArt), "1");
    EXPECT_EQ(Celda(1, ColArticulos::DescripcionTipoArticulo), "DEL SUR");
    EXPECT_EQ(Celda(1, ColArticulos::Presentacion), "BOTELLA PET");
    // The flags of this article are off and are written as "0". They are not left blank, so blank
    // can mean that the article was not found.
    EXPECT_EQ(Celda(1, ColArticulos::AuxPideSerie), "0");
    EXPECT_EQ(Celda(1, ColArticulos::AuxPidelote), "0");
    EXPECT_EQ(Celda(1, ColArticulos::Auxesperecedero), "0");
    EXPECT_EQ(Celda(1, ColArticulos::AuxCoeficiente), "1");
    EXPECT_EQ(Celda(1, ColArticulos::AuxTipoCoeficiente), "*");
    EXPECT_EQ(Celda(1, ColArticulos::AuxPideTalle), "0");
    EXPECT_EQ(Celda(1, ColArticulos::AuxPideEquivalencia), "0");
    EXPECT_EQ(Celda(1, ColArticulos::pesable), "0");
    EXPECT_EQ(Celda(1, ColArticulos::codigobarra), "7790001000011");
    EXPECT_EQ(Celda(1, ColArticulos::CuentaContable), "110501001");
    EXPECT_EQ(Celda(1, ColArticulos::CodigoArtProveedor), "AG15");
    EXPECT_EQ(Celda(1, ColArticulos::TasaIVA), "21");
    // The net amount is the line's own, and is written without decimals when it has none.
    EXPECT_EQ(Celda(1, ColArticulos::Importe_S_IVA), "2000");
}

// The two articles have opposite flags, so a column that is mixed up with its neighbour or stuck
// at one value fails on one of the rows. A NULL flag must read as off.
TEST_F(CargaPrecios, LasBanderasDelArticuloYLasQueNoDicenNada)
{
    // T100 sets serial number, perishable and equivalence, and T200 sets lot, size and weighable.
    // Each leaves some of the rest as NULL and not 0.
    Articulo(QStringLiteral("T100"), QStringLiteral(", USASERIE, USALOTE, Perecedero, UsaTalle, PIDEEQUIVALENCIA, Pesable"),
             QStringLiteral(", 1, 0, 1, NULL, 1, NULL"));
    Articulo(QStringLiteral("T200"), QStringLiteral(", USASERIE, USALOTE, Perecedero, UsaTalle, PIDEEQUIVALENCIA, Pesable"),
             QStringLiteral(", NULL, 1, NULL, 1, NULL, 1"));
    Cabecera(QStringLiteral("FC"), -1, QStringLiteral(", ENCOMODATO"), QStringLiteral(", 0"));
    Linea(QStringLiteral("FC"), QStringLiteral("T100"), 1);
    Linea(QStringLiteral("FC"), QStringLiteral("T200"), 1);
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    EXPECT_EQ(Columna(ColArticulos::EnComodato), (QStringList{"0", "0"}));
    // A flag that is on is written as "-1", the value of True in Visual Basic, and not as "1". The
    // loan column is different: the test above expects "1" there.
    EXPECT_EQ(Columna(ColArticulos::AuxPideSerie), (QStringList{"-1", "0"}));
    EXPECT_EQ(Columna(ColArticulos::AuxPidelote), (QStringList{"0", "-1"}));
    EXPECT_EQ(Columna(ColArticulos::Auxesperecedero), (QStringList{"-1", "0"}));
    EXPECT_EQ(Columna(ColArticulos::AuxPideTalle), (QStringList{"0", "-1"}));
    EXPECT_EQ(Columna(ColArticulos::AuxPideEquivalencia), (QStringList{"-1", "0"}));
    EXPECT_EQ(Columna(ColArticulos::pesable), (QStringList{"0", "-1"}));
    // Without PideDepositoEnCptes the deposit is not copied.
    EXPECT_EQ(Columna(ColArticulos::IdDepositoArt), (QStringList{"", ""}));

    // Either automatic-lot setting asks a lot of every article.
    gAsignacionAutomaticaDeLoteINGOP = true;
    // The lot column is -1 for both articles now, T100 included, whose own flag is 0. The result
    // has two rows again, so the second load does not pile up on the first.
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    EXPECT_EQ(Columna(ColArticulos::AuxPidelote), (QStringList{"-1", "-1"}));
}

// The line is loaded with its code even when the master has no such article. The master columns
// stay blank, and so does the VAT rate: the stored 0 is not replaced by a configured one.
TEST_F(CargaPrecios, UnArticuloQueNoEstaNoLlenaLasColumnasDelMaestro)
{
    Cabecera(QStringLiteral("FC"));
    Linea(QStringLiteral("FC"), QStringLiteral("NOEXISTE"), 1, QStringLiteral(", AlicIVA"), QStringLiteral(", 0"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    EXPECT_EQ(Celda(1, ColArticulos::IdArticulo), "NOEXISTE");
    EXPECT_EQ(Celda(1, ColArticulos::AuxTipoCoeficiente), "");
    EXPECT_EQ(Celda(1, ColArticulos::TasaIVA), "");
    EXPECT_EQ(Celda(1, ColArticulos::Importe_S_IVA), "");
}

// ------------------------------------------------ VAT rate

struct CasoTasa {
    const char* nombre;
    const char* tc;
    // The type being created from the loaded document. For a pro-forma it decides whether a zero
    // rate is kept.
    const char* destino;
    const char* alicuota;   // SQL value
    bool moduloPedidos;     // the orders and pro-forma module runs the load
    const char* esperada;
};

void PrintTo(const CasoTasa& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class TasaIVA : public CargaPrecios, public ::testing::WithParamInterface<CasoTasa> {};

// Three sources can supply the rate: the line, the PIVA setting with 10,5 and the article with 27.
// The last two differ, so the result for a zero rate shows which of them was taken.
TEST_P(TasaIVA, LaTasaDeLaLineaOLaQueCorresponde)
{
    const CasoTasa& caso = GetParam();
    Configura(QStringLiteral("PIVA"), QStringLiteral("10,5"));
    // The module is recognised by the running program's name, so the test lists its own program as
    // the orders and pro-forma one.
    if (caso.moduloPedidos)
        ProgramasClsCmnCptes().pedidosProforma = QStringList{NombrePrograma()};
    Articulo(QStringLiteral("T300"), QStringLiteral(", TasaIVA"), QStringLiteral(", 27"));
    Cabecera(QLatin1String(caso.tc), 0);
    // The rate is spliced in as SQL, which is why a case can pass NULL as well as a number. In the
    // grid the decimal point becomes a comma: 10.5 reads 10,5.
    Linea(QLatin1String(caso.tc), QStringLiteral("T300"), 1, QStringLiteral(", AlicIVA"),
          QStringLiteral(", %1").arg(QLatin1String(caso.alicuota)));
    ASSERT_TRUE(Asigna(QLatin1String(caso.tc), QLatin1String(caso.destino)));
    EXPECT_EQ(Celda(1, ColArticulos::TasaIVA), caso.esperada);
}

// A stored rate that is not zero is used as it is. For a zero one the outcome depends on the
// document: an order loaded by the orders module gives 27, the same order in another program 10,5,
// and a pro-forma turned into its credit note stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Cargas, TasaIVA,
    ::testing::Values(CasoTasa{"la_de_la_linea", "FC", "NC", "21", false, "21"},
                      CasoTasa{"decimal_en_la_forma_local", "FC", "NC", "10.5", false, "10,5"},
                      // A zero or empty rate takes the configured one.
                      CasoTasa{"cero_toma_la_configurada", "FC", "NC", "0", false, "10,5"},
                      CasoTasa{"vacia_toma_la_configurada", "FC", "NC", "NULL", false, "10,5"},
                      // An order in the orders and pro-forma module: the article's.
                      CasoTasa{"pedido_del_modulo_de_pedidos", "NP", "FC", "0", true, "27"},
                      CasoTasa{"pedido_en_otro_programa", "NP", "FC", "0", false, "10,5"},
                      // A pro-forma's credit note keeps the stored rate, zero included.
                      CasoTasa{"proforma_a_su_nota_de_credito", "FP", "NCFP", "0", false, "0"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ------------------------------------------------ coefficient, units, amounts

TEST_F(CargaPrecios, ElCoeficienteLaUnidadBaseYLaPresentacionDeUnaVenta)
{
    Cabecera(QStringLiteral("FC"));
    // 12 units in a box; the same unit; no equivalence; no base unit.
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 1, QStringLiteral(", Presentacion"), QStringLiteral(", 'CAJA'"));
    // This has no WHERE, so it has to run before the next lines are inserted. Otherwise they would
    // be boxes of 12 as well, and the case of the same unit would be lost.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdUnidad = 'CJ', CantidadUd = 12"));
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 1);
    Linea(QStringLiteral("FC"), QStringLiteral("1002"), 1);
    Linea(QStringLiteral("FC"), QStringLiteral("2001"), 1);
    // Gives 1002 a unit other than its base one and no equivalence, which must fall back to a
    // coefficient of 1.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdUnidad = 'BU', CantidadUd = NULL WHERE IdArticulo = "
                                  "'1002'"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdUnidadBase = NULL WHERE IdArticulo = '2001'"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    // Only the box line, with 12 in CantidadUd, gets a coefficient other than 1. The rest take 1,
    // so no row is left with an empty or zero factor.
    EXPECT_EQ(Columna(ColArticulos::AuxCoeficiente), (QStringList{"12", "1", "1", "1"}));
    // The last line lost its base unit and still shows UN like the others.
    EXPECT_EQ(Columna(ColArticulos::IdUnidadBase), (QStringList{"UN", "UN", "UN", "UN"}));
    // The line's own presentation wins, here CAJA. The lines without one take the article's.
    EXPECT_EQ(Columna(ColArticulos::Presentacion), (QStringList{"CAJA", "BOTELLA PET", "PAQUETE", "BOTELLA PET"}));
}

// Purchases take the equivalence from Equiv_UDBase, where the sales test above uses CantidadUd.
// The cost comes from the article master.
TEST_F(CargaPrecios, UnaCompraTomaElDescuentoLaEquivalenciaYElCostoDelMaestro)
{
    Cabecera(QStringLiteral("FCC"), -1, {}, {}, true);
    Linea(QStringLiteral("FCC"), QStringLiteral("1001"), 1, QStringLiteral(", Equiv_UDBase, PorcDto, Costo, idLista"),
          QStringLiteral(", 12, 5, 1500, '   1'"), true);
    // Again an update of the whole table, run while the other two lines do not exist yet, so it
    // turns this document's first line alone into a box.
    base_->ejecuta(QStringLiteral("UPDATE C_MV_CPTEINSUMOS SET IdUnidad = 'CJ'"));
    // It has an equivalence of 6, but its unit was not changed to the box, so its coefficient is
    // still 1.
    Linea(QStringLiteral("FCC"), QStringLiteral("1002"), 1, QStringLiteral(", Equiv_UDBase, PorcDto"),
          QStringLiteral(", 6, NULL"), true);
    Linea(QStringLiteral("FCC"), QStringLiteral("2001"), 1, QStringLiteral(", Equiv_UDBase"), QStringLiteral(", NULL"),
          true);
    Opciones o;
    o.compra = true;
    ASSERT_TRUE(Asigna(QStringLiteral("FCC"), o));
    EXPECT_EQ(Columna(ColArticulos::AuxCoeficiente), (QStringList{"12", "1", "1"}));
    // An explicit NULL discount leaves the cell blank, while the line that does not name the
    // column shows 0.
    EXPECT_EQ(Columna(ColArticulos::PorcDtoArticulo), (QStringList{"5", "", "0"}));
    // The purchase side writes no list and no loan flag.
    EXPECT_EQ(Columna(ColArticulos::IdListaPrecioArticulo), (QStringList{"", "", ""}));
    EXPECT_EQ(Columna(ColArticulos::EnComodato), (QStringList{"", "", ""}));
    // The master's current cost, not the line's.
    EXPECT_EQ(Columna(ColArticulos::Costo), (QStringList{"1700", "2200", "650"}));
}

// Two lines with the same amounts differ just in the exemption, so the difference in their totals
// can come from nothing else.
TEST_F(CargaPrecios, LosImportesDeLaLineaYElTotalConIVA)
{
    Configura(QStringLiteral("CONDIVA"), QStringLiteral("1"));
    Cabecera(QStringLiteral("FC"));
    // Condition 4 gives the customer a price with VAT, which the total of the first line is worked
    // out from. With condition 1 that price would stay blank, as PrecioUnitario shows.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET CONDICIONIVA = '4'"));
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 2,
          QStringLiteral(", Importe, Importe_S_IVA, Impuestos, iTc, Costo, Total, Exento"),
          QStringLiteral(", 121, 100, 1.5, 0.25, 80, 200, 0"));
    Linea(QStringLiteral("FC"), QStringLiteral("1002"), 2,
          QStringLiteral(", Importe, Importe_S_IVA, Impuestos, iTc, Costo, Total, Exento"),
          QStringLiteral(", 121, 100, 1.5, 0.25, 80, 200, 1"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    // On the sales side the cost is the one stored in the line, 80, and not the master's current
    // one.
    EXPECT_EQ(Columna(ColArticulos::Costo), (QStringList{"80", "80"}));
    EXPECT_EQ(Columna(ColArticulos::AuxPrecioSinIVA), (QStringList{"100", "100"}));
    // Stored decimals appear with a comma and without filling zeros: 1.5 becomes 1,5 and not 1,50.
    EXPECT_EQ(Columna(ColArticulos::Impuestos), (QStringList{"1,5", "1,5"}));
    EXPECT_EQ(Columna(ColArticulos::ITC), (QStringList{"0,25", "0,25"}));
    // Quantity times the price with VAT; the exempt line keeps its total.
    EXPECT_EQ(Columna(ColArticulos::Total), (QStringList{"242", "200"}));
}

// Each stored amount is multiplied by the header's rate of 350: cost 1.5 gives 525, net price 2
// gives 700, internal tax 0.1 gives 35, ITC 0.01 gives 3,5 and total 4 gives 1400.
TEST_F(CargaPrecios, ConConversionLosImportesSeMultiplicanPorLaCotizacion)
{
    Cabecera(QStringLiteral("FC"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET COTIZACION = 350"));
    // List 1 would set the VAT flag in a load without conversion, as the next test shows. That
    // makes the blank cell checked at the end mean that the step was skipped.
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 2,
          QStringLiteral(", Importe, Importe_S_IVA, Impuestos, iTc, Costo, Total, TotalFinal, idLista"),
          QStringLiteral(", 2.42, 2, 0.1, 0.01, 1.5, 4, 4.84, '   1'"));
    Opciones o;
    o.convertir = true;
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), o));
    EXPECT_EQ(Celda(1, ColArticulos::Costo), "525");
    EXPECT_EQ(Celda(1, ColArticulos::AuxPrecioSinIVA), "700");
    EXPECT_EQ(Celda(1, ColArticulos::Impuestos), "35");
    EXPECT_EQ(Celda(1, ColArticulos::ITC), "3,5");
    EXPECT_EQ(Celda(1, ColArticulos::Total), "1400");
    // Converted amounts skip the list's VAT and the final prices.
    EXPECT_EQ(Celda(1, ColArticulos::AuxListaConIVA), "");
}

// ------------------------------------------------ price list and final prices

TEST_F(CargaPrecios, LaListaDiceSiSusPreciosLlevanIVA)
{
    Cabecera(QStringLiteral("FC"));
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 1, QStringLiteral(", idLista"), QStringLiteral(", '   1'"));
    Linea(QStringLiteral("FC"), QStringLiteral("1002"), 1, QStringLiteral(", idLista"), QStringLiteral(", '   9'"));
    Linea(QStringLiteral("FC"), QStringLiteral("2001"), 1);
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    EXPECT_EQ(Columna(ColArticulos::AuxListaConIVA), (QStringList{"-1", "0", ""}));
}

struct CasoFinal {
    const char* nombre;
    const char* tc;
    const char* destino;
    const char* lista;      // SQL value
    // Goes into the stored quantity, the base units and the quantity to invoice alike, so the
    // three never disagree in a case.
    const char* cantidad;
    const char* total;      // SQL value
    const char* totalFinal; // SQL value
    const char* descuento;
    // Expected texts, where the format matters. An amount worked out by the final price step has
    // two decimals, such as "100,00", while one that was left alone reads "100".
    const char* columnaTotal;
    const char* artImporte;
};

void PrintTo(const CasoFinal& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class PreciosFinales : public CargaPrecios, public ::testing::WithParamInterface<CasoFinal> {};

// The line is exempt, so no price with VAT is calculated that could change the total first. What
// the two cells show comes from the stored total, the final total, the quantity and the discount.
TEST_P(PreciosFinales, ElTotalFinalYElImportePorUnidad)
{
    const CasoFinal& caso = GetParam();
    Configura(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    Cabecera(QLatin1String(caso.tc));
    // A net unit amount of 100, an exempt line (no price with VAT).
    Linea(QLatin1String(caso.tc), QStringLiteral("1001"), 0,
          QStringLiteral(", Importe, Importe_S_IVA, Exento, idLista, Total, TotalFinal, PorcDto"),
          QStringLiteral(", 100, 100, 1, %1, %2, %3, %4")
              .arg(QLatin1String(caso.lista), QLatin1String(caso.total), QLatin1String(caso.totalFinal),
                   QLatin1String(caso.descuento)));
    // Replaces the 0 passed to Linea with the case's quantity, which is text because it goes
    // straight into the SQL. The single argument fills the three places marked %1.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET Cantidad = %1, CantidadUd = %1, CANTIDADAFACTURAR = %1")
                       .arg(QLatin1String(caso.cantidad)));
    ASSERT_TRUE(Asigna(QLatin1String(caso.tc), QLatin1String(caso.destino)));
    EXPECT_EQ(Celda(1, ColArticulos::Total), caso.columnaTotal);
    EXPECT_EQ(Celda(1, ColArticulos::ArtImporte), caso.artImporte);
    // Matters above all for the cases with quantity 0, where the amount per unit cannot be a
    // division by the quantity.
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// With a list, 242 / 2 = 121,00 per unit. The final total is not taken for a credit note, or when
// it is not above the stored total. Without a list the stored total counts, 200 / 2 = 100,00, and
// a discount keeps the amount. If the stored total is 0 the final one is divided, 242 / 2 =
// 121,00, or used whole when the quantity is 0 too. The order without totals gets 100 times 3,
// 300,00.
INSTANTIATE_TEST_SUITE_P(
    Cargas, PreciosFinales,
    ::testing::Values(
        // With a list: the final total and its amount per unit.
        CasoFinal{"lista_factura", "FC", "FC", "'   1'", "2", "200", "242", "0", "242", "121,00"},
        CasoFinal{"lista_factura_a_nota_de_credito", "FC", "NC", "'   1'", "2", "200", "242", "0", "200", "100"},
        CasoFinal{"lista_total_final_no_mayor", "FC", "FC", "'   1'", "2", "200", "200", "0", "200", "100"},
        // A zero quantity keeps the unit amount, without any dialog.
        CasoFinal{"lista_cantidad_cero", "FC", "FC", "'   1'", "0", "200", "242", "0", "242", "100"},
        // Without a list: the stored total per unit.
        CasoFinal{"sin_lista", "FC", "FC", "NULL", "2", "200", "242", "0", "242", "100,00"},
        CasoFinal{"sin_lista_con_descuento", "FC", "FC", "NULL", "2", "200", "242", "10", "242", "100"},
        CasoFinal{"sin_lista_total_cero_cantidad_cero", "FC", "FC", "NULL", "0", "0", "242", "0", "242", "242,00"},
        CasoFinal{"sin_lista_total_cero", "FC", "FC", "NULL", "2", "0", "242", "0", "242", "121,00"},
        CasoFinal{"sin_lista_cantidad_cero", "FC", "FC", "NULL", "0", "200", "242", "0", "242", "100"},
        // An order with no totals at all: amount times quantity.
        CasoFinal{"pedido_sin_totales", "NP", "FC", "NULL", "3", "NULL", "NULL", "0", "300,00", "100"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The same kind of line, with a list and a higher final total, but without the setting: 200 and
// 100 stay as stored. The list's VAT flag is written all the same, so it does not depend on final
// prices.
TEST_F(CargaPrecios, SinPreciosFinalesNoSeTocanElTotalNiElImporte)
{
    Cabecera(QStringLiteral("FC"));
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 2,
          QStringLiteral(", Importe, Importe_S_IVA, idLista, Total, TotalFinal"),
          QStringLiteral(", 100, 100, '   1', 200, 242"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    EXPECT_EQ(Celda(1, ColArticulos::Total), "200");
    EXPECT_EQ(Celda(1, ColArticulos::ArtImporte), "100");
    EXPECT_EQ(Celda(1, ColArticulos::AuxListaConIVA), "-1");
}

// ------------------------------------------------ the demo delivery note

TEST_F(CargaPrecios, ElRemitoDelDemoSeCargaConSusCodigosCantidadesPreciosYTasas)
{
    ASSERT_TRUE(AsignaRemitoDemo());
    EXPECT_EQ(Columna(ColArticulos::IdArticulo), (QStringList{"1001", "1002", "2001", "3001"}));
    EXPECT_EQ(Columna(ColArticulos::IdUnidad), (QStringList{"UN", "UN", "UN", "KG"}));
    EXPECT_EQ(Columna(ColArticulos::Cantidad), (QStringList{"24", "60", "36", "3"}));
    EXPECT_EQ(Columna(ColArticulos::ArtImporte), (QStringList{"2420", "3025", "1210", "10769"}));
    EXPECT_EQ(Columna(ColArticulos::TasaIVA), (QStringList{"21", "21", "21", "21"}));
    // The totals stay net, quantity times the price without VAT: 60 times 2500 is 150000.
    EXPECT_EQ(Columna(ColArticulos::Total), (QStringList{"48000", "150000", "36000", "26700"}));
    // These are the costs kept in the note's lines. Article 1001 shows 1500 here, while the
    // purchase test reads 1700 for it from the master.
    EXPECT_EQ(Columna(ColArticulos::Costo), (QStringList{"1500", "1800", "700", "6100"}));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

} // namespace
