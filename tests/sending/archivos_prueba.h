#pragma once
// A test's files, written and read whole: what a transfer is given and what
// it left.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

inline void Escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

// The file's bytes; "(no existe)" when it cannot be read.
inline QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}
