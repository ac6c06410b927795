// A second command of the operator (a toolbar key, Esc, a click on a list
// command, Enter on a scanned code) that arrives while a command writes:
// every command lets the window take events as it goes, inside the unit it
// writes in, so the second one would run in the middle of the first (F10
// during "Mover", a second scan during the annulment, Esc during the save).
// It is dropped: no handler of it runs, the first command stores what the
// operator confirmed, tells only its own messages, and leaves the trip and
// the window as it would have without the second.

#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "support/mensajes_que_aceptan.h"
#include "trips/lista_documentos.h"

#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kViaje1 = QStringLiteral("000100000001X");    // the demo's open trip of three documents
const QString kOtro = QStringLiteral("000100000007X");      // an open trip with nothing on it
const QString kNuevo = QStringLiteral("000100000050X");     // the new trip the save stores
const QString kDelViaje = QStringLiteral("000100000090A");  // FC 90A, on trip 1
const QString kDelPozo = QStringLiteral("000100000303A");   // FC 303A, waiting in the pool
const QString kOtroDelPozo = QStringLiteral("000100000308A");  // FC 308A, waiting in the pool

// The idle window after an annulment or a save, and a stored trip shown.
const QString kBarraLibre = QStringLiteral("NUEVO=1 BORRAR=1 REPORTE=0 CANCELAR=0 GRABAR=0 CERRAR=1");
const QString kBarraTrasGrabar = QStringLiteral("NUEVO=1 BORRAR=0 REPORTE=0 CANCELAR=0 GRABAR=0 CERRAR=1");
const QString kBarraViaje = QStringLiteral("NUEVO=1 BORRAR=1 REPORTE=1 CANCELAR=1 GRABAR=0 CERRAR=1");

class ComandoDuranteOtroComando;

int Anulado(BasePrueba& base, const QString& viaje)
{
    return base.valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(viaje)).toInt();
}

long Viajes(BasePrueba& base)
{
    return base.valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")).toInt();
}

// The key pressed on the control that has the focus, as the operator
// presses it.
void Tecla(frmReparto& v, Qt::Key tecla)
{
    QTest::keyClick(v.focusWidget() ? v.focusWidget() : static_cast<QWidget*>(&v), tecla);
}

// The first command: the window made ready for it, the command as the
// operator gives it, what the operator is told, what it leaves in the
// database and what the window shows afterwards.
struct Primero {
    const char* nombre;
    std::function<void(ComandoDuranteOtroComando&, frmReparto&)> prepara;
    std::function<void(ComandoDuranteOtroComando&, frmReparto&)> ejecuta;
    QStringList mensajes;
    std::function<void(ComandoDuranteOtroComando&)> comprueba;
    QString pantalla;
};

// The second command, as the operator gives it.
struct Segundo {
    const char* nombre;
    std::function<void(ComandoDuranteOtroComando&, frmReparto&)> da;
};

struct Caso {
    const Primero* primero;
    const Segundo* segundo;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.primero->nombre << " + " << c.segundo->nombre; }

class ComandoDuranteOtroComando : public PruebaGrabacionAtendida, public ::testing::WithParamInterface<Caso> {
public:
    BasePrueba& Base() { return *base_; }

    // Trip 1 on screen with the row of FC 90A selected.
    void MuestraElViaje1(frmReparto& v)
    {
        Valida("NUMERO", QStringLiteral("1"));
        ASSERT_TRUE(v.EsViajeExistente);
        ASSERT_TRUE(SeleccionaFila(kDelViaje));
    }

    // A new trip 50 with every pending document ticked.
    void NuevoConTodo(frmReparto& v)
    {
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", QStringLiteral("50"));
        v.CmTodos->click();
        marcados_ = Marcados(v);
        ASSERT_GT(marcados_.size(), 3u);
    }

    // A code read by the scanner into the first search box, with its Enter.
    void EscaneaConEnter(const QString& tc, const QString& id)
    {
        QLineEdit* caja = Campo("BTC");
        caja->setFocus();
        caja->setText(tc + id);
        QTest::keyClick(caja, Qt::Key_Return);
    }

    std::vector<Marcado> marcados_;  // what the save was given

protected:
    void TearDown() override
    {
        frmReparto::fijaAntesDeEvento({});
        PruebaGrabacionAtendida::TearDown();
    }

    QString Pantalla(frmReparto& v)
    {
        return QStringLiteral("%1 viaje=%2 numero=%3 filas=%4")
            .arg(Barra(), v.ClaveMostrada, Campo("NUMERO")->text())
            .arg(v.ListView1->ListItems().Count());
    }
};

// ---------------------------------------------------------------- first commands

