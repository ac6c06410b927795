/*
 * Exercises the data-layer connection class through its public calls: building the connection
 * string, opening and reopening the embedded database, setting the administrator flag, retrying
 * through the dialog and reporting errors. The fixture releases the shared instances before and
 * after each test, so settings made on gDB in one test do not reach the next. A typical test sets
 * server, database, user and password, queues the answers to messages or to the connection dialog,
 * opens, then checks the open flag, the connection state, the string and the recorded messages.
 * Answers have to be queued before the call that consumes them, and an unused dialog answer fails
 * the test in teardown. Tests that steer the users-table lookup install a DBDoble as gDB.
 */
#include "entorno_datos.h"
#include "support/base_prueba.h"

#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>

namespace {

// Ignores case, so "connect TIMEOUT=" and "Connect Timeout=" count as the same key.
int Cuenta(const QString& texto, const QString& buscado)
{
    return texto.count(buscado, Qt::CaseInsensitive);
}

// Returns the raw bytes, without text mode or decoding, because the log checks compare carriage
// returns and Latin-1 bytes such as \xf3. A file that cannot be opened gives an empty array, which
// then fails the caller's comparison.
QByteArray LeeArchivo(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

} // namespace

using DBDll = PruebaDatos;

TEST_F(DBDll, CadenaDeConexionArmada)
{
    struct Caso { const char* nombre; const char* servidor; const char* proveedor; const char* extra; const char* esperada; };
    // A # anywhere in the server name selects the Oracle form, which drops the server, the timeout
    // and the extra text: "#ORA1" with "App=Reparto;" gives only provider, data source, user and
    // password. Otherwise the provider is SQLOLEDB even when gProveedor names Jet, and the extra
    // text goes after the timeout.
    const Caso casos[] = {
        {"sql server", "SRV01", "", "",
         "PROVIDER=SQLOLEDB;Server=SRV01;Database =EMP;UId=EMP;Pwd=EMP;Connect Timeout=5;"},
        {"proveedor jet no cambia el de sql server", "SRV01", "Microsoft.Jet.OLEDB.4.0", "",
         "PROVIDER=SQLOLEDB;Server=SRV01;Database =EMP;UId=EMP;Pwd=EMP;Connect Timeout=5;"},
        {"texto extra al final", "SRV01\\SQL", "SQLOLEDB", "App=Reparto;",
         "PROVIDER=SQLOLEDB;Server=SRV01\\SQL;Database =EMP;UId=EMP;Pwd=EMP;Connect Timeout=5;App=Reparto;"},
        {"oracle sin servidor ni tiempo", "#ORA1", "", "App=Reparto;",
         "Provider=OraOLEDB.Oracle.1;Data Source=EMP;User Id=EMP;Password=EMP;"},
        {"numeral en cualquier lugar", "ORA#1", "", "",
         "Provider=OraOLEDB.Oracle.1;Data Source=EMP;User Id=EMP;Password=EMP;"},
    };
    for (const auto& c : casos) {
        // A new object for each case keeps one case's provider or extra text out of the next; the
        // string is built without opening anything.
        DB_Dll db;
        db.gServidor = QString::fromUtf8(c.servidor);
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMP");
        db.gProveedor = QString::fromUtf8(c.proveedor);
        db.gExtended = QString::fromUtf8(c.extra);
        EXPECT_EQ(db.ArmaCadenaConexion(), QString::fromUtf8(c.esperada)) << c.nombre;
    }
    EXPECT_EQ(DB_Dll::pSQLOLEDB(), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(DB_Dll::pJETOLEDB40(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(DB_Dll::pJETOLEDB35(), QStringLiteral("Microsoft.Jet.OLEDB.3.51"));
}

TEST_F(DBDll, InstanciasCompartidasSeCreanAlUsarlas)
{
    // This has to come before the first use through ->, because that use creates the instance.
    EXPECT_FALSE(gDB.Creada());
    gDB->gDBName = QStringLiteral("EMP");
    EXPECT_TRUE(gDB.Creada());
    EXPECT_EQ(gDB->gDBName, QStringLiteral("EMP"));
    // Dereferencing creates the instances not yet in use. The loops start j at i + 1, so each of
    // the 10 pairs of addresses is compared once.
    DB_Dll* distintas[] = {&*gDB, &*gDBConsultas, &*gDBRemota, &*gDBQZ, &*gDBGrupo};
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            EXPECT_NE(distintas[i], distintas[j]);
    // The pointer in distintas[0] refers to the instance released here, so the array must not be
    // used after this point.
    gDB.Libera();
    EXPECT_FALSE(gDB.Creada());
    EXPECT_TRUE(gDB->gDBName.isEmpty()); // a new one, with its start values
    EXPECT_FALSE(gDB->gOpenFlag);
    EXPECT_FALSE(gDB->gEsAdmin);
}

TEST_F(DBDll, AbreLaBaseEmbebidaYValidaAdministrador)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    struct Caso { const char* usuario; bool admin; };
    const Caso casos[] = {{"ADMIN", true}, {"OPERADOR", false}, {"NADIE", false}};
    for (const auto& c : casos) {
        // Releasing also discards the connection settings, so ApuntaA has to run again in each
        // round.
        gDB.Libera();
        ApuntaA(*gDB, base.nombre());
        gUsuarioLogeado = QString::fromUtf8(c.usuario);
        // Starts the flag at the opposite of the expected value, so a match proves that the open
        // wrote it: for ADMIN it goes from false to true, for OPERADOR from true to false.
        gDB->gEsAdmin = !c.admin;
        gDB->OpenServerADODB();
        EXPECT_TRUE(gDB->gOpenFlag) << c.usuario;
        EXPECT_EQ(gDB->gEsAdmin, c.admin) << c.usuario;
        // ApuntaA sets no provider, so this value comes from the class itself.
        EXPECT_EQ(gDB->gProveedor, QStringLiteral("SQLOLEDB"));
        EXPECT_EQ(gDB->gConnString,
                  QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =EMP;UId=EMP;Pwd=EMP;Connect Timeout=5;"));
        EXPECT_EQ(gDB->gCnn.State(), ado::adStateOpen);
        EXPECT_EQ(gDB->gCnn.DefaultDatabase(), QStringLiteral("EMP"));
    }
}

// Each value is joined into the connection string as it is: one that would
// end its value and add keys (an ODBC DRIVER= loads any library) is refused
// before anything is opened.
TEST_F(DBDll, NoAbreConUnValorQueSaleDeLaCadenaDeConexion)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    struct Caso {
        const char* campo;
        const char* valor;
        const char* mensaje;
    };
    // One case for each field joined into the string, each with its own message. "EMP}" has no
    // semicolon, so it shows that a brace alone is enough for a refusal.
    const Caso casos[] = {
        {"servidor", "SQLITE;DRIVER=/tmp/x.so", "El servidor no puede contener los caracteres ; { }"},
        {"base", "EMP;Driver={/tmp/x.so}", "La base de datos no puede contener los caracteres ; { }"},
        {"usuario", "EMP}", "El usuario de la base no puede contener los caracteres ; { }"},
        {"clave", "a;DSN=otra", "La clave de la base no puede contener los caracteres ; { }"},
    };
    for (const Caso& c : casos) {
        gDB.Libera();
        // Sets four usable values first, so that the one overwritten below is the only possible
        // reason for the refusal.
        ApuntaA(*gDB, base.nombre());
        const QString valor = QString::fromLatin1(c.valor);
        const QString campo = QString::fromLatin1(c.campo);
        (campo == "servidor" ? gDB->gServidor : campo == "base" ? gDB->gDBName : campo == "usuario" ? gDB->gUsuario
                                                                                                   : gDB->gUserPassWord) = valor;
        mensajes.esperaMensajes(1);
        gDB->OpenServerADODB();
        EXPECT_FALSE(gDB->gOpenFlag) << c.campo;
        EXPECT_EQ(gDB->gCnn.State(), ado::adStateClosed) << c.campo;
        EXPECT_EQ(mensajes.textos(), QStringList{QString::fromLatin1(c.mensaje)});
        // Clears the recorded messages before the second open, so the next round's comparison sees
        // just its own text.
        mensajes.reinicia();
        // The silent opens say nothing, and open nothing either.
        gDB->OpenServerADODB(false, 3, {}, true, false);
        EXPECT_FALSE(gDB->gOpenFlag) << c.campo;
    }
}

TEST_F(DBDll, AdministradorSoloConUno)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    struct Caso { const char* nombre; vb::Variant valor; bool admin; };
    // Only the value 1 grants the flag. The cases -1 and 2 rule out a plain nonzero test, and
    // text, an empty string and an empty Variant all count as no.
    const Caso casos[] = {
        {"uno", vb::Variant("1"), true},
        {"menos uno", vb::Variant("-1"), false},
        {"no es numero", vb::Variant("SI"), false},
        {"vacio", vb::Variant(""), false},
        {"sin conexion", vb::Variant(), false},
        {"dos", vb::Variant("2"), false},
    };
    for (const auto& c : casos) {
        // A new double in each round starts its call counter at 0, which the check for exactly one
        // lookup relies on.
        DBDoble& doble = InstalaDoble();
        ApuntaA(doble, base.nombre());
        // Reports the users table as present whatever the database holds, so the open goes on to
        // the lookup, which returns the case's value.
        doble.existeTabla = [](const QString&) { return true; };
        doble.datosTabla = c.valor;
        doble.OpenServerADODB();
        EXPECT_TRUE(doble.gOpenFlag) << c.nombre;
        EXPECT_EQ(doble.gEsAdmin, c.admin) << c.nombre;
        EXPECT_EQ(doble.llamadasDatosTabla, 1) << c.nombre;
    }
}

TEST_F(DBDll, ControlDeAdministradorSegunArgumentos)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    gUsuarioLogeado = QStringLiteral("OPERADOR");

    // Without the check every user counts as administrator.
    DBDoble& sinControl = InstalaDoble();
    ApuntaA(sinControl, base.nombre());
    // The fourth argument asks for the administrator check and the fifth allows messages. Here the
    // check is off with messages on; the silent open below has them the other way round. Both end
    // with the flag true and no lookup, so the table is read only when both are true.
    sinControl.OpenServerADODB(false, 3, {}, false, true);
    EXPECT_TRUE(sinControl.gEsAdmin);
    EXPECT_EQ(sinControl.llamadasDatosTabla, 0);

    // Silent opens (statistics, points of sale) do not read the users table.
    DBDoble& silenciosa = InstalaDoble();
    ApuntaA(silenciosa, base.nombre());
    silenciosa.OpenServerADODB(false, 3, {}, true, false);
    EXPECT_TRUE(silenciosa.gEsAdmin);
    EXPECT_EQ(silenciosa.llamadasDatosTabla, 0);

    // Without a users table the flag keeps its value.
    DBDoble& sinTabla = InstalaDoble();
    ApuntaA(sinTabla, base.nombre());
    sinTabla.existeTabla = [](const QString&) { return false; };
    sinTabla.OpenServerADODB();
    EXPECT_TRUE(sinTabla.gOpenFlag);
    // False is the start value of a new instance, here left untouched because the lookup never
    // ran.
    EXPECT_FALSE(sinTabla.gEsAdmin);
    EXPECT_EQ(sinTabla.llamadasDatosTabla, 0);

    // A blank database name: no default database, the flag keeps its value.
    DBDoble& sinNombre = InstalaDoble();
    // Set to true because a new instance starts with false; otherwise a kept value could not be
    // told from a reset one.
    sinNombre.gEsAdmin = true;
    sinNombre.OpenServerADODB(false, 3, base.cadenaConexion(), true, true);
    EXPECT_TRUE(sinNombre.gOpenFlag);
    EXPECT_TRUE(sinNombre.gEsAdmin);
    EXPECT_EQ(sinNombre.llamadasDatosTabla, 0);
}

TEST_F(DBDll, CadenaDadaSinSegundoTiempo)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    // The odd case of "connect TIMEOUT=9;" is deliberate: a case-sensitive search would miss it
    // and append a second timeout, making the count below 2 instead of 1.
    const QString dada = QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =EMP;UId=EMP;Pwd=EMP;connect TIMEOUT=9;");
    // Only the database name is set on the object; server and login come from the given string.
    gDB->gDBName = QStringLiteral("EMP");
    gDB->OpenServerADODB(false, 3, dada, false, true);
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gConnString, dada);
    EXPECT_EQ(Cuenta(gDB->gConnString, QStringLiteral("Connect Timeout=")), 1);

    gDB.Libera();
    // The extra text is still appended to a string supplied by the caller, again without adding a
    // timeout.
    gDB->gExtended = QStringLiteral("App=Reparto;");
    gDB->OpenServerADODB(false, 3, dada, false, true);
    EXPECT_EQ(gDB->gConnString, dada + QStringLiteral("App=Reparto;"));
    EXPECT_EQ(Cuenta(gDB->gConnString, QStringLiteral("Connect Timeout=")), 1);
}

