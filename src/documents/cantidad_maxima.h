#pragma once
// How much a quantity typed into a document's lines or its lot, serial and
// position dialogs may be: what its column holds (decimal(18,4): fourteen
// whole digits). A larger quantity would be refused by the database when
// the document is stored, or shown by the program in exponent form, so it
// is refused where it is typed, with one message.

#include "platform/vb/decimal.h"

#include <QString>

namespace cantidad_maxima {

// The message of a quantity beyond what its column holds.
QString MensajeExcedida();
// Whether a quantity, as the one reading of a typed number reads it, fits
// its column once rounded to the column's four decimals.
bool CabeEnColumna(const vb::Decimal& cantidad);

} // namespace cantidad_maxima
