#pragma once
// Golden files: the bytes of a file, and those of an expected file kept beside
// a test (a missing expected file fails the test; it is never made by it).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline QByteArray LeeBytes(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray BytesEsperados(const QString& carpeta, const char* nombre)
{
    const QByteArray b = LeeBytes(carpeta + QLatin1Char('/') + QLatin1String(nombre));
    EXPECT_FALSE(b.isEmpty()) << "falta el archivo esperado " << nombre;
    return b;
}
