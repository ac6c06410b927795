// Every trip's stored totals equal what its linked documents' own headers
// add up after any run of the daily actions on stored trips ("Pendiente",
// "Mover Zona", "Mover" and a scan), on the demo with older data mixed in: a
// document linked twice to its trip, a partial delivery beside its whole
// document, documents without kilos or with zero figures.

#include "prueba_ventana.h"

#include "invariantes_viaje.h"
#include "otra_estacion.h"
#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "support/espera_bloqueo.h"
#include "support/mensajes_guionados.h"
#include "support/mensajes_que_aceptan.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <random>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

using namespace invariantes_viaje;

class AccionesSobreViajes : public PruebaGrabacionAtendida {
protected:
    // The open trips a test shows by their number alone.
    QStringList Abiertos()
    {
        return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE TC = 'VJ' AND ISNULL(ANULADO, 0) = 0 "
                                           "AND FECHA_FINALIZACION IS NULL AND IDCOMPROBANTE LIKE '0001%X' ORDER BY "
                                           "IDCOMPROBANTE"));
    }
    // Each trip whose stored totals are not what its documents add up.
    QStringList TotalesFalsos()
    {
        QStringList fallas;
        for (const QString& viaje : base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE TC = 'VJ' AND "
                                                                 "ISNULL(ANULADO, 0) = 0"))) {
            const QString guardados = TotalesGuardados(*base_, viaje);
            const QString suman = TotalesDeSusDocumentos(*base_, viaje);
            if (guardados != suman)
                fallas << viaje + QStringLiteral(" guarda ") + guardados + QStringLiteral(" y suma ") + suman;
        }
        return fallas;
    }
    void FijaTotales(const QString& viaje)
    {
        const QStringList suma = TotalesDeSusDocumentos(*base_, viaje).split(QLatin1Char(' '));
        base_->ejecuta(QStringLiteral("UPDATE MV_VIAJES SET Total_kilos = %1, Total_bultos = %2, Total_m3 = %3 WHERE "
                                      "TC = 'VJ' AND IDCOMPROBANTE = '%4'")
                           .arg(suma.value(0), suma.value(1), suma.value(2), viaje));
    }

    // Gives "Pendiente" (0), "Mover Zona" (1) or "Mover" (2, to another of
    // the open trips, drawn by `uno`) on the selected row's `documento`
    // of trip `viaje`; what was done.
    QString AccionEnLaFila(frmReparto& v, int accion, const QString& documento, const QString& viaje,
                           const QStringList& abiertos, const std::function<int(int)>& uno)
    {
        if (accion == 0) {
            v.CmdPendiente->click();
            return QStringLiteral("Pendiente ") + documento;
        }
        if (accion == 1) {
            elegido_ = QStringLiteral("OESTE");
            v.CmdMoverZona->click();
            return QStringLiteral("Mover Zona ") + documento;
        }
        QStringList otros = abiertos;
        otros.removeAll(viaje);
        elegido_ = otros.value(uno(int(otros.size())));
        const QString que = QStringLiteral("Mover ") + documento + QStringLiteral(" a ") + elegido_;
        v.CmdMover->click();
        return que;
    }
    // Scans a waiting invoice or delivery note drawn by `uno`; what was
    // done.
    QString EscaneaDelPozo(frmReparto& v, const std::function<int(int)>& uno)
    {
        const QStringList documentos = base_->filas(
            QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA FROM V_MV_CPTE WHERE IDCOMPLEMENTO = 0 AND "
                           "ISNULL(ANULADA, 0) = 0 AND TC IN ('FC', 'RM') AND IDREPARTO IN (-1, -2) ORDER BY TC, "
                           "IDCOMPROBANTE"));
        const QStringList d = documentos.value(uno(int(documentos.size()))).split(QLatin1Char('\t'));
        Campo("BTC")->setText(d.value(0));
        Campo("BSUCURSAL")->setText(d.value(1));
        Campo("BNUMERO")->setText(d.value(2));
        Campo("BLETRA")->setText(d.value(3));
        v.CmdBuscar->click();
        return QStringLiteral("escaneo ") + d.join(QLatin1Char(' '));
    }
};

