// A toolbar command that arrives while the trip save runs (the save lets the
// window repaint, so a second F2 or an Esc pressed meanwhile is delivered in
// the middle of it), and a document scanned into a trip from outside the
// list: each must leave the rows the save itself would.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "antes_del_cambio.h"
#include "invariantes_viaje.h"
#include "startup/configuracion_precargada.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QMetaObject>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kClave = QStringLiteral("000100000050X");

class GrabarEnCurso : public PruebaGrabacion, public ::testing::WithParamInterface<const char*> {};

TEST_P(GrabarEnCurso, UnComandoDelOperadorDuranteLaGrabacionNoLaInterrumpeNiGrabaOtroViaje)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    v.CmTodos->click();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 1u);
    const long viajes = Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES"));

    // The key pressed while the save runs: delivered by the save's own
    // repaint.
    const QString comando = QLatin1String(GetParam());
    QMetaObject::invokeMethod(&v, [&v, comando] { v.UtilDex1_click(comando); }, Qt::QueuedConnection);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES")), viajes + 1);
    CompruebaEntregados(*base_, marcados, kClave);
    EXPECT_EQ(EnDosViajes(*base_), QStringList());
    EXPECT_EQ(TotalesGuardados(*base_, kClave), TotalesDeSusDocumentos(*base_, kClave));
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER LIKE '%HUBO ERROR%'")),
              0);
    EXPECT_FALSE(v.GrabandoViaje);
}

INSTANTIATE_TEST_SUITE_P(Comandos, GrabarEnCurso, ::testing::Values("GRABAR", "CANCELAR"));

// A command of the document list (or a tick) that arrives while the save
// hands the ticked rows over: it is held (its handler does not run, the
// tick does not change), and the trip is stored with every row ticked when
// the save began.
struct ComandoDeLista {
    const char* caso;
    const char* nombre;  // the handler that must not run
    std::function<void(frmReparto&)> accion;
};

void PrintTo(const ComandoDeLista& c, std::ostream* os) { *os << c.caso; }

class ListaDuranteLaGrabacion : public PruebaGrabacion, public ::testing::WithParamInterface<ComandoDeLista> {
protected:
    void TearDown() override
    {
        frmReparto::fijaAntesDeEvento({});
        PruebaGrabacion::TearDown();
    }
};

TEST_P(ListaDuranteLaGrabacion, SeRetieneYElViajeLlevaTodoLoMarcado)
{
    const ComandoDeLista& c = GetParam();
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    v.CmTodos->click();
    const std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 3u);
    QStringList corridos;
    frmReparto::fijaAntesDeEvento([&](const char* nombre) { corridos << QLatin1String(nombre); });
    bool llego = false;
    QMetaObject::invokeMethod(
        &v,
        [&] {
            llego = true;
            c.accion(v);
        },
        Qt::QueuedConnection);
    v.UtilDex1_click(QStringLiteral("GRABAR"));
    frmReparto::fijaAntesDeEvento({});

    EXPECT_TRUE(llego);
    EXPECT_FALSE(corridos.contains(QLatin1String(c.nombre))) << corridos.join(QLatin1Char(' ')).toStdString();
    CompruebaEntregados(*base_, marcados, kClave);
    EXPECT_EQ(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = '%1'")
                                 .arg(kClave)),
              long(marcados.size()));
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_FALSE(v.GrabandoViaje);
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, ListaDuranteLaGrabacion,
    ::testing::Values(
        ComandoDeLista{"CmTodos", "CmTodos_Click", [](frmReparto& v) { emit v.CmTodos->clicked(false); }},
        ComandoDeLista{"CmdBorrar", "CmdBorrar_Click", [](frmReparto& v) { emit v.CmdBorrar->clicked(false); }},
        ComandoDeLista{"CmdCargarCptes", "CmdCargarCptes_Click", [](frmReparto& v) { emit v.CmdCargarCptes->clicked(false); }},
        ComandoDeLista{"CmdPendiente", "CmdPendiente_Click",
                       [](frmReparto& v) {
                           v.ListView1->ListItems(2).setSelected(true);
                           emit v.CmdPendiente->clicked(false);
                       }},
        ComandoDeLista{"CmdBuscar", "CmdBuscar_Click",
                       [](frmReparto& v) {
                           v.CampoPorDataField(QStringLiteral("BTC"))->setText(QStringLiteral("FC"));
                           v.CampoPorDataField(QStringLiteral("BSUCURSAL"))->setText(QStringLiteral("0001"));
                           v.CampoPorDataField(QStringLiteral("BNUMERO"))->setText(QStringLiteral("00000090"));
                           v.CampoPorDataField(QStringLiteral("BLETRA"))->setText(QStringLiteral("A"));
                           emit v.CmdBuscar->clicked(false);
                       }},
        ComandoDeLista{"ListViewColumnClick", "ListView_ColumnClick", [](frmReparto& v) { emit v.ListView1->ColumnClick(3); }},
        ComandoDeLista{"LstZonaPendienteDblClick", "LstZonaPendiente_DblClick",
                       [](frmReparto& v) {
                           ASSERT_GT(v.LstZonaPendiente->count(), 0);
                           emit v.LstZonaPendiente->itemDoubleClicked(v.LstZonaPendiente->item(0));
                       }},
        ComandoDeLista{"ClicEnUnaCasilla", "ListView1_ItemCheck",
                       [](frmReparto& v) {
                           // The operator's click on a tick box.
                           const QModelIndex indice = v.ListView1->model()->index(0, 0);
                           EXPECT_FALSE(v.ListView1->model()->setData(indice, Qt::Unchecked, Qt::CheckStateRole));
                           EXPECT_TRUE(v.ListView1->ListItems(1).Checked());
                       }},
        ComandoDeLista{"EspacioEnLaLista", "ListView1_ItemCheck",
                       [](frmReparto& v) {
                           // The space bar on the current row.
                           v.ListView1->setCurrentIndex(v.ListView1->model()->index(1, 0));
                           QTest::keyClick(v.ListView1, Qt::Key_Space);
                           EXPECT_TRUE(v.ListView1->ListItems(2).Checked());
                       }}),
    [](const auto& caso) { return std::string(caso.param.caso); });

