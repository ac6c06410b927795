// The totals window's recomputation of its figures and its two percentage
// helpers.
#include "totals/frm_mv_ventas_totales.h"

vb::Moneda FrmMvVentasTotales::ImportePorcentajeDto(vb::Moneda Importe, double PorcDto) const
{
    if (PorcDto == 0 || Importe == vb::Moneda())
        return vb::Moneda();
    return vb::Moneda::fromDouble(Importe.toDouble() * PorcDto / 100);
}

vb::Moneda FrmMvVentasTotales::ImporteMenosPorcDto(vb::Moneda Importe, double PorcDto) const
{
    if (PorcDto == 0 || Importe == vb::Moneda())
        return Importe;
    return Importe - ImportePorcentajeDto(Importe, PorcDto);
}

void FrmMvVentasTotales::CalcularTotales(bool, bool) {}
