#include "platform/sql/esquema.h"
#include "platform/sql/esquema_interno.h"

#include "platform/sql/expresiones.h"
#include "platform/sql/expresiones_interno.h"
#include "platform/sql/traductor.h"

#include <QSet>
#include <algorithm>

namespace sqlsrv::interno {

// The column type: SQL Server's name is kept where SQLite's affinity fits it,
// so that readers can tell money, bits and dates apart.
void TipoColumna(const QString& tipo, Columna& c)
{
    const QString base = tipo.section(QLatin1Char('('), 0, 0).trimmed();
    const QString args = tipo.contains(u'(') ? tipo.mid(tipo.indexOf(u'(')) : QString();
    c.base = base.toLower();
    static const QSet<QString> enteros = {QStringLiteral("int"), QStringLiteral("bigint"), QStringLiteral("smallint"),
                                          QStringLiteral("tinyint")};
    if (enteros.contains(base)) {
        c.tipo = base.toUpper();
    } else if (base == QLatin1String("bit")) {
        c.tipo = QStringLiteral("BIT");
    } else if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        c.tipo = base.toUpper() + args;
        c.escala = args.contains(u',') ? args.section(u',', 1).chopped(1).trimmed().toInt() : 0;
        c.precision = args.isEmpty() ? 18 : args.mid(1).section(u',', 0, 0).remove(u')').trimmed().toInt();
    } else if (base == QLatin1String("money") || base == QLatin1String("smallmoney")) {
        c.tipo = base.toUpper();
        c.escala = 4;
    } else if (base == QLatin1String("float") || base == QLatin1String("real")) {
        c.tipo = QStringLiteral("FLOAT");
    } else if (base == QLatin1String("varchar") || base == QLatin1String("nvarchar") || base == QLatin1String("char") ||
               base == QLatin1String("nchar")) {
        // SQLite takes no MAX in a type name; an unbounded text keeps the bare type.
        c.tipo = base.toUpper() + (args.compare(QLatin1String("(max)"), Qt::CaseInsensitive) == 0 ? QString() : args.toUpper());
        c.texto = true;
        c.largo = args.isEmpty() ? 1 : args.mid(1).chopped(1).toInt();  // max: 0, no limit
    } else if (base == QLatin1String("text") || base == QLatin1String("ntext") || base == QLatin1String("sysname") ||
               base == QLatin1String("xml")) {
        c.tipo = QStringLiteral("TEXT");
        c.texto = true;
    } else if (base == QLatin1String("uniqueidentifier")) {
        c.tipo = QStringLiteral("UNIQUEIDENTIFIER");
        c.texto = true;
    } else if (base == QLatin1String("datetime") || base == QLatin1String("smalldatetime") ||
               base == QLatin1String("datetime2") || base == QLatin1String("date") || base == QLatin1String("time")) {
        // TEXT in the declared type gives the column text affinity, so that
        // "20261214" is not read as a number; readers (and the ODBC driver)
        // tell a date by the type's first word.
        c.tipo = (base == QLatin1String("date") || base == QLatin1String("time") || base == QLatin1String("smalldatetime")
                      ? base.toUpper()
                      : QStringLiteral("DATETIME")) +
                 QStringLiteral(" TEXT");
        c.fecha = true;
    } else if (base == QLatin1String("varbinary") || base == QLatin1String("binary") || base == QLatin1String("image") ||
               base == QLatin1String("timestamp") || base == QLatin1String("rowversion")) {
        c.tipo = QStringLiteral("BLOB");
    } else {
        NoTraducible(QStringLiteral("tipo de dato %1").arg(tipo));
    }
}