class TotalesTrasAcciones : public AccionesSobreViajes, public ::testing::WithParamInterface<unsigned> {};

TEST_P(TotalesTrasAcciones, CadaViajeGuardaLoQueSusDocumentosSuman)
{
    Configura(QStringLiteral("IncluirEntregaParcialEnReparto"), QStringLiteral("SI"));
    for (const char* viaje : {"000100000070X", "000100000071X"})
        base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                      "Total_bultos, Total_m3) VALUES ('VJ', '%1', GETDATE(), 'AB123CD', 0, 0, 0, 0)")
                           .arg(QLatin1String(viaje)));
    // Older data: a document linked twice to its trip, a partial delivery
    // beside its whole document, and figures left empty or at zero.
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', SUCURSAL, NUMERO, "
                                  "LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, "
                                  "IDCOMPROBANTE, IDCOMPROBANTE_ORIGEN, NULL FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                  "IDCOMPROBANTE = '000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN = "
                                  "'000100000090A'"));
    base_->ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (CUENTA, TC, SUCURSAL, NUMERO, LETRA, TCO_ORIGEN, "
                                  "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, IDCOMPLEMENTO_ORIGEN) SELECT CUENTA, 'VJ', SUCURSAL, NUMERO, "
                                  "LETRA, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, 0, IDCOMPROBANTE, "
                                  "IDCOMPROBANTE_ORIGEN, '7' FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                  "'000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN <> '000100000090A' "
                                  "AND ID = (SELECT MIN(ID) FROM MV_APLICACION WHERE TC = 'VJ' AND IDCOMPROBANTE = "
                                  "'000100000001X' AND TCO_ORIGEN = 'FC' AND IDCOMPROBANTE_ORIGEN <> '000100000090A')"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET KG = NULL, BL = NULL WHERE IDCOMPLEMENTO = 0 AND "
                                  "SUBSTRING(IDCOMPROBANTE, 12, 1) IN ('1', '4')"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET KG = 0, M3 = 0 WHERE IDCOMPLEMENTO = 0 AND "
                                  "SUBSTRING(IDCOMPROBANTE, 12, 1) IN ('2', '7')"));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET KG = 12.3456, BL = 0.0001, M3 = 1.1 WHERE IDCOMPLEMENTO = 0 AND "
                                  "SUBSTRING(IDCOMPROBANTE, 12, 1) IN ('3')"));
    for (const QString& viaje : base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_VIAJES WHERE TC = 'VJ' AND "
                                                             "ISNULL(ANULADO, 0) = 0")))
        FijaTotales(viaje);
    ASSERT_EQ(TotalesFalsos(), QStringList());
    const QStringList abiertos = Abiertos();
    ASSERT_GE(abiertos.size(), 3) << abiertos.join(QLatin1Char(' ')).toStdString();

    std::mt19937 azar(GetParam());
    auto uno = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(azar)); };
    QStringList hecho;
    int movidos = 0;
    for (int paso = 0; paso < 60; ++paso) {
        const QString viaje = abiertos.value(uno(int(abiertos.size())));
        const QString antes = base_->filas(QStringLiteral("SELECT IDCOMPROBANTE + ' ' + TCO_ORIGEN + ' ' + "
                                                          "IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' "
                                                          "ORDER BY ID"))
                                  .join(QLatin1Char(' '));
        frmReparto& v = Carga();
        Valida("NUMERO", QString::number(viaje.mid(4, 8).toLong()));
        ASSERT_EQ(v.ClaveMostrada, viaje);
        const int accion = uno(4);
        QString que;
        if (accion < 3) {
            std::vector<long> filas;
            for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
                if (!v.ListView1->ListItems(i).SubItems(2).trimmed().isEmpty())
                    filas.push_back(i);
            if (filas.empty())
                continue;
            const long elegida = filas[std::size_t(uno(int(filas.size())))];
            for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
                v.ListView1->ListItems(i).setSelected(i == elegida);
            que = AccionEnLaFila(v, accion, v.ListView1->ListItems(elegida).SubItems(2), viaje, abiertos, uno);
        } else {
            que = EscaneaDelPozo(v, uno);
        }
        hecho << viaje + QStringLiteral(": ") + que;
        movidos += antes != base_->filas(QStringLiteral("SELECT IDCOMPROBANTE + ' ' + TCO_ORIGEN + ' ' + "
                                                         "IDCOMPROBANTE_ORIGEN FROM MV_APLICACION WHERE TC = 'VJ' "
                                                         "ORDER BY ID"))
                                .join(QLatin1Char(' '));
        const QStringList falsos = TotalesFalsos();
        ASSERT_EQ(falsos, QStringList()) << hecho.join(QLatin1Char('\n')).toStdString() << "\nmensajes:\n"
                                         << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
    }
    // The run moved documents, not only tried to.
    EXPECT_GE(movidos, 15) << hecho.join(QLatin1Char('\n')).toStdString() << "\nmensajes:\n"
                           << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Semillas, TotalesTrasAcciones, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// The order variant's daily actions too ("Insertar" and "Quitar" an
