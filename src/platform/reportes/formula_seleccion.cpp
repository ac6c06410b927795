/*
 * Turns a report's selection formula and sort entries into SQL text. Lector works one token ahead:
 * avanza leaves the next token in actual_, and expresion, termino, factor and comparacion descend
 * from OR to AND to brackets to a single comparison, joining the SQL as they return. Field names
 * and values pass through CampoSQL and LiteralSQL, which build the SQL form of each. Text that
 * does not fit the notation ends in Falla, so the caller gets no partial condition.
 */
#include "platform/reportes/formula_seleccion.h"

#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace reportes {

namespace {

// Both texts go in through a single arg call, so a "%1" inside the formula stays as written;
// chained calls would take it for a placeholder.
[[noreturn]] void Falla(const QString& motivo, const QString& formula)
{
    vb::Raise(kErrorFormula,
              QStringLiteral("Error en la f\u00f3rmula: %1 (%2)").arg(motivo, formula.trimmed()),
              QStringLiteral("DLL_Print"));
}

// ASCII digits alone: QChar::isDigit also accepts the digits of other scripts.
bool EsCifra(QChar c) { return c >= u'0' && c <= u'9'; }

enum class Clase { Fin, Campo, Texto, Numero, Fecha, Igual, Distinto, Y, O, Abre, Cierra };

struct Pieza {
    // Fin is the default so that a fresh Pieza already means the end of the formula.
    Clase clase = Clase::Fin;
    QString texto;       // field reference, text value or number as written
    QDate fecha;         // cdate value
};

class Lector {
public:
    // Reads the first token at once, since the parsing methods expect actual_ to be filled on
    // entry. The map is held by reference and must outlive the reader.
    Lector(const QString& formula, const MapaTablas& tablas) : f_(formula), tablas_(tablas) { avanza(); }

    // OR binds loosest: in "{T.A}=1 or {T.B}=2 and {T.C}=3" the first termino returns A alone and
    // the second takes B and C together. SQL ranks AND over OR in the same way, so the joined text
    // needs no brackets of its own.
    QString expresion()
    {
        QString r = termino();
        while (actual_.clase == Clase::O) {
            avanza();
            r += QStringLiteral(" OR ") + termino();
        }
        return r;
    }

    // To be called after expresion, which simply stops at the first token it cannot use. Without
    // this check "{T.A}=1 {T.B}=2" would filter by A and silently drop B.
    void terminaEn()
    {
        if (actual_.clase != Clase::Fin)
            Falla(QStringLiteral("texto de m\u00e1s en la posici\u00f3n %1").arg(inicio_ + 1), f_);
    }

private:
    QString termino()
    {
        QString r = factor();
        while (actual_.clase == Clase::Y) {
            avanza();
            r += QStringLiteral(" AND ") + factor();
        }
        return r;
    }

    QString factor()
    {
        if (actual_.clase == Clase::Abre) {
            // Each bracket is one more level of this reader's recursion: a
            // fixed depth keeps a hostile saved report from exhausting the stack.
            if (profundidad_ >= kProfundidadMaxima)
                Falla(QStringLiteral("demasiados par\u00e9ntesis anidados (m\u00e1s de %1)").arg(kProfundidadMaxima),
                      f_.left(200));
            avanza();
            // Counts nesting, not brackets in total: "(...) AND (...)" never goes past 1, because
            // the level is given back once the inner expression is read.
            ++profundidad_;
            const QString dentro = expresion();
            --profundidad_;
            if (actual_.clase != Clase::Cierra)
                Falla(QStringLiteral("falta un par\u00e9ntesis de cierre"), f_);
            avanza();
            return QStringLiteral("(") + dentro + QStringLiteral(")");
        }
        return comparacion();
    }

