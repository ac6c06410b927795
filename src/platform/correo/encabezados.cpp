/*
 * Turns subjects, address lists and mailboxes into mail header text folded into short lines, and
 * reads a typed mailbox back into name and address. Text that cannot stand as plain ASCII goes
 * through Caracteres, which keeps each character's bytes together, and then PalabrasCodificadas,
 * which makes RFC 2047 words of them. EscribeBuzon picks the form of the name and gets the domain
 * from DireccionAscii. No state is kept between calls.
 */
#include "platform/correo/encabezados.h"

#include <QUrl>

#include <cctype>

namespace encabezados {

namespace {

constexpr int kLineaMaxima = 78;

} // namespace

QList<QByteArray> Caracteres(const QString& texto)
{
    QList<QByteArray> caracteres;
    for (const char c : texto.toUtf8()) {
        // A byte of the form 10xxxxxx continues the character before it, so "ñ" (C3 B1) comes out
        // as one item of two bytes.
        if ((uchar(c) & 0xC0) == 0x80 && !caracteres.isEmpty())
            caracteres.last().append(c);
        else
            caracteres.append(QByteArray(1, c));
    }
    return caracteres;
}

QByteArray PalabrasCodificadas(const QString& texto)
{
    // 42 bytes are 56 characters of base64: a word of 68 characters.
    constexpr int kBytesPorPalabra = 42;
    QList<QByteArray> palabras;
    QByteArray actual;
    for (const QByteArray& c : Caracteres(texto)) {
        // The cut falls before a character that does not fit, since each encoded word must decode
        // by itself: with 41 bytes held, a two-byte "ñ" opens the next word.
        if (!actual.isEmpty() && actual.size() + c.size() > kBytesPorPalabra) {
            palabras << actual;
            actual.clear();
        }
        actual += c;
    }
    // Empty text still yields one word, with nothing between its marks.
    if (!actual.isEmpty() || palabras.isEmpty())
        palabras << actual;
    QByteArray r;
    for (const QByteArray& p : palabras) {
        // Readers drop the white space between adjacent encoded words, so the fold adds no blank
        // to the decoded text.
        if (!r.isEmpty())
            r += "\r\n ";
        r += "=?UTF-8?B?" + p.toBase64() + "?=";
    }
    return r;
}

QByteArray Asunto(const QString& texto)
{
    const QByteArray cabeza = "Subject: ";
    const QByteArray utf8 = texto.toUtf8();
    // Plain text may take 69 bytes after the 9 of the header name. Longer ASCII is encoded too,
    // because the words are what allows folding; a first word of 68 still fits, at 77.
    bool llano = cabeza.size() + utf8.size() <= kLineaMaxima && !utf8.contains("=?");
    for (const char c : utf8)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            llano = false;
    return cabeza + (llano ? utf8 : PalabrasCodificadas(texto));
}

namespace {

// Printable ASCII without "=?": a text a reader takes as it is.
bool Llano(const QByteArray& utf8)
{
    for (const char c : utf8)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            return false;
    return !utf8.contains("=?");
}

// Words of RFC 5322's atoms (letters, digits and the signs an atom may
// hold) separated by single blanks: a display name that needs no quotes.
bool Atomos(const QByteArray& texto)
{
    static const QByteArray signos = "!#$%&'*+-/=?^_`{|}~";
    if (texto.isEmpty() || texto.startsWith(' ') || texto.endsWith(' ') || texto.contains("  "))
        return false;
    for (const char c : texto)
        if (!(std::isalnum(uchar(c)) || c == ' ' || signos.contains(c)))
            return false;
    return true;
}

} // namespace

QString DireccionAscii(const QString& direccion)
{
    const qsizetype arroba = direccion.lastIndexOf(QLatin1Char('@'));
    const QString dominio = arroba < 0 ? QString() : direccion.mid(arroba + 1);
    bool ascii = true;
    for (const QChar c : dominio)
        ascii = ascii && c.unicode() < 0x80;
    // Without an @ the domain is empty and the text comes back unchanged. The part before the @ is
    // never converted, even when it is not ASCII.
    if (ascii)
        return direccion;
    const QByteArray ace = QUrl::toAce(dominio);
    if (ace.isEmpty())
        return QString();
    return direccion.left(arroba + 1) + QString::fromLatin1(ace);
}

QByteArray ListaDeDirecciones(const QStringList& direcciones, const QByteArray& cabeza)
{
    QByteArray r;
    qsizetype linea = cabeza.size() + 1;  // the name, the colon and a blank
    for (qsizetype i = 0; i < direcciones.size(); ++i) {
        const QByteArray direccion = direcciones[i].toUtf8();
        // The address, and the comma after it unless it is the last.
        const qsizetype ocupa = direccion.size() + (i + 1 < direcciones.size() ? 1 : 0);
        if (!r.isEmpty()) {
            r += ',';
            ++linea;
            // Counts the blank, the address and its comma. After "To:" (4 with its blank), two
            // addresses of 40 reach 45 with the comma, and 45 + 1 + 40 = 86 folds.
            if (linea + 1 + ocupa > kLineaMaxima) {
                r += "\r\n";
                linea = 0;
            }
            r += ' ';
            ++linea;
        }
        r += direccion;
        linea += direccion.size();
    }
    return r;
}

Buzon LeeBuzon(const QString& texto)
{
    Buzon b;
    const QString t = texto.trimmed();
    const qsizetype abre = t.lastIndexOf(QLatin1Char('<'));
    if (t.endsWith(QLatin1Char('>')) && abre >= 0) {
        b.direccion = t.mid(abre + 1, t.size() - abre - 2).trimmed();
        QString nombre = t.left(abre).trimmed();
        if (nombre.size() >= 2 && nombre.startsWith(QLatin1Char('"')) && nombre.endsWith(QLatin1Char('"'))) {
            const QString entre = nombre.mid(1, nombre.size() - 2);
            nombre.clear();
            for (qsizetype i = 0; i < entre.size(); ++i)
                nombre += entre[i] == QLatin1Char('\\') && i + 1 < entre.size() ? entre[++i] : entre[i];
        }
        b.nombre = nombre;
    } else {
        b.direccion = t;
    }
    b.valido = !b.direccion.contains(QLatin1Char('<')) && !b.direccion.contains(QLatin1Char('>'));
    return b;
}

QByteArray EscribeBuzon(const Buzon& buzon, const QByteArray& cabeza)
{
    const QString ascii = DireccionAscii(buzon.direccion);
    // An empty result means the domain could not be converted, and the address then goes as it was
    // given.
    const QByteArray direccion = (ascii.isEmpty() ? buzon.direccion : ascii).toUtf8();
    if (buzon.nombre.isEmpty())
        return direccion;
    const QByteArray nombre = buzon.nombre.toUtf8();
    QByteArray escrito;
    // This test comes first because encoded words are not decoded inside quotes.
    if (!Llano(nombre)) {
        escrito = PalabrasCodificadas(buzon.nombre);
    } else if (Atomos(nombre)) {
        escrito = nombre;
    } else {
        escrito = "\"";
        for (const char c : nombre) {
            if (c == '"' || c == '\\')
                escrito += '\\';
            escrito += c;
        }
        escrito += '"';
    }
    // The address on a line of its own when it would make this one long.
    const qsizetype ultima = escrito.lastIndexOf('\n');
    const qsizetype largo = (ultima < 0 ? cabeza.size() + 1 + escrito.size() : escrito.size() - ultima - 1)
                            + direccion.size() + 3;
    return escrito + (largo > kLineaMaxima ? "\r\n <" : " <") + direccion + ">";
}

} // namespace encabezados
