// "Pendiente", "Mover", the scan and the annulment while another program
// holds the database's write lock: each command waits for it once. When
// the wait runs out the operator is told once, and nothing of the
// documents, their stock, the trips or the action log changed; when the
// lock is let go during the wait, the command is done whole, every one of
// its action-log rows written with it.

#include "prueba_ventana.h"

#include "invariantes_viaje.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "otra_estacion.h"
#include "support/espera_bloqueo.h"
#include "support/mensajes_guionados.h"
#include "support/mensajes_que_aceptan.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kViaje1 = QStringLiteral("000100000001X");
const QString kViaje70 = QStringLiteral("000100000070X");
const QString kDocumento = QStringLiteral("000100000090A");

struct AccionOcupada {
    const char* nombre;
    const char* numero;          // the trip shown
    const char* comando;         // "Pendiente", "Mover", "escaneo" or "BORRAR"
    QStringList registros;       // the document's log rows the command writes
    bool soltada;                // the lock let go during the wait
};

void PrintTo(const AccionOcupada& a, std::ostream* os) { *os << a.nombre; }

class AccionesConLaBaseOcupada : public PruebaGrabacionAtendida, public ::testing::WithParamInterface<AccionOcupada> {
protected:
    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        // "Mover" takes the document to trip 70.
        elegido_ = kViaje70;
        otra_estacion::Graba(*base_, kViaje70);
    }
    // Everything the commands may change, the action log included.
    QStringList Estado() { return otra_estacion::LoQueCambianLosComandos(*base_); }
};

TEST_P(AccionesConLaBaseOcupada, EsperaUnaVezYHaceTodoONadaConSuHistorial)
{
    const AccionOcupada& a = GetParam();
    frmReparto& v = Carga();
    Valida("NUMERO", QLatin1String(a.numero));
    ASSERT_TRUE(v.EsViajeExistente);
    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
        v.ListView1->ListItems(i).setSelected(v.ListView1->ListItems(i).SubItems(2) == kDocumento);
    const QStringList antes = Estado();
    gDB->gCnn.setCommandTimeout(1);
    mensajes_.textos.clear();
    {
        std::optional<CerrojoAjeno> cerrojo;
        cerrojo.emplace(base_->ruta());
        MiraEspera mira(&v, [&](int) {
            if (a.soltada)
                cerrojo->Suelta();
        });
        const QString comando = QLatin1String(a.comando);
        if (comando == QLatin1String("Pendiente")) {
            v.CmdPendiente->click();
        } else if (comando == QLatin1String("Mover")) {
            v.CmdMover->click();
        } else if (comando == QLatin1String("escaneo")) {
            Escanea(QStringLiteral("FC"), kDocumento);
        } else {
            v.UtilDex1_click(QStringLiteral("BORRAR"));
        }
        // One wait, ended once.
        long terminadas = 0;
        for (const MiraEspera::Vista& vista : mira.vistas)
            terminadas += vista.espera.terminada ? 1 : 0;
        EXPECT_EQ(terminadas, 1) << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
    }
    const QStringList ocupada = mensajes_.textos.filter(QStringLiteral("ocupada"), Qt::CaseInsensitive);
    if (a.soltada) {
        // Done whole, with every log row of the document.
        EXPECT_EQ(ocupada, QStringList());
        EXPECT_EQ(base_->filas(QStringLiteral("SELECT SYSTEMUSER FROM V_MV_CPTEACCIONES WHERE IdComprobante = '%1' ORDER "
                                              "BY ID")
                                   .arg(kDocumento)),
                  a.registros);
        EXPECT_NE(Estado(), antes);
    } else {
        // Told once, with the time really waited (the whole time-out),
        // nothing written, no log row.
        ASSERT_EQ(ocupada.size(), 1) << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(ocupada[0].contains(QStringLiteral("se espero 1 segundos"))) << ocupada[0].toStdString();
        EXPECT_EQ(Estado(), antes);
    }
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

const QStringList kPendiente{QStringLiteral("Quitando de Aplicacion. VJ000100000001X"), QStringLiteral("Updateando a -1"),
                             QStringLiteral("Movido de 000100000001X a Pendiente")};
const QStringList kMover{QStringLiteral("Quitando de Aplicacion. VJ000100000001X"),
                         QStringLiteral("Updateando a -1"),
                         QStringLiteral("(MANUAL) Insertando Aplicacion. VJ000100000070X"),
                         QStringLiteral("(MANUAL) Updateando a -2"),
                         QStringLiteral("(MANUAL) Movido A 000100000070X"),
                         QStringLiteral("Movido de 000100000001X a 000100000070X")};
const QStringList kEscaneo{QStringLiteral("(MANUAL) Quitando de Aplicacion. VJ000100000001X"),
                           QStringLiteral("(MANUAL) Updateando a -1"),
                           QStringLiteral("(MANUAL) Insertando Aplicacion. VJ000100000070X"),
                           QStringLiteral("(MANUAL) Updateando a -2"),
                           QStringLiteral("(MANUAL) Movido A 000100000070X")};

INSTANTIATE_TEST_SUITE_P(
    Comandos, AccionesConLaBaseOcupada,
    ::testing::Values(AccionOcupada{"PendienteAgotada", "1", "Pendiente", {}, false},
                      AccionOcupada{"PendienteSoltada", "1", "Pendiente", kPendiente, true},
                      AccionOcupada{"MoverAgotada", "1", "Mover", {}, false},
                      AccionOcupada{"MoverSoltada", "1", "Mover", kMover, true},
                      AccionOcupada{"EscaneoAgotado", "70", "escaneo", {}, false},
                      AccionOcupada{"EscaneoSoltado", "70", "escaneo", kEscaneo, true},
                      AccionOcupada{"AnulacionAgotada", "1", "BORRAR", {}, false},
                      AccionOcupada{"AnulacionSoltada", "1", "BORRAR", {}, true}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
