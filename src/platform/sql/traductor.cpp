// T-SQL to SQLite over tokens: the batch is cut into statements, each
// statement becomes a tree (parentheses and CASE...END are nodes), and the
// rewrites work on that tree. Anything the rewrites do not know raises 102.

#include "platform/sql/traductor.h"

#include "platform/sql/ext/funciones_sqlsrv.h"
#include "platform/sql/lexico.h"
#include "platform/vb/error.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <sqlite3.h>
#include <optional>

namespace sqlsrv {
namespace {

using Clase = Token::Clase;

[[noreturn]] void NoTraducible(const QString& que)
{
    vb::Raise(102, QStringLiteral("Sintaxis SQL no traducible: %1").arg(que));
}

// ------------------------------------------------------------------ state

// Translations already made, and the tables with an identity column: an
// INSERT without a column list leaves that column out, as SQL Server does,
// so the translation needs the other columns. Both are shared by every
// connection; a change in the tables forgets the translations.
struct Estado {
    QMutex mutex;
    QHash<QString, Lote> cache;
    QHash<QString, QStringList> columnasSinIdentidad;  // table (lower case) -> columns
};

Estado& Compartido()
{
    static Estado e;
    return e;
}

void AprendeIdentidad(const QString& tabla, const QStringList& columnas)
{
    Estado& e = Compartido();
    QMutexLocker bloqueo(&e.mutex);
    const QString clave = tabla.toLower();
    if (e.columnasSinIdentidad.value(clave) == columnas)
        return;
    e.columnasSinIdentidad.insert(clave, columnas);
    e.cache.clear();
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

// ------------------------------------------------------------------ tree

// What a node yields, as far as the text tells: needed to choose between
// concatenation and addition, and to read date literals.
enum class Valor { Desconocido, Texto, Numero, Fecha };

struct Nodo {
    enum class Tipo { Tok, Grupo, Caso, Crudo } tipo = Tipo::Tok;
    Token tok;                 // Tok; for Grupo/Caso the opening token
    std::vector<Nodo> hijos;   // Grupo: inside the parentheses; Caso: between CASE and END
    QString crudo;             // Crudo: SQLite text already translated; a call: the function
    bool llamada = false;      // Grupo: the arguments of the function named in crudo
    Valor valor = Valor::Desconocido;
};
using Nodos = std::vector<Nodo>;

Nodo Crudo(const QString& texto, Valor valor = Valor::Desconocido)
{
    Nodo n;
    n.tipo = Nodo::Tipo::Crudo;
    n.crudo = texto;
    n.valor = valor;
    return n;
}

Nodo Grupo(Nodos hijos, Valor valor = Valor::Desconocido)
{
    Nodo n;
    n.tipo = Nodo::Tipo::Grupo;
    n.tok.espacio = true;
    n.hijos = std::move(hijos);
    n.valor = valor;
    return n;
}

Nodo Simbolo(const char* s)
{
    Nodo n;
    n.tok.clase = Clase::Simbolo;
    n.tok.texto = QLatin1String(s);
    return n;
}

Nodo Cadena(const QString& s)
{
    Nodo n;
    n.tok.clase = Clase::Cadena;
    n.tok.texto = s;
    n.valor = Valor::Texto;
    return n;
}

bool EsTok(const Nodo& n, const char* palabra) { return n.tipo == Nodo::Tipo::Tok && n.tok.Es(palabra); }
bool EsSim(const Nodo& n, const char* s) { return n.tipo == Nodo::Tipo::Tok && n.tok.EsSimbolo(s); }

Nodos Arbol(const std::vector<Token>& t, std::size_t& i, std::size_t fin, const char* cierre)
{
    Nodos r;
    while (i < fin) {
        const Token& k = t[i];
        if (k.EsSimbolo(")") || (cierre && QLatin1String(cierre) == QLatin1String("END") && k.Es("END"))) {
            if (!cierre || (k.EsSimbolo(")") != (QLatin1String(cierre) == QLatin1String(")"))))
                NoTraducible(QStringLiteral("'%1' sin abrir").arg(k.texto));
            ++i;
            return r;
        }
        ++i;
        if (k.EsSimbolo("(")) {
            Nodo g = Grupo(Arbol(t, i, fin, ")"));
            g.tok = k;
            r.push_back(std::move(g));
        } else if (k.Es("CASE")) {
            Nodo c;
            c.tipo = Nodo::Tipo::Caso;
            c.tok = k;
            c.hijos = Arbol(t, i, fin, "END");
            r.push_back(std::move(c));
        } else {
            Nodo n;
            n.tok = k;
            if (k.clase == Clase::Cadena)
                n.valor = Valor::Texto;
            else if (k.clase == Clase::Numero)
                n.valor = Valor::Numero;
            r.push_back(std::move(n));
        }
    }
    if (cierre)
        NoTraducible(QStringLiteral("falta '%1'").arg(QLatin1String(cierre)));
    return r;
}

Nodos Arbol(const std::vector<Token>& t, std::size_t desde, std::size_t hasta)
{
    std::size_t i = desde;
    return Arbol(t, i, hasta, nullptr);
}

// ------------------------------------------------------------------ output

QString Comillas(const QString& nombre)
{
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString CadenaSql(const QString& s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

bool NecesitaComillas(const QString& p)
{
    if (p.isEmpty() || p == QLatin1String("*"))
        return false;
    if (!(p[0].isLetter() || p[0] == u'_'))
        return true;
    for (QChar c : p)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return true;
    return false;
}

// A name without owner or database: dbo.T, [db].dbo.T and db..T all become T
// (a column's table stays: dbo.T.Col becomes T.Col).
QStringList SinDueno(const Token& t)
{
    QStringList p = t.partes;
    for (qsizetype k = p.size() - 2; k >= 0; --k) {
        if (p[k].isEmpty() || p[k].compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
            p = p.mid(k + 1);
            break;
        }
    }
    return p;
}

QString NombreSql(const Token& t)
{
    if (t.clase == Clase::Palabra)
        return t.texto;
    QStringList partes;
    const QStringList p = SinDueno(t);
    for (qsizetype k = 0; k < p.size(); ++k) {
        const std::size_t original = std::size_t(t.partes.size() - p.size() + k);
        partes << ((t.citadas[original] && p[k] != QLatin1String("*")) || NecesitaComillas(p[k]) ? Comillas(p[k]) : p[k]);
    }
    return partes.join(QLatin1Char('.'));
}

QString TextoDe(const Nodos& v);

QString TextoDe(const Nodo& n)
{
    switch (n.tipo) {
    case Nodo::Tipo::Grupo: return (n.llamada ? n.crudo : QString()) + QLatin1Char('(') + TextoDe(n.hijos) + QLatin1Char(')');
    case Nodo::Tipo::Caso: return QLatin1String("CASE ") + TextoDe(n.hijos) + QLatin1String(" END");
    case Nodo::Tipo::Crudo: return n.crudo;
    case Nodo::Tipo::Tok: break;
    }
    const Token& t = n.tok;
    switch (t.clase) {
    case Clase::Cadena: return CadenaSql(t.texto);
    case Clase::Nombre:
    case Clase::Palabra: return NombreSql(t);
    default: return t.texto;
    }
}

QString TextoDe(const Nodos& v)
{
    QString r;
    for (std::size_t k = 0; k < v.size(); ++k) {
        const Nodo& n = v[k];
        const bool pegado = EsSim(n, ",") || EsSim(n, ")") ||
                            (n.tipo == Nodo::Tipo::Grupo && !n.llamada && k > 0 && v[k - 1].tipo == Nodo::Tipo::Tok &&
                             (v[k - 1].tok.clase == Clase::Palabra || v[k - 1].tok.clase == Clase::Nombre) &&
                             !n.tok.espacio);
        if (k > 0 && !pegado)
            r += QLatin1Char(' ');
        r += TextoDe(n);
    }
    return r;
}

// ------------------------------------------------------------------ words

const QSet<QString>& PalabrasReservadas()
{
    static const QSet<QString> s = [] {
        QSet<QString> r;
        for (const char* p :
             {"SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "ON", "JOIN", "INNER", "LEFT", "RIGHT", "OUTER", "FULL",
              "CROSS", "AS", "IN", "IS", "NULL", "LIKE", "BETWEEN", "EXISTS", "CASE", "WHEN", "THEN", "ELSE", "END",
              "ORDER", "GROUP", "BY", "HAVING", "ASC", "DESC", "UNION", "ALL", "DISTINCT", "TOP", "PERCENT", "INTO",
              "VALUES", "SET", "INSERT", "UPDATE", "DELETE", "CREATE", "TABLE", "VIEW", "INDEX", "DROP", "ALTER", "ADD",
              "WITH", "ESCAPE", "COLLATE", "PRIMARY", "KEY", "FOREIGN", "REFERENCES", "UNIQUE", "CHECK", "DEFAULT",
              "CONSTRAINT", "IDENTITY", "EXCEPT", "INTERSECT", "OVER", "PARTITION", "TIES", "IF", "BEGIN", "COMMIT",
              "ROLLBACK", "TRAN", "TRANSACTION", "GO", "APPLY", "OPTION", "FOR"})
            r.insert(QLatin1String(p));
        return r;
    }();
    return s;
}

bool EsReservada(const Token& t) { return t.clase == Clase::Palabra && PalabrasReservadas().contains(t.texto.toUpper()); }

// Words that begin a statement; a line break before one of them at the top
// level ends the statement before it (see FinSentencia for the exceptions).
bool IniciaSentencia(const Token& t)
{
    static const QSet<QString> s = [] {
        QSet<QString> r;
        for (const char* p : {"SELECT", "INSERT", "UPDATE", "DELETE", "CREATE", "DROP", "ALTER", "TRUNCATE", "BEGIN",
                              "COMMIT", "ROLLBACK", "IF", "SET", "DECLARE", "EXEC", "EXECUTE", "PRINT", "RETURN",
                              "WHILE", "GRANT", "REVOKE", "USE", "RAISERROR", "MERGE", "SAVE", "BREAK", "CONTINUE",
                              "GOTO", "WAITFOR", "DBCC", "THROW"})
            r.insert(QLatin1String(p));
        return r;
    }();
    return t.clase == Clase::Palabra && s.contains(t.texto.toUpper());
}

bool EsGo(const std::vector<Token>& t, std::size_t i)
{
    return t[i].Es("GO") && (i == 0 || t[i].salto) && (i + 1 == t.size() || t[i + 1].salto);
}

// A bare column reference: a name, not a function call, not a keyword.
bool EsColumna(const Nodos& v, std::size_t desde, std::size_t hasta)
{
    if (hasta != desde + 1 || v[desde].tipo != Nodo::Tipo::Tok)
        return false;
    const Token& t = v[desde].tok;
    return (t.clase == Clase::Nombre && !t.partes.last().startsWith(u'#')) ||
           (t.clase == Clase::Palabra && !EsReservada(t));
}

// ------------------------------------------------------------------ rewrites

void Procesa(Nodos& v);
Nodos TraduceSelect(Nodos v, QString* destinoInto = nullptr);

// Table hints: WITH (NOLOCK, ...) and the old "T (NOLOCK)".
bool EsGrupoDeSugerencias(const Nodo& g)
{
    static const QSet<QString> sugerencias = {
        QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("UPDLOCK"),
        QStringLiteral("ROWLOCK"), QStringLiteral("HOLDLOCK"), QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"),
        QStringLiteral("PAGLOCK"), QStringLiteral("READPAST"), QStringLiteral("XLOCK"), QStringLiteral("NOWAIT"),
        QStringLiteral("SERIALIZABLE"), QStringLiteral("REPEATABLEREAD"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("READCOMMITTEDLOCK"), QStringLiteral("FORCESEEK"), QStringLiteral("FORCESCAN"),
        QStringLiteral("NOEXPAND"), QStringLiteral("INDEX")};
    if (g.tipo != Nodo::Tipo::Grupo || g.hijos.empty())
        return false;
    for (std::size_t k = 0; k < g.hijos.size(); ++k) {
        const Nodo& h = g.hijos[k];
        if (EsSim(h, ",") || EsSim(h, "="))
            continue;
        if (h.tipo == Nodo::Tipo::Grupo && k > 0 && EsTok(g.hijos[k - 1], "INDEX"))
            continue;
        if (k > 1 && EsSim(g.hijos[k - 1], "=") && EsTok(g.hijos[k - 2], "INDEX"))
            continue;
        if (h.tipo != Nodo::Tipo::Tok || h.tok.clase != Clase::Palabra || !sugerencias.contains(h.tok.texto.toUpper()))
            return false;
    }
    return true;
}

void QuitaSugerencias(Nodos& v)
{
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (!EsGrupoDeSugerencias(v[k]))
            continue;
        if (k > 0 && EsTok(v[k - 1], "WITH")) {
            v.erase(v.begin() + long(k) - 1, v.begin() + long(k) + 1);
            k -= 2;
        } else if (k > 0 && v[k - 1].tipo == Nodo::Tipo::Tok &&
                   (v[k - 1].tok.clase == Clase::Nombre || v[k - 1].tok.clase == Clase::Palabra)) {
            v.erase(v.begin() + long(k));
            --k;
        }
    }
}

// The arguments of a call, split at its top-level commas.
std::vector<Nodos> Argumentos(const Nodo& g)
{
    std::vector<Nodos> r;
    if (g.hijos.empty())
        return r;
    r.emplace_back();
    for (const Nodo& h : g.hijos) {
        if (EsSim(h, ","))
            r.emplace_back();
        else
            r.back().push_back(h);
    }
    return r;
}

Nodo Llamada(const QString& nombre, std::vector<Nodos> args, Valor valor)
{
    Nodos hijos;
    for (std::size_t k = 0; k < args.size(); ++k) {
        if (k > 0)
            hijos.push_back(Simbolo(","));
        for (Nodo& n : args[k])
            hijos.push_back(std::move(n));
    }
    Nodo g = Grupo(std::move(hijos), valor);
    g.crudo = nombre;
    g.llamada = true;
    return g;
}

// A data type written as tokens (varchar(10), decimal(18, 4)) as one text.
QString TipoDe(const Nodos& v)
{
    QString r;
    for (const Nodo& n : v) {
        if (n.tipo == Nodo::Tipo::Grupo) {
            QStringList args;
            for (const Nodos& a : Argumentos(n))
                args << TextoDe(a);
            r += QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
        } else if (n.tipo == Nodo::Tipo::Tok) {
            if (!r.isEmpty())
                r += QLatin1Char(' ');
            r += n.tok.clase == Clase::Nombre ? n.tok.partes.last() : n.tok.texto;
        } else {
            NoTraducible(QStringLiteral("tipo de dato"));
        }
    }
    return r.toLower();
}

Valor ValorDeTipo(const QString& tipo)
{
    const QString base = tipo.section(QLatin1Char('('), 0, 0).trimmed();
    if (base.contains(QLatin1String("char")) || base == QLatin1String("text") || base == QLatin1String("ntext") ||
        base == QLatin1String("uniqueidentifier"))
        return Valor::Texto;
    if (base.contains(QLatin1String("date")) || base == QLatin1String("time"))
        return Valor::Fecha;
    return Valor::Numero;
}

QString ParteDeFecha(const Nodos& a, const QString& funcion)
{
    if (a.size() == 1 && a[0].tipo == Nodo::Tipo::Tok &&
        (a[0].tok.clase == Clase::Palabra || a[0].tok.clase == Clase::Cadena))
        return a[0].tok.texto.toLower();
    NoTraducible(QStringLiteral("parte de fecha de %1").arg(funcion));
}

// OBJECT_ID('name'): 1 when the table or view exists, else NULL.
Nodo ObjetoId(const std::vector<Nodos>& args)
{
    if (args.empty() || args[0].size() != 1 || args[0][0].tok.clase != Clase::Cadena)
        NoTraducible(QStringLiteral("OBJECT_ID sin nombre literal"));
    const std::vector<Token> t = Tokeniza(args[0][0].tok.texto);
    if (t.size() != 1 || (t[0].clase != Clase::Nombre && t[0].clase != Clase::Palabra))
        NoTraducible(QStringLiteral("OBJECT_ID('%1')").arg(args[0][0].tok.texto));
    const QString nombre = t[0].clase == Clase::Palabra ? t[0].texto : SinDueno(t[0]).last();
    const QString tabla = nombre.startsWith(u'#') ? QStringLiteral("sqlite_temp_master") : QStringLiteral("sqlite_master");
    return Crudo(QStringLiteral("(SELECT 1 FROM %1 WHERE type IN ('table','view') AND name = %2 COLLATE NOCASE)")
                     .arg(tabla, CadenaSql(nombre)),
                 Valor::Numero);
}

// A call in T-SQL becomes the SQLite call that behaves the same.
Nodo Funcion(const Token& nombreTok, const Nodo& grupo)
{
    const QString nombre = (nombreTok.clase == Clase::Nombre ? SinDueno(nombreTok).last() : nombreTok.texto).toUpper();
    std::vector<Nodos> args = Argumentos(grupo);
    auto procesados = [&](std::size_t desde) {
        for (std::size_t k = desde; k < args.size(); ++k)
            Procesa(args[k]);
    };
    auto exige = [&](std::size_t min, std::size_t max) {
        if (args.size() < min || args.size() > max)
            NoTraducible(QStringLiteral("%1 con %2 argumentos").arg(nombre).arg(args.size()));
    };

    struct Simple { const char* tsql; const char* sqlite; std::size_t min, max; Valor valor; };
    static const Simple simples[] = {
        {"LEN", "sqlsrv_len", 1, 1, Valor::Numero},
        {"CHARINDEX", "sqlsrv_charindex", 2, 3, Valor::Numero},
        {"LEFT", "sqlsrv_left", 2, 2, Valor::Texto},
        {"RIGHT", "sqlsrv_right", 2, 2, Valor::Texto},
        {"SUBSTRING", "sqlsrv_substring", 3, 3, Valor::Texto},
        {"LTRIM", "ltrim", 1, 2, Valor::Texto},
        {"RTRIM", "rtrim", 1, 2, Valor::Texto},
        {"TRIM", "trim", 1, 1, Valor::Texto},
        {"REPLICATE", "sqlsrv_replicate", 2, 2, Valor::Texto},
        {"STR", "sqlsrv_str", 1, 3, Valor::Texto},
        {"UPPER", "sqlsrv_upper", 1, 1, Valor::Texto},
        {"LOWER", "sqlsrv_lower", 1, 1, Valor::Texto},
        {"REPLACE", "sqlsrv_replace", 3, 3, Valor::Texto},
        {"ROUND", "sqlsrv_round", 2, 3, Valor::Numero},
        {"ABS", "abs", 1, 1, Valor::Numero},
        {"CEILING", "sqlsrv_ceiling", 1, 1, Valor::Numero},
        {"FLOOR", "sqlsrv_floor", 1, 1, Valor::Numero},
        {"ISNUMERIC", "sqlsrv_isnumeric", 1, 1, Valor::Numero},
        {"NEWID", "sqlsrv_newid", 0, 0, Valor::Texto},
        {"GETDATE", "sqlsrv_getdate", 0, 0, Valor::Fecha},
        {"SYSDATETIME", "sqlsrv_getdate", 0, 0, Valor::Fecha},
        {"SCOPE_IDENTITY", "last_insert_rowid", 0, 0, Valor::Numero},
        {"FN_SOLO_FECHA", "fn_solo_fecha", 1, 1, Valor::Fecha},
        {"CHAR", "char", 1, 1, Valor::Texto},
        {"NCHAR", "char", 1, 1, Valor::Texto},
        {"ASCII", "unicode", 1, 1, Valor::Numero},
        {"UNICODE", "unicode", 1, 1, Valor::Numero},
        {"COUNT", "count", 1, 1, Valor::Numero},
        {"COUNT_BIG", "count", 1, 1, Valor::Numero},
        {"SUM", "sum", 1, 1, Valor::Numero},
        {"AVG", "avg", 1, 1, Valor::Numero},
        {"MIN", "min", 1, 1, Valor::Desconocido},
        {"MAX", "max", 1, 1, Valor::Desconocido},
        {"ISNULL", "ifnull", 2, 2, Valor::Desconocido},
        {"COALESCE", "coalesce", 2, 99, Valor::Desconocido},
        {"NULLIF", "nullif", 2, 2, Valor::Desconocido},
        {"IIF", "iif", 3, 3, Valor::Desconocido},
        {"ROW_NUMBER", "row_number", 0, 0, Valor::Numero},
        {"RANK", "rank", 0, 0, Valor::Numero},
        {"DENSE_RANK", "dense_rank", 0, 0, Valor::Numero},
    };
    for (const Simple& s : simples) {
        if (nombre != QLatin1String(s.tsql))
            continue;
        // COUNT(*) and COUNT(DISTINCT x) keep their one argument as written.
        exige(s.min, s.max);
        procesados(0);
        Valor valor = s.valor;
        if (valor == Valor::Desconocido && !args.empty()) {
            for (const Nodos& a : args)
                if (a.size() == 1 && a[0].valor != Valor::Desconocido) {
                    valor = a[0].valor;
                    break;
                }
        }
        return Llamada(QLatin1String(s.sqlite), std::move(args), valor);
    }

    if (nombre == QLatin1String("SPACE")) {
        exige(1, 1);
        procesados(0);
        args.insert(args.begin(), Nodos{Cadena(QStringLiteral(" "))});
        return Llamada(QStringLiteral("sqlsrv_replicate"), std::move(args), Valor::Texto);
    }
    if (nombre == QLatin1String("CONVERT")) {
        exige(2, 3);
        const QString tipo = TipoDe(args[0]);
        args[0] = Nodos{Cadena(tipo)};
        procesados(1);
        return Llamada(QStringLiteral("sqlsrv_convert"), std::move(args), ValorDeTipo(tipo));
    }
    if (nombre == QLatin1String("CAST")) {
        exige(1, 1);
        Nodos& a = args[0];
        std::size_t as = a.size();
        for (std::size_t k = 0; k < a.size(); ++k)
            if (EsTok(a[k], "AS"))
                as = k;
        if (as == a.size())
            NoTraducible(QStringLiteral("CAST sin AS"));
        const QString tipo = TipoDe(Nodos(a.begin() + long(as) + 1, a.end()));
        Nodos valor(a.begin(), a.begin() + long(as));
        Procesa(valor);
        std::vector<Nodos> nuevos{Nodos{Cadena(tipo)}, valor};
        return Llamada(QStringLiteral("sqlsrv_convert"), std::move(nuevos), ValorDeTipo(tipo));
    }
    if (nombre == QLatin1String("DATEADD") || nombre == QLatin1String("DATEDIFF") ||
        nombre == QLatin1String("DATEPART")) {
        exige(nombre == QLatin1String("DATEPART") ? 2 : 3, nombre == QLatin1String("DATEPART") ? 2 : 3);
        args[0] = Nodos{Cadena(ParteDeFecha(args[0], nombre))};
        procesados(1);
        const Valor valor = nombre == QLatin1String("DATEADD") ? Valor::Fecha : Valor::Numero;
        return Llamada(QLatin1String("sqlsrv_") + nombre.toLower(), std::move(args), valor);
    }
    if (nombre == QLatin1String("YEAR") || nombre == QLatin1String("MONTH") || nombre == QLatin1String("DAY")) {
        exige(1, 1);
        procesados(0);
        args.insert(args.begin(), Nodos{Cadena(nombre.toLower())});
        return Llamada(QStringLiteral("sqlsrv_datepart"), std::move(args), Valor::Numero);
    }
    if (nombre == QLatin1String("OBJECT_ID")) {
        exige(1, 2);
        return ObjetoId(args);
    }
    NoTraducible(QStringLiteral("función %1").arg(nombre));
}

bool EsOperadorAritmetico(const Nodo& n)
{
    if (n.tipo != Nodo::Tipo::Tok || n.tok.clase != Clase::Simbolo)
        return false;
    static const QSet<QString> ops = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                      QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("&"),
                                      QStringLiteral("|"), QStringLiteral("^"), QStringLiteral("~")};
    return ops.contains(n.tok.texto);
}

bool EsOperando(const Nodo& n)
{
    if (n.tipo != Nodo::Tipo::Tok)
        return true;
    switch (n.tok.clase) {
    case Clase::Cadena:
    case Clase::Numero:
    case Clase::Nombre:
    case Clase::Variable: return true;
    case Clase::Palabra: return !EsReservada(n.tok) || n.tok.Es("NULL");
    default: return false;
    }
}

// Extent [desde, hasta) of the arithmetic expression that ends before `fin`
// or starts at `inicio`.
std::size_t InicioOperando(const Nodos& v, std::size_t fin)
{
    std::size_t k = fin;
    while (k > 0 && (EsOperando(v[k - 1]) || EsOperadorAritmetico(v[k - 1])))
        --k;
    return k;
}

std::size_t FinOperando(const Nodos& v, std::size_t inicio)
{
    std::size_t k = inicio;
    while (k < v.size() && (EsOperando(v[k]) || EsOperadorAritmetico(v[k])))
        ++k;
    return k;
}

Valor ValorDe(const Nodos& termino)
{
    if (termino.size() == 1)
        return termino[0].valor;
    for (const Nodo& n : termino)
        if (EsOperadorAritmetico(n))
            return Valor::Numero;
    return Valor::Desconocido;
}

Nodo Agrupa(Nodos v, Valor valor)
{
    if (v.size() == 1) {
        v[0].valor = valor;
        return v[0];
    }
    return Grupo(std::move(v), valor);
}

// "+" by T-SQL's rule: a text with a text concatenates, numbers add; where
// the types are known only at run time, sqlsrv_plus decides (and
// sqlsrv_minus for "-", which also takes days off a date).
void ProcesaSumas(Nodos& v)
{
    std::size_t k = 0;
    while (k < v.size()) {
        if (!EsOperando(v[k]) && !EsOperadorAritmetico(v[k])) {
            ++k;
            continue;
        }
        const std::size_t desde = k, hasta = FinOperando(v, k);
        k = hasta;
        // Terms split at binary + and -.
        std::vector<Nodos> terminos(1);
        std::vector<QString> ops;
        bool hayOperador = false;
        for (std::size_t j = desde; j < hasta; ++j) {
            const Nodo& n = v[j];
            const bool binario = (EsSim(n, "+") || EsSim(n, "-")) && !terminos.back().empty() &&
                                 !EsOperadorAritmetico(terminos.back().back());
            if (binario) {
                ops.push_back(n.tok.texto);
                hayOperador = true;
                terminos.emplace_back();
            } else {
                terminos.back().push_back(n);
            }
        }
        if (!hayOperador || terminos.back().empty())
            continue;
        Valor valor = ValorDe(terminos[0]);
        Nodo acumulado = Agrupa(terminos[0], valor);
        for (std::size_t t = 0; t < ops.size(); ++t) {
            const Valor otro = ValorDe(terminos[t + 1]);
            Nodo termino = Agrupa(terminos[t + 1], otro);
            if (ops[t] == QLatin1String("-")) {
                if (valor == Valor::Numero && otro == Valor::Numero)
                    acumulado = Grupo({acumulado, Simbolo("-"), termino}, Valor::Numero);
                else
                    acumulado = Llamada(QStringLiteral("sqlsrv_minus"), {Nodos{acumulado}, Nodos{termino}},
                                        valor == Valor::Fecha ? Valor::Fecha : Valor::Desconocido);
                valor = acumulado.valor;
                continue;
            }
            const bool texto = valor == Valor::Texto || otro == Valor::Texto;
            const bool numero = valor == Valor::Numero || otro == Valor::Numero;
            if (texto && !numero) {
                acumulado = Grupo({acumulado, Crudo(QStringLiteral("||")), termino}, Valor::Texto);
                valor = Valor::Texto;
            } else if (valor == Valor::Numero && otro == Valor::Numero) {
                acumulado = Grupo({acumulado, Simbolo("+"), termino}, Valor::Numero);
            } else {
                acumulado = Llamada(QStringLiteral("sqlsrv_plus"), {Nodos{acumulado}, Nodos{termino}},
                                    texto && numero ? Valor::Numero : Valor::Desconocido);
                valor = acumulado.valor;
            }
        }
        v.erase(v.begin() + long(desde), v.begin() + long(hasta));
        v.insert(v.begin() + long(desde), acumulado);
        k = desde + 1;
    }
}

// A date literal compared with something that yields a date but is not a
// column becomes the stored form of that date; columns compare through their
// own collation (SQLSRV_FECHA for dates), so texts that only look like dates
// are left alone wherever the other side is a column or a text.
void FechaLiteral(Nodos& v, std::size_t desde, std::size_t hasta, Valor otro)
{
    if (hasta != desde + 1 || v[desde].tipo != Nodo::Tipo::Tok || v[desde].tok.clase != Clase::Cadena)
        return;
    if (otro == Valor::Texto || otro == Valor::Numero)
        return;
    const QByteArray u = v[desde].tok.texto.toUtf8();
    FechaHora f;
    if (u.contains(':') && !u.contains('-') && !u.contains('/') && !u.contains('.'))
        return;  // a time alone
    if (LeeFechaHora(u.constData(), std::size_t(u.size()), f)) {
        v[desde].tok.texto = QString::fromStdString(TextoFecha(f));
        v[desde].valor = Valor::Fecha;
    }
}

void ProcesaComparaciones(Nodos& v)
{
    static const QSet<QString> comparaciones = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                                QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                                QStringLiteral(">=")};
    for (std::size_t k = 0; k < v.size(); ++k) {
        const bool entre = EsTok(v[k], "BETWEEN");
        if (!entre && !(v[k].tipo == Nodo::Tipo::Tok && v[k].tok.clase == Clase::Simbolo &&
                        comparaciones.contains(v[k].tok.texto)))
            continue;
        std::size_t ld = InicioOperando(v, k), lh = k;
        if (k > 0 && entre && EsTok(v[k - 1], "NOT")) {
            lh = k - 1;
            ld = InicioOperando(v, lh);
        }
        if (ld == lh)
            continue;
        std::vector<std::pair<std::size_t, std::size_t>> derechos;
        std::size_t rd = k + 1, rh = FinOperando(v, rd);
        derechos.push_back({rd, rh});
        if (entre && rh < v.size() && EsTok(v[rh], "AND"))
            derechos.push_back({rh + 1, FinOperando(v, rh + 1)});
        bool columna = EsColumna(v, ld, lh);
        for (const auto& d : derechos)
            columna = columna || EsColumna(v, d.first, d.second);
        if (columna)
            continue;
        const Valor izquierdo = ValorDe(Nodos(v.begin() + long(ld), v.begin() + long(lh)));
        for (const auto& d : derechos) {
            FechaLiteral(v, d.first, d.second, izquierdo);
            FechaLiteral(v, ld, lh, ValorDe(Nodos(v.begin() + long(d.first), v.begin() + long(d.second))));
        }
        // Neither side is a column: texts compare as the database's collation.
        Nodos izq(v.begin() + long(ld), v.begin() + long(lh));
        bool texto = true;
        for (const Valor valor : {ValorDe(izq), ValorDe(Nodos(v.begin() + long(rd), v.begin() + long(rh)))})
            texto = texto && valor != Valor::Numero && valor != Valor::Fecha;
        if (!texto)
            continue;
        Nodo nuevo = Agrupa(izq, ValorDe(izq));
        if (izq.size() > 1)
            nuevo = Grupo(std::move(izq), nuevo.valor);
        v.erase(v.begin() + long(ld), v.begin() + long(lh));
        v.insert(v.begin() + long(ld), {nuevo, Crudo(QStringLiteral("COLLATE SQLSRV"))});
        k = k - (lh - ld) + 2;
    }
}

void Procesa(Nodos& v)
{
    QuitaSugerencias(v);
    for (std::size_t k = 0; k < v.size(); ++k) {
        Nodo& n = v[k];
        if (n.tipo == Nodo::Tipo::Grupo && n.llamada)
            continue;
        if (n.tipo == Nodo::Tipo::Grupo) {
            if (!n.hijos.empty() && (EsTok(n.hijos[0], "SELECT") || EsTok(n.hijos[0], "WITH"))) {
                n.hijos = TraduceSelect(std::move(n.hijos));
            } else {
                Procesa(n.hijos);
                if (n.hijos.size() == 1)
                    n.valor = n.hijos[0].valor;
            }
            continue;
        }
        if (n.tipo == Nodo::Tipo::Caso) {
            Procesa(n.hijos);
            continue;
        }
        if (n.tipo != Nodo::Tipo::Tok)
            continue;
        const Token& t = n.tok;
        const bool llamada = k + 1 < v.size() && v[k + 1].tipo == Nodo::Tipo::Grupo &&
                             (t.clase == Clase::Nombre ||
                              (t.clase == Clase::Palabra && (!EsReservada(t) || t.Es("LEFT") || t.Es("RIGHT"))));
        if (llamada) {
            Nodo f = Funcion(t, v[k + 1]);
            v.erase(v.begin() + long(k) + 1);
            v[k] = std::move(f);
            continue;
        }
        if (t.clase == Clase::Variable) {
            if (t.texto.compare(QLatin1String("@@IDENTITY"), Qt::CaseInsensitive) == 0)
                v[k] = Crudo(QStringLiteral("last_insert_rowid()"), Valor::Numero);
            else
                NoTraducible(QStringLiteral("variable %1").arg(t.texto));
        } else if (t.Es("CURRENT_TIMESTAMP")) {
            v[k] = Crudo(QStringLiteral("sqlsrv_getdate()"), Valor::Fecha);
        } else if (t.EsSimbolo("!<")) {
            n.tok.texto = QStringLiteral(">=");
        } else if (t.EsSimbolo("!>")) {
            n.tok.texto = QStringLiteral("<=");
        } else if (t.clase == Clase::Simbolo && (t.texto.endsWith(u'=') && t.texto.size() == 2 && t.texto != QLatin1String("<=") &&
                                                 t.texto != QLatin1String(">=") && t.texto != QLatin1String("!="))) {
            NoTraducible(QStringLiteral("operador %1").arg(t.texto));
        } else if (t.EsSimbolo("||")) {
            NoTraducible(QStringLiteral("operador ||"));
        }
    }
    ProcesaSumas(v);
    ProcesaComparaciones(v);
}

// ------------------------------------------------------------------ SELECT

// Splits at top-level commas.
std::vector<Nodos> Lista(const Nodos& v, std::size_t desde, std::size_t hasta)
{
    std::vector<Nodos> r(1);
    for (std::size_t k = desde; k < hasta; ++k) {
        if (EsSim(v[k], ","))
            r.emplace_back();
        else
            r.back().push_back(v[k]);
    }
    return r;
}

std::size_t Busca(const Nodos& v, std::size_t desde, std::initializer_list<const char*> palabras)
{
    for (std::size_t k = desde; k < v.size(); ++k)
        for (const char* p : palabras)
            if (EsTok(v[k], p))
                return k;
    return v.size();
}

// One SELECT (no UNION): TOP goes to LIMIT, "alias = expr" to "expr AS alias",
// INTO is taken out and its table handed back.
Nodos TraduceSelectSimple(Nodos v, QString* destinoInto, bool permiteTop)
{
    std::size_t k = 1;
    if (k < v.size() && (EsTok(v[k], "DISTINCT") || EsTok(v[k], "ALL")))
        ++k;
    std::optional<Nodos> limite;
    bool porcentaje = false;
    if (k < v.size() && EsTok(v[k], "TOP")) {
        if (!permiteTop)
            NoTraducible(QStringLiteral("TOP dentro de UNION"));
        if (k + 1 >= v.size())
            NoTraducible(QStringLiteral("TOP sin cantidad"));
        Nodos n{v[k + 1]};
        std::size_t fin = k + 2;
        if (fin < v.size() && EsTok(v[fin], "PERCENT")) {
            porcentaje = true;
            ++fin;
        }
        if (fin + 1 < v.size() && EsTok(v[fin], "WITH") && EsTok(v[fin + 1], "TIES"))
            NoTraducible(QStringLiteral("TOP WITH TIES"));
        Procesa(n);
        limite = n;
        v.erase(v.begin() + long(k), v.begin() + long(fin));
    }
    // The select list runs to FROM, INTO or the end of this SELECT.
    const std::size_t finLista = Busca(v, k, {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER"});
    std::vector<Nodos> items = Lista(v, k, finLista);
    Nodos lista;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Nodos& it = items[i];
        if (it.size() > 2 && EsSim(it[1], "=") && it[0].tipo == Nodo::Tipo::Tok &&
            (it[0].tok.clase == Clase::Cadena || EsColumna(it, 0, 1))) {
            Nodo alias = it[0];
            if (alias.tok.clase == Clase::Cadena) {
                alias.tok.clase = Clase::Nombre;
                alias.tok.partes = QStringList{alias.tok.texto};
                alias.tok.citadas = {true};
            }
            Nodos expr(it.begin() + 2, it.end());
            Procesa(expr);
            it = expr;
            it.push_back(Crudo(QStringLiteral("AS")));
            it.push_back(alias);
        } else {
            Procesa(it);
        }
        if (i > 0)
            lista.push_back(Simbolo(","));
        lista.insert(lista.end(), it.begin(), it.end());
    }
    Nodos resto(v.begin() + long(finLista), v.end());
    if (!resto.empty() && EsTok(resto[0], "INTO")) {
        if (!destinoInto || resto.size() < 2 || resto[1].tipo != Nodo::Tipo::Tok)
            NoTraducible(QStringLiteral("SELECT ... INTO"));
        *destinoInto = NombreSql(resto[1].tok);
        resto.erase(resto.begin(), resto.begin() + 2);
    }
    Procesa(resto);
    Nodos r(v.begin(), v.begin() + long(k));
    r.insert(r.end(), lista.begin(), lista.end());
    r.insert(r.end(), resto.begin(), resto.end());
    if (limite) {
        if (porcentaje) {
            const QString consulta = TextoDe(r);
            const QString n = TextoDe(*limite);
            r.push_back(Crudo(QStringLiteral("LIMIT (SELECT CAST(c * (%1) / 100.0 AS INTEGER) + "
                                             "(c * (%1) / 100.0 > CAST(c * (%1) / 100.0 AS INTEGER)) "
                                             "FROM (SELECT count(*) AS c FROM (%2)))")
                                  .arg(n, consulta)));
        } else {
            r.push_back(Crudo(QStringLiteral("LIMIT")));
            r.insert(r.end(), limite->begin(), limite->end());
        }
    }
    return r;
}

Nodos TraduceSelect(Nodos v, QString* destinoInto)
{
    std::size_t inicio = 0;
    Nodos r;
    if (!v.empty() && EsTok(v[0], "WITH")) {
        // WITH name [(columns)] AS (query), ...: the queries are translated in place.
        inicio = Busca(v, 1, {"SELECT"});
        for (std::size_t k = 1; k < inicio; ++k)
            if (v[k].tipo == Nodo::Tipo::Grupo && !v[k].hijos.empty() && EsTok(v[k].hijos[0], "SELECT"))
                v[k].hijos = TraduceSelect(std::move(v[k].hijos));
        r.assign(v.begin(), v.begin() + long(inicio));
    }
    // Parts joined by UNION, EXCEPT or INTERSECT.
    std::vector<std::pair<std::size_t, std::size_t>> partes;
    std::size_t desde = inicio;
    for (std::size_t k = inicio; k <= v.size(); ++k) {
        if (k == v.size() || EsTok(v[k], "UNION") || EsTok(v[k], "EXCEPT") || EsTok(v[k], "INTERSECT")) {
            partes.push_back({desde, k});
            if (k < v.size() && k + 1 < v.size() && EsTok(v[k + 1], "ALL"))
                ++k;
            desde = k + 1;
        }
    }
    for (std::size_t p = 0; p < partes.size(); ++p) {
        if (p > 0) {
            for (std::size_t k = partes[p - 1].second; k < partes[p].first; ++k)
                r.push_back(v[k]);
        }
        Nodos parte(v.begin() + long(partes[p].first), v.begin() + long(partes[p].second));
        if (parte.empty() || !EsTok(parte[0], "SELECT"))
            NoTraducible(QStringLiteral("consulta sin SELECT"));
        Nodos t = TraduceSelectSimple(std::move(parte), p == 0 ? destinoInto : nullptr, partes.size() == 1);
        r.insert(r.end(), t.begin(), t.end());
    }
    return r;
}

// ------------------------------------------------------------------ DDL

struct Columna {
    QString nombre;       // as written, unquoted
    QString tipo;         // declared type for SQLite
    bool texto = false;
    bool fecha = false;
    int largo = 0;        // varchar(n): n; 0 no limit
    bool identidad = false;
    bool clave = false;   // PRIMARY KEY on the column
    bool noNulo = false;
    QString resto;        // other constraints, translated
};

QString NombreSimple(const Nodo& n)
{
    if (n.tipo != Nodo::Tipo::Tok || (n.tok.clase != Clase::Nombre && n.tok.clase != Clase::Palabra))
        NoTraducible(QStringLiteral("nombre esperado"));
    return n.tok.clase == Clase::Palabra ? n.tok.texto : SinDueno(n.tok).last();
}

// The column type: SQL Server's name is kept where SQLite's affinity fits it,
// so that readers can tell money, bits and dates apart.
void TipoColumna(const QString& tipo, Columna& c)
{
    const QString base = tipo.section(QLatin1Char('('), 0, 0).trimmed();
    const QString args = tipo.contains(u'(') ? tipo.mid(tipo.indexOf(u'(')) : QString();
    static const QSet<QString> enteros = {QStringLiteral("int"), QStringLiteral("bigint"), QStringLiteral("smallint"),
                                          QStringLiteral("tinyint")};
    if (enteros.contains(base)) {
        c.tipo = base.toUpper();
    } else if (base == QLatin1String("bit")) {
        c.tipo = QStringLiteral("BIT");
    } else if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
        c.tipo = base.toUpper() + args;
    } else if (base == QLatin1String("money") || base == QLatin1String("smallmoney")) {
        c.tipo = base.toUpper();
    } else if (base == QLatin1String("float") || base == QLatin1String("real")) {
        c.tipo = QStringLiteral("FLOAT");
    } else if (base == QLatin1String("varchar") || base == QLatin1String("nvarchar") || base == QLatin1String("char") ||
               base == QLatin1String("nchar")) {
        c.tipo = base.toUpper() + args.toUpper();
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

QString TextoProcesado(Nodos v)
{
    Procesa(v);
    return TextoDe(v);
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
        r += QStringLiteral(" CONSTRAINT %1 CHECK(length(rtrim(%2, ' ')) <= %3)")
                 .arg(Comillas(QLatin1String(kPrefijoLargo) + c.nombre), nombre)
                 .arg(c.largo);
    return r;
}

// Dates written into a date column in any form are kept in the stored form.
std::vector<QString> DisparadoresFecha(const QString& tabla, const QString& columna, bool temporal)
{
    std::vector<QString> r;
    const QString t = Comillas(tabla), c = Comillas(columna);
    for (const char* cuando : {"INSERT", "UPDATE"}) {
        const QString nombre = Comillas(QStringLiteral("sqlsrv_fecha_%1_%2_%3").arg(tabla, columna, QString::fromLatin1(cuando).toLower()));
        const QString evento = QLatin1String(cuando) == QLatin1String("INSERT") ? QStringLiteral("INSERT")
                                                                                  : QStringLiteral("UPDATE OF ") + c;
        r.push_back(QStringLiteral("CREATE %1TRIGGER %2 AFTER %3 ON %4 FOR EACH ROW WHEN NEW.%5 COLLATE BINARY IS NOT "
                                   "sqlsrv_fecha(NEW.%5) BEGIN UPDATE %4 SET %5 = sqlsrv_fecha(%5) WHERE rowid = "
                                   "NEW.rowid; END")
                        .arg(temporal ? QStringLiteral("TEMP ") : QString(), nombre, evento, t, c));
    }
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
        if (c.fecha)
            for (QString& d : DisparadoresFecha(tabla, c.nombre, temporal))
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
            if (c.identidad || c.clave)
                NoTraducible(QStringLiteral("ALTER TABLE ADD con IDENTITY o PRIMARY KEY"));
            r.push_back(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(Comillas(tabla), DefineColumna(c, false)));
            if (c.fecha)
                for (QString& d : DisparadoresFecha(tabla, c.nombre, tabla.startsWith(u'#')))
                    r.push_back(d);
        }
        return r;
    }
    if (EsTok(v[3], "DROP") && EsTok(v[4], "COLUMN") && v.size() >= 6) {
        for (const Nodos& col : Lista(v, 5, v.size()))
            r.push_back(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Comillas(tabla), Comillas(NombreSimple(col.at(0)))));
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

// ------------------------------------------------------------------ statements

std::vector<QString> TraduceSentencia(Nodos v)
{
    const Nodo& primero = v[0];
    if (EsTok(primero, "SELECT") || EsTok(primero, "WITH")) {
        QString into;
        Nodos s = TraduceSelect(std::move(v), &into);
        if (into.isEmpty())
            return {TextoDe(s)};
        const bool temporal = into.startsWith(QLatin1String("\"#"));
        return {QStringLiteral("CREATE %1TABLE %2 AS %3").arg(temporal ? QStringLiteral("TEMP ") : QString(), into, TextoDe(s))};
    }
    if (EsTok(primero, "INSERT")) {
        // INSERT [INTO] table [(columns)] VALUES (...)[, (...)] | SELECT ... | DEFAULT VALUES
        std::size_t k = 1;
        if (k < v.size() && EsTok(v[k], "INTO"))
            ++k;
        QuitaSugerencias(v);
        if (k >= v.size() || v[k].tipo != Nodo::Tipo::Tok)
            NoTraducible(QStringLiteral("INSERT"));
        const QString tabla = NombreSimple(v[k++]);
        QString r = QStringLiteral("INSERT INTO ") + Comillas(tabla);
        QStringList cols;
        if (k < v.size() && v[k].tipo == Nodo::Tipo::Grupo) {
            for (const Nodos& a : Argumentos(v[k]))
                cols << NombreSimple(a.at(0));
            ++k;
        } else if (const auto sinIdentidad = ColumnasSinIdentidad(tabla)) {
            cols = *sinIdentidad;
        }
        if (!cols.isEmpty()) {
            for (QString& c : cols)
                c = Comillas(c);
            r += QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        Nodos resto(v.begin() + long(k), v.end());
        if (!resto.empty() && (EsTok(resto[0], "SELECT") || EsTok(resto[0], "WITH")))
            return {r + QLatin1Char(' ') + TextoDe(TraduceSelect(std::move(resto)))};
        if (!resto.empty() && (EsTok(resto[0], "VALUES") || EsTok(resto[0], "DEFAULT")))
            return {r + QLatin1Char(' ') + TextoProcesado(resto)};
        NoTraducible(QStringLiteral("INSERT sin VALUES ni SELECT"));
    }
    if (EsTok(primero, "UPDATE")) {
        if (v.size() < 2 || EsTok(v[1], "TOP"))
            NoTraducible(QStringLiteral("UPDATE TOP"));
        QuitaSugerencias(v);
        const QString tabla = NombreSimple(v[1]);
        const std::size_t desde = Busca(v, 2, {"FROM"});
        if (desde < v.size()) {
            // UPDATE ... FROM: SQLite joins the FROM tables to the target, so the
            // target must not appear among them again.
            for (std::size_t k = desde; k < v.size(); ++k)
                if (v[k].tipo == Nodo::Tipo::Tok &&
                    (v[k].tok.clase == Clase::Nombre || v[k].tok.clase == Clase::Palabra) && !EsReservada(v[k].tok) &&
                    NombreSimple(v[k]).compare(tabla, Qt::CaseInsensitive) == 0)
                    NoTraducible(QStringLiteral("UPDATE ... FROM que repite la tabla %1").arg(tabla));
        }
        Nodos resto(v.begin() + 2, v.end());
        return {QStringLiteral("UPDATE ") + Comillas(tabla) + QLatin1Char(' ') + TextoProcesado(resto)};
    }
    if (EsTok(primero, "DELETE")) {
        // DELETE [FROM] table [WHERE ...]
        std::size_t k = 1;
        if (k < v.size() && EsTok(v[k], "TOP"))
            NoTraducible(QStringLiteral("DELETE TOP"));
        if (k < v.size() && EsTok(v[k], "FROM"))
            ++k;
        if (k >= v.size())
            NoTraducible(QStringLiteral("DELETE sin tabla"));
        const QString tabla = NombreSimple(v[k++]);
        Nodos resto(v.begin() + long(k), v.end());
        QuitaSugerencias(resto);
        if (!resto.empty() && !EsTok(resto[0], "WHERE"))
            NoTraducible(QStringLiteral("DELETE con FROM o alias"));
        return {QStringLiteral("DELETE FROM ") + Comillas(tabla) +
                (resto.empty() ? QString() : QLatin1Char(' ') + TextoProcesado(resto))};
    }
    if (EsTok(primero, "CREATE") && v.size() > 2)
        return Crea(v);
    if (EsTok(primero, "ALTER"))
        return Altera(v);
    if (EsTok(primero, "DROP"))
        return Borra(v);
    if (EsTok(primero, "TRUNCATE") && v.size() == 3 && EsTok(v[1], "TABLE"))
        return {QStringLiteral("DELETE FROM ") + Comillas(NombreSimple(v[2]))};
    if (EsTok(primero, "SET") && v.size() >= 2 && v[1].tipo == Nodo::Tipo::Tok && v[1].tok.clase == Clase::Palabra) {
        // Session options with no bearing on SQLite.
        static const QSet<QString> opciones = {
            QStringLiteral("NOCOUNT"), QStringLiteral("ANSI_NULLS"), QStringLiteral("QUOTED_IDENTIFIER"),
            QStringLiteral("ANSI_WARNINGS"), QStringLiteral("ANSI_PADDING"), QStringLiteral("ARITHABORT"),
            QStringLiteral("XACT_ABORT"), QStringLiteral("CONCAT_NULL_YIELDS_NULL"), QStringLiteral("LOCK_TIMEOUT"),
            QStringLiteral("TRANSACTION"), QStringLiteral("IDENTITY_INSERT"), QStringLiteral("DEADLOCK_PRIORITY")};
        if (opciones.contains(v[1].tok.texto.toUpper()))
            return {};
        if (v[1].tok.Es("DATEFORMAT") && v.size() == 3 && EsTok(v[2], "dmy"))
            return {};
    }
    NoTraducible(TextoDe(Nodos{primero}).toUpper());
}

// ------------------------------------------------------------------ batch

class Analizador {
public:
    explicit Analizador(const std::vector<Token>& t) : t_(t) {}

    std::vector<Paso> Lote()
    {
        std::vector<Paso> r;
        while (Salta())
            Sentencia(r);
        return r;
    }

private:
    const std::vector<Token>& t_;
    std::size_t i_ = 0;

    // Skips separators; false at the end of the text.
    bool Salta()
    {
        while (i_ < t_.size() && (t_[i_].EsSimbolo(";") || EsGo(t_, i_)))
            ++i_;
        return i_ < t_.size();
    }

    void Sentencia(std::vector<Paso>& r)
    {
        const Token& k = t_[i_];
        if (k.Es("BEGIN")) {
            if (i_ + 1 < t_.size() && (t_[i_ + 1].Es("TRAN") || t_[i_ + 1].Es("TRANSACTION"))) {
                i_ += 2;
                NombreTransaccion();
                r.push_back(Paso{Paso::Tipo::Inicia, {}, {}, {}});
                return;
            }
            if (i_ + 1 < t_.size() && (t_[i_ + 1].Es("TRY") || t_[i_ + 1].Es("DISTRIBUTED")))
                NoTraducible(QStringLiteral("BEGIN %1").arg(t_[i_ + 1].texto.toUpper()));
            ++i_;
            for (;;) {
                if (!Salta())
                    NoTraducible(QStringLiteral("BEGIN sin END"));
                if (t_[i_].Es("END")) {
                    ++i_;
                    return;
                }
                Sentencia(r);
            }
        }
        if (k.Es("COMMIT") || k.Es("ROLLBACK")) {
            ++i_;
            if (i_ < t_.size() && (t_[i_].Es("TRAN") || t_[i_].Es("TRANSACTION") || t_[i_].Es("WORK")))
                ++i_;
            NombreTransaccion();
            r.push_back(Paso{k.Es("COMMIT") ? Paso::Tipo::Confirma : Paso::Tipo::Deshace, {}, {}, {}});
            return;
        }
        if (k.Es("IF")) {
            ++i_;
            const std::size_t desde = i_;
            int nivel = 0;
            while (i_ < t_.size() && !(nivel == 0 && (IniciaSentencia(t_[i_]) || t_[i_].Es("WITH")) && !t_[i_].Es("SELECT"))) {
                if (t_[i_].EsSimbolo("("))
                    ++nivel;
                else if (t_[i_].EsSimbolo(")"))
                    --nivel;
                ++i_;
            }
            if (i_ == desde || i_ >= t_.size())
                NoTraducible(QStringLiteral("IF incompleto"));
            Nodos cond = Arbol(t_, desde, i_);
            Procesa(cond);
            Paso si{Paso::Tipo::Si, QStringLiteral("SELECT CASE WHEN ") + TextoDe(cond) + QStringLiteral(" THEN 1 ELSE 0 END"), {}, {}};
            Sentencia(si.entonces);
            std::size_t j = i_;
            while (j < t_.size() && t_[j].EsSimbolo(";"))
                ++j;
            if (j < t_.size() && t_[j].Es("ELSE")) {
                i_ = j + 1;
                if (!Salta())
                    NoTraducible(QStringLiteral("ELSE sin sentencia"));
                Sentencia(si.sino);
            }
            r.push_back(std::move(si));
            return;
        }
        if (k.Es("ELSE") || k.Es("END"))
            NoTraducible(k.texto.toUpper() + QStringLiteral(" sin IF o BEGIN"));
        const std::size_t fin = FinSentencia(i_);
        const Nodos arbol = Arbol(t_, i_, fin);
        i_ = fin;
        for (const QString& sql : TraduceSentencia(arbol))
            r.push_back(Paso{Paso::Tipo::Sentencia, sql, {}, {}});
    }

    // BEGIN TRAN name / COMMIT TRAN name: the name is passed over.
    void NombreTransaccion()
    {
        if (i_ < t_.size() && !t_[i_].salto && !t_[i_].EsSimbolo(";") && !IniciaSentencia(t_[i_]) &&
            (t_[i_].clase == Clase::Palabra || t_[i_].clase == Clase::Nombre) && !EsReservada(t_[i_]))
            ++i_;
    }

    // Where the statement that starts at `desde` ends: at ";", at "GO", at
    // ELSE or END of an enclosing IF or block, or before a word that starts a
    // new statement at the top level, unless the statement goes on with it
    // (INSERT ... SELECT, UNION SELECT, CREATE VIEW ... AS SELECT, UPDATE ...
    // SET, ALTER TABLE ... DROP, DROP TABLE IF EXISTS, ON DELETE ...).
    std::size_t FinSentencia(std::size_t desde) const
    {
        const Token& k = t_[desde];
        int nivel = 0, casos = 0;
        bool esperaSelect = k.Es("INSERT") || k.Es("WITH") ||
                            (k.Es("CREATE") && desde + 1 < t_.size() && t_[desde + 1].Es("VIEW"));
        bool esperaSet = k.Es("UPDATE");
        for (std::size_t j = desde + 1; j < t_.size(); ++j) {
            const Token& t = t_[j];
            const Token& antes = t_[j - 1];
            if (t.EsSimbolo("(")) {
                ++nivel;
                continue;
            }
            if (t.EsSimbolo(")")) {
                --nivel;
                continue;
            }
            if (t.Es("CASE"))
                ++casos;
            if (nivel > 0)
                continue;
            if (t.Es("VALUES") || (t.Es("DEFAULT") && k.Es("INSERT")))
                esperaSelect = false;
            if (t.Es("END")) {
                if (casos == 0)
                    return j;
                --casos;
                continue;
            }
            if (t.EsSimbolo(";") || EsGo(t_, j) || (t.Es("ELSE") && casos == 0))
                return j;
            if (!IniciaSentencia(t))
                continue;
            if (t.Es("SELECT") && (esperaSelect || antes.Es("UNION") || antes.Es("ALL") || antes.Es("EXCEPT") ||
                                   antes.Es("INTERSECT"))) {
                esperaSelect = false;
                continue;
            }
            if (t.Es("SET") && esperaSet) {
                esperaSet = false;
                continue;
            }
            if ((t.Es("DROP") || t.Es("ALTER")) && k.Es("ALTER"))
                continue;
            if (t.Es("IF") && (k.Es("DROP") || k.Es("CREATE")) && j + 1 < t_.size() &&
                (t_[j + 1].Es("EXISTS") || t_[j + 1].Es("NOT")))
                continue;
            if ((t.Es("DELETE") || t.Es("UPDATE")) && antes.Es("ON"))
                continue;
            return j;
        }
        if (nivel != 0)
            NoTraducible(QStringLiteral("paréntesis sin cerrar"));
        return t_.size();
    }
};

}  // namespace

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
    Lote lote;
    lote.pasos = Analizador(tokens).Lote();
    QMutexLocker bloqueo(&e.mutex);
    if (e.cache.size() > 20000)
        e.cache.clear();
    e.cache.insert(textoSqlServer, lote);
    return lote;
}

void RegistraEnSqlite(sqlite3* db)
{
    if (RegistraFunciones(db) != SQLITE_OK)
        vb::Raise(102, QStringLiteral("No se pudieron registrar las funciones SQL Server en SQLite"));
    // The identity columns of a database made earlier (see Estado).
    auto consulta = [db](const QString& sql, auto&& fila) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(st) == SQLITE_ROW)
            fila(st);
        sqlite3_finalize(st);
    };
    auto texto = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    };
    QStringList tablas;
    consulta(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND instr(upper(sql), 'AUTOINCREMENT') > 0"),
             [&](sqlite3_stmt* st) { tablas << texto(st, 0); });
    for (const QString& tabla : tablas) {
        QStringList otras;
        bool identidad = false;
        consulta(QStringLiteral("PRAGMA table_info(%1)").arg(Comillas(tabla)), [&](sqlite3_stmt* st) {
            if (sqlite3_column_int(st, 5) == 1 && texto(st, 2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                identidad = true;
            else
                otras << texto(st, 1);
        });
        if (identidad)
            AprendeIdentidad(tabla, otras);
    }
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
