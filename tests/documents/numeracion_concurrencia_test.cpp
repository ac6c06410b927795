// Two workstations saving the same proposed trip number: the unique keys and
// the counter that only rises keep every number stored once.

#include "entorno_numeracion.h"

#include "common/guion_transaccion.h"
#include "platform/ado/base_embebida.h"
#include "platform/vexanor/cls_funciones.h"
#include "support/procesos_hijos.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

const char* const kVariableHijo = "REPARTO_NUMERACION_HIJO";

struct Grabacion {
    QString clave;
    bool error = false;
    qint32 nativo = 0;
};

// What the trip save does: take the proposal, ask for the counter text, and
// run it with the trip's row as one transaction.
QString ProponeViaje()
{
    QString sucursal, numero, letra = QStringLiteral("X");
    bool modifica = false;
    Obtener_Nro_Comprobante("VJ", sucursal, numero, letra, modifica, true, {}, {}, false);
    return sucursal + numero + letra;
}

QStringList LoteDeViaje(const QString& clave, const QString& observaciones)
{
    QString letra = clave.mid(12, 1);
    QString sql;
    const QString siguiente = QString::number(gFunciones->ValorEntero(clave.mid(4, 8)) + 1);
    ActualizaNumeroComprobante("VJ", "ventas", clave.left(4), siguiente, letra, true, sql, true, false);
    return {sql, QStringLiteral(" insert into mv_VIAJES (TC,IDCOMPROBANTE, fecha,vehiculo, chofer,Nombre_chofer, "
                                "Precinto,Observaciones, Total_kilos, Total_bultos, Total_m3)values('VJ', '%1',  "
                                "'14/12/2026' ,  'AB123CD' , '   1' , 'CHOFER' , '' , '%2' , 0 , 0 , 0) ")
                     .arg(clave, observaciones)};
}

Grabacion Graba(const QStringList& lote, const QString& clave)
{
    Grabacion g{clave};
    QString script, texto;
    GActualizarDatoScript(lote, g.error, g.nativo, true, false, script, texto, false);
    return g;
}

class DosEstaciones : public PruebaNumeracion {
protected:
    void SetUp() override
    {
        PruebaNumeracion::SetUp();
        Ejecuta("DELETE FROM MV_VIAJES");
        Ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 7 WHERE CODIGO = 'VJ'");
    }
    // gDB becomes another workstation's connection to the same file.
    void OtraEstacion(const QString& cadena = {})
    {
        auto db = std::make_unique<DBNumeracion>();
        db_ = db.get();
        gDB.Instala(std::move(db));
        ApuntaA(*gDB, base_->nombre());
        gDB->OpenServerADODB(false, 3, cadena, false, true);
        ASSERT_TRUE(gDB->gOpenFlag);
        gDB->gEsAdmin = true;
    }
    QString Contador() { return Valor("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = 'VJ'"); }
};

TEST_F(DosEstaciones, ElMismoNumeroPropuestoSeGuardaUnaSolaVez)
{
    // Both propose before either saves, and both build their batch.
    const QString claveA = ProponeViaje();
    const QString claveB = ProponeViaje();
    ASSERT_EQ(claveA, "000100000007X");
    ASSERT_EQ(claveB, claveA);
    const QStringList loteA = LoteDeViaje(claveA, "A");
    const QStringList loteB = LoteDeViaje(claveB, "B");

    EXPECT_FALSE(Graba(loteA, claveA).error);
    OtraEstacion();
    const Grabacion b = Graba(loteB, claveB);
    EXPECT_TRUE(b.error);
    EXPECT_EQ(b.nativo, 2627);
    // The second batch left nothing.
    EXPECT_EQ(Filas("SELECT IDCOMPROBANTE, Observaciones FROM MV_VIAJES"), QStringList({"000100000007X\tA"}));
    EXPECT_EQ(Filas("SELECT TC, SUCURSAL, NUMERO, LETRA FROM V_MV_CTROL_CPTE"), QStringList({"VJ\t0001\t00000007\tX"}));
    EXPECT_EQ(Contador(), "8");

    // Proposed again, it saves the next number.
    const QString otra = ProponeViaje();
    EXPECT_EQ(otra, "000100000008X");
    EXPECT_FALSE(Graba(LoteDeViaje(otra, "B"), otra).error);
    EXPECT_EQ(Filas("SELECT IDCOMPROBANTE, Observaciones FROM MV_VIAJES ORDER BY IDCOMPROBANTE"),
              QStringList({"000100000007X\tA", "000100000008X\tB"}));
    EXPECT_EQ(Contador(), "9");
}

// Run as a child process (the variable names the database file), the test
// saves 50 trips, proposing again after every refused number. Run as the
// test, it starts two such processes on one file at once.
TEST_F(DosEstaciones, DosProcesosGuardanCienViajesDistintos)
{
    const QString ruta = qEnvironmentVariable(kVariableHijo);
    if (!ruta.isEmpty()) {
        OtraEstacion(ado::CadenaBaseEmbebida(ruta));
        const QString proceso = QString::number(QCoreApplication::applicationPid());
        for (int i = 0; i < 50; ++i) {
            for (int intento = 0;; ++intento) {
                ASSERT_LT(intento, 1000) << "sin poder guardar el viaje " << i;
                const QString clave = ProponeViaje();
                const Grabacion g = Graba(LoteDeViaje(clave, proceso), clave);
                if (!g.error)
                    break;
                ASSERT_EQ(g.nativo, 2627) << clave.toStdString();
            }
        }
        return;
    }

    Ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 1 WHERE CODIGO = 'VJ'");
    CorreHijosDeLaPrueba(kVariableHijo, base_->ruta());
    EXPECT_EQ(Filas("SELECT COUNT(*), COUNT(DISTINCT IDCOMPROBANTE), MIN(IDCOMPROBANTE), MAX(IDCOMPROBANTE) FROM MV_VIAJES"),
              QStringList({"100\t100\t000100000001X\t000100000100X"}));
    EXPECT_EQ(Valor("SELECT COUNT(DISTINCT Observaciones) FROM MV_VIAJES"), "2");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = 'VJ'"), "100");
    EXPECT_EQ(Contador(), "101");
}

} // namespace
