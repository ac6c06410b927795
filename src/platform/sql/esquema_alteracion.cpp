// ALTER TABLE in SQLite's terms: columns added, dropped and changed, with
// the table's column checks made again over its new set of columns.

#include "platform/sql/esquema.h"
#include "platform/sql/esquema_interno.h"

#include "platform/sql/expresiones.h"
#include "platform/sql/expresiones_interno.h"
#include "platform/sql/traductor.h"

#include <algorithm>
#include <string_view>

namespace sqlsrv::interno {

// A column added ends the table's columns.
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

// What a table made again loses with the old one and this one must have
// again (rows of the statement that drops each and its text, in the order
// of their making): its indexes, and its triggers but the column checks,
// which the change makes anew (an identity's numbering and the
// installation's own are kept). A temporary trigger is made temporary again.
QString ObjetosDeLaTabla(const QString& tabla)
{
    QStringList partes;
    for (const char* esquema : {"main", "temp"})
        partes << QStringLiteral("SELECT CASE type WHEN 'index' THEN 0 ELSE 1 END AS clase, %2 AS temporal, rowid AS orden, "
                                 "'DROP ' || upper(type) || ' IF EXISTS %1.\"' || replace(name, '\"', '\"\"') || '\"' AS borra, "
                                 "CASE WHEN type = 'trigger' AND %2 = 1 THEN 'CREATE TEMP ' || substr(sql, 8) ELSE sql END AS crea "
                                 "FROM %1.sqlite_master WHERE type IN ('index', 'trigger') AND tbl_name = %3 COLLATE NOCASE "
                                 "AND sql IS NOT NULL AND NOT (type = 'trigger' AND (lower(name) GLOB 'sqlsrv_fila_*' "
                                 "OR lower(name) GLOB 'sqlsrv_fecha_*' OR lower(name) GLOB 'sqlsrv_escala_*' "
                                 "OR lower(name) GLOB 'sqlsrv_tipo_*'))")
                      .arg(QLatin1String(esquema), QLatin1String(esquema == std::string_view("temp") ? "1" : "0"), Literal(tabla));
    return QStringLiteral("SELECT borra, crea FROM (%1) ORDER BY clase, temporal, orden").arg(partes.join(QStringLiteral(" UNION ALL ")));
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
            // A view or a trigger that names the column does not keep it
            // from going, as on SQL Server (they fail when next used):
            // SQLite's older ALTER does not check them.
            r.push_back(QStringLiteral("PRAGMA legacy_alter_table = ON"));
            r.push_back(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Comillas(tabla), Comillas(nombre)));
            r.push_back(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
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
        // SQLite changes no column in place: the table is made again from
        // its own definition with the column's changed, every column in its
        // place, and takes the rows. The old one is renamed out of the way
        // first with SQLite's older ALTER (legacy_alter_table), which leaves
        // the views, triggers and foreign keys that name the table naming it
        // still; its indexes and its own triggers go with it, and are made
        // again on the new one.
        const Columna c = LeeColumna(Nodos(v.begin() + 5, v.end()));
        if (c.clave || c.identidad)
            NoTraducible(QStringLiteral("ALTER COLUMN con PRIMARY KEY o IDENTITY"));
        if (indices)
            *indices = ObjetosDeLaTabla(tabla);
        const bool temporal = tabla.startsWith(u'#');
        const QString t = Comillas(tabla), antigua = Comillas(tabla + QStringLiteral("__antes"));
        const QString esquema = temporal ? QStringLiteral("temp") : QStringLiteral("main");
        r.push_back(QStringLiteral("PRAGMA legacy_alter_table = ON"));
        r.push_back(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(t, antigua));
        r.push_back(QLatin1String(kConsultaDeSentencias) +
                    QStringLiteral("SELECT %1sqlsrv_redefine_columna(sql, %2, %3, %4)%5 FROM %6.sqlite_master "
                                   "WHERE type = 'table' AND name = %7")
                        .arg(temporal ? QStringLiteral("'CREATE TEMP ' || substr(") : QString(), Literal(tabla), Literal(c.nombre),
                             Literal(DefineColumna(c, false)), temporal ? QStringLiteral(", 8)") : QString(), esquema,
                             Literal(tabla + QStringLiteral("__antes"))));
        r.push_back(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(t, antigua));
        // The values are read as the new type reads them ('abc' into an int
        // fails with 245, 2.5 is 2): the column's triggers, which convert a
        // value written, are made again only after the copy. A text keeps its
        // value, and its length check refuses one that does not fit.
        const QString base = c.base.isEmpty() ? c.tipo.section(QLatin1Char('('), 0, 0).trimmed().toLower() : c.base;
        if (!c.texto && ValorDeTipo(base) != Valor::Texto && !base.contains(QLatin1String("binary")) &&
            base != QLatin1String("image")) {
            const QString tipo = c.precision > 0 ? QStringLiteral("%1(%2,%3)").arg(base).arg(c.precision).arg(std::max(c.escala, 0))
                                                 : base;
            r.push_back(QStringLiteral("UPDATE %1 SET %2 = sqlsrv_convert(%3, %2)").arg(t, Comillas(c.nombre), Literal(tipo)));
        }
        // An identity's counter goes on from where it was (the copy set it
        // to the highest number copied, or to 0 with no row).
        const QString secuencia = esquema + QStringLiteral(".sqlite_sequence");
        const QString borra = QStringLiteral("DELETE FROM %1 WHERE name = %2").arg(secuencia, Literal(tabla));
        const QString copiaContador = QStringLiteral("INSERT INTO %1 (name, seq) SELECT %2, seq FROM %1 WHERE name = %3")
                                          .arg(secuencia, Literal(tabla), Literal(tabla + QStringLiteral("__antes")));
        r.push_back(QLatin1String(kConsultaDeSentencias) +
                    QStringLiteral("SELECT s FROM (SELECT 1 AS o, %1 AS s UNION ALL SELECT 2, %2) "
                                   "WHERE EXISTS (SELECT 1 FROM %3.sqlite_master WHERE name = 'sqlite_sequence') ORDER BY o")
                        .arg(Literal(borra), Literal(copiaContador), esquema));
        r.push_back(QStringLiteral("DROP TABLE %1").arg(antigua));
        r.push_back(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        AprendeTipos(tabla, {{c.nombre, c.tipo}}, true);
        return RehaceDisparadores(tabla, r, {c}, antes, sinLas({c}), false);
    }
    NoTraducible(QStringLiteral("ALTER TABLE %1").arg(TextoDe(Nodos{v[3], v[4]})));
}

}  // namespace sqlsrv::interno
