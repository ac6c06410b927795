// A close asked while a command of the load guide writes, the ways an
// operator or the session asks it (the window's close box, the toolbar's
// "CERRAR", Esc where it stands for "CERRAR", a quit of the session), and
// delivered by the command's own pumping at a chosen moment of its run: the
// command ends as it would have, and then the window closes as usual. The
// trip holds what the operator saved, the access row its exit time, and
// the program ends with status 0.
//
// The window runs in a child process of the test whose end is the
// program's own: the process ends where the window ends the program, so
// whatever the command had not done by then stays undone, as it would for
// the operator.

#include "estacion_hija.h"
#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "data/estado_inicio.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "startup/acceso_usuario.h"
#include "support/mensajes_guionados.h"
#include "trips/cambio_viajes.h"
#include "trips/lista_documentos.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;
using estacion_hija::Escribe;
using estacion_hija::Lee;

const char* const kVariableHijo = "REPARTO_CIERRE_HIJO";
// The child's status when the command returned and the program was still
// running, and when the child's own checks failed before its end.
constexpr int kNoTermino = 3;
constexpr int kFallaEnElHijo = 4;

const QString kNuevo = QStringLiteral("000100000050X");
const QString kViaje1 = QStringLiteral("000100000001X");  // the demo's open trip of three documents
const QString kOtro = QStringLiteral("000100000007X");    // an open trip with nothing on it
const QString kDelViaje = QStringLiteral("000100000090A"); // FC 90A, on trip 1
const QString kDelPozo = QStringLiteral("000100000303A");  // FC 303A, waiting in the pool

// How the close is asked.
enum class Forma {
    Cruz,    // the window's close box
    Cerrar,  // the toolbar's "CERRAR"
    Esc,     // Esc, which stands for "CERRAR" while "CANCELAR" is off
    Salida,  // a quit of the session: the application asked to end
};

class CierreDuranteUnaAccion : public PruebaGrabacion {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        antes_ = sentencias_viaje::CambioDeViajes::fijaAntes([this] { AntesDeUnaUnidad(); });
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { w.ValorDevuelto = elegido_; });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        sentencias_viaje::CambioDeViajes::fijaAntes(antes_);
        PruebaGrabacion::TearDown();
    }

    static bool EsElHijo() { return qEnvironmentVariableIsSet(kVariableHijo); }

    // The parent: runs the current test in a child on the demo of this
    // test, and checks how it ended and what it left written.
    void CorreEnUnHijo()
    {
        temporal_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(temporal_->isValid());
        carpeta_ = temporal_->path();
        // The child alone writes the file.
        LiberaInstanciasDB();
        std::unique_ptr<QProcess> hijo = estacion_hija::Inicia(kVariableHijo, base_->ruta() + QLatin1Char('|') + carpeta_);
        ASSERT_TRUE(hijo->waitForFinished(110000));
        const std::string salida = hijo->readAll().toStdString();
        ASSERT_EQ(hijo->exitStatus(), QProcess::NormalExit) << salida;
        EXPECT_EQ(hijo->exitCode(), 0) << salida;
        EXPECT_TRUE(QFile::exists(Archivo("pedido"))) << "el cierre no llego durante la accion\n" << salida;
        const QString acceso = Lee(Archivo("acceso"));
        ASSERT_FALSE(acceso.isEmpty()) << salida;
        // The exit stamped on this start's row, after its entry.
        EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE ID = %1 AND EGRESO IS NOT NULL "
                                                "AND EGRESO >= INGRESO")
                                     .arg(acceso)),
                  1);
        // The window's own unload ran: the chosen document types stored.
        EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'SENC_TC'")), 1);
        EXPECT_EQ(Infracciones(*base_), QStringList());
    }

    // The child: the window on the parent's file, on screen, with the
    // access row of this start written; the program ends as the program
    // does (at once, with its status), unless this child's own checks
    // failed meanwhile.
    frmReparto& AbreEnElHijo()
    {
        const QString hijo = qEnvironmentVariable(kVariableHijo);
        carpeta_ = hijo.section(QLatin1Char('|'), 1, 1);
        EstableceFinPrograma([](int estado) {
            std::fflush(nullptr);
            std::_Exit(::testing::Test::HasFailure() ? kFallaEnElHijo : estado);
        });
        LiberaInstanciasDB();
        RestableceConfiguracion();
        ApuntaA(*gDB, QStringLiteral("REPARTO"));
        gDB->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(hijo.section(QLatin1Char('|'), 0, 0)), false, true);
        EXPECT_TRUE(gDB->gOpenFlag);
        gUnidadNegocio = QStringLiteral("   1");
        ventana_ = std::make_unique<frmReparto>();
        ventana_->Form_Load();
        ventana_->show();
        gUsuarioLogeado = QStringLiteral("pepe");
        EXPECT_TRUE(RegistraIngresoTarea(QStringLiteral("reparto")));
        EXPECT_GT(gIdControlAcceso, 0);
        Escribe(Archivo("acceso"), QString::number(gIdControlAcceso));
        return *ventana_;
    }

    // The child, once the command returned: the program should have ended.
    [[noreturn]] static void SigueCorriendo()
    {
        std::fflush(nullptr);
        std::_Exit(kNoTermino);
    }

    // The close asked the way `forma` says as the `unidad`-th unit of the
    // trips the command opens is about to begin (0: once the new trip's
    // save is under way, before any unit): posted, so that it reaches the
    // window where the command next lets it take events.
    void PideCierreEnLaUnidad(int unidad, Forma forma)
    {
        unidades_ = 0;
        unidadCierre_ = unidad;
        forma_ = forma;
        if (unidad == 0)
            VigilaLaGrabacion(200);
    }

    QString Archivo(const char* nombre) const { return QDir(carpeta_).filePath(QLatin1String(nombre)); }

    QString elegido_;  // what the lookup list hands back

