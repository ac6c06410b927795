// A new trip saved under the number another workstation stored first, its
// save then renumbered: the operator is told once, and only what is true.
// - The renumbered retry stopped by a lock held past the wait: the lock is
//   told, no number is said to be assigned, nothing of the trip is stored.
// - The other workstation saved the same ticked documents first: no trip
//   without documents is stored; one box says why, and the documents it
//   took leave the pool.
// The number box and the pool show what the database holds after each.

#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "data/avisos_base.h"
#include "support/espera_bloqueo.h"
#include "support/mensajes_que_aceptan.h"
#include "trips/cambio_viajes.h"
#include "trips/lista_documentos.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

// The data layer of the workstation under test: `alReintentar` runs once,
// at the first connection check after the save's first header batch was
// sent (its transaction then undone), before the renumbered retry begins.
class EstacionQueReintenta : public DB_Dll {
public:
    std::function<void()> alReintentar;
    bool entro = false;

    bool AsegurarConexion() override
    {
        if (cabeceraEnviada_ && !entro && alReintentar) {
            entro = true;
            alReintentar();
        }
        return DB_Dll::AsegurarConexion();
    }

protected:
    void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS) override
    {
        if (texto.contains(QStringLiteral("insert into mv_VIAJES"), Qt::CaseInsensitive))
            cabeceraEnviada_ = true;
        DB_Dll::EjecutaEnConexion(texto, registros, LRCS);
    }

private:
    bool cabeceraEnviada_ = false;
};

class GrabacionRenumeradaEntreEstaciones : public VentanaConOtraEstacion<EstacionQueReintenta> {
protected:
    void SetUp() override
    {
        VentanaConOtraEstacion::SetUp();
        InstalaAvisosBase();
        anterior_ = ui::instalaServicio(&mensajes_);
    }
    void TearDown() override
    {
        ventana_.reset();
        ui::instalaServicio(anterior_);
        QuitaAvisosBase();
        VentanaConOtraEstacion::TearDown();
    }

    // A new trip with its proposed number and four whole documents of the
    // pool ticked.
    frmReparto& NuevoConCuatro() { return NuevoConEnteros(QString(), 4); }
    long Cuenta(const QString& sql) { return Numero(*base_, sql); }
    long Viajes() { return Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")); }
    bool Guardado(const QString& viaje)
    {
        return Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'").arg(viaje)) > 0;
    }
    bool Listado(frmReparto& v, const Marcado& m)
    {
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
            const ElementoLista fila = v.ListView1->ListItems(i);
            if (fila.SubItems(1).trimmed() == m.tc && frmReparto::IdCpteFila(fila) == m.id)
                return true;
        }
        return false;
    }
    QString Estado(const Marcado& m)
    {
        return base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2' AND "
                                           "IDCOMPLEMENTO = 0")
                                .arg(m.tc, m.id))
            .toString();
    }
    std::string Dichos() const { return mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString(); }

    MensajesQueAceptan mensajes_;

private:
    ui::ServicioMensajes* anterior_ = nullptr;
};

