// The payment tab: the grid's layout, the default cash row and the change
// or shortfall caption.
#include "totals/frm_mv_ventas_totales.h"

void FrmMvVentasTotales::InicializaGrids() {}
void FrmMvVentasTotales::MediosPagoDefault() {}
void FrmMvVentasTotales::MuestraVuelto() {}
