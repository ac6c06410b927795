#pragma once
// The program's wiring: the lower libraries reach the higher ones (the
// connection dialog, the shared routines, the lookup service) through hooks
// that are set here, once, before the start-up routine runs.

// Installs every hook.
void InstalaServiciosPrograma();

// The program from start to end: the load-guide window opens maximised, runs
// the start-up routine on the process command line as it loads, and ends the
// program when it closes.
int EjecutaPrograma();
