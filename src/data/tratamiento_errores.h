#pragma once
// The program-wide error dialog: shows the error, asks the operator, logs the
// answer to QZERR.LOG in the temporary folder and returns it (4 retry, 5 go
// on, anything else leave). The data layer has its twin,
// DB_Dll::TratamientoErrores.

#include "data/log_errores.h"
#include "platform/vb/error.h"

#include <QString>
#include <QtGlobal>
#include <optional>

// `Botones` is the message-box style (18 when not given); `rutina` the
// calling routine's name (empty or not given: none). Error number 0 shows nothing and returns 0.
qint16 TratamientoErroresGlobal(const vb::ErrorVB& CodErr, std::optional<long> Botones = {},
                                std::optional<QString> rutina = {});

namespace log_errores {



// Shared by both error dialogs: shows the box and appends the log line.
// The program-wide dialog opens (and so creates) its log before asking.
qint16 Trata(const vb::ErrorVB& error, std::optional<long> botones,
             const std::optional<QString>& rutina, Dialogo dialogo, const QString& rutaLog);

// The line of a failure whose box leaves out the database's or the system's
// own words (a held lock, a full disk): its number and whole description,
// as the error dialog writes them, appended to the log at `rutaLog`. The
// data layer tells every such box to it (ado::fijaRegistroDePalabras).
void RegistraPalabrasDeLaBase(long numero, const QString& descripcion, const QString& rutaLog);

// A text with the values of its password keys ("Pwd=", "Password=") hidden,
// for anything shown or logged that may carry a connection string.
QString OcultaClaves(const QString& texto);

} // namespace log_errores
