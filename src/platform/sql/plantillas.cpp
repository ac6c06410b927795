// Texts that differ only in their values share one translation (a
// plantilla) into which each text's own values are put back.

#include "platform/sql/traductor_interno.h"

#include "platform/sql/ext/funciones_sqlsrv.h"

#include <QHash>
#include <algorithm>

namespace sqlsrv::interno {

// A program writes the same statement again and again with other values in
// it. The text's tokens with the values of its plain literals left out (its
// form) lead to the translation of the first text of that form, into which
// the new text's values are put back: a text always as a quoted literal with
// its apostrophes doubled, a number as the digits the lexer read.
//
// A literal is left out only where its value can change nothing in the
// translation but its own place: a text of letters, digits, inner blanks
// and a few signs that reads neither as a date nor as a number; a number of
// digits, with or without decimals, not zero, outside a type's parentheses
// (the 18 and 3 of decimal(18, 3) are the type). What else can matter (capital
// or small letters, the number of decimals) stays in the form. And a form
// is kept only when the translation of the form with other values (markers)
// gives back, once the text's own values are put in, exactly the text's own
// translation; otherwise texts of that form are translated whole.

namespace {

bool EsCifra(QChar c) { return c >= u'0' && c <= u'9'; }

// The shape of a literal left out of the form; empty when it stays in.
QString Silueta(const Token& t)
{
    if (t.clase == Clase::Cadena) {
        const QString& v = t.texto;
        if (v.isEmpty() || v.size() > 1000 || v.front() == u' ' || v.back() == u' ')
            return {};
        bool mayuscula = false, minuscula = false;
        for (const QChar c : v) {
            if (c.isLetter()) {
                if (c.isUpper())
                    mayuscula = true;
                else if (c.isLower())
                    minuscula = true;
                else
                    return {};
            } else if (!EsCifra(c) && c != u' ' && !QStringView(u".,-:/#&@").contains(c)) {
                return {};
            }
        }
        // Dates and numbers are written with digits.
        if (std::any_of(v.begin(), v.end(), EsCifra)) {
            bool numero = false;
            v.toDouble(&numero);
            FechaHora f;
            const QByteArray u = v.toUtf8();
            if (numero || LeeFechaHora(u.constData(), std::size_t(u.size()), f))
                return {};
        }
        return QStringLiteral("T%1%2").arg(mayuscula ? QStringLiteral("M") : QString(), minuscula ? QStringLiteral("m") : QString());
    }
    if (t.clase != Clase::Numero)
        return {};
    // (0|[1-9][0-9]{0,8})[.[0-9]{1,6}], not zero.
    const QString& v = t.texto;
    qsizetype k = 0;
    while (k < v.size() && EsCifra(v[k]))
        ++k;
    if (k == 0 || k > 9 || (k > 1 && v[0] == u'0'))
        return {};
    int decimales = -1;
    if (k < v.size()) {
        if (v[k] != u'.')
            return {};
        const qsizetype punto = k++;
        while (k < v.size() && EsCifra(v[k]))
            ++k;
        decimales = int(k - punto - 1);
        if (k < v.size() || decimales < 1 || decimales > 6)
            return {};
    }
    bool cero = true;
    for (const QChar c : v)
        if (c != u'0' && c != u'.')
            cero = false;
    if (cero)
        return {};
    return decimales < 0 ? QStringLiteral("N") : QStringLiteral("N%1").arg(decimales);
}

// The words of the types whose parentheses hold their length, precision
// and scale.
bool EsTipoConMedida(const Token& t)
{
    static const char* const tipos[] = {"decimal", "numeric",   "varchar", "nvarchar", "char", "nchar",
                                        "binary",  "varbinary", "float",   "datetime2", "time", "datetimeoffset"};
    for (const char* tipo : tipos)
        if (t.Es(tipo))
            return true;
    return false;
}

// For each token, whether it stands inside a type's parentheses
// (decimal(18, 3)): its numbers are the type, never values of the text.
std::vector<bool> DentroDeTipos(const std::vector<Token>& t)
{
    std::vector<bool> r(t.size(), false);
    std::vector<bool> abiertos;  // each parenthesis open: whether a type's
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].EsSimbolo("(")) {
            abiertos.push_back(i > 0 && EsTipoConMedida(t[i - 1]));
        } else if (t[i].EsSimbolo(")")) {
            if (!abiertos.empty())
                abiertos.pop_back();
        } else {
            r[i] = !abiertos.empty() && abiertos.back();
        }
    }
    return r;
}

}  // namespace

