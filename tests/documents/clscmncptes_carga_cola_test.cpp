// The loader's article rows, their tail: lots, serials and origin, the exempt
// flag and final totals, timber measures and merged rows, packages, markers
// and closing steps; the loaded grids against the files kept beside the test.

#include "entorno_carga.h"

#include "support/archivos_esperados.h"

#include <gtest/gtest.h>

namespace {

// Loads the lines of a document into the articles grid and checks the columns that depend on the
// line, its article, its header and the settings together. A test first stores the header with
// Cabecera and the lines with Linea, adds settings, stock rows or direct updates, and then calls
// Asigna, which reads what is stored at that moment; later changes need another Asigna. Results
// are read as cell text, with the first line in row 1 and a comma as the decimal sign. The timber
// fixture switches on globals under which similar lines are merged into one row. Two tests compare
// the whole grid with a stored file instead of single cells.
class CargaCola : public PruebaCarga {
protected:
    // The loaded articles grid as tab-separated rows of every cell.
    QByteArray GrillaComoTexto() const
    {
        QByteArray r;
        // Starts at row 0 and runs to the last row, blank ones included, with a line feed after
        // each row; the expected files must have the same shape.
        for (long fila = 0; fila < articulos_.Rows(); ++fila) {
            QStringList celdas;
            for (long columna = 0; columna < articulos_.Cols(); ++columna)
                celdas << articulos_.TextMatrix(fila, columna);
            r += celdas.join(QLatin1Char('\t')).toUtf8() + '\n';
        }
        return r;
    }
};

// ------------------------------------------------ lots, serials and origin

struct CasoLotes {
    const char* nombre;
    const char* tc;
    const char* lote;
    const char* serie;
    const char* aduana;
    const char* origen;
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure; without
// it the struct would appear as raw bytes.
void PrintTo(const CasoLotes& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class LotesDeLaLinea : public CargaCola, public ::testing::WithParamInterface<CasoLotes> {};

TEST_P(LotesDeLaLinea, SeCopianTalCualSalvoEnUnPedido)
{
    const CasoLotes& caso = GetParam();
    const QString tc = QLatin1String(caso.tc);
    // The header and line are stored under the tidy type while Asigna receives it as written, so "
    // np " must be recognised as NP both to find the document and to apply the rule for orders.
    Cabecera(tc.trimmed().toUpper(), 0);
    // Lot and serial keep their bars, whereas customs number and origin lose their blanks: '
    // 26001IC04 ' gives 26001IC04 and '   2' gives 2. In an order the four cells stay empty.
    Linea(tc.trimmed().toUpper(), QStringLiteral("3001"), 2, QStringLiteral(", Nro_Lote, Nro_Serie, ControladoPor, IdOrigen"),
          QStringLiteral(", '|L001|', '|2|', ' 26001IC04 ', '   2'"));
    ASSERT_TRUE(Asigna(tc, QStringLiteral("FC")));
    EXPECT_EQ(Celda(1, ColArticulos::AuxNroLote), caso.lote);
    EXPECT_EQ(Celda(1, ColArticulos::AuxNroSerie), caso.serie);
    EXPECT_EQ(Celda(1, ColArticulos::Lote_Aduana), caso.aduana);
    EXPECT_EQ(Celda(1, ColArticulos::Lote_Origen), caso.origen);
    // The source document, also for an order.
    EXPECT_EQ(Celda(1, ColArticulos::AuxSucNroLetraOrigen), kClave);
}

INSTANTIATE_TEST_SUITE_P(Cargas, LotesDeLaLinea,
                         ::testing::Values(CasoLotes{"remito", "RM", "|L001|", "|2|", "26001IC04", "2"},
                                           CasoLotes{"pedido", "NP", "", "", "", ""},
                                           CasoLotes{"pedido_en_minusculas_con_blancos", " np ", "", "", "", ""}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(CargaCola, UnPerecederoCompradoSinLoteTomaElLoteDeSuMovimiento)
{
    Cabecera(QStringLiteral("RMC"), -1, {}, {}, true);
    Linea(QStringLiteral("RMC"), QStringLiteral("3001"), 2, {}, {}, true);
    Linea(QStringLiteral("RMC"), QStringLiteral("1001"), 2, {}, {}, true);
    // Both articles get a stock movement with a lot, at the sequence of their own line. L888 must
    // not show up in the grid, which proves that the search depends on the article and not on
    // whether a lot exists.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, IdUnidad, Cantidad, "
                                  "NroLote) VALUES ('RMC', '%1', 1, '3001', 'KG', 2, 'L777')")
                       .arg(kClave));
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, IdUnidad, Cantidad, "
                                  "NroLote) VALUES ('RMC', '%1', 2, '1001', 'UN', 2, 'L888')")
                       .arg(kClave));
    Opciones o;
    o.compra = true;
    ASSERT_TRUE(Asigna(QStringLiteral("RMC"), o));
    // Only the perishable article looks its lot up.
    EXPECT_EQ(Columna(ColArticulos::AuxNroLote), (QStringList{"L777", ""}));

