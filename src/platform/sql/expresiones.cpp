#include "platform/sql/expresiones.h"

#include "platform/sql/esquema.h"
#include "platform/sql/ext/funciones_sqlsrv.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace sqlsrv::interno {

// ------------------------------------------------------------------ scope

// The tables each SELECT being translated reads (innermost last), so that SUM
// and AVG can tell a money column by the schema.
struct TablaLeida {
    QString nombre;
    QString alias;
};
thread_local std::vector<std::vector<TablaLeida>> tAmbitos;

struct Ambito {
    explicit Ambito(std::vector<TablaLeida> tablas) { tAmbitos.push_back(std::move(tablas)); }
    ~Ambito() { tAmbitos.pop_back(); }
    Ambito(const Ambito&) = delete;
    Ambito& operator=(const Ambito&) = delete;
};

bool EsNombre(const Nodo& n)
{
    return n.tipo == Nodo::Tipo::Tok &&
           (n.tok.clase == Clase::Nombre || (n.tok.clase == Clase::Palabra && !EsReservada(n.tok)));
}

// FROM a [AS] x, b JOIN c y ON ...: the named tables and their aliases.
std::vector<TablaLeida> TablasDelFrom(const Nodos& v, std::size_t from)
{
    std::vector<TablaLeida> r;
    bool esperaTabla = true;
    for (std::size_t k = from + 1; k < v.size(); ++k) {
        const Nodo& n = v[k];
        if (EsTok(n, "WHERE") || EsTok(n, "GROUP") || EsTok(n, "HAVING") || EsTok(n, "ORDER") || EsTok(n, "UNION"))
            break;
        if (EsTok(n, "JOIN") || EsSim(n, ",")) {
            esperaTabla = true;
            continue;
        }
        if (!esperaTabla || !EsNombre(n))
            continue;
        esperaTabla = false;
        TablaLeida t{NombreSimple(n), {}};
        std::size_t a = k + 1;
        if (a < v.size() && EsTok(v[a], "AS"))
            ++a;
        if (a < v.size() && EsNombre(v[a]))
            t.alias = NombreSimple(v[a]);
        r.push_back(t);
    }
    return r;
}

// The declared type of a column reference (m, t.m) of the tables read; empty
// when it is no column reference or its table is not known.
QString TipoDeReferencia(const Nodos& a)
{
    if (a.size() != 1 || !EsNombre(a[0]))
        return {};
    const Token& t = a[0].tok;
    const QStringList partes = t.clase == Clase::Nombre ? t.partes : QStringList{t.texto};
    const QString columna = partes.last();
    const QString prefijo = partes.size() > 1 ? partes[partes.size() - 2] : QString();
    for (auto ambito = tAmbitos.rbegin(); ambito != tAmbitos.rend(); ++ambito) {
        for (const TablaLeida& tabla : *ambito) {
            if (!prefijo.isEmpty() && prefijo.compare(tabla.alias.isEmpty() ? tabla.nombre : tabla.alias, Qt::CaseInsensitive) != 0)
                continue;
            const QString tipo = TipoDeColumna(tabla.nombre, columna);
            if (!tipo.isEmpty())
                return tipo;
        }
    }
    return {};
}

QString BaseDeTipo(const QString& tipo) { return tipo.section(QLatin1Char('('), 0, 0).trimmed(); }

bool EsColumnaDinero(const Nodos& a)
{
    const QString tipo = BaseDeTipo(TipoDeReferencia(a));
    return tipo == QLatin1String("money") || tipo == QLatin1String("smallmoney");
}

bool EsSumaDinero(const Nodo& n)
{
    if (n.tipo != Nodo::Tipo::Grupo || !n.llamada)
        return false;
    if (n.crudo == QLatin1String("sqlsrv_suma_dinero") || n.crudo == QLatin1String("sqlsrv_promedio_dinero"))
        return true;
    // ISNULL(SUM(m), 0)
    return (n.crudo == QLatin1String("ifnull") || n.crudo == QLatin1String("coalesce")) && n.hijos.size() > 1 &&
           EsSim(n.hijos[1], ",") && EsSumaDinero(n.hijos[0]);
}

// An item of a select list that yields a sum or an average of money, alone
// or with its alias.
bool ItemDeDinero(const Nodos& it)
{
    if (it.empty() || !EsSumaDinero(it[0]))
        return false;
    if (it.size() == 1)
        return true;
    if (it.size() == 2)
        return EsNombre(it[1]) || (it[1].tipo == Nodo::Tipo::Tok && it[1].tok.clase == Clase::Cadena);
    return it.size() == 3 && (EsTok(it[1], "AS") || (it[1].tipo == Nodo::Tipo::Crudo && it[1].crudo == QLatin1String("AS")));
}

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

// COL_LENGTH('table', 'column'): not NULL when the table has the column, so
// that a schema script can add a column only where it is missing. Its value
// is 1, not the column's length in bytes: scripts only test it for NULL.
Nodo LargoColumna(const std::vector<Nodos>& args)
{
    auto literal = [](const Nodos& a) {
        if (a.size() != 1 || a[0].tipo != Nodo::Tipo::Tok || a[0].tok.clase != Clase::Cadena)
            NoTraducible(QStringLiteral("COL_LENGTH sin nombres literales"));
        const std::vector<Token> t = Tokeniza(a[0].tok.texto);
        if (t.size() != 1 || (t[0].clase != Clase::Nombre && t[0].clase != Clase::Palabra))
            NoTraducible(QStringLiteral("COL_LENGTH('%1')").arg(a[0].tok.texto));
        return t[0].clase == Clase::Palabra ? t[0].texto : SinDueno(t[0]).last();
    };
    return Crudo(QStringLiteral("(SELECT 1 FROM pragma_table_info(%1) WHERE name = %2 COLLATE NOCASE)")
                     .arg(CadenaSql(literal(args[0])), CadenaSql(literal(args[1]))),
                 Valor::Numero);
}

