/*
 * Runs the program's sign-in, VerificaConexion, from the parameter string to the access row,
 * against temporary SQLite databases. The fixture replaces the start-up services with recorders,
 * and the tests queue dialog answers and announce how many messages they expect before making the
 * call. Results are then read from the globals, from the recorded lists and from CONTROL_ACCESO,
 * where a row means that somebody got in. An open gDB is kept by a later call, so a test that
 * signs in more than once from scratch must release it in between.
 */
#include "../data/entorno_datos.h"
#include "data/avisos_base.h"
#include "startup/acceso_usuario.h"
#include "startup/verifica_conexion.h"
#include "support/base_danada.h"
#include "support/espera_bloqueo.h"
#include "support/base_prueba.h"

#include "platform/ado/base_embebida.h"
#include "platform/files/archivos.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

const QString kClaveEquivocada = QStringLiteral("Usuario o Clave incorrecta");
const QString kPrimerFallo =
    QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente");
const QString kDemasiados = QStringLiteral(
    "Demasiados intentos para iniciar sesion!\r\nComuniquese con el administrador de sistemas");

// The values go in as they are and an item ends at its semicolon, so none of them may contain one.
QString Linea(const QString& db, const QString& usuario, const QString& clave)
{
    return QStringLiteral("@Server=SQLITE;@DbName=") + db + QStringLiteral(";@UsuarioLogeado=") + usuario
        + QStringLiteral(";@Password=") + clave + QStringLiteral(";");
}

// Keeps one database, EMP, with the user PEPE and password "clave"; otra_ is filled only by the
// test that moves to a second database.
class VerificaConexionPrueba : public PruebaDatos {
protected:
    void SetUp() override
    {
        PruebaDatos::SetUp();
        // Starts from zero so that a positive value afterwards can only come from the sign-in
        // under test.
        gIdControlAcceso = 0;
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
        AltaUsuario(*base_, QStringLiteral("PEPE"), QStringLiteral("clave"));
        // The services are one shared object: they are copied before being replaced, and TearDown
        // puts the copy back.
        anteriores_ = serviciosArranque();
        ServiciosArranque& s = serviciosArranque();
        s.cartelInicio = [this](const QString& titulo, bool cancelar) {
            cartel.push_back(QStringLiteral("inicio:") + titulo + (cancelar ? "+cancelar" : ""));
        };
        s.cartelMostrar = [this](const QString& a, const QString& b, const QString& c) {
            // Raised before anything is recorded, so a failed show leaves no "mostrar:" entry and
            // the next one moves up a place.
            if (fallaCartel)
                vb::Raise(fallaCartel);
            cartel.push_back(QStringLiteral("mostrar:") + a + "|" + b + "|" + c);
        };
        s.cartelCerrar = [this] { cartel.push_back(QStringLiteral("cerrar")); };
        s.entregaConsultas = [this](const QString& cnn, bool usar, const QString& ruta) {
            consultas.push_back(cnn + "|" + (usar ? "SI" : "NO") + "|" + ruta);
        };
        // Only counts: no file is made, so a test that needs consultas.qzv to exist must create it
        // itself.
        s.creaArchivoConsultas = [this] { ++archivosConsultas; };
        s.registraAccion = [this](const QString& texto) { acciones.push_back(texto); };
    }
    void TearDown() override
    {
        mensajes.verificaSinPendientes();
        // The recorders capture `this`, so they must be out of the shared services before the
        // fixture is destroyed.
        serviciosArranque() = anteriores_;
        PruebaDatos::TearDown();
        otra_.reset();
        base_.reset();
    }

    static void AltaUsuario(BasePrueba& base, const QString& nombre, const QString& clave)
    {
        // The password is stored as Encripta returns it, while the tests give the sign-in the
        // plain text. The user is added with Administrador at 0.
        base.ejecuta(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password, Administrador) "
                                    "VALUES ('")
                     + nombre + QStringLiteral("', 'VEXA', '") + gFunciones->Encripta(clave)
                     + QStringLiteral("', 0)"));
    }

    // The dialog's answer: the boxes as shown, with the user and password typed.
    static DatosDialogoConexion Tipea(const QString& usuario, const QString& clave,
                                      const QString& db = QStringLiteral("EMP"))
    {
        DatosDialogoConexion d;
        d.DbName = db;
        d.Servidor = QStringLiteral("SQLITE");
        d.UserId = usuario;
        d.UserPassword = clave;
        return d;
    }

    // Takes the database as an argument because one test has to tell the rows of two of them
    // apart.
    int FilasAcceso(BasePrueba& base)
    {
        return base.valor(QStringLiteral("SELECT COUNT(*) FROM CONTROL_ACCESO")).toInt();
    }

    // Drops the connection string that VerificaConexion hands back; the Oracle test, which checks
    // it, makes the call directly.
    void Verifica(const QString& linea)
    {
        QString cadena;
        VerificaConexion(false, linea, cadena, 3);
    }

    std::unique_ptr<BasePrueba> base_;
    std::unique_ptr<BasePrueba> otra_;
    QStringList cartel;
    QStringList consultas;
    QStringList acciones;
    int archivosConsultas = 0;
    long fallaCartel = 0;

