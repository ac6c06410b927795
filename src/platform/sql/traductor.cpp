// T-SQL to SQLite over tokens: the batch is cut into statements, each
// statement becomes a tree (parentheses and CASE...END are nodes), and the
// rewrites work on that tree. Anything the rewrites do not know raises 102.

#include "platform/sql/traductor.h"

#include "platform/sql/arbol.h"
#include "platform/sql/traductor_interno.h"
#include "platform/sql/esquema.h"
#include "platform/sql/expresiones.h"
#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/sql/lexico.h"
#include "platform/vb/error.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <QMutex>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace sqlsrv {
namespace {

// ------------------------------------------------------------------ state

// Translations already made, and the tables with an identity column: an
// INSERT without a column list leaves that column out, as SQL Server does,
// so the translation needs the other columns. Both are shared by every
// connection; a change in the tables forgets the translations.
struct Estado {
    QMutex mutex;
    QHash<QString, Lote> cache;
    // By the text's tokens with its literal values left out (see Forma).
    QHash<QString, std::shared_ptr<const interno::Plantilla>> plantillas;
    QHash<QString, QStringList> columnasSinIdentidad;  // table (lower case) -> columns
    QHash<QString, QHash<QString, QString>> tipos;     // table -> column -> type, all lower case
    QHash<QString, QStringList> columnas;              // table (lower case) -> its columns in order
};

// Never destroyed: a connection closed at the process's end, after the
// statics made before this one, may still learn its altered tables again.
Estado& Compartido()
{
    static Estado* const e = new Estado;
    return *e;
}

// What the translation knew of a table before the batch being translated
// taught it otherwise. A batch that fails to translate (102) runs nothing:
// what its statements taught (an ALTER TABLE's columns, a CREATE TABLE's
// types) is undone, so that the next text is translated as the file is.
struct Antes {
    std::optional<QHash<QString, QString>> tipos;
    std::optional<QStringList> columnas;
    std::optional<QStringList> sinIdentidad;
};
thread_local QHash<QString, Antes>* tDiario = nullptr;

// Called with the mutex held, before the table's knowledge changes.
void Anota(const Estado& e, const QString& clave)
{
    if (!tDiario || tDiario->contains(clave))
        return;
    Antes a;
    if (const auto it = e.tipos.constFind(clave); it != e.tipos.constEnd())
        a.tipos = *it;
    if (const auto it = e.columnas.constFind(clave); it != e.columnas.constEnd())
        a.columnas = *it;
    if (const auto it = e.columnasSinIdentidad.constFind(clave); it != e.columnasSinIdentidad.constEnd())
        a.sinIdentidad = *it;
    tDiario->insert(clave, std::move(a));
}

void Deshace(Estado& e, const QHash<QString, Antes>& diario)
{
    if (diario.isEmpty())
        return;
    QMutexLocker bloqueo(&e.mutex);
    for (auto it = diario.constBegin(); it != diario.constEnd(); ++it) {
        const Antes& a = it.value();
        if (a.tipos)
            e.tipos.insert(it.key(), *a.tipos);
        else
            e.tipos.remove(it.key());
        if (a.columnas)
            e.columnas.insert(it.key(), *a.columnas);
        else
            e.columnas.remove(it.key());
        if (a.sinIdentidad)
            e.columnasSinIdentidad.insert(it.key(), *a.sinIdentidad);
        else
            e.columnasSinIdentidad.remove(it.key());
    }
    e.cache.clear();
    e.plantillas.clear();
}

// Whether the text names a moment: a literal that reads as a date with a
// time of day, as an action's stamp does. Its texts come only within that
// second, and whatever were kept for them (the text, the plantilla of its
// form, which keeps such a literal) would grow the memory all day.
bool NombraUnMomento(const std::vector<Token>& tokens)
{
    for (const Token& t : tokens) {
        if (t.clase != Token::Clase::Cadena || t.texto.size() > 40 || !t.texto.contains(u':'))
            continue;
        FechaHora f;
        const QByteArray u = t.texto.toUtf8();
        if (LeeFechaHora(u.constData(), std::size_t(u.size()), f))
            return true;
    }
    return false;
}

}  // namespace

namespace interno {

std::atomic<std::uint64_t>& TextosHechosDePlantilla()
{
    static std::atomic<std::uint64_t> n{0};
    return n;
}

void AprendeIdentidad(const QString& tabla, const QStringList& columnas)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    const QString clave = tabla.toLower();
    if (e.columnasSinIdentidad.value(clave) == columnas)
        return;
    Anota(e, clave);
    e.columnasSinIdentidad.insert(clave, columnas);
    e.cache.clear();
    e.plantillas.clear();
}

