// The perceptions of a sale recomputed after a discount, and the purchase's
// perceptions by province.
#include "totals/frm_mv_ventas_totales.h"

void FrmMvVentasTotales::RecalculaPercepcion(bool) {}
void FrmMvVentasTotales::CmdCargaPercepciones_Click() {}
