/*
 * Runs the sign-in, and in the last test the load guide window too, against the demo database,
 * then checks what is left behind: the query file, the access row and the action log. Ends of
 * program are recorded in finesDePrograma and estadosDeFin while the test carries on, so the
 * database can still be read after the program has "ended".
 */
#include "../data/entorno_datos.h"
#include "ingreso_del_operador.h"
#include "app/servicios_programa.h"
#include "common/rutinas_comunes.h"
#include "lookup/lib_clscons3.h"
#include "startup/acceso_usuario.h"
#include "startup/verifica_conexion.h"
#include "trips/frm_reparto.h"
#include "support/base_prueba.h"

#include "platform/files/archivos.h"
#include "platform/reportes/dll_print.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <QListWidget>

namespace {

// The whole start as the program runs it: every hook installed, the demo
// database with its users' passwords enciphered as `reparto-bd crear` leaves them.
class Arranque : public PruebaIngreso {
protected:
    void SetUp() override
    {
        PruebaIngreso::SetUp();
        CifraClave(*base_, "ADMIN");
        // Removed after the base fixture has run, so the file the first test reads must have been
        // written by the sign-in.
        QFile::remove(rutaConsultas_);
    }
};

} // namespace

TEST_F(Arranque, ElInicioEscribeElArchivoDeConsultasYLaFilaDeAcceso)
{
    IngresaOperador(QStringLiteral("operador"));

    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT Usuario FROM CONTROL_ACCESO WHERE EGRESO IS NULL")),
              QStringList{QStringLiteral("OPERADOR")});

    QFile archivo(rutaConsultas_);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = archivo.readAll();
    EXPECT_EQ(bytes.size(), 13222);
    // Pins the name to offset 1302, so records that shift inside the file fail here even when the
    // total size still matches.
    EXPECT_EQ(bytes.mid(1202 + 100, 11), QByteArray("VT_CLIENTES"));
    EXPECT_EQ(gConsulta->gConnString, gDB->gConnString);
    EXPECT_TRUE(gConsulta->gUsarMascarasConsultas);
    EXPECT_EQ(archivos::RutaLocal(gConsulta->gRutaMascaraConsultas), rutaConsultas_);
    EXPECT_EQ(archivos::RutaLocal(gPrint->pPathSistema + QStringLiteral("consultas.qzv")), rutaConsultas_);
}

TEST_F(Arranque, CadaIntentoFallidoQuedaEnElRegistroDeAcciones)
{
    mensajes.esperaMensajes(5);
    DatosDialogoConexion tipeado;
    tipeado.DbName = QStringLiteral("DEMO");
    tipeado.Servidor = QStringLiteral("SQLITE");
    tipeado.UserId = QStringLiteral("OPERADOR");
    tipeado.UserPassword = QStringLiteral("admin");
    for (int i = 0; i < 3; ++i)
        respuestasDialogo.push_back(tipeado);

    IngresaOperador(QStringLiteral("otra"));

    EXPECT_EQ(finesDePrograma, 1);
    // The rows of no document: the demo documents' own actions left aside.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT TC, IdComprobante, IdComplemento, Tipo_accion, SYSTEMUSER "
                                          "FROM V_MV_CPTEACCIONES WHERE ISNULL(IdComprobante, '') = ''")),
              QStringList(3, QStringLiteral("\t\t0\tA\tIntento de inicio de sesion fallido")));
    // Refused attempts go to the action log alone: no access row is opened that an exit would have
    // to close.
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO")).toInt(), 0);
}

TEST_F(Arranque, AlTerminarLaFilaDeAccesoQuedaConSuSalida)
{
    IngresaOperador(QStringLiteral("operador"));
    FinalizaSistema();

    // The second column reads 1 once EGRESO is filled; an exit written as a new row would fail the
    // comparison too.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT Usuario, EGRESO IS NOT NULL FROM CONTROL_ACCESO")),
              QStringList{QStringLiteral("OPERADOR\t1")});
    EXPECT_FALSE(gPrint.Creada());
}

TEST_F(Arranque, LaGuiaDeCargaAbreTrasElIngresoYEscapeTerminaElProgramaConSuSalida)
{
    // The previous hook is kept and put back at the end because it is static and would otherwise
    // carry over into later tests.
    const auto anterior = frmReparto::fijaConexion([] { IngresaOperador(QStringLiteral("operador")); });
    {
        frmReparto ventana;
        ventana.Form_Load();
        EXPECT_EQ(ventana.windowTitle(), QStringLiteral("Guia de Carga"));
        EXPECT_EQ(ventana.LstZonaPendiente->count(), 4);
        EXPECT_EQ(finesDePrograma, 0);

        // 27 is the Escape key code. The count of 0 just before shows that loading did not end the
        // program, so the end recorded below comes from this key.
        ventana.Form_KeyDown(27, 0);
    }
    frmReparto::fijaConexion(anterior);

    // Ended as the operator asked: status 0.
    EXPECT_EQ(estadosDeFin, std::vector<int>{0});
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT Usuario, EGRESO IS NOT NULL FROM CONTROL_ACCESO")),
              QStringList{QStringLiteral("OPERADOR\t1")});
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = 'SENC_TC'")),
              QStringList{QStringLiteral("SENC_TC")});
}
