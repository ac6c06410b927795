// Each trip command of one document (Pendiente, Mover, Mover Zona, the
// scan, and the order variant's Insertar, Quitar and Finalizar) on a disk
// with no room left: the operator is told once that the disk is full, and
// nothing of the trips, their documents, stock or log changed; every trip
// rule holds as a reader of its own sees it.

#include "comandos_de_viaje.h"
#include "disco_lleno.h"

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

struct ComandoLleno {
    const char* nombre;
    bool pedidos;        // the order variant
    const char* numero;  // the trip shown
    const char* fila;    // the list row selected, if any
    const char* comando;
};
void PrintTo(const ComandoLleno& c, std::ostream* os) { *os << c.nombre; }

class ComandosConElDiscoLleno : public PruebaComandosDeViaje, public ::testing::WithParamInterface<ComandoLleno> {};

TEST_P(ComandosConElDiscoLleno, LoDiceUnaVezYNoCambiaNada)
{
    const ComandoLleno& c = GetParam();
    const QString comando = QLatin1String(c.comando);
    if (c.pedidos)
        Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    disco_lleno::Disco disco;
    ReabreGDB();
    frmReparto& v = AbreConFila(c.numero, c.fila);
    const QStringList antes = Estado();
    ASSERT_EQ(disco_lleno::Disco::VaciaBitacora(base_->ruta().toUtf8().constData()), SQLITE_OK);
    mensajes_.textos.clear();
    disco.QuedanLibres(0);
    Ejecuta(v, comando);
    disco.QuedanLibres(-1);
    const std::string dichos = mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(mensajes_.textos.filter(QStringLiteral("No queda lugar en el disco")).size(), 1) << dichos;
    EXPECT_EQ(Estado(), antes) << dichos;
    EXPECT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, ComandosConElDiscoLleno,
    ::testing::Values(ComandoLleno{"Pendiente", false, "1", "000100000090A", "Pendiente"},
                      ComandoLleno{"Mover", false, "1", "000100000090A", "Mover"},
                      ComandoLleno{"MoverZona", false, "1", "000100000090A", "MoverZona"},
                      ComandoLleno{"Escaneo", false, "70", nullptr, "escaneo"},
                      ComandoLleno{"Insertar", true, "70", nullptr, "Insertar"},
                      ComandoLleno{"Quitar", true, "70", "000100000501X", "Quitar"},
                      ComandoLleno{"Finalizar", true, "71", nullptr, "Finalizar"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
