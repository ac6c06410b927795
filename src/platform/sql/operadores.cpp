// Operators: "+" and "-" (concatenation or arithmetic), "/" and "%" by
// zero, comparisons and IN lists with their conversions and date literals.

#include "platform/sql/expresiones_interno.h"

#include "platform/sql/esquema.h"
#include "platform/sql/ext/funciones_sqlsrv.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace sqlsrv::interno {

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

bool EsNuloSolo(const Nodos& t)
{
    return t.size() == 1 && (EsTok(t[0], "NULL") || (t[0].tipo == Nodo::Tipo::Crudo && t[0].crudo == QLatin1String("NULL")));
}

namespace {

// Whether [desde, hasta) is NULLs alone joined by operators, each with its
// unary signs (-NULL, NULL - NULL, NULL * -NULL), one operator at least.
bool SoloNulos(const Nodos& v, std::size_t desde, std::size_t hasta)
{
    bool operador = false;
    std::size_t k = desde;
    for (;;) {
        while (k < hasta && (EsSim(v[k], "-") || EsSim(v[k], "+") || EsSim(v[k], "~"))) {
            operador = true;
            ++k;
        }
        if (k >= hasta || !EsNuloSolo(Nodos{v[k]}))
            return false;
        if (++k == hasta)
            return operador;
        if (!EsOperadorAritmetico(v[k]) || EsSim(v[k], "~"))
            return false;
        operador = true;
        ++k;
    }
}

}  // namespace

Nodo Agrupa(Nodos v, Valor valor)
{
    if (v.size() == 1) {
        v[0].valor = valor;
        return v[0];
    }
    return Grupo(std::move(v), valor);
}

bool EsEnteroPequeno(const QString& base)
{
    return base == QLatin1String("tinyint") || base == QLatin1String("smallint");
}

// The type whose range the result of arithmetic must keep: "int" or
// "bigint" (SQLite's integers are 64 bits wide), "float" or "real" (SQLite's
// doubles run on to infinity); empty for any other.
QString TipoQueDesborda(const Nodos& t)
{
    const QString n = TipoDeExpresion(t, 0, t.size(), 0).numero;
    return n == QLatin1String("int") || n == QLatin1String("bigint") || n == QLatin1String("float") ||
                   n == QLatin1String("real")
               ? n
               : QString();
}

namespace {

// The type whose range a sum's result must keep: TipoQueDesborda's, or
// tinyint and smallint, which among themselves keep theirs.
QString TipoDeRangoDeSuma(const Nodo& resultado, const TipoDecimal& tipo)
{
    const QString t = TipoQueDesborda(Nodos{resultado});
    return t.isEmpty() && EsEnteroPequeno(tipo.base) ? tipo.base : t;
}

}  // namespace

// Whether a term computes anything: a "*", "/" or "%", or a "-" before
// anything but a number written (-5 is a constant).
bool Calcula(const Nodos& t)
{
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (EsSim(t[k], "*") || EsSim(t[k], "/") || EsSim(t[k], "%"))
            return true;
        if (EsSim(t[k], "-") && k + 1 < t.size() &&
            !(t[k + 1].tipo == Nodo::Tipo::Tok && t[k + 1].tok.clase == Clase::Numero))
            return true;
    }
    return false;
}