// The money or decimal type of a value about to be converted, before its
// rewrite: a column's declared type, a decimal literal ("decimal", its digits
// kept), a CAST or CONVERT to such a type, a sum of money; else empty.
QString TipoNumericoExacto(const Nodos& a)
{
    if (a.size() == 1 && a[0].tipo == Nodo::Tipo::Tok && a[0].tok.clase == Clase::Numero && a[0].tok.dinero)
        return QStringLiteral("money");
    if (a.size() == 1 && a[0].tipo == Nodo::Tipo::Tok && a[0].tok.clase == Clase::Numero)
        return a[0].tok.texto.contains(u'.') && !a[0].tok.texto.contains(u'e', Qt::CaseInsensitive)
                   ? QStringLiteral("decimal")
                   : QString();
    const QString tipo = TipoDeReferencia(a);
    const QString base = BaseDeTipo(tipo);
    if (base == QLatin1String("money") || base == QLatin1String("smallmoney") || base == QLatin1String("decimal") ||
        base == QLatin1String("numeric"))
        return tipo;
    if (a.size() == 2 && a[0].tipo == Nodo::Tipo::Tok && a[1].tipo == Nodo::Tipo::Grupo &&
        (a[0].tok.Es("CAST") || a[0].tok.Es("CONVERT")) && !a[1].hijos.empty()) {
        Nodos tipoEscrito;
        if (a[0].tok.Es("CONVERT")) {
            tipoEscrito = Argumentos(a[1]).front();
        } else {
            const std::size_t as = Busca(a[1].hijos, 0, {"AS"});
            tipoEscrito.assign(a[1].hijos.begin() + long(std::min(as + 1, a[1].hijos.size())), a[1].hijos.end());
        }
        if (tipoEscrito.empty())
            return {};
        const QString t = TipoDe(tipoEscrito);
        const QString b = BaseDeTipo(t);
        if (b == QLatin1String("money") || b == QLatin1String("smallmoney") || b == QLatin1String("decimal") ||
            b == QLatin1String("numeric"))
            return t;
        return {};
    }
    if (a.size() == 2 && a[0].tipo == Nodo::Tipo::Tok && a[0].tok.Es("SUM") && a[1].tipo == Nodo::Tipo::Grupo &&
        EsColumnaDinero(Argumentos(a[1]).front()))
        return QStringLiteral("money");
    return {};
}

// A money or decimal value converted to a text goes first through the text
// SQL Server gives it (two decimals for money, a decimal's scale, a literal's
// digits as written).
void ATextoDeNumero(const QString& destino, const QString& origen, Nodos& valor, Nodos* estilo)
{
    if (origen.isEmpty() || ValorDeTipo(destino) != Valor::Texto)
        return;
    if (origen == QLatin1String("decimal") && valor.size() == 1 && valor[0].tipo == Nodo::Tipo::Tok &&
        valor[0].tok.clase == Clase::Numero)
        valor[0] = Cadena(valor[0].tok.texto);  // the digits as written, not a double
    std::vector<Nodos> args{std::move(valor), Nodos{Cadena(origen)}};
    if (estilo) {
        args.push_back(std::move(*estilo));
        *estilo = Nodos{Crudo(QStringLiteral("NULL"))};
    }
    valor = Nodos{Llamada(QStringLiteral("sqlsrv_texto_numero"), std::move(args), Valor::Texto)};
}

QString TipoDeNumeroEscrito(const QString& t);
QString TipoDeLiteral(const Token& t);

// The type of an expression SQL Server computes as an integer: integer
// columns and literals, CAST or CONVERT to an integer type, and arithmetic
// among them. "int" (tinyint and smallint widen to it, as AVG gives them),
// "bigint" when one operand is; empty for any other expression.
QString TipoEntero(const Nodos& a)
{
    static const QSet<QString> enteros = {QStringLiteral("int"), QStringLiteral("smallint"), QStringLiteral("tinyint"),
                                          QStringLiteral("bigint")};
    QString r = QStringLiteral("int");
    bool esperaOperando = true;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Nodo& n = a[k];
        if (!esperaOperando) {
            static const char* const operadores[] = {"+", "-", "*", "/", "%", "&", "|", "^"};
            if (!std::any_of(std::begin(operadores), std::end(operadores), [&](const char* o) { return EsSim(n, o); }))
                return {};
            esperaOperando = true;
            continue;
        }
        if (EsSim(n, "-") || EsSim(n, "+") || EsSim(n, "~"))
            continue;
        QString tipo;
        const bool llamada = k + 1 < a.size() && a[k + 1].tipo == Nodo::Tipo::Grupo && n.tipo == Nodo::Tipo::Tok;
        if (n.tipo == Nodo::Tipo::Tok && n.tok.clase == Clase::Numero) {
            tipo = TipoDeLiteral(n.tok);
        } else if (llamada && (n.tok.Es("CAST") || n.tok.Es("CONVERT"))) {
            const Nodos& hijos = a[++k].hijos;
            Nodos escrito;
            if (n.tok.Es("CONVERT")) {
                escrito = Lista(hijos, 0, hijos.size()).front();
            } else {
                const std::size_t as = Busca(hijos, 0, {"AS"});
                escrito.assign(hijos.begin() + long(std::min(as + 1, hijos.size())), hijos.end());
            }
            tipo = escrito.empty() ? QString() : BaseDeTipo(TipoDe(escrito));
        } else if (n.tipo == Nodo::Tipo::Grupo && !n.llamada) {
            tipo = TipoEntero(n.hijos);
        } else if (!llamada && EsNombre(n)) {
            tipo = BaseDeTipo(TipoDeReferencia(Nodos{n}));
        }
        if (!enteros.contains(tipo))
            return {};
        if (tipo == QLatin1String("bigint"))
            r = tipo;
        esperaOperando = false;
    }
    return esperaOperando ? QString() : r;
}

// What a side of a comparison is, as far as the text and the schema tell: a
// text, a date, a number of a known SQL Server type, NULL, or none of them.
struct Operando {
    bool texto = false;
    bool fecha = false;
    bool nulo = false;
    QString numero;  // "int", "decimal", "money", "float"...; empty when no number
    bool Conocido() const { return texto || fecha || nulo || !numero.isEmpty(); }
};

Operando DeTipoDeclarado(const QString& tipo);
Operando TipoDeExpresion(const Nodos& v, std::size_t desde, std::size_t hasta, int nivel);
Operando Junta(const std::vector<Operando>& valores);
Nodo ComoNumero(Nodos valor, const QString& tipo);

