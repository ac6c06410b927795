#include "platform/ado/literales.h"

#include <QHash>
#include <limits>

namespace ado::detalle {

namespace {

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool EsDePalabra(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || EsDigito(c) || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80;
}

bool EsEspacio(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
           || c == QLatin1Char('\f');
}

// A number at `i` as SQLite reads one: digits, a point and digits, an
// exponent. `fin` is left after it; false when it is not one SQLite reads the
// same way as a value (hexadecimal, followed by a letter...).
bool Numero(const QString& s, qsizetype i, qsizetype& fin, bool& real)
{
    const qsizetype n = s.size();
    qsizetype j = i;
    real = false;
    while (j < n && EsDigito(s[j]))
        ++j;
    if (j < n && s[j] == QLatin1Char('.')) {
        real = true;
        ++j;
        while (j < n && EsDigito(s[j]))
            ++j;
    }
    if (j == i || (j == i + 1 && real))
        return false;
    if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        qsizetype k = j + 1;
        if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-')))
            ++k;
        if (k >= n || !EsDigito(s[k]))
            return false;
        while (k < n && EsDigito(s[k]))
            ++k;
        real = true;
        j = k;
    }
    if (j < n && (EsDePalabra(s[j]) || s[j] == QLatin1Char('.') || s[j] == QLatin1Char('\'')))
        return false;
    fin = j;
    return true;
}

// Decimal digits as a 64-bit integer with its sign; false when it does not
// fit (SQLite then reads a real).
bool Entero(QStringView digitos, bool negativo, qint64& valor)
{
    const quint64 limite = negativo ? quint64(std::numeric_limits<qint64>::max()) + 1
                                    : quint64(std::numeric_limits<qint64>::max());
    quint64 v = 0;
    for (QChar c : digitos) {
        const quint64 d = quint64(c.unicode() - u'0');
        if (v > (limite - d) / 10)
            return false;
        v = v * 10 + d;
    }
    valor = negativo ? qint64(0 - v) : qint64(v);
    return true;
}

} // namespace

namespace {

struct Token {
    enum class Clase { Espacio, Cadena, Citado, Numero, Palabra, Signo } clase;
    qsizetype desde = 0, hasta = 0;
};

bool Es(const QString& sql, const Token& t, const char* palabra)
{
    return t.clase == Token::Clase::Palabra
           && QStringView(sql).mid(t.desde, t.hasta - t.desde).compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

bool EsSigno(const QString& sql, const Token& t, char c)
{
    return t.clase == Token::Clase::Signo && t.hasta == t.desde + 1 && sql[t.desde] == QLatin1Char(c);
}

// The text as tokens; false for what is not read here (comments, parameters,
// brackets, several statements, blobs, hexadecimal).
bool Tokens(const QString& sql, std::vector<Token>& r)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        Token t{Token::Clase::Signo, i, i + 1};
        if (EsEspacio(c)) {
            qsizetype j = i;
            while (j < n && EsEspacio(sql[j]))
                ++j;
            t = {Token::Clase::Espacio, i, j};
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            bool cerrada = false;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    cerrada = true;
                    ++j;
                    break;
                }
                ++j;
            }
            if (!cerrada)
                return false;
            t = {c == QLatin1Char('\'') ? Token::Clase::Cadena : Token::Clase::Citado, i, j};
        } else if (EsDigito(c) || (c == QLatin1Char('.') && i + 1 < n && EsDigito(sql[i + 1]))) {
            qsizetype fin = 0;
            bool real = false;
            if (!Numero(sql, i, fin, real))
                return false;
            t = {Token::Clase::Numero, i, fin};
        } else if (EsDePalabra(c)) {
            qsizetype j = i;
            while (j < n && EsDePalabra(sql[j]))
                ++j;
            if (j < n && sql[j] == QLatin1Char('\''))
                return false;  // a blob literal
            t = {Token::Clase::Palabra, i, j};
        } else {
            if ((c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-'))
                || (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')))
                return false;
            for (const char ajena : {'?', ':', '@', '$', '#', ';', '[', '`'})
                if (c == QLatin1Char(ajena))
                    return false;
        }
        r.push_back(t);
        i = t.hasta;
    }
    return true;
}

// Words after which a quoted text is a value (after a name or an operand it
// is an alias, after FROM a table...).
bool AntesDeValor(const QString& sql, const Token& t)
{
    for (const char* p : {"SELECT", "DISTINCT", "ALL", "WHERE", "AND", "OR", "NOT", "THEN", "ELSE", "WHEN", "CASE",
                          "LIKE", "GLOB", "ESCAPE", "IS", "BETWEEN", "ON", "HAVING", "BY", "SET", "RETURN"})
        if (Es(sql, t, p))
            return true;
    return false;
}

} // namespace

