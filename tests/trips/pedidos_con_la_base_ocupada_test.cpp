// "Insertar", "Quitar" and "Finalizar" of the order variant, and "Mover
// Zona" of a stored trip, while another program holds the database's write
// lock: each waits for it once. Run out, the operator is told once and
// nothing of the trips, their documents, stock or log changed; let go
// during the wait, the command is done.

#include "prueba_ventana.h"

#include "lookup/lib_clscons3.h"
#include "lookup/lib_frmcons3.h"
#include "otra_estacion.h"
#include "support/espera_bloqueo.h"
#include "support/mensajes_guionados.h"
#include "support/oraculo_viajes.h"
#include "trips/lista_documentos.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <optional>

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

struct ComandoOcupado {
    const char* nombre;
    const char* numero;   // the trip shown
    const char* comando;  // "Insertar", "Quitar", "Finalizar" or "MoverZona"
    const char* fila;     // the list row selected, if any
    bool soltada;         // the lock let go during the wait
};
void PrintTo(const ComandoOcupado& c, std::ostream* os) { *os << c.nombre; }

class PedidosConLaBaseOcupada : public PruebaGrabacion, public ::testing::WithParamInterface<ComandoOcupado> {
protected:
    void SetUp() override
    {
        PruebaGrabacion::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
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
        ui::instalaServicio(anterior_);
        Lib_ClsCons3::EstablecePresentacion(consulta_);
        PruebaGrabacion::TearDown();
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

TEST_P(PedidosConLaBaseOcupada, EsperaUnaVezYHaceTodoONada)
{
    const ComandoOcupado& c = GetParam();
    const QString comando = QLatin1String(c.comando);
    Configura(QStringLiteral("TransporteCombustibles"), QStringLiteral("SI"));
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
    gDB->gCnn.setCommandTimeout(1);
    mensajes_.textos.clear();
    long terminadas = 0;
    {
        std::optional<CerrojoAjeno> cerrojo;
        cerrojo.emplace(base_->ruta());
        MiraEspera mira(&v, [&](int) {
            if (c.soltada)
                cerrojo->Suelta();
        });
        if (comando == QLatin1String("Insertar")) {
            elegido_ = kPedido;
            v.CmTodos->click();
        } else if (comando == QLatin1String("Quitar")) {
            v.CmdBorrar->click();
        } else if (comando == QLatin1String("Finalizar")) {
            v.cmdFinalizar_Click();
        } else {
            elegido_ = QStringLiteral("OESTE");
            v.CmdMoverZona->click();
        }
        for (const MiraEspera::Vista& vista : mira.vistas)
            terminadas += vista.espera.terminada ? 1 : 0;
    }
    const std::string dichos = mensajes_.textos.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_EQ(terminadas, 1) << dichos;
    const QStringList ocupada = mensajes_.textos.filter(QStringLiteral("ocupada"), Qt::CaseInsensitive);
    if (c.soltada) {
        EXPECT_EQ(ocupada, QStringList()) << dichos;
        EXPECT_NE(Estado(), antes) << dichos;
    } else {
        ASSERT_EQ(ocupada.size(), 1) << dichos;
        EXPECT_TRUE(ocupada[0].contains(QStringLiteral("se espero 1 segundos"))) << ocupada[0].toStdString();
        EXPECT_EQ(Estado(), antes);
    }
    EXPECT_EQ(InfraccionesDelOraculo(base_->ruta()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, PedidosConLaBaseOcupada,
    ::testing::Values(ComandoOcupado{"InsertarAgotado", "70", "Insertar", nullptr, false},
                      ComandoOcupado{"InsertarSoltado", "70", "Insertar", nullptr, true},
                      ComandoOcupado{"QuitarAgotado", "70", "Quitar", "000100000501X", false},
                      ComandoOcupado{"QuitarSoltado", "70", "Quitar", "000100000501X", true},
                      ComandoOcupado{"FinalizarAgotado", "71", "Finalizar", nullptr, false},
                      ComandoOcupado{"FinalizarSoltado", "71", "Finalizar", nullptr, true},
                      ComandoOcupado{"MoverZonaAgotado", "1", "MoverZona", "000100000090A", false},
                      ComandoOcupado{"MoverZonaSoltado", "1", "MoverZona", "000100000090A", true}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

} // namespace
