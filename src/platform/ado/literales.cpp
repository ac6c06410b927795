#include "platform/ado/literales.h"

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

bool SacaLiterales(const QString& sql, QString& texto, std::vector<Literal>& valores)
{
    if (!sql.startsWith(QLatin1String("INSERT INTO \"")))
        return false;
    texto.clear();
    valores.clear();
    texto.reserve(sql.size());
    // What came last: an operand (a value, a quoted name, a closing
    // parenthesis), a bare word (a name or a keyword) or anything else.
    enum class Previo { Nada, Operando, Palabra, Otro } previo = Previo::Nada;
    QChar signo;  // the last punctuation, when that came last
    bool enValores = false;
    int nivel = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (EsEspacio(c)) {
            texto += c;
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString valor;
            qsizetype j = i + 1;
            bool cerrada = false;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        valor += c;
                        j += 2;
                        continue;
                    }
                    cerrada = true;
                    ++j;
                    break;
                }
                valor += sql[j++];
            }
            if (!cerrada)
                return false;
            if (enValores && c == QLatin1Char('\'')) {
                texto += QLatin1Char('?');
                valores.push_back({Literal::Clase::Texto, 0, valor.toUtf8()});
            } else {
                texto += QStringView(sql).mid(i, j - i);
            }
            previo = Previo::Operando;
            i = j;
            continue;
        }
        const bool empiezaNumero = EsDigito(c) || (c == QLatin1Char('.') && i + 1 < n && EsDigito(sql[i + 1]));
        bool negativo = false;
        qsizetype desde = i;
        if (enValores && c == QLatin1Char('-')) {
            qsizetype k = i + 1;
            while (k < n && EsEspacio(sql[k]))
                ++k;
            if (k < n && (EsDigito(sql[k]) || (sql[k] == QLatin1Char('.') && k + 1 < n && EsDigito(sql[k + 1])))) {
                if (previo == Previo::Palabra)
                    return false;  // a keyword's sign or a name's subtraction: not told apart here
                if (previo != Previo::Operando) {
                    if (signo != QLatin1Char('(') && signo != QLatin1Char(','))
                        return false;
                    negativo = true;
                    desde = k;
                }
            }
        }
        if (empiezaNumero || negativo) {
            qsizetype fin = 0;
            bool real = false;
            if (!Numero(sql, desde, fin, real))
                return false;
            const QStringView digitos = QStringView(sql).mid(desde, fin - desde);
            qint64 entero = 0;
            if (!enValores || (real && negativo)) {
                texto += QStringView(sql).mid(i, fin - i);
            } else if (real) {
                texto += QLatin1String("CAST(? AS REAL)");
                valores.push_back({Literal::Clase::Real, 0, digitos.toLatin1()});
            } else if (Entero(digitos, negativo, entero)) {
                texto += QLatin1Char('?');
                valores.push_back({Literal::Clase::Entero, entero, {}});
            } else {
                texto += QStringView(sql).mid(i, fin - i);
            }
            previo = Previo::Operando;
            i = fin;
            continue;
        }
        if (EsDePalabra(c)) {
            qsizetype j = i;
            while (j < n && EsDePalabra(sql[j]))
                ++j;
            const QStringView palabra = QStringView(sql).mid(i, j - i);
            if (j < n && sql[j] == QLatin1Char('\''))
                return false;  // a blob literal
            for (const char* dudosa : {"SELECT", "CAST", "ORDER", "GROUP"})
                if (palabra.compare(QLatin1String(dudosa), Qt::CaseInsensitive) == 0)
                    return false;
            if (nivel == 0 && palabra.compare(QLatin1String("VALUES"), Qt::CaseInsensitive) == 0) {
                if (enValores)
                    return false;
                enValores = true;
            }
            texto += palabra;
            previo = Previo::Palabra;
            i = j;
            continue;
        }
        if ((c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-'))
            || (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')))
            return false;
        for (const char ajena : {'?', ':', '@', '$', '#', ';', '[', '`'})
            if (c == QLatin1Char(ajena))
                return false;
        if (c == QLatin1Char('('))
            ++nivel;
        else if (c == QLatin1Char(')') && --nivel < 0)
            return false;
        texto += c;
        signo = c;
        previo = c == QLatin1Char(')') ? Previo::Operando : Previo::Otro;
        ++i;
    }
    return enValores && nivel == 0 && !valores.empty();
}

} // namespace ado::detalle