TEST_F(GrabacionRenumeradaEntreEstaciones, UnReintentoDetenidoPorUnBloqueoNoDiceQueSeAsignoUnNumero)
{
    frmReparto& v = NuevoConCuatro();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_EQ(marcados.size(), 4u);
    const QString propuesto = v.ClaveViaje();
    // Another workstation stores the proposed number first; another
    // program then holds the lock past the wait while the save retries.
    otra_estacion::GrabaConNumero(*base_, propuesto);
    const long viajes = Viajes();
    std::optional<CerrojoAjeno> cerrojo;
    estacion_->alReintentar = [&] { cerrojo.emplace(base_->ruta()); };
    gDB->gCnn.setCommandTimeout(1);
    mensajes_.textos.clear();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_TRUE(estacion_->entro) << Dichos();
    cerrojo.reset();

    // One box: the lock, and the trip the operator asked for not stored.
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    const QString texto = mensajes_.textos.first();
    EXPECT_TRUE(texto.contains(QStringLiteral("La base de datos esta ocupada por otro puesto"))) << Dichos();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("El viaje %1 no se grabo: no se grabo nada.").arg(propuesto))) << Dichos();
    EXPECT_FALSE(texto.contains(QStringLiteral("El numero asignado"))) << Dichos();
    EXPECT_TRUE(v.NumeroAsignado.isEmpty());
    // Only the other workstation's trip; the number box shows a number no
    // trip holds, the window still a new trip with its documents waiting.
    EXPECT_EQ(Viajes(), viajes);
    EXPECT_TRUE(v.EsViajeNuevo);
    EXPECT_NE(v.ClaveViaje(), propuesto);
    EXPECT_FALSE(Guardado(v.ClaveViaje())) << v.ClaveViaje().toStdString();
    for (const Marcado& m : marcados) {
        SCOPED_TRACE((m.tc + QLatin1Char(' ') + m.id).toStdString());
        EXPECT_EQ(Estado(m), QStringLiteral("-1"));
        EXPECT_TRUE(Listado(v, m));
    }
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

TEST_F(GrabacionRenumeradaEntreEstaciones, LosMismosDocumentosGrabadosPorOtraEstacionNoDejanUnViajeVacio)
{
    frmReparto& v = NuevoConCuatro();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_EQ(marcados.size(), 4u);
    const QString propuesto = v.ClaveViaje();
    // Between this window's read of the pool and its save, another
    // workstation saves the proposed number with the same documents.
    otra_estacion::GrabaConNumero(*base_, propuesto);
    for (const Marcado& m : marcados)
        otra_estacion::Escanea(*base_, m.tc, m.id, propuesto);
    const long viajes = Viajes();
    mensajes_.textos.clear();
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    // One box that says why nothing was stored and where the documents are:
    // the number asked for and the one the renumbered save took instead.
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    const QString texto = mensajes_.textos.first();
    const QString tomado = QStringLiteral("0001%1X").arg(propuesto.mid(4, 8).toLong() + 1, 8, 10, QLatin1Char('0'));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ya hay un viaje grabado con el numero %1.\r\nSe tomo el numero %2: ninguno "
                                                "de los 4 comprobantes marcados pudo asignarse al viaje.\r\nEl viaje %2 no "
                                                "se grabo: no se grabo nada.")
                                     .arg(propuesto, tomado)))
        << Dichos();
    EXPECT_EQ(texto.count(QStringLiteral("(en el viaje %1)").arg(propuesto)), 4) << Dichos();
    EXPECT_FALSE(texto.contains(QStringLiteral("quedo grabado"))) << Dichos();
    EXPECT_FALSE(texto.contains(QStringLiteral("El numero asignado"))) << Dichos();
    // No trip but the other workstation's, which holds them all.
    EXPECT_EQ(Viajes(), viajes);
    EXPECT_FALSE(Guardado(v.ClaveViaje())) << v.ClaveViaje().toStdString();
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                         .arg(propuesto)),
              4);
    // The pool as the database holds it: the documents on that trip are
    // gone from it, nothing ticked, the counters and zones true.
    EXPECT_TRUE(v.EsViajeNuevo);
    for (const Marcado& m : marcados) {
        SCOPED_TRACE((m.tc + QLatin1Char(' ') + m.id).toStdString());
        EXPECT_FALSE(Listado(v, m));
    }
    EXPECT_EQ(Marcados(v).size(), 0u);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

