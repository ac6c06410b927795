#include "../data/entorno_datos.h"
#include "common/accion_comprobante.h"
#include "common/fecha_servidor.h"
#include "support/base_prueba.h"

#include "platform/vb/fechas.h"

namespace {

class AccionComprobante : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB();
        // Only the rows the routine writes: the demo's own history goes.
        base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
        gUsuarioLogeado = QStringLiteral("ADMIN");
        // The log starts empty: the demo documents' own actions set aside.
        base_->ejecuta(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
    }
    void TearDown() override
    {
        PruebaDatos::TearDown();
        base_.reset();
    }
    QString Ultima(const QString& columna)
    {
        return base_->valor(QStringLiteral("SELECT ") + columna
                            + QStringLiteral(" FROM V_MV_CPTEACCIONES ORDER BY ID DESC")).toString();
    }
    std::unique_ptr<BasePrueba> base_;
};

} // namespace

TEST_F(AccionComprobante, ElFalloDeInicioDeSesionEscribeUnaFilaDeAlta)
{
    QString complemento;
    RegistraAccionComprobante({}, {}, complemento, true, false, false,
                              QStringLiteral("Intento de inicio de sesion fallido"), {}, false);
    EXPECT_EQ(complemento, QStringLiteral("0"));
    EXPECT_EQ(base_->filas("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, Usuario, SYSTEMUSER, "
                           "ProcesoLote, Cuenta FROM V_MV_CPTEACCIONES"),
              QStringList({"\t\t0\tA\tADMIN\tIntento de inicio de sesion fallido\t\t"}));
    EXPECT_TRUE(Ultima("Proceso").startsWith(NombrePrograma() + QLatin1Char(' ')));
    EXPECT_FALSE(Ultima("FECHAHORA").isEmpty());
}

TEST_F(AccionComprobante, ElTipoDeAccionSigueLasBanderas)
{
    struct Caso {
        const char* nombre;
        bool agregado, modificado, error;
        const char* tipo;
    };
    const Caso casos[] = {
        {"todas", true, true, true, "ER"},
        {"alta y modificacion", true, true, false, "A"},
        {"solo modificacion", false, true, false, "M"},
        {"ninguna", false, false, false, "B"},
    };
    for (const Caso& caso : casos) {
        QString complemento = QStringLiteral("3");
        RegistraAccionComprobante(QStringLiteral("FC"), QStringLiteral("0001000001A"), complemento,
                                  caso.agregado, caso.modificado, false, QStringLiteral("x"), {}, caso.error);
        EXPECT_EQ(Ultima("Tipo_accion"), QString::fromLatin1(caso.tipo)) << caso.nombre;
    }
}

TEST_F(AccionComprobante, AjustaTipoYCuentaYEscapaLosApostrofes)
{
    QString complemento = QStringLiteral("7");
    RegistraAccionComprobante(QStringLiteral("  FCVTA "), QStringLiteral("0001000001A"), complemento, false,
                              true, false, QStringLiteral("Movido de O'Brien"),
                              QStringLiteral("12345678901234567890"), false);
    EXPECT_EQ(base_->filas("SELECT TC, IdComplemento, Cuenta, SYSTEMUSER FROM V_MV_CPTEACCIONES"),
              QStringList({"FCVT\t7\t123456789012345\tMovido de O'Brien"}));
}

TEST_F(AccionComprobante, UnRechazoNoAvisaYDejaLosErroresEnLaConexion)
{
    base_->ejecuta(QStringLiteral("DROP TABLE V_MV_CPTEACCIONES"));
    QString complemento = QStringLiteral("1");
    RegistraAccionComprobante(QStringLiteral("FC"), QStringLiteral("1"), complemento, false, true, false,
                              QStringLiteral("x"), {}, false);
    EXPECT_GT(gDB->gCnn.Errors().Count(), 0);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}