// order), a document's header changed by another program while it is on a
// trip (followed by an action on that trip), and another workstation
// annulling or finalising the trip between the moment it is shown and the
// action: after every step, every trip invariant over every row, its stored
// totals among them.
class AccionesConPedidosYOtraEstacion : public AccionesSobreViajes, public ::testing::WithParamInterface<unsigned> {};

TEST_P(AccionesConPedidosYOtraEstacion, LaBaseSigueEnteraTrasCadaPaso)
{
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    for (int numero = 70; numero <= 75; ++numero)
        otra_estacion::Graba(*base_, QStringLiteral("0001000000%1X").arg(numero));
    ASSERT_EQ(Infracciones(*base_), QStringList());
    const QStringList pedidos = base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM V_MV_CPTE WHERE TC = 'NP' AND "
                                                            "IDCOMPLEMENTO = 0 ORDER BY IDCOMPROBANTE"));
    ASSERT_FALSE(pedidos.isEmpty());

    std::mt19937 azar(GetParam());
    auto uno = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(azar)); };
    const auto enlaces = [&] {
        return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE + ' ' + TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM "
                                           "MV_APLICACION WHERE TC = 'VJ' ORDER BY ID"))
            .join(QLatin1Char(' '));
    };
    // The whole documents of the trip's list rows, by position.
    const auto filasConDocumento = [](frmReparto& v) {
        std::vector<long> filas;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            if (!v.ListView1->ListItems(i).SubItems(2).trimmed().isEmpty())
                filas.push_back(i);
        return filas;
    };
    const auto selecciona = [](frmReparto& v, long elegida) {
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            v.ListView1->ListItems(i).setSelected(i == elegida);
    };
    QStringList hecho;
    int cambios = 0;
    int cerrados = 0;
    for (int paso = 0; paso < 60; ++paso) {
        const QStringList abiertos = Abiertos();
        ASSERT_GE(abiertos.size(), 2);
        const QString viaje = abiertos.value(uno(int(abiertos.size())));
        const QString antes = enlaces();
        frmReparto& v = Carga();
        Valida("NUMERO", QString::number(viaje.mid(4, 8).toLong()));
        ASSERT_EQ(v.ClaveMostrada, viaje);
        QString que;
        // Another workstation closes the trip shown here, now and then
        // (while enough trips stay open).
        if (abiertos.size() > 3 && uno(8) == 0) {
            if (uno(2) == 0) {
                otra_estacion::Anula(*base_, viaje);
                que = QStringLiteral("[anulado en otro puesto] ");
            } else {
                otra_estacion::Finaliza(*base_, viaje);
                que = QStringLiteral("[finalizado en otro puesto] ");
            }
            ++cerrados;
        }
        const int accion = uno(7);
        const std::vector<long> filas = filasConDocumento(v);
        auto escanea = [&] { que += EscaneaDelPozo(v, uno); };
        if (accion < 3 && !filas.empty()) {
            const long elegida = filas[std::size_t(uno(int(filas.size())))];
            selecciona(v, elegida);
            que += AccionEnLaFila(v, accion, v.ListView1->ListItems(elegida).SubItems(2), viaje, abiertos, uno);
        } else if (accion == 3) {
            escanea();
        } else if (accion == 4) {
            elegido_ = pedidos.value(uno(int(pedidos.size())));
            que += QStringLiteral("Insertar ") + elegido_;
            v.CmTodos->click();
        } else if (accion == 5 && !filas.empty()) {
            const long elegida = filas[std::size_t(uno(int(filas.size())))];
            selecciona(v, elegida);
            que += QStringLiteral("Quitar ") + v.ListView1->ListItems(elegida).SubItems(1) + QLatin1Char(' ')
                   + v.ListView1->ListItems(elegida).SubItems(2);
            v.CmdBorrar->click();
        } else {
            // A document on the trip changed by another program, then an
            // action on that trip: Pendiente of another of its documents,
            // or a scan into it.
            const QStringList suyos = EnlacesDe(*base_, viaje);
            // A header another program changed leaves the trip's totals to
            // the window's next change of that trip; when the action below
            // is refused and changes nothing of it, they stay the other
            // program's to set.
            struct TotalesAjenos {
                BasePrueba& base;
                const QString& viaje;
                const QStringList antes;
                bool cambio = false;
                ~TotalesAjenos()
                {
                    if (cambio && EnlacesDe(base, viaje) == antes)
                        otra_estacion::FijaTotales(base, viaje);
                }
            } ajenos{*base_, viaje, suyos};
            if (!suyos.isEmpty()) {
                ajenos.cambio = true;
                const QStringList d = suyos.value(uno(int(suyos.size()))).split(QLatin1Char('\t'));
                otra_estacion::CambiaCabecera(*base_, d.value(0), d.value(1), QString::number(50 + uno(400)),
                                              QString::number(uno(30)), QStringLiteral("0.%1").arg(uno(9)));
                que += QStringLiteral("cabecera de ") + d.value(0) + QLatin1Char(' ') + d.value(1) + QStringLiteral(", ");
                // Another document linked to the trip itself (a row of a
                // document made from its order is not).
                long otra = 0;
                for (long f : filas)
                    if (v.ListView1->ListItems(f).SubItems(2).trimmed() != d.value(1).trimmed()
                        && v.ListView1->ListItems(f).SubItems(14).trimmed().isEmpty())
                        otra = f;
                if (otra > 0) {
                    selecciona(v, otra);
                    que += QStringLiteral("Pendiente ") + v.ListView1->ListItems(otra).SubItems(2);
                    v.CmdPendiente->click();
                } else {
                    escanea();
                }
            } else {
                escanea();
            }
        }
        hecho << viaje + QStringLiteral(": ") + que;
        cambios += antes != enlaces();
        const QStringList fallas = Infracciones(*base_);
        ASSERT_EQ(fallas, QStringList()) << hecho.join(QLatin1Char('\n')).toStdString() << "\nmensajes:\n"
                                         << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
    }
    // The run changed trips, not only tried to.
    EXPECT_GE(cambios, 15) << hecho.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Semillas, AccionesConPedidosYOtraEstacion, ::testing::Values(11u, 12u, 13u, 14u, 15u, 16u));

