// A document scanned on a new trip with ticked documents: the scan saves the
// trip first, and that save stops at its second document (another program
// takes the database past the wait, or the disk fills up). The scan ends
// with the save's own message: one wait, one message, nothing tried again;
// the window shows the stored trip as it stands and every trip rule holds.

#include "antes_del_cambio.h"
#include "disco_lleno.h"
#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "support/espera_bloqueo.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kClave = QStringLiteral("000100000050X");

struct Detencion {
    const char* nombre;
    bool lleno;          // the disk fills up (else another program holds the lock)
    long esperas;        // the waits for the lock the operator sees
    const char* motivo;  // why the save stopped, as it says it
};
void PrintTo(const Detencion& d, std::ostream* os) { *os << d.nombre; }

class EscaneoConGrabacionDetenida : public PruebaGrabacion, public ::testing::WithParamInterface<Detencion> {
protected:
    QString Viaje(const Marcado& m)
    {
        return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND TCO_ORIGEN = '%1' "
                                           "AND IDCOMPROBANTE_ORIGEN = '%2'")
                                .arg(m.tc, m.id))
            .join(QLatin1Char(' '));
    }
};

TEST_P(EscaneoConGrabacionDetenida, TerminaConElUnicoMensajeDeLaGrabacion)
{
    const Detencion& d = GetParam();
    disco_lleno::Disco disco;
    frmReparto& v = NuevoConTodoMarcado();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 3u);
    // The last whole document of a kind the scan takes, which the save does
    // not reach.
    const QStringList escaneables{"RM", "FC", "ND", "FP", "TK", "TKFC", "NC", "NCFP"};
    std::optional<Marcado> escaneado;
    for (const Marcado& m : marcados)
        if (!m.parcial && escaneables.contains(m.tc))
            escaneado = m;
    ASSERT_TRUE(escaneado.has_value());
    ASSERT_NE(escaneado->id, marcados.front().id);
    ASSERT_EQ(disco_lleno::Disco::VaciaBitacora(base_->ruta().toUtf8().constData()), SQLITE_OK);
    gDB->gCnn.setCommandTimeout(1);

    std::optional<CerrojoAjeno> cerrojo;
    AntesDelCambio otra(2, [&] {
        if (d.lleno)
            disco.QuedanLibres(0);
        else
            cerrojo.emplace(base_->ruta());
    });
    MiraEspera mira(&v);
    MensajesGuionados::instancia().esperaMensajes(1);
    Escanea(escaneado->tc, escaneado->id);
    ASSERT_TRUE(otra.entro);
    cerrojo.reset();
    disco.QuedanLibres(-1);

    long terminadas = 0;
    for (const MiraEspera::Vista& vista : mira.vistas)
        terminadas += vista.espera.terminada ? 1 : 0;
    EXPECT_EQ(terminadas, d.esperas);
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1) << MensajesGuionados::instancia().textos().join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(vistos[0].texto.startsWith(QStringLiteral("El viaje %1 quedo grabado con 1 de %2 comprobantes.\r\nLa "
                                                          "grabacion se detuvo: %3")
                                               .arg(kClave)
                                               .arg(marcados.size())
                                               .arg(QLatin1String(d.motivo))))
        << vistos[0].texto.toStdString();
    EXPECT_EQ(vistos[0].titulo, QStringLiteral("Aviso al Operador"));
    // The scanned document waits as it did; the stored trip is on screen.
    EXPECT_EQ(Viaje(*escaneado), QString());
    EXPECT_TRUE(v.EsViajeExistente);
    EXPECT_EQ(v.ClaveMostrada, kClave);
    EXPECT_EQ(v.ListView1->ListItems().Count(), 1);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Detenciones, EscaneoConGrabacionDetenida,
    ::testing::Values(Detencion{"BaseOcupada", false, 1, "La base de datos esta ocupada por otro puesto"},
                      Detencion{"DiscoLleno", true, 0, "No queda lugar en el disco"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
