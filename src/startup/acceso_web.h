#pragma once
// Sign-on to the suite's web back end, VexaCore: from an Edge command line
// naming a module's direct sign-on address, ask the back end for a one-time
// ticket with the current connection and application user, then open the
// back end's ticket page in the browser's app mode.
//
// The credentials travel only in the body of an https POST, and only to the
// back end configured for the workstation (tb417mw.ini, section
// "VexaGestion", key "ServidorVexaCore", e.g. "https://vexacore:8443"); no
// message, address or log carries them.

#include <QString>

// The configured back-end address, trimmed, without a trailing "/".
QString ServidorVexaCore();

// Extra certificate authorities (a PEM file) trusted for the back end, for a
// back end with a private certificate; empty: the system's store only.
void EstableceCertificadosVexaCore(const QString& archivoPem);

// The entry: Texto is an Edge command such as "msedge --app=" + address.
// False when it holds no direct sign-on address (the caller then starts the
// browser itself); true otherwise, whether the page opened or a message was
// shown (when MostrarMensajes).
bool AbrirModuloWeb(const QString& Texto, bool MostrarMensajes);

// Checks the values, asks for the ticket and opens the page; true when the
// browser was started. Mensaje tells why not.
bool AbrirConTicket(const QString& serverBaseUrl, const QString& modulo,
                    const QString& servidor, const QString& baseDatos,
                    const QString& usuarioSql, const QString& passwordSql,
                    const QString& usuarioSistema, const QString& passwordSistema,
                    const QString& nombreSesion, QString& Mensaje);

// The ticket request; the ticket, or empty with Mensaje set.
QString SolicitarTicket(const QString& serverBaseUrl, const QString& modulo,
                        const QString& servidor, const QString& baseDatos,
                        const QString& usuarioSql, const QString& passwordSql,
                        const QString& usuarioSistema, const QString& passwordSistema,
                        const QString& nombreSesion, QString& Mensaje);

// The operator's message for a refused request (no password in it).
QString MensajeErrorTicket(int status, const QString& urlLlamada, const QString& serverBaseUrl,
                           const QString& modulo, const QString& servidor,
                           const QString& baseDatos, const QString& usuarioSistema,
                           const QString& respuesta);

// Opens the page in the browser's app mode; returns a shell-style code:
// above 32 when the browser started.
int AbrirEdgeApp(const QString& pagina);

// Percent-encoding of a form value or address part: letters, digits and
// "-._~" stay, the blank is "%20", everything else its UTF-8 bytes.
QString CodificarURL(const QString& texto);

// The address after "--app=" (quoted or up to the next blank); its base
// (scheme, "://", host and port); its module (the path without its leading
// "/", query and fragment). Empty when not found.
QString ExtraerUrlApp(const QString& texto);
QString ObtenerBaseUrl(const QString& url);
QString ObtenerModulo(const QString& url);