// Each action run while another program holds the database's write lock
// until the wait runs out: the operator is told, and nothing of the
// documents, their stock or any trip's totals changed.
TEST_F(AccionesSobreViajes, ConLaBaseOcupadaNingunaAccionCambiaNada)
{
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                  "Total_bultos, Total_m3) VALUES ('VJ', '000100000070X', GETDATE(), 'AB123CD', 0, 0, 0, 0)"));
    const auto estado = [&] { return otra_estacion::LoQueCambianLosComandos(*base_, false); };
    ASSERT_EQ(TotalesFalsos(), QStringList());
    const QStringList antes = estado();
    for (const char* accion : {"Pendiente", "Mover Zona", "Mover", "escaneo"}) {
        SCOPED_TRACE(accion);
        frmReparto& v = Carga();
        Valida("NUMERO", QStringLiteral("1"));
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i)
            v.ListView1->ListItems(i).setSelected(v.ListView1->ListItems(i).SubItems(2) == QLatin1String("000100000090A"));
        gDB->gCnn.setCommandTimeout(1);
        mensajes_.textos.clear();
        {
            CerrojoAjeno cerrojo(base_->ruta());
            const QString que = QLatin1String(accion);
            if (que == QLatin1String("Pendiente")) {
                v.CmdPendiente->click();
            } else if (que == QLatin1String("Mover Zona")) {
                elegido_ = QStringLiteral("OESTE");
                v.CmdMoverZona->click();
            } else if (que == QLatin1String("Mover")) {
                elegido_ = QStringLiteral("000100000070X");
                v.CmdMover->click();
            } else {
                Valida("NUMERO", QStringLiteral("70"));
                Campo("BTC")->setText(QStringLiteral("FC"));
                Campo("BSUCURSAL")->setText(QStringLiteral("0001"));
                Campo("BNUMERO")->setText(QStringLiteral("00000090"));
                Campo("BLETRA")->setText(QStringLiteral("A"));
                v.CmdBuscar->click();
            }
        }
        EXPECT_EQ(estado(), antes);
        EXPECT_EQ(TotalesFalsos(), QStringList());
        EXPECT_FALSE(mensajes_.textos.filter(QStringLiteral("ocupada"), Qt::CaseInsensitive).isEmpty())
            << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
    }
}

