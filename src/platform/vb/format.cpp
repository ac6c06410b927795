#include "platform/vb/format.h"

#include "platform/vb/conversion.h"
#include "platform/vb/decimal.h"
#include "platform/vb/fechas.h"
#include "platform/vb/locale.h"
#include "platform/vb/partes_fecha.h"

#include <QDate>
#include <QLocale>
#include <cmath>
#include <optional>
#include <vector>

namespace vb {

namespace {

// Sections of a pattern, split at ";" outside quotes.
QStringList secciones(const QString& patron)
{
    QStringList r;
    QString actual;
    bool comillas = false;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
        } else if (c == QLatin1Char('\\') && !comillas && i + 1 < patron.size()) {
            actual += c;
            actual += patron[++i];
            continue;
        } else if (c == QLatin1Char(';') && !comillas) {
            r << actual;
            actual.clear();
            continue;
        }
        actual += c;
    }
    r << actual;
    return r;
}

enum class Clase { Numero, Fecha, Texto };

bool esLetraFecha(QChar c)
{
    switch (c.toLower().unicode()) {
    case 'd': case 'm': case 'y': case 'h': case 'n': case 's': case 'w': case 'q': case 'c': case 't':
        return true;
    default:
        return false;
    }
}

Clase clasifica(const QString& patron)
{
    bool digitos = false, fecha = false, texto = false;
    bool comillas = false;
    for (qsizetype i = 0; i < patron.size(); ++i) {
        const QChar c = patron[i];
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
            continue;
        }
        if (comillas)
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            digitos = true;
        else if (c == QLatin1Char('@') || c == QLatin1Char('&') || c == QLatin1Char('!')
                 || c == QLatin1Char('<') || c == QLatin1Char('>'))
            texto = true;
        else if (esLetraFecha(c))
            fecha = true;
    }
    if (digitos)
        return Clase::Numero;
    if (fecha)
        return Clase::Fecha;
    if (texto)
        return Clase::Texto;
    return Clase::Numero;
}

// ---- numbers ----------------------------------------------------------------

struct Ficha {
    enum Tipo { Cero, Numeral, Punto, Coma, Porcentaje, Exponente, Literal } tipo;
    QString texto;  // literal text, or "E+"/"E-"/"e+"/"e-"
};

std::vector<Ficha> fichasNumero(const QString& seccion)
{
    std::vector<Ficha> f;
    bool punto = false;
    for (qsizetype i = 0; i < seccion.size(); ++i) {
        const QChar c = seccion[i];
        switch (c.unicode()) {
        case '0': f.push_back({Ficha::Cero, {}}); break;
        case '#': f.push_back({Ficha::Numeral, {}}); break;
        case '.':
            if (punto) {
                f.push_back({Ficha::Literal, QString(c)});
            } else {
                punto = true;
                f.push_back({Ficha::Punto, {}});
            }
            break;
        case ',': f.push_back({Ficha::Coma, {}}); break;
        case '%': f.push_back({Ficha::Porcentaje, QStringLiteral("%")}); break;
        case 'E':
        case 'e':
            if (i + 1 < seccion.size() && (seccion[i + 1] == QLatin1Char('+') || seccion[i + 1] == QLatin1Char('-'))) {
                f.push_back({Ficha::Exponente, seccion.mid(i, 2)});
                ++i;
            } else {
                f.push_back({Ficha::Literal, QString(c)});
            }
            break;
        case '"': {
            const qsizetype fin = seccion.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype hasta = fin < 0 ? seccion.size() : fin;
            f.push_back({Ficha::Literal, seccion.mid(i + 1, hasta - i - 1)});
            i = hasta;
            break;
        }
        case '\\':
            if (i + 1 < seccion.size())
                f.push_back({Ficha::Literal, QString(seccion[++i])});
            break;
        default: f.push_back({Ficha::Literal, QString(c)});
        }
    }
    return f;
}

bool esDigito(const Ficha& f)
{
    return f.tipo == Ficha::Cero || f.tipo == Ficha::Numeral;
}

QString agrupa(const QString& digitos)
{
    const QChar sep = locale().separadorMiles;
    QString r;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += sep;
        r += digitos[i];
    }
    return r;
}