// Another workstation saves the four ticked documents on a trip of its own
// first, so the save puts none on its new trip; just before the save takes
// that empty trip out again, the other workstation puts another document
// of the pool on it. The trip stays, with that document, and the box is the
// one of a save that stored its trip with part of its documents.
TEST_F(GrabacionRenumeradaEntreEstaciones, UnViajeAlQueOtraEstacionPusoUnDocumentoNoSeQuita)
{
    frmReparto& v = NuevoConCuatro();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_EQ(marcados.size(), 4u);
    const QString propuesto = v.ClaveViaje();
    const QString suyo = QStringLiteral("000100000090X");
    otra_estacion::Graba(*base_, suyo);
    for (const Marcado& m : marcados)
        otra_estacion::Escanea(*base_, m.tc, m.id, suyo);
    // A whole document of the pool that was not ticked.
    const QString otro = base_->valor(
        QStringLiteral("SELECT MIN(C.IDCOMPROBANTE) FROM V_MV_CPTE C WHERE C.TC = 'FC' AND C.IDREPARTO = -1 AND "
                       "C.IDCOMPLEMENTO = 0 AND NOT EXISTS (SELECT 1 FROM MV_APLICACION A WHERE A.TCO_ORIGEN = C.TC AND "
                       "A.IDCOMPROBANTE_ORIGEN = C.IDCOMPROBANTE)")).toString();
    ASSERT_FALSE(otro.isEmpty());
    // The units the save opens: one per ticked document (each refused:
    // another trip holds it), then the one that takes the empty trip out.
    int unidades = 0;
    const auto anterior = sentencias_viaje::CambioDeViajes::fijaAntes([&] {
        if (++unidades == int(marcados.size()) + 1)
            otra_estacion::Escanea(*base_, QStringLiteral("FC"), otro, propuesto);
    });
    mensajes_.textos.clear();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    sentencias_viaje::CambioDeViajes::fijaAntes(anterior);
    ASSERT_EQ(unidades, int(marcados.size()) + 1) << Dichos();

    EXPECT_TRUE(Guardado(propuesto));
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1' AND "
                                    "TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '%2'")
                         .arg(propuesto, otro)),
              1);
    ASSERT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_TRUE(mensajes_.textos.first().contains(
        QStringLiteral("El viaje %1 quedo grabado con 0 de 4 comprobantes.").arg(propuesto)))
        << Dichos();
    EXPECT_FALSE(mensajes_.textos.first().contains(QStringLiteral("no se grabo"))) << Dichos();
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

// Off until a new trip's header is stored with its first document: today the
// header is committed on its own, and a lock held from then on leaves it
// stored with nothing on it (told as "quedo grabado con 0 de 4").
TEST_F(GrabacionRenumeradaEntreEstaciones, DISABLED_UnBloqueoAntesDelPrimerComprobanteNoDejaUnViajeVacioGrabado)
{
    frmReparto& v = NuevoConCuatro();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_EQ(marcados.size(), 4u);
    const QString propuesto = v.ClaveViaje();
    const long viajes = Viajes();
    // Once the trip's header is stored and before its first document goes
    // on it, another program holds the lock past the wait.
    std::optional<CerrojoAjeno> cerrojo;
    const auto anterior = sentencias_viaje::CambioDeViajes::fijaAntes([&] {
        if (!cerrojo && Guardado(propuesto))
            cerrojo.emplace(base_->ruta());
    });
    gDB->gCnn.setCommandTimeout(1);
    mensajes_.textos.clear();
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    sentencias_viaje::CambioDeViajes::fijaAntes(anterior);
    ASSERT_TRUE(cerrojo.has_value()) << Dichos();
    cerrojo.reset();

    // Nothing went on it: no trip is left stored, and no box says a number
    // was assigned or a trip stored.
    EXPECT_EQ(mensajes_.textos.size(), 1) << Dichos();
    EXPECT_FALSE(Dichos().find("El numero asignado") != std::string::npos) << Dichos();
    EXPECT_FALSE(Dichos().find("quedo grabado con 0") != std::string::npos) << Dichos();
    EXPECT_EQ(Viajes(), viajes) << Dichos();
    for (const Marcado& m : marcados) {
        SCOPED_TRACE((m.tc + QLatin1Char(' ') + m.id).toStdString());
        EXPECT_EQ(Estado(m), QStringLiteral("-1"));
    }
}

} // namespace
