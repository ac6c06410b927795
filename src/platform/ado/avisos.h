#pragma once
// What the embedded database tells the program above it while a statement
// runs, through hooks that the data layer sets: a wait for another program's
// write lock (so the window can say it waits, and keep painting), and a
// database file found damaged (so the operator is told once what to do).
// With no hook set nothing is told; the failure is raised all the same.

#include <QString>
#include <QtGlobal>
#include <functional>

namespace ado {

// One moment of a wait for a lock another connection holds. The first call
// of a wait comes once it has lasted a moment; then about every tenth of a
// second; a last one with `terminada` when the wait is over, the lock taken
// (`agotada` false) or the time given up (`agotada` true). `esperadoMs` is
// what the action under way has waited so far (see AccionEnCurso).
struct EsperaBloqueo {
    long esperadoMs = 0;
    long maximoMs = 0;
    bool terminada = false;
    bool agotada = false;
};
using AvisoEspera = std::function<void(const EsperaBloqueo&)>;

// An action of the program: what it does between two moments it waits for
// the operator (its event loop about to sleep: idle, or a message box or
// dialog on screen). A connection's waits for locks within one action share
// one time-out, the connection's command time-out: once it is spent, a lock
// not free at once fails at once, so an action that meets a lock in several
// statements (its own, a retry, the log of its failure) waits once in all.
// The number of the action under way; the application's event loop ends an
// action by itself, and so does every message box (vb::MsgBox).
quint64 AccionEnCurso();
// Ends the action under way: the program waits for the operator (also for
// a stand-in of a dialog that has no event loop, in tests).
void TerminaAccion();
// Sets the hook; returns the one it replaces.
AvisoEspera EstableceAvisoEspera(AvisoEspera aviso);
void AvisaEspera(const EsperaBloqueo& espera);

// A database file whose pages do not read back as written: its path and
// the engine's own words.
using AvisoBaseDanada = std::function<void(const QString& ruta, const QString& mensaje)>;
AvisoBaseDanada EstableceAvisoBaseDanada(AvisoBaseDanada aviso);
void AvisaBaseDanada(const QString& ruta, const QString& mensaje);

} // namespace ado
