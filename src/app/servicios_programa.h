#pragma once
// The program's wiring: the lower libraries reach the higher ones (the
// connection dialog, the shared routines, the lookup service) through hooks
// that are set here, once, before the start-up routine runs.

// Installs every hook.
void InstalaServiciosPrograma();

// The program from start to end: the start-up routine on the process command
// line, then the end-of-program clean-up. The load-guide window will run in
// between; until it exists the program ends as soon as the user is in.
int EjecutaPrograma();
