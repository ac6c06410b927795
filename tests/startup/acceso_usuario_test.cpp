#include "../data/entorno_datos.h"
#include "startup/acceso_usuario.h"
#include "support/base_prueba.h"

#include "platform/vexanor/cls_funciones.h"

namespace {

class AccesoUsuario : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB();
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
        gIdControlAcceso = 0;
        base_->ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) VALUES "
                                      "('PEPE', 'VEXA', '")
                       + gFunciones->Encripta(QStringLiteral("clave")) + QStringLiteral("', 0)"));
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaDatos::TearDown();
        base_.reset();
    }
    std::unique_ptr<BasePrueba> base_;
};

} // namespace

TEST_F(AccesoUsuario, ElUsuarioSeValidaPorNombreYClave)
{
    struct Caso {
        const char* nombre;
        QString usuario, clave;
        bool valido;
    };
    const Caso casos[] = {
        {"clave correcta en otra caja", QStringLiteral("pepe"), QStringLiteral("CLAVE"), true},
        {"clave equivocada", QStringLiteral("PEPE"), QStringLiteral("otra"), false},
        {"usuario inexistente", QStringLiteral("NADIE"), QStringLiteral("clave"), false},
        {"nombre con apostrofe", QStringLiteral("X' OR '1'='1"), QStringLiteral("clave"), false},
        {"dueno de la base con su clave", QStringLiteral("emp"), QStringLiteral("EMP"), true},
        {"dueno de la base sin su clave", QStringLiteral("EMP"), QStringLiteral("cualquiera"), false},
    };
    for (const Caso& caso : casos) {
        QString usuario = caso.usuario;
        QString clave = caso.clave;
        EXPECT_EQ(UsuarioValido(usuario, clave), caso.valido) << caso.nombre;
    }
}

TEST_F(AccesoUsuario, LaMarcaDeAdministradorVieneDeLaFila)
{
    QString usuario = QStringLiteral("PEPE");
    QString clave = QStringLiteral("mal");
    EXPECT_FALSE(UsuarioValido(usuario, clave));
    EXPECT_FALSE(gDB->gEsAdmin);
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("PEPE"));
}

TEST_F(AccesoUsuario, UnInicioEscribeSuFilaYLaSalidaLaCierra)
{
    gUsuarioLogeado = QStringLiteral("pepe");
    RegistraIngresoTarea(QStringLiteral("reparto"));
    ASSERT_GT(gIdControlAcceso, 0);
    EXPECT_EQ(base_->filas("SELECT Usuario, Formulario, NombreUsuario, EGRESO FROM CONTROL_ACCESO"),
              QStringList({"PEPE\tREPARTO\tpepe\tNULL"}));
    EXPECT_FALSE(base_->valor("SELECT Ingreso FROM CONTROL_ACCESO").toString().isEmpty());
    RegistraEgresoTarea();
    EXPECT_EQ(base_->valor("SELECT COUNT(*) FROM CONTROL_ACCESO WHERE EGRESO IS NULL").toString(), "0");
}

TEST_F(AccesoUsuario, LaTareaEsElNombreDelDerechoQueNombraAlPrograma)
{
    base_->ejecuta(QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('T1', 'x\\REPARTO.EXE', 'Armado de viajes')"));
    base_->ejecuta(QStringLiteral("INSERT INTO TA_TAREAS (USUARIO, TAREA) VALUES ('PEPE', 'T1')"));
    gUsuarioLogeado = QStringLiteral("PEPE");
    RegistraIngresoTarea(QStringLiteral("reparto"));
    EXPECT_EQ(base_->valor("SELECT Tarea FROM CONTROL_ACCESO").toString(), QStringLiteral("ARMADO DE VIAJES"));
}

TEST_F(AccesoUsuario, UnProgramaSinRegistroNoEscribeFila)
{
    ProgramasHermanos() = {{QStringLiteral("RESPALDO"), ProgramaHermano::Efecto::SinRegistro, {}}};
    RegistraIngresoTarea(QStringLiteral("respaldo"));
    ProgramasHermanos().clear();
    EXPECT_EQ(base_->valor("SELECT COUNT(*) FROM CONTROL_ACCESO").toString(), "0");
}
