// The loader's article rows: applied and pending quantities, the article
// check, units and quantity columns.

#include "entorno_carga.h"

#include <gtest/gtest.h>

namespace {

class CargaArticulo : public PruebaCarga {};

// ------------------------------------------------------------ quantities

struct CasoCantidad {
    const char* nombre;
    const char* tc;
    long reparto;
    double cantidad;
    double posteado;
    const char* destino;
    const char* esperada;
};

void PrintTo(const CasoCantidad& caso, std::ostream* os)
{
    *os << caso.nombre;
}

class CantidadPendiente : public CargaArticulo, public ::testing::WithParamInterface<CasoCantidad> {};

TEST_P(CantidadPendiente, LaColumnaCantidadLlevaLoQueFaltaEntregar)
{
    const CasoCantidad& caso = GetParam();
    Cabecera(QLatin1String(caso.tc), caso.reparto);
    Linea(QLatin1String(caso.tc), QStringLiteral("1001"), caso.cantidad);
    if (caso.posteado != 0)
        Posteado(QLatin1String(caso.tc), QStringLiteral("1001"), caso.posteado);
    ASSERT_TRUE(Asigna(QLatin1String(caso.tc), QLatin1String(caso.destino)));
    ASSERT_EQ(articulos_.Rows(), 3);
    EXPECT_EQ(Celda(1, ColArticulos::IdArticulo), "1001");
    EXPECT_EQ(Celda(1, ColArticulos::Descripcion), "ARTICULO 1001");
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), caso.esperada);
}

INSTANTIATE_TEST_SUITE_P(
    Cargas, CantidadPendiente,
    ::testing::Values(
        // Waiting delivery note: what stock has not posted yet.
        CasoCantidad{"remito_en_espera", "RM", -1, 10, 4, "FC", "6"},
        CasoCantidad{"remito_entregado_de_mas", "RM", -1, 10, 20, "FC", "0"},
        CasoCantidad{"remito_sin_posteo", "RM", -1, 10, 0, "FC", "10"},
        // A return line with nothing pending keeps its negative quantity.
        CasoCantidad{"devolucion", "RM", -1, -3, 0, "FC", "-3"},
        // A credit note from a delivery note negates.
        CasoCantidad{"nota_de_credito", "RM", -1, 10, 4, "NC", "-6"},
        CasoCantidad{"nota_de_credito_fp", "RM", -1, 10, 4, "NCFP", "-6"},
        // An invoice loads its own quantity.
        CasoCantidad{"factura", "FC", -1, 10, 4, "NC", "10"},
        // An order on a trip with no applied row applies nothing.
        CasoCantidad{"pedido_en_viaje_sin_aplicado", "NP", -2, 10, 4, "FC", "10"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(CargaArticulo, UnRemitoEnEsperaDaAlaFacturaLoPendienteYLaEquivalenciaEntera)
{
    Cabecera(QStringLiteral("RM"));
    Linea(QStringLiteral("RM"), QStringLiteral("1001"), 10, QStringLiteral(", Secuencia"), QStringLiteral(", 7"));
    Posteado(QStringLiteral("RM"), QStringLiteral("1001"), 4);
    ASSERT_TRUE(Asigna(QStringLiteral("RM")));
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "6");
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidad), "UN");
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidadRenglon), "UN");
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidadEquiv), "UN");
    EXPECT_EQ(Celda(1, ColArticulos::CantidadEquiv), "10");
    EXPECT_EQ(Celda(1, ColArticulos::AuxSecuenciaOrigen), "7");
}

TEST_F(CargaArticulo, UnPedidoEnViajeTomaLoAplicadoDeLaConsulta)
{
    Cabecera(QStringLiteral("NP"), -2);
    Linea(QStringLiteral("NP"), QStringLiteral("1001"), 10);
    base_->ejecuta(QStringLiteral("INSERT INTO VT_V_MV_INSUMOS_APLICACION (TCO_ORIGEN, IdComprobanteOrigen, "
                                  "IDARTICULO, CantidadAplicada) VALUES ('NP', '%1', '1001', 7)")
                       .arg(kClave));
    ASSERT_TRUE(Asigna(QStringLiteral("NP"), QStringLiteral("RM")));
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "3");
}