    // With no stock row of its own it stays without lot.
    base_->ejecuta(QStringLiteral("DELETE FROM V_MV_STOCK WHERE TC = 'RMC'"));
    ASSERT_TRUE(Asigna(QStringLiteral("RMC"), o));
    EXPECT_EQ(Columna(ColArticulos::AuxNroLote), (QStringList{"", ""}));
}

TEST_F(CargaCola, UnaVentaDeUnPerecederoSinLoteNoLoBusca)
{
    Cabecera(QStringLiteral("RM"));
    Linea(QStringLiteral("RM"), QStringLiteral("3001"), 2);
    // The movement offers a lot but has quantity 0, so it takes nothing off what is pending. The
    // lot stays empty because the purchase option is not set.
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, Secuencia, IdArticulo, IdUnidad, Cantidad, "
                                  "NroLote) VALUES ('RM', '%1', 1, '3001', 'KG', 0, 'L777')")
                       .arg(kClave));
    ASSERT_TRUE(Asigna(QStringLiteral("RM")));
    EXPECT_EQ(Celda(1, ColArticulos::AuxNroLote), "");
}

TEST_F(CargaCola, LoQueFaltaAplicarEsLaCantidadMenosLoAplicado)
{
    Cabecera(QStringLiteral("RM"));
    Linea(QStringLiteral("RM"), QStringLiteral("1001"), 10);
    Posteado(QStringLiteral("RM"), QStringLiteral("1001"), 4);
    ASSERT_TRUE(Asigna(QStringLiteral("RM")));
    // 10 on the line less 4 posted to stock leaves 6.
    EXPECT_EQ(Celda(1, ColArticulos::AuxRestoPorAplicar), "6");

    // The document-entry module shows what is pending.
    ProgramasClsCmnCptes().ingresoComprobantes = QStringList{NombrePrograma()};
    // Loaded again with this program listed as a document-entry one. The posted 4 must be taken
    // off once: the remainder is still 6, not 6 - 4 = 2.
    ASSERT_TRUE(Asigna(QStringLiteral("RM")));
    EXPECT_EQ(Celda(1, ColArticulos::AuxRestoPorAplicar), "6");
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "6");
}

// ------------------------------------------------ exempt flag and final totals

