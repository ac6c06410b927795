// DB_Dll: shared instances, connection opening and the error dialog.
#include "data/db_dll.h"

#include "data/ajustes_instalacion.h"
#include "data/dialogo_conexion.h"
#include "data/estado_inicio.h"
#include "data/log_errores.h"
#include "data/reescritura_sql.h"
#include "data/tratamiento_errores.h"
#include "platform/ado/rechazos.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"

#include <cstdlib>
#include <utility>

// Each holder builds its DB_Dll the first time instancia() is called, so a connection the program
// does not use costs no object.
InstanciaDB gDB;
InstanciaDB gDBConsultas;
InstanciaDB gDBRemota;
InstanciaDB gDBQZ;
InstanciaDB gDBGrupo;
// Read at each SS_TSinonimos call, so a change takes effect from the next statement on.
bool gConfidencialidad = false;

namespace {

const QString kCr = QStringLiteral("\r");
const QString kCrLf = QStringLiteral("\r\n");

// A static inside the function is built at first use, so an ending function can be installed even
// while other globals are still being constructed. The reference lets EstableceFinPrograma replace
// it in place.
std::function<void(int)>& finPrograma()
{
    static std::function<void(int)> fin;
    return fin;
}

} // namespace

void TerminaPrograma(int estado)
{
    // Without an installed function the process ends through _Exit, which runs neither static
    // destructors nor atexit handlers. An installed function may return, so code after a call to
    // TerminaPrograma must be ready to go on.
    if (finPrograma())
        finPrograma()(estado);
    else
        std::_Exit(estado);
}

std::function<void(int)> EstableceFinPrograma(std::function<void(int)> fin)
{
    // Hands back the previous function so the caller can restore it later. Installing an empty one
    // brings back the _Exit ending.
    return std::exchange(finPrograma(), std::move(fin));
}

DB_Dll& InstanciaDB::instancia()
{
    // The words a box leaves out of a lock or disk failure go to the main
    // connection's error log.
    static const bool palabras = [] {
        // Registered once for the process, whichever holder is used first. gDB is consulted when a
        // failure is logged and not at registration, so a gLogErr set later still counts.
        ado::fijaRegistroDePalabras([](long numero, const QString& descripcion) {
            const QString ruta = gDB->gLogErr.isEmpty() ? log_errores::RutaLogDatos() : gDB->gLogErr;
            log_errores::RegistraPalabrasDeLaBase(numero, descripcion, ruta);
        });
        return true;
    }();
    Q_UNUSED(palabras);
    // Also true after Libera, or after Instala with a null pointer: the next use then starts with
    // a new DB_Dll and none of the earlier settings.
    if (!objeto_)
        objeto_ = std::make_unique<DB_Dll>();
    return *objeto_;
}

void InstanciaDB::Libera()
{
    // Destroys the object, so a reference taken earlier from instancia() must not be used after
    // this.
    objeto_.reset();
}

void InstanciaDB::Instala(std::unique_ptr<DB_Dll> otra)
{
    // Takes ownership of the new object and destroys the one held until now.
    objeto_ = std::move(otra);
}

void LiberaInstanciasDB()
{
    // A holder added to the globals above must be added here too, or it keeps its object until
    // static destruction.
    for (InstanciaDB* db : {&gDB, &gDBConsultas, &gDBRemota, &gDBQZ, &gDBGrupo})
        db->Libera();
}

// --- Connection string ---------------------------------------------------------