TEST_F(CargaArticulo, UnPresupuestoConDescargaEnRemitosDaLoQueFaltaPreparar)
{
    Configura(QStringLiteral("DescargaStockRemitos"), QStringLiteral("SI"));
    Cabecera(QStringLiteral("PR"));
    Linea(QStringLiteral("PR"), QStringLiteral("1001"), 10, QStringLiteral(", Cantidadpreparada"),
          QStringLiteral(", 4"));
    ASSERT_TRUE(Asigna(QStringLiteral("PR"), QStringLiteral("NP")));
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "6");
}

// An article on several lines: what is pending of it is shared out over its
// lines in order, each at most its own quantity.
TEST_F(CargaArticulo, LasLineasDeUnArticuloSeRepartenLoPendiente)
{
    Cabecera(QStringLiteral("RM"));
    Linea(QStringLiteral("RM"), QStringLiteral("1001"), 2);
    Linea(QStringLiteral("RM"), QStringLiteral("1002"), 5);
    Linea(QStringLiteral("RM"), QStringLiteral("1001"), 3);
    ASSERT_TRUE(Asigna(QStringLiteral("RM")));
    EXPECT_EQ(Cantidades(), (QStringList{"2", "5", "3"}));

    Posteado(QStringLiteral("RM"), QStringLiteral("1001"), 4);
    ASSERT_TRUE(Asigna(QStringLiteral("RM")));
    EXPECT_EQ(Cantidades(), (QStringList{"1", "5", "0"}));
}

TEST_F(CargaArticulo, UnaLineaDePedidoEnOtraUnidadDeUnArticuloEnKilosSeCargaEnKilos)
{
    Cabecera(QStringLiteral("NP"), 0);
    base_->ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IdArticulo, Descripcion, IdUnidad, "
                                  "IdUnidadBase, Cantidad, CantidadUd, CANTIDADAFACTURAR, CANT_KG) VALUES ('NP', '%1', "
                                  "'3001', 'QUESO', 'HO', 'KG', 12, 30, 12, 30)")
                       .arg(kClave));
    ASSERT_TRUE(Asigna(QStringLiteral("NP")));
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidad), "KG");
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidadRenglon), "HO");
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "30");
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidadEquiv), "KG");
    EXPECT_EQ(Celda(1, ColArticulos::CantidadEquiv), "30");

    // Not in a modification: the line's own unit, its quantity, and the
    // equivalence in the other unit.
    ASSERT_TRUE(Asigna(QStringLiteral("NP"), QStringLiteral("FC"), true));
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidad), "HO");
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "12");
    EXPECT_EQ(Celda(1, ColArticulos::CantidadEquiv), "30");
}

// A statement of the row that fails, answered "go on", passes over itself
// alone: the quantity and equivalence columns after it are still written.
TEST_F(CargaArticulo, UnErrorIgnoradoEnUnaCeldaNoSaltaLasCantidades)
{
    Configura(QStringLiteral("entregado_mostrador"), QStringLiteral("SI"));
    base_->ejecuta(QStringLiteral("ALTER TABLE V_MV_CPTEINSUMOS DROP COLUMN EntregadoMOstrador"));
    Cabecera(QStringLiteral("RM"));
    Linea(QStringLiteral("RM"), QStringLiteral("1001"), 10);
    mensajes.esperaMensajes(2, vb::vbIgnore);
    Asigna(QStringLiteral("RM"));
    ASSERT_FALSE(mensajes.mensajes().isEmpty());
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error")));
    EXPECT_EQ(Celda(1, ColArticulos::IdArticulo), "1001");
    EXPECT_EQ(Celda(1, ColArticulos::Cantidad), "10");
    EXPECT_EQ(Celda(1, ColArticulos::IdUnidadEquiv), "UN");
    EXPECT_EQ(Celda(1, ColArticulos::CantidadEquiv), "10");
}

} // namespace