    QString comparacion()
    {
        if (actual_.clase != Clase::Campo)
            Falla(QStringLiteral("se esperaba un campo {TABLA.COLUMNA} en la posici\u00f3n %1").arg(inicio_ + 1), f_);
        const QString campo = CampoSQL(actual_.texto, tablas_);
        avanza();
        const Clase op = actual_.clase;
        if (op != Clase::Igual && op != Clase::Distinto)
            Falla(QStringLiteral("se esperaba = o <> en la posici\u00f3n %1").arg(inicio_ + 1), f_);
        avanza();
        // A copy, because the next avanza overwrites actual_; op is kept aside for the same
        // reason.
        const Pieza valor = actual_;
        avanza();
        const QString signo = op == Clase::Igual ? QStringLiteral(" = ") : QStringLiteral(" <> ");
        switch (valor.clase) {
        case Clase::Texto:
            return campo + signo + LiteralSQL(vb::Variant(valor.texto));
        case Clase::Numero:
            return campo + signo + LiteralSQL(vb::Variant(valor.texto.toDouble()));
        case Clase::Fecha: {
            // A date-time column matches the day, whatever the time of day.
            const QString desde = LiteralSQL(vb::Variant(valor.fecha));
            const QString hasta = LiteralSQL(vb::Variant(valor.fecha.addDays(1)));
            // For cdate('15/03/2024') the range runs from '20240315 00:00:00' up to, but not
            // including, '20240316 00:00:00', so 23:59:59 on the 15th still matches.
            if (op == Clase::Igual)
                return QStringLiteral("(%1 >= %2 AND %1 < %3)").arg(campo, desde, hasta);
            // The outer brackets are needed: this OR may be joined to other conditions by AND,
            // which would otherwise bind to its second half only.
            return QStringLiteral("(%1 < %2 OR %1 >= %3)").arg(campo, desde, hasta);
        }
        default:
            Falla(QStringLiteral("se esperaba un valor en la posici\u00f3n %1").arg(inicio_ + 1), f_);
        }
    }

    void saltaBlancos()
    {
        while (p_ < f_.size() && f_[p_].isSpace())
            ++p_;
    }

    // Reads the next token into actual_.
    void avanza()
    {
        saltaBlancos();
        inicio_ = p_;
        // Cleared before anything is read, so at the end of the formula the token is Fin and
        // nothing of the previous one remains.
        actual_ = Pieza();
        if (p_ >= f_.size())
            return;
        const QChar c = f_[p_];
        if (c == u'{') {
            // Reads up to the brace, not to a blank, because column names may contain blanks. The
            // braces stay in the text since CampoSQL checks for them.
            const qsizetype fin = f_.indexOf(u'}', p_);
            if (fin < 0)
                Falla(QStringLiteral("falta la llave de cierre"), f_);
            actual_.clase = Clase::Campo;
            actual_.texto = f_.mid(p_, fin - p_ + 1);
            p_ = fin + 1;
        } else if (c == u'\'' || c == u'"') {
            actual_.clase = Clase::Texto;
            actual_.texto = textoEntreComillas();
        } else if (c == u'=') {
            actual_.clase = Clase::Igual;
            ++p_;
        } else if (c == u'<' && p_ + 1 < f_.size() && f_[p_ + 1] == u'>') {
            actual_.clase = Clase::Distinto;
            p_ += 2;
        } else if (c == u'(') {
            actual_.clase = Clase::Abre;
            ++p_;
        } else if (c == u')') {
            actual_.clase = Clase::Cierra;
            ++p_;
        } else if (c.isDigit() || c == u'-' || c == u'.') {
            // -?(digits[.digits*]|.digits), read by hand: a pattern matched from
            // an offset looks at the whole formula each time.
            qsizetype fin = p_;
            if (f_[fin] == u'-')
                ++fin;
            const qsizetype cifras = fin;
            while (fin < f_.size() && EsCifra(f_[fin]))
                ++fin;
            const bool entera = fin > cifras;
            if (fin < f_.size() && f_[fin] == u'.') {
                const qsizetype punto = ++fin;
                while (fin < f_.size() && EsCifra(f_[fin]))
                    ++fin;
                if (!entera && fin == punto)
                    fin = cifras;  // "." or "-." alone
            }
            // No digits were read: a lone "-", "." or "-.", or a digit of another script that
            // isDigit let into this branch.
            if (fin == cifras)
                Falla(QStringLiteral("n\u00famero no v\u00e1lido en la posici\u00f3n %1").arg(p_ + 1), f_);
            actual_.clase = Clase::Numero;
            actual_.texto = f_.mid(p_, fin - p_);
            p_ = fin;
            // A number must not run into a word: "125abc" or "1e5" is refused here instead of
            // being split into two tokens.
            if (p_ < f_.size() && (f_[p_].isLetterOrNumber() || f_[p_] == u'_'))
                Falla(QStringLiteral("n\u00famero no v\u00e1lido en la posici\u00f3n %1").arg(inicio_ + 1), f_);
        } else if (c.isLetter()) {
            qsizetype fin = p_;
            while (fin < f_.size() && (f_[fin].isLetterOrNumber() || f_[fin] == u'_'))
                ++fin;
            // The whole word is taken before comparing, so "ANDX" is not read as AND, while "and("
            // works because the bracket ends the word.
            const QString palabra = f_.mid(p_, fin - p_).toUpper();
            p_ = fin;
            if (palabra == QLatin1String("AND")) {
                actual_.clase = Clase::Y;
            } else if (palabra == QLatin1String("OR")) {
                actual_.clase = Clase::O;
            } else if (palabra == QLatin1String("CDATE")) {
                leeFecha();
            } else {
                Falla(QStringLiteral("palabra desconocida \"%1\"").arg(palabra), f_);
            }
        } else {
            Falla(QStringLiteral("car\u00e1cter no v\u00e1lido en la posici\u00f3n %1").arg(p_ + 1), f_);
        }
    }