QString DB_Dll::ArmaCadenaConexion() const
{
    // A '#' in the server name is the mark for Oracle. This string takes only the database name as
    // data source: neither the server nor gExtended goes into it.
    if (gServidor.contains(QLatin1Char('#'))) {
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName
            + QStringLiteral(";User Id=") + gUsuario + QStringLiteral(";Password=") + gUserPassWord
            + QStringLiteral(";");
    }
    // The texts go in as they stand, without quoting. OpenServerADODB passes all four through
    // TextosConexionValidos before it opens with the result.
    QString cadena = QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";")
        + QStringLiteral("Server=") + gServidor + QStringLiteral(";")
        + QStringLiteral("Database =") + gDBName + QStringLiteral(";")
        + QStringLiteral("UId=") + gUsuario + QStringLiteral(";")
        + QStringLiteral("Pwd=") + gUserPassWord + QStringLiteral(";");
    if (!cadena.contains(QStringLiteral("Connect Timeout="), Qt::CaseInsensitive))
        cadena += QStringLiteral("Connect Timeout=5;");
    return cadena + gExtended;
}

bool DB_Dll::EsOracle() const
{
    // Looks at the connection's own string, not at gServidor, so the answer does not follow a
    // server name changed after the string was set.
    return gCnn.ConnectionString().contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive);
}

// --- Connection opening ----------------------------------------------------------

// Shows the connection dialog with the current values and takes what the
// operator confirmed. False (and gOpenFlag false) when cancelled.
bool DB_Dll::PasoDialogoConexion()
{
    // The dialog works on a copy, so cancelling changes nothing in this object except gOpenFlag.
    // The name and password offered are those of the logged user, not the SQL login in gUsuario.
    DatosDialogoConexion datos;
    datos.DbName = gDBName;
    datos.Servidor = gServidor;
    datos.UserId = gUsuarioLogeado;
    datos.UserPassword = gPasswordUsuario;
    datos.Plataforma = 0;
    const bool acepto = MuestraDialogoConexion(datos);
    gOpenFlag = acepto;
    if (!acepto)
        return false;
    gDBName = datos.DbName;
    gServidor = datos.Servidor;
    // The suite's SQL logins: the installation's login (else the database
    // name), unless the dialog was given the login's own password.
    gUsuario = UsuarioBaseInstalacion(datos.DbName);
    // An empty PasswordBase means the dialog gave no password for the login, and the
    // installation's one is used. gConnString is not rebuilt here; the caller has to do it.
    gUserPassWord = datos.PasswordBase.isEmpty() ? ClaveBaseInstalacion(datos.DbName) : datos.PasswordBase;
    // Choosing Oracle must also put the '#' that ArmaCadenaConexion looks for. The inner test
    // keeps it from doubling on a second pass: "SRV" becomes "#SRV", and "#SRV" stays.
    if (datos.Plataforma > 0) {
        gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
        if (!gServidor.contains(QLatin1Char('#')))
            gServidor.prepend(QLatin1Char('#'));
    } else {
        gProveedor = gDB->pSQLOLEDB();
    }
    return true;
}

QString DB_Dll::TextoErrorConexion() const
{
    // With no errors in the collection the default object is used, so the text can be built
    // without reading a missing item.
    ado::Error primero;
    if (gCnn.Errors().Count() > 0)
        primero = gCnn.Errors().Item(0);
    // The advice names the server and user of the main connection, also when another instance
    // failed to open.
    DB_Dll& principal = *gDB;
    // A full disk, a database another program holds or one this user may
    // only read is no matter of user, password or server (the description
    // of the latter two says what to do).
    const QString consejos = primero.NativeError == ado::nativos::BaseLlena
        ? QStringLiteral("Libere lugar en el disco donde esta la base de datos y vuelva a intentarlo.") + kCrLf
        : primero.NativeError == ado::nativos::BloqueoAgotado || primero.NativeError == ado::nativos::BaseSoloLectura
        ? QString()
        : QStringLiteral("1. Verifique el Usuario, contrase\u00f1a y base de datos") + kCrLf
            + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre "
                             "de la instancia, por ejemplo : ")
            + principal.gServidor + QStringLiteral("\\VEXANOR") + kCrLf
            + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + principal.gUsuario
            + QStringLiteral(" existe") + kCrLf;
    return QStringLiteral(" Estado de Sql: ") + primero.SQLState + kCr
        + QStringLiteral("Numero de Error: ") + QString::number(primero.Number) + kCr
        // The database's or the system's own words after a held lock or a
        // full disk go to the log, not to the box.
        + QStringLiteral("Descripcion: ")
        + ado::TextoParaElOperador(primero.NativeError, log_errores::OcultaClaves(primero.Description)) + kCr
        + QStringLiteral("Codigo Nativo: ") + QString::number(primero.NativeError) + kCr + kCrLf
        + QStringLiteral("Nombre de Proceso: ") + NombrePrograma() + kCr + kCrLf
        + kCrLf + consejos
        + kCrLf + kCrLf + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

