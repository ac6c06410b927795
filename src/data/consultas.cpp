// DB_Dll: queries and statements.
#include "data/db_dll.h"
#include "data/reescritura_sql.h"
#include "data/log_errores.h"
#include "data/tratamiento_errores.h"

#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/doevents.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

// Finds the word anywhere in the text, also inside a longer one: "TRANS" matches "BEGIN
// TRANSACTION".
bool Contiene(const QString& texto, const char* buscado)
{
    return texto.contains(QLatin1String(buscado), Qt::CaseInsensitive);
}

QString SinMarca(const QString& texto)
{
    return reescritura::QuitaMarca(texto);
}

// 0x80040001, the first user-defined OLE error code.
constexpr long kSinConexion = -2147221503;

// The lost-connection question of the statement runner.
QString TextoConexionPerdida()
{
    // Database and server names come from gDB, so the box shows those of the main connection
    // whichever instance ran the statement.
    const QString crlf = QStringLiteral("\r\n");
    return crlf + crlf + crlf + QStringLiteral("Se perdio la conexion con la base de datos ")
        + gDB->gDBName + crlf + QStringLiteral(" Servidor ") + gDB->gServidor + crlf + crlf
        + QStringLiteral("Elija SI para reintentar conectarse") + crlf
        + QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
}

} // namespace

// Works as a chain of steps under one error handler: close the old recordset, rewrite the SQL,
// make sure of the connection, open, let events run. A retry repeats only the step that failed, so
// an Open tried again does not rewrite the SQL a second time. The caller's `SentenciaSQL` keeps
// the text returned by SS_TSinonimos.
void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS,
                            const ado::Connection* Conexionactiva, long CursorType, long LockType,
                            long Options, bool ConvOracle)
{
    const QString nombre = QStringLiteral("AbrirRecordset");
    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        // DecideReconexion sorts the failure: 0 is an ordinary error to report, 1 repeats the
        // step, 2 ends the program.
        switch (DecideReconexion(error.Number, EstadoReconexion[0], nombre)) {
        case 0:
            // Set only while AbrirRecordsetSinAviso is running: the error is copied to its caller
            // and logged, and no dialog appears.
            if (rechazoSinAviso_) {
                *rechazoSinAviso_ = error;
                log_errores::RegistraPalabrasDeLaBase(error.Number, error.Description,
                                         gLogErr.isEmpty() ? log_errores::RutaLogDatos() : gLogErr);
                return 0;
            }
            return clsFunciones().TrataError(error, std::nullopt, nombre);
        case 1: return vb::vbRetry;
        case 2: TerminaPrograma(); return 0;
        default: return 0;
        }
    });
    bool conectado = false;
    rutina.paso([&] { CierraRecordset(LRCS); });
    rutina.paso([&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); });
    rutina.paso([&] { conectado = AsegurarConexion(); });
    rutina.paso([&] {
        if (!conectado)
            vb::Raise(kSinConexion, QStringLiteral("No hay conexi\u00f3n con la base de datos."));
    });
    rutina.paso([&] {
        // Ignore on the box of an optional database never reached reads
        // nothing: its closed connection is no lost one to reconnect.
        if (!conectado && Opcional && !ConectadaAlgunaVez)
            return;
        const ado::Connection& conexion = Conexionactiva ? *Conexionactiva : gCnn;
        // In "Provider=OraOLEDB.Oracle.1" the word is found at position 18, so the test holds. The
        // converted text goes only to Open and is not written back to `SentenciaSQL`.
        const bool oracle = gCnn.ConnectionString().indexOf(QLatin1String("ORACLE"), 0,
                                                            Qt::CaseInsensitive) > 0;
        LRCS.Open(oracle && ConvOracle ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL, conexion,
                  CursorType, LockType, Options);
        // The read worked: the silent reconnect attempts start again.
        EstadoReconexion[0] = 0;
    });
    // Pending events are handled here, so other code of the program can run before this method
    // returns.
    rutina.paso([] { vb::DoEvents(); });
}

bool DB_Dll::AbrirRecordsetSinAviso(QString& SentenciaSQL, ado::Recordset& LRCS, vb::ErrorVB& rechazo)
{
    rechazo = vb::ErrorVB();
    // Points at the caller's variable and must be cleared on both ways out, the exception
    // included; otherwise a later AbrirRecordset would write through a stale pointer and stay
    // silent.
    rechazoSinAviso_ = &rechazo;
    try {
        AbrirRecordset(SentenciaSQL, LRCS);
    } catch (...) {
        rechazoSinAviso_ = nullptr;
        throw;
    }
    rechazoSinAviso_ = nullptr;
    // Success needs both no stored error and an open recordset, because the handler can leave the
    // routine without storing one. In that case ObjetoCerrado is filled in, so a false result
    // comes with an error the caller can read.
    if (rechazo.Number == 0 && LRCS.State() != ado::adStateClosed)
        return true;
    if (rechazo.Number == 0)
        rechazo = vb::ErrorVB(ado::errores::ObjetoCerrado);
    return false;
}

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp)
{
    // CancelUpdate and Close have separate try blocks so that a failed cancel does not prevent the
    // close. Their own errors are dropped, since the recordset is being discarded.
    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        if (error.Number == ado::errores::NoPermitidoEnContexto) {
            // An edit is pending: drop it and close.
            try {
                LrcsTemp.CancelUpdate();
            } catch (const vb::ErrorVB&) {
            }
            try {
                if (LrcsTemp.State() != ado::adStateClosed)
                    LrcsTemp.Close();
            } catch (const vb::ErrorVB&) {
            }
            return 0;
        }
        return TratamientoErrores(error, std::nullopt, QStringLiteral("CierraRecordset"));
    });
    rutina.paso([&] {
        // Makes closing a closed recordset do nothing, which AbrirRecordset relies on when it gets
        // one that was never opened.
        if (LrcsTemp.State() != ado::adStateClosed)
            LrcsTemp.Close();
    });
}

