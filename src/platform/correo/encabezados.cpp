#include "platform/correo/encabezados.h"

namespace encabezados {

namespace {

constexpr int kLineaMaxima = 78;

} // namespace

QList<QByteArray> Caracteres(const QString& texto)
{
    QList<QByteArray> caracteres;
    for (const char c : texto.toUtf8()) {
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
        if (!actual.isEmpty() && actual.size() + c.size() > kBytesPorPalabra) {
            palabras << actual;
            actual.clear();
        }
        actual += c;
    }
    if (!actual.isEmpty() || palabras.isEmpty())
        palabras << actual;
    QByteArray r;
    for (const QByteArray& p : palabras) {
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
    bool llano = cabeza.size() + utf8.size() <= kLineaMaxima && !utf8.contains("=?");
    for (const char c : utf8)
        if (uchar(c) < 0x20 || uchar(c) > 0x7E)
            llano = false;
    return cabeza + (llano ? utf8 : PalabrasCodificadas(texto));
}

} // namespace encabezados
