// Documents whose state another program or older data changed under a trip
// command: a scan or "Mover" never puts on a trip a document annulled
// between its reads and its change; an order inserted on a trip is
// delivered on the trip's day, as every document that joins a trip is; a
// document older data left on two trips takes its stock to the one it stays
// on. After each, every trip rule holds over the whole database, as a reader
// of its own sees it.

#include "prueba_ventana.h"

#include "antes_del_cambio.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "otra_estacion.h"
#include "support/mensajes_guionados.h"
#include "support/mensajes_que_aceptan.h"
#include "support/oraculo_viajes.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

// Plays another station against the trip window: the tests change the database directly, drive the
// window's own commands, and then read links, delivery date and stock rows back with SQL. The
// shared fixture stores trip 70 first and requires a clean database, so a broken trip rule found
// at the end comes from the test's own steps. The parameterized suites give one body several
// commands or ways off a trip. Message boxes are collected along the way and printed when a check
// fails.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

// A document id is branch, number and letter run together: 0001, 00000070 and X here, the same
// three parts the link insert further down writes to SUCURSAL, NUMERO and LETRA.
const QString kViaje70 = QStringLiteral("000100000070X");
const QString kPozo = QStringLiteral("000100000303A");  // FC 303A, waiting in the pool
const QString kPedido = QStringLiteral("000100000501X");

class DocumentosCambiadosPorOtraEstacion : public PruebaGrabacionAtendida {
protected:
    void SetUp() override
    {
        PruebaGrabacionAtendida::SetUp();
        otra_estacion::Graba(*base_, kViaje70);
        // A fatal failure in SetUp keeps the test body from running, so no command is judged on a
        // database that already broke a rule.
        ASSERT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
    }
    // Sets the flag and nothing else: links, stock rows and IDREPARTO stay as they were, so
    // whatever the checks find there was left by the command.
    void Anula(const QString& tc, const QString& id)
    {
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET ANULADA = 1 WHERE TC = '%1' AND IDCOMPROBANTE = '%2'").arg(tc, id));
    }
public:
    std::string Dichos() const { return mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString(); }
};

// One way of giving the command. The name becomes the last part of the test name, so it must be
// unique in the suite and hold no spaces or punctuation.
struct Orden {
    const char* nombre;
    std::function<void(DocumentosCambiadosPorOtraEstacion&, frmReparto&)> hace;
};
void PrintTo(const Orden& o, std::ostream* os) { *os << o.nombre; }

// The using lines make the two helpers public here, because the lambdas in the parameter list are
// not members and could not call them otherwise.
class AnuladoEntreLecturaYCambio : public DocumentosCambiadosPorOtraEstacion,
                                   public ::testing::WithParamInterface<Orden> {
public:
    using PruebaVentana::Escanea;
    using PruebaVentana::Valida;
};

