#pragma once
// Every statement the program runs, captured while a test asks for it, and
// the query plans among them that reach a table growing with the business
// without an index: a statement run once per document must cost the same
// whatever the size of the database and of its history.

#include "crece_demo.h"
#include "platform/sql/traductor.h"
#include "support/traza_de_sentencias.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <sqlite3.h>

namespace planes_consulta {

using traza_de_sentencias::capturadas;
using traza_de_sentencias::capturando;

inline const bool registrado = traza_de_sentencias::TrazaCadaConexion<traza_de_sentencias::Captura>();

// The tables that grow with the business: documents, their lines, stock,
// balances, reservations, links, trips, the action log and the articles
// (each line looks its article up, by code as typed or trimmed).
inline const QStringList kCrecen = {
    QStringLiteral("V_MA_ARTICULOS"),
    QStringLiteral("V_MV_CPTE"), QStringLiteral("V_MV_CPTEINSUMOS"), QStringLiteral("V_MV_CPTETAREAS"),
    QStringLiteral("V_MV_CPTE_Observ"), QStringLiteral("V_MV_CPTETERCEROS"),
    QStringLiteral("V_MV_CPTE_ELECTRONICOS"), QStringLiteral("V_MV_STOCK"),
    QStringLiteral("VE_CPTES_SALDOS_TODOS"), QStringLiteral("V_MV_RESERVAS"),
    QStringLiteral("V_MV_FALTANTES"), QStringLiteral("MV_APLICACION"), QStringLiteral("MV_VIAJES"),
    QStringLiteral("V_MV_CPTEACCIONES"), QStringLiteral("MV_ASIENTOS"), QStringLiteral("MV_ASIENTOSCCOSTO"),
    QStringLiteral("C_MV_CPTE"), QStringLiteral("C_MV_CPTEINSUMOS"), QStringLiteral("CO_CPTES_SALDOS_TODOS"),
};

// The statement with its literals taken out, to tell one statement's runs.
inline QString Forma(const QString& sql)
{
    static const QRegularExpression literales(QStringLiteral("'(?:[^']|'')*'|\\b\\d+(?:\\.\\d+)?\\b"));
    return QString(sql).replace(literales, QStringLiteral("?")).simplified();
}

// Each offending plan line of `sentencias` with its statement, read on the
// database in file `ruta`: a growing table read whole, or through an index
// by its document type alone (every document of a type, every trip link).
inline QStringList Recorridos(const QString& ruta, const QStringList& sentencias)
{
    QStringList fallas;
    const QString nombre = QStringLiteral("planes");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(ruta);
        if (!db.open())
            return {QStringLiteral("no se abre ") + ruta};
        sqlsrv::RegistraEnSqlite(crece_demo::Manejador(db));
        static const QRegularExpression porTipo(
            QStringLiteral("^SEARCH (\\S+)(?: AS \\S+)? USING (?:COVERING )?INDEX \\S+ \\((?:TC|TCO_ORIGEN)=\\?\\)$"),
            QRegularExpression::CaseInsensitiveOption);
        QSet<QString> vistas;
        for (const QString& sql : sentencias) {
            const QString forma = Forma(sql);
            if (vistas.contains(forma))
                continue;
            vistas.insert(forma);
            const QString inicio = sql.trimmed().left(6).toUpper();
            if (inicio == QLatin1String("BEGIN") || inicio == QLatin1String("COMMIT") || inicio.startsWith(QLatin1String("SAVEPO"))
                || inicio.startsWith(QLatin1String("RELEAS")) || inicio.startsWith(QLatin1String("ROLLBA")))
                continue;
            // The first rows of a table, whatever it holds, read no more.
            static const QRegularExpression primeras(QStringLiteral("^SELECT [^']* FROM \\w+ LIMIT \\d+$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            if (primeras.match(sql.simplified()).hasMatch())
                continue;
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("EXPLAIN QUERY PLAN ") + sql))
                continue;  // a temporary object of the program's own connection
            while (q.next()) {
                const QString detalle = q.value(3).toString();
                QString nombreTabla;
                if (detalle.startsWith(QLatin1String("SCAN ")))
                    nombreTabla = detalle.mid(5).section(QLatin1Char(' '), 0, 0);
                else if (const auto m = porTipo.match(detalle); m.hasMatch())
                    nombreTabla = m.captured(1);
                else
                    continue;
                // Aliases name their table in the statement: "FROM T A", "T AS A".
                QString tabla = nombreTabla;
                if (!kCrecen.contains(nombreTabla, Qt::CaseInsensitive)) {
                    const QRegularExpression alias(QStringLiteral("\\b(\\w+)\\s+(?:AS\\s+)?")
                                                       + QRegularExpression::escape(nombreTabla) + QStringLiteral("\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
                    auto m = alias.globalMatch(sql);
                    while (m.hasNext()) {
                        const QString antes = m.next().captured(1);
                        if (kCrecen.contains(antes, Qt::CaseInsensitive))
                            tabla = antes;
                    }
                }
                if (kCrecen.contains(tabla, Qt::CaseInsensitive))
                    fallas << detalle + QStringLiteral("  <-  ") + sql.left(400);
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return fallas;
}

} // namespace planes_consulta