// The list emptied while the save runs (by code), and a ticked document
// another workstation annuls meanwhile: the save hands over the rows as
// they were when it began, and its report, which names what became of the
// document left off, raises nothing.
class ListaVaciada : public PruebaGrabacion {};

TEST_F(ListaVaciada, UnaListaVaciadaDuranteLaGrabacionNoLaDetieneNiRompeSuAviso)
{
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    v.CmTodos->click();
    std::vector<Marcado> marcados = Marcados(v);
    ASSERT_GT(marcados.size(), 3u);
    const Marcado ajeno = marcados.back();
    ASSERT_FALSE(ajeno.parcial);
    marcados.pop_back();
    AntesDelCambio otra(2, [&] {
        v.ListView1->ListItems().Clear();
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                           .arg(ajeno.tc, ajeno.id));
    });
    MensajesGuionados::instancia().esperaMensajes(1);
    v.UtilDex1_click(QStringLiteral("GRABAR"));

    ASSERT_TRUE(otra.entro);
    const auto& vistos = MensajesGuionados::instancia().mensajes();
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0].texto, QStringLiteral("El viaje %1 quedo grabado con %2 de %3 comprobantes.\r\nLos siguientes "
                                              "comprobantes no fueron asignados al viaje %1:\r\n%4 %5 (anulado)")
                                   .arg(kClave)
                                   .arg(marcados.size())
                                   .arg(marcados.size() + 1)
                                   .arg(ajeno.tc, ajeno.id));
    CompruebaEntregados(*base_, marcados, kClave);
    EXPECT_EQ(Infracciones(*base_), QStringList());
    EXPECT_FALSE(v.GrabandoViaje);
}

class LeidoFueraDeLista : public PruebaGrabacion {};

// A document scanned into a stored trip is handed over as the save hands
// over a ticked one: its delivery date, its stock posted and tied to the
// trip, its reservations gone.
TEST_F(LeidoFueraDeLista, UnRemitoLeidoEnUnViajeGuardadoSeEntregaComoUnoGrabado)
{
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("1"));
    ASSERT_TRUE(v.EsViajeExistente);
    const QString viaje = QStringLiteral("000100000001X");
    Marcado leido;
    leido.tc = QStringLiteral("RM");
    leido.id = QStringLiteral("000100000045A");
    leido.complemento = QStringLiteral("0");
    ASSERT_GT(Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE TC = 'RM' AND IDCOMPROBANTE = "
                                            "'000100000045A'")),
              0);

    Valida("BTC", leido.tc + leido.id);

    CompruebaEntregados(*base_, {leido}, viaje);
    EXPECT_EQ(StockAjeno(*base_, viaje), QStringList());
    EXPECT_EQ(TotalesGuardados(*base_, viaje), TotalesDeSusDocumentos(*base_, viaje));
}

} // namespace
