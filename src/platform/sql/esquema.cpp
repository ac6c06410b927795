#include "platform/sql/esquema.h"

#include "platform/sql/expresiones.h"
#include "platform/sql/traductor.h"

#include <QSet>

namespace sqlsrv::interno {

struct Columna {
    QString nombre;       // as written, unquoted
    QString tipo;         // declared type for SQLite
    bool texto = false;
    bool fecha = false;
    int escala = -1;      // money: 4; decimal(p, s): s; else -1
    int largo = 0;        // varchar(n): n; 0 no limit
    int precision = 0;    // decimal(p, s): p
    QString base;         // SQL Server's type name, lower case
    bool identidad = false;
    bool clave = false;   // PRIMARY KEY on the column
    bool noNulo = false;
    QString resto;        // other constraints, translated
};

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
        c.tipo = (base == QLatin1String("date") || base == QLatin1String("time") ? base.toUpper() : QStringLiteral("DATETIME")) +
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
// SQL Server's number and nothing written: dates in the stored form; money
// and decimal(p, s) rounded to their scale on the value's decimal text (a
// double parameter or literal would otherwise lose a half: 10.12345 is
// stored 10.1235, not 10.1234); integers cut to their whole part; bits as 0
// or 1; texts without the blanks past their length. A value the readers
// could not read back is never stored. The refusals are sqlsrv_rechaza's
// (its class names the column's type); the trigger calls it in its body as
// well as in its condition, so that it runs whichever way the condition's
// OR is evaluated.
std::vector<QString> Disparadores(const QString& tabla, const Columna& col, bool temporal)
{
    std::vector<QString> r;
    const QString t = Comillas(tabla), c = Comillas(col.nombre);
    const char* clase = nullptr;
    QString arreglo;   // %1: the value
    QString necesita;  // %1: the value; true when it must be fixed
    QString rechazo;   // sqlsrv_rechaza's class, when the type refuses values
    if (col.fecha) {
        clase = "fecha";
        arreglo = QStringLiteral("sqlsrv_fecha(%1)");
        necesita = QStringLiteral("%1 COLLATE BINARY IS NOT sqlsrv_fecha(%1)");
        rechazo = QStringLiteral("fecha");
    } else if (col.escala >= 0) {
        clase = "escala";
        arreglo = QStringLiteral("sqlsrv_escala(%1, ") + QString::number(col.escala) + QLatin1Char(')');
        necesita = QStringLiteral("%1 IS NOT ") + arreglo;
        if (col.base == QLatin1String("money") || col.base == QLatin1String("smallmoney"))
            rechazo = col.base;
        else
            rechazo = QStringLiteral("decimal:%1:%2").arg(col.precision).arg(col.escala);
    } else if (col.base == QLatin1String("int") || col.base == QLatin1String("bigint") ||
               col.base == QLatin1String("smallint") || col.base == QLatin1String("tinyint")) {
        clase = "tipo";
        // Whole numbers keep their integer part; a blank text is 0.
        arreglo = QStringLiteral("CAST(%1 AS INTEGER)");
        necesita = QStringLiteral("typeof(%1) NOT IN ('integer', 'null', 'blob')");
        rechazo = col.base;
    } else if (col.base == QLatin1String("bit")) {
        clase = "tipo";
        // 'true' and 'false' are 1 and 0; any other number than 0 is 1.
        arreglo = QStringLiteral("CASE WHEN typeof(%1) = 'text' THEN upper(trim(%1)) = 'TRUE' ELSE %1 <> 0 END");
        necesita = QStringLiteral("%1 NOT IN (0, 1) AND typeof(%1) <> 'blob' OR typeof(%1) = 'text'");
        rechazo = QStringLiteral("bit");
    } else if (col.texto && col.largo > 0) {
        // Longer texts are refused by the column's CHECK; the blanks past
        // the length are dropped.
        // The length counts UTF-16 units (see sqlsrv_largo); what passes it
        // is blanks, one unit each.
        clase = "tipo";
        arreglo = QStringLiteral("substr(%1, 1, length(%1) - sqlsrv_largo(%1) + ") + QString::number(col.largo) + QLatin1Char(')');
        necesita = QStringLiteral("sqlsrv_largo(%1) > ") + QString::number(col.largo);
    } else {
        return r;
    }
    const QString nuevo = QStringLiteral("NEW.") + c;
    QString condicion = QLatin1Char('(') + necesita.arg(nuevo) + QLatin1Char(')');
    QString cuerpo;
    if (!rechazo.isEmpty()) {
        const QString prueba = QStringLiteral("sqlsrv_rechaza('%1', %2)").arg(rechazo, nuevo);
        condicion += QStringLiteral(" OR ") + prueba;
        cuerpo = QStringLiteral("SELECT ") + prueba + QStringLiteral("; ");
    }
    for (const char* cuando : {"insert", "update"}) {
        const QString evento = QLatin1String(cuando) == QLatin1String("insert") ? QStringLiteral("INSERT")
                                                                                  : QStringLiteral("UPDATE OF ") + c;
        r.push_back(QStringLiteral("CREATE %1TRIGGER %2 AFTER %3 ON %4 FOR EACH ROW WHEN %5 BEGIN "
                                   "%6UPDATE %4 SET %7 = %8 WHERE rowid = NEW.rowid; END")
                        .arg(temporal ? QStringLiteral("TEMP ") : QString(), NombreDisparador(clase, tabla, col.nombre, cuando),
                             evento, t, condicion, cuerpo, c, arreglo.arg(c)));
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
    for (const Columna& c : conTipo)
        for (QString& d : Disparadores(tabla, c, temporal))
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
    }
    std::vector<QString> r;
    r.push_back(QStringLiteral("CREATE %1TABLE %2 (%3)")
                    .arg(temporal ? QStringLiteral("TEMP ") : QString(), Comillas(tabla), definiciones.join(QStringLiteral(", "))));
    for (const Columna& c : columnas)
        for (QString& d : Disparadores(tabla, c, temporal))
            r.push_back(d);
    return r;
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
        QString cabeza = QStringLiteral("CREATE VIEW ") + Comillas(NombreSimple(v[k + 1]));
        if (k + 2 < as && v[k + 2].tipo == Nodo::Tipo::Grupo) {
            QStringList cols;
            for (const Nodos& a : Argumentos(v[k + 2]))
                cols << Comillas(NombreSimple(a.at(0)));
            cabeza += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return {cabeza + QStringLiteral(" AS ") + TextoDe(TraduceSelect(Nodos(v.begin() + long(as) + 1, v.end())))};
    }
    NoTraducible(QStringLiteral("CREATE %1").arg(TextoDe(Nodos{v[k]})));
}

// A column added (or changed, which SQLite adds anew) ends the table's columns.
void MueveAlFinal(const QString& tabla, const QString& columna)
{
    QStringList orden = ColumnasDe(tabla);
    if (orden.isEmpty())
        return;  // a table not known: its order neither
    orden.removeIf([&](const QString& x) { return x.compare(columna, Qt::CaseInsensitive) == 0; });
    AprendeColumnas(tabla, orden << columna);
}

std::vector<QString> Altera(Nodos& v)
{
    // ALTER TABLE name ADD col type ..., ... | DROP COLUMN col
    if (v.size() < 5 || !EsTok(v[1], "TABLE"))
        NoTraducible(QStringLiteral("ALTER"));
    const QString tabla = NombreSimple(v[2]);
    std::vector<QString> r;
    if (EsTok(v[3], "ADD") && !EsTok(v[4], "CONSTRAINT") && !EsTok(v[4], "PRIMARY") && !EsTok(v[4], "FOREIGN") &&
        !EsTok(v[4], "UNIQUE") && !EsTok(v[4], "CHECK")) {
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
                AprendeTipos(tabla, {{c.nombre, QStringLiteral("INTEGER")}}, true);
                MueveAlFinal(tabla, c.nombre);
                continue;
            }
            r.push_back(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Comillas(tabla), DefineColumna(c, false)));
            AprendeTipos(tabla, {{c.nombre, c.tipo}}, true);
            MueveAlFinal(tabla, c.nombre);
            for (QString& d : Disparadores(tabla, c, tabla.startsWith(u'#')))
                r.push_back(d);
        }
        return r;
    }
    if (EsTok(v[3], "DROP") && EsTok(v[4], "COLUMN") && v.size() >= 6) {
        for (const Nodos& col : Lista(v, 5, v.size())) {
            // The column's own triggers would keep SQLite from dropping it.
            const QString nombre = NombreSimple(col.at(0));
            for (const char* clase : {"fecha", "escala", "tipo", "identidad"})
                for (const char* cuando : {"insert", "update"})
                    r.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(NombreDisparador(clase, tabla, nombre, cuando)));
            r.push_back(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Comillas(tabla), Comillas(nombre)));
            QStringList orden = ColumnasDe(tabla);
            orden.removeIf([&](const QString& x) { return x.compare(nombre, Qt::CaseInsensitive) == 0; });
            AprendeColumnas(tabla, orden);
        }
        return r;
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
        const QString t = Comillas(tabla);
        r.push_back(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t, DefineColumna(nueva, false)));
        r.push_back(QStringLiteral("UPDATE %1 SET %2 = %3").arg(t, Comillas(nueva.nombre), Comillas(c.nombre)));
        for (const char* clase : {"fecha", "escala", "tipo"})
            for (const char* cuando : {"insert", "update"})
                r.push_back(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(NombreDisparador(clase, tabla, c.nombre, cuando)));
        r.push_back(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(t, Comillas(c.nombre)));
        r.push_back(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(t, Comillas(nueva.nombre), Comillas(c.nombre)));
        AprendeTipos(tabla, {{c.nombre, c.tipo}}, true);
        MueveAlFinal(tabla, c.nombre);
        for (QString& d : Disparadores(tabla, c, tabla.startsWith(u'#')))
            r.push_back(d);
        return r;
    }
    NoTraducible(QStringLiteral("ALTER TABLE %1").arg(TextoDe(Nodos{v[3], v[4]})));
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
