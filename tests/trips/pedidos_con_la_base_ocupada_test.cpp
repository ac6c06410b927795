// "Insertar", "Quitar" and "Finalizar" of the order variant, and "Mover
// Zona" of a stored trip, while another program holds the database's write
// lock: each waits for it once. Run out, the operator is told once and
// nothing of the trips, their documents, stock or log changed; let go
// during the wait, the command is done.

#include "comandos_de_viaje.h"

#include "support/espera_bloqueo.h"

#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

struct ComandoOcupado {
    const char* nombre;
    const char* numero;   // the trip shown
    const char* comando;  // "Insertar", "Quitar", "Finalizar" or "MoverZona"
    const char* fila;     // the list row selected, if any
    bool soltada;         // the lock let go during the wait
};
void PrintTo(const ComandoOcupado& c, std::ostream* os) { *os << c.nombre; }

class PedidosConLaBaseOcupada : public PruebaComandosDeViaje, public ::testing::WithParamInterface<ComandoOcupado> {};

TEST_P(PedidosConLaBaseOcupada, EsperaUnaVezYHaceTodoONada)
{
    const ComandoOcupado& c = GetParam();
    const QString comando = QLatin1String(c.comando);
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = AbreConFila(c.numero, c.fila);
    const QStringList antes = Estado();
    gDB->gCnn.setCommandTimeout(1);
    mensajes_.textos.clear();
    long terminadas = 0;
    {
        std::optional<CerrojoAjeno> cerrojo;
        cerrojo.emplace(base_->ruta());
        MiraEspera mira(&v, [&](int) {
            if (c.soltada)
                cerrojo->Suelta();
        });
        Ejecuta(v, comando);
        for (const MiraEspera::Vista& vista : mira.vistas)
            terminadas += vista.espera.terminada ? 1 : 0;
    }
    const std::string dichos = mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(terminadas, 1) << dichos;
    const QStringList ocupada = mensajes_.textos.filter(QStringLiteral("ocupada"), Qt::CaseInsensitive);
    if (c.soltada) {
        EXPECT_EQ(ocupada, QStringList()) << dichos;
        EXPECT_NE(Estado(), antes) << dichos;
    } else {
        ASSERT_EQ(ocupada.size(), 1) << dichos;
        EXPECT_TRUE(ocupada[0].contains(QStringLiteral("se espero 1 segundos"))) << ocupada[0].toStdString();
        EXPECT_EQ(Estado(), antes);
    }
    EXPECT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, PedidosConLaBaseOcupada,
    ::testing::Values(ComandoOcupado{"InsertarAgotado", "70", "Insertar", nullptr, false},
                      ComandoOcupado{"InsertarSoltado", "70", "Insertar", nullptr, true},
                      ComandoOcupado{"QuitarAgotado", "70", "Quitar", "000100000501X", false},
                      ComandoOcupado{"QuitarSoltado", "70", "Quitar", "000100000501X", true},
                      ComandoOcupado{"FinalizarAgotado", "71", "Finalizar", nullptr, false},
                      ComandoOcupado{"FinalizarSoltado", "71", "Finalizar", nullptr, true},
                      ComandoOcupado{"MoverZonaAgotado", "1", "MoverZona", "000100000090A", false},
                      ComandoOcupado{"MoverZonaSoltado", "1", "MoverZona", "000100000090A", true}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
