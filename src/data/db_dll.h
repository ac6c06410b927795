#pragma once
// DB_Dll: the data-access class. One instance stands for one database
// connection: it keeps the connection's parameters in public variables,
// opens it, and runs the program's queries and statements. Five shared
// instances exist (gDB, gDBConsultas, gDBRemota, gDBQZ, gDBGrupo).

#include "platform/ado/connection.h"
#include "platform/vexanor/cls_dialogos.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class DB_Dll {
public:
    DB_Dll() = default;
    virtual ~DB_Dll() = default;
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // --- Public variables ---------------------------------------------------
    clsDialogos CmdDlg;              // file dialog of OpenLocalADODB
    bool gOpenFlag = false;          // the connection is open
    vb::Variant gIgnoraPassWord;     // local databases only
    ado::Connection gCnn;            // the connection; other code reads its Errors
    ado::Recordset glrcs;            // spare
    vb::Variant gCursorLocation;     // spare
    QString gProveedor;              // OLE DB provider; "SQLOLEDB" when empty at open
    QString gDsn;                    // spare
    QString gServidor;               // a "#" anywhere selects Oracle
    QString gDBName;
    QString gUsuario;                // database login user
    bool gEsAdmin = false;           // the application user is an administrator
    QString gUserPassWord;           // database login password
    QString gConnString;             // the string last built or given
    QString gExtended;               // extra text appended to built strings
    QString gLogErr;                 // error log path; empty: the program folder's
    bool ParametrosSQL = false;      // spare
    qint16 gQZTimeOut = 0;           // spare

    // --- Connection opening ---------------------------------------------------
    // Opens gCnn; the caller reads gOpenFlag. `PideParametrosSQL` shows the
    // connection dialog first; a non-blank `ConnString` is used instead of the
    // built string; `ValidaAdmin` enables the administrator check and
    // `MuestraError` the error messages.
    void OpenServerADODB(bool PideParametrosSQL = false, long lCursor = 3,
                         const QString& ConnString = {}, bool ValidaAdmin = true,
                         bool MuestraError = true);

    // Opens gCnn on a desktop database file (gDBName; asked for when blank).
    // `CadenaID` and `CadenaPWD` are the string's keywords for user and password.
    void OpenLocalADODB(const QString& ConnString = {}, const QString& CadenaID = QStringLiteral("User ID"),
                        const QString& CadenaPWD = QStringLiteral("Password"));

    // The connection string made from the public variables: Oracle's when
    // gServidor holds "#", else SQL Server's with a 5-second time-out.
    QString ArmaCadenaConexion() const;

    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }

    // --- Queries and statements ---------------------------------------------
    // Opens LRCS on the query. SentenciaSQL is rewritten in place (marker,
    // restricted views). `Conexionactiva`: another connection to open on.
    void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS,
                        const ado::Connection* Conexionactiva = nullptr,
                        long CursorType = ado::adOpenForwardOnly,
                        long LockType = ado::adLockReadOnly, long Options = -1,
                        bool ConvOracle = true);
    // Closes the recordset when it is open.
    void CierraRecordset(ado::Recordset& LrcsTemp);
    // Runs a statement or script; failures are left in gDB's gCnn.Errors for
    // the caller. SentenciaSQL is rewritten in place. When LRCS is given it
    // receives the returned recordset.
    void EjecutaConsultaSQL(QString& SentenciaSQL, long& RecordsAffected,
                            ado::Recordset* LRCS = nullptr);
    void EjecutaConsultaSQL(QString& SentenciaSQL);
    // The twin for the point-of-sale instance gDBRemota.
    void EjecutaConsultaRSQL(QString& SentenciaSQL, long& RecordsAffected,
                             ado::Recordset* LRCS = nullptr);

    // --- Error dialog ---------------------------------------------------------
    // Shows the error (style `Botones`, 18 when not given), logs the answer to
    // the data layer's QZERR.LOG and returns it; 0 (and nothing shown) for
    // error number 0.
    qint16 TratamientoErrores(const vb::ErrorVB& CodErr, std::optional<long> Botones = {},
                              std::optional<QString> rutina = {});
    qint16 TratamientoErrores(const vb::ErrObject& CodErr, std::optional<long> Botones = {},
                              std::optional<QString> rutina = {});
    vb::Variant ArchivoErrores() const { return vb::Variant(gLogErr); }
    void setArchivoErrores(const vb::Variant& valor) { gLogErr = valor.toString(); }

    // --- Members the opening and the statements rely on -----------------------
    // Restricted views and the "@Admin_" marker.
    virtual QString SS_TSinonimos(const QString& sql);
    // The Oracle conversion of a query (unchanged on other connections).
    virtual QString ORACLE_Dicc(const QString& valor);
    // Whether a table or view of that name exists.
    virtual bool ExisteTablaDB(const QString& Tabla);
    // Column `CampoDevuelto` of the first row of `Tabla` whose `Campo` equals
    // `ValorBuscado`: its text, "" when no row matches, Empty when the
    // connection is not open.
    virtual vb::Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado,
                                   const QString& CampoDevuelto,
                                   const QString& Campo = QStringLiteral("Codigo"),
                                   vb::Variant Tipodato = 8, const QString& Condicion = {},
                                   bool UsaTrim = true, bool IgnoraError = false);
    // Makes sure the connection is open before a read.
    virtual bool AsegurarConexion();
    // One reconnect attempt with gConnString.
    virtual bool ReintentaConectar();

protected:
    // What a failed read does next: 0 handle normally, 1 retry, 2 end the program.
    virtual qint16 DecideReconexion(long numero, qint16& contador, const QString& rutina);
    // Runs a SQL Server script on Oracle one statement at a time.
    virtual void EjecutaScriptOracle(QString& script, long& registros);
    // Runs a prepared text on gCnn; LRCS, when given, takes what it returns.
    virtual void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS);

    // [0] AbrirRecordset's silent reconnects, [1] AsegurarConexion's, [2] the
    // reconnect question is on screen.
    qint16 EstadoReconexion[3] = {0, 0, 0};

private:
    bool PasoDialogoConexion();
    QString TextoErrorConexion() const;
    bool EsOracle() const;
};

// A shared instance: created on first use, released on request (Set ... =
// Nothing) and created again when used after that. Tests install doubles.
class InstanciaDB {
public:
    DB_Dll* operator->() { return &instancia(); }
    DB_Dll& operator*() { return instancia(); }
    DB_Dll& instancia();
    void Libera();
    bool Creada() const { return objeto_ != nullptr; }
    // Puts `otra` in place of the current instance (tests).
    void Instala(std::unique_ptr<DB_Dll> otra);

private:
    std::unique_ptr<DB_Dll> objeto_;
};

extern InstanciaDB gDB;          // the main company database
extern InstanciaDB gDBConsultas; // the lookup list's own connection
extern InstanciaDB gDBRemota;    // a point of sale's database
extern InstanciaDB gDBQZ;        // the statistics database
extern InstanciaDB gDBGrupo;     // the business group's server

// Releases the five shared instances (tests, and the end of the program).
void LiberaInstanciasDB();

// The preloaded "SS_CONFIDENCIALIDAD" setting: restricted views apply to the
// journal table too. Read by the SQL rewriting.
extern bool gConfidencialidad;

// Ends the program at once (a refused reconnect). Tests install a double.
void TerminaPrograma();
std::function<void()> EstableceFinPrograma(std::function<void()> fin);