// A result kept within its type's range: SQL Server's 8115 past it.
Nodo EnRango(Nodos valor, const QString& tipo)
{
    return Llamada(QStringLiteral("sqlsrv_entero"), {std::move(valor), Nodos{Cadena(tipo)}}, Valor::Numero);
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
        if (SoloNulos(v, desde, hasta)) {
            // -NULL, NULL - NULL: a NULL with no type of its own, which takes
            // the type of what it meets (COALESCE(-NULL, p) is p's).
            std::size_t n = desde;
            while (!EsNuloSolo(Nodos{v[n]}))
                ++n;
            Nodo nulo = v[n];
            v.erase(v.begin() + long(desde), v.begin() + long(hasta));
            v.insert(v.begin() + long(desde), std::move(nulo));
            k = desde + 1;
            continue;
        }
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
        if (terminos.back().empty())
            continue;
        // Products, quotients and remainders by their operands' types;
        // negations keep their type's range.
        for (Nodos& t : terminos) {
            if (std::optional<Nodos> producto = Productos(t)) {
                t = std::move(*producto);
                continue;
            }
            if (!Calcula(t))
                continue;
            ProcesaDivisiones(t);
            const QString tipo = TipoQueDesborda(t);
            if (!tipo.isEmpty())
                t = Nodos{EnRango(std::move(t), tipo)};
        }
        if (!hayOperador) {
            if (terminos[0].size() == 1 && hasta - desde > 1) {
                v.erase(v.begin() + long(desde), v.begin() + long(hasta));
                v.insert(v.begin() + long(desde), terminos[0][0]);
                k = desde + 1;
            }
            continue;
        }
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
        // The type with its scale, for a sum of money or decimal.
        TipoDecimal exacto =
            tipoAcumulado.numero.isEmpty() ? TipoDecimal{} : TipoDeOperando(terminos[0], 0, terminos[0].size());
        if (!tipoAcumulado.numero.isEmpty() && !tipoAcumulado.texto && !tipoAcumulado.fecha)
            valor = Valor::Numero;
        for (std::size_t t = 0; t < ops.size(); ++t) {
            Valor otro = ValorDe(terminos[t + 1]);
            Nodo termino = Agrupa(terminos[t + 1], otro);
            // Every number type ranks above the texts: a text meeting a number
            // is read as that number's type ('$5' + $1 is 6, 5 + '' is 5,
            // '1.5' + 1 fails with 245), from left to right as SQL Server adds.
            const Operando tipoTermino = TipoDeExpresion(terminos[t + 1], 0, terminos[t + 1].size(), 0);
            TipoDecimal exactoTermino = tipoTermino.numero.isEmpty()
                                            ? TipoDecimal{}
                                            : TipoDeOperando(terminos[t + 1], 0, terminos[t + 1].size());
            if (!tipoTermino.numero.isEmpty() && !tipoTermino.texto && !tipoTermino.fecha)
                otro = Valor::Numero;
            // A NULL beside a number is of the number's type (p - NULL is
            // p's), so what is made of it stays exact.
            const bool numeroAcumulado = !tipoAcumulado.numero.isEmpty() && !tipoAcumulado.texto && !tipoAcumulado.fecha;
            if (EsNuloSolo(terminos[t + 1]) && numeroAcumulado) {
                otro = Valor::Numero;
                exactoTermino = exacto;
            } else if (t == 0 && EsNuloSolo(terminos[0]) && !tipoTermino.numero.isEmpty() && !tipoTermino.texto &&
                       !tipoTermino.fecha) {
                valor = Valor::Numero;
                exacto = exactoTermino;
            }
            const Operando junto =
                tipoAcumulado.Conocido() && tipoTermino.Conocido() ? Junta({tipoAcumulado, tipoTermino}) : Operando{};
            // Texts only take "+" (they join): "-" of two is SQL Server's 8117.
            if (ops[t] == QLatin1String("-") && tipoAcumulado.texto && tipoTermino.texto && !tipoAcumulado.fecha &&
                !tipoTermino.fecha)
                OperandoInvalido(QStringLiteral("varchar"), '-');
            if (!junto.numero.isEmpty() && !junto.fecha) {
                if (tipoAcumulado.texto) {
                    acumulado = ComoNumero(Nodos{std::move(acumulado)}, junto.numero);
                    valor = Valor::Numero;
                    exacto = exactoTermino;
                }
                if (tipoTermino.texto) {
                    termino = ComoNumero(Nodos{std::move(termino)}, junto.numero);
                    otro = Valor::Numero;
                    exactoTermino = exacto;
                }
            }
            tipoAcumulado = junto;
            const bool numeros = valor == Valor::Numero && otro == Valor::Numero;
            exacto = numeros && !junto.fecha ? TipoAritmetico(exacto, ops[t].at(0).toLatin1(), exactoTermino) : TipoDecimal{};
            if (ops[t] == QLatin1String("-")) {
                if (numeros)
                    acumulado = Aritmetica('-', Nodos{acumulado}, Nodos{termino}, exacto);
                else
                    acumulado = Llamada(QStringLiteral("sqlsrv_minus"), {Nodos{acumulado}, Nodos{termino}},
                                        valor == Valor::Fecha ? Valor::Fecha : Valor::Desconocido);
                acumulado.tipoSql = TextoDeTipo(exacto);
                valor = acumulado.valor;
            } else {
                const bool texto = valor == Valor::Texto || otro == Valor::Texto;
                const bool numero = valor == Valor::Numero || otro == Valor::Numero;
                if (texto && !numero) {
                    acumulado = Grupo({acumulado, Crudo(QStringLiteral("||")), termino}, Valor::Texto);
                    valor = Valor::Texto;
                } else if (numeros) {
                    acumulado = Aritmetica('+', Nodos{acumulado}, Nodos{termino}, exacto);
                } else {
                    acumulado = Llamada(QStringLiteral("sqlsrv_plus"), {Nodos{acumulado}, Nodos{termino}},
                                        texto && numero ? Valor::Numero : Valor::Desconocido);
                    valor = acumulado.valor;
                }
                acumulado.tipoSql = TextoDeTipo(exacto);
            }
            // Each step within its type, not only the last: the steps that
            // follow must not carry a value past it (a tinyint's -1 made
            // int by a "+ 0").
            if (numeros && t + 1 < ops.size()) {
                const QString enPaso = TipoDeRangoDeSuma(acumulado, exacto);
                if (!enPaso.isEmpty()) {
                    acumulado = EnRango(Nodos{std::move(acumulado)}, enPaso);
                    acumulado.tipoSql = TextoDeTipo(exacto);
                }
            }
        }
        // Integers add within their type (SQLite's are 64 bits wide; tinyint
        // and smallint among themselves keep theirs), floats short of
        // infinity; money and decimal are kept at their scale, each step
        // worked on its digits.
        const QString tipo = TipoDeRangoDeSuma(acumulado, exacto);
        const bool hecho = acumulado.tipo == Nodo::Tipo::Grupo && acumulado.llamada &&
                           (acumulado.crudo == QLatin1String("sqlsrv_suma") || acumulado.crudo == QLatin1String("sqlsrv_resta"));
        if (!tipo.isEmpty())
            acumulado = EnRango(Nodos{std::move(acumulado)}, tipo);
        else if (!hecho)
            acumulado = Exacto(std::move(acumulado), exacto);
        v.erase(v.begin() + long(desde), v.begin() + long(hasta));
        v.insert(v.begin() + long(desde), acumulado);
        k = desde + 1;
    }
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
    QString baseColumna;  // a date column's type: a text meets it in that type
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
                baseColumna = base;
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
            Nodo nuevo = AFecha(Nodos(v.begin() + long(d), v.begin() + long(h)), tipoFecha);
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
                    if (fechaSinColumna) {
                        FechaLiteral(v, d, h, Valor::Fecha);
                    } else if (!clases[i].fecha) {
                        // The text becomes the column's type first, so it
                        // matches the value that type stored for it.
                        const FechaHora r = baseColumna == QLatin1String("datetime")        ? funciones::AlTick(f)
                                            : baseColumna == QLatin1String("smalldatetime") ? funciones::AlMinuto(f)
                                                                                            : f;
                        if (TextoFecha(r) != TextoFecha(f)) {
                            v[d].tok.texto = QString::fromStdString(TextoFecha(r));
                            perdidos = i == 0 ? std::size_t(0) : perdidos.value_or(0);
                        }
                    }
                    continue;
                }
            }
            nuevo = AFecha(Nodos(v.begin() + long(d), v.begin() + long(h)), tipoFecha);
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

