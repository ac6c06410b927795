#pragma once
// VB dates: a serial number of days since 30/12/1899, the time of day as its
// fraction. Texts are read day first (dd/mm/yyyy) as the locale says.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace vb {

class Variant;

// Serial <-> Qt. A serial's date is its whole part and its time the
// absolute value of its fraction, as VB has it for days before 1899.
double SerialDesde(const QDateTime& fechaHora);
double SerialDesde(const QDate& fecha);
QDateTime FechaHoraDesde(double serial);
// The same keeping milliseconds, for a database's date and time, which holds
// them (VB itself shows and takes apart whole seconds).
double SerialConMilis(const QDateTime& fechaHora);
QDateTime FechaHoraConMilisDesde(double serial);

// Months and days beyond range roll over; a year 0-99 is read as two digits
// (AnioDeDosCifras: 0-49 -> 20xx, 50-99 -> 19xx).
double DateSerial(int anio, int mes, int dia);
double TimeSerial(int hora, int minuto, int segundo);
double Now();
// The clock Now, Date_ and Time_ read (the system's unless a test fixes
// one); returns the one it replaces. An empty clock puts the system's back.
using Reloj = std::function<QDateTime()>;
Reloj EstableceReloj(Reloj reloj);
double Date_();   // today, no time
double Time_();   // the time of day, no date
float Timer();    // seconds since midnight

int Year(double serial);
int Month(double serial);
int Day(double serial);
int Hour(double serial);
int Minute(double serial);
int Second(double serial);
// 1 = Sunday ... 7 = Saturday, with `primerDia` 1 (Sunday) as in VB.
int Weekday(double serial, int primerDia = 1);

// Intervals: "yyyy", "q", "m", "y", "d", "w", "ww", "h", "n", "s".
// An unknown interval raises 5.
double DateAdd(const QString& intervalo, double numero, double serial);
qint64 DateDiff(const QString& intervalo, double desde, double hasta, int primerDia = 1);

// A text that reads as a date or time: dd/mm/yyyy, dd/mm/yy, dd/mm, yyyy-mm-dd,
// with "/", "-" or "." between the parts and an optional hh:mm[:ss] [AM|PM];
// or a time alone. Impossible dates ("31/02/2024") are not dates. A year of
// one or two digits goes through AnioDeDosCifras; dd/mm takes the year of the
// clock below.
// A Date value is a date too; other types are not.
bool IsDate(const Variant& valor);
// The serial of such a text (raises 13 when it is not one), of a Date, or
// of a number taken as a serial.
double CDate(const Variant& valor);

// CStr of a date: "dd/mm/yyyy", "hh:mm:ss" or both, by what the serial holds.
QString TextoFecha(double serial);

} // namespace vb
