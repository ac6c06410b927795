#include "startup/conexiones_qz.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "startup/ini_estacion.h"

namespace {

const QString kSeccion = QStringLiteral("BaseEstadisticas");
const QString kPorDefecto = QStringLiteral("RB_CONTADURIAXY");

// One value of the statistics database's settings table, by key alone;
// " " when it is missing.
QString LeeAjusteQZ(const QString& clave)
{
    QString sql = QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION with(nolock) WHERE CLAVE = '")
        + gFunciones->TextoSQL(clave.toUpper()) + QLatin1Char('\'');
    ado::Recordset rs;
    gDBQZ->AbrirRecordset(sql, rs, &gDBQZ->gCnn);
    QString valor = QStringLiteral(" ");
    if (rs.State() == ado::adStateOpen && !rs.EOF_())
        valor = gFunciones->ValorCampo(rs[QStringLiteral("VALOR")].Value()).toString();
    gDBQZ->CierraRecordset(rs);
    return valor;
}

// Writes the key's value in group `grupo` of the statistics settings.
void GrabaAjusteQZ(const QString& clave, const QString& valor, const QString& grupo)
{
    QString borra = QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '")
        + gFunciones->TextoSQL(clave.toUpper()) + QLatin1Char('\'');
    gDBQZ->EjecutaConsultaSQL(borra);
    QString inserta = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('")
        + gFunciones->TextoSQL(clave.toUpper()) + QStringLiteral("', '") + gFunciones->TextoSQL(grupo)
        + QStringLiteral("', '") + gFunciones->TextoSQL(valor.trimmed()) + QStringLiteral("')");
    gDBQZ->EjecutaConsultaSQL(inserta);
}

} // namespace

QString NombreBaseEstadisticas()
{
    return gIni->LeerIni(QLatin1String(kArchivoIniEstacion), kSeccion, QStringLiteral("Nombre"), kPorDefecto);
}

QString ClaveBaseEstadisticas()
{
    return gIni->LeerIni(QLatin1String(kArchivoIniEstacion), kSeccion, QStringLiteral("Password"), kPorDefecto);
}

void VerificaConexionQZ()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    gTimeOut = 45;
    rutina.paso([&] {
        if (gDBQZ->gOpenFlag) {
            gDBQZ->gCnn.Close();
            gDBQZ->gOpenFlag = false;
        }
    });
    rutina.paso([&] {
        gDBQZ->gProveedor = gDB->pSQLOLEDB();
        gDBQZ->gServidor = gDB->gServidor;
        gDBQZ->gDBName = NombreBaseEstadisticas();
        gDBQZ->gUsuario = gDBQZ->gDBName;
        gDBQZ->gUserPassWord = ClaveBaseEstadisticas();
    });
    rutina.paso([&] { gDBQZ->OpenServerADODB(false, 3, {}, true, false); });
    if (gDBQZ->gOpenFlag) {
        rutina.paso([&] { gDBQZ->gCnn.setDefaultDatabase(gDBQZ->gDBName); });
        rutina.paso([&] {
            gTimeOut = vb::Variant(gFunciones->ValorDoble(vb::Variant(LeeAjusteQZ(QStringLiteral("TimeOut"))))).toInt();
            if (gTimeOut == 0)
                GrabaAjusteQZ(QStringLiteral("TimeOut"), QStringLiteral("0"), QStringLiteral("BaseDeDatos"));
        });
    }
    if (gTimeOut == 0)
        gTimeOut = 45;
}