TEST_F(DBDll, AbrirDosVecesCierraYVuelveAAbrir)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    gDB->OpenServerADODB(false, 3, {}, false, true);
    ASSERT_TRUE(gDB->gOpenFlag);
    // Opens over a connection that is already open. The empty message list below shows that the
    // reopening was not reported as an error.
    gDB->OpenServerADODB(false, 3, {}, false, true);
    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gCnn.State(), ado::adStateOpen);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(DBDll, FallaDeConexionPreguntaYNoDejaCerrada)
{
    gDB->gServidor = QStringLiteral("SQLITE");
    gDB->gDBName = gDB->gUsuario = gDB->gUserPassWord = QStringLiteral("NOEXISTE");
    // Set beforehand to show that a failed open leaves the administrator flag as it was.
    gDB->gEsAdmin = true;
    // Answering No ends the attempt after one question and, as checked at the end, without showing
    // the connection dialog.
    mensajes.responde(vb::vbNo);
    gDB->OpenServerADODB();

    EXPECT_FALSE(gDB->gOpenFlag);
    EXPECT_TRUE(gDB->gEsAdmin);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    const auto& pregunta = mensajes.mensajes().first();
    EXPECT_EQ(pregunta.titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(pregunta.estilo, vb::vbYesNo + vb::vbCritical);
    // The SQL state, numbers and description are taken from the live error, since they depend on
    // the driver. The rest is compared literally, including the mix of lone \r and \r\r\n line
    // ends, so a change in spacing or line ends in the message breaks this test.
    const ado::Error& error = gDB->gCnn.Errors().Item(0);
    const QString esperado = QStringLiteral(" Estado de Sql: ") + error.SQLState + QStringLiteral("\r")
        + QStringLiteral("Numero de Error: ") + QString::number(error.Number) + QStringLiteral("\r")
        + QStringLiteral("Descripcion: ") + error.Description + QStringLiteral("\r")
        + QStringLiteral("Codigo Nativo: ") + QString::number(error.NativeError) + QStringLiteral("\r\r\n")
        + QStringLiteral("Nombre de Proceso: ") + NombrePrograma() + QStringLiteral("\r\r\n")
        + QStringLiteral("\r\n")
        + QStringLiteral("1. Verifique el Usuario, contrase\u00f1a y base de datos\r\n")
        + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                         "instancia, por ejemplo : SQLITE\\VEXANOR\r\n")
        + QStringLiteral("3. Verifique si el inicio de sesion para el usuario NOEXISTE existe\r\n")
        + QStringLiteral("\r\n\r\n - Desea Intentarlo Nuevamente??? ");
    EXPECT_EQ(pregunta.texto, esperado);
    EXPECT_EQ(NombrePrograma(), QStringLiteral("test_data"));
    EXPECT_TRUE(dialogosVistos.empty());
}

