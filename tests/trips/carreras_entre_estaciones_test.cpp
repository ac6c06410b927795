// Two workstations on the same trips, each race forced: the second one
// writes (on a connection of its own) between the first one's reads (the
// trip shown, the rows selected, the question answered) and its change,
// just before the first one's n-th unit begins. An annulment against a
// scan, "Mover", "Pendiente", "Insertar" and "Quitar" of its trip, and each
// of those against an annulment; "Finalizar" against "Insertar" both ways;
// "Mover" from a new trip's pool against a scan into its destination; a
// scan on a new trip against another workstation saving that number.
// After each, the documents are where the commands that won left them, the
// operator is told what did not happen, and every trip invariant holds over
// the whole database.

#include "prueba_ventana.h"

#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "otra_estacion.h"
#include "support/mensajes_guionados.h"
#include "support/mensajes_que_aceptan.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kViaje1 = QStringLiteral("000100000001X");  // FC 090A, RM 190R, FC 091A
const QString kViaje70 = QStringLiteral("000100000070X"); // open, empty
const QString kViaje71 = QStringLiteral("000100000071X"); // open, empty
const QString kPedido = QStringLiteral("000100000501X");   // a waiting order, 260 kg

class Carreras;

struct Carrera {
    const char* nombre;
    bool pedidos;  // the order variant
    int unidad;    // the other workstation writes before this unit of the first (0: before its command)
    std::function<void(Carreras&)> prepara;
    std::function<void(Carreras&, frmReparto&)> lee;
    std::function<void(Carreras&, frmReparto&)> hace;
    std::function<void(BasePrueba&)> otra;
    std::function<void(Carreras&, frmReparto&)> comprueba;
};

void PrintTo(const Carrera& c, std::ostream* os) { *os << c.nombre; }

class Carreras : public PruebaGrabacionAtendida, public ::testing::WithParamInterface<Carrera> {
public:
    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        otra_estacion::Graba(*base_, kViaje70);
        otra_estacion::Graba(*base_, kViaje71);
    }

    using PruebaVentana::Carga;
    using PruebaVentana::Valida;
    BasePrueba& Base() { return *base_; }
    // The window of the test shows the stored trip.
    frmReparto& Muestra(const QString& numero)
    {
        Valida("NUMERO", numero);
        EXPECT_TRUE(ventana_->EsViajeExistente);
        return *ventana_;
    }
    void Selecciona(frmReparto& v, const QString& id)
    {
        bool hallada = false;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
            ElementoLista fila = v.ListView1->ListItems(i);
            fila.setSelected(fila.SubItems(2).trimmed() == id);
            hallada = hallada || fila.SubItems(2).trimmed() == id;
        }
        EXPECT_TRUE(hallada) << id.toStdString();
    }
    bool Listado(frmReparto& v, const QString& id)
    {
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            if (v.ListView1->ListItems(i).SubItems(2).trimmed() == id)
                return true;
        return false;
    }
    using PruebaVentana::Escanea;
    // The document's state.
    QString Estado(const QString& tc, const QString& id)
    {
        return base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                                           "IDCOMPLEMENTO = 0")
                                .arg(tc, id))
            .toString();
    }
    bool Anulado(const QString& viaje)
    {
        return base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(viaje)).toInt() == 1;
    }
    bool Finalizado(const QString& viaje)
    {
        return !base_->valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(viaje))
                    .isNull();
    }
    long Enlaces(const QString& viaje)
    {
        return Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                  .arg(viaje));
    }
    // Whether a message shown contains the text.
    bool Dicho(const QString& texto) { return !mensajes_.textos.filter(texto).isEmpty(); }
    std::string Dichos() const { return mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString(); }
};

