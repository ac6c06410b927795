/*
 * Checks how gDB opens recordsets and runs statements: the rewriting of table names and of the
 * "@Admin_" mark, the handling of errors, and the recovery from a lost network. The SQL goes in as
 * a variable because both calls rewrite it in place, and the tests compare the result. A failed
 * AbrirRecordset asks the operator, whereas a failed statement in EjecutaConsultaSQL stays in
 * gCnn.Errors() for the caller. The network tests put a DBDoble in place of gDB, whose ejecuta and
 * reintenta functions decide what fails and when the connection returns. The final tests run the
 * remote variant on gDBRemota.
 */
#include "entorno_datos.h"
#include "support/base_prueba.h"

#include <QTimer>

namespace {

// The demo database open on gDB (or on a double put in its place).
class Consultas : public PruebaDatos {
protected:
    // Every test gets a new demo database, so rows such as account 9.9 can be added in several
    // tests without clashing.
    void SetUp() override
    {
        PruebaDatos::SetUp();
        base_ = std::make_unique<BasePrueba>(BasePrueba::Datos::Demo, QStringLiteral("EMP"));
    }
    void TearDown() override
    {
        // The base class is torn down before the database is released, the reverse of SetUp.
        PruebaDatos::TearDown();
        base_.reset();
    }
    // Points the connection at the demo database, opens it and sets the kind of user. gEsAdmin is
    // set after the open so that the value asked for is the one in force. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    DB_Dll& Abre(DB_Dll& db, bool administrador = true)
    {
        ApuntaA(db, base_->nombre());
        db.OpenServerADODB(false, 3, {}, false, true);
        EXPECT_TRUE(db.gOpenFlag);
        db.gEsAdmin = administrador;
        return db;
    }
    // Reads through the BasePrueba and not through the connection under test, so the name
    // rewriting cannot affect what is checked.
    vb::Variant Valor(const QString& consulta) { return base_->valor(consulta); }

    std::unique_ptr<BasePrueba> base_;
};

// A statement failure as the server reports a lost network (native 11).
void FallaDeRed(DB_Dll& db)
{
    ado::Error error;
    error.Number = ado::errores::E_FAIL;
    error.NativeError = ado::nativos::ErrorDeRed;
    error.SQLState = QStringLiteral("08S01");
    error.Description = QStringLiteral("Error general de red");
    // The error list is filled before raising, because the raised error carries only number and
    // description; the native code that identifies a network failure is found in the list.
    db.gCnn.Errors().Reemplaza({error});
    vb::Raise(error.Number, error.Description);
}

// The text names the database and server that Abre sets up, so it has to change together with
// them.
const QString kPreguntaRed = QStringLiteral(
    "\r\n\r\n\r\nSe perdio la conexion con la base de datos EMP\r\n Servidor SQLITE\r\n\r\n"
    "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n");

} // namespace

TEST_F(Consultas, AbrirRecordsetQuitaLaMarcaEnElTextoDelLlamador)
{
    Abre(*gDB);
    // The mark is cut from the table name while the with(nolock) hint stays in the text, and the
    // embedded database still runs it.
    QString sql = QStringLiteral("SELECT NOMBRE FROM @Admin_TA_USUARIOS with(nolock) ORDER BY NOMBRE");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS with(nolock) ORDER BY NOMBRE"));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).Value().toString(), QStringLiteral("ADMIN"));

    // Opening again on the same recordset closes it first.
    QString otra = QStringLiteral("SELECT COUNT(*) AS N FROM TA_USUARIOS");
    gDB->AbrirRecordset(otra, rs);
    EXPECT_EQ(rs.Fields(QStringLiteral("N")).Value().toLong(), 2);
}

TEST_F(Consultas, AbrirRecordsetUsaLasVistasRestringidas)
{
    Abre(*gDB, false);
    // For a user who is not an administrator the plain table name is replaced by its SS_ view,
    // also in the caller's variable.
    QString sql = QStringLiteral("SELECT Codigo FROM MA_CUENTAS WHERE 1=1");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, QStringLiteral("SELECT Codigo FROM SS_MA_CUENTAS WHERE 1=1"));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
}