private:
    void AntesDeUnaUnidad()
    {
        if (++unidades_ == unidadCierre_ && ventana_)
            Pide();
    }

    // Looks at every point the command takes events; the close is asked at
    // the first one where the save is under way (`veces` looks at most).
    void VigilaLaGrabacion(int veces)
    {
        QMetaObject::invokeMethod(
            ventana_.get(),
            [this, veces] {
                if (ventana_->GrabandoViaje)
                    Pide();
                else if (veces > 1)
                    VigilaLaGrabacion(veces - 1);
            },
            Qt::QueuedConnection);
    }

    void Pide()
    {
        frmReparto* v = ventana_.get();
        const Forma forma = forma_;
        QMetaObject::invokeMethod(
            v,
            [this, v, forma] {
                Escribe(Archivo("pedido"), QString());
                switch (forma) {
                case Forma::Cruz:
                    v->close();
                    break;
                case Forma::Cerrar:
                    EXPECT_TRUE(v->UtilDex1->ItemEnabled(QStringLiteral("CERRAR")));
                    v->UtilDex1_click(QStringLiteral("CERRAR"));
                    break;
                case Forma::Esc:
                    // Pressed on the control that has the focus, as the
                    // operator presses it.
                    EXPECT_FALSE(v->UtilDex1->ItemEnabled(QStringLiteral("CANCELAR")));
                    QTest::keyClick(v->focusWidget() ? v->focusWidget() : static_cast<QWidget*>(v), Qt::Key_Escape);
                    break;
                case Forma::Salida: {
                    QEvent salir(QEvent::Quit);
                    QCoreApplication::sendEvent(QCoreApplication::instance(), &salir);
                    break;
                }
                }
            },
            Qt::QueuedConnection);
    }

    sentencias_viaje::CambioDeViajes::Antes antes_;
    Lib_ClsCons3::Presentacion consulta_;
    std::unique_ptr<QTemporaryDir> temporal_;  // where parent and child meet
    QString carpeta_;
    int unidades_ = 0;
    int unidadCierre_ = -1;
    Forma forma_ = Forma::Cruz;
};

// ---------------------------------------------------------------- the save

// Where in the save of the new trip, every pending document ticked, the
// close comes: as the given document's unit begins, counted from 1 (0: the
// last one's, -1: the one halfway).
struct MomentoGrabacion {
    const char* nombre;
    Forma forma;
    int documento;
};

void PrintTo(const MomentoGrabacion& m, std::ostream* os) { *os << m.nombre; }