private:
    ServiciosArranque anteriores_;
};

} // namespace

TEST_F(VerificaConexionPrueba, UnUsuarioValidoEntraYQuedaRegistrado)
{
    // Deliberately untidy: a leading semicolon, mixed case, blanks around the values and the bare
    // item VXG2, all of which must be tolerated. "  2" has to arrive as "2".
    Verifica(QStringLiteral(" ; @server=SQLITE; @dbname=EMP; @usuario=PEPE; @Password=clave; "
                            "@ParametroAdicional=  2; VXG2 ; @UsuarioLogeado = PEPE; @Caja=3;"));

    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    ASSERT_TRUE(gDB->gOpenFlag);
    EXPECT_EQ(gUsuarioLogeado, QStringLiteral("PEPE"));
    EXPECT_EQ(gPasswordUsuario, QStringLiteral("clave"));
    EXPECT_EQ(gCaja, QStringLiteral("3"));
    EXPECT_EQ(gParametroAdicional, QStringLiteral("2"));
    EXPECT_EQ(gDB->gDBName, QStringLiteral("EMP"));
    // Two identities are at work: PEPE is checked as a user of the program, while the connection
    // itself is opened with the database name as both user and password.
    EXPECT_EQ(gDB->gUsuario, QStringLiteral("EMP"));
    EXPECT_EQ(gDB->gUserPassWord, QStringLiteral("EMP"));
    EXPECT_EQ(gDB->gServidor, QStringLiteral("SQLITE"));
    EXPECT_EQ(gConexionReportes, QStringLiteral("DSN=EMP; UID=EMP; PWD=EMP"));
    EXPECT_EQ(gDB->gCnn.CommandTimeout(), gTimeOut);
    EXPECT_EQ(gDB->gCnn.IsolationLevel(), 256);
    EXPECT_EQ(gDB->gCnn.DefaultDatabase(), QStringLiteral("EMP"));
    EXPECT_FALSE(gClaveEstacion.isEmpty());
    EXPECT_TRUE(gArchivoAyuda.endsWith(QStringLiteral("htmlhelp\\vexanorplus.chm")));

    const QString carpeta = gFunciones->AgregaBarra(archivos::CarpetaPrograma());
    // One entry holding the connection string, the flag and the file path, joined by bars by the
    // recorder.
    EXPECT_EQ(consultas, QStringList{gDB->gConnString + QStringLiteral("|SI|") + carpeta
                                     + QStringLiteral("consultas.qzv")});
    EXPECT_EQ(archivosConsultas, 1);
    EXPECT_EQ(cartel, (QStringList{QStringLiteral("inicio:Conectando Base de Datos"),
                                   QStringLiteral("mostrar:Iniciando Aplicacion|") + NombrePrograma()
                                       + QStringLiteral("|Espere por favor"),
                                   QStringLiteral("cerrar")}));

    // EGRESO is still NULL because the row is written on entry, while the session is open.
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT Usuario, EGRESO FROM CONTROL_ACCESO")),
              QStringList{QStringLiteral("PEPE\tNULL")});
    EXPECT_GT(gIdControlAcceso, 0);
}

