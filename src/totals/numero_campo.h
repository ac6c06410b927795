#pragma once
// A number typed into a box of the totals and payment windows, as its field
// keeps it. The text is read as every box reads a typed number
// (vb::LeeNumeroTecleado), then taken at the decimals the field keeps: the
// field's check judges that value, the box is written to show it when it
// is left, and that value is what is summed, booked or handed back. A text
// whose value is 0 at those decimals is 0 for the check as well.

#include "platform/vb/moneda.h"
#include "platform/vb/numero_tecleado.h"

#include <QString>
#include <optional>

namespace totales_numero {

// The decimals a field keeps: an amount those the boxes show (the
// configured ones), a percentage, a rate or a quantity the four an amount
// holds.
enum class Decimales { Configurados, Cuatro };

// The value of a typed text at the field's decimals, a tie rounded as the
// boxes show it; empty when the text is no number or no amount holds it.
std::optional<vb::Moneda> Lee(const QString& texto, Decimales decimales, vb::FormaNumero forma = {});

// What the box shows for the value it keeps: the text as typed when it reads
// as exactly that value, else the value written as the field writes it
// (configured decimals, or up to four), which reads back the same.
QString Texto(const QString& tecleado, vb::Moneda valor, Decimales decimales);

// The most instalments a payment row carries.
inline constexpr qint64 kMaximoCuotas = 32767;

// A count of instalments: a whole number above 0 (no decimals, sign or
// anything else), at most what a payment row carries.
std::optional<qint64> LeeCuotas(const QString& texto);

} // namespace totales_numero
