#pragma once
// How a file goes out as a mail attachment: its kind (the MIME type), told
// by the content where the content says it for certain (PDF, the Office
// Open XML files, ZIP, PNG, JPEG, GIF, RTF) and else by the extension; the
// name it goes out with, whose extension names that kind; and the headers
// that carry the name as the mail standards write it: RFC 2231's filename*
// for today's readers, RFC 2047's encoded name= for older ones, ASCII only
// and folded into short lines.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace adjuntos {

struct Tipo {
    QByteArray mime;          // "application/pdf"; "application/octet-stream" when unknown
    QStringList extensiones;  // the kind's extensions, lower case, the usual one first
    bool porContenido = false;  // told by the file's own bytes
};

// The kind of the file at `ruta`. A text kind (HTML, plain text, CSV, CSS,
// XML) carries its charset when the bytes are not plain ASCII: UTF-8 when
// they read as UTF-8, else Windows-1252 (the system's code page).
Tipo TipoDe(const QString& ruta);

// The file's name as the attachment goes out: its own, with the extension of
// its kind when the content tells a kind that its extension does not name
// ("C001.XLS" holding an XLSX workbook goes as "C001.XLSX"; the letter case
// of the extension is kept). The file itself is not renamed.
QString NombreParaEnviar(const QString& ruta);

// The Content-Type value: the type and the name= parameter.
QByteArray ContentType(const QByteArray& mime, const QString& nombre);

// The whole Content-Disposition header line: "attachment" and the name.
QByteArray ContentDisposition(const QString& nombre);

} // namespace adjuntos