TEST_F(VerificaConexionPrueba, UnaSegundaLlamadaNoReabreNiEscribeOtraFila)
{
    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("clave")));
    // Makes sure that the first call did sign in; otherwise the unchanged counts below would prove
    // nothing.
    ASSERT_EQ(FilasAcceso(*base_), 1);
    // The file is there now: the second call does not write it again.
    QFile archivo(QDir(archivos::CarpetaPrograma()).filePath(QStringLiteral("consultas.qzv")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();

    // Whatever the string says, the open connection is kept.
    Verifica(Linea(QStringLiteral("OTRA"), QStringLiteral("NADIE"), QStringLiteral("x")));

    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_EQ(gDB->gDBName, QStringLiteral("EMP"));
    // The session keeps its one access row.
    EXPECT_EQ(FilasAcceso(*base_), 1);
    EXPECT_EQ(archivosConsultas, 1);
    // The connection string is handed over on each call, even when the connection is reused; only
    // the making of the file is skipped.
    EXPECT_EQ(consultas.size(), 2);
    // The file sits in the program's folder, outside this fixture's care. Left there, it would
    // stop the creation that the previous test counts.
    archivo.remove();
}

TEST_F(VerificaConexionPrueba, TresClavesEquivocadasTerminanElPrograma)
{
    // Five messages: one for the password in the string, one for each of the three typed in the
    // dialog, and the final notice.
    mensajes.esperaMensajes(5);
    for (int i = 0; i < 3; ++i)
        respuestasDialogo.push_back(Tipea(QStringLiteral("PEPE"), QStringLiteral("mala")));

    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("otra")));

    ASSERT_EQ(mensajes.mensajes().size(), 5);
    EXPECT_EQ(mensajes.textos(),
              (QStringList{kPrimerFallo, kClaveEquivocada, kClaveEquivocada, kClaveEquivocada, kDemasiados}));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Atencion!"));
    EXPECT_EQ(mensajes.mensajes()[1].estilo, vb::vbInformation);
    EXPECT_EQ(mensajes.mensajes()[1].titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(mensajes.mensajes()[4].estilo, vb::vbCritical);
    EXPECT_EQ(mensajes.mensajes()[4].titulo, QStringLiteral("Atencion!"));
    // Three entries against four rejected passwords: there are as many as dialog answers, one
    // fewer than the failures reported.
    EXPECT_EQ(acciones, QStringList(3, QStringLiteral("Intento de inicio de sesion fallido")));
    EXPECT_EQ(finesDePrograma, 1);
    // Nobody signed in: a script that started the program sees it failed.
    EXPECT_EQ(estadosDeFin, std::vector<int>{kSalidaConFalla});
    EXPECT_EQ(FilasAcceso(*base_), 0);

    // The dialog shows the connection and the user as they stand.
    ASSERT_EQ(dialogosVistos.size(), 3u);
    EXPECT_EQ(dialogosVistos[0].DbName, QStringLiteral("EMP"));
    EXPECT_EQ(dialogosVistos[0].Servidor, QStringLiteral("SQLITE"));
    EXPECT_EQ(dialogosVistos[0].UserId, QStringLiteral("PEPE"));
    // The first dialog comes up with the rejected password from the string, and the second with
    // the one typed into the first.
    EXPECT_EQ(dialogosVistos[0].UserPassword, QStringLiteral("otra"));
    EXPECT_EQ(dialogosVistos[1].UserPassword, QStringLiteral("mala"));
}

TEST_F(VerificaConexionPrueba, UnaClaveIgualAlNombreDeLaBaseNoDejaEntrarSinTipearla)
{
    // That password asks for the stored one: it must not be taken as proof.
    mensajes.esperaMensajes(1);
    respuestasDialogo.push_back(Tipea(QStringLiteral("PEPE"), QStringLiteral("clave")));

    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("emp")));

    EXPECT_EQ(mensajes.textos(), QStringList{kPrimerFallo});
    ASSERT_EQ(dialogosVistos.size(), 1u);
    // Neither "emp" nor the "* *" marker that PasswordUsuarioDe gives for such a password may
    // reach the box; it comes up blank.
    EXPECT_EQ(dialogosVistos[0].UserPassword, QString());
    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_EQ(FilasAcceso(*base_), 1);
}

// The database's name is on the dialog for all to read: as user and
// password it opens nothing while the installation sets no owner password.
TEST_F(VerificaConexionPrueba, ElNombreDeLaBaseComoUsuarioYClaveNoEntra)
{
    mensajes.esperaMensajes(5);
    for (int i = 0; i < 3; ++i)
        respuestasDialogo.push_back(Tipea(QStringLiteral("EMP"), QStringLiteral("EMP")));

    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("EMP"), QStringLiteral("EMP")));

    EXPECT_EQ(mensajes.textos(),
              (QStringList{kPrimerFallo, kClaveEquivocada, kClaveEquivocada, kClaveEquivocada, kDemasiados}));
    // Treated as any wrong password would be: three dialog answers and then the end, with no
    // special path for the owner's name.
    EXPECT_EQ(finesDePrograma, 1);
    EXPECT_EQ(FilasAcceso(*base_), 0);
    EXPECT_FALSE(gDB->gEsAdmin);
}

