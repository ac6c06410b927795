#pragma once
// The statistics database (gDBQZ): opened at start-up on the main server,
// it gives the command time-out gTimeOut.

#include <QString>

// The statistics database's name, login and password come from
// tb417mw.ini, section "BaseEstadisticas", keys "Nombre" and "Password";
// both default to "RB_CONTADURIAXY".
QString NombreBaseEstadisticas();
QString ClaveBaseEstadisticas();

// Opens gDBQZ and sets gTimeOut from its "TimeOut" setting (45 when the
// database cannot be reached or the setting is 0; a missing setting is
// stored as 0). Passes over every failure.
void VerificaConexionQZ();
