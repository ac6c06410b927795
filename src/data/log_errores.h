#pragma once
// The error log QZERR.LOG: one line per answered error dialog, appended in
// Windows-1252 with CR LF, never truncated.

#include <QDateTime>
#include <QString>

namespace log_errores {

// The two error dialogs differ in the title ending, the answer label, the
// word for Yes and the folder of the log.
enum class Dialogo {
    Datos,  // TratamientoErrores of the data-access class
    Global, // TratamientoErroresGlobal
};

inline constexpr long kBotonesPorDefecto = 18; // Abort, Retry, Ignore + critical icon

// "Ha ocurrido el Siguiente Error (" + number + ") " + trimmed description.
QString TextoError(long numero, const QString& descripcion);

// " Aviso al operador!!! - 5 " (data layer) or " Aviso al operador!!! - 2 ".
QString FinTitulo(Dialogo dialogo);

// The word written for a message-box answer ("Reintentar", "Ignorar"...);
// empty for OK and unknown answers.
QString PalabraRespuesta(int respuesta, Dialogo dialogo);

// One log line, without its line end: "MM-DD-YYYY HH:MM:SS Rutina: " + routine
// part + " Mensaje " + message + label + answer word. `parteRutina` is
// " - " + routine, or empty when the caller named none.
QString LineaLogErrores(const QDateTime& momento, const QString& parteRutina,
                        const QString& mensaje, int respuesta, Dialogo dialogo);

// Appends one line (plus CR LF) to the log at `ruta`; false when it could not.
bool AgregaLinea(const QString& ruta, const QString& linea);

// Log of the program-wide dialog: the folder named by the environment
// variable REPARTO_TEMP when set, else the private temporary folder.
QString RutaLogGlobal();
// Default log of the data layer: the program folder.
QString RutaLogDatos();

} // namespace log_errores
