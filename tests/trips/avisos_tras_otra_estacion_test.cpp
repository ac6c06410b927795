// What the operator is told when another workstation acted on the trips
// between the window's read and its change, each in one box that names the
// trip concerned, the window then showing the trip as the database holds
// it:
// - a save (or the scan that starts one) stopped because the trip was
//   finalised or annulled meanwhile;
// - a scan of a document another workstation put on the trip on screen;
// - "Pendiente", "Mover a Zona" and "Mover" on a document another
//   workstation took off it, while it put another one on;
// - "Mover" to a trip annulled or finalised meanwhile;
// - a ticked document another program deleted before the save.

#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "trips/lista_documentos.h"

#include <QPushButton>
#include <algorithm>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kViaje1 = QStringLiteral("000100000001X");
const QString kViaje7 = QStringLiteral("000100000007X");
const QString kNuevo = QStringLiteral("000100000050X");
const QString kFinalizado = QStringLiteral("se encuentra finalizado, no podrá realizar modificaciones sobre él.");
const QString kAnulado = QStringLiteral("se encuentra anulado, no podrá realizar modificaciones sobre él.");
// A waiting invoice of the pool.
const QString kPendiente = QStringLiteral("000100000303A");

class AvisosTrasOtraEstacion : public PruebaGrabacionAtendida {
protected:
    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        // An open trip to move documents to.
        otra_estacion::Graba(*base_, kViaje7);
    }

    // The row of document `id` selected, and no other.
    void Selecciona(frmReparto&, const QString& id)
    {
        ASSERT_TRUE(SeleccionaFila(id)) << id.toStdString();
    }
    // The documents the list of the stored trip on screen shows, each as
    // the trip's link names it (a row standing for the document made from
    // an order, by its order), and the links of that trip in the database.
    QStringList FilasDeLaLista(frmReparto& v)
    {
        QStringList filas;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
            const ElementoLista fila = v.ListView1->ListItems(i);
            const bool derivada = !fila.SubItems(14).trimmed().isEmpty();
            const QString tc = (derivada ? fila.SubItems(14) : fila.SubItems(1)).trimmed();
            const QString id = (derivada ? fila.SubItems(15) : fila.SubItems(2)).trimmed();
            if (!tc.isEmpty())
                filas << tc + QLatin1Char(' ') + id;
        }
        filas.sort();
        return filas;
    }
    QStringList EnlacesDe(const QString& viaje)
    {
        QStringList enlaces = base_->filas(
            QStringLiteral("SELECT TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN + CASE WHEN ISNULL(IDCOMPLEMENTO_ORIGEN, '0') "
                           "= '0' THEN '' ELSE ' ' + IDCOMPLEMENTO_ORIGEN END FROM MV_APLICACION WHERE TC = 'VJ' AND "
                           "IDCOMPROBANTE = '%1'")
                .arg(viaje));
        enlaces.sort();
        return enlaces;
    }
    // The stored trip on screen as the database holds it: its rows, its
    // counters, the zones and every trip rule.
    void CompruebaComoLaBase(frmReparto& v, const QString& viaje)
    {
        EXPECT_TRUE(v.EsViajeExistente);
        EXPECT_EQ(v.ClaveMostrada, viaje);
        EXPECT_EQ(FilasDeLaLista(v), EnlacesDe(viaje));
        EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
        EXPECT_EQ(Infracciones(*base_), QStringList());
    }
    // The boxes shown, questions aside.
    QStringList Avisos()
    {
        QStringList avisos;
        for (const MensajesGuionados::Visto& visto : mensajes_.mensajes())
            if ((visto.estilo & 7) != vb::vbYesNo)
                avisos << visto.texto;
        return avisos;
    }
    std::string Dichos() { return mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString(); }
};

// ---------------------------------------------------------------- a save stopped

struct CasoDetenida {
    const char* nombre;
    bool escaneo;    // the scan of a ticked document starts the save
    bool anulado;    // the trip annulled (else finalised)
};
void PrintTo(const CasoDetenida& c, std::ostream* os) { *os << c.nombre; }

