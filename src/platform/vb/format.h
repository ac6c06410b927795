#pragma once
// VB's Format. Number patterns ("0", "00000000", "#,##0.00", "0.00",
// "############0.", "#####.00", "0%", "0.00E+00", sections "pos;neg;zero"),
// date patterns ("dd/mm/yyyy", "dd/mm/yy hh:mm", "yyyymmdd", "yyyy-mm-dd hh:nn:ss"),
// text patterns ("@@@@", "!@@@@", "<", ">"), and the named formats
// ("General Number", "Currency", "Fixed", "Standard", "Percent", "Scientific",
// "General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
// "Medium Time", "Short Time").
//
// Separators come from vb::locale(): in number patterns "," is the locale's
// thousands sign and "." its decimal sign; in date patterns "/" and ":" are
// the locale's date and time separators. Digit patterns round halves away
// from zero, as VB's Format does (callers that want ties to even round first
// with vb::Round). A text that is not a number (or a date, for date patterns)
// comes back unchanged; Null and Empty give an empty text.

#include "platform/vb/variant.h"

#include <QString>

namespace vb {

QString Format(const Variant& valor, const QString& patron = {});

} // namespace vb