// A document that older data left linked to an annulled trip, scanned into
// an open one: it joins it, and the annulled trip, which carries nothing,
// keeps totals of zero instead of losing the document's figures below it.
TEST_F(AccionesSobreViajes, UnDocumentoDeUnViajeAnuladoNoLeDejaTotalesNegativos)
{
    const QString anulado = QStringLiteral("000100000003X");
    const QString destino = QStringLiteral("000100000070X");
    base_->ejecuta(QStringLiteral("INSERT INTO MV_VIAJES (TC, IDCOMPROBANTE, fecha, vehiculo, ANULADO, Total_kilos, "
                                  "Total_bultos, Total_m3) VALUES ('VJ', '%1', GETDATE(), 'AB123CD', 0, 0, 0, 0)")
                       .arg(destino));
    const QString desde = base_->valor(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                                      "IDCOMPROBANTE_ORIGEN = '000100000047A'"))
                              .toString();
    ASSERT_FALSE(desde.isEmpty());
    ASSERT_EQ(TotalesGuardados(*base_, anulado), QStringLiteral("0 0 0"));
    base_->ejecuta(QStringLiteral("UPDATE MV_APLICACION SET SUCURSAL = '0001', NUMERO = '00000003', IDCOMPROBANTE = "
                                  "'%1' WHERE TC = 'VJ' AND IDCOMPROBANTE_ORIGEN = '000100000047A'")
                       .arg(anulado));
    base_->ejecuta(QStringLiteral("UPDATE V_MV_STOCK SET ControladoPor = 'VJ %1' WHERE TC = 'RM' AND IdComprobante = "
                                  "'000100000047A'")
                       .arg(anulado));
    FijaTotales(desde);
    frmReparto& v = Carga();
    Valida("NUMERO", QStringLiteral("70"));
    ASSERT_EQ(v.ClaveMostrada, destino);
    Campo("BTC")->setText(QStringLiteral("RM"));
    Campo("BSUCURSAL")->setText(QStringLiteral("0001"));
    Campo("BNUMERO")->setText(QStringLiteral("00000047"));
    Campo("BLETRA")->setText(QStringLiteral("A"));
    v.CmdBuscar->click();

    EXPECT_EQ(base_->filas(QStringLiteral("SELECT IDCOMPROBANTE FROM MV_APLICACION WHERE TC = 'VJ' AND "
                                          "IDCOMPROBANTE_ORIGEN = '000100000047A'")),
              QStringList{destino})
        << mensajes_.textos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TotalesGuardados(*base_, anulado), QStringLiteral("0 0 0"));
    EXPECT_EQ(TotalesFalsos(), QStringList());
    EXPECT_EQ(Infracciones(*base_), QStringList());
}

} // namespace