class GrabacionDetenidaPorOtraEstacion : public AvisosTrasOtraEstacion,
                                         public ::testing::WithParamInterface<CasoDetenida> {};

// The new trip is stored with its first document; another workstation
// closes it before the second. The save's box says so, naming the trip, and
// is the only one: the window then shows the stored trip without telling
// again that it is closed.
TEST_P(GrabacionDetenidaPorOtraEstacion, LoDiceEnUnSoloMensaje)
{
    const CasoDetenida& c = GetParam();
    frmReparto& v = NuevoConTodoMarcado();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 3u);
    std::optional<Marcado> escaneado;
    for (const Marcado& m : marcados)
        if (!m.parcial && QStringList{"RM", "FC", "ND", "FP", "TK", "TKFC", "NC", "NCFP"}.contains(m.tc))
            escaneado = m;
    ASSERT_TRUE(escaneado.has_value());
    AntesDelCambio otra(2, [&] {
        if (c.anulado)
            otra_estacion::Anula(*base_, kNuevo);
        else
            otra_estacion::Finaliza(*base_, kNuevo);
    });
    if (c.escaneo)
        Escanea(escaneado->tc, escaneado->id);
    else
        v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_TRUE(otra.entro);

    const QStringList avisos = Avisos();
    ASSERT_EQ(avisos.size(), 1) << Dichos();
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("El viaje %1 quedo grabado con %2 de %3 comprobantes.\r\nLa grabacion "
                                                    "se detuvo: El reparto informado %4")
                                         .arg(kNuevo)
                                         .arg(1)
                                         .arg(marcados.size())
                                         .arg(c.anulado ? kAnulado : kFinalizado)))
        << avisos[0].toStdString();
    CompruebaComoLaBase(v, kNuevo);
}

INSTANTIATE_TEST_SUITE_P(Casos, GrabacionDetenidaPorOtraEstacion,
                         ::testing::Values(CasoDetenida{"GrabarFinalizado", false, false},
                                           CasoDetenida{"GrabarAnulado", false, true},
                                           CasoDetenida{"EscaneoFinalizado", true, false},
                                           CasoDetenida{"EscaneoAnulado", true, true}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------- already on the trip

// A waiting invoice scanned into trip 1 on screen, which another
// workstation scanned into the same trip first: before the click (the scan's
// read finds it there) or between the scan's read and its change.
TEST_F(AvisosTrasOtraEstacion, ElEscaneoDeUnDocumentoQueOtraEstacionPusoEnElViajeLoMuestra)
{
    for (const bool antes : {true, false}) {
        SCOPED_TRACE(antes ? "antes del clic" : "entre la lectura y el cambio");
        otra_estacion::Quita(*base_, QStringLiteral("FC"), kPendiente, kViaje1);
        frmReparto& v = Muestra(QStringLiteral("1"));
        ASSERT_EQ(FilasDeLaLista(v).size(), 3);
        mensajes_.reinicia();
        mensajes_.textos.clear();
        auto escanea = [&] { otra_estacion::Escanea(*base_, QStringLiteral("FC"), kPendiente, kViaje1); };
        std::optional<AntesDelCambio> otra;
        if (antes)
            escanea();
        else
            otra.emplace(1, escanea);
        Escanea(QStringLiteral("FC"), kPendiente);

        EXPECT_EQ(Avisos(), QStringList{QStringLiteral("El comprobante esta en este mismo reparto ")}) << Dichos();
        EXPECT_EQ(FilasDeLaLista(v).size(), 4);
        CompruebaComoLaBase(v, kViaje1);
    }
}

// ---------------------------------------------------------------- no longer on the trip

struct CasoNoEstaba {
    const char* nombre;
    const char* comando;  // "Pendiente", "MoverZona", "Mover" or "Quitar"
};
void PrintTo(const CasoNoEstaba& c, std::ostream* os) { *os << c.nombre; }

class DocumentoQueOtraEstacionQuito : public AvisosTrasOtraEstacion,
                                      public ::testing::WithParamInterface<CasoNoEstaba> {};

// Between the command's read and its change another workstation moves the
// selected invoice to trip 7 and scans a waiting one into trip 1 on screen:
// one box names where the invoice went, and the list and its counters are
// trip 1 as it now stands.
TEST_P(DocumentoQueOtraEstacionQuito, LoDiceYMuestraElViajeComoQuedo)
{
    const QString comando = QLatin1String(GetParam().comando);
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    elegido_ = comando == QLatin1String("Mover") ? kViaje7 : QStringLiteral("OESTE");
    AntesDelCambio otra(1, [&] {
        otra_estacion::Mueve(*base_, QStringLiteral("FC"), QStringLiteral("000100000090A"), kViaje1, kViaje7);
        otra_estacion::Escanea(*base_, QStringLiteral("FC"), kPendiente, kViaje1);
    });
    if (comando == QLatin1String("Pendiente"))
        v.CmdPendiente->click();
    else if (comando == QLatin1String("MoverZona"))
        v.CmdMoverZona->click();
    else
        v.CmdMover->click();
    ASSERT_TRUE(otra.entro);

    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("Los siguientes comprobantes ya no estaban en el viaje %1: otro puesto "
                                                   "los quito.\r\nFC 000100000090A (en el viaje %2)")
                                        .arg(kViaje1, kViaje7)})
        << Dichos();
    EXPECT_EQ(FilasDeLaLista(v), (QStringList{QStringLiteral("FC 000100000091A"), QStringLiteral("FC 000100000303A"),
                                              QStringLiteral("RM 000100000190R")}));
    CompruebaComoLaBase(v, kViaje1);
}

