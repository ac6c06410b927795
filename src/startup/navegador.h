#pragma once
// Starting other programs and the web browser. Every start goes through one
// replaceable starter (programs with an argument list, never a shell line),
// so that tests can record what would have run.
//
// "Edge" on this system is the first browser of the workstation setting
// "Navegador" (tb417mw.ini, section "VexaGestion": names looked up on the PATH
// or full paths, separated by commas) that can be found; without one, web
// pages open in the desktop's default browser.

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Arrancador {
public:
    virtual ~Arrancador() = default;
    // Starts `programa` with `argumentos` without waiting for it; true when
    // it started, with its process id in `pid`.
    virtual bool Inicia(const QString& programa, const QStringList& argumentos, qint64* pid) = 0;
    // Opens a web address in the desktop's default browser.
    virtual bool AbreURL(const QString& url) = 0;
};

// The starter in force (QProcess and the desktop services unless another was
// installed).
Arrancador& arrancador();
// Installs a starter (not owned; nullptr puts back the default one) and
// returns the one in force before.
Arrancador* EstableceArrancador(Arrancador* nuevo);

// The browser list used when the setting is missing.
inline constexpr const char* kNavegadoresPorDefecto =
    "microsoft-edge,microsoft-edge-stable,chromium,google-chrome";

// Full path of the first browser of the "Navegador" setting that exists and
// can be run; empty when there is none.
QString RutaEdge();

// Starts the browser with the text after "msedge " as its arguments (split
// like a command line; none when the text is just "msedge"). Without a
// browser of the setting, the page of an "--app=" argument opens in the
// desktop's default browser. True when something was started.
bool AbrirEdge(const QString& Texto);
