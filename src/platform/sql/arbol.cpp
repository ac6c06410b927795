#include "platform/sql/arbol.h"

#include "platform/vb/error.h"

#include <QSet>

namespace sqlsrv::interno {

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
    return r;
}

}  // namespace

Nodos Arbol(const std::vector<Token>& t, std::size_t desde, std::size_t hasta)
{
    std::size_t i = desde;
    return ArbolHasta(t, i, hasta, nullptr, 0);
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