const Primero kAnulacion{
    "Anulacion", [](ComandoDuranteOtroComando& p, frmReparto& v) { p.MuestraElViaje1(v); },
    [](ComandoDuranteOtroComando&, frmReparto& v) { Tecla(v, Qt::Key_F10); },
    {QStringLiteral("Confirma la baja de este Viaje?")},
    [](ComandoDuranteOtroComando& p) {
        BasePrueba& b = p.Base();
        EXPECT_EQ(Anulado(b, kViaje1), 1);
        EXPECT_EQ(EnlacesDe(b, kViaje1), QStringList());
        for (const QString& id : {kDelViaje, QStringLiteral("000100000091A"), kDelPozo, kOtroDelPozo})
            EXPECT_EQ(EstadoReparto(b, id), QStringLiteral("-1")) << id.toStdString();
        EXPECT_EQ(EnQueViaje(b, kDelPozo), QString());
        EXPECT_EQ(EnQueViaje(b, kOtroDelPozo), QString());
    },
    kBarraLibre + QStringLiteral(" viaje= numero=00000001 filas=0")};

const Primero kGrabacion{
    "Grabacion", [](ComandoDuranteOtroComando& p, frmReparto& v) { p.NuevoConTodo(v); },
    [](ComandoDuranteOtroComando&, frmReparto& v) { Tecla(v, Qt::Key_F2); },
    {},
    [](ComandoDuranteOtroComando& p) {
        BasePrueba& b = p.Base();
        // One trip more, holding every document ticked when the save began
        // and nothing else; trip 1 as the demo has it.
        CompruebaEntregados(b, p.marcados_, kNuevo);
        EXPECT_EQ(EnlacesDe(b, kNuevo).size(), qsizetype(p.marcados_.size()));
        EXPECT_EQ(EnlacesDe(b, kViaje1).size(), 3);
        EXPECT_EQ(Anulado(b, kViaje1), 0);
        EXPECT_EQ(Anulado(b, kNuevo), 0);
        EXPECT_EQ(b.valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE > '%1'").arg(kNuevo)).toInt(),
                  0);
        EXPECT_EQ(Numero(b, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE '%HUBO ERROR%'")),
                  0);
    },
    kBarraTrasGrabar + QStringLiteral(" viaje= numero=00000051 filas=0")};

const Primero kMover{
    "Mover",
    [](ComandoDuranteOtroComando& p, frmReparto& v) {
        p.MuestraElViaje1(v);
        p.elegido_ = kOtro;  // the trip "Mover" takes the document to
    },
    [](ComandoDuranteOtroComando&, frmReparto& v) { v.CmdMover->click(); },
    {QStringLiteral("Confirma quitar del reparto el comprobante \r\n") + kDelViaje},
    [](ComandoDuranteOtroComando& p) {
        BasePrueba& b = p.Base();
        EXPECT_EQ(EnQueViaje(b, kDelViaje), kOtro);
        EXPECT_EQ(Anulado(b, kViaje1), 0);
        EXPECT_EQ(EnlacesDe(b, kViaje1).size(), 2);
        EXPECT_EQ(EnlacesDe(b, kOtro).size(), 1);
        EXPECT_EQ(EnQueViaje(b, kDelPozo), QString());
        EXPECT_EQ(EnQueViaje(b, kOtroDelPozo), QString());
    },
    kBarraViaje + QStringLiteral(" viaje=") + kOtro + QStringLiteral(" numero=00000007 filas=1")};

const Primero kPendiente{
    "Pendiente", [](ComandoDuranteOtroComando& p, frmReparto& v) { p.MuestraElViaje1(v); },
    [](ComandoDuranteOtroComando&, frmReparto& v) { v.CmdPendiente->click(); },
    {},
    [](ComandoDuranteOtroComando& p) {
        BasePrueba& b = p.Base();
        EXPECT_EQ(EnQueViaje(b, kDelViaje), QString());
        EXPECT_EQ(EstadoReparto(b, kDelViaje), QStringLiteral("-1"));
        EXPECT_EQ(Anulado(b, kViaje1), 0);
        EXPECT_EQ(EnlacesDe(b, kViaje1).size(), 2);
        EXPECT_EQ(EnlacesDe(b, kOtro).size(), 0);
        EXPECT_EQ(EnQueViaje(b, kOtroDelPozo), QString());
    },
    kBarraViaje + QStringLiteral(" viaje=") + kViaje1 + QStringLiteral(" numero=00000001 filas=2")};

const Primero kEscaneo{
    "Escaneo",
    [](ComandoDuranteOtroComando& p, frmReparto& v) {
        p.MuestraElViaje1(v);
        p.elegido_ = kOtro;
    },
    [](ComandoDuranteOtroComando& p, frmReparto&) { p.EscaneaConEnter(QStringLiteral("FC"), kDelPozo); },
    {},
    [](ComandoDuranteOtroComando& p) {
        BasePrueba& b = p.Base();
        EXPECT_EQ(EnQueViaje(b, kDelPozo), kViaje1);
        EXPECT_EQ(EstadoReparto(b, kDelPozo), QStringLiteral("-2"));
        EXPECT_EQ(Anulado(b, kViaje1), 0);
        EXPECT_EQ(EnlacesDe(b, kViaje1).size(), 4);
        EXPECT_EQ(EnQueViaje(b, kDelViaje), kViaje1);
        EXPECT_EQ(EnlacesDe(b, kOtro).size(), 0);
        EXPECT_EQ(EnQueViaje(b, kOtroDelPozo), QString());
        EXPECT_EQ(EstadoReparto(b, kOtroDelPozo), QStringLiteral("-1"));
    },
    kBarraViaje + QStringLiteral(" viaje=") + kViaje1 + QStringLiteral(" numero=00000001 filas=4")};

// ---------------------------------------------------------------- second commands

const Segundo kF10{"F10", [](ComandoDuranteOtroComando&, frmReparto& v) { Tecla(v, Qt::Key_F10); }};
const Segundo kF3{"F3", [](ComandoDuranteOtroComando&, frmReparto& v) { Tecla(v, Qt::Key_F3); }};
const Segundo kF2{"F2", [](ComandoDuranteOtroComando&, frmReparto& v) { Tecla(v, Qt::Key_F2); }};
const Segundo kEsc{"Esc", [](ComandoDuranteOtroComando&, frmReparto& v) { Tecla(v, Qt::Key_Escape); }};
const Segundo kClicEnPendiente{"ClicEnPendiente", [](ComandoDuranteOtroComando&, frmReparto& v) { v.CmdPendiente->click(); }};
const Segundo kClicEnMover{"ClicEnMover",
                           [](ComandoDuranteOtroComando& p, frmReparto& v) {
                               p.elegido_ = kOtro;
                               v.CmdMover->click();
                           }};
const Segundo kClicEnVer{"ClicEnVer", [](ComandoDuranteOtroComando&, frmReparto& v) { v.CmdVer->click(); }};
const Segundo kEscaneoConEnter{"EscaneoConEnter", [](ComandoDuranteOtroComando& p, frmReparto&) {
                                   p.EscaneaConEnter(QStringLiteral("FC"), kOtroDelPozo);
                               }};

// Each first command with the second ones its window offers meanwhile (a
// stored trip: "NUEVO", "BORRAR", "CANCELAR"; a new trip: "GRABAR",
// "CANCELAR"; the list's commands and the scan always).
std::vector<Caso> Casos()
{
    std::vector<Caso> casos;
    for (const Primero* primero : {&kAnulacion, &kMover, &kPendiente, &kEscaneo})
        for (const Segundo* segundo :
             {&kF10, &kF3, &kEsc, &kClicEnPendiente, &kClicEnMover, &kClicEnVer, &kEscaneoConEnter})
            casos.push_back({primero, segundo});
    for (const Segundo* segundo : {&kF2, &kEsc, &kClicEnPendiente, &kClicEnMover, &kEscaneoConEnter})
        casos.push_back({&kGrabacion, segundo});
    return casos;
}

TEST_P(ComandoDuranteOtroComando, NoCorreYElPrimeroTerminaComoSinEl)
{
    const Primero& primero = *GetParam().primero;
    const Segundo& segundo = *GetParam().segundo;
    otra_estacion::Graba(*base_, kOtro);
    frmReparto& v = Carga();
    v.show();
    primero.prepara(*this, v);
    ASSERT_FALSE(HasFailure());
    const long viajes = Viajes(*base_);

    // Given as the first command's first unit of the trips begins: it
    // reaches the window where the command next takes events, inside that
    // unit. The handlers that run while it is given are written down.
    bool dado = false;
    bool dando = false;
    QStringList corridos;
    frmReparto::fijaAntesDeEvento([&](const char* nombre) {
        if (dando)
            corridos << QLatin1String(nombre);
    });
    AntesDelCambio antes(1, [&] {
        QMetaObject::invokeMethod(
            &v,
            [&] {
                dado = true;
                dando = true;
                segundo.da(*this, v);
                dando = false;
            },
            Qt::QueuedConnection);
    });
    primero.ejecuta(*this, v);
    frmReparto::fijaAntesDeEvento({});

    ASSERT_TRUE(dado);
    // A key still reaches the window (the box takes what is typed), and a
    // box the operator clicks into its focus; no command starts.
    for (const char* evento : {"KeyDown", "txtfields_GotFocus", "txtfields_LostFocus"})
        corridos.removeAll(QLatin1String(evento));
    EXPECT_EQ(corridos, QStringList());
    EXPECT_EQ(mensajes_.textos, primero.mensajes);
    primero.comprueba(*this);
    EXPECT_EQ(Viajes(*base_), viajes + (&primero == &kGrabacion ? 1 : 0));
    EXPECT_EQ(Pantalla(v), primero.pantalla);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_EQ(InfraccionesPantalla(v, *base_), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Casos, ComandoDuranteOtroComando, ::testing::ValuesIn(Casos()),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return std::string(i.param.primero->nombre) + "Y" + i.param.segundo->nombre;
                         });

} // namespace