Columna LeeColumna(const Nodos& def)
{
    Columna c;
    c.nombre = NombreSimple(def[0]);
    std::size_t k = 1;
    Nodos tipo;
    static const QSet<QString> finTipo = {QStringLiteral("NOT"), QStringLiteral("NULL"), QStringLiteral("IDENTITY"),
                                          QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"), QStringLiteral("DEFAULT"),
                                          QStringLiteral("CONSTRAINT"), QStringLiteral("COLLATE"), QStringLiteral("CHECK"),
                                          QStringLiteral("REFERENCES"), QStringLiteral("ROWGUIDCOL"), QStringLiteral("AS")};
    while (k < def.size() && !(def[k].tipo == Nodo::Tipo::Tok && finTipo.contains(def[k].tok.texto.toUpper())))
        tipo.push_back(def[k++]);
    if (tipo.empty())
        NoTraducible(QStringLiteral("columna %1 sin tipo").arg(c.nombre));
    TipoColumna(TipoDe(tipo), c);
    QStringList resto;
    while (k < def.size()) {
        const Nodo& n = def[k];
        if (EsTok(n, "NOT") && k + 1 < def.size() && EsTok(def[k + 1], "NULL")) {
            c.noNulo = true;
            k += 2;
        } else if (EsTok(n, "NULL") || EsTok(n, "ROWGUIDCOL") || EsTok(n, "CLUSTERED") || EsTok(n, "NONCLUSTERED")) {
            ++k;
        } else if (EsTok(n, "IDENTITY")) {
            c.identidad = true;
            ++k;
            if (k < def.size() && def[k].tipo == Nodo::Tipo::Grupo) {
                const auto a = Argumentos(def[k]);
                if (a.size() == 2 && TextoDe(a[1]) != QLatin1String("1"))
                    NoTraducible(QStringLiteral("IDENTITY con incremento %1").arg(TextoDe(a[1])));
                if (a.size() >= 1 && TextoDe(a[0]) != QLatin1String("1"))
                    NoTraducible(QStringLiteral("IDENTITY que empieza en %1").arg(TextoDe(a[0])));
                ++k;
            }
        } else if (EsTok(n, "PRIMARY") && k + 1 < def.size() && EsTok(def[k + 1], "KEY")) {
            c.clave = true;
            k += 2;
        } else if (EsTok(n, "UNIQUE")) {
            resto << QStringLiteral("UNIQUE");
            ++k;
        } else if (EsTok(n, "CONSTRAINT") && k + 1 < def.size()) {
            // The name goes with the constraint that follows; SQLite takes it too.
            const bool clave = k + 2 < def.size() && EsTok(def[k + 2], "PRIMARY");
            if (!clave)
                resto << QStringLiteral("CONSTRAINT ") + Comillas(NombreSimple(def[k + 1]));
            k += 2;
        } else if (EsTok(n, "DEFAULT") && k + 1 < def.size()) {
            Nodos valor{def[k + 1]};
            k += 2;
            if (valor[0].tipo == Nodo::Tipo::Tok && k < def.size() && def[k].tipo == Nodo::Tipo::Grupo) {
                valor.push_back(def[k++]);  // DEFAULT getdate()
            } else if ((EsSim(valor[0], "-") || EsSim(valor[0], "+")) && k < def.size()) {
                valor.push_back(def[k++]);
            }
            QString texto = TextoProcesado(valor);
            if (!(valor.size() == 1 && valor[0].tipo == Nodo::Tipo::Grupo))
                texto = QLatin1Char('(') + texto + QLatin1Char(')');
            resto << QStringLiteral("DEFAULT ") + texto;
        } else if (EsTok(n, "COLLATE") && k + 1 < def.size()) {
            // The database's collations ignore case; a case-sensitive one compares exactly.
            const QString nombre = NombreSimple(def[k + 1]).toUpper();
            if (nombre.contains(QLatin1String("_CS")) || nombre.contains(QLatin1String("BIN")))
                resto << QStringLiteral("COLLATE BINARY");
            k += 2;
        } else if (EsTok(n, "CHECK") && k + 1 < def.size()) {
            resto << QStringLiteral("CHECK ") + TextoProcesado({def[k + 1]});
            k += 2;
        } else if (EsTok(n, "REFERENCES") && k + 1 < def.size()) {
            QString r = QStringLiteral("REFERENCES ") + Comillas(NombreSimple(def[k + 1]));
            k += 2;
            if (k < def.size() && def[k].tipo == Nodo::Tipo::Grupo)
                r += TextoDe(def[k++]);
            while (k + 1 < def.size() && EsTok(def[k], "ON")) {
                r += QLatin1Char(' ') + TextoDe(Nodos(def.begin() + long(k), def.begin() + long(std::min(k + 4, def.size()))));
                k += EsTok(def[k + 2], "NO") || EsTok(def[k + 2], "SET") ? 4 : 3;
            }
            resto << r;
        } else {
            NoTraducible(QStringLiteral("definición de la columna %1").arg(c.nombre));
        }
    }
    if (!resto.isEmpty() && resto.last().startsWith(QLatin1String("CONSTRAINT")))
        resto.removeLast();
    c.resto = resto.join(QLatin1Char(' '));
    return c;
}