INSTANTIATE_TEST_SUITE_P(Comandos, DocumentoQueOtraEstacionQuito,
                         ::testing::Values(CasoNoEstaba{"Pendiente", "Pendiente"},
                                           CasoNoEstaba{"MoverZona", "MoverZona"}, CasoNoEstaba{"Mover", "Mover"}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------- a closed destination

struct CasoDestino {
    const char* nombre;
    bool anulado;    // the destination annulled (else finalised)
    bool enCambio;   // between the move's question and its change (else while the lookup is on screen)
};
void PrintTo(const CasoDestino& c, std::ostream* os) { *os << c.nombre; }

class MoverAUnViajeCerrado : public AvisosTrasOtraEstacion, public ::testing::WithParamInterface<CasoDestino> {};

// "Mover" from trip 1 to trip 7, which another workstation annuls or
// finalises: the box names trip 7, not the trip on screen, and nothing
// moves.
TEST_P(MoverAUnViajeCerrado, NombraElDestino)
{
    const CasoDestino& c = GetParam();
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    const QStringList enlaces = EnlacesDe(kViaje1);
    auto cierra = [&] {
        if (c.anulado)
            otra_estacion::Anula(*base_, kViaje7);
        else
            otra_estacion::Finaliza(*base_, kViaje7);
    };
    std::optional<AntesDelCambio> otra;
    Lib_ClsCons3::Presentacion anterior;
    if (c.enCambio) {
        otra.emplace(1, cierra);
    } else {
        anterior = Lib_ClsCons3::EstablecePresentacion([&](Lib_FrmCons3& w) {
            cierra();
            w.ValorDevuelto = kViaje7;
        });
    }
    elegido_ = kViaje7;
    v.CmdMover->click();
    if (!c.enCambio)
        Lib_ClsCons3::EstablecePresentacion(anterior);
    else
        EXPECT_TRUE(otra->entro);

    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("El reparto %1 %2").arg(kViaje7, c.anulado ? kAnulado : kFinalizado)})
        << Dichos();
    EXPECT_EQ(EnlacesDe(kViaje1), enlaces);
    CompruebaComoLaBase(v, kViaje1);
}

