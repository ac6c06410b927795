// The embedded provider's results: each column's ADO type from its declared
// type (or its values), and each value read as the Variant SQL Server's
// driver would give.

#include "platform/ado/proveedor_sqlite.h"

#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/sql/traductor.h"
#include "platform/vb/fechas.h"

#include <QRegularExpression>
#include <algorithm>

namespace ado::detalle {

namespace {

// A value of an expression (no declared type) that is a date in the form
// the database writes dates: "yyyy-mm-dd hh:mm:ss[.fff]" or "yyyy-mm-dd".
std::optional<vb::Variant> LeeFecha(const QString& t)
{
    if (t.size() < 10 || t.size() > 23 || !t[0].isDigit() || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return std::nullopt;
    if (t.size() != 10 && t.size() != 19 && t.size() != 23)
        return std::nullopt;
    const QDateTime dt = sqlsrv::LeeFechaSqlite(t);
    if (!dt.isValid())
        return std::nullopt;
    return dt.time() == QTime(0, 0) ? vb::Variant(dt.date()) : vb::Variant::Fecha(vb::SerialConMilis(dt));
}

// An INSERT, UPDATE or DELETE: its rows are the ones reported as affected.
bool EsEscritura(sqlite3_stmt* st)
{
    if (sqlite3_stmt_readonly(st))
        return false;
    const char* p = sqlite3_sql(st);
    if (!p)
        return false;
    while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r' || *p == '(')
        ++p;
    for (const char* palabra : {"INSERT", "UPDATE", "DELETE", "REPLACE", "WITH"})
        if (qstrnicmp(p, palabra, uint(qstrlen(palabra))) == 0)
            return true;
    return false;
}

// ALTER TABLE: SQLite's ADD COLUMN of a column with a check reads the rows
// already there through a query of its own, whose column is no result.
bool EsAlteracion(sqlite3_stmt* st)
{
    const char* p = sqlite3_sql(st);
    if (!p)
        return false;
    while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r')
        ++p;
    return qstrnicmp(p, "ALTER", 5) == 0;
}

vb::Variant ValorDe(sqlite3_stmt* st, int i, DataTypeEnum tipo)
{
    const int clase = sqlite3_column_type(st, i);
    if (clase == SQLITE_NULL)
        return vb::Variant::Null();
    if (clase == SQLITE_BLOB || tipo == adLongVarBinary) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return vb::Variant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    const bool numero = clase == SQLITE_INTEGER || clase == SQLITE_FLOAT;
    switch (tipo) {
    case adBoolean:
        if (numero)
            return vb::Variant(sqlite3_column_double(st, i) != 0);
        break;
    case adSmallInt:
    case adTinyInt:
        if (clase == SQLITE_INTEGER) {
            const qint64 n = sqlite3_column_int64(st, i);
            if (n >= -32768 && n <= 32767)
                return vb::Variant(qint16(n));
            return vb::Variant(n);
        }
        if (clase == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        break;
    case adInteger:
    case adBigInt:
        if (clase == SQLITE_INTEGER)
            return vb::Variant(qint64(sqlite3_column_int64(st, i)));
        if (clase == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        break;
    case adCurrency:
        if (clase == SQLITE_INTEGER)
            return vb::Variant(vb::Moneda::fromEntero(sqlite3_column_int64(st, i)));
        if (clase == SQLITE_FLOAT) {
            // The amount whose shortest text is the stored double's: exact to four
            // decimals where a double tells ten-thousandths apart.
            const double d = sqlite3_column_double(st, i);
            std::int64_t raw = 0;
            if (sqlsrv::EscalaDecimal(d, 4, raw))
                return vb::Variant(vb::Moneda::fromRaw(raw));
            return vb::Variant(vb::Moneda::fromDouble(d));
        }
        break;
    case adNumeric:
    case adDouble:
        if (numero)
            return vb::Variant(sqlite3_column_double(st, i));
        break;
    case adDBTimeStamp:
        if (clase == SQLITE_TEXT) {
            // Read from the stored bytes, and as a UTC value, whose date and
            // time are taken as they stand: a local time would consult the
            // time zone for every date of a long list.
            sqlsrv::FechaHora f;
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            if (sqlsrv::LeeFechaHora(p, std::size_t(sqlite3_column_bytes(st, i)), f)) {
                const QDate dia(f.anio, f.mes, f.dia);
                const QTime hora(f.hora, f.minuto, f.segundo, f.milis);
                if (dia.isValid() && hora.isValid())
                    return hora == QTime(0, 0) ? vb::Variant(dia)
                                               : vb::Variant::Fecha(vb::SerialConMilis(QDateTime(dia, hora, Qt::UTC)));
            }
        }
        break;
    case adVarChar:
    case adChar:
    case adVarWChar:
    case adLongVarChar:
        return vb::Variant(TextoDe(st, i));
    default:  // no declared type: an expression
        if (clase == SQLITE_INTEGER)
            return vb::Variant(qint64(sqlite3_column_int64(st, i)));
        if (clase == SQLITE_FLOAT)
            return vb::Variant(sqlite3_column_double(st, i));
        if (clase == SQLITE_TEXT) {
            const QString t = TextoDe(st, i);
            if (auto f = LeeFecha(t))
                return *f;
            return vb::Variant(t);
        }
        break;
    }
    if (clase == SQLITE_INTEGER)
        return vb::Variant(qint64(sqlite3_column_int64(st, i)));
    if (clase == SQLITE_FLOAT)
        return vb::Variant(sqlite3_column_double(st, i));
    return vb::Variant(TextoDe(st, i));
}

} // namespace

// Declared type of a column as ADO's type and defined size.
std::pair<DataTypeEnum, long> TipoDeclarado(const QString& declarado)
{
    const QString d = declarado.toLower();
    long tamano = 0;
    static const QRegularExpression reTamano(QStringLiteral(R"(\(\s*(\d+))"));
    const auto m = reTamano.match(d);
    if (m.hasMatch())
        tamano = m.captured(1).toLong();
    // Date columns are declared "DATETIME TEXT" on SQLite: the date wins.
    if ((d.contains(QLatin1String("date")) || d.contains(QLatin1String("time"))) && !d.contains(QLatin1String("char")))
        return {adDBTimeStamp, 16};
    if (d.contains(QLatin1String("char")) || d.contains(QLatin1String("text")) || d.contains(QLatin1String("clob"))) {
        if (d.contains(QLatin1String("text")) || d.contains(QLatin1String("clob")))
            return {adLongVarChar, 2147483647};
        if (d.startsWith(QLatin1Char('n')))
            return {adVarWChar, tamano ? tamano : 1};
        if (d.contains(QLatin1String("varchar")))
            return {adVarChar, tamano ? tamano : 1};
        return {adChar, tamano ? tamano : 1};
    }
    if (d.contains(QLatin1String("blob")))
        return {adLongVarBinary, 2147483647};
    if (d.contains(QLatin1String("bigint")))
        return {adBigInt, 8};
    if (d.contains(QLatin1String("smallint")))
        return {adSmallInt, 2};
    if (d.contains(QLatin1String("tinyint")))
        return {adTinyInt, 1};
    if (d.contains(QLatin1String("int")))
        return {adInteger, 4};
    if (d.contains(QLatin1String("bit")) || d.contains(QLatin1String("bool")))
        return {adBoolean, 2};
    if (d.contains(QLatin1String("money")))
        return {adCurrency, 8};
    if (d.contains(QLatin1String("decimal")) || d.contains(QLatin1String("numeric")))
        return {adNumeric, 19};
    if (d.contains(QLatin1String("float")) || d.contains(QLatin1String("double")) || d.contains(QLatin1String("real")))
        return {adDouble, 8};
    if (d.contains(QLatin1String("date")) || d.contains(QLatin1String("time")))
        return {adDBTimeStamp, 16};
    return {adEmpty, 0};
}

QString TextoDe(sqlite3_stmt* st, int i)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, i));
}

// Steps a statement to its end; its rows, when it has columns, go whole
// to alResultado. A kept statement is reset for the next use.
void ProveedorSqlite::corre(sqlite3_stmt* st, const AlResultado* alResultado, bool guardada, const std::vector<int>& dinero,
                            const std::vector<int>& enteras, const std::vector<int>& unicode, const std::vector<int>& textos)
{
    const int n = EsAlteracion(st) ? 0 : sqlite3_column_count(st);
    Resultado r;
    std::vector<DataTypeEnum> tipos(std::size_t(n), adEmpty);
    for (int i = 0; i < n; ++i) {
        Columna c;
        c.nombre = QString::fromUtf8(sqlite3_column_name(st, i));
        c.tipo = adEmpty;  // an expression's type is that of its values (below)
        if (const char* d = sqlite3_column_decltype(st, i)) {
            auto [tipo, tamano] = tipoDeclarado(d);
            tipos[std::size_t(i)] = tipo;
            c.tipo = tipo;
            c.tamano = tamano;
        }
        if (!sqlite3_column_decltype(st, i) && std::find(dinero.begin(), dinero.end(), i) != dinero.end()) {
            tipos[std::size_t(i)] = adCurrency;
            c.tipo = adCurrency;
            c.tamano = 8;
        } else if (!sqlite3_column_decltype(st, i) && std::find(enteras.begin(), enteras.end(), i) != enteras.end()) {
            tipos[std::size_t(i)] = adInteger;
            c.tipo = adInteger;
            c.tamano = 4;
        } else if (!sqlite3_column_decltype(st, i) && std::find(unicode.begin(), unicode.end(), i) != unicode.end()) {
            tipos[std::size_t(i)] = adVarWChar;
            c.tipo = adVarWChar;
            c.tamano = 4000;
        } else if (!sqlite3_column_decltype(st, i) && std::find(textos.begin(), textos.end(), i) != textos.end()) {
            tipos[std::size_t(i)] = adVarChar;
            c.tipo = adVarChar;
            c.tamano = 8000;
        } else if (!sqlite3_column_decltype(st, i) && tiposDelPaso_ && std::size_t(i) < tiposDelPaso_->size()
                   && !(*tiposDelPaso_)[std::size_t(i)].isEmpty()) {
            // A computed number whose SQL Server type the translation told.
            const auto [tipo, tamano] = tipoDeclarado((*tiposDelPaso_)[std::size_t(i)].toUtf8().constData());
            tipos[std::size_t(i)] = tipo;
            c.tipo = tipo;
            c.tamano = tamano;
        }
        if (const char* t = sqlite3_column_table_name(st, i))
            c.tablaBase = QString::fromUtf8(t);
        if (const char* o = sqlite3_column_origin_name(st, i))
            c.columnaBase = QString::fromUtf8(o);
        r.columnas.push_back(c);
    }
    {
    struct Reinicia {
        sqlite3_stmt* st;
        bool activo;
        ~Reinicia()
        {
            if (activo) {
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
            }
        }
    } reinicia{st, guardada};
    for (;;) {
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) {
            // The statement's own rows, not those its column triggers rewrote.
            if (EsEscritura(st))
                filas_ += sqlite3_changes64(db_);
            break;
        }
        if (rc != SQLITE_ROW) {
            const int codigo = sqlite3_extended_errcode(db_);
            const QString mensaje = QString::fromUtf8(sqlite3_errmsg(db_));
            if (nivel_ > 0 && sqlite3_get_autocommit(db_)) {
                nivel_ = 0;  // SQLite ended the transaction itself
                enEspera_.descarta();
                releeAlteradas();
            }
            throw falla(codigo, mensaje);
        }
        std::vector<vb::Variant> fila;
        fila.reserve(std::size_t(n));
        for (int i = 0; i < n; ++i)
            fila.push_back(ValorDe(st, i, tipos[std::size_t(i)]));
        r.filas.push_back(std::move(fila));
    }
    }  // reset before the rows are handed on: the handler may run it again
    if (n == 0 || !alResultado || !*alResultado)
        return;
    // Columns without a declared type take the type of their values.
    for (int i = 0; i < n; ++i) {
        auto& c = r.columnas[std::size_t(i)];
        if (c.tipo != adEmpty)
            continue;
        c.tipo = adVarChar;
        c.tamano = 8000;
        for (const auto& fila : r.filas) {
            const auto& v = fila[std::size_t(i)];
            using T = vb::Variant::Tipo;
            if (v.tipo() == T::Null)
                continue;
            if (v.tipo() == T::Long || v.tipo() == T::Integer) {
                c.tipo = adInteger;
                c.tamano = 4;
            } else if (v.tipo() == T::Decimal) {
                c.tipo = adBigInt;
                c.tamano = 8;
            } else if (v.tipo() == T::Double) {
                c.tipo = adDouble;
                c.tamano = 8;
            } else if (v.tipo() == T::Date) {
                c.tipo = adDBTimeStamp;
                c.tamano = 16;
            }
            break;
        }
    }
    (*alResultado)(std::move(r));
}

// Declared types repeat: each is read once.
std::pair<DataTypeEnum, long> ProveedorSqlite::tipoDeclarado(const char* declarado)
{
    const QByteArray clave(declarado);
    auto it = tipos_.constFind(clave);
    if (it == tipos_.constEnd())
        it = tipos_.insert(clave, TipoDeclarado(QString::fromUtf8(clave)));
    return it.value();
}

} // namespace ado::detalle
