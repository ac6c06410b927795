#pragma once
// Opening the embedded database reads its whole schema in, which the program
// would otherwise pay for after its window is built. The program starts it
// ahead, on a thread of its own, and the connection that opens the same file
// takes the open handle over.

#include <QString>

namespace ado {

// Starts opening the program folder's database `base` (as a connection to
// server SQLITE, database `base`, would) in the background. Does nothing
// when there is no such file or one is already being opened; a failure is
// left for the connection to meet and report.
void PreabreBaseEmbebida(const QString& base);

// Waits for, and closes, an open ahead that no connection took.
void DescartaPreapertura();

} // namespace ado