bool soloCeros(const QString& s)
{
    for (QChar c : s)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

QString formateaNumero(Decimal d, const QString& seccion, bool conSigno)
{
    const std::vector<Ficha> f = fichasNumero(seccion);
    const qsizetype nf = qsizetype(f.size());

    qsizetype posPunto = -1, posExp = -1;
    for (qsizetype i = 0; i < nf; ++i) {
        if (f[i].tipo == Ficha::Punto && posPunto < 0 && posExp < 0)
            posPunto = i;
        if (f[i].tipo == Ficha::Exponente && posExp < 0)
            posExp = i;
    }
    const qsizetype finEntera = posPunto >= 0 ? posPunto : (posExp >= 0 ? posExp : nf);
    const qsizetype finFraccion = posExp >= 0 ? posExp : nf;

    // Integer placeholders, grouping and scaling commas.
    qsizetype primerDigito = -1, ultimoDigito = -1;
    for (qsizetype i = 0; i < finEntera; ++i)
        if (esDigito(f[i])) {
            if (primerDigito < 0)
                primerDigito = i;
            ultimoDigito = i;
        }
    bool agrupar = false;
    int escalas = 0;
    std::vector<bool> comaOmitida(static_cast<size_t>(nf), false);
    for (qsizetype i = 0; i < finEntera; ++i) {
        if (f[i].tipo != Ficha::Coma || primerDigito < 0 || i < primerDigito)
            continue;
        comaOmitida[size_t(i)] = true;
        if (i < ultimoDigito)
            agrupar = true;
        else
            ++escalas;
    }
    int nEntera = 0, minEntera = 0;
    bool vioCero = false;
    for (qsizetype i = 0; i < finEntera; ++i)
        if (esDigito(f[i])) {
            ++nEntera;
            vioCero = vioCero || f[i].tipo == Ficha::Cero;
            if (vioCero)
                ++minEntera;
        }
    int nFraccion = 0, minFraccion = 0;
    for (qsizetype i = posPunto + 1; posPunto >= 0 && i < finFraccion; ++i)
        if (esDigito(f[i])) {
            ++nFraccion;
            if (f[i].tipo == Ficha::Cero)
                minFraccion = nFraccion;
        }
    int porcentajes = 0;
    for (const Ficha& x : f)
        if (x.tipo == Ficha::Porcentaje)
            ++porcentajes;

    d = d.porPotencia(2 * porcentajes - 3 * escalas);

    QString entera, fraccion, exponente;
    if (posExp >= 0) {
        int nExp = 0, minExp = 0;
        for (qsizetype i = posExp + 1; i < nf; ++i)
            if (esDigito(f[i])) {
                ++nExp;
                if (f[i].tipo == Ficha::Cero)
                    ++minExp;
            }
        const int deseados = std::max(nEntera, 1);
        int e = d.esCero() ? 0 : d.exponente() - (deseados - 1);
        d.porPotencia(-e).partes(nFraccion, false, &entera, &fraccion);
        if (entera.size() > deseados) {  // 9.99 rounded up to 10.0
            ++e;
            d.porPotencia(-e).partes(nFraccion, false, &entera, &fraccion);
        }
        QString digitosExp = QString::number(std::abs(e));
        if (digitosExp.size() < minExp)
            digitosExp = QString(minExp - digitosExp.size(), QLatin1Char('0')) + digitosExp;
        const bool mas = f[size_t(posExp)].texto[1] == QLatin1Char('+');
        exponente = f[size_t(posExp)].texto.left(1) + (e < 0 ? QStringLiteral("-") : mas ? QStringLiteral("+") : QString())
                    + digitosExp;
    } else {
        d.partes(nFraccion, false, &entera, &fraccion);
    }
    while (fraccion.size() > minFraccion && fraccion.endsWith(QLatin1Char('0')))
        fraccion.chop(1);
    const bool negativo = d.negativo && !(soloCeros(entera) && soloCeros(fraccion));
    if (entera == QLatin1String("0") && minEntera == 0)
        entera.clear();
    if (entera.size() < minEntera)
        entera = QString(minEntera - entera.size(), QLatin1Char('0')) + entera;

    QString r;
    if (negativo && conSigno)
        r += QLatin1Char('-');
    // Integer digits: right to left over the placeholders, the leftmost one
    // taking whatever is left; with grouping they all go at the first one.
    std::vector<QString> porFicha(static_cast<size_t>(nf));
    if (agrupar) {
        if (primerDigito >= 0)
            porFicha[size_t(primerDigito)] = agrupa(entera);
    } else {
        qsizetype quedan = entera.size();
        for (qsizetype i = ultimoDigito; i >= 0 && i >= primerDigito; --i) {
            if (!esDigito(f[i]))
                continue;
            if (i == primerDigito) {
                porFicha[size_t(i)] = entera.left(quedan);
                quedan = 0;
            } else if (quedan > 0) {
                porFicha[size_t(i)] = entera.mid(quedan - 1, 1);
                --quedan;
            }
        }
    }
    qsizetype siguienteFraccion = 0;
    for (qsizetype i = 0; i < nf; ++i) {
        const Ficha& x = f[size_t(i)];
        if (i < finEntera) {
            if (esDigito(x))
                r += porFicha[size_t(i)];
            else if (x.tipo == Ficha::Coma)
                r += comaOmitida[size_t(i)] ? QString() : QString(locale().separadorMiles);
            else
                r += x.texto;
        } else if (i == posPunto) {
            r += locale().separadorDecimal;
        } else if (i < finFraccion) {
            if (esDigito(x)) {
                if (siguienteFraccion < fraccion.size())
                    r += fraccion[siguienteFraccion++];
            } else if (x.tipo == Ficha::Coma) {
                r += locale().separadorMiles;
            } else {
                r += x.texto;
            }
        } else if (i == posExp) {
            r += exponente;
        } else if (!esDigito(x)) {
            r += x.tipo == Ficha::Coma ? QString(locale().separadorMiles) : x.texto;
        }
    }
    return r;
}

std::optional<Decimal> comoDecimal(const Variant& v)
{
    switch (v.tipo()) {
    case Variant::Tipo::Currency: return Decimal::desdeEscalado(v.toMoneda().raw(), 4);
    case Variant::Tipo::Boolean:
    case Variant::Tipo::Integer:
    case Variant::Tipo::Long: return Decimal::desdeEntero(v.toLong());
    case Variant::Tipo::Double:
    case Variant::Tipo::Date: return Decimal::desdeDouble(v.toDouble());
    case Variant::Tipo::Decimal: return Decimal::desdeEntero(*v.enteroExacto());
    case Variant::Tipo::String: return LeeNumeroLocal(v.toString());
    default: return std::nullopt;
    }
}

QString numero(const Variant& valor, const QString& patron)
{
    const auto d = comoDecimal(valor);
    if (!d)
        return valor.toString();
    const QStringList s = secciones(patron);
    if (d->esCero() && s.size() >= 3 && !s[2].isEmpty())
        return formateaNumero(*d, s[2], false);
    if (d->negativo && s.size() >= 2 && !s[1].isEmpty()) {
        Decimal positivo = *d;
        positivo.negativo = false;
        return formateaNumero(positivo, s[1], false);
    }
    return formateaNumero(*d, s[0], true);
}

// ---- dates ------------------------------------------------------------------

QString conCeros(int n, int ancho)
{
    return QStringLiteral("%1").arg(n, ancho, 10, QLatin1Char('0'));
}

QString fecha(double serial, const QString& patron);

QString nombreDia(const QDate& f, bool largo)
{
    return QLocale(locale().nombreIdioma).dayName(f.dayOfWeek(), largo ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString nombreMes(const QDate& f, bool largo)
{
    return QLocale(locale().nombreIdioma).monthName(f.month(), largo ? QLocale::LongFormat : QLocale::ShortFormat);
}

QString fecha(double serial, const QString& patron)
{
    const FechaYHora partes = PartesDeSerial(serial);
    const QDate f = partes.fecha;
    const QTime t = partes.hora;

    // AM/PM markers switch the hours to 12.
    const QString minusculas = patron.toLower();
    const bool doce = minusculas.contains(QLatin1String("am/pm")) || minusculas.contains(QLatin1String("a/p"))
                      || minusculas.contains(QLatin1String("ampm"));
    const int hora12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    const int hora = doce ? hora12 : t.hour();

    QString r;
    bool trasHora = false;
    for (qsizetype i = 0; i < patron.size();) {
        const QChar c = patron[i];
        const QChar l = c.toLower();
        qsizetype n = 1;
        while (i + n < patron.size() && patron[i + n].toLower() == l)
            ++n;
        auto sigue = [&](const char* texto) {
            return patron.mid(i, qsizetype(qstrlen(texto))).compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
        };
        if (c == QLatin1Char('"')) {
            const qsizetype fin = patron.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype hasta = fin < 0 ? patron.size() : fin;
            r += patron.mid(i + 1, hasta - i - 1);
            i = hasta + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < patron.size())
                r += patron[i + 1];
            i += 2;
            continue;
        }
        if (sigue("am/pm") || sigue("a/p")) {
            const bool am = t.hour() < 12;
            const qsizetype largo = sigue("am/pm") ? 5 : 3;
            const QString marca = patron.mid(i, largo);
            // The case of the marker written is the case shown.
            r += am ? marca.section(QLatin1Char('/'), 0, 0) : marca.section(QLatin1Char('/'), 1, 1);
            i += largo;
            continue;
        }
        if (sigue("ampm")) {
            r += t.hour() < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m.");
            i += 4;
            continue;
        }
        switch (l.unicode()) {
        case 'd':
            trasHora = false;
            if (n == 1) r += QString::number(f.day());
            else if (n == 2) r += conCeros(f.day(), 2);
            else if (n == 3) r += nombreDia(f, false);
            else if (n == 4) r += nombreDia(f, true);
            else if (n == 5) r += fecha(serial, locale().formatoFechaCorta);
            else r += fecha(serial, locale().formatoFechaLarga);
            break;
        case 'w':
            trasHora = false;
            if (n == 1) {
                r += QString::number(f.dayOfWeek() % 7 + 1);
            } else {
                const QDate enero(f.year(), 1, 1);
                const int desplazamiento = enero.dayOfWeek() % 7;  // 0 = Sunday
                r += QString::number((f.dayOfYear() - 1 + desplazamiento) / 7 + 1);
            }
            break;
        case 'm':
            if (n <= 2 && trasHora) {
                r += n == 1 ? QString::number(t.minute()) : conCeros(t.minute(), 2);
            } else {
                if (n == 1) r += QString::number(f.month());
                else if (n == 2) r += conCeros(f.month(), 2);
                else if (n == 3) r += nombreMes(f, false);
                else r += nombreMes(f, true);
            }
            trasHora = false;
            break;
        case 'y':
            trasHora = false;
            if (n == 1) r += QString::number(f.dayOfYear());
            else if (n <= 3) r += conCeros(f.year() % 100, 2);
            else r += conCeros(f.year(), 4);
            break;
        case 'q':
            trasHora = false;
            r += QString::number((f.month() - 1) / 3 + 1);
            n = 1;
            break;
        case 'h':
            r += n == 1 ? QString::number(hora) : conCeros(hora, 2);
            trasHora = true;
            break;
        case 'n':
            r += n == 1 ? QString::number(t.minute()) : conCeros(t.minute(), 2);
            trasHora = false;
            break;
        case 's':
            r += n == 1 ? QString::number(t.second()) : conCeros(t.second(), 2);
            trasHora = false;
            break;
        case 't':
            if (n >= 5) {
                r += fecha(serial, locale().formatoHoraLarga);
                n = 5;
            } else {
                r += patron.mid(i, n);
            }
            trasHora = false;
            break;
        case 'c':
            r += TextoFecha(serial);
            n = 1;
            trasHora = false;
            break;
        case '/':
            r += QString(n, locale().separadorFecha);
            break;
        case ':':
            r += QString(n, locale().separadorHora);
            break;
        default:
            r += patron.mid(i, n);
        }
        i += n;
    }
    return r;
}

QString fechaDe(const Variant& valor, const QString& patron)
{
    double serial = 0;
    if (valor.tipo() == Variant::Tipo::String) {
        const QString s = valor.toString();
        if (IsDate(s))
            serial = CDate(s);
        else if (IsNumeric(valor))
            serial = valor.toDouble();
        else
            return s;
    } else {
        serial = valor.toDouble();
    }
    return fecha(serial, secciones(patron).value(0));
}

// ---- texts ------------------------------------------------------------------

QString texto(const QString& valor, const QString& patron)
{
    const QStringList s = secciones(patron);
    const QString seccion = valor.isEmpty() && s.size() >= 2 ? s[1] : s[0];
    bool izquierdaADerecha = false;
    int caso = 0;  // -1 lower, 1 upper
    int marcadores = 0;
    for (QChar c : seccion) {
        if (c == QLatin1Char('!')) izquierdaADerecha = true;
        else if (c == QLatin1Char('<')) caso = -1;
        else if (c == QLatin1Char('>')) caso = 1;
        else if (c == QLatin1Char('@') || c == QLatin1Char('&')) ++marcadores;
    }
    QString v = caso < 0 ? valor.toLower() : caso > 0 ? valor.toUpper() : valor;
    if (marcadores == 0)
        return v;

    // Characters for each placeholder in order; the surplus goes before the
    // first (right to left) or after the last (left to right).
    std::vector<QString> asignado(static_cast<size_t>(marcadores));
    QString sobrante;
    if (izquierdaADerecha) {
        for (int k = 0; k < marcadores && k < v.size(); ++k)
            asignado[size_t(k)] = v[k];
        if (v.size() > marcadores)
            sobrante = v.mid(marcadores);
    } else {
        const qsizetype inicio = v.size() - marcadores;
        for (int k = 0; k < marcadores; ++k) {
            const qsizetype p = inicio + k;
            if (p >= 0)
                asignado[size_t(k)] = v[p];
        }
        if (inicio > 0)
            sobrante = v.left(inicio);
    }
    QString r;
    int k = 0;
    for (qsizetype i = 0; i < seccion.size(); ++i) {
        const QChar c = seccion[i];
        if (c == QLatin1Char('@') || c == QLatin1Char('&')) {
            if (k == 0 && !izquierdaADerecha)
                r += sobrante;
            const QString& a = asignado[size_t(k)];
            r += a.isEmpty() && c == QLatin1Char('@') ? QStringLiteral(" ") : a;
            ++k;
            if (k == marcadores && izquierdaADerecha)
                r += sobrante;
        } else if (c == QLatin1Char('!') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
        } else if (c == QLatin1Char('\\') && i + 1 < seccion.size()) {
            r += seccion[++i];
        } else if (c != QLatin1Char('"')) {
            r += c;
        }
    }
    return r;
}

QString general(const Variant& valor)
{
    return valor.toString();
}

std::optional<QString> nombrado(const Variant& valor, const QString& patron)
{
    const QString p = patron.trimmed().toLower();
    const Locale& loc = locale();
    const QString ceros = QString(loc.digitosMoneda, QLatin1Char('0'));
    const QString decimales = loc.digitosMoneda > 0 ? QStringLiteral(".") + ceros : QString();
    if (p == QLatin1String("general number")) {
        if (!IsNumeric(valor) || valor.tipo() == Variant::Tipo::Boolean)
            return valor.toString();
        return valor.tipo() == Variant::Tipo::String ? TextoDouble(valor.toDouble()) : valor.toString();
    }
    if (p == QLatin1String("currency")) {
        QString simbolo = loc.simboloMoneda;
        simbolo.replace(QLatin1Char('"'), QString());
        return numero(valor, QStringLiteral("\"%1 \"#,##0%2").arg(simbolo, decimales));
    }
    if (p == QLatin1String("fixed"))
        return numero(valor, QStringLiteral("0.00"));
    if (p == QLatin1String("standard"))
        return numero(valor, QStringLiteral("#,##0.00"));
    if (p == QLatin1String("percent"))
        return numero(valor, QStringLiteral("0.00%"));
    if (p == QLatin1String("scientific"))
        return numero(valor, QStringLiteral("0.00E+00"));
    if (p == QLatin1String("general date"))
        return fechaDe(valor, QStringLiteral("c"));
    if (p == QLatin1String("long date"))
        return fechaDe(valor, loc.formatoFechaLarga);
    if (p == QLatin1String("medium date"))
        return fechaDe(valor, QStringLiteral("dd-mmm-yy"));
    if (p == QLatin1String("short date"))
        return fechaDe(valor, loc.formatoFechaCorta);
    if (p == QLatin1String("long time"))
        return fechaDe(valor, loc.formatoHoraLarga);
    if (p == QLatin1String("medium time"))
        return fechaDe(valor, QStringLiteral("hh:mm AMPM"));
    if (p == QLatin1String("short time"))
        return fechaDe(valor, QStringLiteral("hh:mm"));
    return std::nullopt;
}

} // namespace

QString Format(const Variant& valor, const QString& patron)
{
    if (valor.isNull() || valor.isEmpty())
        return {};
    if (patron.isEmpty())
        return general(valor);
    if (auto r = nombrado(valor, patron))
        return *r;
    switch (clasifica(patron)) {
    case Clase::Numero: return numero(valor, patron);
    case Clase::Fecha: return fechaDe(valor, patron);
    case Clase::Texto: return texto(valor.toString(), patron);
    }
    return {};
}

} // namespace vb