// A value typed by the operator is data: "@Admin_" in it neither opens the
// real accounts table to a user who is not an administrator nor is cut
// from what is stored.
TEST_F(Consultas, LaMarcaDentroDeUnValorNoLevantaLaRestriccion)
{
    Abre(*gDB, false);
    QString alta = QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('9.9', 'caja @Admin_ chica')");
    // The INSERT reaches the real table even for a restricted user; only the reading below is sent
    // to the view.
    gDB->EjecutaConsultaSQL(alta);
    EXPECT_EQ(gDB->gCnn.Errors().Count(), 0);
    EXPECT_EQ(base_->valor(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE Codigo = '9.9'")).toString(),
              QStringLiteral("caja @Admin_ chica"));

    QString sql = QStringLiteral("SELECT Codigo FROM MA_CUENTAS WHERE Descripcion LIKE '%@Admin_%'");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // The table name outside the quotes is replaced, while the mark inside the literal is kept.
    // Cutting it there would turn the pattern into '%%', which matches any description that is not
    // Null.
    EXPECT_EQ(sql, QStringLiteral("SELECT Codigo FROM SS_MA_CUENTAS WHERE Descripcion LIKE '%@Admin_%'"));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields(QStringLiteral("Codigo")).Value().toString(), QStringLiteral("9.9"));
}

TEST_F(Consultas, AbrirRecordsetAtiendeLosMensajesPendientes)
{
    Abre(*gDB);
    bool atendido = false;
    // A zero timer fires only when events are processed, so the flag shows that AbrirRecordset
    // does so before returning. Other handlers may therefore run in the middle of the call.
    QTimer::singleShot(0, [&] { atendido = true; });
    QString sql = QStringLiteral("SELECT 1 AS X");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    EXPECT_TRUE(atendido);
}

TEST_F(Consultas, AbrirRecordsetConErrorMuestraElDialogo)
{
    Abre(*gDB);
    // The answer has to be queued first, because the dialog appears inside the call.
    mensajes.responde(vb::vbIgnore);
    QString sql = QStringLiteral("SELECT * FROM NO_EXISTE");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // After Ignore the call returns normally with the recordset closed, so the caller has to check
    // State before reading.
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    ASSERT_EQ(mensajes.mensajes().size(), 1);
    EXPECT_TRUE(mensajes.mensajes().first().texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));
    EXPECT_TRUE(mensajes.mensajes().first().titulo.contains(QStringLiteral(" - AbrirRecordset ")));
}

TEST_F(Consultas, AbrirRecordsetSinConexion)
{
    // Abre is not used: the connection is described by hand with a database that does not exist,
    // so it is the connection check inside AbrirRecordset that fails.
    gDB->gServidor = QStringLiteral("SQLITE");
    gDB->gDBName = QStringLiteral("NOEXISTE");
    gDB->gConnString = gDB->ArmaCadenaConexion();
    mensajes.responde(vb::vbNo);    // the lost-connection question of the connection check
    mensajes.responde(vb::vbAbort); // no connection
    QString sql = QStringLiteral("SELECT 1 AS X");
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    EXPECT_FALSE(gDB->gOpenFlag);
    // Answering No asks for the program to end, which the test only counts. The call therefore
    // goes on and shows the second message.
    EXPECT_EQ(finesDePrograma, 1);
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[0].titulo, QStringLiteral("Conexi\u00f3n a la base de datos"));
    EXPECT_EQ(mensajes.mensajes()[1].texto,
              QStringLiteral("Ha ocurrido el Siguiente Error (-2147221503) No hay conexi\u00f3n con la base de datos."));
}

