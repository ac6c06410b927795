#pragma once
// A fresh embedded database for one test: a copy of the template the build
// made from db/ (schema only, or schema and demo data) as <nombre>.db in the
// test's program folder (REPARTO_HOME), opened as the program opens it,
// removed at the end.

#include "platform/ado/connection.h"
#include "platform/vb/variant.h"

#include <QString>
#include <QStringList>

class BasePrueba {
public:
    enum class Datos { Vacia, Demo };

    explicit BasePrueba(Datos datos = Datos::Vacia, const QString& nombre = QStringLiteral("PRUEBA"));
    ~BasePrueba();
    BasePrueba(const BasePrueba&) = delete;
    BasePrueba& operator=(const BasePrueba&) = delete;

    QString nombre() const { return nombre_; }
    QString ruta() const { return ruta_; }
    // The connection string the data layer builds for server SQLITE.
    QString cadenaConexion() const;
    // A connection open on the database.
    ado::Connection& conexion() { return cnn_; }

    // Runs fixture SQL (SQL Server dialect); a failure fails the test and raises.
    void ejecuta(const QString& sql);
    // An application user of system VEXA, not administrator, with `clave`
    // enciphered as the sign-in reads it.
    void agregaUsuario(const QString& nombre, const QString& clave);
    // Every row of the query's results, each as reparto-bd prints it
    // (tab-separated, NULL, ISO dates, "." decimals).
    QStringList filas(const QString& consulta);
    // The first column of the first row; Empty when there is no row.
    vb::Variant valor(const QString& consulta);

private:
    QString nombre_;
    QString ruta_;
    ado::Connection cnn_;
};

// The native number of the error a statement raised on `cnn`; 0 when it ran.
long Nativo(ado::Connection& cnn, const QString& sql, long* filas = nullptr);

// The rows of `consulta` on the file `ruta` as SQLite itself holds them,
// read without any of this system's functions: each value as "type:value"
// (reals with four decimals), joined by "|"; SQLite's message when it
// cannot run it.
QStringList FilasCrudas(const QString& ruta, const QString& consulta);
