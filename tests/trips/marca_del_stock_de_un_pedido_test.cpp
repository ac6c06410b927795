// In the order variant an order's stock rows are tied to the trip that
// carries it, as a save ties them: "Insertar" ties them to the trip on
// screen and "Quitar" frees them, so that no row is left naming a trip that
// does not hold its order. Both orders hold stock rows of their own; the
// marks are read plainly, and every trip rule is checked over all rows.

#include "comandos_de_viaje.h"

#include "invariantes_viaje.h"

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

struct CasoPedido {
    const char* nombre;
    const char* fila;      // the list row selected, if any
    const char* comando;
    const char* pedido;    // the order the command moves
    const char* marca;     // what its stock rows are tied to afterwards
};
void PrintTo(const CasoPedido& c, std::ostream* os) { *os << c.nombre; }

class MarcaDelStockDeUnPedido : public PruebaComandosDeViaje, public ::testing::WithParamInterface<CasoPedido> {
protected:
    // Two stock rows of the order, tied as its trip (if any) ties them.
    void StockDe(const QString& pedido, const QString& marca)
    {
        for (int secuencia : {1, 2})
            base_->ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IdComprobante, IdComplemento, Secuencia, Fecha, "
                                          "IdDeposito, IdArticulo, ControladoPor, IdUnidad, Cantidad, CantidadUD) VALUES "
                                          "('NP', '%1', 0, %2, GETDATE(), '   1', '1001', '%3', 'UN', -%2, -%2)")
                               .arg(pedido)
                               .arg(secuencia)
                               .arg(marca));
    }
};

TEST_P(MarcaDelStockDeUnPedido, SigueAlViajeQueLoLleva)
{
    const CasoPedido& c = GetParam();
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    StockDe(kPedidoEn70, QStringLiteral("VJ ") + kViaje70);
    StockDe(kPedido, QString());
    ASSERT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    frmReparto& v = AbreConFila("70", c.fila);
    Ejecuta(v, QLatin1String(c.comando));

    const QString pedido = QLatin1String(c.pedido);
    ASSERT_EQ(Viaje(QStringLiteral("NP"), pedido), QString::fromUtf8(c.marca).mid(3))
        << mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT ISNULL(ControladoPor, '') FROM V_MV_STOCK WHERE TC = 'NP' AND "
                                          "IdComprobante = '%1' ORDER BY Secuencia")
                               .arg(pedido)),
              (QStringList{QString::fromUtf8(c.marca), QString::fromUtf8(c.marca)}));
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, MarcaDelStockDeUnPedido,
    ::testing::Values(CasoPedido{"Quitar", "000100000501X", "Quitar", "000100000501X", ""},
                      CasoPedido{"Insertar", nullptr, "Insertar", "000100000301P", "VJ 000100000070X"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
