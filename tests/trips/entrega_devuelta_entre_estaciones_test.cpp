// Two workstations on the same saved documents, each through the trip
// window's own code: one annuls their trip while the other moves them to
// another trip, scans them into it, or sends them back to the pool (with or
// without a new zone), both ways round. The second workstation has a
// connection of its own and does its whole command between the first one's
// reads (the trip shown, the rows selected, the question answered) and its
// change, just before its first unit begins. Whichever commits first, each
// document on a trip holds exactly one delivery and each one in the pool,
// with "DescargaStockxReparto", what it held before any trip (without it,
// the delivery it keeps); sent back to the pool and saved once more, each
// holds one delivery again.

#include "libro_de_stock.h"

#include "antes_del_cambio.h"
#include "platform/ado/base_embebida.h"

#include <memory>
#include <utility>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace libro_stock;

class EntregaEntreEstaciones;

// What one workstation does over the trip the documents were saved on.
using Comando = std::function<void(EntregaEntreEstaciones&, const QString& viaje)>;

struct Carrera {
    const char* nombre;
    Comando primera;  // the window of the test
    Comando segunda;  // the other workstation, just before the first one's first unit
    bool en70;        // where the documents end: trip 70, else the pool
};

void PrintTo(const Carrera& c, std::ostream* os) { *os << c.nombre; }

class EntregaEntreEstaciones : public PruebaLibroDeStock,
                               public ::testing::WithParamInterface<std::tuple<Carrera, bool>> {
public:
    using PruebaLibroDeStock::Anula;
    using PruebaLibroDeStock::CambiaZona;
    using PruebaLibroDeStock::EscaneaEn70;
    using PruebaLibroDeStock::Mueve;
    using PruebaLibroDeStock::Pendiente;

    // `haz` done by the other workstation: on its own connection to the
    // file, opened as the program opens its own, in its own window.
    void EnLaOtraEstacion(const std::function<void()>& haz)
    {
        if (!otraBase_) {
            otraBase_ = std::make_unique<DB_Dll>();
            ApuntaA(*otraBase_, QStringLiteral("REPARTO"));
            otraBase_->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(base_->ruta()), false, true);
            ASSERT_TRUE(otraBase_->gOpenFlag);
        }
        std::swap(gDB->gCnn, otraBase_->gCnn);
        std::swap(ventana_, otraVentana_);
        haz();
        std::swap(ventana_, otraVentana_);
        std::swap(gDB->gCnn, otraBase_->gCnn);
    }

protected:
    void TearDown() override
    {
        otraVentana_.reset();
        PruebaLibroDeStock::TearDown();
        otraBase_.reset();
    }

private:
    std::unique_ptr<DB_Dll> otraBase_;
    std::unique_ptr<frmReparto> otraVentana_;
};

const Comando kAnula = [](EntregaEntreEstaciones& p, const QString& viaje) { p.Anula(viaje); };
const Comando kMueve = [](EntregaEntreEstaciones& p, const QString& viaje) { p.Mueve(viaje); };
const Comando kEscanea = [](EntregaEntreEstaciones& p, const QString&) { p.EscaneaEn70(); };
const Comando kPendiente = [](EntregaEntreEstaciones& p, const QString& viaje) { p.Pendiente(viaje); };
const Comando kZona = [](EntregaEntreEstaciones& p, const QString& viaje) { p.CambiaZona(viaje); };

TEST_P(EntregaEntreEstaciones, ElLibroDeStockEsCiertoGaneQuienGane)
{
    const auto& [carrera, descarga] = GetParam();
    Prepara(descarga);
    const QString viaje = Graba();
    EnViaje(viaje);
    Comprueba(QStringLiteral("grabado"));
    if (HasFailure())
        return;
    {
        AntesDelCambio antes(1, [&] { EnLaOtraEstacion([&] { carrera.segunda(*this, viaje); }); });
        carrera.primera(*this, viaje);
        ASSERT_TRUE(antes.entro) << mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString();
    }
    // Together, where the command that won left them.
    const QString donde = carrera.en70 ? kViaje70 : QString();
    EnViaje(donde);
    Comprueba(QStringLiteral("tras las dos estaciones"));
    // The trip that kept them annulled in turn, and the pool saved again.
    if (!donde.isEmpty()) {
        Anula(donde);
        EnViaje(QString());
        Comprueba(QStringLiteral("anulado el viaje que los tenia"));
    }
    EnViaje(Graba());
    Comprueba(QStringLiteral("grabado otra vez"));
}

const Carrera kCarreras[] = {
    {"AnulaMientrasLaOtraLosMueve", kAnula, kMueve, true},
    {"AnulaMientrasLaOtraLosEscanea", kAnula, kEscanea, true},
    {"AnulaMientrasLaOtraLosDevuelveAlPozo", kAnula, kPendiente, false},
    {"AnulaMientrasLaOtraLesCambiaLaZona", kAnula, kZona, false},
    {"LosMueveMientrasLaOtraAnula", kMueve, kAnula, false},
    // Scanned from the pool the annulment sent them back to.
    {"LosEscaneaMientrasLaOtraAnula", kEscanea, kAnula, true},
    {"LosDevuelveAlPozoMientrasLaOtraAnula", kPendiente, kAnula, false},
    {"LesCambiaLaZonaMientrasLaOtraAnula", kZona, kAnula, false},
};

INSTANTIATE_TEST_SUITE_P(Carreras, EntregaEntreEstaciones,
                         ::testing::Combine(::testing::ValuesIn(kCarreras), ::testing::Bool()),
                         [](const auto& i) {
                             return std::string(std::get<0>(i.param).nombre)
                                    + (std::get<1>(i.param) ? "_ConDescarga" : "_SinDescarga");
                         });

} // namespace