TEST_P(AnuladoEntreLecturaYCambio, NoPoneEnUnViajeUnDocumentoAnulado)
{
    frmReparto& v = Carga();
    {
        // The annulment runs just before the command's unit 1 begins, when the document has
        // already been read as valid. The inner block ends the hook before the checks, and entro
        // proves that it fired; without that, a command that never reached its change would pass.
        AntesDelCambio antes(1, [&] { Anula(QStringLiteral("FC"), kPozo); });
        GetParam().hace(*this, v);
        ASSERT_TRUE(antes.entro) << Dichos();
    }
    EXPECT_EQ(Viaje(QStringLiteral("FC"), kPozo), QString()) << Dichos();
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT IDREPARTO FROM V_MV_CPTE WHERE TC = 'FC' AND IDCOMPROBANTE = '%1'").arg(kPozo))
                  .toString(),
              QStringLiteral("-1"));
    // Stock rows held by a trip carry "VJ " and the trip id in ControladoPor, so the prefix
    // catches a row taken by any trip, not only trip 70.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_STOCK WHERE TC = 'FC' AND IdComprobante = '%1' AND "
                                          "ControladoPor LIKE 'VJ%'")
                               .arg(kPozo))
                  .toInt(),
              0);
    // The stem matches both "anulado" and "anulada", so the wording of the box may vary as long as
    // it gives the reason.
    EXPECT_FALSE(mensajes_.textos.filter(QStringLiteral("anulad")).isEmpty()) << Dichos();
    EXPECT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, AnuladoEntreLecturaYCambio,
    ::testing::Values(
        Orden{"EscaneoEnUnViajeGuardado",
              [](DocumentosCambiadosPorOtraEstacion& p, frmReparto&) {
                  // The lambda receives the base fixture but needs the helpers made public in the
                  // derived one. The cast holds because the test body passes itself.
                  auto& a = static_cast<AnuladoEntreLecturaYCambio&>(p);
                  a.Valida("NUMERO", QStringLiteral("70"));
                  a.Escanea(QStringLiteral("FC"), kPozo);
              }},
        Orden{"MoverDesdeElPozoDeUnViajeNuevo",
              [](DocumentosCambiadosPorOtraEstacion& p, frmReparto& v) {
                  v.UtilDex1_click(QStringLiteral("NUEVO"));
                  v.CargarCPTE();
                  // Selects the pool invoice and deselects every other row, so the move concerns
                  // that document alone. List rows count from 1.
                  for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
                      v.ListView1->ListItems(i).setSelected(v.ListView1->ListItems(i).SubItems(2).trimmed() == kPozo);
                  // The destination has to be set before the click, since the trip lookup is
                  // answered while the click is still running.
                  p.elegido_ = kViaje70;
                  v.CmdMover->click();
              }}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(DocumentosCambiadosPorOtraEstacion, UnPedidoInsertadoSeEntregaElDiaDelViaje)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    // The trip gets a fixed day of its own before the window loads it, so the expected delivery
    // date does not depend on the day the test runs.
    base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET fecha = '20260105' WHERE IDCOMPROBANTE = '%1'").arg(kViaje70));
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("70"));
    ASSERT_TRUE(v.EsViajeExistente);
    elegido_ = kPedido;
    v.CmTodos->click();
    // Stops here if the order did not join the trip; its delivery date would say nothing then.
    ASSERT_EQ(Viaje(QStringLiteral("NP"), kPedido), kViaje70) << Dichos();
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT CONVERT(varchar(10), fechaEntrega, 112) FROM V_MV_CPTE WHERE TC = 'NP' AND "
                                          "IDCOMPROBANTE = '%1'")
                               .arg(kPedido))
                  .toString(),
              QStringLiteral("20260105"));
    EXPECT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
}

} // namespace

namespace {

// Older data left a document linked to two open trips. Taken off one of
// them (Pendiente, the annulment), it stays on the other, and its stock
// rows go with it to that trip instead of being left to none.
struct Salida {
    const char* nombre;
    bool anula;
};
void PrintTo(const Salida& s, std::ostream* os) { *os << s.nombre; }

class EnDosViajes : public DocumentosCambiadosPorOtraEstacion, public ::testing::WithParamInterface<Salida> {};

TEST_P(EnDosViajes, ElDocumentoQueSaleDeUnoLlevaSuStockAlOtro)
{
    // Copies trip 1's link to FC 90A under trip 70's key and leaves the original in place, which
    // puts the invoice on both trips. It is written by SQL to stand for data already stored.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', '0001', '00000070', "
                                  "'X', TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, '%1', "
                                  "IDCOMPROBANTE_ORIGEN, NULL FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                  "'000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = '000100000090A'")
                       .arg(kViaje70));
    // Has to come after the insert, which adds a document to trip 70 without touching the trip's
    // own row.
    otra_estacion::FijaTotales(*base_, kViaje70);
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("1"));
    ASSERT_TRUE(v.EsViajeExistente);
    if (GetParam().anula) {
        v.UtilDex1_click(QStringLiteral("BORRAR"));
    } else {
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            v.ListView1->ListItems(i).setSelected(v.ListView1->ListItems(i).SubItems(2).trimmed()
                                                  == QLatin1String("000100000090A"));
        v.CmdPendiente->click();
    }
    EXPECT_EQ(Viaje(QStringLiteral("FC"), QStringLiteral("000100000090A")), kViaje70) << Dichos();
    // DISTINCT reduces the stock rows to their different holders. One row still naming trip 1, or
    // left empty or null, would add a second entry, and no rows at all would give an empty list;
    // both fail.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT DISTINCT ISNULL(ControladoPor, '') FROM V_MV_STOCK WHERE TC = 'FC' AND "
                                          "IdComprobante = '000100000090A' AND IdComplemento = 0")),
              QStringList{QStringLiteral("VJ ") + kViaje70});
    EXPECT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Salidas, EnDosViajes,
                         ::testing::Values(Salida{"Pendiente", false}, Salida{"Anulacion", true}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
