#include "../data/entorno_datos.h"
#include "common/guion_transaccion.h"
#include "support/base_prueba.h"

namespace {

// The demo database open on gDB.
class GuionTransaccion : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = AbreDemoEnGDB();
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
        gUsuarioLogeado = QStringLiteral("ADMIN");
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        PruebaDatos::TearDown();
        base_.reset();
    }
    QString Valor(const QString& consulta) { return base_->valor(consulta).toString(); }

    struct Resultado {
        bool error = false;
        qint32 nativo = -1;
        QString script = QStringLiteral("sin tocar");
        QString texto = QStringLiteral("sin tocar");
    };
    Resultado Corre(const QStringList& lista, bool silenciaDuplicada = false, bool avisar = true)
    {
        Resultado r;
        GActualizarDatoScript(lista, r.error, r.nativo, silenciaDuplicada, false, r.script, r.texto, avisar);
        return r;
    }

    std::unique_ptr<BasePrueba> base_;
};

const QString kInsertaA = QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('PRB1', 'x', 'A')");
const QString kInsertaB = QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('PRB2', 'x', 'B')");

} // namespace

TEST_F(GuionTransaccion, UnLoteCorrectoSeGrabaYPasaPorAltoLosVacios)
{
    const Resultado r = Corre({QString(), kInsertaA, QStringLiteral("   "), kInsertaB});
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.nativo, 0);
    EXPECT_EQ(r.script, QStringLiteral("BEGIN TRANSACTION \r\r\r") + kInsertaA + "\r" + kInsertaB + "\r");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TA_MENU WHERE Clave IN ('PRB1','PRB2')"), "2");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM AUX_ERR"), "0");
}

TEST_F(GuionTransaccion, UnaListaVaciaNoEnviaNadaYNoTocaLasSalidas)
{
    const Resultado r = Corre({QString(), QStringLiteral(" ")});
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.nativo, -1);
    EXPECT_EQ(r.script, QStringLiteral("sin tocar"));
    EXPECT_EQ(r.texto, QStringLiteral("sin tocar"));
}

TEST_F(GuionTransaccion, UnDuplicadoDeshaceTodoRegistraAuxErrYAvisa)
{
    mensajes.esperaMensajes(1);
    const Resultado r = Corre({kInsertaA, kInsertaA});
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.nativo, 2627);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'PRB1'"), "0");
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM AUX_ERR"), "1");
    EXPECT_TRUE(Valor("SELECT sql FROM AUX_ERR").startsWith(QStringLiteral("BEGIN TRANSACTION ")));
    EXPECT_EQ(Valor("SELECT Error FROM AUX_ERR"), "2627");
    EXPECT_EQ(Valor("SELECT Usuario FROM AUX_ERR"), "ADMIN");
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Aviso al Operador!"));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("2627 : ")));
    EXPECT_EQ(r.texto, mensajes.mensajes()[0].texto);
}

TEST_F(GuionTransaccion, ConDuplicadoSilenciadoNoAvisaYDejaSoloLaDescripcion)
{
    const Resultado r = Corre({kInsertaA, kInsertaA}, true);
    EXPECT_TRUE(r.error);
    EXPECT_EQ(r.nativo, 2627);
    EXPECT_FALSE(r.texto.startsWith(QStringLiteral("2627")));
    EXPECT_FALSE(r.texto.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM AUX_ERR"), "1");
    EXPECT_EQ(Valor("SELECT ISNULL(Descripcion, '') FROM AUX_ERR"), "");
}

// Each batch is judged by its own outcome, not by what an earlier failure
// left in the connection's error list.
TEST_F(GuionTransaccion, UnLoteCorrectoTrasUnoFallidoSeGraba)
{
    const Resultado fallido = Corre({kInsertaA, kInsertaA}, false, false);
    EXPECT_TRUE(fallido.error);
    const Resultado bueno = Corre({kInsertaB});
    EXPECT_FALSE(bueno.error);
    EXPECT_EQ(bueno.nativo, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'PRB2'"), "1");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM AUX_ERR"), "1");
}

TEST_F(GuionTransaccion, RegistraErrorSQLCompletaElProcesoVacio)
{
    QString vacio;
    RegistraErrorSQL(QStringLiteral("UPDATE X"), vacio, 547, QStringLiteral("falla"));
    EXPECT_EQ(vacio, NombrePrograma());
    QString propio = QStringLiteral("tb417mw/SERVIDOR");
    RegistraErrorSQL(QStringLiteral("UPDATE Y"), propio, 1, QStringLiteral("otra"));
    EXPECT_EQ(propio, QStringLiteral("tb417mw/SERVIDOR"));
    EXPECT_EQ(base_->filas("SELECT Proceso, Error, Descripcion, sql FROM AUX_ERR ORDER BY ID"),
              QStringList({NombrePrograma() + "\t547\tfalla\tUPDATE X", "tb417mw/SERVIDOR\t1\totra\tUPDATE Y"}));
}

TEST_F(GuionTransaccion, MensajeErrorGrabacionPorConversionNoLimpiaLosErrores)
{
    ado::Error entrada;
    entrada.NativeError = 2627;
    gDB->gCnn.Errors().Reemplaza({entrada});
    mensajes.esperaMensajes(1);
    EXPECT_EQ(MensajeErrorGrabacion(vb::ErrorVB(3421, QStringLiteral("x")), QStringLiteral("Precio")), 0);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.endsWith(QStringLiteral("En el campo: Precio")));
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Error en conversion de datos"));
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 1);
}

TEST_F(GuionTransaccion, MensajeErrorGrabacionPorClaveDuplicadaLimpiaLosErrores)
{
    ado::Error entrada;
    entrada.NativeError = 2627;
    entrada.Description = QStringLiteral("clave repetida");
    gDB->gCnn.Errors().Reemplaza({entrada});
    mensajes.esperaMensajes(1);
    EXPECT_EQ(MensajeErrorGrabacion(vb::ErrorVB(-2147217873, QStringLiteral("x")), QStringLiteral("Codigo")), 0);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Clave Duplicada"));
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("Descripcion del Error: 2627 - clave repetida\r\n\r\n")));
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);
}

TEST_F(GuionTransaccion, MensajeErrorGrabacionSinErroresDeConexionVaAlDialogoGeneral)
{
    mensajes.responde(vb::vbIgnore);
    EXPECT_EQ(MensajeErrorGrabacion(vb::ErrorVB(13, QStringLiteral("Type mismatch")), QStringLiteral("C")), 5);
    EXPECT_TRUE(mensajes.mensajes()[0].titulo.contains(QStringLiteral("Actualizar Datos")));
}
