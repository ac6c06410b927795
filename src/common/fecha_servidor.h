#pragma once
// The current date and time as the database server sees it: the date that
// reaches stored data and filters.

#include <QString>
#include <functional>

// Where the server date takes the two start-up values its fall-back depends
// on. The start-up code points them at the preloaded "UTILIZARFECHADIA"
// switch and at the setting "FECHAOPERHASTA" of group "DATOS"; unset, the
// switch reads off.
struct FuentesFechaServidor {
    std::function<bool()> utilizarFechaDia;
    std::function<QString()> fechaOperHasta;
};
FuentesFechaServidor& fuentesFechaServidor();

// The server's date and time to the whole second, as a VB date serial. When
// the server gives none (no row, or the query failed), the configured
// operative date when the switch is on and the setting holds a date,
// otherwise the workstation's clock. Never raises.
double FechaServidor();
