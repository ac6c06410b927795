#include "startup/verifica_conexion.h"

#include "data/ajustes_instalacion.h"
#include "data/db_dll.h"
#include "data/dialogo_conexion.h"
#include "data/estado_inicio.h"
#include "platform/errors/rutina.h"
#include "platform/files/archivos.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/acceso_usuario.h"
#include "startup/conexiones_qz.h"
#include "startup/configuracion_precargada.h"
#include "startup/ini_estacion.h"
#include "startup/parametros.h"

#include <QCoreApplication>
#include <QFileInfo>

QString gArchivoAyuda;

ServiciosArranque& serviciosArranque()
{
    static ServiciosArranque servicios;
    return servicios;
}

QString LineaComandoProceso()
{
    if (!QCoreApplication::instance())
        return {};
    return QCoreApplication::arguments().mid(1).join(u' ');
}

namespace {

// What the parameter string's password becomes when it equals the database
// name: "read the stored one". It is never a password of its own.
const QString kPasswordGuardada = QStringLiteral("* *");

bool MismoTexto(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// One pass of the routine: the working values of the parameter string and
// the steps that share them.
class Arranque {
public:
    Arranque(bool ultimoValor, const QString& linea, QString& connString, long cursor)
        : ultimoValor_(ultimoValor), lineaDada_(linea), connString_(connString), cursor_(cursor),
          rutina_([this](const vb::ErrorVB& e) { return TrataFallo(e); })
    {
    }

    void Ejecuta();

private:
    // Every failure closes the banner; an invalid argument is passed over,
    // anything else ends the program without a word (and a failure status).
    int TrataFallo(const vb::ErrorVB& e)
    {
        CierraCartel();
        if (e.Number == vb::errores::LlamadaNoValida)
            return vb::vbIgnore;
        Termina(kSalidaConFalla);
        return 0;
    }
    // A start that could not sign anybody in ends with a failure status,
    // so a script or service that started it sees it; the operator closing
    // the sign-in dialog ends it as asked.
    void Termina(int estado)
    {
        terminado_ = true;
        TerminaPrograma(estado);
    }
    bool Sigue() const { return rutina_.activa() && !terminado_; }
    void CierraCartel()
    {
        errores::Rutina::silenciosa().paso([] {
            if (serviciosArranque().cartelCerrar)
                serviciosArranque().cartelCerrar();
        });
    }

    void Prepara();
    void LeeParametros();
    bool AbreConexion();
    void EntregaConexion();
    // Whether the installation's key can be used; when not, the operator is
    // told the file and what to do, and the program ends.
    bool ClaveUtil();
    bool ControlaUsuario();
    bool UsuarioAceptado();
    // Up to three tries in the connection dialog. Reconectar: the operator
    // typed another database or server, which the next round opens.
    bool IntentosEnDialogo(bool& reconectar);

    const bool ultimoValor_;
    const QString lineaDada_;
    QString& connString_;
    const long cursor_;
    errores::Rutina rutina_;
    bool terminado_ = false;
    float inicio_ = 0;

    QString carpeta_;
    QString linea_;
    QString servidor_;
    QString dbName_;
    QString usuario_;
    QString password_;
};

void Arranque::Prepara()
{
    const ServiciosArranque& s = serviciosArranque();
    rutina_.paso([&] {
        inicio_ = SegundosDesdeMedianoche();
        RegistraTraza(QStringLiteral("VerificaConexion inicio"), inicio_,
                      QStringLiteral("UltimoValor=") + vb::CStr(vb::Variant(ultimoValor_)));
    });
    rutina_.paso([&] {
        if (s.cartelInicio)
            s.cartelInicio(QStringLiteral("Conectando Base de Datos"), false);
        if (s.cartelMostrar)
            s.cartelMostrar(QStringLiteral("Iniciando Aplicacion"), NombrePrograma(),
                            QStringLiteral("Espere por favor"));
    });
    rutina_.paso([&] {
        carpeta_ = gFunciones->AgregaBarra(archivos::CarpetaPrograma());
        gArchivoAyuda = carpeta_ + QStringLiteral("htmlhelp\\vexanorplus.chm");
    });
    rutina_.paso([&] {
        gColorLetra = 0x000000;
        gColorFondo = 0xFFFFFF;
    });
    rutina_.paso([&] { linea_ = lineaDada_.isEmpty() ? LineaComandoProceso() : lineaDada_; });
    rutina_.paso([&] {
        if (linea_.trimmed().isEmpty() && ultimoValor_)
            linea_ = LineaParametrosEstacion();
    });
    rutina_.paso([&] { gClaveEstacion = ClaveEstacion(); });
    rutina_.paso([&] { gFlatToolbars = LeeFlatToolbars(gClaveEstacion); });
}

void Arranque::LeeParametros()
{
    rutina_.paso([&] {
        const ParametrosLinea p = LeeLineaParametros(linea_);
        gParametroAdicional = p.parametroAdicional;
        gMenu = p.menu;
        servidor_ = p.servidor;
        dbName_ = p.dbName;
        usuario_ = p.usuario;
        gUsuarioLogeado = p.usuarioLogeado;
        password_ = p.password.value_or(QString());
        gPasswordUsuario = PasswordUsuarioDe(p, gPasswordUsuario);
        gCaja = p.caja;
        // An item without its closing ";" is the one failure passed over;
        // like every failure it takes the banner away.
        if (p.faltaPuntoYComa)
            CierraCartel();
    });
    rutina_.paso([&] {
        const QString recortado = servidor_.trimmed();
        if (recortado.isEmpty() || !recortado.startsWith(u'#'))
            return;
        servidor_ = recortado.mid(1);
        if (connString_.isEmpty())
            connString_ = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + dbName_
                + QStringLiteral(";User Id=") + usuario_ + QStringLiteral(";Password=") + password_
                + QStringLiteral(";");
    });
}

bool Arranque::AbreConexion()
{
    const float t = SegundosDesdeMedianoche();
    rutina_.paso([&] {
        RegistraTraza(QStringLiteral("VerificaConexion parametros"), t,
                      QStringLiteral("Server=") + servidor_ + QStringLiteral(" Db=") + dbName_
                          + QStringLiteral(" Usuario=") + usuario_
                          + QStringLiteral(" UsuarioLogeado=") + gUsuarioLogeado);
    });
    rutina_.paso([&] {
        // A company database's login and password: the installation's
        // settings, else the database's own name.
        gDB->gUsuario = UsuarioBaseInstalacion(dbName_);
        gDB->gDBName = dbName_;
        gDB->gUserPassWord = ClaveBaseInstalacion(dbName_);
        gDB->gServidor = ObtieneIP(servidor_);
        RegistraTraza(QStringLiteral("VerificaConexion ObtieneIP"), t,
                      QStringLiteral("Servidor=") + servidor_ + QStringLiteral(" IP=")
                          + gDB->gServidor);
    });
    rutina_.paso([&] {
        const bool pide = usuario_.trimmed().isEmpty() || servidor_.trimmed().isEmpty();
        gDB->OpenServerADODB(pide, cursor_, connString_, true, true);
        RegistraTraza(QStringLiteral("VerificaConexion OpenServerADODB"), t,
                      QStringLiteral("OpenFlag=") + vb::CStr(vb::Variant(gDB->gOpenFlag)));
    });
    if (!Sigue())
        return false;
    if (!gDB->gOpenFlag) {
        // The open routine has told the operator why, or was cancelled.
        Termina(kSalidaConFalla);
        return false;
    }
    // The open worked the flag out from the parameter string's user, whom
    // nobody has checked yet: the sign-in decides it.
    gDB->gEsAdmin = false;
    rutina_.paso([&] {
        VerificaConexionQZ();
        RegistraTraza(QStringLiteral("VerificaConexion VerificaConexionQZ"), t);
    });
    rutina_.paso([&] {
        gDB->gCnn.setCommandTimeout(gTimeOut);
        gDB->gCnn.setIsolationLevel(ado::adXactReadUncommitted);
    });
    return Sigue();
}

void Arranque::EntregaConexion()
{
    if (gDB->gDBName.isEmpty())
        return;
    const ServiciosArranque& s = serviciosArranque();
    const float t = SegundosDesdeMedianoche();
    const QString rutaConsultas = carpeta_ + QStringLiteral("consultas.qzv");
    rutina_.paso([&] {
        gConexionReportes = QStringLiteral("DSN=") + gDB->gDBName + QStringLiteral("; UID=")
            + gDB->gUsuario + QStringLiteral("; PWD=") + gDB->gUserPassWord;
    });
    rutina_.paso([&] {
        if (s.rutaSistemaInformes)
            s.rutaSistemaInformes(carpeta_);
    });
    rutina_.paso([&] { gDB->gCnn.setDefaultDatabase(gDB->gDBName); });
    rutina_.paso([&] {
        if (s.entregaConsultas)
            s.entregaConsultas(gDB->gConnString, true, rutaConsultas);
    });
    rutina_.paso([&] {
        if (!QFileInfo(archivos::RutaLocal(rutaConsultas)).isFile() && s.creaArchivoConsultas)
            s.creaArchivoConsultas();
    });
    rutina_.paso([&] {
        CfgMasUsadas(carpeta_);
        RegistraTraza(QStringLiteral("VerificaConexion CfgMasUsadas"), t);
    });
}

bool Arranque::UsuarioAceptado()
{
    // Without a real password there is nothing to check: the stored one is
    // not read and compared with itself, the operator must type it.
    if (gPasswordUsuario == kPasswordGuardada)
        return false;
    return UsuarioValido(gUsuarioLogeado, gPasswordUsuario);
}

bool Arranque::IntentosEnDialogo(bool& reconectar)
{
    reconectar = false;
    for (int intento = 1; intento <= 3; ++intento) {
        DatosDialogoConexion datos;
        datos.DbName = gDB->gDBName;
        datos.Servidor = gDB->gServidor;
        datos.UserId = gUsuarioLogeado;
        datos.UserPassword = gPasswordUsuario == kPasswordGuardada ? QString() : gPasswordUsuario;
        datos.Plataforma = 0;
        // On "Conectar" the dialog has put the typed user and password in
        // gUsuarioLogeado and gPasswordUsuario.
        if (!MuestraDialogoConexion(datos)) {
            Termina(0);
            return false;
        }
        bool valido = false;
        rutina_.paso([&] { valido = UsuarioAceptado(); });
        if (!Sigue())
            return false;
        if (valido) {
            if (MismoTexto(datos.DbName, gDB->gDBName) && MismoTexto(datos.Servidor, gDB->gServidor))
                return true;
            dbName_ = datos.DbName;
            servidor_ = datos.Servidor;
            reconectar = true;
            return false;
        }
        vb::MsgBox(QStringLiteral("Usuario o Clave incorrecta"), vb::vbInformation | vb::vbOKOnly,
                   QStringLiteral("Atencion"));
        rutina_.paso([&] {
            if (serviciosArranque().registraAccion)
                serviciosArranque().registraAccion(QStringLiteral("Intento de inicio de sesion fallido"));
        });
        if (!Sigue())
            return false;
    }
    vb::MsgBox(QStringLiteral("Demasiados intentos para iniciar sesion!\r\n"
                              "Comuniquese con el administrador de sistemas"),
               vb::vbCritical | vb::vbOKOnly, QStringLiteral("Atencion!"));
    Termina(kSalidaConFalla);
    return false;
}

bool Arranque::ClaveUtil()
{
    // Every stored password is enciphered with the installation's key:
    // without it nobody can sign in, and the operator is told which file is
    // missing or wrong and what to do instead of being asked for passwords.
    QString problemaClave;
    rutina_.paso([&] { problemaClave = clsFunciones::ProblemaClave(); });
    if (!Sigue())
        return false;
    if (!problemaClave.isEmpty()) {
        CierraCartel();
        vb::MsgBox(problemaClave, vb::vbCritical | vb::vbOKOnly, QStringLiteral("Atencion!"));
        Termina(kSalidaConFalla);
        return false;
    }
    return true;
}

bool Arranque::ControlaUsuario()
{
    if (!ClaveUtil())
        return false;
    bool valido = false;
    rutina_.paso([&] { valido = UsuarioAceptado(); });
    if (!Sigue())
        return false;
    if (valido)
        return true;
    RegistraTraza(QStringLiteral("VerificaConexion UsuarioValido fallo"), SegundosDesdeMedianoche(),
                  QStringLiteral("Usuario=") + gUsuarioLogeado);
    vb::MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\n"
                              "Intentelo nuevamente"),
               vb::vbCritical | vb::vbOKOnly, QStringLiteral("Atencion!"));
    return false;
}

