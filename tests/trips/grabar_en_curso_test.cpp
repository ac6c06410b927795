// A toolbar command that arrives while the trip save runs (the save lets the
// window repaint, so a second F2 or an Esc pressed meanwhile is delivered in
// the middle of it), and a document scanned into a trip from outside the
// list: each must leave the rows the save itself would.

#include "prueba_ventana.h"

#include "common/frm_impresion.h"
#include "invariantes_viaje.h"
#include "startup/configuracion_precargada.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <QMetaObject>
#include <QPushButton>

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