TEST_P(Carreras, CadaDocumentoQuedaDondeLoDejoElQueGanoYLaBaseSigueEntera)
{
    const Carrera& c = GetParam();
    if (c.pedidos)
        Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    if (c.prepara)
        c.prepara(*this);
    ASSERT_EQ(Infracciones(*base_), QStringList());
    frmReparto& v = Carga();
    c.lee(*this, v);
    std::optional<AntesDelCambio> antes;
    if (c.unidad > 0)
        antes.emplace(c.unidad, [&] { c.otra(*base_); });
    else
        c.otra(*base_);
    mensajes_.textos.clear();
    c.hace(*this, v);
    if (antes) {
        ASSERT_TRUE(antes->entro) << "the command began only " << antes->Vistos() << " units\n" << Dichos();
    }
    c.comprueba(*this, v);
    EXPECT_EQ(Infracciones(*base_), QStringList()) << Dichos();
}

const QString kAnulado = QStringLiteral("se encuentra anulado");
const QString kFinalizado = QStringLiteral("se encuentra finalizado");

auto MuestraViaje(const QString& numero)
{
    return [numero](Carreras& p, frmReparto&) { p.Muestra(numero); };
}
auto MuestraYSelecciona(const QString& numero, const QString& id)
{
    return [numero, id](Carreras& p, frmReparto&) { p.Selecciona(p.Muestra(numero), id); };
}
void Borra(Carreras&, frmReparto& v) { v.UtilDex1_click(QStringLiteral("BORRAR")); }
void Pendiente(Carreras&, frmReparto& v) { v.CmdPendiente->click(); }
auto Mover(const QString& destino)
{
    return [destino](Carreras& p, frmReparto& v) {
        p.elegido_ = destino;
        v.CmdMover->click();
    };
}
void Insertar(Carreras& p, frmReparto& v)
{
    p.elegido_ = kPedido;
    v.CmTodos->click();
}
void PedidoEn70(Carreras& p) { otra_estacion::Pone(p.Base(), QStringLiteral("NP"), kPedido, kViaje70); }
void PedidoEn1(Carreras& p) { otra_estacion::Pone(p.Base(), QStringLiteral("NP"), kPedido, kViaje1); }