QString DefineColumna(const Columna& c, bool claveAutonumerica)
{
    const QString nombre = Comillas(c.nombre);
    if (claveAutonumerica)
        return nombre + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString r = nombre + QLatin1Char(' ') + c.tipo;
    if (c.noNulo)
        r += QStringLiteral(" NOT NULL");
    if (c.clave)
        r += QStringLiteral(" PRIMARY KEY");
    if (c.texto && !c.resto.contains(QLatin1String("COLLATE BINARY")))
        r += QStringLiteral(" COLLATE ") + QLatin1String(kCollation);
    if (c.fecha)
        r += QStringLiteral(" COLLATE SQLSRV_FECHA");
    if (!c.resto.isEmpty())
        r += QLatin1Char(' ') + c.resto;
    if (c.texto && c.largo > 0)
        r += QStringLiteral(" CONSTRAINT %1 CHECK(sqlsrv_largo(rtrim(%2, ' ')) <= %3)")
                 .arg(Comillas(QLatin1String(kPrefijoLargo) + c.nombre), nombre)
                 .arg(c.largo);
    return r;
}

QString NombreDisparador(const char* clase, const QString& tabla, const QString& columna, const char* cuando)
{
    return Comillas(QStringLiteral("sqlsrv_%1_%2_%3_%4").arg(QLatin1String(clase), tabla, columna, QLatin1String(cuando)));
}

// What a column keeps of a value written into it, whatever statement writes
// it, converted as SQL Server converts it, or the statement refused with
// SQL Server's number and nothing written: dates in the stored form (a
// number into a datetime is days from 1900); money and decimal(p, s) rounded
// to their scale on the value's decimal text (a double parameter or literal
// would otherwise lose a half: 10.12345 is stored 10.1235, not 10.1234);
// integers cut to their whole part; bits as 0 or 1; texts without the
// blanks past their length; a float's numeric text as its number. A value
// the readers could not read back is never stored.
//
// A table has one trigger for inserts and one for updates, whatever its
// number of typed columns: every connection parses every trigger of the
// schema when it opens, so their number and size is the schema's opening
// time. Each asks one function (sqlsrv_revisa_fila, or sqlsrv_revisa_cambios
// for the values an update changed) whether the row holds a value to fix;
// it refuses the row itself. The fix functions leave a value that needs no
// fix as it is.
struct ClaseDeColumna {
    QString clase;    // the row check's class; empty: the column is not checked
    QString arreglo;  // %1: the value; %2: ", " and the old value, or nothing
};