bool EsDinero(const Operando& o)
{
    return o.numero == QLatin1String("money") || o.numero == QLatin1String("smallmoney");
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
        {"ISDATE", "sqlsrv_isdate", 1, 1, Valor::Numero},
        {"SIGN", "sqlsrv_sign", 1, 1, Valor::Numero},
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
    if ((nombre == QLatin1String("SUM") || nombre == QLatin1String("AVG")) && args.size() == 1 && EsColumnaDinero(args[0])) {
        // Summed exactly in ten-thousandths and read back as money.
        procesados(0);
        return Llamada(QLatin1String(nombre == QLatin1String("SUM") ? "sqlsrv_suma_dinero" : "sqlsrv_promedio_dinero"),
                       std::move(args), Valor::Numero);
    }
    if (nombre == QLatin1String("AVG") && args.size() == 1) {
        // The average of an integer expression (a column, i * 2, i + 0) is an
        // integer, cut toward zero.
        const bool distinto = !args[0].empty() && (EsTok(args[0][0], "DISTINCT") || EsTok(args[0][0], "ALL"));
        const QString tipo = TipoEntero(distinto ? Nodos(args[0].begin() + 1, args[0].end()) : args[0]);
        if (!tipo.isEmpty()) {
            procesados(0);
            Nodo promedio = Llamada(QStringLiteral("avg"), std::move(args), Valor::Numero);
            return Llamada(QStringLiteral("sqlsrv_convert"), {Nodos{Cadena(tipo)}, Nodos{promedio}}, Valor::Numero);
        }
    }
    if (nombre == QLatin1String("ISNULL") && args.size() == 2) {
        // The result takes the type of the first argument: the second is
        // converted to it (cut to a varchar's length, an int's whole part).
        // Only SQL Server's own type names (a view's column may carry SQLite's).
        QString tipo = TipoDeReferencia(args[0]);
        // A date column is declared "DATETIME TEXT" (or DATE, TIME) here: a
        // date all the same (ISNULL(f, '') is 1 January 1900 when f is NULL).
        if (tipo == QLatin1String("datetime text") || tipo == QLatin1String("date text") || tipo == QLatin1String("time text"))
            tipo = tipo.section(QLatin1Char(' '), 0, 0);
        const QString base = BaseDeTipo(tipo);
        static const QSet<QString> conocidos = {
            QStringLiteral("char"), QStringLiteral("varchar"), QStringLiteral("nchar"), QStringLiteral("nvarchar"),
            QStringLiteral("bit"), QStringLiteral("tinyint"), QStringLiteral("smallint"), QStringLiteral("int"),
            QStringLiteral("bigint"), QStringLiteral("money"), QStringLiteral("smallmoney"), QStringLiteral("decimal"),
            QStringLiteral("numeric"), QStringLiteral("float"), QStringLiteral("real"), QStringLiteral("datetime"),
            QStringLiteral("smalldatetime"), QStringLiteral("date")};
        if (conocidos.contains(base) && !tipo.contains(u' ')) {
            procesados(0);
            std::vector<Nodos> convertido{Nodos{Cadena(tipo)}, std::move(args[1])};
            args[1] = Nodos{Llamada(QStringLiteral("sqlsrv_convert"), std::move(convertido), ValorDeTipo(tipo))};
            return Llamada(QStringLiteral("ifnull"), std::move(args), ValorDeTipo(tipo));
        }
    }
    if ((nombre == QLatin1String("ISNULL") && args.size() == 2) ||
        (nombre == QLatin1String("COALESCE") && args.size() >= 2 && args.size() <= 99)) {
        // Of money and texts the result is money (ISNULL: when its first
        // argument is), so the texts are read as money: '$5' is 5.
        procesados(0);
        std::vector<Operando> tipos;
        for (const Nodos& a : args)
            tipos.push_back(TipoDeExpresion(a, 0, a.size(), 0));
        const Operando r = nombre == QLatin1String("ISNULL") ? tipos[0] : Junta(tipos);
        const bool dinero = EsDinero(r) && !r.fecha;
        if (dinero)
            for (std::size_t k = 0; k < args.size(); ++k)
                if (tipos[k].texto)
                    args[k] = Nodos{ComoNumero(std::move(args[k]), r.numero)};
        Valor valor = dinero ? Valor::Numero : Valor::Desconocido;
        for (std::size_t k = 0; k < args.size() && valor == Valor::Desconocido; ++k)
            if (args[k].size() == 1)
                valor = args[k][0].valor;
        return Llamada(nombre == QLatin1String("ISNULL") ? QStringLiteral("ifnull") : QStringLiteral("coalesce"), std::move(args),
                       valor);
    }
    if (nombre == QLatin1String("DATALENGTH")) {
        exige(1, 1);
        QString tipo = TipoDeReferencia(args[0]);
        if (args[0].size() == 1 && args[0][0].tipo == Nodo::Tipo::Tok && args[0][0].tok.clase == Clase::Cadena)
            tipo = args[0][0].tok.nacional ? QStringLiteral("nvarchar") : QStringLiteral("varchar");
        procesados(0);
        args.push_back(Nodos{Cadena(tipo)});
        return Llamada(QStringLiteral("sqlsrv_datalength"), std::move(args), Valor::Numero);
    }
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
        const QString origen = TipoNumericoExacto(args[1]);
        procesados(1);
        ATextoDeNumero(tipo, origen, args[1], args.size() > 2 ? &args[2] : nullptr);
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
        const QString origen = TipoNumericoExacto(valor);
        Procesa(valor);
        ATextoDeNumero(tipo, origen, valor, nullptr);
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
    if (nombre == QLatin1String("COL_LENGTH")) {
        exige(2, 2);
        return LargoColumna(args);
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
        // A char(n) column is its text padded to n, as SQL Server keeps it;
        // a column of a number type adds (k + '4' is 5, not '14').
        for (Nodos& t : terminos) {
            const QString tipo = TipoDeReferencia(t);
            const QString base = BaseDeTipo(tipo);
            if ((base == QLatin1String("char") || base == QLatin1String("nchar")) && tipo.contains(u'('))
                t = Nodos{Llamada(QStringLiteral("sqlsrv_convert"), {Nodos{Cadena(tipo)}, t}, Valor::Texto)};
            else if (t[0].valor == Valor::Desconocido && !DeTipoDeclarado(tipo).numero.isEmpty())
                t[0].valor = Valor::Numero;
        }
        Valor valor = ValorDe(terminos[0]);
        Nodo acumulado = Agrupa(terminos[0], valor);
        Operando tipoAcumulado = TipoDeExpresion(terminos[0], 0, terminos[0].size(), 0);
        for (std::size_t t = 0; t < ops.size(); ++t) {
            Valor otro = ValorDe(terminos[t + 1]);
            Nodo termino = Agrupa(terminos[t + 1], otro);
            // Money ranks above the texts: a text meeting money is read as
            // money ('$5' + $1 is 6), from left to right as SQL Server adds.
            const Operando tipoTermino = TipoDeExpresion(terminos[t + 1], 0, terminos[t + 1].size(), 0);
            const Operando junto =
                tipoAcumulado.Conocido() && tipoTermino.Conocido() ? Junta({tipoAcumulado, tipoTermino}) : Operando{};
            if (EsDinero(junto) && !junto.fecha) {
                if (tipoAcumulado.texto) {
                    acumulado = ComoNumero(Nodos{std::move(acumulado)}, junto.numero);
                    valor = Valor::Numero;
                }
                if (tipoTermino.texto) {
                    termino = ComoNumero(Nodos{std::move(termino)}, junto.numero);
                    otro = Valor::Numero;
                }
            }
            tipoAcumulado = junto;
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

// ------------------------------------------------------------------ data type precedence

// SQL Server's precedence among the numeric types; -1 for any other type.
int Precedencia(const QString& tipo)
{
    static const char* const orden[] = {"bit", "tinyint", "smallint", "int", "bigint",
                                        "smallmoney", "money", "decimal", "real", "float"};
    for (int k = 0; k < int(std::size(orden)); ++k)
        if (tipo == QLatin1String(orden[k]))
            return k;
    return -1;
}

bool EsTipoDeTexto(const QString& base)
{
    return base.contains(QLatin1String("char")) || base == QLatin1String("text") || base == QLatin1String("ntext");
}

// The type SQL Server gives a number written in the text.
QString TipoDeNumeroEscrito(const QString& t)
{
    if (t.contains(u'e') || t.contains(u'E'))
        return QStringLiteral("float");
    if (t.contains(u'.'))
        return QStringLiteral("decimal");
    bool ok = false;
    const qlonglong x = t.toLongLong(&ok);
    return ok && x <= 2147483647LL ? QStringLiteral("int") : QStringLiteral("decimal");
}

// The type SQL Server gives a number token: a money constant is money.
QString TipoDeLiteral(const Token& t)
{
    if (t.dinero)
        return QStringLiteral("money");
    return TipoDeNumeroEscrito(t.texto.startsWith(u'+') ? t.texto.mid(1) : t.texto);
}

Operando DeTipoDeclarado(const QString& tipo)
{
    Operando r;
    // A date column is declared "DATETIME TEXT" on SQLite: its first word.
    const QString base = BaseDeTipo(tipo).section(QLatin1Char(' '), 0, 0);
    if (base.isEmpty())
        return r;
    if (EsTipoDeTexto(base))
        r.texto = true;
    else if (base == QLatin1String("numeric"))
        r.numero = QStringLiteral("decimal");
    else if (Precedencia(base) >= 0)
        r.numero = base;
    else if (base == QLatin1String("datetime") || base == QLatin1String("smalldatetime") || base == QLatin1String("date") ||
             base == QLatin1String("datetime2") || base == QLatin1String("time"))
        r.fecha = true;
    return r;
}

// Values that meet in one result (COALESCE, CASE, the operands of
// arithmetic): a date over any number, the highest number over texts (which
// SQL Server converts to it); unknown when any of them is.
Operando Junta(const std::vector<Operando>& valores)
{
    Operando r;
    bool texto = false, fecha = false;
    QString numero;
    for (const Operando& o : valores) {
        if (!o.Conocido())
            return {};
        texto = texto || o.texto;
        fecha = fecha || o.fecha;
        if (!o.numero.isEmpty() && Precedencia(o.numero) > Precedencia(numero))
            numero = o.numero;
    }
    if (fecha)
        r.fecha = true;
    else if (!numero.isEmpty())
        r.numero = numero;
    else if (texto)
        r.texto = true;
    else
        r.nulo = true;
    return r;
}

Operando TipoDeExpresion(const Nodos& v, std::size_t desde, std::size_t hasta, int nivel);

// The results of CASE ... END: after each THEN and after ELSE (NULL without ELSE).
Operando TipoDeCaso(const Nodos& h, int nivel)
{
    std::vector<Operando> resultados;
    bool sino = false;
    for (std::size_t k = 0; k < h.size(); ++k) {
        if (!EsTok(h[k], "THEN") && !EsTok(h[k], "ELSE"))
            continue;
        sino = sino || EsTok(h[k], "ELSE");
        std::size_t fin = k + 1;
        while (fin < h.size() && !EsTok(h[fin], "WHEN") && !EsTok(h[fin], "ELSE"))
            ++fin;
        resultados.push_back(TipoDeExpresion(h, k + 1, fin, nivel + 1));
        k = fin - 1;
    }
    if (resultados.empty())
        return {};
    if (!sino)
        resultados.push_back(Operando{false, false, true, {}});
    return Junta(resultados);
}

// A call as the rewrites leave it (sqlsrv_convert('int', x), ifnull(a, b), ...).
Operando TipoDeLlamada(const Nodo& n, int nivel)
{
    const QString& f = n.crudo;
    const std::vector<Nodos> args = Argumentos(n);
    auto arg = [&](std::size_t i) {
        return i < args.size() ? TipoDeExpresion(args[i], 0, args[i].size(), nivel + 1) : Operando{};
    };
    auto numero = [](const char* tipo) {
        Operando r;
        r.numero = QLatin1String(tipo);
        return r;
    };
    if (f == QLatin1String("sqlsrv_convert")) {
        if (args.empty() || args[0].size() != 1 || args[0][0].tipo != Nodo::Tipo::Tok || args[0][0].tok.clase != Clase::Cadena)
            return {};
        return DeTipoDeclarado(args[0][0].tok.texto);
    }
    if (f == QLatin1String("sqlsrv_numero")) {
        // A text read as the number type named; other values pass as they are.
        const Operando a = arg(0);
        if (a.texto && args.size() == 2 && args[1].size() == 1 && args[1][0].tipo == Nodo::Tipo::Tok &&
            args[1][0].tok.clase == Clase::Cadena)
            return DeTipoDeclarado(args[1][0].tok.texto);
        return a;
    }
    if (f == QLatin1String("sqlsrv_plus") || f == QLatin1String("sqlsrv_minus")) {
        const Operando a = arg(0), b = arg(1);
        if (a.texto && b.texto)
            return f == QLatin1String("sqlsrv_plus") ? a : Operando{};
        return a.Conocido() && b.Conocido() && (a.fecha || b.fecha || !a.numero.isEmpty() || !b.numero.isEmpty())
                   ? Junta({a, b})
                   : Operando{};
    }
    if (f == QLatin1String("ifnull") || f == QLatin1String("nullif")) {
        // ISNULL takes the type of its first argument (of the second when the first is NULL).
        const Operando a = arg(0);
        return a.nulo && f == QLatin1String("ifnull") ? arg(1) : a;
    }
    if (f == QLatin1String("coalesce") || f == QLatin1String("iif")) {
        std::vector<Operando> r;
        for (std::size_t i = f == QLatin1String("iif") ? 1 : 0; i < args.size(); ++i)
            r.push_back(arg(i));
        return Junta(r);
    }
    if (f == QLatin1String("sqlsrv_divisor") || f == QLatin1String("abs") || f == QLatin1String("sqlsrv_round") ||
        f == QLatin1String("sqlsrv_ceiling") || f == QLatin1String("sqlsrv_floor") || f == QLatin1String("sqlsrv_sign") ||
        f == QLatin1String("min") || f == QLatin1String("max")) {
        const Operando a = arg(0);
        return f == QLatin1String("min") || f == QLatin1String("max") || !a.numero.isEmpty() ? a : Operando{};
    }
    if (f == QLatin1String("sum")) {
        // SUM of tinyint and smallint is int.
        Operando a = arg(0);
        if (a.numero == QLatin1String("tinyint") || a.numero == QLatin1String("smallint"))
            a.numero = QStringLiteral("int");
        return a.numero.isEmpty() || a.numero == QLatin1String("bit") ? Operando{} : a;
    }
    if (f == QLatin1String("sqlsrv_suma_dinero") || f == QLatin1String("sqlsrv_promedio_dinero"))
        return numero("money");
    static const QSet<QString> enteras = {
        QStringLiteral("count"), QStringLiteral("sqlsrv_len"), QStringLiteral("sqlsrv_charindex"), QStringLiteral("unicode"),
        QStringLiteral("sqlsrv_datediff"), QStringLiteral("sqlsrv_datepart"), QStringLiteral("sqlsrv_isnumeric"),
        QStringLiteral("sqlsrv_isdate"), QStringLiteral("sqlsrv_datalength")};
    if (enteras.contains(f))
        return numero("int");
    if (f == QLatin1String("row_number") || f == QLatin1String("rank") || f == QLatin1String("dense_rank"))
        return numero("bigint");
    Operando r;
    r.texto = n.valor == Valor::Texto;
    r.fecha = n.valor == Valor::Fecha;
    return r;
}

Operando TipoDeNodo(const Nodo& n, int nivel)
{
    Operando r;
    switch (n.tipo) {
    case Nodo::Tipo::Tok:
        if (n.tok.clase == Clase::Numero)
            r.numero = TipoDeLiteral(n.tok);
        else if (n.tok.clase == Clase::Cadena)
            r.texto = true;
        else if (EsTok(n, "NULL"))
            r.nulo = true;
        else if (EsNombre(n))
            r = DeTipoDeclarado(TipoDeReferencia(Nodos{n}));
        return r;
    case Nodo::Tipo::Crudo:
        if (n.crudo == QLatin1String("NULL"))
            r.nulo = true;
        else if (n.crudo == QLatin1String("last_insert_rowid()"))
            r.numero = QStringLiteral("decimal");
        break;
    case Nodo::Tipo::Caso:
        return TipoDeCaso(n.hijos, nivel);
    case Nodo::Tipo::Grupo:
        if (n.llamada)
            return TipoDeLlamada(n, nivel);
        if (!n.hijos.empty() && !EsTok(n.hijos[0], "SELECT") && !EsTok(n.hijos[0], "WITH"))
            r = TipoDeExpresion(n.hijos, 0, n.hijos.size(), nivel + 1);
        break;
    }
    if (!r.Conocido()) {
        r.texto = n.valor == Valor::Texto;
        r.fecha = n.valor == Valor::Fecha;
    }
    return r;
}

// The type of an expression already rewritten: its operands joined by
// arithmetic take the highest of their types; unknown when an operand is.
Operando TipoDeExpresion(const Nodos& v, std::size_t desde, std::size_t hasta, int nivel)
{
    if (hasta <= desde || nivel > 64)
        return {};
    if (hasta == desde + 1)
        return TipoDeNodo(v[desde], nivel);
    std::vector<Operando> operandos;
    bool esperaOperando = true;
    for (std::size_t k = desde; k < hasta; ++k) {
        const Nodo& n = v[k];
        if (!esperaOperando) {
            if (!EsOperadorAritmetico(n) || EsSim(n, "~"))
                return {};
            esperaOperando = true;
            continue;
        }
        if (EsSim(n, "-") || EsSim(n, "+") || EsSim(n, "~"))
            continue;
        if (!EsOperando(n))
            return {};
        operandos.push_back(TipoDeNodo(n, nivel));
        esperaOperando = false;
    }
    if (esperaOperando || operandos.empty())
        return {};
    if (operandos.size() == 1)
        return operandos[0];
    // Texts among numbers are converted to the number's type; arithmetic
    // of texts alone is none of the cases here.
    const Operando r = Junta(operandos);
    return r.texto ? Operando{} : r;
}

Operando ClaseDe(const Nodos& v, std::size_t desde, std::size_t hasta)
{
    Operando r = TipoDeExpresion(v, desde, hasta, 0);
    if (r.nulo)
        return {};
    if (r.Conocido())
        return r;
    if (hasta != desde + 1) {
        // Arithmetic of unknown types: read the text as an exact number.
        if (ValorDe(Nodos(v.begin() + long(desde), v.begin() + long(hasta))) == Valor::Numero)
            r.numero = QStringLiteral("decimal");
        return r;
    }
    const Nodo& n = v[desde];
    if (EsNombre(n))
        return r;  // a column of a table not known: its values decide
    if (n.valor == Valor::Numero)
        r.numero = QStringLiteral("decimal");
    return r;
}

Nodo ComoNumero(Nodos valor, const QString& tipo)
{
    return Llamada(QStringLiteral("sqlsrv_numero"), {std::move(valor), Nodos{Cadena(tipo)}}, Valor::Numero);
}

// A value (already rewritten) written into a column of type `tipoColumna`.
// SQLite's affinity turns the text '2.5' into the number 2.5 before the
// column's triggers see it, so a text bound for an integer or bit column is
// read here as SQL Server reads it: '2.5' and 'abc' into an int fail (245),
// ' 12 ' is 12, 'true' into a bit is 1. Numbers and NULL stay as they are
// (the triggers convert them).
Nodos AlTipoDeColumna(Nodos valor, const QString& tipoColumna)
{
    const QString base = BaseDeTipo(tipoColumna);
    QString tipo;
    if (base == QLatin1String("int") || base == QLatin1String("smallint") || base == QLatin1String("tinyint"))
        tipo = QStringLiteral("int");  // the range of the smaller ones is the triggers' (220)
    else if (base == QLatin1String("bigint") || base == QLatin1String("bit"))
        tipo = base;
    if (tipo.isEmpty() || valor.empty())
        return valor;
    auto esNumero = [](const Nodo& n) { return n.tipo == Nodo::Tipo::Tok && n.tok.clase == Clase::Numero; };
    if (valor.size() == 1 && (esNumero(valor[0]) || EsTok(valor[0], "NULL") ||
                              (valor[0].tipo == Nodo::Tipo::Crudo && valor[0].crudo == QLatin1String("NULL"))))
        return valor;
    if (valor.size() == 2 && (EsSim(valor[0], "-") || EsSim(valor[0], "+")) && esNumero(valor[1]))
        return valor;
    return Nodos{ComoNumero(std::move(valor), tipo)};
}

QString TextoDeValores(Nodos v, const QStringList& tipos)
{
    // VALUES (a, b, ...)[, (...)]: each value with its column's conversion.
    bool forma = v.size() >= 2 && EsTok(v[0], "VALUES");
    for (std::size_t k = 1; forma && k < v.size(); ++k)
        forma = k % 2 == 1 ? v[k].tipo == Nodo::Tipo::Grupo && !v[k].llamada : EsSim(v[k], ",");
    if (!forma || std::all_of(tipos.begin(), tipos.end(), [](const QString& t) { return t.isEmpty(); }))
        return TextoProcesado(std::move(v));
    QString r = TextoDe(Nodos{v[0]});
    for (std::size_t k = 1; k < v.size(); k += 2) {
        std::vector<Nodos> valores = Argumentos(v[k]);
        if (valores.size() != std::size_t(tipos.size()))
            return TextoProcesado(std::move(v));  // SQLite names the mismatch
        QStringList textos;
        for (std::size_t i = 0; i < valores.size(); ++i) {
            Procesa(valores[i]);
            textos << TextoDe(AlTipoDeColumna(std::move(valores[i]), tipos[qsizetype(i)]));
        }
        r += (k > 1 ? QStringLiteral(", (") : QStringLiteral(" (")) + textos.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return r;
}

void FechaLiteral(Nodos& v, std::size_t desde, std::size_t hasta, Valor otro);

// Sides [desde, hasta), left to right, compared with one another: where one
// is a number, every text among them is read as the highest numeric type
// there, as SQL Server does ('1.5' = 1.5, '05' = 5, '2' > 10 is false), and a
// text that does not read fails with SQL Server's conversion error. Where
// one is a date (a date column, a date function), every text is read as a
// date: 'ab' fails (241), '2026-02-30' is out of range (242), '' is 1 January
// 1900; a literal that reads as a date is left to the date column's
// collation. A number of a known type against a datetime is that many days
// from 1 January 1900 (45350 is 2024-03-01); against a date, datetime2 or
// time column SQL Server refuses it, and it is left as it is. The sides
// change in place; returns how many nodes the first side lost, nothing when
// no side changed its number of nodes.
std::optional<std::size_t> ConvierteTextos(Nodos& v, const std::vector<std::pair<std::size_t, std::size_t>>& lados)
{
    std::vector<Operando> clases;
    std::vector<bool> numeros;  // a side of a number type the text and the schema tell
    QString tipo;
    bool fecha = false, fechaSinColumna = false, numerosAFecha = true;
    QString tipoFecha = QStringLiteral("datetime");
    for (const auto& l : lados) {
        clases.push_back(ClaseDe(v, l.first, l.second));
        numeros.push_back(!clases.back().numero.isEmpty() && !TipoDeExpresion(v, l.first, l.second, 0).numero.isEmpty());
        if (!clases.back().numero.isEmpty() && Precedencia(clases.back().numero) > Precedencia(tipo))
            tipo = clases.back().numero;
        if (clases.back().fecha) {
            const bool columna = EsColumna(v, l.first, l.second);
            fecha = true;
            fechaSinColumna = fechaSinColumna || !columna;
            if (columna) {
                const QString base = BaseDeTipo(TipoDeReferencia(Nodos(v.begin() + long(l.first), v.begin() + long(l.second))))
                                         .section(QLatin1Char(' '), 0, 0);
                if (base == QLatin1String("date"))
                    tipoFecha = base;
                if (base == QLatin1String("date") || base == QLatin1String("datetime2") || base == QLatin1String("time"))
                    numerosAFecha = false;
            }
        }
    }
    if (tipo.isEmpty() && !fecha)
        return std::nullopt;
    std::optional<std::size_t> perdidos;
    for (std::size_t i = lados.size(); i-- > 0;) {
        const auto [d, h] = lados[i];
        if (!clases[i].texto) {
            if (!fecha || !numerosAFecha || !numeros[i])
                continue;
            Nodo nuevo = Llamada(QStringLiteral("sqlsrv_convert"),
                                 {Nodos{Cadena(tipoFecha)}, Nodos(v.begin() + long(d), v.begin() + long(h))}, Valor::Fecha);
            v.erase(v.begin() + long(d), v.begin() + long(h));
            v.insert(v.begin() + long(d), std::move(nuevo));
            perdidos = i == 0 ? h - d - 1 : perdidos.value_or(0);
            continue;
        }
        Nodo nuevo;
        if (fecha) {
            if (h == d + 1 && v[d].tipo == Nodo::Tipo::Tok && v[d].tok.clase == Clase::Cadena) {
                const QByteArray u = v[d].tok.texto.toUtf8();
                FechaHora f;
                if (LeeFechaHora(u.constData(), std::size_t(u.size()), f)) {
                    if (fechaSinColumna)
                        FechaLiteral(v, d, h, Valor::Fecha);
                    continue;
                }
            }
            nuevo = Llamada(QStringLiteral("sqlsrv_convert"),
                            {Nodos{Cadena(tipoFecha)}, Nodos(v.begin() + long(d), v.begin() + long(h))}, Valor::Fecha);
        } else {
            nuevo = ComoNumero(Nodos(v.begin() + long(d), v.begin() + long(h)), tipo);
        }
        v.erase(v.begin() + long(d), v.begin() + long(h));
        v.insert(v.begin() + long(d), std::move(nuevo));
        perdidos = i == 0 ? h - d - 1 : perdidos.value_or(0);
    }
    return perdidos;
}

// x [NOT] IN (a, b, ...) by the same rule.
void ProcesaListasIn(Nodos& v)
{
    for (std::size_t k = 1; k + 1 < v.size(); ++k) {
        if (!EsTok(v[k], "IN"))
            continue;
        Nodo& lista = v[k + 1];
        if (lista.tipo != Nodo::Tipo::Grupo || lista.llamada || lista.hijos.empty() || EsTok(lista.hijos[0], "SELECT") ||
            EsTok(lista.hijos[0], "WITH"))
            continue;
        const std::size_t lh = EsTok(v[k - 1], "NOT") ? k - 1 : k;
        const std::size_t ld = InicioOperando(v, lh);
        if (ld == lh)
            continue;
        // The list's items as sides of one sequence: left side, then each item.
        Nodos todos(v.begin() + long(ld), v.begin() + long(lh));
        std::vector<std::pair<std::size_t, std::size_t>> lados{{0, todos.size()}};
        for (const Nodos& item : Argumentos(lista)) {
            if (item.empty())
                break;
            todos.push_back(Simbolo(","));
            lados.push_back({todos.size(), todos.size() + item.size()});
            todos.insert(todos.end(), item.begin(), item.end());
        }
        const std::optional<std::size_t> perdidos = ConvierteTextos(todos, lados);
        if (!perdidos)
            continue;
        // The left side and the list back from the converted sequence.
        const std::size_t largo = lados[0].second - *perdidos;
        lista.hijos.assign(todos.begin() + long(largo) + 1, todos.end());
        v.erase(v.begin() + long(ld), v.begin() + long(lh));
        v.insert(v.begin() + long(ld), todos.begin(), todos.begin() + long(largo));
        k = ld + largo + (k - lh);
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
        {
            std::vector<std::pair<std::size_t, std::size_t>> lados{{ld, lh}};
            lados.insert(lados.end(), derechos.begin(), derechos.end());
            if (const std::optional<std::size_t> perdidos = ConvierteTextos(v, lados)) {
                k -= *perdidos;
                continue;
            }
        }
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

// "/" and "%" by zero fail as on the server (error 8134) instead of giving
// NULL: the right side goes through sqlsrv_divisor, unless it is a number
// written in the text that is not zero.
void ProcesaDivisiones(Nodos& v)
{
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
        if (!EsSim(v[k], "/") && !EsSim(v[k], "%"))
            continue;
        const Nodo& siguiente = v[k + 1];
        if (siguiente.tipo == Nodo::Tipo::Grupo && siguiente.llamada && siguiente.crudo == QLatin1String("sqlsrv_divisor"))
            continue;
        std::size_t fin = k + 1;
        if ((EsSim(v[fin], "-") || EsSim(v[fin], "+")) && fin + 1 < v.size())
            ++fin;
        const Nodo& d = v[fin];
        if (d.tipo == Nodo::Tipo::Tok && d.tok.clase == Clase::Numero && d.tok.texto.toDouble() != 0.0)
            continue;
        Nodos divisor(v.begin() + long(k) + 1, v.begin() + long(fin) + 1);
        Nodo llamada = Llamada(QStringLiteral("sqlsrv_divisor"), {divisor}, Valor::Numero);
        v.erase(v.begin() + long(k) + 1, v.begin() + long(fin) + 1);
        v.insert(v.begin() + long(k) + 1, std::move(llamada));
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
        if (t.clase == Clase::Numero && t.dinero) {
            // A money constant is the number converted to money ($5 is CAST(5 AS money)).
            Nodo numero = n;
            numero.tok.dinero = false;
            if (numero.tok.texto.startsWith(u'+'))
                numero.tok.texto.remove(0, 1);
            v[k] = Llamada(QStringLiteral("sqlsrv_convert"), {Nodos{Cadena(QStringLiteral("money"))}, Nodos{numero}},
                           Valor::Numero);
            continue;
        }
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
    ProcesaDivisiones(v);
    ProcesaSumas(v);
    ProcesaComparaciones(v);
    ProcesaListasIn(v);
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

// Where the expression of an item of a select list ends: before its alias.
std::size_t FinDeExpresion(const Nodos& it)
{
    if (it.size() >= 3 && (EsTok(it[it.size() - 2], "AS") ||
                           (it[it.size() - 2].tipo == Nodo::Tipo::Crudo && it[it.size() - 2].crudo == QLatin1String("AS"))))
        return it.size() - 2;
    if (it.size() == 2 && (EsNombre(it[1]) || (it[1].tipo == Nodo::Tipo::Tok && it[1].tok.clase == Clase::Cadena)))
        return 1;
    return it.size();
}

// An item of a select list (rewritten) whose value SQL Server types money:
// a money constant, a CAST to money, arithmetic with money of no higher type.
bool ItemDeTipoDinero(const Nodos& it)
{
    const QString tipo = TipoDeExpresion(it, 0, FinDeExpresion(it), 0).numero;
    return tipo == QLatin1String("money") || tipo == QLatin1String("smallmoney");
}

bool EsTextoUnicode(const Nodo& n)
{
    if (n.tipo == Nodo::Tipo::Tok)
        return n.tok.clase == Clase::Cadena && n.tok.nacional;
    if (n.tipo != Nodo::Tipo::Grupo || n.llamada)
        return false;
    if (n.hijos.size() == 1)
        return EsTextoUnicode(n.hijos[0]);
    bool une = false, unicode = false;
    for (const Nodo& h : n.hijos) {
        if (h.tipo == Nodo::Tipo::Crudo && h.crudo == QLatin1String("||"))
            une = true;
        else
            unicode = unicode || EsTextoUnicode(h);
    }
    return une && unicode;
}

// An item of a select list whose value an INSERT writes into a column of
// type `tipo`: its expression (not its alias) goes through AlTipoDeColumna.
void ATipoDeDestino(Nodos& it, const QString& tipo)
{
    const std::size_t finExpr = FinDeExpresion(it);
    Nodos expr = AlTipoDeColumna(Nodos(it.begin(), it.begin() + long(finExpr)), tipo);
    expr.insert(expr.end(), it.begin() + long(finExpr), it.end());
    it = std::move(expr);
}

// One SELECT (no UNION): TOP goes to LIMIT, "alias = expr" to "expr AS alias",
// INTO is taken out and its table handed back.
// A text that is no column compares exactly on SQLite; where rows are told
// apart (DISTINCT, UNION, GROUP BY) it compares as the database's collation
// does, as a text column would: 'a' UNION 'A ' gives one row.
bool PideCollation(const Nodos& expr)
{
    return expr.size() == 1 && expr[0].valor == Valor::Texto && !EsColumna(expr, 0, 1);
}

void CollationEnAgrupacion(Nodos& resto)
{
    const std::size_t group = Busca(resto, 0, {"GROUP"});
    if (group + 1 >= resto.size() || !EsTok(resto[group + 1], "BY"))
        return;
    const std::size_t fin = Busca(resto, group + 2, {"HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT", "LIMIT"});
    std::size_t desde = group + 2;
    for (std::size_t k = group + 2; k <= fin; ++k) {
        if (k < fin && !EsSim(resto[k], ","))
            continue;
        if (k == desde + 1 && PideCollation(Nodos{resto[desde]})) {
            resto.insert(resto.begin() + long(k), Crudo(QStringLiteral("COLLATE SQLSRV")));
            return CollationEnAgrupacion(resto);  // positions moved: start again (each item gains it once)
        }
        desde = k + 1;
    }
}

Nodos TraduceSelectSimple(Nodos v, QString* destinoInto, bool permiteTop, std::vector<int>* dinero, bool union_,
                          const QStringList* destino)
{
    std::size_t k = 1;
    const bool distinto = k < v.size() && EsTok(v[k], "DISTINCT");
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
    const std::size_t from = Busca(v, finLista, {"FROM"});
    const Ambito ambito(from < v.size() ? TablasDelFrom(v, from) : std::vector<TablaLeida>());
    std::vector<Nodos> items = Lista(v, k, finLista);
    Nodos lista;
    bool posicionesCiertas = true;  // no "*" before: the item is result column i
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
        if (distinto || union_) {
            std::size_t finExpr = it.size();
            if (it.size() >= 3 && (EsTok(it[it.size() - 2], "AS") ||
                                   (it[it.size() - 2].tipo == Nodo::Tipo::Crudo && it[it.size() - 2].crudo == QLatin1String("AS"))))
                finExpr = it.size() - 2;
            else if (it.size() == 2 && (EsNombre(it[1]) || (it[1].tipo == Nodo::Tipo::Tok && it[1].tok.clase == Clase::Cadena)))
                finExpr = 1;
            if (PideCollation(Nodos(it.begin(), it.begin() + long(finExpr)))) {
                if (finExpr == it.size()) {
                    // The result column keeps the name SQLite gives the text.
                    it.push_back(Crudo(QStringLiteral("AS")));
                    it.push_back(Crudo(Comillas(TextoDe(it.front()))));
                }
                it.insert(it.begin() + 1, Crudo(QStringLiteral("COLLATE SQLSRV")));
            }
        }
        if (TextoDe(it).endsWith(u'*'))
            posicionesCiertas = false;
        else if (destino && posicionesCiertas && qsizetype(i) < destino->size() && !(*destino)[qsizetype(i)].isEmpty())
            ATipoDeDestino(it, (*destino)[qsizetype(i)]);
        else if (dinero && posicionesCiertas && (ItemDeDinero(it) || ItemDeTipoDinero(it)))
            dinero->push_back(int(i));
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
    CollationEnAgrupacion(resto);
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

Nodos TraduceSelect(Nodos v, QString* destinoInto, std::vector<int>* dinero, const QStringList* destino)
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
        Nodos t = TraduceSelectSimple(std::move(parte), p == 0 ? destinoInto : nullptr, partes.size() == 1,
                                      p == 0 ? dinero : nullptr, partes.size() > 1, destino);
        r.insert(r.end(), t.begin(), t.end());
    }
    return r;
}

QString TextoProcesado(Nodos v)
{
    Procesa(v);
    return TextoDe(v);
}

QString TextoProcesadoEn(Nodos v, const QString& tabla)
{
    // The target's columns, then those of an UPDATE's FROM.
    std::vector<TablaLeida> tablas{TablaLeida{tabla, {}}};
    const std::size_t from = Busca(v, 0, {"FROM"});
    if (from < v.size()) {
        const std::vector<TablaLeida> otras = TablasDelFrom(v, from);
        tablas.insert(tablas.end(), otras.begin(), otras.end());
    }
    const Ambito ambito(std::move(tablas));
    if (v.empty() || !EsTok(v[0], "SET")) {
        Procesa(v);
        return TextoDe(v);
    }
    // SET column = value, ...: an assignment is no comparison, so only its
    // value is rewritten (the column keeps its name; the value becomes the
    // column's type in the table's own triggers).
    const std::size_t fin = Busca(v, 1, {"FROM", "WHERE"});
    Nodos r{v[0]};
    const std::vector<Nodos> items = Lista(v, 1, fin);
    for (std::size_t i = 0; i < items.size(); ++i) {
        Nodos it = items[i];
        std::size_t igual = 0;
        while (igual < it.size() && !EsSim(it[igual], "="))
            ++igual;
        if (igual == 0 || igual + 1 >= it.size())
            NoTraducible(QStringLiteral("SET sin columna = valor"));
        Nodos valor(it.begin() + long(igual) + 1, it.end());
        Procesa(valor);
        if (igual == 1 && EsNombre(it[0]))
            valor = AlTipoDeColumna(std::move(valor), TipoDeColumna(tabla, NombreSimple(it[0])));
        if (i > 0)
            r.push_back(Simbolo(","));
        r.insert(r.end(), it.begin(), it.begin() + long(igual) + 1);
        r.insert(r.end(), valor.begin(), valor.end());
    }
    Nodos resto(v.begin() + long(fin), v.end());
    Procesa(resto);
    r.insert(r.end(), resto.begin(), resto.end());
    return TextoDe(r);
}

}  // namespace sqlsrv::interno