class CierreDuranteLaGrabacion : public CierreDuranteUnaAccion,
                                 public ::testing::WithParamInterface<MomentoGrabacion> {};

TEST_P(CierreDuranteLaGrabacion, ElViajeLlevaTodoLoMarcadoYLaVentanaCierraDespues)
{
    if (EsElHijo()) {
        const MomentoGrabacion& m = GetParam();
        frmReparto& v = AbreEnElHijo();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", QStringLiteral("50"));
        v.CmTodos->click();
        // What was ticked, for the parent to check.
        QStringList marcados;
        for (const Marcado& fila : Marcados(v))
            marcados << fila.tc + QLatin1Char(' ') + fila.id;
        Escribe(Archivo("marcados"), marcados.join(QLatin1Char('\n')));
        // Each ticked document is handed over in a unit of its own.
        const int n = int(marcados.size());
        PideCierreEnLaUnidad(m.documento > 0 ? m.documento : m.documento == 0 ? n : n / 2, m.forma);
        // The print choice comes once every document has been handed over.
        frmReparto::fijaMuestraImpresion([this](FrmImpresion&) { Escribe(Archivo("eleccion"), QString()); });
        v.UtilDex1_click(QStringLiteral("GRABAR"));
        SigueCorriendo();
    }
    CorreEnUnHijo();
    const QStringList marcados = Lee(Archivo("marcados")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(marcados.size(), 30);
    // The save went to its end, print choice included, before the window
    // closed: every ticked document is on the trip, handed over whole.
    EXPECT_TRUE(QFile::exists(Archivo("eleccion")));
    std::vector<Marcado> esperados;
    for (const QString& fila : marcados) {
        Marcado m;
        m.tc = fila.section(QLatin1Char(' '), 0, 0);
        m.id = fila.section(QLatin1Char(' '), 1, 1);
        m.complemento = QStringLiteral("0");
        esperados.push_back(m);
    }
    CompruebaEntregados(*base_, esperados, kNuevo);
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                 .arg(kNuevo)),
              long(marcados.size()));
    EXPECT_EQ(TotalesGuardados(*base_, kNuevo), TotalesDeSusDocumentos(*base_, kNuevo));
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE '%HUBO ERROR%'")),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    Momentos, CierreDuranteLaGrabacion,
    ::testing::Values(MomentoGrabacion{"CruzTrasElPrimerDocumento", Forma::Cruz, 2},
                      MomentoGrabacion{"CruzALaMitad", Forma::Cruz, -1},
                      MomentoGrabacion{"CruzEnElUltimoDocumento", Forma::Cruz, 0},
                      MomentoGrabacion{"SalidaDeLaSesionALaMitad", Forma::Salida, -1}),
    [](const ::testing::TestParamInfo<MomentoGrabacion>& i) { return std::string(i.param.nombre); });

// ---------------------------------------------------------------- the trip commands

class CierreDuranteUnComando;

// A command on a trip: the database made ready for it (nothing more when
// null), the window made ready, the command itself (with the close asked
// as its `unidad`-th unit of the trips begins, 0: as the new trip's save
// it makes is under way), and what must hold of the database once it is
// over.
struct ComandoDeViaje {
    const char* nombre;
    Forma forma;
    int unidad;
    std::function<void(CierreDuranteUnComando&)> base;
    std::function<void(CierreDuranteUnComando&, frmReparto&)> prepara;
    std::function<void(CierreDuranteUnComando&, frmReparto&)> ejecuta;
    std::function<void(BasePrueba&)> comprueba;
};

void PrintTo(const ComandoDeViaje& c, std::ostream* os) { *os << c.nombre; }

class CierreDuranteUnComando : public CierreDuranteUnaAccion, public ::testing::WithParamInterface<ComandoDeViaje> {
public:
    // Trip `numero` on screen with the row of `id` selected, none when empty.
    void MuestraViaje(frmReparto& v, const QString& numero, const QString& id)
    {
        Valida("NUMERO", numero);
        ASSERT_TRUE(v.EsViajeExistente);
        EXPECT_EQ(SeleccionaFila(id), !id.isEmpty()) << id.toStdString();
    }
    void EscaneaDocumento(const QString& tc, const QString& id) { Escanea(tc, id); }
    void Fija(const QString& clave, const QString& valor) { Configura(clave, valor); }
    BasePrueba& Base() { return *base_; }
    QLineEdit* CampoDe(const char* dataField) { return Campo(dataField); }
    void Elige(const QString& valor) { elegido_ = valor; }
};