void OlvidaIdentidad(const QString& tabla)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    if (!e.columnasSinIdentidad.contains(tabla.toLower()))
        return;
    Anota(e, tabla.toLower());
    e.columnasSinIdentidad.remove(tabla.toLower());
    e.cache.clear();
    e.plantillas.clear();
}

void AprendeTipos(const QString& tabla, const QHash<QString, QString>& tipos, bool agrega)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    const QString clave = tabla.toLower();
    QHash<QString, QString> minusculas = agrega ? e.tipos.value(clave) : QHash<QString, QString>();
    for (auto it = tipos.constBegin(); it != tipos.constEnd(); ++it)
        minusculas.insert(it.key().toLower(), it.value().toLower());
    if (e.tipos.value(clave) == minusculas)
        return;
    Anota(e, clave);
    e.tipos.insert(clave, minusculas);
    e.cache.clear();
    e.plantillas.clear();
}

void AprendeColumnas(const QString& tabla, const QStringList& columnas)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    const QString clave = tabla.toLower();
    if (e.columnas.value(clave) == columnas)
        return;
    Anota(e, clave);
    e.columnas.insert(clave, columnas);
    e.cache.clear();
    e.plantillas.clear();
}

QStringList ColumnasDe(const QString& tabla)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    return e.columnas.value(tabla.toLower());
}

QString TipoDeColumna(const QString& tabla, const QString& columna)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    return e.tipos.value(tabla.toLower()).value(columna.toLower());
}

std::optional<QStringList> ColumnasSinIdentidad(const QString& tabla)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    const auto it = e.columnasSinIdentidad.constFind(tabla.toLower());
    if (it == e.columnasSinIdentidad.constEnd())
        return std::nullopt;
    return *it;
}

}  // namespace interno

using namespace interno;

Lote Traduce(const QString& textoSqlServer)
{
    Estado& e = Compartido();
    {
        QMutexLocker bloqueo(&e.mutex);
        const auto it = e.cache.constFind(textoSqlServer);
        if (it != e.cache.constEnd())
            return *it;
    }
    const std::vector<Token> tokens = Tokeniza(textoSqlServer);
    // A text that names a moment is translated whole and kept in no way.
    const bool momento = NombraUnMomento(tokens);
    // The markers must not meet their own characters in the text.
    const bool conForma = !momento && !textoSqlServer.contains(u'\u0001') && !textoSqlServer.contains(u'\u0002');
    std::vector<std::size_t> huecos;
    std::vector<QString> siluetas;
    QString forma;
    if (conForma)
        forma = Forma(tokens, huecos, siluetas);
    std::shared_ptr<const Plantilla> plantilla;
    if (!huecos.empty()) {
        QMutexLocker bloqueo(&e.mutex);
        plantilla = e.plantillas.value(forma);
    }
    Lote lote;
    // A text with values of its own is never kept whole: such texts come
    // and go with the documents (a day of saves is hundreds of thousands),
    // and keeping them grew the memory all day. Its form's plantilla makes
    // it again at the cost of joining its pieces.
    if (plantilla && plantilla->valida) {
        TextosHechosDePlantilla().fetch_add(1, std::memory_order_relaxed);
        return Instancia(*plantilla, tokens, huecos);
    }
    const std::shared_ptr<const Plantilla> guardada = plantilla;
    UnicodeVistas().clear();
    {
        QHash<QString, Antes> diario;
        tDiario = &diario;
        try {
            lote.pasos = AnalizaLote(tokens);
        } catch (...) {
            tDiario = nullptr;
            Deshace(e, diario);
            throw;
        }
        tDiario = nullptr;
    }
    // The Unicode result columns go to their steps, met in the same order.
    if (!UnicodeVistas().empty()) {
        const auto& vistas = UnicodeVistas();
        std::size_t numero = 0, siguiente = 0;
        Recorre(lote.pasos, [&](Paso& paso) {
            if (siguiente < vistas.size() && paso.tipo == Paso::Tipo::Sentencia && paso.sql == vistas[siguiente].first)
                lote.columnasUnicode.emplace_back(numero, vistas[siguiente++].second);
            ++numero;
        });
        UnicodeVistas().clear();
    }
    // A form is worth its plantilla from its second text on: a text run
    // once (at start-up, most of them) costs one translation only. Until
    // then only its hash is remembered (a bounded set): forms that differ
    // only by the shape of their values (an amount's decimals) are many,
    // and most never return.
    static const auto vista = std::make_shared<const Plantilla>();
    static QSet<size_t> formasVistas;
    bool formaNueva = false;
    if (!huecos.empty() && !plantilla) {
        QMutexLocker bloqueo(&e.mutex);
        const size_t huella = qHash(forma);
        formaNueva = !formasVistas.contains(huella);
        if (formaNueva) {
            if (formasVistas.size() >= 20000)
                formasVistas.clear();
            formasVistas.insert(huella);
        } else {
            plantilla = vista;
        }
    }
    if (!huecos.empty() && !formaNueva)
        plantilla = plantilla->intentada ? plantilla : HazPlantilla(tokens, huecos, siluetas, lote);
    UnicodeVistas().clear();
    if (plantilla && plantilla->valida && plantilla != guardada && !lote.columnasUnicode.empty()) {
        // The texts of the form have the same Unicode columns.
        auto conUnicode = std::make_shared<Plantilla>(*plantilla);
        conUnicode->forma.columnasUnicode = lote.columnasUnicode;
        plantilla = std::move(conUnicode);
    }
    QMutexLocker bloqueo(&e.mutex);
    if (!huecos.empty() && plantilla != guardada) {
        if (e.plantillas.size() > 20000)
            e.plantillas.clear();
        e.plantillas.insert(forma, plantilla);
    }
    if (!huecos.empty() || momento)
        return lote;
    if (e.cache.size() > 20000)
        e.cache.clear();
    e.cache.insert(textoSqlServer, lote);
    return lote;
}

