#pragma once
// What may stand in a line of the network protocols (FTP commands, SMTP
// envelope and mail headers, HTTP request and header lines): no control
// character. A CR or LF would end the line and let the rest run as a command
// or header of its own; NUL and the other control characters cut or garble
// it at the server. Everything else passes, accents, right-to-left text and
// emoji included (each protocol carries them as UTF-8 or encoded).

#include <QChar>
#include <QString>

namespace protocolo {

// A control character: C0 (NUL to US, TAB, CR and LF among them), DEL or C1.
bool EsDeControl(QChar c);

// Why `texto` may not go into a protocol line as `campo` ("el asunto"):
// the field and which control characters it holds, never the text itself
// (it may be a password). Empty when it may go.
QString Rechazo(const QString& campo, const QString& texto);

// The text for a message that names it: each control character as its name
// between brackets ("[CR]", "[LF]", "[NUL]", "[U+001B]"), so that a line
// break in a name does not pass for the end of the message's line.
QString Visible(const QString& texto);

} // namespace protocolo