TEST_F(Consultas, CierraRecordsetDescartaUnaEdicionPendiente)
{
    Abre(*gDB);
    ado::Recordset rs;
    gDB->CierraRecordset(rs); // closed: nothing to do
    EXPECT_EQ(rs.State(), ado::adStateClosed);

    QString sql = QStringLiteral("SELECT * FROM TA_MENU");
    // The recordset needs a cursor and a lock that allow editing, since AddNew comes next.
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenKeyset, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("Clave")).setValue(vb::Variant("NUEVA"));
    // ADO refuses to close a recordset with an edit in progress, so the new row has to be
    // cancelled first. It is not saved and no message appears.
    gDB->CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'NUEVA'")).toLong(), 0);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Consultas, EjecutaConsultaSQLEscribeEnLaTablaReal)
{
    Abre(*gDB, false);
    QString sql = QStringLiteral("INSERT INTO @Admin_MA_CUENTAS (Codigo, Descripcion) VALUES ('9.9', 'PRUEBA')");
    long afectados = 0;
    gDB->EjecutaConsultaSQL(sql, afectados);
    // Only the mark is removed: the restricted user's INSERT goes to the real table.
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion) VALUES ('9.9', 'PRUEBA')"));
    EXPECT_EQ(afectados, 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Descripcion FROM MA_CUENTAS WHERE Codigo = '9.9'")).toString(),
              QStringLiteral("PRUEBA"));

    // Without the mark a single UPDATE is not redirected to the view either; its text comes back
    // unchanged.
    QString update = QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'OTRA' WHERE Codigo = '9.9'");
    gDB->EjecutaConsultaSQL(update);
    EXPECT_EQ(update, QStringLiteral("UPDATE MA_CUENTAS SET Descripcion = 'OTRA' WHERE Codigo = '9.9'"));
}

TEST_F(Consultas, EjecutaConsultaSQLSoloCambiaVistasEnScriptsDeTrabajo)
{
    Abre(*gDB, false);
    struct Caso { const char* nombre; const char* sql; const char* esperado; };
    // A script that creates and drops its work table reads accounts through the restricted view. A
    // DELETE in it, or one "@Admin_" mark, turns that off for the whole script: the mark is cut
    // and the other table names stay as written.
    const Caso casos[] = {
        {"crea y borra: vistas",
         "CREATE TABLE AUX_T (C varchar(15))\r\nINSERT INTO AUX_T SELECT Codigo FROM MA_CUENTAS WHERE 1=1\r\nDROP TABLE AUX_T",
         "CREATE TABLE AUX_T (C varchar(15))\r\nINSERT INTO AUX_T SELECT Codigo FROM SS_MA_CUENTAS WHERE 1=1\r\nDROP TABLE AUX_T"},
        {"con delete: solo la marca",
         "CREATE TABLE AUX_T (C varchar(15))\r\nINSERT INTO AUX_T SELECT Codigo FROM MA_CUENTAS WHERE 1=1\r\n"
         "DELETE FROM @Admin_MA_CUENTAS WHERE 1=0\r\nDROP TABLE AUX_T",
         "CREATE TABLE AUX_T (C varchar(15))\r\nINSERT INTO AUX_T SELECT Codigo FROM MA_CUENTAS WHERE 1=1\r\n"
         "DELETE FROM MA_CUENTAS WHERE 1=0\r\nDROP TABLE AUX_T"},
        {"con marca: solo la marca",
         "CREATE TABLE AUX_T (C varchar(15))\r\nINSERT INTO AUX_T SELECT Codigo FROM @Admin_MA_CUENTAS WHERE 1=1\r\nDROP TABLE AUX_T",
         "CREATE TABLE AUX_T (C varchar(15))\r\nINSERT INTO AUX_T SELECT Codigo FROM MA_CUENTAS WHERE 1=1\r\nDROP TABLE AUX_T"},
    };
    for (const auto& c : casos) {
        QString sql = QString::fromUtf8(c.sql);
        // Each script drops AUX_T at its end, which lets the next case create it again.
        gDB->EjecutaConsultaSQL(sql);
        EXPECT_EQ(sql, QString::fromUtf8(c.esperado)) << c.nombre;
        EXPECT_EQ(gDB->gCnn.Errors().Count(), 0) << c.nombre;
    }
}

TEST_F(Consultas, SentenciaFallidaDejaElErrorAlLlamador)
{
    Abre(*gDB);
    // The demo data already has this user, so the INSERT breaks the key. No dialog appears: the
    // caller has to look at the error list.
    QString sql = QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA) VALUES ('ADMIN', 'tb417mw')");
    gDB->EjecutaConsultaSQL(sql);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    ASSERT_EQ(gDB->gCnn.Errors().Count() >= 1, true);
    EXPECT_EQ(gDB->gCnn.Errors().Item(0).NativeError, ado::nativos::ClaveDuplicada);

    // It stays until the caller clears it, also across a statement that works.
    QString bien = QStringLiteral("UPDATE TA_USUARIOS SET CLASEPUSA = '' WHERE 1=0");
    gDB->EjecutaConsultaSQL(bien);
    EXPECT_EQ(gDB->gCnn.Errors().Item(0).NativeError, ado::nativos::ClaveDuplicada);
}

