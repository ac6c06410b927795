#pragma once
// Conversions shared by the steps of Totalizar.

#include "platform/vb/moneda.h"

#include <QString>

namespace totalizar {

// The amount at the configured number of decimals (through FmtMoneda, as
// the document shows it), read back as an amount.
vb::Moneda ADecimalesConfig(vb::Moneda importe);
// The same at `decimales` (a FmtMoneda decimals code).
vb::Moneda ADecimales(vb::Moneda importe, int decimales);
// A single-precision rate as text ("10,5"), then at the configured decimals.
QString AlicuotaADecimalesConfig(float alicuota);
// A single-precision number written as text with its own seven digits.
QString TextoSimple(float valor);

} // namespace totalizar
