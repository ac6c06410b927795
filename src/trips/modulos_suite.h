#pragma once
// The suite's programs that the trip list hands a document to, started by
// the launcher as "shell:" + the name from the program folder.

#include <QString>

// The sales module: changes an order or makes a delivery note from it.
inline const QString kProgramaVentas = QStringLiteral("ventas");
// The cancellation module: annuls a document.
inline const QString kProgramaAnulaciones = QStringLiteral("anulaciones");