TEST_F(Consultas, TextoTruncadoNoSeTomaPorAdvertencia)
{
    Abre(*gDB);
    // Sixty letters are more than NOMBRE takes. The truncation has to count as an error, and the
    // table keeps its two users.
    QString sql = QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA) VALUES ('") + QString(60, QLatin1Char('N'))
        + QStringLiteral("', 'tb417mw')");
    gDB->EjecutaConsultaSQL(sql);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    ASSERT_GE(gDB->gCnn.Errors().Count(), 1);
    EXPECT_EQ(gDB->gCnn.Errors().Item(0).NativeError, ado::nativos::Truncado);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")).toLong(), 2);
}

TEST_F(Consultas, EjecutaConsultaSQLDevuelveElRecordset)
{
    Abre(*gDB);
    QString sql = QStringLiteral("SELECT NOMBRE FROM TA_USUARIOS ORDER BY NOMBRE DESC");
    long afectados = 0;
    ado::Recordset rs;
    // The optional third argument receives the rows. OPERADOR comes first only if the descending
    // order was respected.
    gDB->EjecutaConsultaSQL(sql, afectados, &rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields(QStringLiteral("NOMBRE")).Value().toString(), QStringLiteral("OPERADOR"));
}

TEST_F(Consultas, RedCaidaReconectaYRepiteHastaTresVeces)
{
    DBDoble& db = InstalaDoble();
    Abre(db);
    // Each run fails although each reconnection works, which exercises the limit on repetitions:
    // three runs, three reconnections, and then the error is left to the caller without a message.
    db.ejecuta = [&](const QString&, long&, ado::Recordset*) { FallaDeRed(db); };
    db.reintenta = [] { return true; };
    QString sql = QStringLiteral("UPDATE TA_USUARIOS SET CLASEPUSA = ''");
    db.EjecutaConsultaSQL(sql);
    EXPECT_EQ(db.ejecuciones, 3);
    EXPECT_EQ(db.llamadasReintenta, 3);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_EQ(db.gCnn.Errors().Item(0).NativeError, ado::nativos::ErrorDeRed);
}

TEST_F(Consultas, RedCaidaRepiteLaSentenciaAlVolver)
{
    DBDoble& db = InstalaDoble();
    Abre(db);
    int fallas = 2;
    db.ejecuta = [&](const QString& texto, long& registros, ado::Recordset*) {
        // The counter goes 2, 1, 0: the first two runs raise the network error and the third gets
        // past this line to the real statement.
        if (fallas-- > 0)
            FallaDeRed(db);
        // The failed runs left their error in the list, so it is cleared before executing.
        db.gCnn.Errors().Clear();
        db.gCnn.Execute(texto, &registros);
    };
    int intentos = 0;
    // The results are false, true, false, true, so each lost connection comes back on the second
    // attempt.
    db.reintenta = [&] { return ++intentos % 2 == 0; }; // every second attempt reconnects
    QString sql = QStringLiteral("UPDATE TA_USUARIOS SET CLASEPUSA = 'X' WHERE NOMBRE = 'ADMIN'");
    long afectados = 0;
    db.EjecutaConsultaSQL(sql, afectados);
    EXPECT_EQ(db.ejecuciones, 3);
    EXPECT_EQ(afectados, 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT CLASEPUSA FROM TA_USUARIOS WHERE NOMBRE = 'ADMIN'")).toString(),
              QStringLiteral("X"));
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Consultas, RedCaidaSinVueltaPreguntaYCierra)
{
    DBDoble& db = InstalaDoble();
    Abre(db);
    db.ejecuta = [&](const QString&, long&, ado::Recordset*) { FallaDeRed(db); };
    db.reintenta = [] { return false; };
    // The answers are used in order: Yes asks for one more reconnection, and No to the repeated
    // question ends the program.
    mensajes.responde(vb::vbYes);
    mensajes.responde(vb::vbNo);
    QString sql = QStringLiteral("UPDATE TA_USUARIOS SET CLASEPUSA = ''");
    db.EjecutaConsultaSQL(sql);
    // The statement is not run again while the connection is down.
    EXPECT_EQ(db.ejecuciones, 1);
    EXPECT_EQ(db.llamadasReintenta, 5); // one, three more, one after "Si"
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    for (const auto& m : mensajes.mensajes()) {
        EXPECT_EQ(m.texto, kPreguntaRed);
        EXPECT_EQ(m.titulo, QStringLiteral("AVISO AL OPERADOR"));
        EXPECT_EQ(m.estilo, vb::vbYesNo + vb::vbCritical);
    }
    EXPECT_EQ(finesDePrograma, 1);
}