// The annulled trip 1 with nothing on it.
void Viaje1Anulado(Carreras& p, frmReparto&)
{
    EXPECT_TRUE(p.Anulado(kViaje1)) << p.Dichos();
    EXPECT_EQ(p.Enlaces(kViaje1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EntreLecturaYCambio, Carreras,
    ::testing::Values(
        // ---- an annulment, and another workstation on its trip
        Carrera{"AnulacionContraEscaneo", false, 1, nullptr, MuestraViaje(QStringLiteral("1")), Borra,
                [](BasePrueba& b) { otra_estacion::Pone(b, QStringLiteral("RM"), QStringLiteral("000100000048A"), kViaje1); },
                [](Carreras& p, frmReparto& v) {
                    Viaje1Anulado(p, v);
                    EXPECT_EQ(p.Estado(QStringLiteral("RM"), QStringLiteral("000100000048A")), QStringLiteral("-1"));
                }},
        Carrera{"AnulacionContraEscaneoDespuesDeLiberarSusDocumentos", false, 2, nullptr, MuestraViaje(QStringLiteral("1")),
                Borra,
                [](BasePrueba& b) { otra_estacion::Pone(b, QStringLiteral("RM"), QStringLiteral("000100000048A"), kViaje1); },
                [](Carreras& p, frmReparto& v) {
                    Viaje1Anulado(p, v);
                    EXPECT_EQ(p.Estado(QStringLiteral("RM"), QStringLiteral("000100000048A")), QStringLiteral("-1"));
                }},
        Carrera{"AnulacionContraMover", false, 1, nullptr, MuestraViaje(QStringLiteral("1")), Borra,
                [](BasePrueba& b) {
                    otra_estacion::Mueve(b, QStringLiteral("FC"), QStringLiteral("000100000091A"), kViaje1, kViaje70);
                },
                [](Carreras& p, frmReparto& v) {
                    Viaje1Anulado(p, v);
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000091A")), kViaje70);
                    EXPECT_EQ(p.Estado(QStringLiteral("FC"), QStringLiteral("000100000091A")), QStringLiteral("-2"));
                }},
        Carrera{"AnulacionContraPendiente", false, 1, nullptr, MuestraViaje(QStringLiteral("1")), Borra,
                [](BasePrueba& b) { otra_estacion::Quita(b, QStringLiteral("FC"), QStringLiteral("000100000091A"), kViaje1); },
                [](Carreras& p, frmReparto& v) {
                    Viaje1Anulado(p, v);
                    EXPECT_EQ(p.Estado(QStringLiteral("FC"), QStringLiteral("000100000091A")), QStringLiteral("-1"));
                }},
        Carrera{"AnulacionContraInsertar", true, 1, nullptr, MuestraViaje(QStringLiteral("1")), Borra,
                [](BasePrueba& b) { otra_estacion::Pone(b, QStringLiteral("NP"), kPedido, kViaje1); },
                [](Carreras& p, frmReparto& v) {
                    Viaje1Anulado(p, v);
                    EXPECT_EQ(p.Viaje(QStringLiteral("NP"), kPedido), QString());
                    EXPECT_EQ(p.Estado(QStringLiteral("NP"), kPedido), QStringLiteral("-1"));
                }},
        Carrera{"AnulacionContraQuitar", true, 1, PedidoEn1, MuestraViaje(QStringLiteral("1")), Borra,
                [](BasePrueba& b) { otra_estacion::Quita(b, QStringLiteral("NP"), kPedido, kViaje1, QStringLiteral("0")); },
                [](Carreras& p, frmReparto& v) {
                    Viaje1Anulado(p, v);
                    // Taken out of the trip by the other workstation: the
                    // annulment, which no longer found its link, leaves it so.
                    EXPECT_EQ(p.Estado(QStringLiteral("NP"), kPedido), QStringLiteral("0"));
                }},
        // ---- a command on a trip, and another workstation annulling it
        Carrera{"EscaneoContraAnulacion", false, 1, nullptr, MuestraViaje(QStringLiteral("70")),
                [](Carreras& p, frmReparto&) { p.Escanea(QStringLiteral("FC"), QStringLiteral("000100000090A")); },
                [](BasePrueba& b) { otra_estacion::Anula(b, kViaje70); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000090A")), kViaje1);
                    EXPECT_TRUE(p.Dicho(kAnulado)) << p.Dichos();
                }},
        Carrera{"MoverContraAnulacionDelDestino", false, 1, nullptr,
                MuestraYSelecciona(QStringLiteral("1"), QStringLiteral("000100000090A")), Mover(kViaje70),
                [](BasePrueba& b) { otra_estacion::Anula(b, kViaje70); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000090A")), kViaje1);
                    EXPECT_TRUE(p.Dicho(kAnulado)) << p.Dichos();
                }},
        Carrera{"MoverContraAnulacionDelOrigen", false, 1, nullptr,
                MuestraYSelecciona(QStringLiteral("1"), QStringLiteral("000100000090A")), Mover(kViaje70),
                [](BasePrueba& b) { otra_estacion::Anula(b, kViaje1); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000090A")), QString());
                    EXPECT_EQ(p.Estado(QStringLiteral("FC"), QStringLiteral("000100000090A")), QStringLiteral("-1"));
                    EXPECT_EQ(p.Enlaces(kViaje70), 0);
                    EXPECT_TRUE(p.Dicho(kAnulado)) << p.Dichos();
                }},
        Carrera{"PendienteContraAnulacion", false, 1, nullptr,
                MuestraYSelecciona(QStringLiteral("1"), QStringLiteral("000100000090A")), Pendiente,
                [](BasePrueba& b) { otra_estacion::Anula(b, kViaje1); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_TRUE(p.Anulado(kViaje1));
                    EXPECT_EQ(p.Estado(QStringLiteral("FC"), QStringLiteral("000100000090A")), QStringLiteral("-1"));
                    EXPECT_TRUE(p.Dicho(kAnulado)) << p.Dichos();
                }},
        Carrera{"PendienteDeUnDocumentoQueOtraEstacionYaQuito", false, 1, nullptr,
                MuestraYSelecciona(QStringLiteral("1"), QStringLiteral("000100000090A")), Pendiente,
                [](BasePrueba& b) { otra_estacion::Mueve(b, QStringLiteral("FC"), QStringLiteral("000100000090A"), kViaje1, kViaje71); },
                [](Carreras& p, frmReparto& v) {
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000090A")), kViaje71);
                    EXPECT_TRUE(p.Dicho(QStringLiteral("ya no estaban en el viaje 000100000001X"))) << p.Dichos();
                    EXPECT_TRUE(p.Dicho(QStringLiteral("FC 000100000090A (en el viaje 000100000071X)"))) << p.Dichos();
                    // Its stale row is gone from the trip on screen.
                    EXPECT_FALSE(p.Listado(v, QStringLiteral("000100000090A")));
                    EXPECT_TRUE(p.Listado(v, QStringLiteral("000100000091A")));
                }},
        Carrera{"InsertarContraAnulacion", true, 1, nullptr, MuestraViaje(QStringLiteral("70")), Insertar,
                [](BasePrueba& b) { otra_estacion::Anula(b, kViaje70); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_EQ(p.Viaje(QStringLiteral("NP"), kPedido), QString());
                    EXPECT_EQ(p.Estado(QStringLiteral("NP"), kPedido), QStringLiteral("-1"));
                    EXPECT_TRUE(p.Dicho(kAnulado)) << p.Dichos();
                }},
        Carrera{"QuitarContraAnulacion", true, 1, PedidoEn70,
                MuestraYSelecciona(QStringLiteral("70"), kPedido),
                [](Carreras&, frmReparto& v) { v.CmdBorrar->click(); },
                [](BasePrueba& b) { otra_estacion::Anula(b, kViaje70); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_TRUE(p.Anulado(kViaje70));
                    EXPECT_EQ(p.Estado(QStringLiteral("NP"), kPedido), QStringLiteral("-1"));
                    EXPECT_TRUE(p.Dicho(kAnulado)) << p.Dichos();
                }},
        // ---- "Finalizar" and "Insertar"
        Carrera{"InsertarContraFinalizacion", true, 1, nullptr, MuestraViaje(QStringLiteral("70")), Insertar,
                [](BasePrueba& b) { otra_estacion::Finaliza(b, kViaje70); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_TRUE(p.Finalizado(kViaje70));
                    EXPECT_EQ(p.Enlaces(kViaje70), 0);
                    EXPECT_EQ(p.Estado(QStringLiteral("NP"), kPedido), QStringLiteral("-1"));
                    EXPECT_TRUE(p.Dicho(kFinalizado)) << p.Dichos();
                }},
        Carrera{"FinalizarContraInsertar", true, 1, nullptr, MuestraViaje(QStringLiteral("70")),
                [](Carreras&, frmReparto& v) { v.cmdFinalizar_Click(); },
                [](BasePrueba& b) { otra_estacion::Pone(b, QStringLiteral("NP"), kPedido, kViaje70); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_FALSE(p.Finalizado(kViaje70));
                    EXPECT_EQ(p.Viaje(QStringLiteral("NP"), kPedido), kViaje70);
                    EXPECT_TRUE(p.Dicho(QStringLiteral("El reparto no puede ser finalizado ya que hay NP"))) << p.Dichos();
                }},
        Carrera{"InsertarContraInsertar", true, 1, nullptr, MuestraViaje(QStringLiteral("70")), Insertar,
                [](BasePrueba& b) { otra_estacion::Pone(b, QStringLiteral("NP"), kPedido, kViaje71); },
                [](Carreras& p, frmReparto&) {
                    EXPECT_EQ(p.Viaje(QStringLiteral("NP"), kPedido), kViaje71);
                    EXPECT_TRUE(p.Dicho(QStringLiteral("se encuentra en el reparto 000100000071X"))) << p.Dichos();
                }},
        // ---- "Mover" from a new trip's pool, and another workstation
        // scanning that document into the same destination
        Carrera{"MoverDelPozoContraEscaneoEnElDestino", false, 1, nullptr,
                [](Carreras& p, frmReparto& v) {
                    v.UtilDex1_click(QStringLiteral("NUEVO"));
                    p.Valida("NUMERO", QStringLiteral("50"));
                    p.Selecciona(v, QStringLiteral("000100000303A"));
                    for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
                        v.ListView1->ListItems(i).setChecked(v.ListView1->ListItems(i).Selected());
                    v.ObtenerSeleccionados(v.ListView1);
                },
                Mover(kViaje70),
                [](BasePrueba& b) { otra_estacion::Escanea(b, QStringLiteral("FC"), QStringLiteral("000100000303A"), kViaje70); },
                [](Carreras& p, frmReparto& v) {
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000303A")), kViaje70);
                    EXPECT_TRUE(p.Dicho(QStringLiteral("se encuentra en el reparto '000100000070X'"))) << p.Dichos();
                    // No longer waiting: out of the pool, and out of its counters.
                    EXPECT_TRUE(v.EsViajeNuevo);
                    EXPECT_FALSE(p.Listado(v, QStringLiteral("000100000303A")));
                    EXPECT_EQ(Marcados(v).size(), 0u);
                    EXPECT_EQ(InfraccionesPantalla(v, p.Base()), QStringList());
                }},
        // ---- a scan on a new trip whose number another workstation saved
        Carrera{"EscaneoEnViajeNuevoDeUnDocumentoDeOtroViaje", false, 0, nullptr,
                [](Carreras& p, frmReparto& v) {
                    v.UtilDex1_click(QStringLiteral("NUEVO"));
                    p.Valida("NUMERO", v.CampoPorDataField(QStringLiteral("NUMERO"))->text());
                    p.elegido_ = v.ClaveViaje();
                },
                [](Carreras& p, frmReparto&) { p.Escanea(QStringLiteral("FC"), QStringLiteral("000100000090A")); },
                [](BasePrueba& b) { otra_estacion::GrabaConNumero(b, QStringLiteral("000100000004X")); },
                [](Carreras& p, frmReparto& v) {
                    // The other workstation's trip takes nothing; this one's
                    // was saved under the next number and took the document.
                    ASSERT_EQ(p.elegido_, QStringLiteral("000100000004X"));
                    EXPECT_EQ(p.Enlaces(p.elegido_), 0);
                    EXPECT_NE(v.ClaveMostrada, p.elegido_);
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000090A")), v.ClaveMostrada);
                    EXPECT_TRUE(p.Dicho(QStringLiteral("El numero asignado es: 0001 00000005X"))) << p.Dichos();
                }},
        Carrera{"EscaneoEnViajeNuevoDeUnDocumentoDelPozo", false, 0, nullptr,
                [](Carreras& p, frmReparto& v) {
                    v.UtilDex1_click(QStringLiteral("NUEVO"));
                    p.Valida("NUMERO", v.CampoPorDataField(QStringLiteral("NUMERO"))->text());
                    p.elegido_ = v.ClaveViaje();
                },
                [](Carreras& p, frmReparto&) { p.Escanea(QStringLiteral("FC"), QStringLiteral("000100000303A")); },
                [](BasePrueba& b) { otra_estacion::GrabaConNumero(b, QStringLiteral("000100000004X")); },
                [](Carreras& p, frmReparto& v) {
                    ASSERT_EQ(p.elegido_, QStringLiteral("000100000004X"));
                    EXPECT_EQ(p.Enlaces(p.elegido_), 0);
                    EXPECT_EQ(v.ClaveMostrada, QStringLiteral("000100000005X"));
                    EXPECT_EQ(p.Viaje(QStringLiteral("FC"), QStringLiteral("000100000303A")), v.ClaveMostrada);
                    EXPECT_FALSE(p.Dicho(QStringLiteral("esta en este mismo reparto"))) << p.Dichos();
                }}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