bool SacaLiterales(const QString& sql, QString& texto, std::vector<Literal>& valores)
{
    std::vector<Token> t;
    if (!Tokens(sql, t))
        return false;
    std::vector<std::size_t> sig;  // the tokens that are not blanks
    for (std::size_t k = 0; k < t.size(); ++k)
        if (t[k].clase != Token::Clase::Espacio)
            sig.push_back(k);
    if (sig.empty())
        return false;
    const Token& primera = t[sig.front()];
    const bool insert = Es(sql, primera, "INSERT");
    if (!insert && !Es(sql, primera, "SELECT") && !Es(sql, primera, "UPDATE") && !Es(sql, primera, "DELETE"))
        return false;
    const auto texto_ = [&](const Token& x) { return QStringView(sql).mid(x.desde, x.hasta - x.desde); };

    // What each literal may become: kept in the text, or bound.
    std::vector<char> fija(t.size(), 0);
    std::vector<char> enValores(t.size(), 0);
    // Per open parenthesis: the clause under way and where its item began.
    enum class Clausula { Otra, Lista, Orden, Limite, Tipo, Columnas };
    struct Nivel {
        Clausula clausula = Clausula::Otra;
        std::size_t item = 0;     // index in sig where the current item began
        bool esCast = false;
        bool valores = false;     // the rows of an INSERT's VALUES
    };
    std::vector<Nivel> niveles(1);
    if (insert)
        niveles.back().clausula = Clausula::Columnas;
    // Ends an item of a SELECT's list or of an ORDER/GROUP BY at sig[hasta).
    auto cierraItem = [&](std::size_t hasta) {
        Nivel& nv = niveles.back();
        const std::size_t desde = nv.item;
        if (desde >= hasta)
            return;
        if (nv.clausula == Clausula::Lista) {
            // A result without its own name is named after its text: it keeps its literals.
            const bool nombrado = hasta - desde >= 3 && Es(sql, t[sig[hasta - 2]], "AS");
            if (!nombrado)
                for (std::size_t k = desde; k < hasta; ++k)
                    fija[sig[k]] = 1;
        } else if (nv.clausula == Clausula::Orden) {
            // A lone number is a column's position: it is never a value.
            std::size_t literales = 0, otros = 0;
            for (std::size_t k = desde; k < hasta; ++k) {
                const Token& x = t[sig[k]];
                if (x.clase == Token::Clase::Cadena || x.clase == Token::Clase::Numero)
                    ++literales;
                else if (!EsSigno(sql, x, '-') && !EsSigno(sql, x, '+') && !EsSigno(sql, x, '(') && !EsSigno(sql, x, ')')
                         && !Es(sql, x, "ASC") && !Es(sql, x, "DESC") && !Es(sql, x, "NULLS") && !Es(sql, x, "FIRST")
                         && !Es(sql, x, "LAST")
                         && !Es(sql, x, "COLLATE") && !(k > desde && Es(sql, t[sig[k - 1]], "COLLATE")))
                    ++otros;
            }
            if (literales == 1 && otros == 0)
                for (std::size_t k = desde; k < hasta; ++k)
                    fija[sig[k]] = 1;
        }
        nv.item = hasta + 1;
    };
    for (std::size_t s = 0; s < sig.size(); ++s) {
        const Token& x = t[sig[s]];
        Nivel& nv = niveles.back();
        if (x.clase == Token::Clase::Palabra) {
            if (Es(sql, x, "OVER") || Es(sql, x, "WINDOW") || Es(sql, x, "CREATE") || Es(sql, x, "PRAGMA"))
                return false;
            const bool empiezaLista = Es(sql, x, "SELECT");
            bool termina = empiezaLista;
            for (const char* p : {"FROM", "WHERE", "GROUP", "ORDER", "HAVING", "LIMIT", "OFFSET", "UNION", "EXCEPT",
                                  "INTERSECT", "VALUES", "SET", "INTO", "ON", "USING", "JOIN", "RETURNING"})
                termina = termina || Es(sql, x, p);
            if (termina && nv.clausula != Clausula::Tipo) {
                cierraItem(s);
                nv.clausula = Clausula::Otra;
                nv.valores = false;
                if (empiezaLista) {
                    nv.clausula = Clausula::Lista;
                    // DISTINCT / ALL belong to no item.
                    std::size_t k = s + 1;
                    while (k < sig.size() && (Es(sql, t[sig[k]], "DISTINCT") || Es(sql, t[sig[k]], "ALL")))
                        ++k;
                    nv.item = k;
                } else if (Es(sql, x, "LIMIT") || Es(sql, x, "OFFSET")) {
                    nv.clausula = Clausula::Limite;
                } else if (Es(sql, x, "VALUES")) {
                    nv.valores = insert && niveles.size() == 1;
                }
            } else if (Es(sql, x, "BY") && s > 0
                       && (Es(sql, t[sig[s - 1]], "ORDER") || Es(sql, t[sig[s - 1]], "GROUP"))
                       && nv.clausula != Clausula::Tipo) {
                nv.clausula = Clausula::Orden;
                nv.item = s + 1;
            } else if (Es(sql, x, "AS") && nv.esCast) {
                nv.clausula = Clausula::Tipo;
            }
            continue;
        }
        if (x.clase == Token::Clase::Signo) {
            if (EsSigno(sql, x, '(')) {
                Nivel nuevo;
                nuevo.esCast = s > 0 && Es(sql, t[sig[s - 1]], "CAST");
                nuevo.valores = nv.valores;
                nuevo.item = s + 1;
                if (nv.clausula == Clausula::Tipo || nv.clausula == Clausula::Limite)
                    nuevo.clausula = nv.clausula;
                niveles.push_back(nuevo);
            } else if (EsSigno(sql, x, ')')) {
                cierraItem(s);
                niveles.pop_back();
                if (niveles.empty())
                    return false;
            } else if (EsSigno(sql, x, ',')) {
                cierraItem(s);
            }
            continue;
        }
        if (nv.clausula == Clausula::Tipo || nv.clausula == Clausula::Limite || nv.clausula == Clausula::Columnas)
            fija[sig[s]] = 1;
        enValores[sig[s]] = nv.valores;
    }
    if (niveles.size() != 1)
        return false;
    cierraItem(sig.size());

    // Each literal bound: its value and the key that tells equal ones apart
    // as SQLite does when it matches a GROUP BY term with a result column.
    struct Uso {
        std::size_t token;       // index in t
        std::size_t primero;     // index in sig of the first token replaced (a folded sign)
        Literal valor;
        QString clave;
        QString molde;           // the text that stands for it, "%1" being the parameter
    };
    std::vector<Uso> usos;
    for (std::size_t s = 0; s < sig.size(); ++s) {
        const Token& x = t[sig[s]];
        if (fija[sig[s]] || (x.clase != Token::Clase::Cadena && x.clase != Token::Clase::Numero))
            continue;
        const Token* previo = s > 0 ? &t[sig[s - 1]] : nullptr;
        const bool trasSigno = previo && previo->clase == Token::Clase::Signo && !EsSigno(sql, *previo, ')');
        if (x.clase == Token::Clase::Cadena) {
            if (!previo || !(trasSigno || AntesDeValor(sql, *previo)))
                continue;
            QString valor = texto_(x).mid(1, x.hasta - x.desde - 2).toString();
            valor.replace(QLatin1String("''"), QLatin1String("'"));
            Uso u{sig[s], s, {Literal::Clase::Texto, 0, valor.toUtf8()}, QLatin1Char('s') + valor, QStringLiteral("%1")};
            usos.push_back(std::move(u));
            continue;
        }
        qsizetype fin = 0;
        bool real = false;
        Numero(sql, x.desde, fin, real);
        const QStringView digitos = texto_(x);
        const bool trasMenos = previo && EsSigno(sql, *previo, '-');
        if (real) {
            // A real with a sign stays: SQLite writes -0.0 only for the literal.
            if (trasMenos)
                continue;
            // Bound as its digits that SQLite converts; the + leaves the CAST
            // without the affinity a CAST has, as the literal has none.
            Uso u{sig[s], s, {Literal::Clase::Real, 0, digitos.toLatin1()}, QLatin1Char('r') + digitos.toString(),
                  enValores[sig[s]] ? QStringLiteral("CAST(%1 AS REAL)") : QStringLiteral("+CAST(%1 AS REAL)")};
            usos.push_back(std::move(u));
            continue;
        }
        // In an INSERT's row a sign after "(" or "," is the value's own.
        const bool plegado = trasMenos && enValores[sig[s]] && s >= 2 && !fija[sig[s - 1]]
                             && (EsSigno(sql, t[sig[s - 2]], '(') || EsSigno(sql, t[sig[s - 2]], ','));
        qint64 entero = 0;
        if (!Entero(digitos, plegado, entero))
            continue;
        const QString clave = (entero >= std::numeric_limits<qint32>::min() && entero <= std::numeric_limits<qint32>::max())
                                  ? QStringLiteral("i%1").arg(entero)
                                  : QStringLiteral("I%1%2").arg(plegado ? QStringLiteral("-") : QString(), digitos);
        Uso u{sig[s], plegado ? s - 1 : s, {Literal::Clase::Entero, entero, {}}, clave, QStringLiteral("%1")};
        usos.push_back(std::move(u));
    }
    if (usos.empty())
        return false;

    // A value met more than once is one numbered parameter wherever it is.
    QHash<QString, int> veces;
    for (const Uso& u : usos)
        ++veces[u.clave];
    QHash<QString, int> numeros;
    valores.clear();
    texto.clear();
    texto.reserve(sql.size());
    qsizetype copiado = 0;
    for (const Uso& u : usos) {
        const Token& desde = t[sig[u.primero]];
        texto += QStringView(sql).mid(copiado, desde.desde - copiado);
        QString parametro;
        auto it = numeros.constFind(u.clave);
        if (it == numeros.constEnd()) {
            valores.push_back(u.valor);
            const int numero = int(valores.size());
            numeros.insert(u.clave, numero);
            parametro = veces.value(u.clave) > 1 ? QStringLiteral("?%1").arg(numero) : QStringLiteral("?");
        } else {
            parametro = QStringLiteral("?%1").arg(*it);
        }
        texto += u.molde.arg(parametro);
        copiado = t[u.token].hasta;
    }
    texto += QStringView(sql).mid(copiado);
    return true;
}

} // namespace ado::detalle
