#pragma once
// A workstation played by a child process of the test program (see
// support/procesos_hijos.h): parent and child meet through files in a
// folder of the test, and the child answers every message with OK and
// writes it down.

#include "support/mensajes_guionados.h"
#include "support/procesos_hijos.h"
#include "platform/sql/traductor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <csignal>
#include <sqlite3.h>

namespace estacion_hija {

// Every message answered with OK and written down: what a workstation is
// told depends on what the others did.
class MensajesDeEstacion : public MensajesGuionados {
public:
    QStringList textos;

protected:
    int Responde(const QString& texto, int, const QString&) override
    {
        textos << texto;
        return vb::vbOK;
    }
};

// Whole or not at all: the other process waits for the name to exist and
// reads it at once, so the name must not show before the text is in it.
inline void Escribe(const QString& ruta, const QString& texto)
{
    QSaveFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(texto.toUtf8());
    ASSERT_TRUE(archivo.commit());
}

inline QString Lee(const QString& ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(archivo.readAll()) : QString();
}

// Waits for a file another process writes.
inline void EsperaArchivo(const QString& ruta, const char* que)
{
    for (int i = 0; !QFile::exists(ruta); ++i) {
        ASSERT_LT(i, 300000) << que;
        QThread::msleep(1);
    }
}

// How a child's command ended: killed or not, and how long it ran from the
// moment the parent began to wait (when not killed).
struct Corte {
    qint64 ms = 0;
    bool cortada = false;
};

// Waits for the child to write `hecho`; kills it `corte` ms after the wait
// began (negative: never) if it has not, and waits for its end.
inline Corte CortaA(QProcess& proceso, const QString& hecho, qint64 corte)
{
    Corte r;
    QElapsedTimer reloj;
    reloj.start();
    while (!QFile::exists(hecho) && (corte < 0 || reloj.elapsed() < corte))
        QThread::usleep(100);
    r.cortada = !QFile::exists(hecho);
    if (r.cortada)
        ::kill(pid_t(proceso.processId()), SIGKILL);
    r.ms = reloj.elapsed();
    EXPECT_TRUE(proceso.waitForFinished(120000));
    return r;
}

// Starts the current test again as a child, with `variable` set to `valor`.
inline std::unique_ptr<QProcess> Inicia(const char* variable, const QString& valor)
{
    auto proceso = IniciaHijoDeLaPrueba(variable, valor);
    EXPECT_TRUE(proceso->waitForStarted());
    return proceso;
}

// SQLite's own check of the file, with the functions and collation the
// schema names.
inline QString Integridad(const QString& ruta)
{
    sqlite3* db = nullptr;
    QString resultado = QStringLiteral("no abre");
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlsrv::RegistraEnSqlite(db);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            resultado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            resultado = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return resultado;
}

} // namespace estacion_hija