// The form of a text and the tokens left out of it, in order.
QString Forma(const std::vector<Token>& t, std::vector<std::size_t>& huecos, std::vector<QString>& siluetas)
{
    QString r;
    r.reserve(qsizetype(t.size()) * 8);
    const std::vector<bool> enTipo = DentroDeTipos(t);
    auto agrega = [&r](const QString& x) {
        r += QString::number(x.size());
        r += u':';
        r += x;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        // Changes of the schema teach the translator the tables' columns as
        // they are translated: they are never translated with markers.
        if (k.clase == Clase::Palabra &&
            (k.Es("CREATE") || k.Es("ALTER") || k.Es("DROP") || k.Es("TRUNCATE") || k.Es("EXEC") || k.Es("EXECUTE") ||
             (k.Es("INTO") && i > 0 && !t[i - 1].Es("INSERT")))) {  // SELECT ... INTO makes a table
            huecos.clear();
            siluetas.clear();
            return {};
        }
        r += QChar(u'a' + int(k.clase));
        if (k.nacional)
            r += u'N';  // DATALENGTH tells N'ab' from 'ab'
        r += k.salto ? u'\n' : (k.espacio ? u' ' : u'|');
        QString silueta = enTipo[i] ? QString() : Silueta(k);
        if (!silueta.isEmpty()) {
            r += u'?';
            r += silueta;
            r += u';';
            huecos.push_back(i);
            siluetas.push_back(std::move(silueta));
        } else if (k.clase == Clase::Nombre) {
            r += QString::number(k.partes.size());
            for (qsizetype p = 0; p < k.partes.size(); ++p) {
                r += k.citadas[std::size_t(p)] ? u'"' : u'.';
                agrega(k.partes[p]);
            }
        } else {
            agrega(k.texto);
        }
    }
    return r;
}

namespace {

// The marker that stands for the n-th literal left out while the form is translated.
QString Marca(const QString& silueta, std::size_t n)
{
    if (silueta.startsWith(u'T'))
        return QStringLiteral("\u0001%1%2%3\u0002")
            .arg(silueta.contains(u'M') ? QStringLiteral("Q") : QString(), silueta.contains(u'm') ? QStringLiteral("q") : QString())
            .arg(n);
    QString r = QStringLiteral("9%1").arg(qulonglong(n), 8, 10, QLatin1Char('0'));
    if (silueta.size() > 1)
        r += QLatin1Char('.') + QString(silueta.mid(1).toInt(), QLatin1Char('7'));
    return r;
}

// Cuts a translated text at the markers; false when a marker stands anywhere
// but as a literal of its own (inside another literal or a name, changed).
bool Corta(const QString& sql, const std::vector<QString>& marcas, const QHash<QString, int>& numeros,
           std::vector<int>& usos, Trozos& r)
{
    const qsizetype n = sql.size();
    qsizetype i = 0, desde = 0;
    auto corta = [&](qsizetype a, qsizetype b, int hueco) {
        r.push_back({sql.mid(desde, a - desde), hueco});
        ++usos[std::size_t(hueco)];
        desde = b;
    };
    auto citado = [&](QChar cierre) {
        for (++i; i < n; ++i) {
            if (sql[i] == u'\u0001' || sql[i] == u'\u0002')
                return false;
            if (sql[i] == cierre) {
                if (i + 1 < n && sql[i + 1] == cierre) {
                    ++i;
                    continue;
                }
                ++i;
                return true;
            }
        }
        return true;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' && i + 1 < n && sql[i + 1] == u'\u0001') {
            const qsizetype fin = sql.indexOf(u'\u0002', i + 2);
            if (fin < 0 || fin + 1 >= n || sql[fin + 1] != u'\'')
                return false;
            qsizetype d = i + 2;
            while (d < fin && !EsCifra(sql[d]))
                ++d;
            bool ok = false;
            const int hueco = QStringView(sql).mid(d, fin - d).toInt(&ok);
            if (!ok || hueco < 0 || std::size_t(hueco) >= marcas.size() ||
                QStringView(sql).mid(i + 1, fin - i) != marcas[std::size_t(hueco)])
                return false;
            corta(i, fin + 2, hueco);
            i = fin + 2;
        } else if (c == u'\'' || c == u'"') {
            if (!citado(c))
                return false;
        } else if (c == u'\u0001' || c == u'\u0002') {
            return false;
        } else if (c.isLetter() || c == u'_') {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$'))
                ++i;
        } else if (EsCifra(c)) {
            qsizetype fin = i;
            while (fin < n && EsCifra(sql[fin]))
                ++fin;
            if (fin + 1 < n && sql[fin] == u'.' && EsCifra(sql[fin + 1]))
                for (++fin; fin < n && EsCifra(sql[fin]);)
                    ++fin;
            const auto it = numeros.constFind(sql.mid(i, fin - i));
            if (it != numeros.constEnd())
                corta(i, fin, *it);
            i = fin;
        } else {
            ++i;
        }
    }
    r.push_back({sql.mid(desde), -1});
    return true;
}

}  // namespace

