#pragma once
// Header texts as the mail standards want them: ASCII only, in lines of at
// most 78 characters (RFC 5322). A text that cannot go as it is goes as
// RFC 2047 encoded words of UTF-8, each at most 75 characters and each
// holding whole characters (never part of a UTF-8 sequence), so that each
// decodes alone; one word a line, joined by a folding line end (the blank
// between two encoded words is not part of the decoded text).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace encabezados {

// The UTF-8 of a text, one piece per character.
QList<QByteArray> Caracteres(const QString& texto);

// The encoded words of a text, folded: the first one fits after a header
// name of up to 8 characters ("Subject: ", "name=\"") on its line.
QByteArray PalabrasCodificadas(const QString& texto);

// The whole Subject header line: the text as it is when it is printable
// ASCII, holds no "=?" (which readers would decode as an encoded word into
// another text) and fits on one line; else its encoded words.
QByteArray Asunto(const QString& texto);

// An address as headers and the envelope carry it without SMTPUTF8: an
// internationalised domain in its ASCII form (IDNA, "xn--..."), the rest
// as it stands; empty when the domain has no ASCII form.
QString DireccionAscii(const QString& direccion);

// A list of addresses as a header's value (To): separated by ", ", a line
// end and a blank before an address that would make its line longer than
// 78 characters. `cabeza`: the header's name and colon.
QByteArray ListaDeDirecciones(const QStringList& direcciones, const QByteArray& cabeza);

// A mailbox as a header names it (Reply-To): an address alone, or a display
// name and the address between "<" and ">" ("Ventas <ventas@example.com>",
// the name maybe between double quotes).
struct Buzon {
    QString nombre;
    QString direccion;
    bool valido = false;  // false: a "<" or ">" out of that place
};
Buzon LeeBuzon(const QString& texto);

// The mailbox's header value: the address alone when there is no name; else
// the name as the reader must show it (as it is when it is plain words of
// printable ASCII, between double quotes when it holds other signs, as
// encoded words when it holds other characters or "=?", which readers would
// decode into another text), then the address between "<" and ">"; the
// address's domain in ASCII (DireccionAscii).
// `cabeza`: the header's name and colon, for the line lengths.
QByteArray EscribeBuzon(const Buzon& buzon, const QByteArray& cabeza);

} // namespace encabezados