// The parameter string names the user; only the password check says
// whether that user is an administrator.
TEST_F(VerificaConexionPrueba, ElAdministradorNoLoEsAntesDePasarSuClave)
{
    std::vector<bool> adminEnDialogo;
    DialogoConexion real;
    // EstableceDialogoConexion returns the dialog that was in place. `real` is captured by
    // reference, so it is already set when the wrapper first runs, inside Verifica. The wrapper
    // notes gEsAdmin and then lets the queued answers work as usual.
    real = EstableceDialogoConexion([&](DatosDialogoConexion& datos) {
        adminEnDialogo.push_back(gDB->gEsAdmin);
        return real(datos);
    });
    mensajes.esperaMensajes(2);
    respuestasDialogo.push_back(Tipea(QStringLiteral("ADMIN"), QStringLiteral("mala")));
    respuestasDialogo.push_back(Tipea(QStringLiteral("ADMIN"), QStringLiteral("admin")));

    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("ADMIN"), QStringLiteral("otra")));

    // Two dialogs, one after "otra" and one after "mala", both seen before a password had passed;
    // "admin" then succeeds and only at that point may the flag turn true.
    EXPECT_EQ(adminEnDialogo, (std::vector<bool>{false, false}));
    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_TRUE(gDB->gEsAdmin);
    EXPECT_EQ(base_->filas(QStringLiteral("SELECT Usuario FROM CONTROL_ACCESO")), QStringList{QStringLiteral("ADMIN")});
}

TEST_F(VerificaConexionPrueba, CerrarElDialogoTerminaElProgramaSinRegistrarAcceso)
{
    mensajes.esperaMensajes(1);
    // An empty optional stands for the operator closing the dialog. The single message expected
    // comes from the blank password in the string, which fails first.
    respuestasDialogo.push_back(std::nullopt);

    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QString()));

    // Ended as the operator asked.
    EXPECT_EQ(estadosDeFin, std::vector<int>{0});
    EXPECT_EQ(FilasAcceso(*base_), 0);
    // Closing the dialog is not logged as a failed attempt.
    EXPECT_TRUE(acciones.isEmpty());
}

TEST_F(VerificaConexionPrueba, OtraBaseTipeadaEnElDialogoSeAbreYSeControlaAlli)
{
    otra_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("EMP2"));
    AltaUsuario(*otra_, QStringLiteral("PEPE"), QStringLiteral("nueva"));
    // One message for "mala" on EMP and one for "clave" on EMP2, where PEPE's password is "nueva".
    mensajes.esperaMensajes(2);
    // Passes on EMP; on EMP2 the same password fails and a new count starts.
    respuestasDialogo.push_back(Tipea(QStringLiteral("PEPE"), QStringLiteral("clave"), QStringLiteral("EMP2")));
    respuestasDialogo.push_back(Tipea(QStringLiteral("PEPE"), QStringLiteral("nueva"), QStringLiteral("EMP2")));

    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("mala")));

    // The second text is the first-failure one and not "Usuario o Clave incorrecta", which shows
    // that the count began again with the new database.
    EXPECT_EQ(mensajes.textos(), (QStringList{kPrimerFallo, kPrimerFallo}));
    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_EQ(gDB->gDBName, QStringLiteral("EMP2"));
    // The right password for EMP leaves no row there, since the operator asked for another
    // database; the access belongs to the one finally entered.
    EXPECT_EQ(FilasAcceso(*base_), 0);
    EXPECT_EQ(FilasAcceso(*otra_), 1);
    // One entry for each database opened, so the receiver ends up with the string of EMP2.
    EXPECT_EQ(consultas.size(), 2);
}

TEST_F(VerificaConexionPrueba, UnItemSinPuntoYComaCierraElCartelYSigue)
{
    // Only @Usuario is given, so the user who signs in has to be taken from it when
    // @UsuarioLogeado is absent.
    Verifica(QStringLiteral("@Server=SQLITE;@DbName=EMP;@Usuario=PEPE;@Password=clave;@Caja=7"));

    EXPECT_EQ(finesDePrograma, 0);
    // The unfinished @Caja=7 yields an empty value, neither 7 nor the default for an absent item.
    EXPECT_EQ(gCaja, QString());
    EXPECT_EQ(FilasAcceso(*base_), 1);
    ASSERT_GE(cartel.size(), 3);
    EXPECT_EQ(cartel[2], QStringLiteral("cerrar"));
}