ClaseDeColumna ClaseDe(const Columna& col)
{
    if (col.fecha) {
        if (col.tipo.startsWith(QLatin1String("SMALLDATETIME")))
            return {QStringLiteral("minuto"), QStringLiteral("sqlsrv_fija_minuto(%1%2)")};
        return col.tipo.startsWith(QLatin1String("DATETIME"))
                   ? ClaseDeColumna{QStringLiteral("fecha"), QStringLiteral("sqlsrv_fija_fecha(%1%2)")}
                   : ClaseDeColumna{QStringLiteral("dia"), QStringLiteral("sqlsrv_fija_dia(%1%2)")};
    }
    if (col.escala >= 0) {
        const QString arreglo = QStringLiteral("sqlsrv_fija_escala(%1, ") + QString::number(col.escala) + QStringLiteral("%2)");
        if (col.base == QLatin1String("money") || col.base == QLatin1String("smallmoney"))
            return {col.base, arreglo};
        return {QStringLiteral("decimal:%1:%2").arg(col.precision).arg(col.escala), arreglo};
    }
    if (col.base == QLatin1String("int") || col.base == QLatin1String("bigint") || col.base == QLatin1String("smallint") ||
        col.base == QLatin1String("tinyint"))
        return {col.base, QStringLiteral("sqlsrv_fija_entero(%1%2)")};
    if (col.base == QLatin1String("bit"))
        return {QStringLiteral("bit"), QStringLiteral("sqlsrv_fija_bit(%1%2)")};
    if (col.base == QLatin1String("float") || col.base == QLatin1String("real"))
        return {col.base, QStringLiteral("sqlsrv_fija_flotante(%1%2)")};
    // Longer texts are refused by the column's CHECK.
    if (col.texto && col.largo > 0)
        return {QStringLiteral("largo:") + QString::number(col.largo),
                QStringLiteral("sqlsrv_fija_texto(%1, ") + QString::number(col.largo) + QStringLiteral("%2)")};
    return {};
}

QString NombreDisparadorDeTabla(const QString& tabla, const char* cuando)
{
    return Comillas(QStringLiteral("sqlsrv_fila_%1_%2").arg(tabla, QLatin1String(cuando)));
}

std::vector<QString> Disparadores(const QString& tabla, const std::vector<Columna>& columnas, bool temporal)
{
    QStringList clases, nuevos, pares, arreglos, arreglosConViejo, nombres;
    for (const Columna& col : columnas) {
        const ClaseDeColumna c = ClaseDe(col);
        if (c.clase.isEmpty())
            continue;
        const QString nombre = Comillas(col.nombre);
        const QString nuevo = QStringLiteral("NEW.") + nombre, viejo = QStringLiteral("OLD.") + nombre;
        clases << c.clase;
        nombres << nombre;
        nuevos << nuevo;
        pares << nuevo << viejo;
        arreglos << nombre + QStringLiteral(" = ") + c.arreglo.arg(nuevo, QString());
        arreglosConViejo << nombre + QStringLiteral(" = ") + c.arreglo.arg(nuevo, QStringLiteral(", ") + viejo);
    }
    if (clases.isEmpty())
        return {};
    // SQLite takes at most 127 arguments in a call: a wide table's check
    // is cut in calls that all run, in the columns' order.
    auto revisa = [&](const char* funcion, const QStringList& valores, int porColumna) {
        const qsizetype cada = 126 / porColumna;
        QStringList llamadas;
        for (qsizetype k = 0; k < clases.size(); k += cada)
            llamadas << QStringLiteral("%1('%2', %3)")
                            .arg(QLatin1String(funcion), clases.mid(k, cada).join(QLatin1Char(',')),
                                 valores.mid(k * porColumna, cada * porColumna).join(QStringLiteral(", ")));
        return llamadas.size() == 1 ? llamadas[0] : QLatin1Char('(') + llamadas.join(QStringLiteral(" | ")) + QLatin1Char(')');
    };
    const QString t = Comillas(tabla), temp = temporal ? QStringLiteral("TEMP ") : QString();
    return {
        QStringLiteral("CREATE %1TRIGGER %2 AFTER INSERT ON %3 FOR EACH ROW WHEN %4 BEGIN "
                       "UPDATE %3 SET %5 WHERE rowid = NEW.rowid; END")
            .arg(temp, NombreDisparadorDeTabla(tabla, "insert"), t, revisa("sqlsrv_revisa_fila", nuevos, 1),
                 arreglos.join(QStringLiteral(", "))),
        QStringLiteral("CREATE %1TRIGGER %2 AFTER UPDATE OF %3 ON %4 FOR EACH ROW WHEN %5 BEGIN "
                       "UPDATE %4 SET %6 WHERE rowid = NEW.rowid; END")
            .arg(temp, NombreDisparadorDeTabla(tabla, "update"), nombres.join(QStringLiteral(", ")), t,
                 revisa("sqlsrv_revisa_cambios", pares, 2), arreglosConViejo.join(QStringLiteral(", "))),
    };
}

