#pragma once
// Start-up state: set once by the start-up routine, read by the rest of the
// program (the data layer included, which is why it lives at this level).
// Also the small timing and status helpers that several routines share.

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Workstation key: upper-case computer name, "|", upper-case Windows user name.
extern QString gClaveEstacion;
// Application user and password (not the database login).
extern QString gUsuarioLogeado;
extern QString gPasswordUsuario;
extern QString gParametroAdicional;
extern QString gMenu;
extern QString gCaja;
extern double gFlatToolbars;
// Connection text handed to the report runs.
extern QString gConexionReportes;
// Command time-out of the main connection, in seconds.
extern qint16 gTimeOut;
extern qint32 gColorLetra;
extern qint32 gColorFondo;

// Puts every start-up variable back to its value at program start
// (texts empty, numbers 0, black text on white).
void RestableceEstadoInicio();

// Seconds since midnight, in single precision (the clock of the trace readings).
float SegundosDesdeMedianoche();

// Seconds elapsed since an earlier SegundosDesdeMedianoche() reading; a
// reading taken before midnight counts across it. Below 0.01 gives 0.
float TiempoTranscurrido(float Inicio);
// The same against a given current reading.
float TiempoTranscurrido(float Inicio, float Ahora);

// Timing trace hook: takes a label, a clock reading and a detail, and does
// nothing with them.
void RegistraTraza(const QString& Etiqueta, float Inicio, const QString& Detalle = {});

// Shows a status text on the suite's splash window ("frmsplash") or main
// window ("frmmdi") when one of them is loaded; pumps window messages when
// Refrescar is true. Every failure is ignored.
void MuestraLeyendaEstado(const QString& Texto, bool Refrescar);

// Toolbar style number for a theme number: 0->1, 2->3, 3->4, 4->5, else 2.
qint16 EstiloBarraSegunTema(qint16 Tema);

// The running program's file name without its extension.
QString NombrePrograma();
// Whether the running program is one of `programas` (executable names
// without extension, any case).
bool CorreEnPrograma(const QStringList& programas);