namespace {

// "Mover Zona" over the ticked documents of a new trip's pool while another
// workstation holds the database past the time-out: nothing changes, and the
// operator is told once why (the wait ran out once), instead of a silent
// nothing after the wait.
TEST_F(AccionesSobreViajes, MoverZonaEnElPozoConLaBaseOcupadaLoDiceUnaVez)
{
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    gDB->gCnn.setCommandTimeout(1);
    mensajes_.textos.clear();
    const QString zonas = QStringLiteral("SELECT TC + ' ' + IDCOMPROBANTE + ' ' + ISNULL(IDPALM, '') FROM V_MV_CPTE ORDER BY ID");
    const QStringList antes = base_->filas(zonas);
    MiraEspera mira(&v);
    {
        CerrojoAjeno cerrojo(base_->ruta());
        elegido_ = QStringLiteral("OESTE");
        v.CmdMoverZona->click();
    }
    long agotadas = 0;
    for (const auto& vista : mira.vistas)
        if (vista.espera.terminada && vista.espera.agotada)
            ++agotadas;
    EXPECT_EQ(agotadas, 1);
    ASSERT_EQ(mensajes_.textos.size(), 1);
    EXPECT_TRUE(mensajes_.textos[0].contains(QStringLiteral("se espero 1 segundos"))) << mensajes_.textos[0].toStdString();
    EXPECT_EQ(base_->filas(zonas), antes);
}

// "Mover Zona" over a new trip's pool refused by the database for what the
// zone is (here a database whose zone column is narrower than the zone):
// the operator reads why, and no document changes its zone.
TEST_F(AccionesSobreViajes, MoverZonaEnElPozoRechazadaPorLaBaseLoDice)
{
    base_->ejecuta(QStringLiteral("ALTER TABLE V_MV_CPTE ALTER COLUMN IDPALM varchar(6) NULL"));
    base_->ejecuta(QStringLiteral("INSERT INTO MA_CUENTASADIC (Codigo, zona) VALUES ('Z999', 'SUR LEJANO')"));
    frmReparto& v = Nuevo();
    v.CmTodos->click();
    mensajes_.textos.clear();
    const QString zonas = QStringLiteral("SELECT TC + ' ' + IDCOMPROBANTE + ' ' + ISNULL(IDPALM, '') FROM V_MV_CPTE ORDER BY ID");
    const QStringList antes = base_->filas(zonas);
    elegido_ = QStringLiteral("SUR LEJANO");
    v.CmdMoverZona->click();
    ASSERT_EQ(mensajes_.textos.size(), 1);
    EXPECT_TRUE(mensajes_.textos[0].contains(QStringLiteral("truncated"), Qt::CaseInsensitive)
                || mensajes_.textos[0].contains(QStringLiteral("8152")))
        << mensajes_.textos[0].toStdString();
    EXPECT_EQ(base_->filas(zonas), antes);
}

} // namespace
