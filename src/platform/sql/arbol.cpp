#include "platform/sql/arbol.h"

#include "platform/vb/error.h"

#include <QSet>
#include <algorithm>

namespace sqlsrv::interno {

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

void NoTraducible(const QString& que)
{
    vb::Raise(102, QStringLiteral("Sintaxis SQL no traducible: %1").arg(que));
}

Nodo Crudo(const QString& texto, Valor valor)
{
    Nodo n;
    n.tipo = Nodo::Tipo::Crudo;
    n.crudo = texto;
    n.valor = valor;
    return n;
}

Nodo Grupo(Nodos hijos, Valor valor)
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

namespace {

// ------------------------------------------------------------------ long sums

// The rewrites of "+" read a sum left to right, one term on the result so
// far, so a sum of n terms nests n levels deep in the SQLite text (whose
// parser gives up past a few dozen nested calls and whose expressions stop at
// 1,000 levels) and costs time in proportion to n squared. A run of more
// than kTerminosSeguidos terms is cut instead, at a "+", into two halves as
// long as each, each half again, down to pieces of kTerminosPorPieza terms:
// the depth grows with the logarithm of n. Only where a "+" joins the pieces:
// a "-" applies to the term after it alone. Concatenation and addition give
// the same whatever the grouping; only a sum that mixes texts and numbers
// past its sixteenth term could read its texts otherwise.
constexpr std::size_t kTerminosSeguidos = 16;
constexpr std::size_t kTerminosPorPieza = 4;
// A run of "-" cannot be cut; past this many terms SQLite would refuse it.
constexpr std::size_t kTerminosSinCorte = 100;

bool EsOperadorCrudo(const Nodo& n)
{
    if (n.tipo != Nodo::Tipo::Tok || n.tok.clase != Clase::Simbolo || n.tok.texto.size() != 1)
        return false;
    switch (n.tok.texto[0].unicode()) {
    case '+': case '-': case '*': case '/': case '%': case '&': case '|': case '^': case '~': return true;
    default: return false;
    }
}

// What the rewrites of "+" take as part of a sum, read before the calls are
// rewritten (LEFT and RIGHT followed by their arguments are calls too).
bool EsParteDeSuma(const Nodos& v, std::size_t k)
{
    const Nodo& n = v[k];
    if (EsOperando(n))
        return true;
    if (n.tok.clase == Clase::Palabra)
        return (n.tok.Es("LEFT") || n.tok.Es("RIGHT")) && k + 1 < v.size() && v[k + 1].tipo == Nodo::Tipo::Grupo;
    return n.tok.clase == Clase::Simbolo && EsOperadorCrudo(n);
}

struct Termino {
    std::size_t desde, hasta;  // nodes of the term; the operator before it at desde - 1
};

// Terms t[0, n) of a run as nodes: flat, or two groups joined by a "+".
void Equilibra(Nodos& origen, const Termino* t, std::size_t n, Nodos& destino)
{
    if (n <= kTerminosPorPieza) {
        for (std::size_t k = t[0].desde; k < t[n - 1].hasta; ++k)
            destino.push_back(std::move(origen[k]));
        return;
    }
    const std::size_t medio = n / 2;
    std::size_t corte = 0;
    for (std::size_t d = 0; d < n && !corte; ++d)
        for (const std::size_t p : {medio + d, medio - d})
            if (p > 0 && p < n && EsSim(origen[t[p].desde - 1], "+")) {
                corte = p;
                break;
            }
    if (!corte) {
        if (n > kTerminosSinCorte)
            NoTraducible(QStringLiteral("resta de m\u00e1s de %1 t\u00e9rminos").arg(kTerminosSinCorte));
        for (std::size_t k = t[0].desde; k < t[n - 1].hasta; ++k)
            destino.push_back(std::move(origen[k]));
        return;
    }
    // Each half as one node; the right one begins after the "+".
    auto mitad = [&](const Termino* desde, std::size_t cuantos) {
        Nodos parte;
        Equilibra(origen, desde, cuantos, parte);
        if (parte.size() == 1) {
            destino.push_back(std::move(parte[0]));
            return;
        }
        Nodo g = Grupo(std::move(parte));
        g.reagrupado = true;
        destino.push_back(std::move(g));
    };
    mitad(t, corte);
    destino.push_back(std::move(origen[t[corte].desde - 1]));
    mitad(t + corte, n - corte);
}

void Reagrupa(Nodos& v)
{
    Nodos r;
    std::size_t k = 0;
    while (k < v.size()) {
        if (!EsParteDeSuma(v, k)) {
            r.push_back(std::move(v[k++]));
            continue;
        }
        std::size_t fin = k;
        while (fin < v.size() && EsParteDeSuma(v, fin))
            ++fin;
        // Terms split at binary "+" and "-", as the rewrites of "+" split them.
        std::vector<Termino> t{{k, k}};
        for (std::size_t j = k; j < fin; ++j) {
            const bool binario = (EsSim(v[j], "+") || EsSim(v[j], "-")) && t.back().hasta > t.back().desde &&
                                 !EsOperadorCrudo(v[t.back().hasta - 1]);
            if (binario)
                t.push_back({j + 1, j + 1});
            else
                t.back().hasta = j + 1;
        }
        if (t.back().hasta == t.back().desde)  // a trailing operator: its term is elsewhere
            t.pop_back();
        const std::size_t hasta = t.empty() ? k : t.back().hasta;
        if (t.size() > kTerminosSeguidos)
            Equilibra(v, t.data(), t.size(), r);
        else
            for (std::size_t j = k; j < hasta; ++j)
                r.push_back(std::move(v[j]));
        for (std::size_t j = hasta; j < fin; ++j)
            r.push_back(std::move(v[j]));
        k = fin;
    }
    v = std::move(r);
}

// Every rewrite walks the tree recursively: a fixed nesting depth keeps a
// statement of thousands of brackets from exhausting the stack.
constexpr int kProfundidadMaxima = 200;

Nodos ArbolHasta(const std::vector<Token>& t, std::size_t& i, std::size_t fin, const char* cierre, int profundidad)
{
    if (profundidad > kProfundidadMaxima)
        NoTraducible(QStringLiteral("m\u00e1s de %1 niveles de par\u00e9ntesis o CASE anidados").arg(kProfundidadMaxima));
    Nodos r;
    while (i < fin) {
        const Token& k = t[i];
        if (k.EsSimbolo(")") || (cierre && QLatin1String(cierre) == QLatin1String("END") && k.Es("END"))) {
            if (!cierre || (k.EsSimbolo(")") != (QLatin1String(cierre) == QLatin1String(")"))))
                NoTraducible(QStringLiteral("'%1' sin abrir").arg(k.texto));
            ++i;
            Reagrupa(r);
            return r;
        }
        ++i;
        if (k.EsSimbolo("(")) {
            Nodo g = Grupo(ArbolHasta(t, i, fin, ")", profundidad + 1));
            g.tok = k;
            r.push_back(std::move(g));
        } else if (k.Es("CASE")) {
            Nodo c;
            c.tipo = Nodo::Tipo::Caso;
            c.tok = k;
            c.hijos = ArbolHasta(t, i, fin, "END", profundidad + 1);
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
    Reagrupa(r);
    return r;
}

// The depth of a tree, without recursion.
int Profundidad(const Nodos& v)
{
    int maxima = 0;
    std::vector<std::pair<const Nodos*, int>> pendientes{{&v, 1}};
    while (!pendientes.empty()) {
        const auto [lista, nivel] = pendientes.back();
        pendientes.pop_back();
        maxima = std::max(maxima, nivel);
        for (const Nodo& n : *lista)
            if (!n.hijos.empty())
                pendientes.push_back({&n.hijos, nivel + 1});
    }
    return maxima;
}

}  // namespace

Nodos Arbol(const std::vector<Token>& t, std::size_t desde, std::size_t hasta)
{
    std::size_t i = desde;
    Nodos r = ArbolHasta(t, i, hasta, nullptr, 0);
    // The groups of long sums add levels: the whole stays within bounds too.
    if (Profundidad(r) > kProfundidadMaxima + 50)
        NoTraducible(QStringLiteral("m\u00e1s de %1 niveles de par\u00e9ntesis o CASE anidados").arg(kProfundidadMaxima));
    return r;
}

// ------------------------------------------------------------------ output

QString Comillas(const QString& nombre)
{
    return QLatin1Char('"') + QString(nombre).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString CadenaSql(const QString& s)
{
    const auto entre = [](const QString& t) {
        return QLatin1Char('\'') + QString(t).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    };
    if (!s.contains(QChar(0)))
        return entre(s);
    // SQLite reads a statement's text up to its first NUL: a value that
    // holds one is written as its pieces joined by char(0).
    QString r = QStringLiteral("(");
    const QStringList piezas = s.split(QChar(0));
    for (qsizetype i = 0; i < piezas.size(); ++i)
        r += (i ? QStringLiteral(" || char(0) || ") : QString()) + entre(piezas[i]);
    return r + QLatin1Char(')');
}

static bool NecesitaComillas(const QString& p)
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

QString TextoDe(const Nodo& n)
{
    switch (n.tipo) {
    case Nodo::Tipo::Grupo:
        // A group made to split a long sum needs no parentheses of its own
        // once its sum is one call or one parenthesised sum: fewer levels for
        // SQLite's parser.
        if (n.reagrupado && n.hijos.size() == 1 && n.hijos[0].tipo == Nodo::Tipo::Grupo)
            return TextoDe(n.hijos[0]);
        return (n.llamada ? n.crudo : QString()) + QLatin1Char('(') + TextoDe(n.hijos) + QLatin1Char(')');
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

static const QSet<QString>& PalabrasReservadas()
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

QString NombreSimple(const Nodo& n)
{
    if (n.tipo != Nodo::Tipo::Tok || (n.tok.clase != Clase::Nombre && n.tok.clase != Clase::Palabra))
        NoTraducible(QStringLiteral("nombre esperado"));
    return n.tok.clase == Clase::Palabra ? n.tok.texto : SinDueno(n.tok).last();
}

}  // namespace sqlsrv::interno
