#include "platform/sql/busqueda_en_columnas.h"

#include "platform/sql/lexico.h"
#include "platform/sql/texto_propio.h"

#include <optional>
#include <vector>

namespace sqlsrv {

namespace {

using Tokens = std::vector<Token>;

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One item of a select list: the name its column takes in the result
// (empty when it has none) and the expression that defines it.
struct Item {
    QString nombre;
    Tokens expresion;
    QString texto;         // the expression as written
    bool estrella = false; // * or X.*
    QString calificador;   // "X." of X.*
};

// The query whose select list names the result's columns: the first one
// at the top level (after a WITH's definitions; in a UNION, the first).
struct Consulta {
    bool hallada = false;
    std::vector<Item> items;
    bool fuenteUnica = false;  // one table or view, no join
    bool top = false;
};

// Words that end an item or a clause at the top level.
bool CierraLista(const Token& t)
{
    static const char* const palabras[] = {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION",
                                           "EXCEPT", "INTERSECT", "OPTION", "FOR", "WINDOW"};
    if (t.EsSimbolo(";"))
        return true;
    for (const char* p : palabras)
        if (t.Es(p))
            return true;
    return false;
}

bool CierraFrom(const Token& t) { return !t.Es("FROM") && !t.Es("INTO") && CierraLista(t); }

// A word that reads as part of an expression, never as the alias after it.
bool PalabraReservada(const Token& t)
{
    static const char* const palabras[] = {"END", "NULL", "AND", "OR", "NOT", "CASE", "WHEN", "THEN", "ELSE",
                                           "AS", "IS", "IN", "LIKE", "BETWEEN", "COLLATE", "DISTINCT", "ALL"};
    for (const char* p : palabras)
        if (t.Es(p))
            return true;
    return false;
}

// The name a token gives as an alias, empty when it gives none.
QString NombreDeAlias(const Token& t)
{
    if (t.clase == Token::Clase::Palabra)
        return PalabraReservada(t) ? QString() : t.texto;
    if (t.clase == Token::Clase::Nombre && t.partes.size() == 1)
        return t.partes[0];
    if (t.clase == Token::Clase::Cadena)
        return t.texto;
    return {};
}

QString Texto(const QString& sql, const Tokens& t)
{
    return t.empty() ? QString() : sql.mid(t.front().desde, t.back().hasta - t.front().desde);
}

Item LeeItem(const QString& sql, const Tokens& v)
{
    Item r;
    const std::size_t m = v.size();
    if (m == 0)
        return r;
    if (m == 1 && v[0].EsSimbolo("*")) {
        r.estrella = true;
        return r;
    }
    if (m == 1 && v[0].clase == Token::Clase::Nombre && v[0].partes.last() == QLatin1String("*")) {
        r.estrella = true;
        r.calificador = sql.mid(v[0].desde, v[0].desdePartes.back() - v[0].desde);
        return r;
    }
    Tokens expresion = v;
    if (m >= 3 && v[m - 2].Es("AS")) {
        r.nombre = NombreDeAlias(v[m - 1]);
        expresion.assign(v.begin(), v.end() - 2);
    } else if (m >= 3 && v[1].EsSimbolo("=") && !NombreDeAlias(v[0]).isEmpty() && v[0].clase != Token::Clase::Cadena) {
        r.nombre = NombreDeAlias(v[0]);
        expresion.assign(v.begin() + 2, v.end());
    } else if (m >= 2 && !NombreDeAlias(v[m - 1]).isEmpty() && !v[m - 2].Es("COLLATE")
               && (v[m - 2].clase != Token::Clase::Simbolo || v[m - 2].EsSimbolo(")"))) {
        r.nombre = NombreDeAlias(v[m - 1]);
        expresion.assign(v.begin(), v.end() - 1);
    } else if (m == 1 && v[0].clase == Token::Clase::Palabra && !PalabraReservada(v[0])) {
        r.nombre = v[0].texto;
    } else if (m == 1 && v[0].clase == Token::Clase::Nombre) {
        r.nombre = v[0].partes.last();
    }
    r.expresion = expresion;
    r.texto = Texto(sql, expresion);
    return r;
}

Consulta LeeConsulta(const QString& sql, const Tokens& t)
{
    Consulta c;
    int nivel = 0;
    std::size_t k = 0;
    for (; k < t.size(); ++k) {
        if (t[k].EsSimbolo("("))
            ++nivel;
        else if (t[k].EsSimbolo(")"))
            nivel = nivel > 0 ? nivel - 1 : 0;
        else if (nivel == 0 && t[k].Es("SELECT"))
            break;
    }
    if (k >= t.size())
        return c;
    c.hallada = true;
    ++k;
    if (k < t.size() && (t[k].Es("ALL") || t[k].Es("DISTINCT")))
        ++k;
    if (k < t.size() && t[k].Es("TOP")) {
        c.top = true;
        ++k;
        if (k < t.size() && t[k].EsSimbolo("(")) {
            int n = 0;
            for (; k < t.size(); ++k) {
                if (t[k].EsSimbolo("("))
                    ++n;
                else if (t[k].EsSimbolo(")") && --n == 0)
                    break;
            }
            ++k;
        } else if (k < t.size()) {
            ++k;
        }
        if (k < t.size() && t[k].Es("PERCENT"))
            ++k;
        if (k + 1 < t.size() && t[k].Es("WITH") && t[k + 1].Es("TIES"))
            k += 2;
    }
    Tokens actual;
    nivel = 0;
    for (; k < t.size(); ++k) {
        if (nivel == 0 && CierraLista(t[k]))
            break;
        if (t[k].EsSimbolo("("))
            ++nivel;
        else if (t[k].EsSimbolo(")"))
            nivel = nivel > 0 ? nivel - 1 : 0;
        if (nivel == 0 && t[k].EsSimbolo(",")) {
            c.items.push_back(LeeItem(sql, actual));
            actual.clear();
            continue;
        }
        actual.push_back(t[k]);
    }
    c.items.push_back(LeeItem(sql, actual));
    if (k < t.size() && t[k].Es("FROM")) {
        c.fuenteUnica = true;
        nivel = 0;
        for (++k; k < t.size(); ++k) {
            if (t[k].EsSimbolo("("))
                ++nivel;
            else if (t[k].EsSimbolo(")"))
                nivel = nivel > 0 ? nivel - 1 : 0;
            else if (nivel == 0 && CierraFrom(t[k]))
                break;
            else if (nivel == 0 && (t[k].Es("JOIN") || t[k].Es("APPLY") || t[k].EsSimbolo(",")))
                c.fuenteUnica = false;
        }
    }
    return c;
}

// An aggregate or a window function: not to be tested before the grouping.
bool Agrega(const Tokens& e)
{
    static const char* const funciones[] = {"COUNT", "COUNT_BIG", "SUM", "AVG", "MIN", "MAX", "STDEV", "STDEVP",
                                            "VAR", "VARP", "STRING_AGG", "GROUPING", "CHECKSUM_AGG"};
    for (std::size_t k = 0; k < e.size(); ++k) {
        if (e[k].Es("OVER"))
            return true;
        if (k + 1 < e.size() && e[k + 1].EsSimbolo("("))
            for (const char* f : funciones)
                if (e[k].Es(f))
                    return true;
    }
    return false;
}

bool MismoToken(const Token& a, const Token& b)
{
    if (a.clase != b.clase)
        return false;
    if (a.clase == Token::Clase::Cadena)
        return a.texto == b.texto;
    if (a.clase == Token::Clase::Nombre) {
        if (a.partes.size() != b.partes.size())
            return false;
        for (qsizetype i = 0; i < a.partes.size(); ++i)
            if (!Igual(a.partes[i], b.partes[i]))
                return false;
        return true;
    }
    return Igual(a.texto, b.texto);
}

bool MismaExpresion(const Tokens& a, const Tokens& b)
{
    if (a.size() != b.size() || a.empty())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!MismoToken(a[k], b[k]))
            return false;
    return true;
}

const Item* ItemLlamado(const Consulta& c, const QString& columna)
{
    for (const Item& i : c.items)
        if (!i.estrella && Igual(i.nombre, columna))
            return &i;
    return nullptr;
}

bool TieneEstrella(const Consulta& c)
{
    for (const Item& i : c.items)
        if (i.estrella)
            return true;
    return false;
}

QString Corchetes(const QString& nombre)
{
    return QLatin1Char('[') + QString(nombre).replace(QLatin1Char(']'), QStringLiteral("]]")) + QLatin1Char(']');
}

// The prefix a column brought by "*" takes in a statement over the article
// tables, as the lookups always wrote it.
QString PrefijoArticulos(const QString& sql)
{
    const QString propio = SinValores(sql);
    if (propio.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
        return QStringLiteral("v_ma_articulos.");
    if (propio.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
        return QStringLiteral("stk_ma_articulos.");
    return {};
}

// The column written inside the statement: its expression, the qualified
// name through a "X.*", or the bare name from the only table. None when
// only the statement read whole can name it.
std::optional<QString> Dentro(const QString& sql, const Consulta& c, const QString& columna)
{
    if (const Item* i = ItemLlamado(c, columna)) {
        if (i->expresion.empty() || Agrega(i->expresion))
            return std::nullopt;
        if (i->expresion.size() == 1)
            return i->texto;
        return QLatin1Char('(') + i->texto + QLatin1Char(')');
    }
    std::vector<const Item*> estrellas;
    for (const Item& i : c.items)
        if (i.estrella)
            estrellas.push_back(&i);
    if (estrellas.empty())
        return std::nullopt;
    if (estrellas.size() == 1 && !estrellas.front()->calificador.isEmpty())
        return estrellas.front()->calificador + Corchetes(columna);
    const QString prefijo = PrefijoArticulos(sql);
    if (!prefijo.isEmpty())
        return prefijo + columna;
    if (estrellas.size() == 1 && c.fuenteUnica)
        return columna;
    return std::nullopt;
}

// Whether the statement, read whole as a derived table, names the column:
// every column has a name of its own and one of them is this.
bool NombraFuera(const Consulta& c, const QString& columna)
{
    if (!c.hallada)
        return false;
    QStringList nombres;
    for (const Item& i : c.items) {
        if (i.estrella) {
            if (!c.fuenteUnica || c.items.size() > 1)
                return false;
            continue;
        }
        if (i.nombre.isEmpty() || nombres.contains(i.nombre, Qt::CaseInsensitive))
            return false;
        nombres << i.nombre;
    }
    return TieneEstrella(c) || nombres.contains(columna, Qt::CaseInsensitive);
}

// The statement's own ORDER BY written on the derived table's columns;
// none when one of its terms is no column of the result.
std::optional<QString> OrdenFuera(const QString& sql, const Consulta& c, const Tokens& orden)
{
    QStringList terminos;
    Tokens termino;
    int nivel = 0;
    const auto cierra = [&]() -> bool {
        Tokens e = termino;
        QString sentido;
        if (!e.empty() && (e.back().Es("ASC") || e.back().Es("DESC"))) {
            sentido = QLatin1Char(' ') + e.back().texto;
            e.pop_back();
        }
        if (e.empty())
            return false;
        if (e.size() == 1 && e[0].clase == Token::Clase::Numero) {
            terminos << e[0].texto + sentido;
            return true;
        }
        for (const Item& i : c.items) {
            if (!i.estrella && !i.nombre.isEmpty() && MismaExpresion(i.expresion, e)) {
                terminos << QStringLiteral("T.") + Corchetes(i.nombre) + sentido;
                return true;
            }
        }
        if (e.size() == 1 && (e[0].clase == Token::Clase::Palabra || e[0].clase == Token::Clase::Nombre)) {
            const QString nombre = e[0].clase == Token::Clase::Palabra ? e[0].texto : e[0].partes.last();
            if (ItemLlamado(c, nombre) || TieneEstrella(c)) {
                terminos << QStringLiteral("T.") + Corchetes(nombre) + sentido;
                return true;
            }
        }
        return false;
    };
    for (const Token& t : orden) {
        if (t.EsSimbolo("("))
            ++nivel;
        else if (t.EsSimbolo(")"))
            nivel = nivel > 0 ? nivel - 1 : 0;
        if (nivel == 0 && t.EsSimbolo(",")) {
            if (!cierra())
                return std::nullopt;
            termino.clear();
            continue;
        }
        termino.push_back(t);
    }
    if (!termino.empty() && !cierra())
        return std::nullopt;
    Q_UNUSED(sql);
    return terminos.join(QStringLiteral(", "));
}

// The search's test written on the column `columna` (its text in the
// statement). Every text that begins with a blank sorts from ' ' up to '!'
// (trailing blanks do not count), so those are the rows the test without
// the blanks is asked of.
QString Condicion(const QString& columna, const BusquedaEnColumna& b)
{
    if (b.pruebaSinBlancos.trimmed().isEmpty())
        return columna + QLatin1Char(' ') + b.prueba;
    return QStringLiteral("(") + columna + QLatin1Char(' ') + b.prueba.trimmed() + QStringLiteral(" OR (") + columna
           + QStringLiteral(" >= ' ' AND ") + columna + QStringLiteral(" < '!' AND LTRIM(") + columna + QStringLiteral(") ")
           + b.pruebaSinBlancos.trimmed() + QStringLiteral(")) ");
}

}  // namespace

QString ConBusquedas(const QString& sentencia, const QList<BusquedaEnColumna>& busquedas, QString* imposible)
{
    const Tokens todos = TokenizaTolerante(sentencia);
    const QString propia = !todos.empty() && todos.back().EsSimbolo(";") ? SinFinal(sentencia) : sentencia;
    if (busquedas.isEmpty())
        return propia;
    const Tokens t = TokenizaTolerante(propia);
    const Consulta c = LeeConsulta(propia, t);
    const ClausulasPropias k = BuscaClausulas(propia);

    // Each test inside the statement, where its columns are written.
    QStringList condiciones;
    bool fuera = k.compuesta || !c.hallada;
    for (const BusquedaEnColumna& b : busquedas) {
        if (fuera)
            break;
        const std::optional<QString> columna = Dentro(propia, c, b.columna);
        if (!columna) {
            fuera = true;
            break;
        }
        condiciones << Condicion(*columna, b);
    }
    if (!fuera)
        return ConCondiciones(propia, condiciones);

    // Else on the statement read whole: its ORDER BY goes outside, on the
    // result's names; inside it stays only where it chooses the rows (TOP,
    // OFFSET).
    for (const BusquedaEnColumna& b : busquedas) {
        if (!NombraFuera(c, b.columna)) {
            if (imposible)
                *imposible = b.columna;
            return {};
        }
    }
    QString interior = propia;
    QString orden;
    if (k.ordena >= 0) {
        Tokens terminos;
        bool desplaza = false;
        bool enOrden = false;
        int nivel = 0;
        for (const Token& x : t) {
            if (x.desde < k.ordena)
                continue;
            if (!enOrden) {
                // ORDER and BY themselves.
                if (x.Es("BY"))
                    enOrden = true;
                continue;
            }
            if (x.EsSimbolo("("))
                ++nivel;
            else if (x.EsSimbolo(")"))
                nivel = nivel > 0 ? nivel - 1 : 0;
            if (nivel == 0 && (x.Es("OFFSET") || x.Es("OPTION") || x.Es("FOR"))) {
                desplaza = x.Es("OFFSET");
                break;
            }
            terminos.push_back(x);
        }
        const std::optional<QString> afuera = OrdenFuera(propia, c, terminos);
        if (!afuera) {
            if (imposible)
                *imposible = busquedas.front().columna;
            return {};
        }
        orden = QStringLiteral(" ORDER BY ") + *afuera;
        if (!desplaza && !(c.top && !k.compuesta))
            interior = propia.left(k.ordena);
    }
    while (!interior.isEmpty() && interior.back().isSpace())
        interior.chop(1);
    if (AcabaEnComentario(interior))
        interior += QLatin1Char('\n');
    QString y;
    for (const BusquedaEnColumna& b : busquedas)
        y += QStringLiteral(" and ") + Condicion(QStringLiteral("T.") + Corchetes(b.columna), b);
    QString r = QStringLiteral("SELECT * FROM (") + interior + QStringLiteral(") AS T where") + y.mid(4);
    if (!orden.isEmpty()) {
        while (r.back().isSpace())
            r.chop(1);
        r += orden;
    }
    return r;
}

bool ColumnaBuscable(const QString& sentencia, const QString& columna)
{
    QString imposible;
    return !ConBusquedas(sentencia, {BusquedaEnColumna{columna, QStringLiteral("like '%'")}}, &imposible).isEmpty();
}

}  // namespace sqlsrv
