// The trip commands on a database with years of history (thousands of
// documents delivered on finalised trips) beside a pool of thousands: every
// statement that showing a stored trip, "Pendiente", a scan, "Mover",
// "Mover Zona" and "Borrar" run (with "DescargaStockxReparto", what they
// give back too), and the lookups they offer, reaches its rows through an
// index, so that none of them grows with the history; and the trips still
// hold every invariant.

#include "prueba_ventana.h"

#include "crece_demo.h"
#include "invariantes_viaje.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "marca_pozo.h"
#include "planes_consulta.h"
#include "platform/sql/traductor.h"
#include "support/mensajes_guionados.h"
#include "trips/lista_documentos.h"

#include <gtest/gtest.h>
#include <iostream>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace planes_consulta;

class PlanesAccionesViaje : public PruebaGrabacion {
protected:
    static constexpr int kPendientes = 3000;
    static constexpr int kHistoria = 20000;
    static constexpr int kViajesHistoria = 400;

    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        crece_demo::CreceArchivo(base_->ruta(), kPendientes);
        crece_demo::CreceHistoriaArchivo(base_->ruta(), kHistoria, kViajesHistoria);
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) {
            consultas_ << w.sql;
            w.ValorDevuelto = elegido_;
        });
    }
    void TearDown() override
    {
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        PruebaGrabacion::TearDown();
    }

    // A new trip of `cuantos` documents of the pool, every `paso` rows.
    void GrabaViaje(const QString& numero, long cuantos, long paso)
    {
        frmReparto& v = Carga();
        v.UtilDex1_click(QStringLiteral("NUEVO"));
        Valida("NUMERO", numero);
        ASSERT_EQ(MarcaDelPozo(v, cuantos, paso), cuantos);
        v.GrabarViaje(true);
        ASSERT_FALSE(v.HuboError);
    }
    // The stored trip `numero` on a fresh window.
    // The row `i` of the trip list selected, and no other.
    void Selecciona(frmReparto& v, long i)
    {
        ASSERT_GE(v.ListView1->ListItems().Count(), i);
        v.ListView1->ListItems(i).setSelected(true);
    }

    QString elegido_;
    QStringList consultas_;

private:
    Lib_ClsCons3::Presentacion consulta_;
};

TEST_F(PlanesAccionesViaje, CadaSentenciaDeLasAccionesDelViajeLlegaASusFilasPorUnIndice)
{
    ASSERT_GE(invariantes_viaje::Numero(*base_, QStringLiteral("SELECT COUNT(*) FROM MV_APLICACION WHERE TC = 'VJ'")),
              kHistoria);
    // The stock a document gives back on its way to the pool is reached
    // the same way: its own rows, its kits' consumption, its stock entry.
    Configura(QStringLiteral("DescargaStockxReparto"), QStringLiteral("SI"));
    GrabaViaje(QStringLiteral("50"), 40, 7);
    GrabaViaje(QStringLiteral("51"), 5, 11);
    const QString destino = QStringLiteral("000100000051X");
    ASSERT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(destino)).toInt(), 1);
    // A waiting document of the pool, for the scan.
    const QStringList pendiente =
        base_->filas(QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM V_MV_CPTE WHERE IDREPARTO = -1 AND "
                                    "IDCOMPLEMENTO = 0 AND ANULADA = 0 AND TC = 'FC' ORDER BY ID DESC"))
            .value(0)
            .split(QLatin1Char('\t'));
    ASSERT_EQ(pendiente.size(), 4);

    capturadas.clear();
    capturando = true;
    frmReparto& v = Muestra(QStringLiteral("50"));
    EXPECT_EQ(v.ListView1->ListItems().Count(), 40);
    // Back to the pool.
    Selecciona(v, 3);
    v.CmdPendiente_Click();
    // Scanned in.
    Campo("BTC")->setText(pendiente.value(0));
    Campo("BSUCURSAL")->setText(pendiente.value(1));
    Campo("BNUMERO")->setText(pendiente.value(2));
    Campo("BLETRA")->setText(pendiente.value(3));
    v.CmdBuscar_Click();
    EXPECT_EQ(v.ListView1->ListItems().Count(), 40);
    // To another zone.
    elegido_ = QStringLiteral("NORTE");
    Selecciona(v, 5);
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.CmdMoverZona_Click();
    // To another trip, which is then shown.
    elegido_ = destino;
    Selecciona(v, 7);
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.CmdMover_Click();
    EXPECT_EQ(v.ClaveMostrada, destino);
    // The trip annulled.
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.UtilDex1_click(QStringLiteral("BORRAR"));
    capturando = false;

    EXPECT_EQ(base_->valor(QStringLiteral("SELECT ANULADO FROM MV_VIAJES WHERE IDCOMPROBANTE = '%1'").arg(destino)).toInt(), 1);
    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    ASSERT_GT(capturadas.size(), 50);
    // The lookups as the database runs them.
    ASSERT_EQ(consultas_.size(), 2);
    QStringList sentencias = capturadas;
    for (const QString& consulta : consultas_)
        for (const sqlsrv::Paso& paso : sqlsrv::Traduce(consulta).pasos)
            sentencias << paso.sql;
    EXPECT_EQ(Recorridos(base_->ruta(), sentencias), QStringList());
}

// In the order variant each listed document also looks up the document
// made from it (an order's delivery note) among the links that are not a
// trip's: showing a trip and "Mover", which shows the destination, reach
// those rows through an index too, not through every link of the
// document's type.
TEST_F(PlanesAccionesViaje, ConPedidosMostrarYMoverLleganASusFilasPorUnIndice)
{
    GrabaViaje(QStringLiteral("50"), 40, 7);
    GrabaViaje(QStringLiteral("51"), 5, 11);
    const QString destino = QStringLiteral("000100000051X");
    // The trips of invoices saved, the variant on for the windows after.
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    RestableceConfiguracion();

    capturadas.clear();
    capturando = true;
    frmReparto& v = Muestra(QStringLiteral("50"));
    ASSERT_TRUE(v.UsaPedidos);
    EXPECT_EQ(v.ListView1->ListItems().Count(), 40);
    elegido_ = destino;
    Selecciona(v, 7);
    MensajesGuionados::instancia().responde(vb::vbYes);
    v.CmdMover_Click();
    EXPECT_EQ(v.ClaveMostrada, destino);
    EXPECT_EQ(v.ListView1->ListItems().Count(), 6);
    capturando = false;

    EXPECT_EQ(invariantes_viaje::Infracciones(*base_), QStringList());
    ASSERT_GT(capturadas.size(), 40);
    QStringList sentencias = capturadas;
    for (const QString& consulta : consultas_)
        for (const sqlsrv::Paso& paso : sqlsrv::Traduce(consulta).pasos)
            sentencias << paso.sql;
    EXPECT_EQ(Recorridos(base_->ruta(), sentencias), QStringList());
}

} // namespace
