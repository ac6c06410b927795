#pragma once
// A value written into a typed column by every path that can carry it:
// INSERT VALUES bound, VALUES kept as text, INSERT ... SELECT and UPDATE.
// What each stored is read back with plain SQLite.

#include "support/base_prueba.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <span>

namespace prueba {

struct ValorTipado {
    const char* columna;
    const char* literal;
    long error;           // SQL Server's number, 0 when it stores the value
    const char* guardado; // as SQLite holds it, when stored
};

// Table Z (key column k) made by `creacion`; each value by each path.
inline void CompruebaCadaCamino(const char* creacion, std::span<const ValorTipado> valores)
{
    BasePrueba base;
    base.ejecuta(QString::fromUtf8(creacion));
    int k = 0;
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
            EXPECT_EQ(error, v.error) << sql.toStdString();
            const QStringList leido = FilasCrudas(base.ruta(), QStringLiteral("SELECT %1 FROM Z WHERE k = %2").arg(col).arg(k));
            const QStringList esperado = v.error ? (camino.startsWith(QLatin1String("INSERT INTO Z (k) VALUES"))
                                                        ? QStringList{QStringLiteral("null:")}
                                                        : QStringList{})
                                                 : QStringList{QString::fromUtf8(v.guardado)};
            EXPECT_EQ(leido.join(u';').toStdString(), esperado.join(u';').toStdString()) << sql.toStdString();
        }
    }
}

} // namespace prueba
