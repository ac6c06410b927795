// The walk over an expression: each node rewritten by its kind (calls,
// operators, comparisons, subqueries), with the tables in scope and the
// table hints taken out.

#include "platform/sql/expresiones.h"

#include "platform/sql/expresiones_interno.h"
#include "platform/sql/esquema.h"

#include <QSet>

#include <algorithm>

namespace sqlsrv::interno {

// ------------------------------------------------------------------ scope

// The tables each SELECT being translated reads (innermost last).
thread_local std::vector<std::vector<TablaLeida>> tAmbitos;


bool EsNombre(const Nodo& n)
{
    return n.tipo == Nodo::Tipo::Tok &&
           (n.tok.clase == Clase::Nombre || (n.tok.clase == Clase::Palabra && !EsReservada(n.tok)));
}

thread_local std::vector<TablaLeida> tConsultasNombradas;

std::vector<TablaLeida> FuentesTipadas(Nodos& v, std::size_t from)
{
    std::vector<TablaLeida> r;
    bool esperaTabla = true, aplicada = false;
    for (std::size_t k = from + 1; k < v.size(); ++k) {
        Nodo& n = v[k];
        if (EsTok(n, "WHERE") || EsTok(n, "GROUP") || EsTok(n, "HAVING") || EsTok(n, "ORDER") || EsTok(n, "UNION") ||
            EsTok(n, "EXCEPT") || EsTok(n, "INTERSECT") || EsTok(n, "OPTION"))
            break;
        if (EsTok(n, "JOIN") || EsTok(n, "APPLY") || EsSim(n, ",")) {
            esperaTabla = true;
            aplicada = EsTok(n, "APPLY");
            continue;
        }
        if (!esperaTabla)
            continue;
        TablaLeida t;
        if (n.tipo == Nodo::Tipo::Grupo && !n.llamada && !n.hijos.empty() &&
            (EsTok(n.hijos[0], "SELECT") || EsTok(n.hijos[0], "WITH"))) {
            // APPLY's query reads the tables before it: left to the rest of
            // the statement, where they are in scope.
            if (!aplicada && !n.traducido) {
                auto columnas = std::make_shared<ColumnasDeConsulta>();
                n.hijos = TraduceSelect(std::move(n.hijos), nullptr, nullptr, nullptr, nullptr, columnas.get());
                n.traducido = true;
                t.columnas = std::move(columnas);
            }
        } else if (EsNombre(n)) {
            t.nombre = NombreSimple(n);
            for (auto c = tConsultasNombradas.rbegin(); c != tConsultasNombradas.rend(); ++c)
                if (c->nombre.compare(t.nombre, Qt::CaseInsensitive) == 0) {
                    t.columnas = c->columnas;
                    break;
                }
        } else {
            continue;  // INNER, LEFT OUTER, CROSS... before JOIN
        }
        esperaTabla = false;
        std::size_t a = k + 1;
        if (a < v.size() && EsTok(v[a], "AS"))
            ++a;
        if (a < v.size() && EsNombre(v[a]))
            t.alias = NombreSimple(v[a]);
        r.push_back(std::move(t));
    }
    return r;
}

std::optional<std::vector<ColumnaDeConsulta>> ColumnasDeFuente(const TablaLeida& t)
{
    if (t.columnas)
        return t.columnas->completas ? std::optional(t.columnas->lista) : std::nullopt;
    const QStringList nombres = t.nombre.isEmpty() ? QStringList() : ColumnasDe(t.nombre);
    if (nombres.isEmpty())
        return std::nullopt;
    std::vector<ColumnaDeConsulta> r;
    for (const QString& c : nombres) {
        const QString tipo = TipoDeColumna(t.nombre, c);
        r.push_back({c, tipo, ConEscala(tipo).base});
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
            if (tabla.columnas) {
                // A derived table's column is that one, typed or not.
                for (const ColumnaDeConsulta& c : tabla.columnas->lista)
                    if (c.nombre.compare(columna, Qt::CaseInsensitive) == 0)
                        return c.tipo;
                continue;
            }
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

Nodo Palabra(const char* palabra)
{
    Nodo n;
    n.tok.clase = Clase::Palabra;
    n.tok.texto = QLatin1String(palabra);
    n.tok.espacio = true;
    return n;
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

namespace {

// The aggregates and window functions a call may become.
bool EsDeVentana(const Nodo& n)
{
    static const QSet<QString> nombres = {
        QStringLiteral("sum"),        QStringLiteral("avg"),          QStringLiteral("count"),
        QStringLiteral("min"),        QStringLiteral("max"),          QStringLiteral("total"),
        QStringLiteral("row_number"), QStringLiteral("rank"),         QStringLiteral("dense_rank"),
        QStringLiteral("ntile"),      QStringLiteral("lag"),          QStringLiteral("lead"),
        QStringLiteral("first_value"), QStringLiteral("last_value"),  QStringLiteral("sqlsrv_suma_dinero"),
        QStringLiteral("sqlsrv_promedio_dinero")};
    return n.tipo == Nodo::Tipo::Grupo && n.llamada &&
           (nombres.contains(n.crudo.toLower()) || n.crudo.startsWith(QLatin1String("sqlsrv_suma_decimal_")) ||
            n.crudo.startsWith(QLatin1String("sqlsrv_promedio_decimal_")));
}

// `sobre` (" OVER (...)") after each aggregate of `n`; false when it has none.
bool PoneVentana(Nodo& n, const QString& sobre)
{
    if (EsDeVentana(n)) {
        Nodo r = Crudo(TextoDe(n) + sobre, n.valor);
        r.tipoSql = n.tipoSql;
        n = std::move(r);
        return true;
    }
    if (n.tipo != Nodo::Tipo::Grupo || (!n.hijos.empty() && (EsTok(n.hijos[0], "SELECT") || EsTok(n.hijos[0], "WITH"))))
        return false;
    bool puesta = false;
    for (Nodo& h : n.hijos)
        puesta = PoneVentana(h, sobre) || puesta;
    return puesta;
}

void ConVentana(Nodo& f, const QString& sobre)
{
    if (!PoneVentana(f, sobre)) {
        Nodo r = Crudo(TextoDe(f) + sobre, f.valor);
        r.tipoSql = f.tipoSql;
        f = std::move(r);
    }
}

// What OVER (...) holds: its PARTITION BY and ORDER BY are expressions;
// its frame (ROWS or RANGE ...) is SQLite's own words, as they stand: its
// BETWEEN ... AND is no comparison (BETWEEN 1 PRECEDING AND CURRENT ROW).
void ProcesaVentana(Nodos& v)
{
    const auto marco = std::find_if(v.begin(), v.end(), [](const Nodo& n) { return EsTok(n, "ROWS") || EsTok(n, "RANGE"); });
    Nodos limites(marco, v.end());
    v.erase(marco, v.end());
    Procesa(v);
    v.insert(v.end(), limites.begin(), limites.end());
}

}  // namespace

void Procesa(Nodos& v)
{
    QuitaSugerencias(v);
    for (std::size_t k = 0; k < v.size(); ++k) {
        Nodo& n = v[k];
        if (n.tipo == Nodo::Tipo::Grupo && (n.llamada || n.traducido))
            continue;
        if (n.tipo == Nodo::Tipo::Grupo) {
            if (!n.hijos.empty() && (EsTok(n.hijos[0], "SELECT") || EsTok(n.hijos[0], "WITH"))) {
                n.hijos = TraduceSelect(std::move(n.hijos), nullptr, nullptr, nullptr, &n.tipoSql);
                if (!n.tipoSql.isEmpty())
                    n.valor = ValorDeTipo(n.tipoSql);
            } else {
                Procesa(n.hijos);
                if (n.hijos.size() == 1)
                    n.valor = n.hijos[0].valor;
            }
            continue;
        }
        if (n.tipo == Nodo::Tipo::Caso) {
            CasoSimpleABuscado(n.hijos);
            Procesa(n.hijos);
            ResultadoDeCaso(n);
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
            if (k + 2 < v.size() && EsTok(v[k + 1], "OVER") && v[k + 2].tipo == Nodo::Tipo::Grupo) {
                // A window: its OVER goes right after each aggregate the call
                // became, inside what keeps the result at its scale
                // (sqlsrv_exacto(sum(a) OVER (...), 4)).
                ProcesaVentana(v[k + 2].hijos);
                ConVentana(v[k], QStringLiteral(" OVER ") + TextoDe(v[k + 2]));
                v.erase(v.begin() + long(k) + 1, v.begin() + long(k) + 3);
            }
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
    ProcesaListasIn(v);
    ProcesaLike(v);
}

QString TextoProcesado(Nodos v)
{
    Procesa(v);
    return TextoDe(v);
}

QString TextoProcesadoEn(Nodos v, const QString& tabla)
{
    // The target's columns, then those of an UPDATE's FROM.
    std::vector<TablaLeida> tablas{TablaLeida{tabla, {}, {}}};
    const std::size_t from = Busca(v, 0, {"FROM"});
    if (from < v.size()) {
        std::vector<TablaLeida> otras = FuentesTipadas(v, from);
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