bool DB_Dll::TextosConexionValidos(bool avisar) const
{
    const std::pair<QString, QString> campos[] = {{QStringLiteral("El servidor"), gServidor},
                                                  {QStringLiteral("La base de datos"), gDBName},
                                                  {QStringLiteral("El usuario de la base"), gUsuario},
                                                  {QStringLiteral("La clave de la base"), gUserPassWord}};
    // Stops at the first text that is refused, so the operator sees one box at most, naming that
    // field. Without `avisar` only the result tells.
    for (const auto& [campo, texto] : campos) {
        if (!TextoConexionValido(texto)) {
            if (avisar)
                vb::MsgBox(MensajeTextoConexion(campo), vb::vbCritical, QStringLiteral(" Error de Conexion a Base de Datos"));
            return false;
        }
    }
    return true;
}

// Opens in a fixed order: build the string, let the dialog replace it, check the texts, open, and
// then settle gEsAdmin. The outcome is left in gOpenFlag, which starts as true and is taken back
// on the failure paths, so callers read it afterwards.
void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError)
{
    gOpenFlag = true;
    if (gProveedor.isEmpty())
        gProveedor = pSQLOLEDB();
    bool reintentoAbierta = false; // the one retry after "already open" (3705)

    // A string given by the caller replaces the built one, with gExtended added at its end.
    if (ConnString.trimmed().isEmpty())
        gConnString = ArmaCadenaConexion();
    else
        gConnString = ConnString + gExtended;

    // Once the operator confirms the dialog, the string is rebuilt from the members, so a
    // `ConnString` given by the caller no longer counts.
    if (PideParametrosSQL) {
        if (!PasoDialogoConexion())
            return;
        gConnString = ArmaCadenaConexion();
    }
    if (!TextosConexionValidos(MuestraError)) {
        gOpenFlag = false;
        return;
    }

    // Answers 4 to perform the failed step again; anything else leaves.
    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        // Closes the connection left open and repeats the step. The flag limits this to one retry:
        // if the close does not help, the second "already open" is treated like any other error
        // instead of looping.
        if (error.Number == ado::errores::ObjetoAbierto && !reintentoAbierta) {
            reintentoAbierta = true;
            try {
                gCnn.Close();
            } catch (const vb::ErrorVB&) {
            }
            return vb::vbRetry;
        }
        // Without messages there is nobody to ask for other data, so the first failure settles the
        // result.
        if (!MuestraError) {
            gOpenFlag = false;
            return 0;
        }
        // Errors reported by the connection lead to a question and a new dialog, as often as the
        // operator answers Yes. An error without them gets a plain message further down.
        if (gCnn.Errors().Count() > 0) {
            const int respuesta = vb::MsgBox(TextoErrorConexion(), vb::vbYesNo + vb::vbCritical,
                                             QStringLiteral(" Error de Conexion a Base de Datos"));
            if (respuesta != vb::vbYes) {
                gOpenFlag = false;
                return 0;
            }
            // TextoErrorConexion shows the first error of the collection, so old ones must go or
            // the next failure would be reported with this one's text.
            gCnn.Errors().Clear();
            // On cancel, PasoDialogoConexion has already set gOpenFlag to false.
            if (!PasoDialogoConexion())
                return 0;
            // The retried step reads gConnString again, so the next Open uses the new data.
            gConnString = ArmaCadenaConexion();
            if (!TextosConexionValidos(MuestraError)) {
                gOpenFlag = false;
                return 0;
            }
            return vb::vbRetry;
        }
        vb::MsgBox(log_errores::OcultaClaves(error.Description), vb::vbOKOnly);
        // Only an open connection counts as opened.
        gOpenFlag = gCnn.State() == ado::adStateOpen;
        return 0;
    });

    // ADO accepts a connection timeout only while the connection is closed, so this goes before
    // Open. As separate steps, a retry repeats just the one that failed.
    rutina.paso([&] { gCnn.setConnectionTimeout(3); });
    rutina.paso([&] { gCnn.setCursorLocation(lCursor); });
    rutina.paso([&] { gCnn.Open(gConnString, QString(), QString(), -1); });
    // Not active means the handler gave up; gOpenFlag is already settled and the administrator
    // check must not run on a failed connection.
    if (!rutina.activa())
        return;
    // Stays true once any opening has worked. AbrirRecordset uses it to tell an optional database
    // never reached from a connection that was lost.
    ConectadaAlgunaVez = ConectadaAlgunaVez || gCnn.State() == ado::adStateOpen;

    // Administrator check.
    if (!ValidaAdmin) {
        // gEsAdmin is what SS_TSinonimos receives on each rewrite, so every path here decides how
        // later statements are rewritten.
        gEsAdmin = true;
        return;
    }
    // Without a database name there is nothing to look up, and gEsAdmin keeps its earlier value.
    // The same happens below when the users table is missing.
    if (gDBName.trimmed().isEmpty())
        return;
    rutina.paso([&] { gCnn.setDefaultDatabase(gDBName); });
    bool hayUsuarios = false;
    if (!rutina.paso([&] { hayUsuarios = gDB->ExisteTablaDB(QStringLiteral("TA_USUARIOS")); })
        || !hayUsuarios)
        return;
    if (!MuestraError) {
        gEsAdmin = true;
        return;
    }
    rutina.paso([&] {
        const vb::Variant valor = DatosTabla(QStringLiteral("ta_usuarios"), gUsuarioLogeado,
                                             QStringLiteral("Administrador"), QStringLiteral("nombre"),
                                             8, QString(), true, false);
        // Empty and null both become an empty text, which Val reads as 0, so a user without a row
        // or a value is not an administrator; "1" gives true.
        const QString texto = valor.isEmpty() || valor.isNull() ? QString() : valor.toString();
        gEsAdmin = vb::Val(texto) == 1;
    });
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD)
{
    // gDBName changes only when the operator accepts a file. A false result means cancelled, and
    // both callers then stop trying.
    const auto eligeArchivo = [this] {
        CmdDlg.Titulo = QStringLiteral("Buscar Base de Datos");
        CmdDlg.Filtro = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        CmdDlg.MostrarAbrir();
        if (!CmdDlg.Aceptado)
            return false;
        gDBName = CmdDlg.NombreArchivo;
        return true;
    };
    // A given `ConnString` is used alone. Otherwise the caller supplies the key names for user and
    // password: `CadenaID` "User ID" gives "User ID=" followed by gUsuario.
    const auto arma = [&] {
        if (!ConnString.isEmpty())
            return ConnString;
        return QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =")
            + gDBName + QStringLiteral(";") + CadenaID + QStringLiteral("=") + gUsuario + QStringLiteral(";")
            + CadenaPWD + QStringLiteral("=") + gUserPassWord + QStringLiteral(";") + gExtended;
    };
    if (gDBName.trimmed().isEmpty() && !eligeArchivo())
        return;
    // The handler captures this variable by reference, so what it changes here is what the
    // repeated Open receives.
    QString cadena = arma();

    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        // The Access engine's error numbers are read as text from SQLState; with no errors
        // reported the text is empty and the plain message at the end applies.
        const QString estado = gCnn.Errors().Count() > 0 ? gCnn.Errors().Item(0).SQLState : QString();
        if (estado == QLatin1String("3024") || estado == QLatin1String("3051") || estado == QLatin1String("3044")) {
            // The file is missing or cannot be opened: let the operator choose it.
            if (!eligeArchivo())
                return 0;
            // Built again because gDBName has just changed; without it the retry would open the
            // same file.
            cadena = arma();
            return vb::vbRetry;
        }
        // The database file wants a password. It is added at the end of the string for the retry:
        // the one already held when gIgnoraPassWord says so, else one typed by the operator.
        if (estado == QLatin1String("3031")) {
            bool ignora = false;
            try {
                // A value that cannot be read as true or false counts as false, so the operator is
                // asked.
                ignora = gIgnoraPassWord.toBool();
            } catch (const vb::ErrorVB&) {
            }
            if (ignora)
                cadena += QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
            else
                cadena += QStringLiteral(" Jet OLEDB:Database Password=")
                    + vb::InputBox(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"))
                    + QStringLiteral(";");
            return vb::vbRetry;
        }
        vb::MsgBox(QString::number(error.Number) + QStringLiteral("  ") + log_errores::OcultaClaves(error.Description),
                   vb::vbCritical);
        return 0;
    });
    rutina.paso([&] { gCnn.Open(cadena, QString(), QString(), -1); });
    // Stored after Open because the handler may have changed the string on the way; this keeps the
    // one used last.
    rutina.paso([&] { gConnString = cadena; });
}