TEST_F(VerificaConexionPrueba, UnaFallaInesperadaTerminaElProgramaSinMensaje)
{
    struct Caso {
        long error;
        int fines;
        int filas;
    };
    // An invalid argument is passed over; any other failure ends the program.
    for (const Caso caso : {Caso{91, 1, 0}, Caso{5, 0, 1}}) {
        // The counters belong to the fixture and would add up from one lap to the next, so each
        // lap starts them afresh.
        finesDePrograma = 0;
        estadosDeFin.clear();
        cartel.clear();
        fallaCartel = caso.error;
        Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("clave")));
        EXPECT_EQ(finesDePrograma, caso.fines) << caso.error;
        // Builds as many copies of the status as there are endings: one for error 91 and an empty
        // list for error 5.
        EXPECT_EQ(estadosDeFin, std::vector<int>(caso.fines, kSalidaConFalla)) << caso.error;
        EXPECT_EQ(FilasAcceso(*base_), caso.filas) << caso.error;
        // Index 1 and not 2, because the show that failed was never recorded. value() gives an
        // empty string when the list is too short, so a missing entry fails the check without
        // stopping the loop.
        EXPECT_EQ(cartel.value(1), QStringLiteral("cerrar")) << caso.error;
        EXPECT_TRUE(mensajes.mensajes().isEmpty()) << caso.error;
        base_->ejecuta(QStringLiteral("DELETE FROM CONTROL_ACCESO"));
        // Without this the next lap would find the connection open and keep it, and would no
        // longer go through the whole start.
        gDB.Libera();
    }
}

TEST_F(VerificaConexionPrueba, UnServidorOracleArmaSuCadenaDeConexion)
{
    // No Oracle server here: the open fails, reports, and the program ends.
    mensajes.esperaMensajes(1);
    QString cadena;
    VerificaConexion(false, QStringLiteral("@Server=#srv/ora1:1521;@DbName=VENTAS;@Usuario=PEPE;@Password=x;"),
                     cadena, 3);

    // Here the connection uses the user and password of the string, unlike the SQLite case, where
    // both are the database name.
    EXPECT_EQ(cadena, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=PEPE;Password=x;"));
    // "#srv/ora1:1521" is reduced to "ora1": what precedes the slash and the port are both
    // dropped.
    EXPECT_EQ(gDB->gServidor, QStringLiteral("ora1"));
    // The database could not be opened: a failure status.
    EXPECT_EQ(estadosDeFin, std::vector<int>{kSalidaConFalla});
}

TEST_F(VerificaConexionPrueba, SinServidorNiUsuarioElAperturaPideLosDatos)
{
    // An empty string reads the process command line, which here names no
    // connection: the open routine shows the dialog, and a cancel ends it all.
    respuestasDialogo.push_back(std::nullopt);
    // No message is announced, so the dialog must appear without a complaint about a wrong
    // password first.
    Verifica(QString());

    ASSERT_EQ(dialogosVistos.size(), 1u);
    EXPECT_EQ(dialogosVistos[0].DbName, QString());
    EXPECT_FALSE(gDB->gOpenFlag);
    EXPECT_EQ(finesDePrograma, 1);
    // With no connection made there is no string to hand over.
    EXPECT_TRUE(consultas.isEmpty());
}

TEST_F(VerificaConexionPrueba, ElUsuarioEsElQueElDialogoTomoAlConectar)
{
    // Registering the connection on "Conectar" may refill the boxes; what
    // counts is what the dialog copied when the operator pressed it.
    mensajes.esperaMensajes(1);
    // Answers as a dialog would whose boxes were emptied after the copy: the good data is in the
    // globals and `datos` comes back blank. A sign-in that read the boxes would try an empty user
    // and fail.
    const DialogoConexion doble = EstableceDialogoConexion([](DatosDialogoConexion& datos) {
        gUsuarioLogeado = QStringLiteral("PEPE");
        gPasswordUsuario = QStringLiteral("clave");
        datos.UserId.clear();
        datos.UserPassword.clear();
        return true;
    });
    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("mala")));
    // Puts back the dialog that serves the queued answers, which this test had displaced.
    EstableceDialogoConexion(doble);

    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_EQ(FilasAcceso(*base_), 1);
}