// The triggers that check a table's columns, as this system made them in
// any version: one pair for the table, or (older databases) one pair for
// each typed column. `columnas`: the table's columns.
std::vector<QString> BorraDisparadores(const QString& tabla, const QStringList& columnas)
{
    std::vector<QString> r;
    r.reserve(std::size_t(2 + 6 * columnas.size()));
    for (const char* cuando : {"insert", "update"})
        r.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(NombreDisparadorDeTabla(tabla, cuando)));
    // The name of NombreDisparador put together piece by piece: a table
    // changed column by column names each column's six at every change.
    const QString tablaCitada = QString(tabla).replace(QLatin1Char('"'), QLatin1String("\"\""));
    for (const QString& columna : columnas) {
        const QString columnaCitada = QString(columna).replace(QLatin1Char('"'), QLatin1String("\"\""));
        for (const char* clase : {"fecha", "escala", "tipo"})
            for (const char* cuando : {"insert", "update"}) {
                QString d;
                d.reserve(40 + tablaCitada.size() + columnaCitada.size());
                d += QLatin1String("DROP TRIGGER IF EXISTS \"sqlsrv_");
                d += QLatin1String(clase);
                d += QLatin1Char('_');
                d += tablaCitada;
                d += QLatin1Char('_');
                d += columnaCitada;
                d += QLatin1Char('_');
                d += QLatin1String(cuando);
                d += QLatin1Char('"');
                r.push_back(std::move(d));
            }
    }
    return r;
}

QString TipoSqlServerDe(const QString& declarado)
{
    QString t = declarado.trimmed().toLower();
    if (t.endsWith(QLatin1String(" text")))
        t.chop(5);  // dates: see TipoColumna
    if (t == QLatin1String("integer"))
        return QStringLiteral("int");  // an identity column
    if (t == QLatin1String("blob"))
        return QStringLiteral("varbinary(max)");
    const QString base = t.section(QLatin1Char('('), 0, 0).trimmed();
    // An unbounded text keeps its bare type on SQLite.
    if ((base == QLatin1String("varchar") || base == QLatin1String("nvarchar")) && !t.contains(u'('))
        return t + QStringLiteral("(max)");
    static const QSet<QString> conocidos = {
        QStringLiteral("int"), QStringLiteral("bigint"), QStringLiteral("smallint"), QStringLiteral("tinyint"),
        QStringLiteral("bit"), QStringLiteral("decimal"), QStringLiteral("numeric"), QStringLiteral("money"),
        QStringLiteral("smallmoney"), QStringLiteral("float"), QStringLiteral("real"), QStringLiteral("varchar"),
        QStringLiteral("nvarchar"), QStringLiteral("char"), QStringLiteral("nchar"), QStringLiteral("text"),
        QStringLiteral("ntext"), QStringLiteral("uniqueidentifier"), QStringLiteral("datetime"),
        QStringLiteral("smalldatetime"), QStringLiteral("datetime2"), QStringLiteral("date"), QStringLiteral("time"),
        QStringLiteral("varbinary"), QStringLiteral("binary"), QStringLiteral("image")};
    return conocidos.contains(base) ? t : QString();
}

std::vector<QString> CreaTablaDe(const QString& tabla, const std::vector<std::pair<QString, QString>>& columnas)
{
    const bool temporal = tabla.startsWith(u'#');
    QStringList definiciones, nombres;
    QHash<QString, QString> tipos;
    std::vector<Columna> conTipo;
    for (const auto& [nombre, tipo] : columnas) {
        nombres << nombre;
        if (tipo.isEmpty()) {
            definiciones << Comillas(nombre);
            continue;
        }
        Columna c;
        c.nombre = nombre;
        TipoColumna(tipo, c);
        definiciones << DefineColumna(c, false);
        tipos.insert(nombre, c.tipo);
        conTipo.push_back(c);
    }
    AprendeTipos(tabla, tipos);
    AprendeColumnas(tabla, nombres);
    std::vector<QString> r;
    r.push_back(QStringLiteral("CREATE %1TABLE %2 (%3)")
                    .arg(temporal ? QStringLiteral("TEMP ") : QString(), Comillas(tabla), definiciones.join(QStringLiteral(", "))));
    for (QString& d : Disparadores(tabla, conTipo, temporal))
        r.push_back(d);
    return r;
}