// --- Error dialog -------------------------------------------------------------------

qint16 DB_Dll::TratamientoErrores(const vb::ErrorVB& CodErr, std::optional<long> Botones,
                                  std::optional<QString> rutina)
{
    // Each instance writes to its own log when it has one, else to the data log.
    const QString ruta = gLogErr.isEmpty() ? log_errores::RutaLogDatos() : gLogErr;
    return log_errores::Trata(CodErr, Botones, rutina, log_errores::Dialogo::Datos, ruta);
}

qint16 DB_Dll::TratamientoErrores(const vb::ErrObject& CodErr, std::optional<long> Botones,
                                  std::optional<QString> rutina)
{
    // Turns the VB error object into the plain error value, so both overloads end in the same
    // dialog and log.
    return TratamientoErrores(CodErr.comoError(), Botones, std::move(rutina));
}

// --- SQL rewriting --------------------------------------------------------------------

QString DB_Dll::SS_TSinonimos(const QString& sql)
{
    // The user's rights and the confidentiality setting are passed as they are at this moment, so
    // the same SQL can come out differently after a change of user.
    return reescritura::SS_TSinonimos(sql, gEsAdmin, gConfidencialidad, NombrePrograma());
}

QString DB_Dll::ORACLE_Dicc(const QString& valor)
{
    return reescritura::ORACLE_Dicc(valor, gConnString);
}