    // A quoted value; the quote doubled inside stands for itself.
    QString textoEntreComillas()
    {
        // Only the quote that opened the text closes it, so "O'Neil" between double quotes needs
        // no doubling. Between apostrophes, 'O''Neil' gives O'Neil and '' gives an empty text.
        const QChar comilla = f_[p_++];
        QString valor;
        while (true) {
            if (p_ >= f_.size())
                Falla(QStringLiteral("falta la comilla de cierre"), f_);
            if (f_[p_] == comilla) {
                if (p_ + 1 < f_.size() && f_[p_ + 1] == comilla) {
                    valor += comilla;
                    p_ += 2;
                    continue;
                }
                ++p_;
                return valor;
            }
            valor += f_[p_++];
        }
    }

    // cdate('dd/mm/yyyy'), day first.
    void leeFecha()
    {
        saltaBlancos();
        if (p_ >= f_.size() || f_[p_] != u'(')
            Falla(QStringLiteral("cdate sin par\u00e9ntesis"), f_);
        ++p_;
        saltaBlancos();
        if (p_ >= f_.size() || (f_[p_] != u'\'' && f_[p_] != u'"'))
            Falla(QStringLiteral("cdate sin fecha entre comillas"), f_);
        const QString texto = textoEntreComillas().trimmed();
        saltaBlancos();
        if (p_ >= f_.size() || f_[p_] != u')')
            Falla(QStringLiteral("cdate sin par\u00e9ntesis de cierre"), f_);
        ++p_;
        if (!vb::IsDate(vb::Variant(texto)))
            Falla(QStringLiteral("fecha no v\u00e1lida \"%1\"").arg(texto), f_);
        actual_.clase = Clase::Fecha;
        // Only the day is kept; a time written inside the quotes is dropped.
        actual_.fecha = vb::Variant(vb::CDate(vb::Variant(texto))).toDateTime().date();
    }

    QString f_;
    const MapaTablas& tablas_;
    // Next character to read, just past the token in actual_.
    qsizetype p_ = 0;
    static constexpr int kProfundidadMaxima = 200;
    int profundidad_ = 0;
    // Zero-based start of the current token; messages add 1.
    qsizetype inicio_ = 0;
    Pieza actual_;
};

} // namespace

QString LiteralSQL(const vb::Variant& valor)
{
    switch (valor.tipo()) {
    case vb::Variant::Tipo::Empty:
    case vb::Variant::Tipo::Null:
        return QStringLiteral("NULL");
    case vb::Variant::Tipo::Boolean:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case vb::Variant::Tipo::Integer:
    case vb::Variant::Tipo::Long:
    case vb::Variant::Tipo::Double:
    case vb::Variant::Tipo::Currency:
        // The shortest form that reads back as the same double, so 0.1 is written "0.1" without a
        // binary tail.
        return QString::number(valor.toDouble(), 'g', QLocale::FloatingPointShortest);
    case vb::Variant::Tipo::Decimal:
        return valor.toString();  // a whole number past 32 bits, exact
    case vb::Variant::Tipo::Date:
        return QLatin1Char('\'') + valor.toDateTime().toString(QStringLiteral("yyyyMMdd HH:mm:ss"))
            + QLatin1Char('\'');
    case vb::Variant::Tipo::String:
    case vb::Variant::Tipo::Bytes:
        break;
    }
    // The enclosing apostrophes are added here; TextoSQL takes care of those inside the text.
    return QLatin1Char('\'') + clsFunciones().TextoSQL(valor.toString()) + QLatin1Char('\'');
}

