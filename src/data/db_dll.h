#pragma once
// DB_Dll: the data-access class. One instance stands for one database
// connection: it keeps the connection's parameters in public variables,
// opens it, and runs the program's queries and statements. Five shared
// instances exist (gDB, gDBConsultas, gDBRemota, gDBQZ, gDBGrupo).

#include "platform/ado/connection.h"
#include "platform/vexanor/cls_dialogos.h"
#include "platform/vexanor/texto_sql.h"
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
    // A database the installation may not have (the statistics one): a
    // connection to it never opened is no lost connection, so a read is
    // refused without the question of reconnecting or closing the program.
    bool Opcional = false;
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
    // False (with a message when `avisar`) when server, database, login or
    // password holds a character that would break out of its value.
    bool TextosConexionValidos(bool avisar) const;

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
    // Opens LRCS on the query as AbrirRecordset does, lost connection
    // included, except that a statement the database refuses shows no box:
    // its words go to the error log and `rechazo` receives the error.
    // False when refused (LRCS is then closed).
    bool AbrirRecordsetSinAviso(QString& SentenciaSQL, ado::Recordset& LRCS, vb::ErrorVB& rechazo);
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

    // --- SQL literals, lookups and schema probes ------------------------------
    // One value as an SQL literal by type code: "@" a number with a decimal
    // point (Null reads 0), "'" between apostrophes with every apostrophe
    // doubled (Null gives NULL), any other code the value's text bare. A text
    // from TextoSQL is already escaped and is not escaped again.
    vb::Variant SQLValue(const vb::Variant& valor, const QString& Tipo = QStringLiteral("'")) const;
    vb::Variant SQLValue(const TextoSQLSeguro& valor, const QString& Tipo = QStringLiteral("'")) const;
    vb::Variant SQLValue2(const vb::Variant& valor, const QString& Tipo = QStringLiteral("'")) const;
    vb::Variant SQLValue2(const TextoSQLSeguro& valor, const QString& Tipo = QStringLiteral("'")) const;
    // Classes of ADO field type codes, and the quote a field of the type needs.
    bool adodate(const vb::Variant& Qtype) const;
    bool ADOText(const vb::Variant& Qtype) const;
    bool ADONumeric(const vb::Variant& Qtype) const;
    bool ADOCurrency(const vb::Variant& Qtype) const;
    bool ADOBoolean(const vb::Variant& Qtype) const;
    QString ADOComilla(const vb::Variant& Qtype) const;
    // Object names taken apart: owner or object of "owner.object" (a name
    // with two dots loses its first part, also in the caller's variable),
    // brackets around a name with blanks, the name before " -> label", the
    // name without brackets, without its first part, a path's folder.
    QString stSTF(QString& rsName, qint16 rnPart) const;
    QString AddBrackets(const QString& rObjName) const;
    QString StripConnect(const QString& rsTblName) const;
    QString StripBrackets(const QString& rsObjName) const;
    QString StripOwner(QString& rsTblName) const;
    QString StripFileName(const QString& rsFileName) const;

    // Whether a row of `Tabla` has `Campo` equal to `ValorBuscado` (or meets
    // `Condicion`). With LRCS, the recordset is left open on the row found.
    // A text from TextoSQL is taken as already escaped.
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                       const vb::Variant& Tipodato = 8, const QString& Condicion = {},
                       bool SoloLectura = true);
    bool ExisteEnTabla(const QString& Tabla, const TextoSQLSeguro& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                       const vb::Variant& Tipodato = 8, const QString& Condicion = {},
                       bool SoloLectura = true);
    // The same on gDB's connection, comparing the column untrimmed.
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                         const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                         const vb::Variant& Tipodato = 8, const QString& Condicion = {},
                         bool SoloLectura = false);
    bool ExisteEnTablaST(const QString& Tabla, const TextoSQLSeguro& ValorBuscado,
                         const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                         const vb::Variant& Tipodato = 8, const QString& Condicion = {},
                         bool SoloLectura = false);
    vb::Variant DatosTabla(const QString& Tabla, const TextoSQLSeguro& ValorBuscado,
                           const QString& CampoDevuelto, const QString& Campo = QStringLiteral("Codigo"),
                           vb::Variant Tipodato = 8, const QString& Condicion = {}, bool UsaTrim = true,
                           bool IgnoraError = false);
    // Highest and lowest value of a column. BuscaMaximo on V_MA_ARTICULOS
    // leaves out codes that begin with 0, extending `Condicion`.
    vb::Variant BuscaMaximo(const QString& QueTabla, const QString& QueCampo,
                            const vb::Variant& Tipo = {}, vb::Variant* Condicion = nullptr);
    vb::Variant BuscaMinimo(const QString& QueTabla, const QString& QueCampo,
                            const vb::Variant& Tipo = {}, const vb::Variant& Condicion = {});
    vb::Variant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                                  const vb::Variant& Tipo = {}, const QString& Condicion = {});
    // Kept for the callers; they do nothing.
    void QConsulta(const vb::Variant& TB, const vb::Variant& Rsp, const vb::Variant& Cl1,
                   const vb::Variant& Cl2, const vb::Variant& CmpDisplay, const vb::Variant& SQLWHERE);
    void QGridConsulta(const vb::Variant& Sentencia, const vb::Variant& CampoDevuelto1,
                       const vb::Variant& gCnnString, const vb::Variant& CampoDevuelto2,
                       const vb::Variant& CampoDevuelto3);

    // Whether `Tabla` has the column (any letter case; always true on Oracle).
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    // Adds the column: `Tipo` is its SQL type, `ValorDefault` an optional default.
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const vb::Variant& ValorDefault = {});
    // Adds the column when the table exists, lacks it and `Agregar` is set.
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                    bool PermiteNulos, const vb::Variant& ValorDefault = {});

protected:
    // What a failed read does next: 0 handle normally, 1 retry, 2 end the program.
    virtual qint16 DecideReconexion(long numero, qint16& contador, const QString& rutina);
    // Shows the reconnect window and tries series of attempts (the first of
    // `intentos`, then of 10) until the connection is back or the operator
    // closes the system. True when one of its attempts reconnected.
    virtual bool ReconectarConVentana(qint16 intentos, const QString& texto);
    // Runs a SQL Server script on Oracle one statement at a time.
    virtual void EjecutaScriptOracle(QString& script, long& registros);
    // Blanks a statement Oracle cannot run; returns the text.
    QString QuitaSentenciasNoSoportadas(QString& sentencia);
    // Runs a prepared text on gCnn; LRCS, when given, takes what it returns.
    virtual void EjecutaEnConexion(const QString& texto, long& registros, ado::Recordset* LRCS);

    // [0] AbrirRecordset's silent reconnects, [1] AsegurarConexion's, [2] the
    // reconnect question is on screen.
    qint16 EstadoReconexion[3] = {0, 0, 0};
    // The connection has been open in this process (see Opcional).
    bool ConectadaAlgunaVez = false;

private:
    // Set while AbrirRecordsetSinAviso runs: where a refusal goes instead of a box.
    vb::ErrorVB* rechazoSinAviso_ = nullptr;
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

// Ends the program at once (a refused reconnect) with `estado` as its exit
// status: 0 when it ends as the operator asked, kSalidaConFalla when it
// cannot go on (a damaged database, a sign-in that could not be recorded),
// so that a script or service that started it sees the failure. Tests
// install a double.
inline constexpr int kSalidaConFalla = 1;
void TerminaPrograma(int estado = 0);
std::function<void(int estado)> EstableceFinPrograma(std::function<void(int estado)> fin);