TEST_F(Consultas, RedCaidaEnTransaccionQuedaParaElLlamador)
{
    DBDoble& db = InstalaDoble();
    Abre(db);
    db.ejecuta = [&](const QString&, long&, ado::Recordset*) { FallaDeRed(db); };
    // A new connection would not have the transaction that was open on the old one, and repeating
    // the UPDATE there would save it on its own. So there is no reconnection, and the caller finds
    // the network error in the list.
    for (const char* texto : {"BEGIN TRANSACTION", "UPDATE MV_TRANSPORTES SET X = 1"}) {
        QString sql = QString::fromUtf8(texto);
        db.EjecutaConsultaSQL(sql);
    }
    EXPECT_EQ(db.llamadasReintenta, 0);
    EXPECT_EQ(db.gCnn.Errors().Item(0).NativeError, ado::nativos::ErrorDeRed);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
}

TEST_F(Consultas, EjecutaConsultaRSQLEnElPuntoDeVenta)
{
    // The remote connection gets its own empty database, apart from the demo one that the fixture
    // creates.
    BasePrueba pdv(BasePrueba::Datos::Vacia, QStringLiteral("DEMO_PDV"));
    ApuntaA(*gDBRemota, pdv.nombre());
    gDBRemota->OpenServerADODB(false, 3, {}, false, false);
    ASSERT_TRUE(gDBRemota->gOpenFlag);

    QString sql = QStringLiteral("INSERT INTO @Admin_TA_MENU (Clave, Proceso, Nombre) VALUES ('R', 'R', 'R')");
    long afectados = 0;
    gDBRemota->EjecutaConsultaRSQL(sql, afectados);
    // The mark is cut from the caller's text here as well.
    EXPECT_EQ(sql, QStringLiteral("INSERT INTO TA_MENU (Clave, Proceso, Nombre) VALUES ('R', 'R', 'R')"));
    EXPECT_EQ(afectados, 1);
    EXPECT_EQ(pdv.valor(QStringLiteral("SELECT COUNT(*) FROM TA_MENU WHERE Clave = 'R'")).toLong(), 1);

    // A statement error is the caller's; other failures are shown.
    QString mala = QStringLiteral("INSERT INTO NO_EXISTE VALUES (1)");
    gDBRemota->EjecutaConsultaRSQL(mala, afectados);
    EXPECT_TRUE(mensajes.mensajes().isEmpty());
    EXPECT_GE(gDBRemota->gCnn.Errors().Count(), 1);
}

TEST_F(Consultas, EjecutaConsultaRSQLSinConexion)
{
    gDBRemota->gServidor = QStringLiteral("SQLITE");
    gDBRemota->gDBName = QStringLiteral("NOEXISTE");
    // The connection string points to a database that does not exist and gDBRemota is not opened
    // beforehand, so the check inside the call makes the attempt and fails.
    gDBRemota->gConnString = gDBRemota->ArmaCadenaConexion();
    mensajes.responde(vb::vbAbort); // the failed open of the connection check
    mensajes.responde(vb::vbOK);
    QString sql = QStringLiteral("DELETE FROM TA_MENU");
    long afectados = 0;
    gDBRemota->EjecutaConsultaRSQL(sql, afectados);
    // Two messages are expected in this order: the failed open, answered with Abort, and then the
    // notice that the statement could not be sent.
    ASSERT_EQ(mensajes.mensajes().size(), 2);
    EXPECT_EQ(mensajes.mensajes()[1].texto,
              QStringLiteral("No hay conexi\u00f3n con el servidor. Intent\u00e1 de nuevo en unos segundos."));
    EXPECT_EQ(mensajes.mensajes()[1].estilo, vb::vbExclamation);
}
