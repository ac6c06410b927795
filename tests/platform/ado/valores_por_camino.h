#pragma once
// A value written into a typed column by every path that can carry it:
// INSERT VALUES bound, VALUES kept as text, INSERT ... SELECT and UPDATE.
// What each stored is read back with plain SQLite.

#include "platform/sql/traductor.h"
#include "support/base_prueba.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <span>
#include <sqlite3.h>

namespace prueba {

struct ValorTipado {
    const char* columna;
    const char* literal;
    long error;           // SQL Server's number, 0 when it stores the value
    const char* guardado; // as SQLite holds it, when stored
};

// SQL run on the file with plain SQLite and this system's functions.
inline void EjecutaCrudo(const QString& ruta, const QString& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlsrv::RegistraEnSqlite(db);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Each value by each path into table Z (key column k) of `base`, keys
// numbered on from `k`; `forma` names the table's form in messages.
inline void CompruebaCaminosEn(BasePrueba& base, std::span<const ValorTipado> valores, int& k, const char* forma = "")
{
    for (const ValorTipado& v : valores) {
        const QString col = QString::fromUtf8(v.columna), lit = QString::fromUtf8(v.literal);
        const QStringList caminos = {
            QStringLiteral("INSERT INTO Z (k, %1) VALUES (%3, %2)"),
            // A subquery keeps the data layer from binding the values.
            QStringLiteral("INSERT INTO Z (k, %1) VALUES ((SELECT %3), %2)"),
            QStringLiteral("INSERT INTO Z (k, %1) SELECT %3, %2"),
            QStringLiteral("INSERT INTO Z (k) VALUES (%3)\nUPDATE Z SET %1 = %2 WHERE k = %3"),
        };
        for (const QString& camino : caminos) {
            ++k;
            const QString sql = camino.arg(col, lit).arg(k);
            long error = 0;
            for (const QString& s : sql.split(QLatin1Char('\n')))
                if ((error = Nativo(base.conexion(), s)) != 0)
                    break;
            EXPECT_EQ(error, v.error) << forma << " " << sql.toStdString();
            const QStringList leido = FilasCrudas(base.ruta(), QStringLiteral("SELECT %1 FROM Z WHERE k = %2").arg(col).arg(k));
            const QStringList esperado = v.error ? (camino.startsWith(QLatin1String("INSERT INTO Z (k) VALUES"))
                                                        ? QStringList{QStringLiteral("null:")}
                                                        : QStringList{})
                                                 : QStringList{QString::fromUtf8(v.guardado)};
            EXPECT_EQ(leido.join(u';').toStdString(), esperado.join(u';').toStdString()) << forma << " " << sql.toStdString();
        }
    }
}

// Table Z (key column k) made by `creacion`; each value by each path.
inline void CompruebaCadaCamino(const char* creacion, std::span<const ValorTipado> valores)
{
    BasePrueba base;
    base.ejecuta(QString::fromUtf8(creacion));
    int k = 0;
    CompruebaCaminosEn(base, valores, k);
}

} // namespace prueba
