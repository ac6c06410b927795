#include "platform/sql/texto_propio.h"

#include "platform/sql/lexico.h"

#include <utility>
#include <vector>

namespace sqlsrv {

namespace {

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The word at `k` followed by BY (ORDER BY, GROUP BY, with any blanks,
// line breaks or comments between the two words).
bool SeguidaDeBy(const std::vector<Token>& t, std::size_t k, const char* palabra)
{
    return t[k].Es(palabra) && k + 1 < t.size() && t[k + 1].Es("BY");
}

}  // namespace

ClausulasPropias BuscaClausulas(const QString& sql)
{
    const std::vector<Token> t = TokenizaTolerante(sql);
    ClausulasPropias r;
    int nivel = 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k].EsSimbolo("(")) {
            ++nivel;
            continue;
        }
        if (t[k].EsSimbolo(")")) {
            if (nivel > 0)
                --nivel;
            continue;
        }
        if (nivel > 0 || t[k].clase != Token::Clase::Palabra)
            continue;
        if (t[k].Es("UNION") || t[k].Es("EXCEPT") || t[k].Es("INTERSECT")) {
            r = ClausulasPropias{};
            r.compuesta = true;
        }
        else if (t[k].Es("WHERE") && r.donde < 0)
            r.donde = t[k].desde;
        else if (SeguidaDeBy(t, k, "GROUP") && r.agrupa < 0)
            r.agrupa = t[k].desde;
        else if (SeguidaDeBy(t, k, "ORDER") && r.ordena < 0)
            r.ordena = t[k].desde;
    }
    return r;
}

QString SinFinal(const QString& sql)
{
    QString r = sql;
    for (;;) {
        const std::vector<Token> t = TokenizaTolerante(r);
        if (t.empty() || !t.back().EsSimbolo(";"))
            break;
        r.truncate(t.back().desde);
    }
    while (!r.isEmpty() && r.back().isSpace())
        r.chop(1);
    return r;
}

QString EntreParentesis(const QString& condicion)
{
    const QString limpia = SinFinal(condicion).trimmed();
    if (limpia.isEmpty())
        return {};
    return QLatin1Char('(') + limpia + (AcabaEnComentario(limpia) ? QStringLiteral("\n)") : QStringLiteral(")"));
}

QString ConCondiciones(const QString& sentencia, const QStringList& condiciones)
{
    // Only a closing ";" goes: the rest keeps its text as written.
    const std::vector<Token> t = TokenizaTolerante(sentencia);
    const QString propia = !t.empty() && t.back().EsSimbolo(";") ? SinFinal(sentencia) : sentencia;
    if (condiciones.isEmpty())
        return propia;
    const ClausulasPropias k = BuscaClausulas(propia);
    // A text joined after a closing line comment would be part of it.
    const auto fuera = [](const QString& texto) {
        return AcabaEnComentario(texto) ? texto + QLatin1Char('\n') : texto;
    };
    // Before the statement's own tail, apart from the last condition.
    const auto conCola = [](const QString& texto, const QString& cola) {
        return cola.isEmpty() || texto.isEmpty() || texto.back().isSpace() ? texto + cola : texto + QLatin1Char(' ') + cola;
    };
    QString y;
    for (const QString& c : condiciones)
        y += QStringLiteral(" and ") + c;
    if (k.compuesta) {
        const qsizetype corte = k.ordena >= 0 ? k.ordena : propia.size();
        return conCola(QStringLiteral("SELECT * FROM (") + fuera(propia.left(corte)) + QStringLiteral(") AS T where") + y.mid(4),
                       propia.mid(corte));
    }
    const qsizetype corte = k.corte(propia.size());
    const QString cola = propia.mid(corte);
    if (k.donde < 0 || k.donde > corte)
        return conCola(fuera(propia.left(corte)) + QStringLiteral(" where") + y.mid(4), cola);
    // "WHERE" is five letters long.
    const QString suya = propia.mid(k.donde + 5, corte - k.donde - 5);
    return conCola(propia.left(k.donde) + QStringLiteral("WHERE ") + EntreParentesis(suya) + y, cola);
}

bool AcabaEnComentario(const QString& sql)
{
    if (!sql.contains(QLatin1String("--")))
        return false;
    const std::vector<Token> t = TokenizaTolerante(sql);
    // After the last token there are only blanks and comments.
    const QStringView resto = QStringView(sql).mid(t.empty() ? 0 : t.back().hasta);
    const qsizetype salto = resto.lastIndexOf(QLatin1Char('\n'));
    return resto.mid(salto + 1).contains(QLatin1String("--"));
}

QString SinValores(const QString& sql)
{
    QString r = sql;
    const auto blanquea = [&](qsizetype desde, qsizetype hasta) {
        for (qsizetype i = desde; i < hasta; ++i)
            if (!r[i].isSpace())
                r[i] = QLatin1Char(' ');
    };
    qsizetype fin = 0;  // end of the last token: what lies between is blanks and comments
    for (const Token& t : TokenizaTolerante(sql)) {
        blanquea(fin, t.desde);
        fin = t.hasta;
        if (t.clase != Token::Clase::Cadena)
            continue;
        const qsizetype abre = t.desde + (t.nacional ? 1 : 0);
        const bool cerrada = t.hasta - 1 > abre && sql[t.hasta - 1] == QLatin1Char('\'');
        blanquea(abre + 1, cerrada ? t.hasta - 1 : t.hasta);
    }
    blanquea(fin, sql.size());
    return r;
}

QString CambiaNombre(const QString& sql, const QString& nombre, const QString& nuevo)
{
    if (nombre.isEmpty() || !sql.contains(nombre, Qt::CaseInsensitive))
        return sql;
    // Each place where the name is written: its position and length.
    std::vector<std::pair<qsizetype, qsizetype>> lugares;
    for (const Token& t : TokenizaTolerante(sql)) {
        if (t.clase == Token::Clase::Palabra && Igual(t.texto, nombre)) {
            lugares.emplace_back(t.desde, t.hasta - t.desde);
        } else if (t.clase == Token::Clase::Nombre) {
            for (std::size_t p = 0; p < std::size_t(t.partes.size()) && p < t.desdePartes.size(); ++p) {
                if (!Igual(t.partes[qsizetype(p)], nombre))
                    continue;
                const qsizetype desde = t.desdePartes[p];
                const QChar c = sql[desde];
                const qsizetype texto = desde + (c == QLatin1Char('[') || c == QLatin1Char('"') ? 1 : 0);
                lugares.emplace_back(texto, nombre.size());
            }
        }
    }
    if (lugares.empty())
        return sql;
    QString r;
    r.reserve(sql.size() + qsizetype(lugares.size()) * (nuevo.size() - nombre.size()));
    qsizetype desde = 0;
    for (const auto& [donde, largo] : lugares) {
        r += QStringView(sql).mid(desde, donde - desde);
        r += nuevo;
        desde = donde + largo;
    }
    r += QStringView(sql).mid(desde);
    return r;
}

}  // namespace sqlsrv
