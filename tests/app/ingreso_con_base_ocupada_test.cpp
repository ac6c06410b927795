// The sign-in, as the program runs it, while another program holds the
// database's write lock: one wait of at most the command time-out (the
// statistics database's "TimeOut" setting), told as one wait; then either
// the operator is in with the access row, or, when the lock outlasts the
// wait, one message and nobody in, the program ending with a failure status.

#include "../data/entorno_datos.h"
#include "ingreso_del_operador.h"
#include "app/servicios_programa.h"
#include "data/avisos_base.h"
#include "startup/acceso_usuario.h"
#include "startup/verifica_conexion.h"
#include "support/base_prueba.h"
#include "support/espera_bloqueo.h"

#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <QWidget>
#include <sqlite3.h>

namespace {

class IngresoConBaseOcupada : public PruebaIngreso {
protected:
    void SetUp() override
    {
        PruebaIngreso::SetUp();
        estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
        estadisticas_->ejecuta(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TIMEOUT', 'BaseDeDatos', '2')"));
        ventana_.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        PruebaIngreso::TearDown();
        estadisticas_.reset();
    }

    long FilasAcceso()
    {
        return base_->valor(QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE Usuario = 'OPERADOR'")).toInt();
    }
    // The notices make one wait: its time only grows, and it ends once, last.
    static void EsUnaSolaEspera(const MiraEspera& mira, long maximoMs)
    {
        ASSERT_FALSE(mira.vistas.empty());
        long antes = 0;
        for (size_t i = 0; i < mira.vistas.size(); ++i) {
            const auto& v = mira.vistas[i];
            EXPECT_GE(v.espera.esperadoMs, antes) << "aviso " << i;
            EXPECT_LE(v.espera.esperadoMs, maximoMs + 500) << "aviso " << i;
            EXPECT_EQ(v.espera.maximoMs, maximoMs) << "aviso " << i;
            EXPECT_EQ(v.espera.terminada, i + 1 == mira.vistas.size()) << "aviso " << i;
            antes = v.espera.esperadoMs;
        }
        EXPECT_TRUE(mira.vistas.front().ventanaVisible);
        EXPECT_EQ(VentanaDeEspera(), nullptr);
    }

    std::unique_ptr<BasePrueba> estadisticas_;
    QWidget ventana_;
};

} // namespace

TEST_F(IngresoConBaseOcupada, SiElOtroSueltaDuranteLaEsperaEntraConSuFilaDeAcceso)
{
    auto cerrojo = std::make_unique<CerrojoAjeno>(base_->ruta());
    MiraEspera mira(&ventana_, [&](int veces) {
        if (veces == 3)
            cerrojo->Suelta();
    });
    IngresaOperador(QStringLiteral("operador"));

    EsUnaSolaEspera(mira, 2000);
    EXPECT_FALSE(mira.vistas.back().espera.agotada);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_EQ(FilasAcceso(), 1);
}

TEST_F(IngresoConBaseOcupada, SiLaEsperaSeAgotaLoDiceUnaVezYNadieEntra)
{
    CerrojoAjeno cerrojo(base_->ruta());
    MiraEspera mira(&ventana_);
    mensajes.esperaMensajes(1);
    IngresaOperador(QStringLiteral("operador"));
    cerrojo.Suelta();

    EsUnaSolaEspera(mira, 2000);
    EXPECT_TRUE(mira.vistas.back().espera.agotada);
    // One message, with the time really waited; the end of the program, a
    // failure; no access row.
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(QStringLiteral("se espero 2 segundos sin poder grabar")))
        << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_EQ(estadosDeFin, std::vector<int>{kSalidaConFalla});
    EXPECT_EQ(FilasAcceso(), 0);
}

// Another program that keeps the file in rollback-journal mode and reads it
// through the whole sign-in: the database cannot be opened as this program
// opens it. The operator is told once that another program holds it (not to
// check the user, the password or the server), and answering "No" ends the
// program with a failure status, nobody in.
TEST_F(IngresoConBaseOcupada, OtroProgramaQueLaTieneEnModoDiarioLaOcupaYNadieEntra)
{
    // The file alone with that program, as when the program starts.
    base_->conexion().Close();
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open_v2(base_->ruta().toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(otro, "PRAGMA journal_mode=DELETE; BEGIN; SELECT count(*) FROM sqlite_master;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(otro);
    mensajes.responde(vb::vbNo);
    IngresaOperador(QStringLiteral("operador"));
    sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(otro);
    base_->conexion().Open(base_->cadenaConexion());

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const QString texto = mensajes.mensajes()[0].texto;
    EXPECT_TRUE(texto.contains(QStringLiteral("La base de datos esta ocupada por otro puesto"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Codigo Nativo: 1222"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Verifique"))) << texto.toStdString();
    EXPECT_EQ(estadosDeFin, std::vector<int>{kSalidaConFalla});
    EXPECT_EQ(FilasAcceso(), 0);
}
