#pragma once
// The one reading of an amount the operator types on the payment tab (the
// quick amount box and the amount cells of the payment grid). The amount
// check, the row check at acceptance, the collected total and the change
// all read it here, so that a text is either one amount for all of them or
// no amount for any.

#include "platform/vb/moneda.h"

#include <QString>
#include <optional>

namespace totales_pago {

// A typed number as every box reads it, kept at the configured decimals as
// its row shows it ("1209,995" is 1210,00, "0,004" is 0); an empty text
// reads 0, a text that is no amount reads as nothing.
std::optional<vb::Moneda> LeeImporte(const QString& texto);

// What a payment cell collects: its amount, 0 when it holds none.
vb::Moneda ImporteCobrado(const QString& texto);

// The text is empty or an amount of 0: nothing to collect, nothing to refuse.
bool SinImporte(const QString& texto);

// The text is an amount other than 0.
bool ConImporte(const QString& texto);

} // namespace totales_pago
