/*
 * Opens two databases beside the main one: the statistics database on gDBQZ and a point of sale's
 * database on gDBRemota. VerificaConexionQZ takes its login from the workstation ini and its
 * server from gDB, then derives gTimeOut. ConexionBaseRemota relies on that work when no server is
 * given, because it reads its login from the settings held in gDBQZ and waits gTimeOut for its
 * commands, so it belongs after it. Both functions close what their shared connection object had
 * open before setting new values. The outcome of a point of sale with a code is written to the
 * main database.
 */
#include "startup/conexiones_qz.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"
#include "data/tratamiento_errores.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/doevents.h"
#include "platform/vb/fechas.h"
#include "platform/vb/numero_ajuste.h"
#include "startup/configuracion.h"
#include "startup/ini_estacion.h"
#include "startup/parametros.h"

namespace {

const QString kSeccion = QStringLiteral("BaseEstadisticas");
const QString kPorDefecto = QStringLiteral("RB_CONTADURIAXY");
const QString kSeccionRemota = QStringLiteral("BaseRemota");
const QString kPorDefectoRemota = QStringLiteral("MAGNOLIAVERD");
const QString kGrupoDatos = QStringLiteral("DATOS");

// One value of the statistics settings, by key alone; " " when missing.
QString LeeAjusteQZ(const QString& clave)
{
    // The auxiliary value is dropped. A missing key gives a blank and a failed reading an empty
    // text, so callers trim before testing for a value.
    QString aux;
    return CfgQZ(clave, aux);
}

// Writes the key's value, trimmed, in group `grupo` of the statistics settings.
void GrabaAjusteQZ(const QString& clave, const QString& valor, const QString& grupo)
{
    // The row is looked up by key alone, so an existing row of another group is overwritten and
    // takes `grupo` as its group.
    GrabaCfgQZ(clave, vb::Variant(valor), {}, false, grupo, true);
}

QString LeeIniRemota(const QString& clave, const QString& porDefecto)
{
    return gIni->LeerIni(QLatin1String(kArchivoIniEstacion), kSeccionRemota, clave, porDefecto);
}

bool MismoTexto(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A configured host name of the remote server; an unset one matches nothing.
bool EsHostRemoto(const QString& servidor)
{
    for (int n = 1; n <= 2; ++n) {
        const QString host = HostRemotoBaseRemota(n).trimmed();
        if (!host.isEmpty() && MismoTexto(servidor, host))
            return true;
    }
    return false;
}

bool EnLista(const QStringList& lista, const QString& programa)
{
    // The listed names are trimmed before comparing, but `programa` is taken as given.
    for (const QString& nombre : lista)
        if (MismoTexto(nombre.trimmed(), programa))
            return true;
    return false;
}

// Runs one statement on the main database.
void EjecutaEnPrincipal(QString sql)
{
    gDB->EjecutaConsultaSQL(sql);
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

QString NombreBaseRemota()
{
    return LeeIniRemota(QStringLiteral("Nombre"), kPorDefectoRemota);
}

QString ClaveBaseRemota()
{
    return LeeIniRemota(QStringLiteral("Password"), kPorDefectoRemota);
}

void VerificaConexionQZ()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    // This value stands when the database does not open, since the setting is then never read.
    gTimeOut = 45;
    rutina.paso([&] {
        if (gDBQZ->gOpenFlag) {
            gDBQZ->gCnn.Close();
            gDBQZ->gOpenFlag = false;
        }
    });
    rutina.paso([&] {
        gDBQZ->Opcional = true;
        gDBQZ->gProveedor = gDB->pSQLOLEDB();
        gDBQZ->gServidor = gDB->gServidor;
        gDBQZ->gDBName = NombreBaseEstadisticas();
        // The login is the database name itself, so the single ini key "Nombre" sets both.
        gDBQZ->gUsuario = gDBQZ->gDBName;
        gDBQZ->gUserPassWord = ClaveBaseEstadisticas();
    });
    rutina.paso([&] { gDBQZ->OpenServerADODB(false, 3, {}, true, false); });
    if (gDBQZ->gOpenFlag) {
        rutina.paso([&] { gDBQZ->gCnn.setDefaultDatabase(gDBQZ->gDBName); });
        rutina.paso([&] {
            // Seconds a command waits, as many as 16 bits count. A negative
            // or larger number waits what a missing key does (45), and the
            // key keeps what the installation wrote in it.
            constexpr vb::RangoAjuste kSegundos{0, 32767, 45, false, vb::LecturaAjuste::Completa};
            // For example, "120" gives 120, while "40000" and "-5" both give 45.
            gTimeOut = int(vb::EnteroDeAjuste(LeeAjusteQZ(QStringLiteral("TimeOut")), kSegundos));
            // The 0 is written back so that the key has a row to edit, and gTimeOut still becomes
            // 45 below.
            if (gTimeOut == 0)
                GrabaAjusteQZ(QStringLiteral("TimeOut"), QStringLiteral("0"), QStringLiteral("BaseDeDatos"));
        });
    }
    // ADO takes a time-out of 0 as waiting without limit, so a 0 must not leave this function.
    if (gTimeOut == 0)
        gTimeOut = 45;
}

QString HostRemotoBaseRemota(int numero)
{
    return LeeIniRemota(QStringLiteral("HostRemoto%1").arg(numero), {});
}

QString HostAlternoBaseRemota()
{
    return LeeIniRemota(QStringLiteral("HostAlterno"), {});
}

QString DireccionPrivadaBaseRemota()
{
    return LeeIniRemota(QStringLiteral("DireccionPrivada"), {});
}

ModulosPendientes& ModulosConPendientes()
{
    // Built at the first call and returned by reference, so what the start-up fills in is what
    // ConexionBaseRemota later reads.
    static ModulosPendientes modulos;
    return modulos;
}

std::function<double()>& FuenteFechaServidor()
{
    static std::function<double()> fuente = [] { return vb::Now(); };
    return fuente;
}

bool ConexionBaseRemota(QString& Servidor, QString& DbName, QString& Usuario, QString& Password,
                        QString& Codigo, QString& Puerto, bool& SinUso)
{
    Q_UNUSED(SinUso);
    // This comes before the closing step, so a connection already open on gDBRemota stays as it
    // was.
    if (Puerto.trimmed() == QLatin1String("3306"))
        return false;

    errores::Rutina rutina([](const vb::ErrorVB& e) -> int {
        // The 5 is VB's Ignore answer: the step is passed over and the routine goes on without a
        // message. Other errors go to the operator with Retry and Cancel.
        if (e.Number == 3704) // operation on a closed object
            return 5;
        return TratamientoErroresGlobal(e, vb::vbRetryCancel, QStringLiteral("Conexion Base Remota"));
    });
    DB_Dll& remota = *gDBRemota;
    bool resultado = false;

    rutina.paso([&] {
        if (remota.gOpenFlag) {
            remota.gCnn.Close();
            remota.gOpenFlag = false;
        }
    });

    // Opens with the values set on gDBRemota; on success the default
    // database and the long command time-out of the replication.
    auto abre = [&](const QString& base) {
        vb::DoEvents();
        rutina.paso([&] { remota.OpenServerADODB(false, 3, {}, true, false); });
        if (!rutina.activa() || !remota.gOpenFlag)
            return false;
        // Set before the two steps below, so a failure in either of them still reports the
        // connection as open.
        resultado = true;
        rutina.paso([&] { remota.gCnn.setDefaultDatabase(base); });
        // Replaces the gTimeOut set before opening, once the connection is up.
        rutina.paso([&] { remota.gCnn.setCommandTimeout(360); });
        return true;
    };

    if (Servidor.isEmpty()) {
        const QString clave = ClaveBaseRemota();
        const QString nombre = NombreBaseRemota();
        // The first pass reads "grServer", "grdbname", "gruser" and "grpass"; the second reads the
        // same keys with "1" added. The second runs only if the first did not open and no error
        // ended the routine.
        for (int pasada = 0; pasada < 2 && rutina.activa(); ++pasada) {
            const QString sufijo = pasada == 0 ? QString() : QStringLiteral("1");
            QString servidor, base, usuario, contrasena;
            rutina.paso([&] { servidor = LeeAjusteQZ(QStringLiteral("grServer") + sufijo); });
            rutina.paso([&] { base = LeeAjusteQZ(QStringLiteral("grdbname") + sufijo); });
            rutina.paso([&] { usuario = LeeAjusteQZ(QStringLiteral("gruser") + sufijo); });
            rutina.paso([&] { contrasena = LeeAjusteQZ(QStringLiteral("grpass") + sufijo); });
            if (pasada == 0) {
                rutina.paso([&] {
                    // The address replaces the host name in the stored setting too, so later calls
                    // read the address directly.
                    if (EsHostRemoto(servidor.trimmed())) {
                        servidor = DireccionPrivadaBaseRemota();
                        GrabaAjusteQZ(QStringLiteral("grServer"), servidor, kGrupoDatos);
                    }
                });
            }
            rutina.paso([&] {
                if (!servidor.trimmed().isEmpty())
                    return;
                if (pasada == 0) {
                    servidor = DireccionPrivadaBaseRemota();
                    // The writer stores keys in upper case, so "grserver" and "grServer" are the
                    // same row.
                    GrabaAjusteQZ(QStringLiteral("grserver"), servidor, kGrupoDatos);
                } else {
                    // The alternate host is stored for later calls to read; this pass itself tries
                    // the private address.
                    GrabaAjusteQZ(QStringLiteral("grServer1"), HostAlternoBaseRemota(), kGrupoDatos);
                    servidor = DireccionPrivadaBaseRemota();
                }
            });
            // Fills a blank value with its default and stores it under the key of the current
            // pass: a blank user in the second pass is saved as "gruser1".
            auto completa = [&](QString& valor, const QString& claveAjuste, const QString& porDefecto) {
                rutina.paso([&] {
                    if (valor.trimmed().isEmpty()) {
                        valor = porDefecto;
                        GrabaAjusteQZ(claveAjuste + sufijo, valor, kGrupoDatos);
                    }
                });
            };
            completa(base, QStringLiteral("grdbname"), nombre);
            completa(usuario, QStringLiteral("gruser"), nombre);
            completa(contrasena, QStringLiteral("grpass"), clave);

            rutina.paso([&] { remota.gCnn.setCommandTimeout(gTimeOut); });
            rutina.paso([&] { remota.gProveedor = gDB->pSQLOLEDB(); });
            rutina.paso([&] { remota.gServidor = ObtieneIP(servidor.trimmed()); });
            rutina.paso([&] { remota.gDBName = base.trimmed(); });
            rutina.paso([&] { remota.gUsuario = usuario.trimmed(); });
            rutina.paso([&] { remota.gUserPassWord = contrasena.trimmed(); });
            if (abre(base.trimmed()))
                return resultado;
        }
        // Still false here, because `abre` sets it only when it succeeds.
        return resultado;
    }

    // Explicit data: the replication's own point of sale.
    rutina.paso([&] { remota.gProveedor = gDB->pSQLOLEDB(); });
    rutina.paso([&] { remota.gServidor = ObtieneIP(Servidor.trimmed()); });
    rutina.paso([&] { remota.gDBName = DbName.trimmed(); });
    rutina.paso([&] { remota.gUsuario = Usuario.trimmed(); });
    rutina.paso([&] { remota.gUserPassWord = Password.trimmed(); });
    // Starts with a blank so it can be appended to each UPDATE: code 07 gives " WHERE CODIGO =
    // '07'".
    const QString condicion = QStringLiteral(" WHERE CODIGO = '") + gFunciones->TextoSQL(Codigo) + QLatin1Char('\'');
    if (abre(remota.gDBName)) {
        // Success sets CONECTADO alone; the PEND_ marks of earlier failures stay.
        if (!Codigo.isEmpty())
            rutina.paso([&] { EjecutaEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1") + condicion); });
        return resultado;
    }
    // When an error ended the routine, the row keeps its previous marks.
    if (!rutina.activa() || Codigo.isEmpty())
        return resultado;
    rutina.paso([&] {
        // The first call returns the stored function and the second runs it, so the date is taken
        // at the moment of the failure.
        const QString fecha = vb::Variant::Fecha(FuenteFechaServidor()()).toString();
        EjecutaEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = '")
                           + gFunciones->TextoSQL(fecha) + QLatin1Char('\'') + condicion);
    });
    rutina.paso([&] {
        const QString programa = NombrePrograma();
        const ModulosPendientes& modulos = ModulosConPendientes();
        // The first list that holds the program decides: one named in both `clientes` and `tablas`
        // marks only customers and suppliers. A program in no list marks nothing.
        if (EnLista(modulos.clientes, programa))
            EjecutaEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET PEND_CLIENTES= 1, PEND_PROVEEDORES = 1") + condicion);
        else if (EnLista(modulos.tablas, programa))
            EjecutaEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET PEND_TABLAS = 1") + condicion);
        else if (EnLista(modulos.articulos, programa))
            EjecutaEnPrincipal(QStringLiteral("UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1") + condicion);
    });
    return resultado;
}