TEST_F(VerificaConexionPrueba, UnaBaseDanadaSeDiceUnaVezAlEntrarYTerminaElProgramaSinEscribir)
{
    // The users' table damaged: the sign-in reads it.
    base_->conexion().Close();
    // Done only after the fixture's own connection is closed, so the file is not altered
    // underneath it.
    DanaTabla(base_->ruta(), QStringLiteral("TA_USUARIOS"));
    InstalaAvisosBase();
    // Throwing leaves VerificaConexion at the very point where the program would end, so nothing
    // after it can run and write.
    EstableceFinPrograma([](int estado) { throw FinDelPrograma{estado}; });
    mensajes.esperaMensajes(1);
    EXPECT_THROW(Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("clave"))), FinDelPrograma);
    // Removed and reset before the checks, since a failed ASSERT returns at once and would leave
    // the notices installed for the tests that follow.
    QuitaAvisosBase();
    ReiniciaAvisosBase();

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.startsWith(QStringLiteral("La base de datos esta dañada")));
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(base_->ruta()));
    // No access row: the program ended before writing one.
    gDB->gCnn.Close();
    // The fixture's connection was closed at the start and has to be opened again to count the
    // rows. Only TA_USUARIOS was damaged.
    base_->conexion().Open(base_->cadenaConexion());
    EXPECT_EQ(FilasAcceso(*base_), 0);
}

TEST_F(VerificaConexionPrueba, UnaBaseOcupadaAlEntrarMuestraLaEsperaYEntraCuandoSeSuelta)
{
    // Another program holds the write lock while the sign-in records the
    // access; it lets go once the wait has been shown three times. A window
    // of the program stands open meanwhile.
    QWidget ventana;
    ventana.show();
    // Lets the window be shown and painted now, so that the paints counted later belong to the
    // wait.
    QCoreApplication::processEvents();
    InstalaAvisosBase();
    // Taken before the call, so that the sign-in's write is the one that meets the lock.
    auto cerrojo = std::make_unique<CerrojoAjeno>(base_->ruta());
    // The lock is released from inside the wait itself, on the third showing. The sign-in runs on
    // this same thread, so code placed after the call could not release it in time.
    MiraEspera mira(&ventana, [&](int veces) {
        if (veces == 3)
            cerrojo->Suelta();
    });
    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("clave")));
    QuitaAvisosBase();

    // Three views while the lock is held and at least one more to report the end.
    ASSERT_GE(mira.vistas.size(), 4u);
    EXPECT_TRUE(mira.vistas.front().ventanaVisible);
    EXPECT_TRUE(mira.vistas.front().texto.contains(QStringLiteral("se espera a que termine"))) << mira.vistas.front().texto.toStdString();
    EXPECT_TRUE(mira.vistas.back().espera.terminada);
    // Finished without being exhausted: the wait ended because the lock was released and not
    // because time ran out.
    EXPECT_FALSE(mira.vistas.back().espera.agotada);
    EXPECT_EQ(VentanaDeEspera(), nullptr);
    EXPECT_GT(mira.pinturasEnEspera, 0);
    EXPECT_EQ(finesDePrograma, 0);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(FilasAcceso(*base_), 1);
}

// A database file of a format newer than this program knows (a newer
// version of it made or changed the file) is not opened: the connection
// error says why, and nobody signs in.
TEST_F(VerificaConexionPrueba, UnaBaseDeUnFormatoMasNuevoNoSeAbreYElCartelLoDice)
{
    sqlite3* db = nullptr;
    // Opened without the create flag, so a wrong path fails here instead of leaving a new empty
    // file behind.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(base_->ruta()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // One above the format the program knows is the smallest value that has to be refused, and it
    // stays so when the constant grows.
    const QByteArray sello = QStringLiteral("PRAGMA user_version = %1").arg(ado::kFormatoBaseEmbebida + 1).toUtf8();
    ASSERT_EQ(sqlite3_exec(db, sello.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the sign-in, so this handle cannot hold the file while the program opens it.
    sqlite3_close(db);
    // The one message expected is answered with vbNo.
    mensajes.esperaMensajes(1, vb::vbNo);

    Verifica(Linea(QStringLiteral("EMP"), QStringLiteral("PEPE"), QStringLiteral("clave")));

    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes()[0].texto.contains(
        QStringLiteral("tiene un formato más nuevo (%1) que el que conoce esta versión del programa (%2)")
            .arg(ado::kFormatoBaseEmbebida + 1)
            .arg(ado::kFormatoBaseEmbebida)))
        << mensajes.mensajes()[0].texto.toStdString();
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_FALSE(gDB->gOpenFlag);
    // Counted through the fixture's own connection, since the one under test never opened.
    EXPECT_EQ(FilasAcceso(*base_), 0);
}
