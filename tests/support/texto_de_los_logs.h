#pragma once
// What the error logs hold now: the data log's text, then the global log's,
// as read back from their files (a missing file adds nothing).

#include "data/log_errores.h"

#include <QFile>
#include <QString>

inline QString TextoDeLosLogs()
{
    QString texto;
    for (const QString& ruta : {log_errores::RutaLogDatos(), log_errores::RutaLogGlobal()}) {
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly))
            texto += QString::fromLatin1(f.readAll());
    }
    return texto;
}