TEST_F(DBDll, ServidorQueNoRespondePregunta)
{
    // In SQL Server's syntax the number after the comma is a port. Port 1 on the local machine
    // normally has no listener, so the connection fails without needing a network.
    gDB->gServidor = QStringLiteral("127.0.0.1,1");
    gDB->gDBName = gDB->gUsuario = gDB->gUserPassWord = QStringLiteral("EMP");
    mensajes.responde(vb::vbNo);
    gDB->OpenServerADODB();
    EXPECT_FALSE(gDB->gOpenFlag);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().first().titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_TRUE(mensajes.mensajes().first().texto.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
    // Looks for "Pwd=EMP" and not just "EMP", because EMP is also the database and user name and
    // could properly appear in the text.
    EXPECT_FALSE(mensajes.mensajes().first().texto.contains(QStringLiteral("Pwd=EMP")));
}

TEST_F(DBDll, ReintentoConElDialogoDeConexion)
{
    BasePrueba base(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    gDB->gServidor = QStringLiteral("SQLITE");
    gDB->gDBName = gDB->gUsuario = gDB->gUserPassWord = QStringLiteral("NOEXISTE");
    gUsuarioLogeado = QStringLiteral("ADMIN");
    gPasswordUsuario = QStringLiteral("admin");
    // Yes to the retry question leads to the connection dialog, which takes the answer queued
    // below.
    mensajes.responde(vb::vbYes);
    DatosDialogoConexion corregido;
    corregido.DbName = QStringLiteral("EMP");
    corregido.Servidor = QStringLiteral("SQLITE");
    // This is the program's user, which the dialog double copies to gUsuarioLogeado; it is not the
    // SQL login, which ends up as EMP below.
    corregido.UserId = QStringLiteral("ADMIN");
    corregido.UserPassword = QStringLiteral("admin");
    respuestasDialogo.push_back(corregido);
    gDB->OpenServerADODB();

    EXPECT_TRUE(gDB->gOpenFlag);
    EXPECT_TRUE(gDB->gEsAdmin);
    ASSERT_EQ(dialogosVistos.size(), 1u);
    // The fixture copies the dialog data before overwriting it with the answer, so these checks
    // see what the dialog was prefilled with: the failed database name and the logged-in user.
    EXPECT_EQ(dialogosVistos[0].DbName, QStringLiteral("NOEXISTE"));
    EXPECT_EQ(dialogosVistos[0].UserId, QStringLiteral("ADMIN"));
    EXPECT_EQ(dialogosVistos[0].UserPassword, QStringLiteral("admin"));
    EXPECT_EQ(dialogosVistos[0].Plataforma, 0);
    // The suite's SQL login: user and password are the database name.
    EXPECT_EQ(gDB->gUsuario, QStringLiteral("EMP"));
    EXPECT_EQ(gDB->gUserPassWord, QStringLiteral("EMP"));
    EXPECT_EQ(gDB->gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =EMP;UId=EMP;Pwd=EMP;Connect Timeout=5;"));
    // The errors of the failed first attempt must not remain after the retry succeeds.
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);
}

TEST_F(DBDll, DialogoCanceladoNoAbre)
{
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    // An empty answer stands for a cancelled dialog. The open must then stop, even though the call
    // also supplies a connection string.
    respuestasDialogo.push_back(std::nullopt);
    gDB->OpenServerADODB(true, 3, base.cadenaConexion(), true, true);
    EXPECT_FALSE(gDB->gOpenFlag);
    EXPECT_EQ(gDB->gCnn.State(), ado::adStateClosed);

    // A connection string given together with the dialog is replaced by the built one.
    DatosDialogoConexion datos;
    datos.DbName = QStringLiteral("EMP");
    datos.Servidor = QStringLiteral("SQLITE");
    // A database password given in the dialog takes the place of the default, which is the
    // database name; the user still becomes EMP.
    datos.PasswordBase = QStringLiteral("clave propia");
    respuestasDialogo.push_back(datos);
    // Emptied so that the string checked below can only come from the second open.
    gDB->gConnString.clear();
    gDB->OpenServerADODB(true, 3, QStringLiteral("Server=OTRO;"), false, false);
    EXPECT_EQ(gDB->gUserPassWord, QStringLiteral("clave propia"));
    EXPECT_EQ(gDB->gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =EMP;UId=EMP;Pwd=clave propia;Connect Timeout=5;"));
}

TEST_F(DBDll, DialogoEligeOracle)
{
    DatosDialogoConexion datos;
    datos.DbName = QStringLiteral("ORCL");
    datos.Servidor = QStringLiteral("ORA1");
    // Platform 1 makes the open put a # before the server, turning "ORA1" into "#ORA1", the mark
    // by which the string builder chooses the Oracle form.
    datos.Plataforma = 1;
    respuestasDialogo.push_back(datos);
    gDB->OpenServerADODB(true, 3, {}, true, false);
    EXPECT_EQ(gDB->gServidor, QStringLiteral("#ORA1"));
    EXPECT_EQ(gDB->gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_EQ(gDB->gConnString, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=ORCL;Password=ORCL;"));
    EXPECT_FALSE(gDB->gOpenFlag); // no Oracle here; the silent open gives up
}

TEST_F(DBDll, FallaSilenciosaNoPregunta)
{
    gDB->gServidor = QStringLiteral("SQLITE");
    gDB->gDBName = QStringLiteral("NOEXISTE");
    // No answer is queued because a silent open must fail without asking; the flag is the caller's
    // only sign of the failure.
    gDB->OpenServerADODB(false, 3, {}, true, false);
    EXPECT_FALSE(gDB->gOpenFlag);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(DBDll, FallaSinListaDeErroresNoQuedaAbierta)
{
    // A cursor location the connection refuses fails before any database answers.
    BasePrueba base(BasePrueba::Datos::Vacia, QStringLiteral("EMP"));
    ApuntaA(*gDB, base.nombre());
    mensajes.responde(vb::vbOK);
    // 99 is not an ADO cursor location (adUseClient is 3), so the failure comes from setting up
    // the connection and not from a database.
    gDB->OpenServerADODB(false, 99, {}, false, true);
    // Confirms that the test is on the intended path: an error with no entries in the connection's
    // list. It gives a plain OK message instead of the yes/no retry question.
    ASSERT_EQ(gDB->gCnn.Errors().Count(), 0);
    EXPECT_FALSE(gDB->gOpenFlag);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_EQ(mensajes.mensajes().first().estilo, vb::vbOKOnly);
    EXPECT_EQ(gDB->gCnn.State(), ado::adStateClosed);
}

// --- The data layer's error dialog ------------------------------------------------

TEST_F(DBDll, TratamientoErroresEnLaCarpetaDelPrograma)
{
    const QString log = qEnvironmentVariable("REPARTO_HOME") + QStringLiteral("/QZERR.LOG");
    // The line count below is exact, so entries left by an earlier run would break it.
    QFile::remove(log);
    mensajes.responde(vb::vbYes);
    mensajes.responde(vb::vbIgnore);
    const vb::ErrorVB error(3021, QStringLiteral("Sin registro actual"), QStringLiteral("ADODB.Recordset"));
    EXPECT_EQ(gDB->TratamientoErrores(error, 4), vb::vbYes);
    // With no style given the dialog uses 18, that is vbAbortRetryIgnore (2) plus vbCritical (16).
    // The routine name is added to both the title and the log line.
    EXPECT_EQ(gDB->TratamientoErrores(error, std::nullopt, QStringLiteral("CierraRecordset")), vb::vbIgnore);

    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("ADODB.Recordset Aviso al operador!!! - 5 "));
    EXPECT_EQ(mensajes.mensajes()[0].estilo, 4);
    EXPECT_EQ(mensajes.mensajes()[1].titulo, QStringLiteral("ADODB.Recordset - CierraRecordset Aviso al operador!!! - 5 "));
    EXPECT_EQ(mensajes.mensajes()[1].estilo, 18);
    const QList<QByteArray> lineas = LeeArchivo(log).split('\n');
    // Two entries, each ending in \r\n, split on \n into three pieces, the last one empty.
    ASSERT_EQ(lineas.size(), 3);
    // Skips the 19 characters of the timestamp: 10 for the date, 1 space and 8 for the time. The
    // accented letters are single Latin-1 bytes, so a log written in UTF-8 would not match.
    EXPECT_EQ(lineas[0].mid(19), QByteArray(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (3021) Sin registro actual Respondi\xf3 : S\xed\r"));
    EXPECT_EQ(lineas[1].mid(19), QByteArray(" Rutina: - CierraRecordset Mensaje Ha ocurrido el Siguiente Error (3021) Sin registro actual Respondi\xf3 : Ignorar\r"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromLatin1(lineas[0].left(19))).hasMatch());
}

TEST_F(DBDll, TratamientoErroresConArchivoPropioYErrorCero)
{
    QTemporaryDir carpeta;
    const QString log = carpeta.filePath(QStringLiteral("propio.log"));
    gDB->setArchivoErrores(log);
    EXPECT_EQ(gDB->ArchivoErrores().toString(), log);
    // Error number 0 means no error: the call returns 0 without a dialog, so no answer is queued
    // for it.
    EXPECT_EQ(gDB->TratamientoErrores(vb::ErrorVB(), 18, QStringLiteral("X")), 0);
    EXPECT_FALSE(QFile::exists(log)); // nothing shown, nothing written, no file
    mensajes.responde(vb::vbRetry);
    // A negative number still counts as an error. The description is trimmed, so "  menos  "
    // appears as "menos" in both the message and the log.
    EXPECT_EQ(gDB->TratamientoErrores(vb::ErrorVB(-5, QStringLiteral("  menos  "))), vb::vbRetry);
    EXPECT_TRUE(LeeArchivo(log).endsWith(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (-5) menos Respondi\xf3 : Reintentar\r\n"));
    EXPECT_EQ(mensajes.mensajes().first().texto, QStringLiteral("Ha ocurrido el Siguiente Error (-5) menos"));
}

TEST_F(DBDll, BaseLocalSinArchivoElegidoNoAbre)
{
    // Stands for a cancelled file dialog, which OpenLocalADODB shows here because no database name
    // is set.
    mensajes.respondeArchivo(std::nullopt);
    // A marker value: finding it unchanged afterwards shows that cancelling leaves the earlier
    // connection string alone.
    gDB->gConnString = QStringLiteral("anterior");
    gDB->OpenLocalADODB();
    EXPECT_EQ(gDB->gCnn.State(), ado::adStateClosed);
    EXPECT_EQ(gDB->gConnString, QStringLiteral("anterior"));
    EXPECT_EQ(mensajes.ultimoDialogoArchivo().titulo, QStringLiteral("Buscar Base de Datos"));
    EXPECT_EQ(mensajes.ultimoDialogoArchivo().filtro, QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
}

TEST_F(DBDll, BaseLocalQueNoAbreMuestraElError)
{
    gDB->gProveedor = DB_Dll::pJETOLEDB40();
    // A name is given, so no file has to be chosen, and the path does not exist, so the open
    // fails.
    gDB->gDBName = QStringLiteral("/no/existe/base.mdb");
    gDB->gUsuario = QStringLiteral("Admin");
    gDB->gUserPassWord = QStringLiteral("secreta");
    mensajes.responde(vb::vbOK);
    gDB->OpenLocalADODB();
    EXPECT_EQ(gDB->gCnn.State(), ado::adStateClosed);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    // vbCritical alone has just an OK button, so unlike a failed server open this one offers no
    // retry.
    EXPECT_EQ(mensajes.mensajes().first().estilo, vb::vbCritical);
    // The password set above must not appear in the text shown to the user.
    EXPECT_FALSE(mensajes.mensajes().first().texto.contains(QStringLiteral("secreta")));
}