// The marker is removed; only scripts that create and drop work tables from
// restricted tables get the restricted views.
static void PreparaSentencia(DB_Dll& db, QString& texto)
{
    // A script with CREATE and DROP goes through SS_TSinonimos, unless it also contains DELETE or
    // already carries the marker; any other text just loses the marker.
    const bool creaYBorra = Contiene(texto, "CREATE") && Contiene(texto, "DROP");
    if (!creaYBorra || Contiene(texto, "DELETE") || reescritura::TieneMarca(texto))
        texto = SinMarca(texto);
    else
        texto = db.SS_TSinonimos(texto);
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL)
{
    // For callers that do not need the number of affected rows.
    long afectados = 0;
    EjecutaConsultaSQL(SentenciaSQL, afectados);
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected, ado::Recordset* LRCS)
{
    // Lives outside the handler so that it keeps counting across repeated failures. When the first
    // reconnection attempt works each time, the statement is retried at counts 1 and 2 and given
    // up at 3, so it runs at most three times.
    int contador = 0;
    // A failed statement reaches the caller through gDB's gCnn.Errors; only
    // a lost connection (native 11) is handled here.
    errores::Rutina rutina([&](const vb::ErrorVB&) -> int {
        const ado::Errors& errores = gDB->gCnn.Errors();
        // A text with TRANS is not repeated: losing the connection ends the transaction it belongs
        // to, so running it again alone would not restore the earlier work.
        if (errores.Count() == 0 || Contiene(SentenciaSQL, "TRANS"))
            return 0;
        if (errores.Item(0).NativeError != ado::nativos::ErrorDeRed)
            return 0;
        if (ReintentaConectar()) {
            ++contador;
            return contador < 3 ? vb::vbRetry : 0;
        }
        // Up to three more silent attempts before the operator is asked; a success repeats the
        // statement at once.
        for (int intento = 0; intento < 3 && contador < 3; ++intento) {
            if (ReintentaConectar())
                return vb::vbRetry;
            ++contador;
        }
        // Leaves only when a reconnection works or the operator does not answer Yes. The return
        // after TerminaPrograma is needed because an installed ending function may come back.
        for (;;) {
            const int respuesta = vb::MsgBox(TextoConexionPerdida(), vb::vbYesNo + vb::vbCritical,
                                             QStringLiteral("AVISO AL OPERADOR"));
            if (respuesta != vb::vbYes) {
                TerminaPrograma();
                return 0;
            }
            if (ReintentaConectar())
                return vb::vbRetry;
        }
    });
    // A step of its own, so a retry after reconnecting sends the text already prepared. The
    // caller's string changes too.
    rutina.paso([&] { PreparaSentencia(*this, SentenciaSQL); });
    rutina.paso([&] {
        // `LRCS` is filled only on the other path; the Oracle script runner returns just the
        // number of rows.
        if (EsOracle()) {
            EjecutaScriptOracle(SentenciaSQL, RecordsAffected);
            return;
        }
        EjecutaEnConexion(SentenciaSQL, RecordsAffected, LRCS);
    });
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected, ado::Recordset* LRCS)
{
    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        const ado::Errors& errores = gDBRemota->gCnn.Errors();
        if (errores.Count() > 0 && !Contiene(SentenciaSQL, "TRANS")
            && errores.Item(0).NativeError == ado::nativos::Truncado)
            return 0; // refused by the server: left for the caller
        const bool conocido = error.Number == ado::errores::E_FAIL
            || error.Number == ado::errores::ViolacionIntegridad
            || error.Number == ado::errores::TablaNoExiste
            || error.Number == ado::errores::ErrorEnComando;
        // The four known errors and texts with TRANS get no box. Every path of this handler
        // answers 0, so unlike EjecutaConsultaSQL this runner does not repeat a failed statement.
        if (!conocido && !Contiene(SentenciaSQL, "TRANS"))
            vb::MsgBox(error.Description, vb::vbCritical, QStringLiteral("Aviso al operador!!!"));
        return 0;
    });
    // A false result means the preparation failed and was given up, so the statement must not be
    // sent.
    if (!rutina.paso([&] { PreparaSentencia(*this, SentenciaSQL); }))
        return;
    // Checked outside the steps, so a missing connection gets this message instead of the
    // handler's. Oracle goes straight to its script runner.
    if (!EsOracle() && !AsegurarConexion()) {
        vb::MsgBox(QStringLiteral("No hay conexi\u00f3n con el servidor. Intent\u00e1 de nuevo en unos segundos."),
                   vb::vbExclamation);
        return;
    }
    rutina.paso([&] {
        if (EsOracle()) {
            EjecutaScriptOracle(SentenciaSQL, RecordsAffected);
            return;
        }
        EjecutaEnConexion(SentenciaSQL, RecordsAffected, LRCS);
    });
}

void DB_Dll::EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS)
{
    // `*LRCS` is assigned only after Execute has returned, so a failure leaves the caller's
    // recordset as it was. A null pointer means the caller wants no rows.
    ado::Recordset resultado = gCnn.Execute(texto, &registros, -1);
    if (LRCS)
        *LRCS = resultado;
}
