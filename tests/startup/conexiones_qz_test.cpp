#include "../data/entorno_datos.h"
#include "startup/conexiones_qz.h"
#include "support/base_prueba.h"

namespace {

class ConexionesQZ : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
        ApuntaA(*gDB, base_->nombre());
        gDB->OpenServerADODB(false, 3, {}, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaDatos::TearDown();
        estadisticas_.reset();
        base_.reset();
    }
    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<BasePrueba> estadisticas_;
};

} // namespace

TEST_F(ConexionesQZ, SinBaseDeEstadisticasElTiempoEs45)
{
    gTimeOut = 7;
    VerificaConexionQZ();
    EXPECT_EQ(gTimeOut, 45);
    EXPECT_FALSE(gDBQZ->gOpenFlag);
}

TEST_F(ConexionesQZ, SinElAjusteLoCreaEnCeroYUsa45)
{
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    VerificaConexionQZ();
    EXPECT_EQ(gTimeOut, 45);
    EXPECT_EQ(estadisticas_->filas("SELECT CLAVE, GRUPO, VALOR FROM TA_CONFIGURACION"),
              QStringList({"TIMEOUT\tBaseDeDatos\t0"}));
}

TEST_F(ConexionesQZ, ElAjusteTimeOutDaElTiempo)
{
    estadisticas_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Vacia, QStringLiteral("RB_CONTADURIAXY"));
    estadisticas_->ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TIMEOUT', 'BaseDeDatos', '120')"));
    VerificaConexionQZ();
    EXPECT_EQ(gTimeOut, 120);
    EXPECT_TRUE(gDBQZ->gOpenFlag);
}
