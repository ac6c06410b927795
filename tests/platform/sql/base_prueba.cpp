#include "base_prueba.h"

#include "platform/vb/error.h"

namespace prueba {

BaseSqlite::BaseSqlite()
{
    sqlite3_open(":memory:", &db);
    sqlsrv::RegistraEnSqlite(db);
}

BaseSqlite::~BaseSqlite() { sqlite3_close(db); }

QStringList BaseSqlite::EjecutaSqlite(const QString& sql)
{
    QStringList filas;
    conDatos_ = false;
    const QByteArray u = sql.toUtf8();
    const char* resto = u.constData();
    while (resto && *resto) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, resto, -1, &st, &resto) != SQLITE_OK)
            throw vb::ErrorVB(-1, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" en: ") + sql);
        if (!st)
            break;
        QStringList estas;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList valores;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_NULL: valores << QStringLiteral("NULL"); break;
                case SQLITE_FLOAT: valores << QString::number(sqlite3_column_double(st, c), 'g', 15); break;
                default: valores << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
                }
            }
            estas << valores.join(QLatin1Char('|'));
        }
        const bool datos = sqlite3_column_count(st) > 0;
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw vb::ErrorVB(-1, QString::fromUtf8(sqlite3_errmsg(db)));
        if (datos) {
            filas = estas;
            conDatos_ = true;
        }
    }
    return filas;
}

void BaseSqlite::Corre(const std::vector<sqlsrv::Paso>& pasos, QStringList& filas)
{
    using T = sqlsrv::Paso::Tipo;
    for (const sqlsrv::Paso& p : pasos) {
        switch (p.tipo) {
        case T::Sentencia: {
            QStringList f = EjecutaSqlite(p.sql);
            if (conDatos_)
                filas = f;
            break;
        }
        case T::Inicia: EjecutaSqlite(QStringLiteral("BEGIN")); break;
        case T::Confirma: EjecutaSqlite(QStringLiteral("COMMIT")); break;
        case T::Deshace: EjecutaSqlite(QStringLiteral("ROLLBACK")); break;
        case T::Llama:
            // Procedures are run by the ADO layer, which binds their arguments.
            throw vb::ErrorVB(-1, QStringLiteral("EXEC %1 needs the ADO layer").arg(p.sql));
        case T::Unidad:
            // The index carried over and the undoing of a failure are the ADO layer's.
            Corre(p.entonces, filas);
            break;
        case T::Dinamica:
            for (const QString& sentencia : EjecutaSqlite(p.sql))
                EjecutaSqlite(sentencia);
            break;
        case T::Si: {
            const QStringList f = EjecutaSqlite(p.sql);
            Corre(!f.isEmpty() && f[0] == QLatin1String("1") ? p.entonces : p.sino, filas);
            break;
        }
        }
    }
}

QStringList BaseSqlite::Ejecuta(const QString& tsql)
{
    QStringList filas;
    Corre(sqlsrv::Traduce(tsql).pasos, filas);
    return filas;
}

QString BaseSqlite::Valor(const QString& tsql)
{
    const QStringList f = Ejecuta(tsql);
    return f.isEmpty() ? QStringLiteral("(sin filas)") : f[0].section(QLatin1Char('|'), 0, 0);
}

}  // namespace prueba