namespace {

// False when the query could not be read to its end.
bool Consulta(sqlite3* db, const QString& sql, const QString& parametro, const std::function<void(sqlite3_stmt*)>& fila)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return false;
    const QByteArray p = parametro.toUtf8();
    if (!parametro.isNull())
        sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        fila(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

QString Texto(sqlite3_stmt* st, int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); }

// The declared types and the order of the columns of the tables and views
// the query names (rows of table, column, type in the columns' order).
// False, learning nothing, when the query failed.
bool AprendeColumnasDe(sqlite3* db, const QString& sql, const QString& parametro = QString())
{
    QHash<QString, QHash<QString, QString>> tipos;
    QHash<QString, QStringList> columnas;
    const bool leida = Consulta(db, sql, parametro, [&](sqlite3_stmt* st) {
        tipos[Texto(st, 0)].insert(Texto(st, 1), Texto(st, 2));
        columnas[Texto(st, 0)] << Texto(st, 1);
    });
    if (!leida)
        return false;
    for (auto it = tipos.constBegin(); it != tipos.constEnd(); ++it)
        AprendeTipos(it.key(), it.value());
    for (auto it = columnas.constBegin(); it != columnas.constEnd(); ++it)
        AprendeColumnas(it.key(), it.value());
    return true;
}

// Whether the table has an identity column, and its other columns: an
// INTEGER PRIMARY KEY AUTOINCREMENT (CREATE TABLE's) or a column that a
// trigger of ALTER TABLE ADD numbers.
void AprendeIdentidadDe(sqlite3* db, const QString& tabla)
{
    QStringList otras;
    bool identidad = false;
    Consulta(db,
             QStringLiteral("WITH o AS (SELECT type, name, tbl_name, sql FROM main.sqlite_master "
                            "UNION ALL SELECT type, name, tbl_name, sql FROM temp.sqlite_master) "
                            "SELECT c.name, (c.pk = 1 AND upper(c.type) = 'INTEGER' AND instr(upper(m.sql), 'AUTOINCREMENT') > 0) "
                            "OR EXISTS (SELECT 1 FROM o AS d WHERE d.type = 'trigger' AND d.tbl_name = m.name "
                            "AND lower(d.name) = lower('sqlsrv_identidad_' || m.name || '_' || c.name || '_insert')) "
                            "FROM o AS m, pragma_table_info(m.name) AS c "
                            "WHERE m.type = 'table' AND m.name = ?1 COLLATE NOCASE ORDER BY c.cid"),
             tabla, [&](sqlite3_stmt* st) {
                 if (sqlite3_column_int(st, 1) != 0)
                     identidad = true;
                 else
                     otras << Texto(st, 0);
             });
    if (identidad)
        AprendeIdentidad(tabla, otras);
    else
        OlvidaIdentidad(tabla);
}

constexpr QLatin1String kComentarioDeTipos("/*sqlsrv_tipos ");

// The types a view's text carries for its columns that SQLite gives none
// (its expressions), learnt with the rest: all views, or the one named.
void AprendeTiposAnotados(sqlite3* db, const QString& vista = QString())
{
    std::vector<std::pair<QString, QStringList>> anotadas;
    Consulta(db,
             QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view' AND instr(sql, '/*sqlsrv_tipos ') > 0") +
                 (vista.isNull() ? QString() : QStringLiteral(" AND name = ?1 COLLATE NOCASE")),
             vista, [&](sqlite3_stmt* st) { anotadas.emplace_back(Texto(st, 0), TiposDelComentario(Texto(st, 1))); });
    for (const auto& [nombre, tipos] : anotadas) {
        const QStringList columnas = ColumnasDe(nombre);
        QHash<QString, QString> todos;
        for (qsizetype i = 0; i < columnas.size(); ++i) {
            const QString propio = TipoDeColumna(nombre, columnas[i]);
            todos.insert(columnas[i], propio.isEmpty() && i < tipos.size() ? tipos[i] : propio);
        }
        AprendeTipos(nombre, todos);
    }
}

}  // namespace

QString ComentarioDeTipos(const QStringList& tipos)
{
    QStringList limpios;
    bool alguno = false;
    for (const QString& t : tipos) {
        const bool bueno = !t.contains(u';') && !t.contains(u'*') && !t.contains(u'/');
        limpios << (bueno ? t.toLower() : QString());
        alguno = alguno || (bueno && !t.isEmpty());
    }
    return alguno ? QLatin1Char(' ') + kComentarioDeTipos + limpios.join(u';') + QStringLiteral("*/") : QString();
}

QStringList TiposDelComentario(const QString& sql)
{
    const qsizetype desde = sql.indexOf(kComentarioDeTipos);
    if (desde < 0)
        return {};
    const qsizetype inicio = desde + kComentarioDeTipos.size(), fin = sql.indexOf(QLatin1String("*/"), inicio);
    return fin < 0 ? QStringList() : sql.mid(inicio, fin - inicio).split(u';');
}

void ReleeTabla(sqlite3* db, const QString& tabla)
{
    AprendeColumnasDe(db, QStringLiteral("SELECT ?1, name, type FROM pragma_table_info(?1) ORDER BY cid"), tabla);
    AprendeTiposAnotados(db, tabla);
    AprendeIdentidadDe(db, tabla);
}

void RegistraEnSqlite(sqlite3* db)
{
    if (RegistraFunciones(db) != SQLITE_OK)
        vb::Raise(102, QStringLiteral("No se pudieron registrar las funciones SQL Server en SQLite"));
    // The declared types of every table's and view's columns. A view that
    // no longer compiles (a column it names was dropped) fails the query
    // of them all: then each is read alone, and only that view is left
    // unknown.
    if (!AprendeColumnasDe(db, QStringLiteral("SELECT m.name, c.name, c.type FROM sqlite_master AS m, pragma_table_info(m.name) AS c "
                                              "WHERE m.type IN ('table', 'view') ORDER BY m.name, c.cid"))) {
        QStringList objetos;
        Consulta(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"), QString(),
                 [&](sqlite3_stmt* st) { objetos << Texto(st, 0); });
        for (const QString& objeto : std::as_const(objetos))
            AprendeColumnasDe(db, QStringLiteral("SELECT ?1, name, type FROM pragma_table_info(?1) ORDER BY cid"), objeto);
    }
    AprendeTiposAnotados(db);
    // The identity columns of a database made earlier (see Estado).
    QStringList tablas;
    Consulta(db,
             QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND instr(upper(sql), 'AUTOINCREMENT') > 0 "
                            "UNION SELECT tbl_name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'sqlsrv_identidad_%'"),
             QString(), [&](sqlite3_stmt* st) { tablas << Texto(st, 0); });
    for (const QString& tabla : std::as_const(tablas))
        AprendeIdentidadDe(db, tabla);
}

QString TextoFechaSqlite(const QDateTime& fechaHora)
{
    FechaHora f;
    const QDate d = fechaHora.date();
    const QTime t = fechaHora.time();
    f.anio = d.year();
    f.mes = d.month();
    f.dia = d.day();
    f.hora = t.hour();
    f.minuto = t.minute();
    f.segundo = t.second();
    f.milis = t.msec();
    return QString::fromStdString(TextoFecha(f));
}

QDateTime LeeFechaSqlite(const QString& texto)
{
    FechaHora f;
    const QByteArray u = texto.toUtf8();
    if (!LeeFechaHora(u.constData(), std::size_t(u.size()), f))
        return {};
    return QDateTime(QDate(f.anio, f.mes, f.dia), QTime(f.hora, f.minuto, f.segundo, f.milis));
}

}  // namespace sqlsrv
