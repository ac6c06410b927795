// Each trip command of one document (Pendiente, Mover, Mover Zona, the
// scan, and the order variant's Insertar, Quitar and Finalizar) on a disk
// with no room left: the operator is told once that the disk is full, and
// nothing of the trips, their documents, stock or log changed; every trip
// rule holds as a reader of its own sees it.

#include "disco_lleno.h"
#include "otra_estacion.h"
#include "prueba_ventana.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "platform/ado/base_embebida.h"
#include "support/mensajes_guionados.h"
#include "support/oraculo_viajes.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <gtest/gtest.h>

inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace {

const QString kViaje70 = QStringLiteral("000100000070X");
const QString kViaje71 = QStringLiteral("000100000071X");
const QString kPedido = QStringLiteral("000100000301P");
const QString kPedidoEn70 = QStringLiteral("000100000501X");

class MensajesQueAceptan : public MensajesGuionados {
public:
    int Mensaje(const QString& texto, int, const QString&) override
    {
        textos << texto;
        return vb::vbYes;
    }
    QStringList textos;
};

struct ComandoLleno {
    const char* nombre;
    bool pedidos;        // the order variant
    const char* numero;  // the trip shown
    const char* fila;    // the list row selected, if any
    const char* comando;
};
void PrintTo(const ComandoLleno& c, std::ostream* os) { *os << c.nombre; }

class ComandosConElDiscoLleno : public PruebaGrabacion, public ::testing::WithParamInterface<ComandoLleno> {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        consulta_ = Lib_ClsCons3::EstablecePresentacion([this](Lib_FrmCons3& w) { w.ValorDevuelto = elegido_; });
        anterior_ = ui::instalaServicio(&mensajes_);
        otra_estacion::Graba(*base_, kViaje70);
        otra_estacion::Graba(*base_, kViaje71);
        otra_estacion::Pone(*base_, QStringLiteral("NP"), kPedidoEn70, kViaje70);
        base_->ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET fechaEntrega = (SELECT fecha FROM MV_VIAJES WHERE "
                                      "IDCOMPROBANTE = '%1') WHERE TC = 'NP' AND IDCOMPROBANTE = '%2'")
                           .arg(kViaje70, kPedidoEn70));
        ASSERT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
    }
    void TearDown() override
    {
        ventana_.reset();
        ui::instalaServicio(anterior_);
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        PruebaGrabacion::TearDown();
    }
    // gDB opened again, now through the disk that may fill up.
    void ReabreGDB()
    {
        ventana_.reset();
        LiberaInstanciasDB();
        RestableceConfiguracion();
        ApuntaA(*gDB, QStringLiteral("REPARTO"));
        gDB->OpenServerADODB(false, 3, ado::CadenaBaseEmbebida(base_->ruta()), false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gUnidadNegocio = QStringLiteral("   1");
    }
    QStringList Estado()
    {
        return base_->filas(QStringLiteral("SELECT IDCOMPROBANTE + ' ' + TCO_ORIGEN + ' ' + IDCOMPROBANTE_ORIGEN FROM "
                                           "MV_APLICACION WHERE TC = 'VJ' ORDER BY ID"))
               + base_->filas(QStringLiteral("SELECT TC + ' ' + IDCOMPROBANTE + ' ' + CAST(IDREPARTO AS varchar(4)) + ' ' "
                                             "+ ISNULL(IDPALM, '') FROM V_MV_CPTE ORDER BY TC, IDCOMPROBANTE, IDCOMPLEMENTO"))
               + base_->filas(QStringLiteral("SELECT TC + ' ' + IdComprobante + ' ' + ISNULL(ControladoPor, '') FROM "
                                             "V_MV_STOCK ORDER BY TC, IdComprobante, Secuencia"))
               + base_->filas(QStringLiteral("SELECT IDCOMPROBANTE, ANULADO, ISNULL(CONVERT(varchar(10), "
                                             "FECHA_FINALIZACION, 112), ''), Total_kilos, Total_bultos, Total_m3 FROM "
                                             "MV_VIAJES ORDER BY IDCOMPROBANTE"))
               + base_->filas(QStringLiteral("SELECT Proceso FROM V_MV_CPTEACCIONES ORDER BY ID"));
    }

    QString elegido_;
    MensajesQueAceptan mensajes_;

private:
    Lib_ClsCons3::Presentacion consulta_;
    ui::ServicioMensajes* anterior_ = nullptr;
};

TEST_P(ComandosConElDiscoLleno, LoDiceUnaVezYNoCambiaNada)
{
    const ComandoLleno& c = GetParam();
    const QString comando = QLatin1String(c.comando);
    if (c.pedidos)
        Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
    disco_lleno::Disco disco;
    ReabreGDB();
    frmReparto& v = Carga();
    Valida("NUMERO", QLatin1String(c.numero));
    ASSERT_TRUE(v.EsViajeExistente);
    if (c.fila) {
        bool hallada = false;
        for (long i = 1; i <= v.ListView1->ListItems().Count(); ++i) {
            const bool esta = v.ListView1->ListItems(i).SubItems(2).trimmed() == QLatin1String(c.fila);
            v.ListView1->ListItems(i).setSelected(esta);
            hallada = hallada || esta;
        }
        ASSERT_TRUE(hallada) << c.fila;
    }
    const QStringList antes = Estado();
    ASSERT_EQ(disco_lleno::Disco::VaciaBitacora(base_->ruta().toUtf8().constData()), SQLITE_OK);
    mensajes_.textos.clear();
    disco.QuedanLibres(0);
    if (comando == QLatin1String("Pendiente")) {
        v.CmdPendiente->click();
    } else if (comando == QLatin1String("Mover")) {
        elegido_ = kViaje71;
        v.CmdMover->click();
    } else if (comando == QLatin1String("MoverZona")) {
        elegido_ = QStringLiteral("OESTE");
        v.CmdMoverZona->click();
    } else if (comando == QLatin1String("escaneo")) {
        Campo("BTC")->setText(QStringLiteral("FC"));
        Campo("BSUCURSAL")->setText(QStringLiteral("0001"));
        Campo("BNUMERO")->setText(QStringLiteral("00000303"));
        Campo("BLETRA")->setText(QStringLiteral("A"));
        v.CmdBuscar->click();
    } else if (comando == QLatin1String("Insertar")) {
        elegido_ = kPedido;
        v.CmTodos->click();
    } else if (comando == QLatin1String("Quitar")) {
        v.CmdBorrar->click();
    } else {
        v.cmdFinalizar_Click();
    }
    disco.QuedanLibres(-1);
    const std::string dichos = mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(mensajes_.textos.filter(QStringLiteral("No queda lugar en el disco")).size(), 1) << dichos;
    EXPECT_EQ(Estado(), antes) << dichos;
    EXPECT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, ComandosConElDiscoLleno,
    ::testing::Values(ComandoLleno{"Pendiente", false, "1", "000100000090A", "Pendiente"},
                      ComandoLleno{"Mover", false, "1", "000100000090A", "Mover"},
                      ComandoLleno{"MoverZona", false, "1", "000100000090A", "MoverZona"},
                      ComandoLleno{"Escaneo", false, "70", nullptr, "escaneo"},
                      ComandoLleno{"Insertar", true, "70", nullptr, "Insertar"},
                      ComandoLleno{"Quitar", true, "70", "000100000501X", "Quitar"},
                      ComandoLleno{"Finalizar", true, "71", nullptr, "Finalizar"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
