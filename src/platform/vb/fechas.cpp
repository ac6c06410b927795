#include "platform/vb/fechas.h"

#include "platform/vb/error.h"
#include "platform/vb/locale.h"
#include "platform/vb/partes_fecha.h"
#include "platform/vb/variant.h"
#include "platform/vb/ventana_anios.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <optional>

namespace vb {

namespace {

const QDate& origen()
{
    static const QDate o(1899, 12, 30);
    return o;
}

// A serial as a date and whole seconds of the day (rounded to the second,
// as VB shows and takes apart dates).
struct Partes {
    QDate fecha;
    int segundos = 0;
};

Partes partes(double serial)
{
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        Raise(errores::Desbordamiento);
    double dias = std::trunc(serial);
    qint64 seg = qint64(std::llround(std::fabs(serial - dias) * 86400.0));
    if (seg >= 86400) {
        seg -= 86400;
        dias += 1;
    }
    return {origen().addDays(qint64(dias)), int(seg)};
}

double serial(const QDate& f, qint64 segundos)
{
    const qint64 dias = origen().daysTo(f);
    const double fraccion = double(segundos) / 86400.0;
    return dias >= 0 ? double(dias) + fraccion : double(dias) - fraccion;
}

double serialDesdeLineal(qint64 lineal)
{
    // lineal: seconds since the origin, always increasing with time.
    qint64 dias = lineal / 86400;
    qint64 seg = lineal % 86400;
    if (seg < 0) {
        seg += 86400;
        --dias;
    }
    const QDate f = origen().addDays(dias);
    if (!f.isValid() || f.year() < 100 || f.year() > 9999)
        Raise(errores::LlamadaNoValida);
    return serial(f, seg);
}

qint64 lineal(const Partes& p)
{
    return origen().daysTo(p.fecha) * 86400 + p.segundos;
}

int anioVentana(int anio)
{
    return anio >= 0 && anio <= 99 ? AnioDeDosCifras(anio) : anio;
}

QDate sumaMeses(const QDate& f, qint64 meses)
{
    const QDate r = f.addMonths(int(meses));
    if (!r.isValid() || r.year() < 100 || r.year() > 9999)
        Raise(errores::LlamadaNoValida);
    return r;
}

QString dosDigitos(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

double SerialDesde(const QDateTime& fechaHora)
{
    return serial(fechaHora.date(), fechaHora.time().msecsSinceStartOfDay() / 1000);
}

double SerialDesde(const QDate& fecha)
{
    return serial(fecha, 0);
}

QDateTime FechaHoraDesde(double s)
{
    const Partes p = partes(s);
    return QDateTime(p.fecha, QTime(0, 0).addSecs(p.segundos));
}

double SerialConMilis(const QDateTime& fechaHora)
{
    const qint64 dias = origen().daysTo(fechaHora.date());
    const double fraccion = double(fechaHora.time().msecsSinceStartOfDay()) / 86400000.0;
    return dias >= 0 ? double(dias) + fraccion : double(dias) - fraccion;
}

QDateTime FechaHoraConMilisDesde(double s)
{
    if (!std::isfinite(s) || s < -657434.0 || s >= 2958466.0)
        Raise(errores::Desbordamiento);
    double dias = std::trunc(s);
    qint64 ms = qint64(std::llround(std::fabs(s - dias) * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        dias += 1;
    }
    return QDateTime(origen().addDays(qint64(dias)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

FechaYHora PartesDeSerial(double s)
{
    const Partes p = partes(s);
    return {p.fecha, QTime::fromMSecsSinceStartOfDay(p.segundos * 1000)};
}

double DateSerial(int anio, int mes, int dia)
{
    const qint64 totalMeses = qint64(anioVentana(anio)) * 12 + (mes - 1);
    const qint64 a = totalMeses >= 0 ? totalMeses / 12 : -((-totalMeses + 11) / 12);
    const int m = int(totalMeses - a * 12) + 1;
    if (a < 100 || a > 9999)
        Raise(errores::LlamadaNoValida);
    const QDate f = QDate(int(a), m, 1).addDays(dia - 1);
    if (!f.isValid() || f.year() < 100 || f.year() > 9999)
        Raise(errores::LlamadaNoValida);
    return SerialDesde(f);
}

double TimeSerial(int hora, int minuto, int segundo)
{
    return double(qint64(hora) * 3600 + qint64(minuto) * 60 + segundo) / 86400.0;
}

namespace {

Reloj& RelojActual()
{
    static Reloj reloj;
    return reloj;
}

QDateTime Ahora()
{
    return RelojActual() ? RelojActual()() : QDateTime::currentDateTime();
}

} // namespace

Reloj EstableceReloj(Reloj reloj)
{
    std::swap(RelojActual(), reloj);
    return reloj;
}

double Now()
{
    return SerialDesde(Ahora());
}

double Date_()
{
    return SerialDesde(Ahora().date());
}

double Time_()
{
    return Ahora().time().msecsSinceStartOfDay() / 1000 / 86400.0;
}

float Timer()
{
    return float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
}

int Year(double s) { return partes(s).fecha.year(); }
int Month(double s) { return partes(s).fecha.month(); }
int Day(double s) { return partes(s).fecha.day(); }
int Hour(double s) { return partes(s).segundos / 3600; }
int Minute(double s) { return partes(s).segundos / 60 % 60; }
int Second(double s) { return partes(s).segundos % 60; }

int Weekday(double s, int primerDia)
{
    if (primerDia < 0 || primerDia > 7)
        Raise(errores::LlamadaNoValida);
    if (primerDia == 0)
        primerDia = 1;
    const int domingoPrimero = partes(s).fecha.dayOfWeek() % 7 + 1; // 1 = Sunday
    return (domingoPrimero - primerDia + 7) % 7 + 1;
}

double DateAdd(const QString& intervalo, double numero, double s)
{
    const QString i = intervalo.toLower();
    const qint64 n = qint64(std::trunc(numero));
    Partes p = partes(s);
    if (i == QLatin1String("yyyy"))
        p.fecha = sumaMeses(p.fecha, n * 12);
    else if (i == QLatin1String("q"))
        p.fecha = sumaMeses(p.fecha, n * 3);
    else if (i == QLatin1String("m"))
        p.fecha = sumaMeses(p.fecha, n);
    else if (i == QLatin1String("y") || i == QLatin1String("d") || i == QLatin1String("w"))
        return serialDesdeLineal(lineal(p) + n * 86400);
    else if (i == QLatin1String("ww"))
        return serialDesdeLineal(lineal(p) + n * 7 * 86400);
    else if (i == QLatin1String("h"))
        return serialDesdeLineal(lineal(p) + n * 3600);
    else if (i == QLatin1String("n"))
        return serialDesdeLineal(lineal(p) + n * 60);
    else if (i == QLatin1String("s"))
        return serialDesdeLineal(lineal(p) + n);
    else
        Raise(errores::LlamadaNoValida);
    return serial(p.fecha, p.segundos);
}

qint64 DateDiff(const QString& intervalo, double desde, double hasta, int primerDia)
{
    const QString i = intervalo.toLower();
    const Partes a = partes(desde), b = partes(hasta);
    auto division = [](qint64 x, qint64 d) { return x >= 0 ? x / d : -((-x + d - 1) / d); };
    if (i == QLatin1String("yyyy"))
        return b.fecha.year() - a.fecha.year();
    if (i == QLatin1String("q"))
        return (b.fecha.year() * 4 + (b.fecha.month() - 1) / 3) - (a.fecha.year() * 4 + (a.fecha.month() - 1) / 3);
    if (i == QLatin1String("m"))
        return (b.fecha.year() * 12 + b.fecha.month()) - (a.fecha.year() * 12 + a.fecha.month());
    const qint64 ja = a.fecha.toJulianDay(), jb = b.fecha.toJulianDay();
    if (i == QLatin1String("y") || i == QLatin1String("d"))
        return jb - ja;
    if (i == QLatin1String("w"))
        return (jb - ja) / 7;
    if (i == QLatin1String("ww")) {
        if (primerDia < 0 || primerDia > 7)
            Raise(errores::LlamadaNoValida);
        if (primerDia == 0)
            primerDia = 1;
        // Julian day 0 was a Monday: the week index changes on each `primerDia`.
        return division(jb + 2 - primerDia, 7) - division(ja + 2 - primerDia, 7);
    }
    const qint64 la = lineal(a), lb = lineal(b);
    if (i == QLatin1String("h"))
        return division(lb, 3600) - division(la, 3600);
    if (i == QLatin1String("n"))
        return division(lb, 60) - division(la, 60);
    if (i == QLatin1String("s"))
        return lb - la;
    Raise(errores::LlamadaNoValida);
}

namespace {

std::optional<double> leeFecha(const QString& texto)
{
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:(\d{1,4})([/.-])(\d{1,4})(?:\2(\d{1,4}))?)?\s*)"
                       R"((?:(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(?:([AaPp])\.?[Mm]\.?)?)?\s*$)"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const bool hayFecha = m.capturedLength(1) > 0;
    const bool hayHora = m.capturedLength(5) > 0;
    if (!hayFecha && !hayHora)
        return std::nullopt;

    double resultado = 0;
    if (hayFecha) {
        const QString p1 = m.captured(1), p2 = m.captured(3), p3 = m.captured(4);
        // Two parts with ".": a decimal number, not a date.
        if (p3.isEmpty() && m.captured(2) == QLatin1String("."))
            return std::nullopt;
        int anio = 0, mes = 0, dia = 0;
        if (p3.isEmpty()) {
            if (p2.size() >= 3) {  // month and year
                mes = p1.toInt();
                anio = p2.toInt();
                dia = 1;
            } else {
                anio = Ahora().date().year();
                const bool mesPrimero = locale().ordenFecha == Locale::OrdenFecha::MesDiaAnio;
                dia = (mesPrimero ? p2 : p1).toInt();
                mes = (mesPrimero ? p1 : p2).toInt();
            }
        } else if (p1.size() >= 3 || locale().ordenFecha == Locale::OrdenFecha::AnioMesDia) {
            anio = p1.toInt();
            mes = p2.toInt();
            dia = p3.toInt();
            if (p1.size() <= 2)
                anio = anioVentana(anio);
        } else {
            if (p2.size() > 2)
                return std::nullopt;
            const bool mesPrimero = locale().ordenFecha == Locale::OrdenFecha::MesDiaAnio;
            dia = (mesPrimero ? p2 : p1).toInt();
            mes = (mesPrimero ? p1 : p2).toInt();
            anio = p3.toInt();
            if (p3.size() <= 2)
                anio = anioVentana(anio);
        }
        const QDate f(anio, mes, dia);
        if (!f.isValid() || anio < 100 || anio > 9999)
            return std::nullopt;
        resultado = SerialDesde(f);
    }
    if (hayHora) {
        int h = m.captured(5).toInt();
        const int n = m.captured(6).toInt();
        const int s = m.captured(7).toInt();
        const QString ampm = m.captured(8).toUpper();
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12)
                return std::nullopt;
            h = h % 12 + (ampm == QLatin1String("P") ? 12 : 0);
        }
        if (h > 23 || n > 59 || s > 59)
            return std::nullopt;
        const double fraccion = TimeSerial(h, n, s);
        resultado = resultado >= 0 ? resultado + fraccion : resultado - fraccion;
    }
    return resultado;
}

} // namespace

bool IsDate(const Variant& valor)
{
    if (valor.tipo() == Variant::Tipo::Date)
        return true;
    if (valor.tipo() == Variant::Tipo::String)
        return leeFecha(valor.toString()).has_value();
    return false;
}

double CDate(const Variant& valor)
{
    if (valor.tipo() != Variant::Tipo::String)
        return valor.toDate();
    const auto s = leeFecha(valor.toString());
    if (!s)
        Raise(errores::TiposNoCoinciden);
    return *s;
}

QString TextoFecha(double s)
{
    const Partes p = partes(s);
    const Locale& loc = locale();
    QString fecha;
    if (std::trunc(s) != 0) {
        const QString d = dosDigitos(p.fecha.day()), m = dosDigitos(p.fecha.month());
        const QString a = QStringLiteral("%1").arg(p.fecha.year(), 4, 10, QLatin1Char('0'));
        const QChar sep = loc.separadorFecha;
        switch (loc.ordenFecha) {
        case Locale::OrdenFecha::DiaMesAnio: fecha = d + sep + m + sep + a; break;
        case Locale::OrdenFecha::MesDiaAnio: fecha = m + sep + d + sep + a; break;
        case Locale::OrdenFecha::AnioMesDia: fecha = a + sep + m + sep + d; break;
        }
    }
    if (p.segundos == 0 && !fecha.isEmpty())
        return fecha;
    const QChar sep = loc.separadorHora;
    const QString hora = dosDigitos(p.segundos / 3600) + sep + dosDigitos(p.segundos / 60 % 60) + sep
                         + dosDigitos(p.segundos % 60);
    return fecha.isEmpty() ? hora : fecha + QLatin1Char(' ') + hora;
}

} // namespace vb
