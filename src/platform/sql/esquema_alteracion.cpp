// ALTER TABLE in SQLite's terms: columns added, dropped and changed, with
// the table's column checks made again over its new set of columns.

#include "platform/sql/esquema.h"
#include "platform/sql/esquema_interno.h"

#include "platform/sql/expresiones.h"
#include "platform/sql/expresiones_interno.h"
#include "platform/sql/traductor.h"

#include <algorithm>

namespace sqlsrv::interno {

// A column added (or changed, which SQLite adds anew) ends the table's columns.
void MueveAlFinal(const QString& tabla, const QString& columna)
{
    QStringList orden = ColumnasDe(tabla);
    if (orden.isEmpty())
        return;  // a table not known: its order neither
    orden.removeIf([&](const QString& x) { return x.compare(columna, Qt::CaseInsensitive) == 0; });
    AprendeColumnas(tabla, orden << columna);
}

// A table's columns with their types, as the translator knows them.
std::vector<Columna> ColumnasConTipo(const QString& tabla)
{
    std::vector<Columna> r;
    for (const QString& nombre : ColumnasDe(tabla)) {
        const QString tipo = TipoSqlServerDe(TipoDeColumna(tabla, nombre));
        if (tipo.isEmpty())
            continue;
        Columna c;
        c.nombre = nombre;
        TipoColumna(tipo, c);
        r.push_back(c);
    }
    return r;
}

// The column checks of a table whose columns change. SQLite drops no column
// a trigger names, so the old checks go before the change; and a change
// SQLite refuses ends the statement there, so whatever runs before it must
// leave the table checked: the checks of the columns that stay are made
// before the change and those of the new set after it. An ADD needs no
// trigger gone, so its checks are made anew only once it succeeded.
// `cambiadas`: the columns the statement names, for a table whose columns
// are not known; `sinCambiar`: the columns that stay, as checked before.
std::vector<QString> RehaceDisparadores(const QString& tabla, const std::vector<QString>& cambio,
                                        const std::vector<Columna>& cambiadas, const QStringList& antes,
                                        const std::vector<Columna>& sinCambiar, bool agrega)
{
    // A table this connection does not know (another workstation made it
    // since): its checks are not known either, and an ADD keeps them.
    if (antes.isEmpty() && agrega)
        return cambio;
    QStringList todas = antes;
    for (const Columna& c : cambiadas)
        if (!todas.contains(c.nombre, Qt::CaseInsensitive))
            todas << c.nombre;
    const bool temporal = tabla.startsWith(u'#');
    const std::vector<QString> borra = BorraDisparadores(tabla, todas);
    std::vector<QString> r;
    if (!agrega) {
        r = borra;
        for (QString& d : Disparadores(tabla, sinCambiar, temporal))
            r.push_back(d);
    }
    r.insert(r.end(), cambio.begin(), cambio.end());
    r.insert(r.end(), borra.begin(), borra.end());
    const std::vector<Columna> despues = antes.isEmpty() ? cambiadas : ColumnasConTipo(tabla);
    for (QString& d : Disparadores(tabla, despues, temporal))
        r.push_back(d);
    return r;
}

namespace {

// A text as an SQL literal.
QString Literal(const QString& texto) { return QLatin1Char('\'') + QString(texto).replace(u'\'', QLatin1String("''")) + QLatin1Char('\''); }

// What SQLite keeps from changing a column (it drops no column that an
// index, view or trigger names, nor makes an index on a column not yet
// renamed): rows of the statement that drops each object and the text that
// makes it again after the change, in an order that makes each one after
// those it names. The indexes of the table whose text names the column (a
// few more at worst: the name is looked for as a piece of the text); the
// views that read the table, or a view that does, named as a whole word;
// and the triggers, not the translation's own, on the table or those views
// or naming them. A temporary view or trigger is made temporary again.
QString ObjetosDeLaColumna(const QString& tabla, const QString& columna)
{
    // A name as a whole word of a text: a GLOB pattern of its own, between
    // characters that no name holds.
    const auto nombra = [](const QString& texto, const QString& nombre) {
        return QStringLiteral("(' ' || lower(%1) || ' ') GLOB ('*[^a-z0-9_$]' || "
                              "replace(replace(replace(%2, '[', '[[]'), '*', '[*]'), '?', '[?]') || '[^a-z0-9_$]*')")
            .arg(texto, nombre);
    };
    QStringList indices;
    for (const char* esquema : {"main", "temp"})
        indices << QStringLiteral("SELECT 0 AS clase, 0 AS temporal, rowid AS orden, 'DROP INDEX %1.\"' || replace(name, '\"', '\"\"') "
                                  "|| '\"' AS borra, sql AS crea FROM %1.sqlite_master "
                                  "WHERE type = 'index' AND tbl_name = %2 COLLATE NOCASE AND sql IS NOT NULL "
                                  "AND instr(lower(sql), lower(%3)) > 0")
                       .arg(QLatin1String(esquema), Literal(tabla), Literal(columna));
    return QStringLiteral(
               "WITH RECURSIVE objetos(temporal, tipo, nombre, tabla, sql, orden) AS ("
               "SELECT 0, type, name, tbl_name, sql, rowid FROM main.sqlite_master WHERE type IN ('view', 'trigger') "
               "UNION ALL SELECT 1, type, name, tbl_name, sql, rowid FROM temp.sqlite_master WHERE type IN ('view', 'trigger')), "
               "leidos(nombre) AS (SELECT lower(%1) UNION "
               "SELECT lower(o.nombre) FROM objetos AS o, leidos AS l WHERE o.tipo = 'view' AND %3), "
               "rehechos AS (SELECT * FROM objetos AS o WHERE (o.tipo = 'view' AND lower(o.nombre) IN (SELECT nombre FROM leidos)) "
               "OR (o.tipo = 'trigger' AND lower(substr(o.nombre, 1, 7)) <> 'sqlsrv_' "
               "AND (lower(o.tabla) IN (SELECT nombre FROM leidos) OR EXISTS (SELECT 1 FROM leidos AS l WHERE %3)))) "
               "SELECT borra, crea FROM (%2 "
               "UNION ALL SELECT CASE tipo WHEN 'view' THEN 1 ELSE 2 END, temporal, orden, "
               "'DROP ' || upper(tipo) || ' IF EXISTS ' || CASE temporal WHEN 1 THEN 'temp' ELSE 'main' END || '.\"' "
               "|| replace(nombre, '\"', '\"\"') || '\"', "
               "CASE temporal WHEN 1 THEN 'CREATE TEMP ' || substr(sql, 8) ELSE sql END "
               "FROM rehechos WHERE sql IS NOT NULL) ORDER BY clase, temporal, orden")
        .arg(Literal(tabla), indices.join(QStringLiteral(" UNION ALL ")), nombra(QStringLiteral("o.sql"), QStringLiteral("l.nombre")));
}

}  // namespace

std::vector<QString> Altera(Nodos& v, QString* tablaCambiada, QString* indices)
{
    // ALTER TABLE name ADD col type ..., ... | DROP COLUMN col
    if (v.size() < 5 || !EsTok(v[1], "TABLE"))
        NoTraducible(QStringLiteral("ALTER"));
    const QString tabla = NombreSimple(v[2]);
    if (tablaCambiada)
        *tablaCambiada = tabla;
    const QStringList antes = ColumnasDe(tabla);
    const std::vector<Columna> conTipo = ColumnasConTipo(tabla);
    // The typed columns that stay, for the checks kept while the table changes.
    auto sinLas = [&](const std::vector<Columna>& fuera) {
        std::vector<Columna> r;
        for (const Columna& c : conTipo)
            if (std::none_of(fuera.begin(), fuera.end(),
                             [&](const Columna& f) { return f.nombre.compare(c.nombre, Qt::CaseInsensitive) == 0; }))
                r.push_back(c);
        return r;
    };
    std::vector<QString> r;
    std::vector<Columna> cambiadas;
    if (EsTok(v[3], "ADD") && !EsTok(v[4], "CONSTRAINT") && !EsTok(v[4], "PRIMARY") && !EsTok(v[4], "FOREIGN") &&
        !EsTok(v[4], "UNIQUE") && !EsTok(v[4], "CHECK")) {
        // An INSERT without a column list names every column but the identity.
        std::optional<QStringList> sinIdentidad = ColumnasSinIdentidad(tabla);
        for (const Nodos& def : Lista(v, 4, v.size())) {
            if (def.empty())
                NoTraducible(QStringLiteral("ALTER TABLE ADD"));
            const Columna c = LeeColumna(def);
            if (c.clave)
                NoTraducible(QStringLiteral("ALTER TABLE ADD con PRIMARY KEY"));
            if (c.identidad) {
                // SQLite adds no autonumbered column to a table: the rows
                // present are numbered in the order they were stored, and a
                // trigger numbers each new row after the highest number.
                const QString col = Comillas(c.nombre);
                r.push_back(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(Comillas(tabla), col));
                r.push_back(QStringLiteral("UPDATE %1 SET %2 = rowid").arg(Comillas(tabla), col));
                r.push_back(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 IS NULL BEGIN "
                                           "UPDATE %2 SET %3 = (SELECT COALESCE(MAX(%3), 0) + 1 FROM %2) "
                                           "WHERE rowid = NEW.rowid; END")
                                .arg(NombreDisparador("identidad", tabla, c.nombre, "insert"), Comillas(tabla), col));
                if (!sinIdentidad && !ColumnasDe(tabla).isEmpty())
                    sinIdentidad = ColumnasDe(tabla);
                AprendeTipos(tabla, {{c.nombre, QStringLiteral("INTEGER")}}, true);
                MueveAlFinal(tabla, c.nombre);
                continue;
            }
            r.push_back(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Comillas(tabla), DefineColumna(c, false)));
            AprendeTipos(tabla, {{c.nombre, c.tipo}}, true);
            MueveAlFinal(tabla, c.nombre);
            if (sinIdentidad)
                sinIdentidad->append(c.nombre);
            cambiadas.push_back(c);
        }
        if (sinIdentidad)
            AprendeIdentidad(tabla, *sinIdentidad);
        return RehaceDisparadores(tabla, r, cambiadas, antes, conTipo, true);
    }
    if (EsTok(v[3], "DROP") && EsTok(v[4], "COLUMN") && v.size() >= 6) {
        for (const Nodos& col : Lista(v, 5, v.size())) {
            // The column's own triggers would keep SQLite from dropping it.
            const QString nombre = NombreSimple(col.at(0));
            for (const char* cuando : {"insert", "update"})
                r.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(NombreDisparador("identidad", tabla, nombre, cuando)));
            r.push_back(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Comillas(tabla), Comillas(nombre)));
            QStringList orden = ColumnasDe(tabla);
            const auto esLa = [&](const QString& x) { return x.compare(nombre, Qt::CaseInsensitive) == 0; };
            if (std::optional<QStringList> sinIdentidad = ColumnasSinIdentidad(tabla)) {
                if (sinIdentidad->contains(nombre, Qt::CaseInsensitive)) {
                    sinIdentidad->removeIf(esLa);
                    AprendeIdentidad(tabla, *sinIdentidad);
                } else if (orden.contains(nombre, Qt::CaseInsensitive)) {
                    OlvidaIdentidad(tabla);  // the identity column itself
                }
            }
            orden.removeIf(esLa);
            AprendeColumnas(tabla, orden);
            Columna c;
            c.nombre = nombre;
            cambiadas.push_back(c);
        }
        return RehaceDisparadores(tabla, r, cambiadas, antes, sinLas(cambiadas), false);
    }
    if (EsTok(v[3], "ALTER") && EsTok(v[4], "COLUMN") && v.size() >= 7) {
        // SQLite changes no column in place: the new definition is added
        // under another name, takes the values, and replaces the old column
        // (which moves to the end of the table).
        const Columna c = LeeColumna(Nodos(v.begin() + 5, v.end()));
        if (c.clave || c.identidad)
            NoTraducible(QStringLiteral("ALTER COLUMN con PRIMARY KEY o IDENTITY"));
        Columna nueva = c;
        nueva.nombre = c.nombre + QStringLiteral("__nueva");
        if (indices)
            *indices = ObjetosDeLaColumna(tabla, c.nombre);
        const QString t = Comillas(tabla);
        r.push_back(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, DefineColumna(nueva, false)));
        // The values are read as the new type reads them ('abc' into an int
        // fails with 245, 2.5 is 2): the column's triggers, which convert a
        // value written, are made again only after the copy. A text keeps its
        // value, and its length check refuses one that does not fit.
        QString copia = Comillas(c.nombre);
        const QString base = c.base.isEmpty() ? c.tipo.section(QLatin1Char('('), 0, 0).trimmed().toLower() : c.base;
        if (!c.texto && ValorDeTipo(base) != Valor::Texto && !base.contains(QLatin1String("binary")) &&
            base != QLatin1String("image")) {
            const QString tipo = c.precision > 0 ? QStringLiteral("%1(%2,%3)").arg(base).arg(c.precision).arg(std::max(c.escala, 0))
                                                 : base;
            copia = QStringLiteral("sqlsrv_convert(%1, %2)").arg(Literal(tipo), copia);
        }
        r.push_back(QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, Comillas(nueva.nombre), copia));
        r.push_back(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, Comillas(c.nombre)));
        r.push_back(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(t, Comillas(nueva.nombre), Comillas(c.nombre)));
        AprendeTipos(tabla, {{c.nombre, c.tipo}}, true);
        MueveAlFinal(tabla, c.nombre);
        return RehaceDisparadores(tabla, r, {c}, antes, sinLas({c}), false);
    }
    NoTraducible(QStringLiteral("ALTER TABLE %1").arg(TextoDe(Nodos{v[3], v[4]})));
}

}  // namespace sqlsrv::interno
