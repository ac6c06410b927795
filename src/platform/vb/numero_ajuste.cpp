#include "platform/vb/numero_ajuste.h"

#include "platform/vb/conversion.h"
#include "platform/vb/error.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace vb {

namespace {

// What a text reads as: the number, none when it is beyond any number; and
// whether the text holds a number at all (a text without one reads 0).
struct Lectura {
    std::optional<double> valor;
    bool hayNumero = false;
    bool negativo = false;
};

// Whether Val finds a number at the start of the text (it passes over
// blanks, tabs and line feeds wherever they stand).
bool EmpiezaConNumero(const QString& texto)
{
    static const QRegularExpression blancos(QStringLiteral("[ \\t\\n]"));
    static const QRegularExpression numero(QStringLiteral("^([+-]?\\.?[0-9]|&[Hh][0-9A-Fa-f]|&[Oo][0-7])"));
    return numero.match(QString(texto).remove(blancos)).hasMatch();
}

Lectura Lee(const QString& texto, LecturaAjuste forma)
{
    Lectura r;
    r.negativo = texto.trimmed().startsWith(QLatin1Char('-'));
    if (forma == LecturaAjuste::Inicial) {
        r.hayNumero = EmpiezaConNumero(texto);
        try {
            r.valor = Val(texto);
        } catch (const ErrorVB&) {
            r.valor.reset();
        }
        return r;
    }
    const QString t = texto.trimmed();
    if (t.isEmpty() || !IsNumeric(Variant(t))) {
        r.valor = 0.0;
        return r;
    }
    r.hayNumero = true;
    try {
        r.valor = CDbl(Variant(t));
    } catch (const ErrorVB&) {
        r.valor.reset();
    }
    return r;
}

double EnRango(const Lectura& l, const RangoAjuste& rango)
{
    if (l.valor && std::isfinite(*l.valor) && *l.valor >= rango.minimo && *l.valor <= rango.maximo)
        return *l.valor;
    if (!rango.alExtremo || !l.hayNumero)
        return rango.reserva;
    if (!l.valor || !std::isfinite(*l.valor))
        return l.negativo ? rango.minimo : rango.maximo;
    return *l.valor < rango.minimo ? rango.minimo : rango.maximo;
}

} // namespace

double NumeroDeAjuste(const QString& texto, const RangoAjuste& rango)
{
    return EnRango(Lee(texto, rango.lectura), rango);
}

qint64 EnteroDeAjuste(const QString& texto, const RangoAjuste& rango)
{
    Lectura l = Lee(texto, rango.lectura);
    if (l.valor && std::isfinite(*l.valor))
        l.valor = Round(*l.valor);
    // The range's ends and its fallback are whole numbers a caller's type
    // holds: what comes back is one of them or lies between them.
    return qint64(EnRango(l, rango));
}

Moneda ImporteDeAjuste(const QString& texto, const RangoAjuste& rango)
{
    const QString t = texto.trimmed();
    Lectura l;
    l.negativo = t.startsWith(QLatin1Char('-'));
    std::optional<Moneda> importe = Moneda();
    if (!t.isEmpty() && IsNumeric(Variant(t))) {
        l.hayNumero = true;
        try {
            importe = CCur(Variant(t));
        } catch (const ErrorVB&) {
            importe.reset();
        }
    }
    if (importe)
        l.valor = importe->toDouble();
    const double valor = EnRango(l, rango);
    if (importe && l.valor && valor == *l.valor)
        return *importe;
    return CCur(Variant(valor));
}

} // namespace vb
