// The delivery given back by the other ways a document leaves its trip for
// the pool: a scan in annulment mode, "Mover a Zona" on
// one workstation, "Quitar" of a document that is no order in the order
// variant; and the kit's consumption numbers, which an annulment never hands
// out again. With "DescargaStockxReparto" on and off, stock entries on:
// after every step each document on a trip holds one delivery and each one
// in the pool what it held before any trip (without the setting, the
// delivery it keeps).

#include "libro_de_stock.h"

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace libro_stock;

class EntregaDevueltaPorOtrasVias : public PruebaLibroDeStock, public ::testing::WithParamInterface<bool> {
protected:
    // The keys of the kit's consumption movements of `d`.
    QStringList Consumos(const Documento& d)
    {
        return base_->filas(QStringLiteral("SELECT DISTINCT IdComprobante FROM V_MV_STOCK WHERE TC = 'PE' AND Tc_Origen = "
                                           "'%1' AND IdComprobante_Origen = '%2' ORDER BY IdComprobante")
                                .arg(d.tc, d.id));
    }
};

TEST_P(EntregaDevueltaPorOtrasVias, EscanearEnModoAnulacionLosDevuelveAlPozo)
{
    Prepara(GetParam());
    EnViaje(Graba());
    Comprueba(QStringLiteral("grabado"));
    // The window left in annulment mode (an annulment of trip 70 that
    // stopped): a scan takes each document off its trip, to nowhere.
    frmReparto& v = Carga();
    Campo("NUMERO")->setText(QStringLiteral("70"));
    v.EsViajeNuevo = false;
    v.EsViajeExistente = false;
    v.EsAnulacion = true;
    for (const Documento& d : kDocumentos)
        PruebaVentana::Escanea(d.tc, d.id);
    EnViaje(QString());
    Comprueba(QStringLiteral("escaneados en modo anulacion"));
    EnViaje(Graba());
    Comprueba(QStringLiteral("grabado otra vez"));
}

TEST_P(EntregaDevueltaPorOtrasVias, MoverAZonaLosDevuelveAlPozo)
{
    Prepara(GetParam());
    const QString viaje = Graba();
    EnViaje(viaje);
    CambiaZona(viaje);
    EnViaje(QString());
    Comprueba(QStringLiteral("a otra zona"));
    EnViaje(Graba());
    Comprueba(QStringLiteral("grabado otra vez"));
}

TEST_P(EntregaDevueltaPorOtrasVias, QuitarEnLaVarianteDePedidosLosDevuelveAlPozo)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    Prepara(GetParam());
    EscaneaEn70();
    EnViaje(kViaje70);
    Comprueba(QStringLiteral("escaneados en el viaje 70"));
    for (const Documento& d : kDocumentos)
        if (MuestraYSelecciona(kViaje70, d))
            ventana_->CmdBorrar->click();
    EnViaje(QString());
    Comprueba(QStringLiteral("quitados"));
    EscaneaEn70();
    EnViaje(kViaje70);
    Comprueba(QStringLiteral("escaneados otra vez"));
    Anula(kViaje70);
    EnViaje(QString());
    Comprueba(QStringLiteral("anulado"));
}

// The consumption an annulment takes back keeps its number: the next save
// takes another one, never the one of a movement that was posted.
TEST_P(EntregaDevueltaPorOtrasVias, ElConsumoDeVueltaNoDaSuNumeroAOtro)
{
    Prepara(GetParam());
    const QString viaje = Graba();
    EnViaje(viaje);
    const QStringList primero = Consumos(kKit);
    ASSERT_EQ(primero.size(), 1);
    Anula(viaje);
    EnViaje(QString());
    EnViaje(Graba());
    Comprueba(QStringLiteral("grabado otra vez"));
    const QStringList segundo = Consumos(kKit);
    ASSERT_EQ(segundo.size(), 1);
    if (GetParam()) {
        EXPECT_NE(segundo, primero);
    }
}

INSTANTIATE_TEST_SUITE_P(Descarga, EntregaDevueltaPorOtrasVias, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "ConDescarga" : "SinDescarga"); });

} // namespace
