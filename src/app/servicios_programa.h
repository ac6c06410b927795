#pragma once
// The program's wiring: the lower libraries reach the higher ones (the
// connection dialog, the shared routines, the lookup service) through hooks
// that are set here, once, before the start-up routine runs.

// Starts opening, on a thread of its own, the embedded database the command
// line's parameter string names (`argv` as main() gets it), so that reading
// its schema overlaps Qt's own start and the window's build. Needs no
// application object: it is meant to run before there is one.
void PreabreBaseDeLaLinea(int argc, char* argv[]);

// Installs every hook.
void InstalaServiciosPrograma();

// The program from start to end: the load-guide window opens maximised, runs
// the start-up routine on the process command line as it loads, and ends the
// program when it closes.
int EjecutaPrograma();