std::vector<QString> CreaTabla(const Nodos& v, std::size_t k)
{
    // CREATE TABLE name ( ... ) [ON filegroup] [TEXTIMAGE_ON filegroup]
    if (k + 1 >= v.size() || v[k + 1].tipo != Nodo::Tipo::Grupo)
        NoTraducible(QStringLiteral("CREATE TABLE"));
    const QString tabla = NombreSimple(v[k]);
    const bool temporal = tabla.startsWith(u'#');
    std::vector<Columna> columnas;
    struct Restriccion { QString nombre, tipo, texto; QStringList columnas; };
    std::vector<Restriccion> restricciones;
    for (Nodos& def : Lista(v[k + 1].hijos, 0, v[k + 1].hijos.size())) {
        if (def.empty())
            NoTraducible(QStringLiteral("CREATE TABLE con coma de más"));
        Restriccion r;
        std::size_t j = 0;
        if (EsTok(def[0], "CONSTRAINT") && def.size() > 2) {
            r.nombre = NombreSimple(def[1]);
            j = 2;
        }
        const bool esRestriccion = EsTok(def[j], "PRIMARY") || EsTok(def[j], "UNIQUE") || EsTok(def[j], "FOREIGN") ||
                                   EsTok(def[j], "CHECK");
        if (!esRestriccion) {
            columnas.push_back(LeeColumna(def));
            continue;
        }
        Nodos cuerpo;
        for (std::size_t i = j; i < def.size(); ++i) {
            if (EsTok(def[i], "CLUSTERED") || EsTok(def[i], "NONCLUSTERED"))
                continue;
            if (EsTok(def[i], "WITH") && i + 1 < def.size() && def[i + 1].tipo == Nodo::Tipo::Grupo) {
                ++i;
                continue;
            }
            if (EsTok(def[i], "ON") && i + 1 < def.size() && !EsTok(def[i + 1], "DELETE") && !EsTok(def[i + 1], "UPDATE")) {
                ++i;
                continue;
            }
            cuerpo.push_back(def[i]);
        }
        r.tipo = def[j].tok.texto.toUpper();
        if (r.tipo == QLatin1String("PRIMARY")) {
            for (std::size_t i = 0; i < cuerpo.size(); ++i)
                if (cuerpo[i].tipo == Nodo::Tipo::Grupo) {
                    for (const Nodos& a : Argumentos(cuerpo[i]))
                        if (!a.empty())
                            r.columnas << NombreSimple(a[0]);
                    break;
                }
        }
        if (r.tipo == QLatin1String("CHECK")) {
            r.texto = TextoProcesado(cuerpo);
        } else {
            // Column lists and REFERENCES name (cols): names only, translated.
            Nodos salida;
            for (Nodo& n : cuerpo) {
                if (n.tipo == Nodo::Tipo::Grupo) {
                    QStringList cols;
                    for (const Nodos& a : Argumentos(n)) {
                        if (a.empty())
                            NoTraducible(QStringLiteral("lista de columnas"));
                        QString col = Comillas(NombreSimple(a[0]));
                        if (a.size() > 1)
                            col += QLatin1Char(' ') + TextoDe(Nodos(a.begin() + 1, a.end()));
                        cols << col;
                    }
                    salida.push_back(Crudo(QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QLatin1Char(')')));
                } else if (n.tipo == Nodo::Tipo::Tok && n.tok.clase == Clase::Nombre) {
                    salida.push_back(Crudo(Comillas(NombreSimple(n))));
                } else {
                    salida.push_back(n);
                }
            }
            r.texto = TextoDe(salida);
        }
        restricciones.push_back(r);
    }

    // The identity column becomes SQLite's INTEGER PRIMARY KEY AUTOINCREMENT;
    // a primary key on other columns is kept as UNIQUE over NOT NULL columns.
    const Columna* identidad = nullptr;
    for (const Columna& c : columnas)
        if (c.identidad)
            identidad = &c;
    QStringList definiciones;
    QStringList claveTabla;
    for (const Restriccion& r : restricciones)
        if (r.tipo == QLatin1String("PRIMARY"))
            claveTabla = r.columnas;
    for (Columna& c : columnas) {
        for (const QString& n : claveTabla)
            if (n.compare(c.nombre, Qt::CaseInsensitive) == 0)
                c.noNulo = true;
        if (identidad && !c.identidad && c.clave) {
            c.clave = false;
            c.noNulo = true;
            c.resto = (c.resto + QStringLiteral(" UNIQUE")).trimmed();
        }
        definiciones << DefineColumna(c, &c == identidad);
    }
    for (const Restriccion& r : restricciones) {
        QString texto = r.texto;
        if (r.tipo == QLatin1String("PRIMARY") && identidad) {
            if (r.columnas.size() == 1 && r.columnas[0].compare(identidad->nombre, Qt::CaseInsensitive) == 0)
                continue;
            texto = QStringLiteral("UNIQUE ") + texto.section(QLatin1String("KEY"), 1).trimmed();
        }
        definiciones << (r.nombre.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + Comillas(r.nombre) + QLatin1Char(' ')) + texto;
    }
    QHash<QString, QString> tipos;
    for (const Columna& c : columnas)
        tipos.insert(c.nombre, c.identidad ? QStringLiteral("INTEGER") : c.tipo);
    AprendeTipos(tabla, tipos);
    QStringList nombres;
    for (const Columna& c : columnas)
        nombres << c.nombre;
    AprendeColumnas(tabla, nombres);
    if (identidad) {
        QStringList otras;
        for (const Columna& c : columnas)
            if (&c != identidad)
                otras << c.nombre;
        AprendeIdentidad(tabla, otras);
    } else {
        OlvidaIdentidad(tabla);  // a table of that name made before had one
    }
    std::vector<QString> r;
    r.push_back(QStringLiteral("CREATE %1TABLE %2 (%3)")
                    .arg(temporal ? QStringLiteral("TEMP ") : QString(), Comillas(tabla), definiciones.join(QStringLiteral(", "))));
    for (QString& d : Disparadores(tabla, columnas, temporal))
        r.push_back(d);
    return r;
}