// A money or decimal value matched by LIKE is its text first, as SQL Server
// converts it: decimal(10, 2)'s 5 is '5.00', which LIKE '5' does not match.
void ProcesaLike(Nodos& v)
{
    for (std::size_t k = 1; k < v.size(); ++k) {
        if (!EsTok(v[k], "LIKE"))
            continue;
        const std::size_t lh = EsTok(v[k - 1], "NOT") ? k - 1 : k;
        const std::size_t ld = InicioOperando(v, lh);
        if (ld == lh)
            continue;
        Nodos lado(v.begin() + long(ld), v.begin() + long(lh));
        QString origen = TipoNumericoExacto(lado);
        if (origen.isEmpty())
            origen = TipoExactoEscrito(lado);
        if (origen.isEmpty())
            continue;
        ATextoDeNumero(QStringLiteral("varchar"), origen, lado, nullptr);
        v.erase(v.begin() + long(ld), v.begin() + long(lh));
        v.insert(v.begin() + long(ld), lado.begin(), lado.end());
        k = ld + lado.size() + (k - lh);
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

// CASE x WHEN a THEN ... is CASE WHEN x = a THEN ...: each value compared
// with x as "=" compares (data type precedence, the collation), which
// SQLite's own CASE x WHEN does not do. x is evaluated once per WHEN, as
// SQL Server evaluates it.
void CasoSimpleABuscado(Nodos& h)
{
    const std::size_t primero = Busca(h, 0, {"WHEN"});
    if (primero == 0 || primero >= h.size())
        return;
    auto operando = [](Nodos n) { return n.size() == 1 ? n : Nodos{Grupo(std::move(n))}; };
    const Nodos x = operando(Nodos(h.begin(), h.begin() + long(primero)));
    Nodos r;
    for (std::size_t k = primero; k < h.size();) {
        if (!EsTok(h[k], "WHEN")) {
            r.push_back(h[k++]);
            continue;
        }
        const std::size_t entonces = Busca(h, k + 1, {"THEN"});
        if (entonces >= h.size() || entonces == k + 1)
            return;  // left as written: SQLite names the fault
        r.push_back(h[k]);
        r.insert(r.end(), x.begin(), x.end());
        r.push_back(Simbolo("="));
        const Nodos valor = operando(Nodos(h.begin() + long(k) + 1, h.begin() + long(entonces)));
        r.insert(r.end(), valor.begin(), valor.end());
        k = entonces;
    }
    h = std::move(r);
}

bool EsEnteroDeDivision(const TipoDecimal& t)
{
    return Precedencia(t.base) >= 0 && Precedencia(t.base) <= Precedencia(QStringLiteral("bigint"));
}

// The call that divides a by b when SQL Server's quotient is no integer: the
// type of higher precedence, and for decimal the precision and scale of
// SQL Server's rule (TipoAritmetico).
// Nothing when both are integers or neither is known.
std::optional<Nodo> Division(Nodos a, Nodos b, const TipoDecimal& ta, const TipoDecimal& tb)
{
    const bool conocidoA = !ta.base.isEmpty(), conocidoB = !tb.base.isEmpty();
    if ((!conocidoA && !conocidoB) || (EsEnteroDeDivision(ta) && EsEnteroDeDivision(tb)) ||
        (!conocidoA && EsEnteroDeDivision(tb)) || (!conocidoB && EsEnteroDeDivision(ta)))
        return std::nullopt;
    auto llamada = [&](const QString& tipo, int escalaA, int escalaB, int escala) {
        return Llamada(QStringLiteral("sqlsrv_division"),
                       {std::move(a), std::move(b), Nodos{Cadena(tipo)}, Nodos{Crudo(QString::number(escalaA))},
                        Nodos{Crudo(QString::number(escalaB))}, Nodos{Crudo(QString::number(escala))}},
                       Valor::Numero);
    };
    const QString mayor = Precedencia(ta.base) >= Precedencia(tb.base) ? ta.base : tb.base;
    // One side not known, or a float: the quotient of the doubles.
    if (!conocidoA || !conocidoB || mayor == QLatin1String("float") || mayor == QLatin1String("real"))
        return llamada(conocidoA && conocidoB ? mayor : QStringLiteral("float"), -1, -1, -1);
    if (mayor == QLatin1String("money") || mayor == QLatin1String("smallmoney"))
        return llamada(mayor, ta.escala, tb.escala, 4);
    // A precision past SQL Server's 38 digits (a statement's shape, its
    // numbers marked) has no rule: the scale is not known.
    if (ta.escala < 0 || tb.escala < 0 || std::max({ta.precision, ta.escala, tb.precision, tb.escala}) > 38)
        return llamada(QStringLiteral("decimal"), -1, -1, -1);
    const TipoDecimal cociente = TipoAritmetico(ta, '/', tb);
    return llamada(TextoDeTipo(cociente), ta.escala, tb.escala, cociente.escala);
}

bool EsSigno(const Nodo& n) { return EsSim(n, "-") || EsSim(n, "+") || EsSim(n, "~"); }

// "/" whose quotient SQL Server types money, decimal or float goes through
// sqlsrv_division: SQLite divides two integers (a whole amount is stored as
// one) as integers. Int by int stays SQLite's "/", which cuts toward zero as
// SQL Server does. "/" and "%" by zero fail as on the server (error 8134)
// instead of giving NULL: the right side goes through sqlsrv_divisor, unless
// it is a number written in the text that is not zero.
void ProcesaDivisiones(Nodos& v)
{
    for (std::size_t k = 0; k + 1 < v.size(); ++k) {
        if (!EsSim(v[k], "/") && !EsSim(v[k], "%"))
            continue;
        const Nodo& siguiente = v[k + 1];
        if (siguiente.tipo == Nodo::Tipo::Grupo && siguiente.llamada && siguiente.crudo == QLatin1String("sqlsrv_divisor"))
            continue;
        if (EsSim(v[k], "/") && k > 0) {
            // The left side: the run of "*", "/" and "%" before it, unary signs
            // included; the right side: one operand after its signs.
            std::size_t ld = k;
            bool bien = true;
            while (bien) {
                if (ld == 0 || !EsOperando(v[ld - 1]) || EsSigno(v[ld - 1])) {
                    bien = false;
                    break;
                }
                --ld;
                while (ld > 0 && EsSigno(v[ld - 1]) && (ld == 1 || !EsOperando(v[ld - 2]) || EsOperadorAritmetico(v[ld - 2])))
                    --ld;
                if (ld > 1 && (EsSim(v[ld - 1], "*") || EsSim(v[ld - 1], "/") || EsSim(v[ld - 1], "%")))
                    --ld;
                else
                    break;
            }
            std::size_t rh = k + 1;
            while (rh < v.size() && EsSigno(v[rh]))
                ++rh;
            if (bien && rh < v.size() && EsOperando(v[rh]) && !EsOperadorAritmetico(v[rh])) {
                ++rh;
                Nodos a(v.begin() + long(ld), v.begin() + long(k)), b(v.begin() + long(k) + 1, v.begin() + long(rh));
                TipoDecimal ta = TipoDeOperando(v, ld, k), tb = TipoDeOperando(v, k + 1, rh);
                // A text divided by a number, or a number by a text, is read
                // as the number's type (m / '3' divides money by money).
                const bool textoA = ta.base.isEmpty() && !tb.base.isEmpty() && TipoDeExpresion(v, ld, k, 0).texto;
                const bool textoB = tb.base.isEmpty() && !ta.base.isEmpty() && TipoDeExpresion(v, k + 1, rh, 0).texto;
                auto alTipo = [](Nodos& lado, TipoDecimal& t, const TipoDecimal& otro) {
                    lado = Nodos{ComoNumero(std::move(lado), otro.base)};
                    t = otro;
                };
                if (textoA)
                    alTipo(a, ta, tb);
                if (textoB)
                    alTipo(b, tb, ta);
                std::optional<Nodo> llamada = Division(a, b, ta, tb);
                if (llamada) {
                    v.erase(v.begin() + long(ld), v.begin() + long(rh));
                    v.insert(v.begin() + long(ld), std::move(*llamada));
                    k = ld;
                    continue;
                }
                if (textoA || textoB) {
                    // Integers: SQLite's "/" with the text read as one.
                    a.push_back(v[k]);
                    a.insert(a.end(), b.begin(), b.end());
                    v.erase(v.begin() + long(ld), v.begin() + long(rh));
                    v.insert(v.begin() + long(ld), a.begin(), a.end());
                    k = ld + a.size() - b.size() - 1;
                }
            }
        }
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

}  // namespace sqlsrv::interno