void Arranque::Ejecuta()
{
    Prepara();
    if (!Sigue())
        return;
    bool conectada = gDB->gOpenFlag;
    // A window that checks an open connection again is part of the same
    // session: the session's one access row was written at sign-in.
    const bool sesionNueva = !conectada;
    if (!conectada) {
        LeeParametros();
        if (!Sigue())
            return;
        // Told before the open: the database's login password may be one
        // of the installation's enciphered settings, and without the key the
        // open would fail for a reason the operator cannot see.
        if (!ClaveUtil())
            return;
    }
    for (;;) {
        if (!conectada && !AbreConexion())
            return;
        conectada = false;
        EntregaConexion();
        if (!Sigue())
            return;
        if (ControlaUsuario())
            break;
        if (!Sigue())
            return;
        bool reconectar = false;
        if (IntentosEnDialogo(reconectar))
            break;
        if (!reconectar || !Sigue())
            return;
    }
    const float t = SegundosDesdeMedianoche();
    bool registrada = true;
    rutina_.paso([&] {
        RegistraTraza(QStringLiteral("VerificaConexion UsuarioValido ok"), t,
                      QStringLiteral("Usuario=") + gUsuarioLogeado);
        if (sesionNueva)
            registrada = RegistraIngresoTarea(QString());
        RegistraTraza(QStringLiteral("VerificaConexion RegistraIngresoTarea"), t);
    });
    CierraCartel();
    // A start whose access row could not be written (another workstation
    // held the database past the time-out, a full disk) lets nobody in: the
    // operator has read why in the script runner's message.
    if (!registrada) {
        terminado_ = true;
        TerminaPrograma(kSalidaConFalla);
        return;
    }
    RegistraTraza(QStringLiteral("VerificaConexion fin"), inicio_);
}

} // namespace

void VerificaConexion(bool UltimoValor, const QString& LineaParametros, QString& ConnString,
                      long lCursor)
{
    Arranque(UltimoValor, LineaParametros, ConnString, lCursor).Ejecuta();
}
