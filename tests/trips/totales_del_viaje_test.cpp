// A trip's stored kilos, packages and cubic metres are set from its linked
// documents by every command that changes its links: an order put on it or
// taken off it, totals older data left wrong, a document's header changed
// while it is on the trip (healed by the next change of the trip); and they
// count what the save counts, no packages when the settings hold an empty
// "UNIDADDEMEDIDA_BL", as the pool's panel shows.

#include "prueba_ventana.h"

#include "invariantes_viaje.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "marca_pozo.h"
#include "otra_estacion.h"
#include "support/mensajes_guionados.h"
#include "support/mensajes_que_aceptan.h"
#include "trips/lista_documentos.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

const QString kViaje1 = QStringLiteral("000100000001X");  // FC 090A 60/3/0.2, RM 190R 210/12/0.9, FC 091A 80/4/0.3
const QString kViaje70 = QStringLiteral("000100000070X");

class TotalesDelViaje : public PruebaGrabacionAtendida {
protected:
    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        otra_estacion::Graba(*base_, kViaje70);
    }
    void Selecciona(frmReparto& v, const QString& id)
    {
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            v.ListView1->ListItems(i).setSelected(v.ListView1->ListItems(i).SubItems(2).trimmed() == id);
    }
    void FijaTotales(const QString& viaje, const char* totales)
    {
        const QStringList t = QString::fromLatin1(totales).split(QLatin1Char(' '));
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %1, Total_bultos = %2, Total_m3 = %3 WHERE "
                                      "IDCOMPROBANTE = '%4'")
                           .arg(t.value(0), t.value(1), t.value(2), viaje));
    }
};

TEST_F(TotalesDelViaje, InsertarYQuitarUnPedidoCambianLosTotalesGuardados)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    frmReparto& v = Muestra(QStringLiteral("70"));
    elegido_ = QStringLiteral("000100000501X");
    v.CmTodos->click();
    EXPECT_EQ(TotalesGuardados(*base_, kViaje70), QStringLiteral("260 10 0.9")) << mensajes_.textos.join(QLatin1Char('\n')).toStdString();

    Selecciona(v, QStringLiteral("000100000501X"));
    v.CmdBorrar->click();
    EXPECT_EQ(TotalesGuardados(*base_, kViaje70), QStringLiteral("0 0 0")) << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

TEST_F(TotalesDelViaje, TotalesQueDejaronDatosViejosSeRehacenConElSiguienteCambio)
{
    // Older data left the trip's totals wrong (an order inserted and sent
    // back by a version that kept no totals).
    FijaTotales(kViaje1, "90 9 0.5");
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    v.CmdPendiente->click();
    EXPECT_EQ(TotalesGuardados(*base_, kViaje1), QStringLiteral("290 16 1.2"));
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

TEST_F(TotalesDelViaje, UnaCabeceraCambiadaEnElViajeLlegaAlTotalConElSiguienteCambio)
{
    // Another program changes a document while it is on trip 1: 80 kg more.
    otra_estacion::CambiaCabecera(*base_, QStringLiteral("FC"), QStringLiteral("000100000091A"), QStringLiteral("160"),
                                  QStringLiteral("4"), QStringLiteral("0.3"));
    frmReparto& v = Muestra(QStringLiteral("1"));
    Selecciona(v, QStringLiteral("000100000090A"));
    v.CmdPendiente->click();
    EXPECT_EQ(TotalesGuardados(*base_, kViaje1), QStringLiteral("370 16 1.2"));
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

TEST_F(TotalesDelViaje, SinUnidadDeBultosElViajeGuardaCeroBultosComoMuestraElPanel)
{
    base_->ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '' WHERE CLAVE = 'UNIDADDEMEDIDA_BL'"));
    ASSERT_TRUE(SinBultos(*base_));
    // The trips stored as a save with that setting stores them.
    base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_bultos = 0"));
    ASSERT_EQ(Infracciones(*base_), QStringList());
    frmReparto& v = Carga();
    v.UtilDex1_click(QStringLiteral("NUEVO"));
    Valida("NUMERO", QStringLiteral("50"));
    ASSERT_EQ(MarcaDelPozo(v, 5), 5);
    // What the pool's panel shows is what the save stores.
    EXPECT_EQ(v.LblBultosSeleccionados->text(), QStringLiteral("0"));
    v.GrabarViaje(true);
    ASSERT_FALSE(v.HuboError);
    const QString viaje = QStringLiteral("000100000050X");
    EXPECT_EQ(TotalesGuardados(*base_, viaje).section(QLatin1Char(' '), 1, 1), QStringLiteral("0"));
    EXPECT_NE(TotalesGuardados(*base_, viaje).section(QLatin1Char(' '), 0, 0), QStringLiteral("0"));
    // And every later change of the trip counts the same way.
    frmReparto& w = Muestra(QStringLiteral("50"));
    w.ListView1->ListItems(1).setSelected(true);
    w.CmdPendiente->click();
    Escanea(QStringLiteral("FC"), QStringLiteral("000100000090A"));
    EXPECT_EQ(TotalesGuardados(*base_, viaje).section(QLatin1Char(' '), 1, 1), QStringLiteral("0"));
    // Trip 1, which lost a document to it, too.
    EXPECT_EQ(TotalesGuardados(*base_, kViaje1), QStringLiteral("290 0 1.2"));
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

} // namespace
