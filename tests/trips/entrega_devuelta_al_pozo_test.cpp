// A document's delivery through a trip's whole life, in the trip window as
// the operator drives it: saved, annulled, moved to another trip, scanned
// into another trip, sent back to the pool, saved again, annulled twice;
// with "DescargaStockxReparto" on and off, stock entries on. A plain
// invoice, an invoice with a kit, the delivery note with a lot and a serial
// and a kit invoice whose stock the sale itself posted go together. After
// every step each document on a trip holds exactly one delivery (its own
// rows and its kits' consumption, by article, against its lines); with the
// setting, each document back in the pool holds what it held before any
// trip, lots and serials back to their balance, no stock entry left;
// without it, the delivery stays with it as it always did.

#include "libro_de_stock.h"

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace libro_stock;

class EntregaDevueltaAlPozo;

struct Paso {
    const char* nombre;
    std::function<void(EntregaDevueltaAlPozo&)> haz;
};

struct Recorrido {
    const char* nombre;
    std::vector<Paso> pasos;
};

void PrintTo(const Recorrido& r, std::ostream* os) { *os << r.nombre; }

class EntregaDevueltaAlPozo : public PruebaLibroDeStock,
                              public ::testing::WithParamInterface<std::tuple<Recorrido, bool>> {
public:
    // The trip the documents were last put on.
    QString viaje_;

    void GrabaNuevo()
    {
        viaje_ = Graba();
        EXPECT_FALSE(viaje_.isEmpty());
        EnViaje(viaje_);
    }
    void AnulaElViaje()
    {
        Anula(viaje_);
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(viaje_)).toInt(),
                  1);
        EnViaje(QString());
    }
    // BORRAR once more on the trip already annulled: nothing changes.
    void AnulaOtraVez()
    {
        const QStringList antes = Saldos(*base_);
        const QStringList estado = otra_estacion::LoQueCambianLosComandos(*base_, false);
        Anula(viaje_);
        EXPECT_EQ(Saldos(*base_), antes);
        EXPECT_EQ(otra_estacion::LoQueCambianLosComandos(*base_, false), estado);
    }
    void MueveA70()
    {
        Mueve(viaje_);
        viaje_ = kViaje70;
        EnViaje(viaje_);
    }
    void EscaneaEnElViaje70()
    {
        EscaneaEn70();
        viaje_ = kViaje70;
        EnViaje(viaje_);
    }
    void AlPozo()
    {
        Pendiente(viaje_);
        EnViaje(QString());
    }
};

const Paso kGraba{"Graba", [](EntregaDevueltaAlPozo& p) { p.GrabaNuevo(); }};
const Paso kAnula{"Anula", [](EntregaDevueltaAlPozo& p) { p.AnulaElViaje(); }};
const Paso kAnulaOtraVez{"AnulaOtraVez", [](EntregaDevueltaAlPozo& p) { p.AnulaOtraVez(); }};
const Paso kMueve{"MueveAlViaje70", [](EntregaDevueltaAlPozo& p) { p.MueveA70(); }};
const Paso kEscanea{"EscaneaEnElViaje70", [](EntregaDevueltaAlPozo& p) { p.EscaneaEnElViaje70(); }};
const Paso kPendiente{"Pendiente", [](EntregaDevueltaAlPozo& p) { p.AlPozo(); }};

TEST_P(EntregaDevueltaAlPozo, CadaDocumentoTieneUnaEntregaEnElViajeYLoDeAntesEnElPozo)
{
    const auto& [recorrido, descarga] = GetParam();
    Prepara(descarga);
    int n = 0;
    for (const Paso& paso : recorrido.pasos) {
        const QString nombre = QStringLiteral("paso %1: %2").arg(++n).arg(QLatin1String(paso.nombre));
        {
            SCOPED_TRACE(nombre.toStdString());
            paso.haz(*this);
        }
        Comprueba(nombre);
        if (HasFatalFailure())
            return;
    }
}

const Recorrido kRecorridos[] = {
    {"AnularYGrabarOtraVez", {kGraba, kAnula, kGraba, kAnula}},
    {"MoverAOtroViajeYAnularlo", {kGraba, kMueve, kAnula, kGraba}},
    {"EscanearEnOtroViajeYAnularlo", {kGraba, kEscanea, kAnula, kGraba}},
    {"PendienteGrabarYAnular", {kGraba, kPendiente, kGraba, kAnula, kGraba}},
    {"AnularDosVeces", {kGraba, kAnula, kAnulaOtraVez, kGraba, kAnula}},
};

INSTANTIATE_TEST_SUITE_P(Recorridos, EntregaDevueltaAlPozo,
                         ::testing::Combine(::testing::ValuesIn(kRecorridos), ::testing::Bool()),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param).nombre)
                                    + (std::get<1>(i.param) ? "_ConDescarga" : "_SinDescarga");
                         });

// Older data may hold a second link of a document, to another trip (its
// complement left empty): the annulment of one trip sends it nowhere, and
// it keeps its delivery, tied to the trip that still carries it.
class EntregaEnDosViajes : public PruebaLibroDeStock {};

TEST_F(EntregaEnDosViajes, LaAnulacionDeUnoLeDejaSuEntregaEnElOtro)
{
    Prepara(true);
    const QString viaje = Graba();
    EnViaje(viaje);
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', '0001', '00000070', "
                                  "'X', TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, '%1', "
                                  "IDCOMPROBANTE_ORIGEN, NULL FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%2' AND "
                                  "IDCOMPROBANTE_ORIGEN = '%3'")
                       .arg(kViaje70, kLlano.tc, kLlano.id));
    otra_estacion::FijaTotales(*base_, kViaje70);

    Anula(viaje);
    EXPECT_EQ(ViajeDe(*base_, kLlano), kViaje70);
    for (const Documento& d : {kKit, kLotes, kDeLaVenta})
        EXPECT_EQ(ViajeDe(*base_, d), QString()) << d.Nombre().toStdString();
    Comprueba(QStringLiteral("anulado uno de sus dos viajes"));
}

} // namespace
