// The accept command and the F5 lookup of the box being edited: the first
// is the next step of this window; until it lands they do nothing.
#include "totals/frm_mv_ventas_totales.h"

void FrmMvVentasTotales::CmdAceptar_Click() {}
void FrmMvVentasTotales::CmdConsultar() {}
