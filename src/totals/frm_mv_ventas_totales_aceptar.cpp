// The accept command: the next step of this window; until it lands it does
// nothing.
#include "totals/frm_mv_ventas_totales.h"

void FrmMvVentasTotales::CmdAceptar_Click() {}
