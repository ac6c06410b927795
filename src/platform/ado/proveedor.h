#pragma once
// Inside of the ADO layer: what a provider (SQLite, ODBC) gives the
// Connection and Recordset objects. Not for use outside src/platform/ado.

#include "platform/ado/connection.h"
#include "platform/ado/constantes.h"
#include "platform/ado/error.h"
#include "platform/sql/traductor.h"
#include "platform/vb/variant.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ado::detalle {

// One column of a result.
struct Columna {
    QString nombre;
    DataTypeEnum tipo = adVarChar;
    long tamano = 0;        // DefinedSize
    QString tablaBase;      // table the column is read from, when known
    QString columnaBase;    // its name in that table
};

// A result read whole into memory.
struct Resultado {
    std::vector<Columna> columnas;
    std::vector<std::vector<vb::Variant>> filas;
};

// A failure reported by the database: raised as vb::ErrorVB with `numero`
// after the connection's Errors take `entradas`.
struct Falla {
    std::vector<Error> entradas;
};

// The parts of a connection string, keys upper-cased and trimmed.
struct CadenaConexion {
    QHash<QString, QString> valores;
    QString valor(const QString& clave) const { return valores.value(clave.toUpper()); }
    bool tiene(const QString& clave) const { return valores.contains(clave.toUpper()); }
    static CadenaConexion Lee(const QString& texto);
};

using AlResultado = std::function<void(Resultado&&)>;

class Proveedor {
public:
    virtual ~Proveedor() = default;

    // Opens; throws Falla.
    virtual void abre(const CadenaConexion& cadena, const QString& usuario,
                      const QString& clave, long segundosConexion) = 0;
    virtual void cierra() = 0;
    virtual void tiempoComando(long segundos) = 0;

    // Runs a batch; every result with columns goes to alResultado in order.
    // Returns the number of rows the statements changed. Throws Falla.
    virtual long ejecuta(const QString& texto, const AlResultado& alResultado) = 0;
    // Calls a stored procedure with its arguments (by name, or by position
    // when the name is empty); results as for ejecuta. Throws Falla.
    virtual long llama(const QString& procedimiento, const std::vector<sqlsrv::Argumento>& argumentos,
                       const AlResultado& alResultado) = 0;
    // Runs one statement of our own with bound values (row updates).
    virtual long ejecutaConValores(const QString& sql, const std::vector<vb::Variant>& valores) = 0;
    // What stands for a value such a statement writes into a column of ADO
    // type `tipo`: "?" where the database itself converts the value bound
    // as SQL Server converts it into the column.
    virtual QString marcaDeValor(DataTypeEnum /*tipo*/) const { return QStringLiteral("?"); }
    // The row that the last ejecutaConValores wrote into `tabla`, when it
    // wrote one row there: its `columnas` as the table now holds them (the
    // database may have converted what was given). Nothing when the provider
    // cannot tell.
    virtual std::optional<std::vector<vb::Variant>> filaEscrita(const QString& /*tabla*/, const QStringList& /*columnas*/)
    {
        return std::nullopt;
    }
    // Identity given to the last inserted row, Null when unknown.
    virtual vb::Variant ultimaIdentidad() = 0;

    // What has been written so far (Connection::EscriturasHastaAhora);
    // nothing when the provider cannot tell.
    virtual std::optional<Escrituras> escrituras() { return std::nullopt; }

    virtual long iniciaTransaccion() = 0;
    virtual void confirmaTransaccion() = 0;
    virtual void deshaceTransaccion() = 0;

    // Schema: tables and views (name, "TABLE" or "VIEW"), columns of one table.
    virtual std::vector<std::pair<QString, QString>> tablas() = 0;
    virtual std::vector<Columna> columnas(const QString& tabla) = 0;
    // Columns of the table's primary key, empty when it has none.
    virtual QStringList clavePrimaria(const QString& tabla) = 0;
    // Name of the column the database numbers itself, empty when none.
    virtual QString columnaIdentidad(const QString& tabla) = 0;
};

std::unique_ptr<Proveedor> CreaProveedorSqlite();
std::unique_ptr<Proveedor> CreaProveedorOdbc();

// Builds a Falla of one entry (two for a failed statement that SQL Server
// ends with "The statement has been terminated.").
Falla FallaDe(long numero, long nativo, const QString& estado, const QString& descripcion,
              const QString& fuente);
// ADO number of a native error of SQL Server.
long NumeroAdoDe(long nativo);

} // namespace ado::detalle