INSTANTIATE_TEST_SUITE_P(Casos, MoverAUnViajeCerrado,
                         ::testing::Values(CasoDestino{"AnuladoEnLaConsulta", true, false},
                                           CasoDestino{"AnuladoAntesDelCambio", true, true},
                                           CasoDestino{"FinalizadoEnLaConsulta", false, false},
                                           CasoDestino{"FinalizadoAntesDelCambio", false, true}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------- a deleted document

// A ticked document another program deletes while the save stores the
// ones before it: left off the trip and named with where it is ("ya no
// existe") in the save's box, as every document left off is.
TEST_F(AvisosTrasOtraEstacion, UnDocumentoBorradoDuranteLaGrabacionSeNombra)
{
    frmReparto& v = NuevoConTodoMarcado();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 3u);
    // The last whole document ticked without partial deliveries of its own.
    const auto borrado = std::find_if(marcados.rbegin(), marcados.rend(), [&](const Marcado& m) {
        return std::count_if(marcados.begin(), marcados.end(),
                             [&](const Marcado& o) { return o.tc == m.tc && o.id == m.id; })
               == 1 && !m.parcial;
    });
    ASSERT_NE(borrado, marcados.rend());
    AntesDelCambio otra(1, [&] {
        for (const char* tabla : {"V_MV_CPTE", "V_MV_CPTEINSUMOS", "V_MV_RESERVAS"})
            base_->ejecuta(QStringLiteral("DELETE FROM %1 WHERE TC = '%2' AND IDCOMPROBANTE = '%3'")
                               .arg(QLatin1String(tabla), borrado->tc, borrado->id));
    });
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_TRUE(otra.entro);

    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("El viaje %1 quedo grabado con %2 de %3 comprobantes.\r\nLos siguientes "
                                                   "comprobantes no fueron asignados al viaje %1:\r\n%4 %5 (ya no existe)")
                                        .arg(kNuevo)
                                        .arg(marcados.size() - 1)
                                        .arg(marcados.size())
                                        .arg(borrado->tc, borrado->id)})
        << Dichos();
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                 .arg(kNuevo)),
              long(marcados.size() - 1));
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

// ---------------------------------------------------------------- a row standing for its order

struct CasoDerivada {
    const char* nombre;
    const char* comando;  // "Pendiente", "MoverZona", "Mover" or "Quitar"
};
void PrintTo(const CasoDerivada& c, std::ostream* os) { *os << c.nombre; }

class FilaDeUnPedido : public AvisosTrasOtraEstacion, public ::testing::WithParamInterface<CasoDerivada> {};

// In the order variant, trip 1 carries the order NP 000100000502X (another
// workstation put it there), listed through the delivery note made from it,
// RM 000100000048A. A command that would take that row off the trip says
// why it cannot (the note is annulled first, then the order taken off with
// "Quitar"), and changes nothing.
TEST_P(FilaDeUnPedido, DiceQueSeQuitaConSuPedido)
{
    const QString comando = QLatin1String(GetParam().comando);
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    otra_estacion::Pone(*base_, QStringLiteral("NP"), QStringLiteral("000100000502X"), kViaje1);
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000048A"));
    const QStringList antes = otra_estacion::LoQueCambianLosComandos(*base_);
    elegido_ = comando == QLatin1String("Mover") ? kViaje7 : QStringLiteral("OESTE");
    if (comando == QLatin1String("Pendiente"))
        v.CmdPendiente->click();
    else if (comando == QLatin1String("MoverZona"))
        v.CmdMoverZona->click();
    else if (comando == QLatin1String("Quitar"))
        v.CmdBorrar->click();
    else
        v.CmdMover->click();

    EXPECT_EQ(Avisos(), QStringList{QStringLiteral("El comprobante seleccionado es un remito aplicado a una NP para "
                                                   "quitarlo del reparto debe anularlo y posteriormente quitar la NP del "
                                                   "reparto!!!")})
        << Dichos();
    // Nothing is asked before the refusal: one box in all.
    EXPECT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_EQ(otra_estacion::LoQueCambianLosComandos(*base_), antes);
    EXPECT_EQ(FilasDeLaLista(v), EnlacesDe(kViaje1));
    EXPECT_EQ(v.ClaveMostrada, kViaje1);
}

INSTANTIATE_TEST_SUITE_P(Comandos, FilaDeUnPedido,
                         ::testing::Values(CasoDerivada{"Pendiente", "Pendiente"},
                                           CasoDerivada{"MoverZona", "MoverZona"}, CasoDerivada{"Mover", "Mover"},
                                           CasoDerivada{"Quitar", "Quitar"}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
