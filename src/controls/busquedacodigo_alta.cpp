// The code-search box's quick add.

#include "controls/busquedacodigo.h"

bool BusquedaCodigo::AltaDisponible() { return false; }

void BusquedaCodigo::imgMas_Click() {}
