#pragma once
// The program's wiring: the lower libraries reach the higher ones (the
// connection dialog, the shared routines, the lookup service) through hooks
// that are set here, once, before the start-up routine runs.

// Installs every hook.
void InstalaServiciosPrograma();
