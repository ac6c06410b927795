#pragma once
// The totals window's recomputation, shared by its files: amounts read and
// shown, and the discount steps.

#include "platform/vb/moneda.h"

#include <QString>

class FrmMvVentasTotales;

namespace totales_calculo {

// A box's or payment cell's text as an amount, read as every box reads a
// typed number (vb::LeeImporteTecleado): 0 when it holds none, empty or not
// written as a number. Stored values (settings, columns) are not read here.
vb::Moneda Lee(const QString& texto);
// An amount with the configured decimals, no thousands separators.
QString Muestra(vb::Moneda importe);
// `porcentaje` percent of `importe`, rounded to four decimals.
vb::Moneda PorcentajeDe(vb::Moneda importe, double porcentaje);
// A percentage as its field shows it: its value with the configured
// decimals, or with up to four when it has more.
QString FormaPorcentual(double porcentaje);
// A number as a box shows it to read back the same: its digits (up to 15
// significant), the workstation's decimal separator, never an exponent.
QString TextoNumero(double valor);

// For purchases with "UsaMultiplesDescuentosCompras": up to five discounts,
// each on what the earlier ones left, from the saved initial amounts.
void CascadaDescuentos(FrmMvVentasTotales& v);
// The per-section discounts from the saved partial and section subtotals;
// with a differential rate, slot 1's VAT from the sections' discounted VAT.
void DescuentosPorSolapa(FrmMvVentasTotales& v);

} // namespace totales_calculo
