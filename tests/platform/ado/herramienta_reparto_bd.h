#pragma once
// The tool reparto-bd run as the operator runs it.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

inline QString RutaRepartoBd()
{
    // Built beside the tests: build/tools/reparto-bd/reparto-bd.
    return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("../../tools/reparto-bd/reparto-bd")));
}

struct Salida {
    int codigo = -1;
    QString salida;
    QString errores;
};

// Runs the tool (`programa`, the build's one when empty) with `entrada` on
// its standard input, in this process's environment or the one given. A
// program that does not start, or has not ended within `esperaMs`, is a
// failure of the test that says so (code -1, the reason in `errores`): a
// tool still running is killed, never taken for one that ended well.
inline Salida CorreRepartoBd(const QStringList& argumentos, const QString& entrada = {},
                             const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment(),
                             const QString& programa = {}, int esperaMs = 60000)
{
    const QString ruta = programa.isEmpty() ? RutaRepartoBd() : programa;
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(ruta, argumentos);
    if (!p.waitForStarted(10000)) {
        Salida fallida;
        fallida.errores = QStringLiteral("%1 no arranco: %2").arg(ruta, p.errorString());
        ADD_FAILURE() << fallida.errores.toStdString();
        return fallida;
    }
    p.write(entrada.toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(esperaMs)) {
        p.kill();
        p.waitForFinished();
        Salida vencida{-1, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
        vencida.errores = QStringLiteral("%1 %2 no termino en %3 ms: se lo detuvo.\n")
                              .arg(ruta, argumentos.join(QLatin1Char(' ')))
                              .arg(esperaMs)
                          + vencida.errores;
        ADD_FAILURE() << vencida.errores.toStdString();
        return vencida;
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