// The columns of a view as the translation knows them once it is made: a
// column read as it is by its declared type, as SQLite tells it, an
// expression by the type the translation gives it, which the view's text
// keeps (ComentarioDeTipos) for a database read again. Learnt as the view
// is made: the statements after it in the same batch (a view over it) are
// translated knowing them, as they would be in a later batch. A view whose
// columns are not all known (a "*" of a table not known, an expression
// without a name) is learnt when the database is read again.
void AprendeVista(const QString& vista, const ColumnasDeConsulta& columnas, QStringList nombres)
{
    if (!columnas.completas || (!nombres.isEmpty() && nombres.size() != qsizetype(columnas.lista.size())))
        return;
    const bool nombradas = !nombres.isEmpty();
    QHash<QString, QString> tipos;
    for (std::size_t i = 0; i < columnas.lista.size(); ++i) {
        const ColumnaDeConsulta& c = columnas.lista[i];
        if (!nombradas) {
            if (c.nombre.isEmpty())
                return;  // SQLite names it by its text
            nombres << c.nombre;
        }
        tipos.insert(nombres[qsizetype(i)], c.tipo);
    }
    AprendeTipos(vista, tipos);
    AprendeColumnas(vista, nombres);
}

std::vector<QString> Crea(Nodos& v)
{
    std::size_t k = 1;
    if (EsTok(v[k], "TABLE"))
        return CreaTabla(v, k + 1);
    bool unico = false;
    if (EsTok(v[k], "UNIQUE")) {
        unico = true;
        ++k;
    }
    if (k < v.size() && (EsTok(v[k], "CLUSTERED") || EsTok(v[k], "NONCLUSTERED")))
        ++k;
    if (k < v.size() && EsTok(v[k], "INDEX")) {
        // CREATE [UNIQUE] INDEX name ON table (columns) [INCLUDE (...)] [WHERE ...] [WITH (...)] [ON filegroup]
        if (k + 4 >= v.size() + 0 || !EsTok(v[k + 2], "ON") || k + 4 > v.size() || v[k + 4].tipo != Nodo::Tipo::Grupo)
            NoTraducible(QStringLiteral("CREATE INDEX"));
        QStringList cols;
        for (const Nodos& a : Argumentos(v[k + 4])) {
            QString col = Comillas(NombreSimple(a.at(0)));
            if (a.size() > 1)
                col += QLatin1Char(' ') + TextoDe(Nodos(a.begin() + 1, a.end()));
            cols << col;
        }
        QString r = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(unico ? QStringLiteral("UNIQUE ") : QString(), Comillas(NombreSimple(v[k + 1])),
                             Comillas(NombreSimple(v[k + 3])), cols.join(QStringLiteral(", ")));
        std::size_t j = k + 5;
        if (j + 1 < v.size() && EsTok(v[j], "INCLUDE"))
            j += 2;
        if (j < v.size() && EsTok(v[j], "WHERE")) {
            const std::size_t fin = Busca(v, j, {"WITH"});
            r += QLatin1Char(' ') + TextoProcesado(Nodos(v.begin() + long(j), v.begin() + long(fin)));
        }
        return {r};
    }
    if (!unico && EsTok(v[k], "VIEW") && k + 1 < v.size()) {
        // CREATE VIEW name [(columns)] [WITH SCHEMABINDING] AS select
        std::size_t as = Busca(v, k + 1, {"AS"});
        if (as >= v.size() - 1)
            NoTraducible(QStringLiteral("CREATE VIEW"));
        const QString vista = NombreSimple(v[k + 1]);
        QString cabeza = QStringLiteral("CREATE VIEW ") + Comillas(vista);
        QStringList nombres;
        if (k + 2 < as && v[k + 2].tipo == Nodo::Tipo::Grupo) {
            QStringList cols;
            for (const Nodos& a : Argumentos(v[k + 2])) {
                nombres << NombreSimple(a.at(0));
                cols << Comillas(nombres.back());
            }
            cabeza += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        ColumnasDeConsulta columnas;
        const Nodos consulta = TraduceSelect(Nodos(v.begin() + long(as) + 1, v.end()), nullptr, nullptr, nullptr, nullptr, &columnas);
        AprendeVista(vista, columnas, nombres);
        QStringList tipos;
        for (const ColumnaDeConsulta& c : columnas.lista)
            tipos << c.tipo;
        return {cabeza + ComentarioDeTipos(tipos) + QStringLiteral(" AS ") + TextoDe(consulta)};
    }
    NoTraducible(QStringLiteral("CREATE %1").arg(TextoDe(Nodos{v[k]})));
}

std::vector<QString> Borra(Nodos& v)
{
    // DROP TABLE|VIEW [IF EXISTS] a, b | DROP INDEX t.ix, ix ON t
    if (v.size() < 3 || !(EsTok(v[1], "TABLE") || EsTok(v[1], "VIEW") || EsTok(v[1], "INDEX")))
        NoTraducible(QStringLiteral("DROP"));
    const QString que = v[1].tok.texto.toUpper();
    std::size_t k = 2;
    QString siExiste;
    if (k + 1 < v.size() && EsTok(v[k], "IF") && EsTok(v[k + 1], "EXISTS")) {
        siExiste = QStringLiteral("IF EXISTS ");
        k += 2;
    }
    std::vector<QString> r;
    for (const Nodos& item : Lista(v, k, v.size())) {
        if (item.empty())
            NoTraducible(QStringLiteral("DROP"));
        r.push_back(QStringLiteral("DROP %1 %2%3").arg(que, siExiste, Comillas(NombreSimple(item[0]))));
    }
    return r;
}

}  // namespace sqlsrv::interno
