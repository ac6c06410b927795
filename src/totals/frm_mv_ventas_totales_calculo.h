#pragma once
// The totals window's recomputation, shared by its files: amounts read and
// shown, and the discount steps.

#include "platform/vb/moneda.h"

#include <QString>

class FrmMvVentasTotales;

namespace totales_calculo {

// A field's or cell's text as an amount (workstation separators; 0 when not a number).
vb::Moneda Lee(const QString& texto);
// An amount with the configured decimals, no thousands separators.
QString Muestra(vb::Moneda importe);
// `porcentaje` percent of `importe`, rounded to four decimals.
vb::Moneda PorcentajeDe(vb::Moneda importe, double porcentaje);
// A percentage as its field shows it: its value with the configured decimals.
QString FormaPorcentual(double porcentaje);

// For purchases with "UsaMultiplesDescuentosCompras": up to five discounts,
// each on what the earlier ones left, from the saved initial amounts.
void CascadaDescuentos(FrmMvVentasTotales& v);
// The per-section discounts from the saved partial and section subtotals;
// with a differential rate, slot 1's VAT from the sections' discounted VAT.
void DescuentosPorSolapa(FrmMvVentasTotales& v);

} // namespace totales_calculo