QString CampoSQL(const QString& referencia, const MapaTablas& tablas)
{
    QString r = referencia.trimmed();
    if (!r.startsWith(u'{') || !r.endsWith(u'}'))
        Falla(QStringLiteral("campo mal escrito %1").arg(r), referencia);
    r = r.mid(1, r.size() - 2);
    // The first dot separates table from column, so a second one lands in the column name and is
    // refused by the pattern below.
    const qsizetype punto = r.indexOf(u'.');
    const QString tabla = (punto < 0 ? QString() : r.left(punto)).trimmed().toUpper();
    const QString columna = r.mid(punto + 1).trimmed();
    // The accepted characters leave out "]", which would end the bracketed name early in the SQL.
    static const QRegularExpression nombreValido(QStringLiteral("^[A-Za-z0-9_$#@ ]+$"));
    if (punto < 0 || tabla.isEmpty() || !nombreValido.match(columna).hasMatch())
        Falla(QStringLiteral("campo mal escrito {%1}").arg(r), referencia);
    // The map's keys are upper case, hence the toUpper above. The SQL gets the alias, not the
    // table name written in the formula.
    const auto alias = tablas.constFind(tabla);
    if (alias == tablas.constEnd())
        Falla(QStringLiteral("la tabla %1 no est\u00e1 en el reporte").arg(tabla), referencia);
    return alias.value() + QStringLiteral(".[") + columna + QLatin1Char(']');
}

QString CondicionSeleccion(const QString& formula, const MapaTablas& tablas)
{
    if (formula.trimmed().isEmpty())
        return {};
    Lector lector(formula, tablas);
    const QString r = lector.expresion();
    lector.terminaEn();
    return r;
}

// An entry without a sign sorts ascending. With V_MV_CPTE mapped to C, "-{V_MV_CPTE.ID}" gives
// "C.[ID] DESC". A badly written entry raises and no list is returned; if all are blank the result
// is empty.
QString ListaOrden(const QStringList& entradas, const MapaTablas& tablas)
{
    QStringList partes;
    for (const QString& entrada : entradas) {
        const QString e = entrada.trimmed();
        if (e.isEmpty())
            continue;
        QString sentido = QStringLiteral(" ASC");
        QString campo = e;
        if (e.startsWith(u'+') || e.startsWith(u'-')) {
            sentido = e.startsWith(u'-') ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
            campo = e.mid(1);
        }
        partes << CampoSQL(campo, tablas) + sentido;
    }
    return partes.join(QStringLiteral(", "));
}

bool LeeTextoFormula(const QString& texto, QString& nombre, QString& valor)
{
    if (texto.trimmed().isEmpty())
        return false;
    const qsizetype igual = texto.indexOf(u'=');
    // Searched from the "=", so an apostrophe in the name does not open the value.
    const qsizetype abre = igual < 0 ? -1 : texto.indexOf(u'\'', igual);
    // Taking the last apostrophe lets the value hold others: "Nombre = 'O'Neil'" gives O'Neil.
    // Doubled ones are kept as two. With a single apostrophe, cierra equals abre and the text is
    // refused.
    const qsizetype cierra = texto.lastIndexOf(u'\'');
    if (igual < 0 || abre < 0 || cierra <= abre || texto.left(igual).trimmed().isEmpty())
        vb::Raise(kErrorFormula, QStringLiteral("F\u00f3rmula mal escrita: %1").arg(texto.trimmed()),
                  QStringLiteral("DLL_Print"));
    // The outputs are set only after the checks, so they keep their previous contents on false or
    // on an error.
    nombre = texto.left(igual).trimmed();
    valor = texto.mid(abre + 1, cierra - abre - 1);
    return true;
}

} // namespace reportes
