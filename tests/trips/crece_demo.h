#pragma once
// Grows a demo database to many documents waiting for delivery: the demo's
// waiting documents are copied, each copy with branch 0009 and a number of
// its own, into every table that names a document by TC and IDCOMPROBANTE or
// by TC, SUCURSAL, NUMERO and LETRA (trip links and the action log are left
// out). Runs on an open SQLite connection with the SQL Server functions and
// collation registered (or on a file, CreceArchivo); used by the trip
// save's tests and bench_viaje.

#include "platform/sql/traductor.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <utility>
#include <sqlite3.h>
#include <vector>

namespace crece_demo {

inline void Ejecuta(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw std::runtime_error((q.lastError().text() + QStringLiteral("\n") + sql).toStdString());
}

// Adds copies until `cantidad` documents wait; returns how many the demo
// had.
inline int Crece(QSqlDatabase& db, int cantidad)
{
    Ejecuta(db, QStringLiteral("BEGIN"));
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT TC, IDCOMPROBANTE FROM V_MV_CPTE WHERE IDREPARTO = -1 AND IFNULL(ANULADA, 0) = 0"));
    std::vector<std::pair<QString, QString>> modelos;
    while (q.next())
        modelos.emplace_back(q.value(0).toString(), q.value(1).toString());
    const int pendientes = int(modelos.size());
    if (modelos.empty())
        throw std::runtime_error("the demo has no waiting documents");

    struct Tabla {
        QString nombre;
        QStringList columnas;  // every column but an integer identity
        bool porId = false;    // TC and IDCOMPROBANTE; else TC, SUCURSAL, NUMERO, LETRA
    };
    std::vector<Tabla> tablas;
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    QStringList nombres;
    while (q.next())
        nombres << q.value(0).toString();
    for (const QString& nombre : nombres) {
        const QString mayus = nombre.toUpper();
        if (mayus == QLatin1String("MV_APLICACION") || mayus == QLatin1String("MV_VIAJES")
            || mayus == QLatin1String("V_MV_CPTEACCIONES"))
            continue;
        QSqlQuery c(db);
        c.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(nombre));
        Tabla t;
        t.nombre = nombre;
        QSet<QString> tiene;
        while (c.next()) {
            const QString col = c.value(1).toString();
            const bool identidad =
                c.value(5).toInt() == 1 && c.value(2).toString().toUpper() == QLatin1String("INTEGER");
            tiene.insert(col.toUpper());
            if (!identidad)
                t.columnas << col;
        }
        if (!tiene.contains(QStringLiteral("TC")))
            continue;
        t.porId = tiene.contains(QStringLiteral("IDCOMPROBANTE"));
        const bool porPartes = tiene.contains(QStringLiteral("SUCURSAL")) && tiene.contains(QStringLiteral("NUMERO"))
                               && tiene.contains(QStringLiteral("LETRA"));
        if (!t.porId && !porPartes)
            continue;
        tablas.push_back(t);
    }

    // Which copy each new number is: one statement per table copies them all.
    Ejecuta(db, QStringLiteral("CREATE TEMP TABLE MAPA_COPIAS (TC TEXT, ORIGEN TEXT, NUMERO TEXT, NUEVO TEXT)"));
    QStringList mapa;
    long siguiente = 1;
    for (int hechos = pendientes; hechos < cantidad; ++hechos) {
        const auto& [tc, id] = modelos[size_t(hechos) % modelos.size()];
        const QString numero = QStringLiteral("%1").arg(siguiente++, 8, 10, QLatin1Char('0'));
        mapa << QStringLiteral("('%1', '%2', '%3', '%4')").arg(tc, id, numero, QStringLiteral("0009") + numero + id.mid(12, 1));
        if (mapa.size() == 500 || hechos + 1 == cantidad) {
            Ejecuta(db, QStringLiteral("INSERT INTO MAPA_COPIAS VALUES ") + mapa.join(QLatin1Char(',')));
            mapa.clear();
        }
    }
    for (const Tabla& t : tablas) {
        QStringList lista;
        QStringList valores;
        for (const QString& col : t.columnas) {
            const QString m = col.toUpper();
            lista << QStringLiteral("\"%1\"").arg(col);
            if (m == QLatin1String("IDCOMPROBANTE"))
                valores << QStringLiteral("M.NUEVO");
            else if (m == QLatin1String("SUCURSAL"))
                valores << QStringLiteral("'0009'");
            else if (m == QLatin1String("NUMERO"))
                valores << QStringLiteral("M.NUMERO");
            else
                valores << QStringLiteral("T.\"%1\"").arg(col);
        }
        const QString junta = t.porId ? QStringLiteral("T.TC = M.TC AND T.IDCOMPROBANTE = M.ORIGEN")
                                      : QStringLiteral("T.TC = M.TC AND T.SUCURSAL = substr(M.ORIGEN, 1, 4) AND "
                                                       "T.NUMERO = substr(M.ORIGEN, 5, 8) AND T.LETRA = substr(M.ORIGEN, 13, 1)");
        Ejecuta(db, QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %3 FROM MAPA_COPIAS M JOIN \"%1\" T ON %4 ORDER BY M.rowid, T.rowid")
                        .arg(t.nombre, lista.join(QLatin1Char(',')), valores.join(QLatin1Char(',')), junta));
    }
    Ejecuta(db, QStringLiteral("DROP TABLE MAPA_COPIAS"));
    Ejecuta(db, QStringLiteral("COMMIT"));
    return pendientes;
}

// The SQLite handle under a Qt connection.
inline sqlite3* Manejador(QSqlDatabase& db)
{
    const QVariant h = db.driver()->handle();
    return *static_cast<sqlite3* const*>(h.constData());
}

// Grows the database in file `ruta` through a connection of its own.
inline int CreceArchivo(const QString& ruta, int cantidad)
{
    const QString nombre = QStringLiteral("crece_demo");
    int pendientes = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(ruta);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        sqlsrv::RegistraEnSqlite(Manejador(db));
        pendientes = Crece(db, cantidad);
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return pendientes;
}

} // namespace crece_demo