TEST_F(CargaCola, LaLineaDiceSiEsExentaAunqueElMaestroDigaOtraCosa)
{
    Cabecera(QStringLiteral("FC"));
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 1, QStringLiteral(", Exento"), QStringLiteral(", 1"));
    Linea(QStringLiteral("FC"), QStringLiteral("6001"), 1, QStringLiteral(", Exento"), QStringLiteral(", 0"));
    Linea(QStringLiteral("FC"), QStringLiteral("6001"), 1, QStringLiteral(", Exento"), QStringLiteral(", NULL"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    // The stored 1 becomes -1, the value of True in VB, and NULL reads as not exempt.
    EXPECT_EQ(Columna(ColArticulos::AuxEsExento), (QStringList{"-1", "0", "0"}));
}

struct CasoTotal {
    const char* nombre;
    bool preciosFinales;
    const char* alicuota;
    const char* tasa;
    const char* totalFinal;
};

void PrintTo(const CasoTotal& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class TotalFinalVenta : public CargaCola, public ::testing::WithParamInterface<CasoTotal> {};

TEST_P(TotalFinalVenta, ElTotalConSusImpuestosYLaTasaDeLaLinea)
{
    const CasoTotal& caso = GetParam();
    // With final prices the total already includes the taxes, so they must not be added again and
    // the expected result stays at 100.
    if (caso.preciosFinales)
        Configura(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    Configura(QStringLiteral("entregado_mostrador"), QStringLiteral("SI"));
    Cabecera(QStringLiteral("FC"));
    // An exempt line with its own total; the unit amount differs from the
    // net one, so no final total replaces it.
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 2,
          QStringLiteral(", Total, Impuestos, iTc, Exento, idLista, Importe, Importe_S_IVA, AlicIVA, "
                         "EntregadoMOstrador"),
          QStringLiteral(", 100, 1.5, 0.25, 1, '   9', 60, 50, %1, 1.5").arg(QLatin1String(caso.alicuota)));
    ASSERT_TRUE(Asigna(QStringLiteral("FC")));
    EXPECT_EQ(Celda(1, ColArticulos::Total), "100");
    // Taxes are per unit: 100 + 2 x (1.5 + 0.25) = 103.5. No VAT is added on top, since the line
    // is exempt.
    EXPECT_EQ(Celda(1, ColArticulos::TotalFinal), caso.totalFinal);
    EXPECT_EQ(Celda(1, ColArticulos::TasaIVA), caso.tasa);
    EXPECT_EQ(Celda(1, ColArticulos::Entregado), "1,5");
}

INSTANTIATE_TEST_SUITE_P(
    Cargas, TotalFinalVenta,
    ::testing::Values(CasoTotal{"con_impuestos", false, "21", "21", "103,5"},
                      CasoTotal{"precios_finales", true, "21", "21", "100"},
                      // A decimal rate in the locale's form; a zero one keeps
                      // the configured rate.
                      CasoTotal{"tasa_decimal", false, "10.5", "10,5", "103,5"},
                      CasoTotal{"tasa_cero", false, "0", "21", "103,5"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

struct CasoCompra {
    const char* nombre;
    const char* tc;
    bool convierte;
    // Goes into the INSERT unquoted, so a case can pass NULL as well as a number; NULL is expected
    // as an empty cell, not as 0.
    const char* precioLista;  // SQL value
    // This and the next two hold the texts expected in Precio_Lista, TotalFinal and TotSinImpInt,
    // in that order.
    const char* columna82;
    const char* columna21;
    const char* columna118;
};

void PrintTo(const CasoCompra& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class TotalesCompra : public CargaCola, public ::testing::WithParamInterface<CasoCompra> {};

TEST_P(TotalesCompra, PrecioDeListaTotalFinalEImpuestosInternos)
{
    const CasoCompra& caso = GetParam();
    const QString tc = QLatin1String(caso.tc);
    Cabecera(tc, -1, {}, {}, true);
    // The rate is set on the stored header, so this has to come after Cabecera. It matters only in
    // the case that asks for conversion; the others expect unconverted amounts.
    base_->ejecuta(QStringLiteral("UPDATE C_MV_CPTE SET COTIZACION = 2"));
    Linea(tc, QStringLiteral("1001"), 3,
          QStringLiteral(", Total, Impuestos, iTc, Importe_S_IVA, Precio_Lista, CodigoArtProveedor"),
          QStringLiteral(", 30, 0.5, 0, 10, %1, ' AG15 '").arg(QLatin1String(caso.precioLista)), true);
    Opciones o;
    o.compra = true;
    o.convertir = caso.convierte;
    ASSERT_TRUE(Asigna(tc, o));
    EXPECT_EQ(Celda(1, ColArticulos::Precio_Lista), caso.columna82);
    // The line has quantity 3, total 30 and tax 0.5 per unit, so 1.5 of tax. The delivery note
    // adds it, 30 + 1.5 = 31.5, while the invoice stays at 30. Converted at 2, the sum is 60 + 3 =
    // 63.
    EXPECT_EQ(Celda(1, ColArticulos::TotalFinal), caso.columna21);
    // The supplier's code keeps its blanks, unlike the customs number and origin of a lot.
    EXPECT_EQ(Celda(1, ColArticulos::AuxCodigoArtProveedor), " AG15 ");
    EXPECT_EQ(Celda(1, ColArticulos::TotImpInt), caso.convierte ? "3" : "1,5");
    // The final total less its taxes: 30 - 1.5 = 28.5 for the invoice, 31.5 - 1.5 = 30 for the
    // delivery note and 63 - 3 = 60 when converted.
    EXPECT_EQ(Celda(1, ColArticulos::TotSinImpInt), caso.columna118);
}

INSTANTIATE_TEST_SUITE_P(
    Cargas, TotalesCompra,
    ::testing::Values(
        // A purchase invoice keeps its stored total.
        CasoCompra{"factura_de_compra", "FCC", false, "10", "10", "30", "28,5"},
        CasoCompra{"remito_de_compra", "RMC", false, "NULL", "", "31,5", "30"},
        // Converted at 2: the list price, the taxes and the total.
        CasoCompra{"remito_de_compra_convertido", "RMC", true, "10", "20", "63", "60"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ------------------------------------------------ markers

struct CasoMarca {
    const char* nombre;
    const char* destino;
    const char* condicion;
    const char* abreviada;
    const char* procedencia;
    const char* exento;
    const char* tasa;
};

void PrintTo(const CasoMarca& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class Marcas : public CargaCola, public ::testing::WithParamInterface<CasoMarca> {};

TEST_P(Marcas, ProformaYExentoPorLey)
{
    const CasoMarca& caso = GetParam();
    // The marks come from the article: the abbreviated description carries the proforma one and
    // PROCEDENCIA the legal exemption. Both are also tried in lower case, so the comparison must
    // ignore case.
    Articulo(QStringLiteral("T400"), QStringLiteral(", Descripabrev, PROCEDENCIA"),
             QStringLiteral(", '%1', '%2'").arg(QLatin1String(caso.abreviada), QLatin1String(caso.procedencia)));
    Cabecera(QStringLiteral("FC"));
    // The legal exemption needs this header value as well as the article's mark: with 3 the line
    // is exempt, with 1 the same mark does nothing.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET CONDICIONIVA = '%1'").arg(QLatin1String(caso.condicion)));
    Linea(QStringLiteral("FC"), QStringLiteral("T400"), 1, QStringLiteral(", AlicIVA"), QStringLiteral(", 10.5"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), QLatin1String(caso.destino)));
    // A mark writes 1, whereas the line's own flag shows as -1 in the earlier test; code reading
    // this column has to accept both as exempt.
    EXPECT_EQ(Celda(1, ColArticulos::AuxEsExento), caso.exento);
    // The line is stored at 10.5. PROFORMA21 makes it 21 and leaves it taxed when the target is
    // FP, but has no effect when the target is FC; plain PROFORMA makes the line exempt and keeps
    // 10.5.
    EXPECT_EQ(Celda(1, ColArticulos::TasaIVA), caso.tasa);
}

INSTANTIATE_TEST_SUITE_P(
    Cargas, Marcas,
    ::testing::Values(CasoMarca{"proforma_nota_de_credito", "NCFP", "1", "proforma", "", "1", "10,5"},
                      CasoMarca{"proforma_con_tasa", "FP", "1", "PROFORMA21", "", "0", "21"},
                      CasoMarca{"proforma_sin_tasa", "FP", "1", "PROFORMA", "", "1", "10,5"},
                      CasoMarca{"factura_sin_marca", "FC", "1", "PROFORMA21", "", "0", "10,5"},
                      CasoMarca{"exento_por_ley", "FC", "3", "", "exento ley", "1", "10,5"},
                      CasoMarca{"exento_por_ley_otra_condicion", "FC", "1", "", "EXENTO LEY", "0", "10,5"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(CargaCola, UnArticuloQueNoEstaNoRecibeMarcas)
{
    Cabecera(QStringLiteral("FC"));
    // Condition 3 and target NCFP are the settings under which the marks apply, so the 0 expected
    // below is due to the absent article alone. Its absence must not raise a message either.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET CONDICIONIVA = '3'"));
    Linea(QStringLiteral("FC"), QStringLiteral("NOEXISTE"), 1);
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), QStringLiteral("NCFP")));
    EXPECT_EQ(Celda(1, ColArticulos::AuxEsExento), "0");
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

// ------------------------------------------------ packages, cost, closing

TEST_F(CargaCola, LosBultosDeUnPedidoPorPesoYLosQuePideLaAplicacion)
{
    // The article asks for its equivalence: its packages are not recomputed.
    Articulo(QStringLiteral("T600"), QStringLiteral(", PIDEEQUIVALENCIA, Costo"), QStringLiteral(", 1, 55"));
    Cabecera(QStringLiteral("NP"), 0);
    Linea(QStringLiteral("NP"), QStringLiteral("T600"), 4,
          QStringLiteral(", Equiv_UDBase, Cant_BL, CANT_KG, CANT_M3, Costo"), QStringLiteral(", 12.5, 4, 50, 0.2, 0"));
    // This has no WHERE, so it must run before the second line is stored; otherwise both lines
    // would become CJ with base KG and the second could no longer show the ordinary case.
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdUnidad = 'CJ', IdUnidadBase = 'KG'"));
    Linea(QStringLiteral("NP"), QStringLiteral("T600"), 2, QStringLiteral(", Equiv_UDBase, Cant_BL, Costo"),
          QStringLiteral(", 3, 2, 40"));
    ASSERT_TRUE(Asigna(QStringLiteral("NP")));
    // The first line shows 12.5 instead of its stored 4 packages; the second keeps its own 2.
    EXPECT_EQ(Columna(ColArticulos::Cant_BL), (QStringList{"12,5", "2"}));
    // An order line without cost takes the article's.
    EXPECT_EQ(Columna(ColArticulos::Costo), (QStringList{"55", "40"}));
    // The current row is the last one filled.
    EXPECT_EQ(articulos_.Row(), 2);

    // In a modification the line's own packages.
    ASSERT_TRUE(Asigna(QStringLiteral("NP"), QStringLiteral("FC"), true));
    EXPECT_EQ(Columna(ColArticulos::Cant_BL), (QStringList{"4", "2"}));

    // With PideBultosAPP the line's packages, whatever the rest gave.
    Configura(QStringLiteral("PideBultosAPP"), QStringLiteral("SI"));
    // No longer a modification, so without the setting the first line would be back at 12.5.
    ASSERT_TRUE(Asigna(QStringLiteral("NP")));
    EXPECT_EQ(Columna(ColArticulos::Cant_BL), (QStringList{"4", "2"}));
}

TEST_F(CargaCola, UnaLineaQueNoEsDePedidoConservaSuCosto)
{
    Cabecera(QStringLiteral("RM"));
    Linea(QStringLiteral("RM"), QStringLiteral("1001"), 1, QStringLiteral(", Costo"), QStringLiteral(", 0"));
    ASSERT_TRUE(Asigna(QStringLiteral("RM")));
    // The same zero cost that an order line replaces with the article's has to stay 0 in a
    // delivery note.
    EXPECT_EQ(Celda(1, ColArticulos::Costo), "0");
}

// ------------------------------------------------ timber

class Maderera : public CargaCola {
protected:
    void SetUp() override
    {
        CargaCola::SetUp();
        gMaderera = true;
        // The unit code that makes a line a strip; Tira gives it to the T500 lines, and for those
        // the coefficient is the length.
        gMadTiras = QStringLiteral("TI");
        // With this setting the packages shown are the line's own, so the sums in the merge tests
        // can be worked out from the arguments of Tira.
        Configura(QStringLiteral("PideBultosAPP"), QStringLiteral("SI"));
        Articulo(QStringLiteral("T500"), QStringLiteral(", PIDEMEDIDAS, Costo"), QStringLiteral(", 'SI', 5"));
    }
    // A strip line of T500 (unless told): thickness 2, the given width,
    // length, quantity, price, packages and lot list.
    void Tira(const QString& tc, double cantidad, double largo, double precio, double bultos, const QString& lote,
              double ancho = 4, const QString& articulo = QStringLiteral("T500"))
    {
        // The length is stored in Equiv_UDBase, and the price in both amount columns. The total is
        // price x quantity and the cost half the price: quantity 2 at price 10 gives total 20 and
        // cost 5. Tax is 0.5 per unit and the line is exempt, so no VAT enters the totals.
        Linea(tc, articulo, cantidad,
              QStringLiteral(", Espesor, Ancho, Equiv_UDBase, Importe, Importe_S_IVA, Total, Ud_Pr, Importe_Ud, "
                             "Cant_BL, Nro_Lote, Costo, Impuestos, Exento"),
              QStringLiteral(", 2, %1, %2, %3, %3, %4, 'M2', 7.5, %5, '%6', %7, 0.5, 1")
                  .arg(ancho)
                  .arg(largo)
                  .arg(precio)
                  .arg(precio * cantidad)
                  .arg(bultos)
                  .arg(lote)
                  .arg(precio / 2));
        // Limited to T500 so that lines given another article keep the unit set by Linea and are
        // not treated as strips.
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTEINSUMOS SET IdUnidad = 'TI', IdUnidadBase = 'TI' WHERE "
                                      "IdArticulo = 'T500'"));
    }
};

TEST_F(Maderera, DosLineasSemejantesQuedanEnUnaFila)
{
    Cabecera(QStringLiteral("FC"), 0);
    Tira(QStringLiteral("FC"), 2, 4, 10, 1, QStringLiteral("L1"));
    Tira(QStringLiteral("FC"), 3, 6, 20, 2, QStringLiteral("L2"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), QStringLiteral("NC")));
    ASSERT_EQ(articulos_.Rows(), 3);
    // The quantities are added, 2 + 3 = 5, and this sum is the divisor of the averages below.
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "5");
    // The length is weighed by quantity: (4 x 2 + 6 x 3) / 5 = 5.2. A plain average would give 5.
    EXPECT_EQ(Celda(1, ColArticulos::AuxCoeficiente), "5,2");
    EXPECT_EQ(Celda(1, ColArticulos::LargoAnt), "5,2");
    // The price is weighed the same way: (10 x 2 + 20 x 3) / 5 = 16, which keeps price x quantity
    // equal to the summed total of 80.
    EXPECT_EQ(Celda(1, ColArticulos::ArtImporte), "16");
    EXPECT_EQ(Celda(1, ColArticulos::AuxPrecioSinIVA), "16");
    EXPECT_EQ(Celda(1, ColArticulos::Total), "80");
    // The taxes go on top of the merged total: 80 + 5 x 0.5 = 82.5.
    EXPECT_EQ(Celda(1, ColArticulos::TotalFinal), "82,5");
    EXPECT_EQ(Celda(1, ColArticulos::CantidadEquiv), "5");
    // Cost and taxes weighed by quantity: (5 x 2 + 10 x 3) / 5.
    EXPECT_EQ(Celda(1, ColArticulos::Costo), "8");
    EXPECT_EQ(Celda(1, ColArticulos::Impuestos), "0,5");
    // Packages are added, 1 + 2, not averaged.
    EXPECT_EQ(Celda(1, ColArticulos::Cant_BL), "3");
    EXPECT_EQ(Celda(1, ColArticulos::AuxNroLote), "L1|L2");
    EXPECT_EQ(Celda(1, ColArticulos::PideMedidas), "1");
    EXPECT_EQ(Celda(1, ColArticulos::Espesor), "2");
    EXPECT_EQ(Celda(1, ColArticulos::Ancho), "4");
    EXPECT_EQ(Celda(1, ColArticulos::Ud_Pr), "M2");
    EXPECT_EQ(Celda(1, ColArticulos::Importe_Ud), "7,5");
    // The merged-into row is the current one.
    EXPECT_EQ(articulos_.Row(), 1);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Maderera, ConOtraLineaEnElMedioCadaFilaConservaSusBultos)
{
    Cabecera(QStringLiteral("FC"), 0);
    Tira(QStringLiteral("FC"), 2, 4, 10, 1, QStringLiteral("|L1|"));
    Linea(QStringLiteral("FC"), QStringLiteral("1001"), 1, QStringLiteral(", Cant_BL"), QStringLiteral(", 7"));
    Tira(QStringLiteral("FC"), 3, 6, 20, 2, QStringLiteral("|L2|"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), QStringLiteral("NC")));
    EXPECT_EQ(Columna(ColArticulos::IdArticulo), (QStringList{"T500", "1001"}));
    EXPECT_EQ(Columna(ColArticulos::Cantidad), (QStringList{"5", "1"}));
    // The second strip joins row 1 although another article was loaded in between. Its 2 packages
    // must go there, 1 + 2 = 3, and leave the 7 of the row just before it alone.
    EXPECT_EQ(Columna(ColArticulos::Cant_BL), (QStringList{"3", "7"}));
    // Lists that already have bars are joined with a single one between them, not two.
    EXPECT_EQ(Columna(ColArticulos::AuxNroLote), (QStringList{"|L1|L2|", ""}));
}

TEST_F(Maderera, AnchosDistintosDanDosFilas)
{
    Cabecera(QStringLiteral("FC"), 0);
    Tira(QStringLiteral("FC"), 2, 4, 10, 1, QStringLiteral("L1"));
    // Length, price and lot also differ in the lines that do merge, so the width of 5 against 4 is
    // what keeps these two apart.
    Tira(QStringLiteral("FC"), 3, 6, 20, 2, QStringLiteral("L2"), 5);
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), QStringLiteral("NC")));
    EXPECT_EQ(Columna(ColArticulos::Cantidad), (QStringList{"2", "3"}));
    EXPECT_EQ(Columna(ColArticulos::Cant_BL), (QStringList{"1", "2"}));
}

TEST_F(Maderera, ElArticuloAsteriscoNuncaSeFusiona)
{
    Cabecera(QStringLiteral("FC"), 0);
    // Both lines have the same width, length and price, and so are more alike than the strips that
    // merge, yet each keeps its own row.
    Tira(QStringLiteral("FC"), 2, 4, 10, 1, {}, 4, QStringLiteral("*"));
    Tira(QStringLiteral("FC"), 3, 4, 10, 1, {}, 4, QStringLiteral("*"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), QStringLiteral("NC")));
    EXPECT_EQ(Columna(ColArticulos::Cantidad), (QStringList{"2", "3"}));
}

TEST_F(Maderera, CantidadesQueSumanCeroNoSeFusionanNiAvisan)
{
    // A delivery note on a trip made into its credit note: quantities negated.
    Cabecera(QStringLiteral("RM"), -2);
    Tira(QStringLiteral("RM"), 2, 4, 10, 1, QStringLiteral("L1"));
    // Negated, the quantities are -2 and 2. Their sum of 0 would be the divisor of the weighted
    // averages, so the rows must stay apart, and without an error message.
    Tira(QStringLiteral("RM"), -2, 6, 10, 1, QStringLiteral("L2"));
    ASSERT_TRUE(Asigna(QStringLiteral("RM"), QStringLiteral("NC")));
    EXPECT_EQ(Columna(ColArticulos::Cantidad), (QStringList{"-2", "2"}));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Maderera, LasMedidasSegunLoQuePideElArticulo)
{
    Cabecera(QStringLiteral("FC"), 0);
    // Three lines with the same measures: a strip whose article asks for them, then two articles
    // in another unit, which the updates below set to not asking and asking.
    Tira(QStringLiteral("FC"), 2, 4, 10, 1, {});
    Tira(QStringLiteral("FC"), 2, 4, 10, 1, {}, 4, QStringLiteral("1001"));
    Tira(QStringLiteral("FC"), 2, 4, 10, 1, {}, 4, QStringLiteral("1002"));
    // PIDEMEDIDAS empty reads "no"; a word that is neither asks for them.
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET PIDEMEDIDAS = NULL WHERE IdArticulo = '1001'"));
    base_->ejecuta(QStringLiteral("UPDATE V_MA_ARTICULOS SET PIDEMEDIDAS = 'X' WHERE IdArticulo = '1002'"));
    ASSERT_TRUE(Asigna(QStringLiteral("FC"), QStringLiteral("NC")));
    EXPECT_EQ(Columna(ColArticulos::PideMedidas), (QStringList{"1", "0", "1"}));
    // The second line has a stored thickness of 2 as well, but the cell stays empty because its
    // article does not ask for measures.
    EXPECT_EQ(Columna(ColArticulos::Espesor), (QStringList{"2", "", "2"}));
    // A strip takes its length; another unit keeps "1" in white.
    EXPECT_EQ(Columna(ColArticulos::AuxCoeficiente), (QStringList{"4", "1", "1"}));
    EXPECT_FALSE(articulos_.TieneColorTexto(1, ColArticulos::AuxCoeficiente));
    // 16777215 is FFFFFF in hexadecimal, white. Where the article asks for no measures the three
    // cells are white; in row 3 the measures apply and only the coefficient is, because the line
    // is not a strip.
    for (long columna : {ColArticulos::Espesor, ColArticulos::Ancho, ColArticulos::AuxCoeficiente})
        EXPECT_EQ(articulos_.ColorTexto(2, columna), 16777215) << columna;
    EXPECT_EQ(articulos_.ColorTexto(3, ColArticulos::AuxCoeficiente), 16777215);
    EXPECT_FALSE(articulos_.TieneColorTexto(3, ColArticulos::Espesor));
}

TEST_F(Maderera, UnaCompraNoPasaPorLasMedidas)
{
    Cabecera(QStringLiteral("RMC"), -1, {}, {}, true);
    // The article asks for measures and the line has a price unit and a unit amount, so a loader
    // that ran the timber step on purchases would fill these cells.
    Linea(QStringLiteral("RMC"), QStringLiteral("T500"), 2, QStringLiteral(", Ud_Pr, Importe_Ud"),
          QStringLiteral(", 'M2', 7.5"), true);
    Opciones o;
    o.compra = true;
    ASSERT_TRUE(Asigna(QStringLiteral("RMC"), o));
    EXPECT_EQ(Celda(1, ColArticulos::Ud_Pr), "");
    EXPECT_EQ(Celda(1, ColArticulos::Importe_Ud), "");
    // Empty, not 0: an article that does not ask for measures gets 0 in a sale, while here the
    // cell is never written.
    EXPECT_EQ(Celda(1, ColArticulos::PideMedidas), "");
}

// ------------------------------------------------ the loaded grids

TEST_F(CargaCola, ElRemitoDelDemoCargadoEsElEsperado)
{
    // The demo's package and cubic-metre units.
    gUnidadBL = QStringLiteral("BU");
    gUnidadM3 = QStringLiteral("M3");
    ASSERT_TRUE(AsignaRemitoDemo());
    // Compared byte for byte, so a change to the text of one cell, or to the number of rows or
    // columns, shows up here and the stored file has to follow it.
    EXPECT_EQ(GrillaComoTexto(), BytesEsperados(QStringLiteral(REPARTO_TEST_DIR "/carga"), "remito_demo.tsv"));
}

TEST_F(Maderera, ElPedidoDeMadereraCargadoEsElEsperado)
{
    Cabecera(QStringLiteral("NP"), 0);
    // The measures, quantities and prices of the strips that merge in the invoice test, but in an
    // order and without lots; the resulting rows are checked through the stored file alone.
    Tira(QStringLiteral("NP"), 2, 4, 10, 1, {});
    Tira(QStringLiteral("NP"), 3, 6, 20, 2, {});
    ASSERT_TRUE(Asigna(QStringLiteral("NP")));
    EXPECT_EQ(GrillaComoTexto(), BytesEsperados(QStringLiteral(REPARTO_TEST_DIR "/carga"), "pedido_maderera.tsv"));
}

} // namespace