TEST_P(CierreDuranteUnComando, ElComandoTerminaYLaVentanaCierraDespues)
{
    const ComandoDeViaje& c = GetParam();
    if (EsElHijo()) {
        frmReparto& v = AbreEnElHijo();
        c.prepara(*this, v);
        ASSERT_FALSE(HasFailure());
        PideCierreEnLaUnidad(c.unidad, c.forma);
        c.ejecuta(*this, v);
        SigueCorriendo();
    }
    otra_estacion::Graba(*base_, kOtro);
    if (c.base)
        c.base(*this);
    CorreEnUnHijo();
    c.comprueba(*base_);
}

void MuestraElViaje1(CierreDuranteUnComando& prueba, frmReparto& v) { prueba.MuestraViaje(v, QStringLiteral("1"), kDelViaje); }

void Anula(CierreDuranteUnComando&, frmReparto& v)
{
    MensajesGuionados::instancia().responde(vb::vbYes);  // "Confirma la baja de este Viaje?"
    v.UtilDex1_click(QStringLiteral("BORRAR"));
}

void ViajeAnulado(BasePrueba& b)
{
    EXPECT_EQ(b.valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(kViaje1)).toInt(), 1);
    EXPECT_EQ(EnlacesDe(b, kViaje1), QStringList());
    for (const char* id : {"000100000090A", "000100000091A", "000100000190R"})
        EXPECT_EQ(EstadoReparto(b, QLatin1String(id)), QStringLiteral("-1")) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, CierreDuranteUnComando,
    ::testing::Values(
        // The annulment of trip 1: its links go in the first unit, the trip
        // is marked annulled in the second.
        ComandoDeViaje{"AnulacionCruzEnLaPrimeraUnidad", Forma::Cruz, 1, nullptr, MuestraElViaje1, Anula, ViajeAnulado},
        ComandoDeViaje{"AnulacionCerrarEnLaUltimaUnidad", Forma::Cerrar, 2, nullptr, MuestraElViaje1, Anula, ViajeAnulado},
        // "Mover": the document off trip 1 onto the other open trip.
        ComandoDeViaje{"MoverCruz", Forma::Cruz, 1, nullptr, MuestraElViaje1,
                       [](CierreDuranteUnComando& prueba, frmReparto& v) {
                           prueba.Elige(kOtro);
                           MensajesGuionados::instancia().responde(vb::vbYes);  // "Confirma quitar del reparto..."
                           v.CmdMover->click();
                       },
                       [](BasePrueba& b) { EXPECT_EQ(EnQueViaje(b, kDelViaje), kOtro); }},
        // "Pendiente": the document off trip 1, back to the pool.
        ComandoDeViaje{"PendienteCerrar", Forma::Cerrar, 1, nullptr, MuestraElViaje1,
                       [](CierreDuranteUnComando&, frmReparto& v) { v.CmdPendiente->click(); },
                       [](BasePrueba& b) {
                           EXPECT_EQ(EnQueViaje(b, kDelViaje), QString());
                           EXPECT_EQ(EstadoReparto(b, kDelViaje), QStringLiteral("-1"));
                       }},
        // A document of the pool scanned into trip 1 on screen.
        ComandoDeViaje{"EscaneoEnUnViajeGrabadoCruz", Forma::Cruz, 1, nullptr, MuestraElViaje1,
                       [](CierreDuranteUnComando& prueba, frmReparto&) {
                           prueba.EscaneaDocumento(QStringLiteral("FC"), kDelPozo);
                       },
                       [](BasePrueba& b) {
                           EXPECT_EQ(EnQueViaje(b, kDelPozo), kViaje1);
                           EXPECT_EQ(EstadoReparto(b, kDelPozo), QStringLiteral("-2"));
                       }},
        // Idle (after the load, "CANCELAR" off): a scanned document saves
        // the new trip of the header and then joins it; Esc, "CERRAR"
        // there, comes while that save runs.
        ComandoDeViaje{"EscaneoQueGrabaElViajeNuevoEsc", Forma::Esc, 0, nullptr,
                       [](CierreDuranteUnComando& prueba, frmReparto&) {
                           prueba.CampoDe("NUMERO")->setText(QStringLiteral("50"));
                           prueba.CampoDe("Fecha")->setText(QStringLiteral("14/12/2026"));
                       },
                       [](CierreDuranteUnComando& prueba, frmReparto&) {
                           prueba.EscaneaDocumento(QStringLiteral("FC"), kDelPozo);
                       },
                       [](BasePrueba& b) {
                           EXPECT_EQ(EnQueViaje(b, kDelPozo), kNuevo);
                           EXPECT_EQ(EstadoReparto(b, kDelPozo), QStringLiteral("-2"));
                       }}),
    [](const ::testing::TestParamInfo<ComandoDeViaje>& i) { return std::string(i.param.nombre); });

