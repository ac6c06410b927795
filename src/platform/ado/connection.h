#pragma once
// ado::Connection: ADO's Connection object over Qt SQL.
//
// The provider follows the connection string:
//   Server=SQLITE (any case) ............ the embedded database: the file
//        <Database>.db in the program folder (REPARTO_HOME, else the
//        executable's folder), or the file named by "Data Source"; every
//        text is translated from SQL Server's dialect before it runs;
//   Provider=SQLOLEDB ................... SQL Server through ODBC (QODBC),
//        with the driver named by ConfiguracionOdbc; texts go unchanged;
//   Provider=OraOLEDB.Oracle.1 .......... Oracle through ODBC;
//   Driver=... or DSN=... ............... any ODBC data source, unchanged.
//
// Connection is a handle: copies share one connection, as VB object
// references do. Failures raise vb::ErrorVB with ADO's numbers; a failure the
// database reports also fills Errors (native number, SQL state, description).

#include "platform/ado/constantes.h"
#include "platform/ado/error.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace ado {

class Recordset;
namespace detalle { struct ConexionImpl; }

// ODBC drivers for the server providers; the start-up code may change them.
struct ConfiguracionOdbc {
    QString controladorSqlServer = QStringLiteral("FreeTDS");
    QString controladorOracle = QStringLiteral("Oracle");
};
ConfiguracionOdbc& Odbc();

// How much has been written to the database, as a connection sees it:
// equal readings on one connection mean that nothing was written between
// them, neither by this connection nor by any other.
struct Escrituras {
    qint64 apertura = 0;  // which opening of the connection
    qint64 deOtras = 0;   // commits of other connections seen
    qint64 propias = 0;   // rows this connection has written
    bool operator==(const Escrituras&) const = default;
};

class Connection {
public:
    Connection();  // a new, closed connection

    QString ConnectionString() const;
    void setConnectionString(const QString& texto);
    long ConnectionTimeout() const;
    void setConnectionTimeout(long segundos);
    long CommandTimeout() const;
    void setCommandTimeout(long segundos);
    CursorLocationEnum CursorLocation() const;
    void setCursorLocation(long ubicacion);
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString& nombre);
    long IsolationLevel() const;
    void setIsolationLevel(long nivel);
    ObjectStateEnum State() const;

    // Opens with the given string (or the ConnectionString property). A
    // "Connect Timeout=" in the string sets ConnectionTimeout. Raises 3705
    // when already open; a refused open raises E_FAIL and fills Errors.
    void Open(const QString& connectionString = {}, const QString& userId = {},
              const QString& password = {}, long options = -1);
    // Raises 3704 when closed.
    void Close();

    // Runs a statement or a batch. Returns the first result that has rows
    // (its NextRecordset gives the others); a closed Recordset when none.
    Recordset Execute(const QString& texto, long* recordsAffected = nullptr, long options = -1);
    // The same, handing every result to `alResultado` as it is read; a
    // failure raises after the results of the statements before it.
    long EjecutaCadaResultado(const QString& texto, const std::function<void(Recordset&)>& alResultado);

    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // What has been written so far; read inside a transaction that writes,
    // it is what that transaction builds on. Nothing when the database
    // cannot tell (the servers reached through ODBC).
    std::optional<Escrituras> EscriturasHastaAhora();

    // adSchemaTables (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE) and
    // adSchemaColumns (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
    // ORDINAL_POSITION, IS_NULLABLE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH),
    // restricted by catalog, schema, table and column (an empty text is "any").
    Recordset OpenSchema(long schema, const QStringList& restricciones = {});

    ado::Errors& Errors();
    const ado::Errors& Errors() const;

    bool operator==(const Connection& otra) const { return impl_ == otra.impl_; }

    // Inside of the layer.
    const std::shared_ptr<detalle::ConexionImpl>& impl() const { return impl_; }

private:
    std::shared_ptr<detalle::ConexionImpl> impl_;
};

} // namespace ado