QString DB_Dll::QuitaSentenciasNoSoportadas(QString& sentencia)
{
    return reescritura::QuitaSentenciasNoSoportadas(sentencia);
}

void DB_Dll::EjecutaScriptOracle(QString& script, long& registros)
{
    // The script runner gets its transaction and execution calls as functions tied to this gCnn,
    // so it can decide where to begin, commit or roll back without knowing the connection. They
    // capture `this` and are used only during this call.
    reescritura::EjecutorScriptOracle ejecutor;
    ejecutor.iniciaTransaccion = [this] { gCnn.BeginTrans(); };
    ejecutor.confirmaTransaccion = [this] { gCnn.CommitTrans(); };
    ejecutor.deshaceTransaccion = [this] { gCnn.RollbackTrans(); };
    ejecutor.ejecuta = [this](const QString& sentencia) {
        // Starts at 0 so that a statement that reports no count adds nothing to the total.
        long afectados = 0;
        gCnn.Execute(sentencia, &afectados);
        return afectados;
    };
    reescritura::EjecutaScriptOracle(script, registros, gConnString, ejecutor);
    // Oracle's "no rows" notice is not a failure.
    if (gCnn.Errors().Count() == 1 && gCnn.Errors().Item(0).Number == 265929)
        gCnn.Errors().Clear();
}
