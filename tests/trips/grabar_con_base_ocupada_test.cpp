// "GRABAR" while another program holds the database's write lock: the
// window says it waits for the database and for how long at most, keeps
// painting, and either saves the whole trip once the lock is free or, when
// the wait runs out, ends with a message that says why, with nothing of the
// trip written.

#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "prueba_ventana.h"

#include "data/avisos_base.h"
#include "support/espera_bloqueo.h"
#include "support/mensajes_guionados.h"

#include <QPushButton>
#include <optional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kClave = QStringLiteral("000100000050X");

class GrabarConBaseOcupada : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        InstalaAvisosBase();
    }
    void TearDown() override
    {
        QuitaAvisosBase();
        PruebaGrabacion::TearDown();
    }
    frmReparto& Nuevo()
    {
        frmReparto& v = PruebaGrabacion::Nuevo();
        v.CmTodos->click();
        return v;
    }
    long Cuenta(const QString& sql) { return base_->valor(sql).toInt(); }
};

TEST_F(GrabarConBaseOcupada, LaVentanaDiceQueEsperaPintaYGrabaElViajeEnteroAlSoltarse)
{
    frmReparto& v = Nuevo();
    const std::vector<Marcado> marcados = Marcados(v);
    v.show();
    QCoreApplication::processEvents();
    gDB->gCnn.setCommandTimeout(30);
    auto cerrojo = std::make_unique<CerrojoAjeno>(base_->ruta());
    // The other program lets go once the window has said three times that
    // it waits.
    MiraEspera mira(&v, [&](int veces) {
        if (veces == 3)
            cerrojo->Suelta();
    });
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    ASSERT_GE(mira.vistas.size(), 4u);
    for (size_t i = 0; i + 1 < mira.vistas.size(); ++i) {
        const auto& vista = mira.vistas[i];
        EXPECT_FALSE(vista.espera.terminada);
        EXPECT_TRUE(vista.ventanaVisible);
        EXPECT_TRUE(vista.texto.startsWith(QStringLiteral("Otro puesto esta grabando en la base de datos: se espera a "
                                                          "que termine.")))
            << vista.texto.toStdString();
        EXPECT_TRUE(vista.texto.endsWith(QStringLiteral(" de 30 segundos como maximo."))) << vista.texto.toStdString();
    }
    // The wait told as over, the window gone; the window painted meanwhile.
    EXPECT_TRUE(mira.vistas.back().espera.terminada);
    EXPECT_FALSE(mira.vistas.back().espera.agotada);
    EXPECT_FALSE(mira.vistas.back().ventanaVisible);
    EXPECT_EQ(VentanaDeEspera(), nullptr);
    EXPECT_GT(mira.pinturasEnEspera, 0);
    // The whole trip, and no message.
    EXPECT_EQ(MensajesGuionados::instancia().textos(), QStringList());
    CompruebaEntregados(*base_, marcados, kClave);
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

TEST_F(GrabarConBaseOcupada, UnaEsperaQueSeAgotaTerminaConUnMensajeClaroYNadaGrabado)
{
    frmReparto& v = Nuevo();
    const std::vector<Marcado> marcados = Marcados(v);
    gDB->gCnn.setCommandTimeout(1);
    CerrojoAjeno cerrojo(base_->ruta());
    MiraEspera mira(&v);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    cerrojo.Suelta();

    ASSERT_FALSE(mira.vistas.empty());
    EXPECT_TRUE(mira.vistas.front().ventanaVisible);
    EXPECT_TRUE(mira.vistas.back().espera.terminada);
    EXPECT_TRUE(mira.vistas.back().espera.agotada);
    EXPECT_EQ(VentanaDeEspera(), nullptr);
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_TRUE(vistos[0].texto.contains(QStringLiteral("La base de datos esta ocupada por otro puesto: se espero 1 "
                                                        "segundos sin poder grabar.")))
        << vistos[0].texto.toStdString();
    // Nothing of the trip.
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kClave)), 0);
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '%1'").arg(kClave)), 0);
    for (const Marcado& m : marcados)
        EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                   .arg(m.tc, m.id))
                      .toString(),
                  QStringLiteral("-1"));
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

// The lock taken by another program while the save hands its documents
// over, past the wait: one wait, and one message (no error box before it)
// that says how many documents went on the trip, why the save stopped and
// where the others are; then the trip as it stands, not the print choice
// (whose own writes would each wait again).
TEST_F(GrabarConBaseOcupada, UnBloqueoEnMedioDeLaGrabacionEsperaUnaVezYTerminaConUnSoloMensaje)
{
    frmReparto& v = Nuevo();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 3u);
    gDB->gCnn.setCommandTimeout(1);
    std::optional<CerrojoAjeno> cerrojo;
    AntesDelCambio otra(3, [&] { cerrojo.emplace(base_->ruta()); });
    MiraEspera mira(&v);
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    ASSERT_TRUE(otra.entro);
    cerrojo.reset();

    long terminadas = 0;
    for (const MiraEspera::Vista& vista : mira.vistas)
        terminadas += vista.espera.terminada ? 1 : 0;
    EXPECT_EQ(terminadas, 1);
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1);
    const QString texto = vistos[0].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("El viaje %1 quedo grabado con 2 de %2 comprobantes.\r\nLa grabacion se "
                                                "detuvo: La base de datos esta ocupada por otro puesto")
                                     .arg(kClave)
                                     .arg(marcados.size())))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("no fueron asignados al viaje %1:\r\n").arg(kClave))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Ha ocurrido el Siguiente Error"))) << texto.toStdString();
    EXPECT_EQ(Cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE IDCOMPROBANTE = '%1'").arg(kClave)), 2);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    // No print choice follows: the window shows the trip as it stands.
    EXPECT_TRUE(v.EsViajeExistente);
    EXPECT_EQ(v.ClaveMostrada, kClave);
    EXPECT_EQ(v.ListView1->ListItems().Count(), 2);
}

} // namespace
