// SELECT: its list, TOP and INTO, the result columns that are money or go
// into typed columns, the collation where rows are told apart (DISTINCT,
// UNION, GROUP BY), and UNION's queries.

#include "platform/sql/expresiones_interno.h"

#include "platform/sql/esquema.h"

#include <QSet>
#include <algorithm>

namespace sqlsrv::interno {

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
    // "-x" is a negation, not x named by an alias.
    const bool signo = !it.empty() && (EsSim(it[0], "-") || EsSim(it[0], "+") || EsSim(it[0], "~"));
    if (it.size() == 2 && !signo && (EsNombre(it[1]) || (it[1].tipo == Nodo::Tipo::Tok && it[1].tok.clase == Clase::Cadena)))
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

// The columns of queries joined by UNION (EXCEPT, INTERSECT) take the type
// of highest precedence among them: `tipos` gets what each item of this query
// is; an item that is a text where `aNumero` names a number type is read as
// that type ('-1' beside -1 is -1; 'x' beside 1 fails with 245), and a text
// or a number where it names datetime is that date.
struct ColumnasUnidas {
    std::vector<Operando>* tipos = nullptr;
    const QStringList* aNumero = nullptr;
    // The type of the column among all the queries, where a number of this
    // one must become it (a decimal of another scale, an int beside money).
    const QStringList* aTipo = nullptr;
};

// The name of a result column: its alias, or the column it reads.
QString NombreDeItem(const Nodos& it)
{
    const std::size_t fin = FinDeExpresion(it);
    if (fin < it.size()) {
        const Nodo& alias = it.back();
        if (alias.tipo == Nodo::Tipo::Tok)
            return alias.tok.clase == Clase::Cadena ? alias.tok.texto : NombreSimple(alias);
        return {};
    }
    return fin == 1 && EsNombre(it[0]) ? NombreSimple(it[0]) : QString();
}

// An item of a select list (rewritten) as a result column: its name, a
// column's declared type, else what its expression is.
ColumnaDeConsulta ColumnaDeItem(const Nodos& it)
{
    const std::size_t fin = FinDeExpresion(it);
    ColumnaDeConsulta c{NombreDeItem(it), {}, TipoDeOperando(it, 0, fin).base};
    if (fin == 1 && EsNombre(it[0]))
        c.tipo = TipoDeReferencia(Nodos{it[0]});
    if (c.tipo.isEmpty())
        c.tipo = TipoEscrito(it, 0, fin);
    return c;
}

// A "*" or "t.*" item: the columns of the sources it names, in order;
// nothing when one of them is not known.
std::optional<std::vector<ColumnaDeConsulta>> ColumnasDeEstrella(const Nodos& it)
{
    if (it.size() != 1 || it[0].tipo != Nodo::Tipo::Tok)
        return std::nullopt;
    const Token& t = it[0].tok;
    QString prefijo;
    if (t.clase == Clase::Nombre && t.partes.size() > 1 && t.partes.last() == QLatin1String("*"))
        prefijo = t.partes[t.partes.size() - 2];
    else if (!t.EsSimbolo("*"))
        return std::nullopt;
    if (tAmbitos.empty())
        return std::nullopt;
    std::vector<ColumnaDeConsulta> r;
    for (const TablaLeida& tabla : tAmbitos.back()) {
        if (!prefijo.isEmpty() && prefijo.compare(tabla.alias.isEmpty() ? tabla.nombre : tabla.alias, Qt::CaseInsensitive) != 0)
            continue;
        const std::optional<std::vector<ColumnaDeConsulta>> suyas = ColumnasDeFuente(tabla);
        if (!suyas)
            return std::nullopt;
        r.insert(r.end(), suyas->begin(), suyas->end());
    }
    return r;
}

Nodos TraduceSelectSimple(Nodos v, QString* destinoInto, bool permiteTop, std::vector<int>* dinero, bool union_,
                          const QStringList* destino, ColumnasUnidas unidas = {}, QString* tipoUnico = nullptr,
                          ColumnasDeConsulta* columnas = nullptr)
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
    const Ambito ambito(from < v.size() ? FuentesTipadas(v, from) : std::vector<TablaLeida>());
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
        if (tipoUnico && items.size() == 1)
            *tipoUnico = TipoEscrito(it, 0, FinDeExpresion(it));
        if (union_) {
            const std::size_t finExpr = FinDeExpresion(it);
            const Operando tipo = TipoDeExpresion(it, 0, finExpr, 0);
            if (unidas.tipos)
                unidas.tipos->push_back(tipo);
            const QString aTipo = unidas.aNumero && qsizetype(i) < unidas.aNumero->size() ? (*unidas.aNumero)[qsizetype(i)] : QString();
            const QString comun = unidas.aTipo && qsizetype(i) < unidas.aTipo->size() ? (*unidas.aTipo)[qsizetype(i)] : QString();
            Nodos valor(it.begin(), it.begin() + long(finExpr));
            std::optional<Nodo> nuevo;
            if (!comun.isEmpty() && (tipo.texto || !tipo.numero.isEmpty()) && TipoEscrito(it, 0, finExpr) != comun)
                nuevo = Llamada(QStringLiteral("sqlsrv_convert"), {Nodos{Cadena(comun)}, std::move(valor)}, Valor::Numero);
            else if (!aTipo.isEmpty() && (tipo.texto || (aTipo == QLatin1String("datetime") && !tipo.numero.isEmpty())))
                nuevo = aTipo == QLatin1String("datetime") ? AFecha(std::move(valor), aTipo) : ComoNumero(std::move(valor), aTipo);
            if (nuevo) {
                Nodos expr{std::move(*nuevo)};
                expr.insert(expr.end(), it.begin() + long(finExpr), it.end());
                it = std::move(expr);
            }
        }
        if (columnas && columnas->completas) {
            if (const auto estrella = ColumnasDeEstrella(it))
                columnas->lista.insert(columnas->lista.end(), estrella->begin(), estrella->end());
            else if (TextoDe(it).endsWith(u'*'))
                columnas->completas = false;
            else
                columnas->lista.push_back(ColumnaDeItem(it));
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
    // ORDER BY ... OFFSET n ROWS [FETCH {FIRST|NEXT} m ROWS ONLY]: SQLite's
    // LIMIT m OFFSET n (LIMIT -1: every row after the first n).
    std::optional<Nodos> salto, pagina;
    if (const std::size_t orden = Busca(resto, 0, {"ORDER"}); orden < resto.size()) {
        const std::size_t desplaza = Busca(resto, orden, {"OFFSET"});
        if (desplaza < resto.size()) {
            const std::size_t filas = Busca(resto, desplaza + 1, {"ROW", "ROWS"});
            if (filas >= resto.size() || filas == desplaza + 1)
                NoTraducible(QStringLiteral("OFFSET sin ROWS"));
            salto = Nodos(resto.begin() + long(desplaza) + 1, resto.begin() + long(filas));
            std::size_t fin = filas + 1;
            if (fin < resto.size() && EsTok(resto[fin], "FETCH")) {
                if (fin + 1 >= resto.size() || !(EsTok(resto[fin + 1], "FIRST") || EsTok(resto[fin + 1], "NEXT")))
                    NoTraducible(QStringLiteral("FETCH sin NEXT"));
                const std::size_t finFetch = Busca(resto, fin + 2, {"ROW", "ROWS"});
                if (finFetch >= resto.size() || finFetch == fin + 2 || finFetch + 1 >= resto.size()
                    || !EsTok(resto[finFetch + 1], "ONLY"))
                    NoTraducible(QStringLiteral("FETCH sin ROWS ONLY"));
                pagina = Nodos(resto.begin() + long(fin) + 2, resto.begin() + long(finFetch));
                fin = finFetch + 2;
            }
            if (limite)
                NoTraducible(QStringLiteral("TOP con OFFSET"));
            Procesa(*salto);
            if (pagina)
                Procesa(*pagina);
            resto.erase(resto.begin() + long(desplaza), resto.begin() + long(fin));
        }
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
    if (salto) {
        r.push_back(Crudo(QStringLiteral("LIMIT")));
        if (pagina)
            r.insert(r.end(), pagina->begin(), pagina->end());
        else
            r.push_back(Crudo(QStringLiteral("-1")));
        r.push_back(Crudo(QStringLiteral("OFFSET")));
        r.insert(r.end(), salto->begin(), salto->end());
    }
    return r;
}

namespace {

// The common table expressions a query names, in scope while it is
// translated.
struct ConsultasNombradas {
    std::size_t antes = tConsultasNombradas.size();
    ~ConsultasNombradas() { tConsultasNombradas.resize(antes); }
};

}  // namespace

Nodos TraduceSelect(Nodos v, QString* destinoInto, std::vector<int>* dinero, const QStringList* destino,
                    QString* tipoUnico, ColumnasDeConsulta* columnas)
{
    std::size_t inicio = 0;
    Nodos r;
    const ConsultasNombradas nombradas;
    if (!v.empty() && EsTok(v[0], "WITH")) {
        // WITH name [(columns)] AS (query), ...: the queries are translated in
        // place, each known by its name to those after it.
        inicio = Busca(v, 1, {"SELECT"});
        QStringList nombres;
        for (std::size_t k = 1; k < inicio; ++k) {
            if (v[k].tipo != Nodo::Tipo::Grupo || v[k].hijos.empty())
                continue;
            if (!EsTok(v[k].hijos[0], "SELECT") && !EsTok(v[k].hijos[0], "WITH")) {
                nombres.clear();
                for (const Nodos& a : Argumentos(v[k]))
                    if (!a.empty())
                        nombres << NombreSimple(a[0]);
                continue;
            }
            auto suyas = std::make_shared<ColumnasDeConsulta>();
            v[k].hijos = TraduceSelect(std::move(v[k].hijos), nullptr, nullptr, nullptr, nullptr, suyas.get());
            for (qsizetype c = 0; c < nombres.size() && std::size_t(c) < suyas->lista.size(); ++c)
                suyas->lista[std::size_t(c)].nombre = nombres[c];
            nombres.clear();
            TablaLeida cte;
            // The name stands before AS (and before its column list).
            for (std::size_t j = k; j-- > 1;) {
                if (EsNombre(v[j])) {
                    cte.nombre = NombreSimple(v[j]);
                    break;
                }
                if (!EsTok(v[j], "AS") && v[j].tipo != Nodo::Tipo::Grupo)
                    break;
            }
            cte.columnas = std::move(suyas);
            if (!cte.nombre.isEmpty())
                tConsultasNombradas.push_back(std::move(cte));
        }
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
    // The type of each column over the joined queries: where it is a number
    // and some query gives a text there, those queries are translated again
    // with that text read as the number.
    // Each number becomes the column's type where that is money or a
    // decimal of known scale (10.125 beside a decimal(38, 2) is 10.13).
    std::vector<QStringList> aNumero(partes.size()), aTipo(partes.size());
    ColumnasDeConsulta unidas;
    if (partes.size() > 1) {
        std::vector<std::vector<Operando>> tiposUnidos(partes.size());
        std::vector<ColumnasDeConsulta> columnasDe(partes.size());
        std::size_t cuantas = SIZE_MAX;
        for (std::size_t p = 0; p < partes.size(); ++p) {
            Nodos parte(v.begin() + long(partes[p].first), v.begin() + long(partes[p].second));
            if (parte.empty() || !EsTok(parte[0], "SELECT"))
                NoTraducible(QStringLiteral("consulta sin SELECT"));
            TraduceSelectSimple(std::move(parte), nullptr, false, nullptr, true, nullptr, {&tiposUnidos[p], nullptr, nullptr},
                                nullptr, &columnasDe[p]);
            cuantas = std::min(cuantas, tiposUnidos[p].size());
        }
        bool ciertas = true;
        // Each query's items its result columns, one for one (no "*").
        for (std::size_t p = 0; p < partes.size(); ++p)
            ciertas = ciertas && columnasDe[p].completas && columnasDe[p].lista.size() == tiposUnidos[p].size() &&
                      tiposUnidos[p].size() == cuantas;
        unidas.completas = ciertas;
        const auto& columnasUnidas = columnasDe;
        for (std::size_t c = 0; c < cuantas; ++c) {
            std::vector<Operando> columna;
            for (const auto& t : tiposUnidos)
                columna.push_back(t[c]);
            const Operando junto = Junta(columna);
            ColumnaDeConsulta unida{ciertas ? columnasUnidas[0].lista[c].nombre : QString(), {}, {}};
            if (!junto.numero.isEmpty() && !junto.fecha && ciertas) {
                std::vector<TipoDecimal> numeros;
                for (std::size_t p = 0; p < partes.size(); ++p)
                    if (!tiposUnidos[p][c].texto && !tiposUnidos[p][c].nulo)
                        numeros.push_back(ConEscala(columnasUnidas[p].lista[c].tipo));
                const TipoDecimal comun = TipoComun(numeros);
                unida.tipo = TextoDeTipo(comun);
                unida.base = comun.base.isEmpty() ? junto.numero : comun.base;
                if (comun.escala >= 0 && (comun.base == QLatin1String("decimal") || comun.base == QLatin1String("money") ||
                                          comun.base == QLatin1String("smallmoney")))
                    for (std::size_t p = 0; p < partes.size(); ++p) {
                        aTipo[p].resize(qsizetype(cuantas));
                        aTipo[p][qsizetype(c)] = unida.tipo;
                    }
            } else if (junto.fecha) {
                unida.tipo = QStringLiteral("datetime");
            } else if (junto.texto && ciertas) {
                unida.tipo = columnasUnidas[0].lista[c].tipo;
            }
            unidas.lista.push_back(std::move(unida));
            if (junto.numero.isEmpty() && !junto.fecha)
                continue;
            // Dates rank above numbers and texts: those become datetime
            // ('20240301' is the same row as that day; 'abc' fails with 241).
            for (std::size_t p = 0; p < partes.size(); ++p) {
                aNumero[p].resize(qsizetype(cuantas));
                if (junto.fecha ? tiposUnidos[p][c].texto || !tiposUnidos[p][c].numero.isEmpty() : tiposUnidos[p][c].texto)
                    aNumero[p][qsizetype(c)] = junto.fecha ? QStringLiteral("datetime") : junto.numero;
            }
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
                                      p == 0 ? dinero : nullptr, partes.size() > 1, destino,
                                      {nullptr, aNumero[p].isEmpty() ? nullptr : &aNumero[p], aTipo[p].isEmpty() ? nullptr : &aTipo[p]},
                                      partes.size() == 1 ? tipoUnico : nullptr, partes.size() == 1 ? columnas : nullptr);
        r.insert(r.end(), t.begin(), t.end());
    }
    if (tipoUnico && partes.size() > 1 && unidas.lista.size() == 1)
        *tipoUnico = unidas.lista[0].tipo;
    if (columnas && partes.size() > 1)
        *columnas = std::move(unidas);
    return r;
}

}  // namespace sqlsrv::interno