// The steps of a plantilla with the text's own literals put in.
Lote Instancia(const Plantilla& p, const std::vector<Token>& t, const std::vector<std::size_t>& huecos)
{
    std::vector<QString> valores;
    valores.reserve(huecos.size());
    for (const std::size_t h : huecos)
        valores.push_back(t[h].clase == Clase::Cadena ? CadenaSql(t[h].texto) : t[h].texto);
    Lote r = p.forma;
    std::size_t k = 0;
    Recorre(r.pasos, [&](Paso& paso) {
        const Trozos& trozos = p.pasos[k++];
        qsizetype largo = 0;
        for (const Trozo& z : trozos)
            largo += z.texto.size() + (z.hueco < 0 ? 0 : valores[std::size_t(z.hueco)].size());
        QString sql;
        sql.reserve(largo);
        for (const Trozo& z : trozos) {
            sql += z.texto;
            if (z.hueco >= 0)
                sql += valores[std::size_t(z.hueco)];
        }
        paso.sql = std::move(sql);
    });
    return r;
}

namespace {

bool Iguales(const std::vector<Paso>& a, const std::vector<Paso>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const Paso& x = a[k];
        const Paso& y = b[k];
        if (x.tipo != y.tipo || x.sql != y.sql || x.tabla != y.tabla || x.columnasDinero != y.columnasDinero || x.columnasEnteras != y.columnasEnteras ||
            x.columnasTexto != y.columnasTexto || x.tiposColumnas != y.tiposColumnas || !x.argumentos.empty() ||
            !y.argumentos.empty() || !Iguales(x.entonces, y.entonces) || !Iguales(x.sino, y.sino))
            return false;
    }
    return true;
}

}  // namespace

// The plantilla of a form, checked against the translation of one text of it.
std::shared_ptr<const Plantilla> HazPlantilla(const std::vector<Token>& t, const std::vector<std::size_t>& huecos,
                                              const std::vector<QString>& siluetas, const Lote& traducido)
{
    auto p = std::make_shared<Plantilla>();
    p->intentada = true;
    std::vector<QString> marcas;
    QHash<QString, int> numeros;
    std::vector<Token> marcados = t;
    for (std::size_t k = 0; k < huecos.size(); ++k) {
        marcas.push_back(Marca(siluetas[k], k));
        marcados[huecos[k]].texto = marcas.back();
        if (t[huecos[k]].clase == Clase::Numero)
            numeros.insert(marcas.back(), int(k));
    }
    try {
        p->forma.pasos = AnalizaLote(marcados);
    } catch (...) {
        return p;
    }
    std::vector<int> usos(huecos.size(), 0);
    bool corta = true;
    Recorre(p->forma.pasos, [&](Paso& paso) {
        Trozos trozos;
        corta = corta && paso.tipo != Paso::Tipo::Llama && Corta(paso.sql, marcas, numeros, usos, trozos);
        p->pasos.push_back(std::move(trozos));
    });
    if (!corta || std::any_of(usos.begin(), usos.end(), [](int u) { return u != 1; }))
        return p;
    p->valida = Iguales(Instancia(*p, t, huecos).pasos, traducido.pasos);
    if (!p->valida) {
        p->forma = {};
        p->pasos.clear();
    }
    return p;
}

}  // namespace sqlsrv::interno
