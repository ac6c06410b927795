// Card instalments: whether the account's plans call for the instalment
// window, and what an accepted window hands back to the payment row.
#include "totals/frm_mv_ventas_totales.h"

void FrmMvVentasTotales::VerCuotas(QString& pCuenta, qint16& Cuotas, vb::Moneda& ImporteTJT,
                                   vb::Moneda& ImporteRecargoTJT, vb::Moneda& SaldoPagar, QString& lSocio,
                                   QString& lCupon, QString& lAutorizo)
{
    Q_UNUSED(pCuenta);
    Q_UNUSED(Cuotas);
    Q_UNUSED(ImporteTJT);
    Q_UNUSED(ImporteRecargoTJT);
    Q_UNUSED(SaldoPagar);
    Q_UNUSED(lSocio);
    Q_UNUSED(lCupon);
    Q_UNUSED(lAutorizo);
}