// The order variant: trip 70 carries order 501X, trip 71 nothing.
const QString kViaje70 = QStringLiteral("000100000070X");
const QString kViaje71 = QStringLiteral("000100000071X");
const QString kPedido = QStringLiteral("000100000301P");     // an order waiting in the pool
const QString kPedidoEn70 = QStringLiteral("000100000501X");

void ViajesConPedidos(CierreDuranteUnComando& prueba)
{
    prueba.Fija(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    otra_estacion::Graba(prueba.Base(), kViaje70);
    otra_estacion::Graba(prueba.Base(), kViaje71);
    otra_estacion::Pone(prueba.Base(), QStringLiteral("NP"), kPedidoEn70, kViaje70);
}

INSTANTIATE_TEST_SUITE_P(
    Pedidos, CierreDuranteUnComando,
    ::testing::Values(
        // "Insertar": the order chosen in the lookup joins trip 70.
        ComandoDeViaje{"InsertarCruz", Forma::Cruz, 1, ViajesConPedidos,
                       [](CierreDuranteUnComando& prueba, frmReparto& v) { prueba.MuestraViaje(v, QStringLiteral("70"), QString()); },
                       [](CierreDuranteUnComando& prueba, frmReparto& v) {
                           prueba.Elige(kPedido);
                           v.CmTodos->click();
                       },
                       [](BasePrueba& b) { EXPECT_EQ(EnQueViaje(b, kPedido), kViaje70); }},
        // "Quitar": the selected order leaves trip 70.
        ComandoDeViaje{"QuitarCerrar", Forma::Cerrar, 1, ViajesConPedidos,
                       [](CierreDuranteUnComando& prueba, frmReparto& v) { prueba.MuestraViaje(v, QStringLiteral("70"), kPedidoEn70); },
                       [](CierreDuranteUnComando&, frmReparto& v) {
                           MensajesGuionados::instancia().responde(vb::vbYes);  // "¿Está seguro de quitar la NP ..."
                           v.CmdBorrar->click();
                       },
                       [](BasePrueba& b) { EXPECT_EQ(EnQueViaje(b, kPedidoEn70), QString()); }},
        // "Finalizar" of trip 71.
        ComandoDeViaje{"FinalizarCruz", Forma::Cruz, 1, ViajesConPedidos,
                       [](CierreDuranteUnComando& prueba, frmReparto& v) { prueba.MuestraViaje(v, QStringLiteral("71"), QString()); },
                       [](CierreDuranteUnComando&, frmReparto& v) {
                           MensajesGuionados::instancia().responde(vb::vbYes);  // "¿Está seguro de querer finalizar ..."
                           MensajesGuionados::instancia().responde(vb::vbOK);   // "Reparto finalizado con éxito!!!"
                           v.cmdFinalizar->click();
                       },
                       [](BasePrueba& b) {
                           EXPECT_FALSE(b.valor(QStringLiteral("SELECT FECHA_FINALIZACION FROM MV_VIAJES WHERE "
                                                               "IDCOMPROBANTE = '%1'")
                                                    .arg(kViaje71))
                                            .isNull());
                       }}),
    [](const ::testing::TestParamInfo<ComandoDeViaje>& i) { return std::string(i.param.nombre); });

} // namespace
