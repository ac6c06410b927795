#pragma once
// The launcher of the suite's other programs and web pages: a window jumps
// to a sibling module by handing MenuExes a target such as "shell:" + the
// program's name. The started program gets the current connection and user
// through the parameter string on its command line (the suite's programs
// read the application password from there).

#include <QString>
#include <QtGlobal>
#include <functional>

// Starts the target. ParametroAdicional reaches the program as
// "@ParametroAdicional" (the text after its first blank when it holds one;
// the caller's variable changes too). Resultado gets the started program's
// process id, or 1 when a page or the browser was opened; it keeps the
// caller's value when nothing started. A target naming the local web
// application has its host replaced in the caller's Texto.
void MenuExes(QString& Texto, QString& ParametroAdicional, qint32& Resultado);

// The routine that opens a web address for the launcher (the shared one,
// which tells the operator about failures, once the program installs it; the
// desktop's default browser until then). Returns the one installed before.
using AbridorURL = std::function<void(const QString& url)>;
AbridorURL EstableceAbridorURL(AbridorURL abridor);
