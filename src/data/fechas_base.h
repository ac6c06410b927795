#pragma once
// Dates between the windows and the database: the one reading of a date that
// a window holds (typed by the operator or proposed by the program), and the
// form in which such a date goes into SQL, always with its four-digit year,
// so that the database's own reading of a two-digit year never decides.

#include <QString>
#include <optional>

// A date text as every path that stores it or selects by it reads it: day
// first with a year of two or four digits ("15/03/30", "15-03-2030",
// "15.03.30"), or year first with four ("2030-03-15"), each with an optional
// time of day; a two-digit year takes its century by vb::AnioDeDosCifras.
// Only what a datetime column stores is a date (1 January 1753 to 9999): a
// text with no year ("16/12"), a year of one or three digits ("1/2/3"), a day
// or time that does not exist ("29/02/2025", "16/12/2026 25:00") or a year
// before 1753 ("01/02/0026": a four-digit year is taken as written) is not.
// The date's VB serial, or nothing.
std::optional<double> LeeFechaAlmacenable(const QString& texto);

// A day as a window's date field shows it when the program writes it there
// (a proposal, a stored date shown): in `patron` (FmtFecha's "dd/mm/yy")
// when that text reads back, as above, as the same day; else with its
// four-digit year ("dd/mm/yyyy"), as a day before 1950 or after 2049 needs,
// whose two digits would name the other century. What the window proposes or
// shows is then the day it stores and selects by.
QString TextoFechaCampo(double serial, const QString& patron);

// A date as an SQL literal: 'yyyymmdd', with ' hh:mm:ss' when it holds a time
// of day. SQL Server reads this form alike whatever the login's date settings.
QString LiteralFecha(double serial);
// The same for a date text read by LeeFechaAlmacenable; raises vb::ErrorVB 13
// (as CDate does) when the text is not such a date.
QString LiteralFecha(const QString& texto);
