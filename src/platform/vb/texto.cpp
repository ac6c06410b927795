#include "platform/vb/texto.h"

#include "platform/vb/error.h"

namespace vb {

namespace {

// Characters 0x80-0x9F of Windows-1252 (0 where the code page has none).
constexpr char16_t Cp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

Qt::CaseSensitivity sensibilidad(int comparacion)
{
    if (comparacion != vbBinaryCompare && comparacion != vbTextCompare)
        Raise(errores::LlamadaNoValida);
    return comparacion == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

void exigePositivo(long n)
{
    if (n < 0)
        Raise(errores::LlamadaNoValida);
}

} // namespace

long Len(const QString& s)
{
    return long(s.size());
}

QString Mid(const QString& s, long inicio)
{
    if (inicio < 1)
        Raise(errores::LlamadaNoValida);
    return inicio > s.size() ? QString() : s.mid(inicio - 1);
}

QString Mid(const QString& s, long inicio, long largo)
{
    if (inicio < 1)
        Raise(errores::LlamadaNoValida);
    exigePositivo(largo);
    return inicio > s.size() ? QString() : s.mid(inicio - 1, largo);
}

QString Left(const QString& s, long largo)
{
    exigePositivo(largo);
    return s.left(largo);
}

QString Right(const QString& s, long largo)
{
    exigePositivo(largo);
    return s.right(largo);
}

long InStr(const QString& s, const QString& buscado)
{
    return InStr(1, s, buscado);
}

long InStr(long inicio, const QString& s, const QString& buscado, int comparacion)
{
    if (inicio < 1)
        Raise(errores::LlamadaNoValida);
    const auto cs = sensibilidad(comparacion);
    if (inicio > s.size())
        return 0;
    if (buscado.isEmpty())
        return inicio;
    return long(s.indexOf(buscado, inicio - 1, cs) + 1);
}

long InStrRev(const QString& s, const QString& buscado, long inicio, int comparacion)
{
    if (inicio == 0 || inicio < -1)
        Raise(errores::LlamadaNoValida);
    const auto cs = sensibilidad(comparacion);
    if (inicio == -1)
        inicio = long(s.size());
    if (inicio > s.size())
        return 0;
    if (buscado.isEmpty())
        return inicio;
    const long desde = inicio - long(buscado.size());
    if (desde < 0)
        return 0;
    return long(s.lastIndexOf(buscado, desde, cs) + 1);
}

QString LTrim(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return s.mid(i);
}

QString RTrim(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

QString Trim(const QString& s)
{
    return LTrim(RTrim(s));
}

QString Replace(const QString& s, const QString& buscado, const QString& reemplazo, long inicio,
                long cuantos, int comparacion)
{
    if (inicio < 1 || cuantos < -1)
        Raise(errores::LlamadaNoValida);
    const auto cs = sensibilidad(comparacion);
    if (inicio > s.size())
        return {};
    const QString resto = s.mid(inicio - 1);
    if (buscado.isEmpty() || cuantos == 0)
        return resto;
    QString r;
    qsizetype desde = 0;
    long hechos = 0;
    while (cuantos == -1 || hechos < cuantos) {
        const qsizetype p = resto.indexOf(buscado, desde, cs);
        if (p < 0)
            break;
        r += QStringView(resto).mid(desde, p - desde);
        r += reemplazo;
        desde = p + buscado.size();
        ++hechos;
    }
    r += QStringView(resto).mid(desde);
    return r;
}

QString StrConv(const QString& s, int conversion)
{
    switch (conversion) {
    case vbUpperCase: return s.toUpper();
    case vbLowerCase: return s.toLower();
    case vbProperCase: {
        QString r = s.toLower();
        bool inicioPalabra = true;
        for (QChar& c : r) {
            if (inicioPalabra)
                c = c.toUpper();
            inicioPalabra = c.isSpace() || c == QChar(0);
        }
        return r;
    }
    default: Raise(errores::LlamadaNoValida);
    }
}

QString UCase(const QString& s) { return s.toUpper(); }
QString LCase(const QString& s) { return s.toLower(); }

QString Space(long n)
{
    exigePositivo(n);
    return QString(n, QLatin1Char(' '));
}

QString String_(long n, QChar caracter)
{
    exigePositivo(n);
    return QString(n, caracter);
}

QString String_(long n, const QString& caracter)
{
    if (caracter.isEmpty())
        Raise(errores::LlamadaNoValida);
    return String_(n, caracter[0]);
}

QString String_(long n, int codigo)
{
    return String_(n, Chr(((codigo % 256) + 256) % 256));
}

QStringList Split(const QString& s, const QString& delimitador, long limite, int comparacion)
{
    if (limite < -1)
        Raise(errores::LlamadaNoValida);
    if (limite == 0)
        return {};
    const auto cs = sensibilidad(comparacion);
    if (s.isEmpty())
        return {};
    if (delimitador.isEmpty())
        return {s};
    QStringList partes;
    qsizetype desde = 0;
    while (limite == -1 || partes.size() < limite - 1) {
        const qsizetype p = s.indexOf(delimitador, desde, cs);
        if (p < 0)
            break;
        partes << s.mid(desde, p - desde);
        desde = p + delimitador.size();
    }
    partes << s.mid(desde);
    return partes;
}

QString Join(const QStringList& partes, const QString& delimitador)
{
    return partes.join(delimitador);
}

int StrComp(const QString& a, const QString& b, int comparacion)
{
    const int c = a.compare(b, sensibilidad(comparacion));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int Asc(const QString& s)
{
    if (s.isEmpty())
        Raise(errores::LlamadaNoValida);
    const char16_t u = s[0].unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (Cp1252Alto[i] == u)
            return 0x80 + i;
    return '?';  // as the ANSI code page writes characters it cannot hold
}

int AscW(const QString& s)
{
    if (s.isEmpty())
        Raise(errores::LlamadaNoValida);
    return s[0].unicode();
}

QString Chr(int codigo)
{
    if (codigo < 0 || codigo > 255)
        Raise(errores::LlamadaNoValida);
    if (codigo >= 0x80 && codigo < 0xA0)
        return QString(QChar(Cp1252Alto[codigo - 0x80]));
    return QString(QChar(char16_t(codigo)));
}

QString ChrW(int codigo)
{
    if (codigo < -32768 || codigo > 65535)
        Raise(errores::LlamadaNoValida);
    return QString(QChar(char16_t(codigo < 0 ? codigo + 65536 : codigo)));
}

namespace {

bool coincide(QStringView s, QStringView p, Qt::CaseSensitivity cs)
{
    auto igual = [cs](QChar a, QChar b) {
        return cs == Qt::CaseSensitive ? a == b : a.toCaseFolded() == b.toCaseFolded();
    };
    while (!p.isEmpty()) {
        const QChar c = p[0];
        if (c == QLatin1Char('*')) {
            while (!p.isEmpty() && p[0] == QLatin1Char('*'))
                p = p.mid(1);
            if (p.isEmpty())
                return true;
            for (qsizetype i = 0; i <= s.size(); ++i)
                if (coincide(s.mid(i), p, cs))
                    return true;
            return false;
        }
        if (s.isEmpty())
            return false;
        if (c == QLatin1Char('?')) {
        } else if (c == QLatin1Char('#')) {
            if (!s[0].isDigit())
                return false;
        } else if (c == QLatin1Char('[')) {
            const qsizetype fin = p.indexOf(QLatin1Char(']'), 1);
            if (fin < 0)
                Raise(93, QStringLiteral("Invalid pattern string"));
            QStringView lista = p.mid(1, fin - 1);
            bool negada = false;
            if (lista.startsWith(QLatin1Char('!'))) {
                negada = true;
                lista = lista.mid(1);
            }
            bool dentro = false;
            for (qsizetype i = 0; i < lista.size(); ++i) {
                if (i + 2 < lista.size() && lista[i + 1] == QLatin1Char('-')) {
                    QChar a = lista[i], b = lista[i + 2], x = s[0];
                    if (cs == Qt::CaseInsensitive) {
                        a = a.toCaseFolded();
                        b = b.toCaseFolded();
                        x = x.toCaseFolded();
                    }
                    if (x >= a && x <= b)
                        dentro = true;
                    i += 2;
                } else if (igual(lista[i], s[0])) {
                    dentro = true;
                }
            }
            if (dentro == negada)
                return false;
            p = p.mid(fin);
        } else if (!igual(c, s[0])) {
            return false;
        }
        s = s.mid(1);
        p = p.mid(1);
    }
    return s.isEmpty();
}

} // namespace

bool Like(const QString& s, const QString& patron, int comparacion)
{
    return coincide(s, patron, sensibilidad(comparacion));
}

} // namespace vb
