#pragma once
// The load guide's benchmarks' process (an offscreen application in the
// users' locale, its messages on the console), and gDB open on a benchmark's
// embedded database as they use it: its user BENCH, the demo's business unit,
// and the window's own connection step (the sign-in) left out.

#include "entorno_bench.h"
#include "data/db_dll.h"
#include "platform/ui/mensajes_en_consola.h"
#include "startup/configuracion_precargada.h"
#include "trips/frm_reparto.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <sqlite3.h>

// What must hold before the application is made: the program folder in
// `carpeta`, the users' locale, and `alAbrir` (when given) run on every
// database connection opened.
struct PreparacionDeViajes {
    using AlAbrirBase = int (*)(sqlite3*, const char**, const struct sqlite3_api_routines*);
    PreparacionDeViajes(const QTemporaryDir& carpeta, AlAbrirBase alAbrir)
    {
        PreparaBench(carpeta);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        if (alAbrir)
            sqlite3_auto_extension(reinterpret_cast<void (*)()>(alAbrir));
    }
};

// The benchmark's application, alive while main runs; `mensajes` answers
// the messages unless a run installs its own for a while.
class AplicacionDeViajes : private PreparacionDeViajes {
public:
    AplicacionDeViajes(const QTemporaryDir& carpeta, int& argc, char** argv, AlAbrirBase alAbrir = nullptr)
        : PreparacionDeViajes(carpeta, alAbrir), app(argc, argv)
    {
        ui::instalaServicio(&mensajes);
    }
    QApplication app;
    ui::MensajesEnConsola mensajes;
};

inline void AbreBaseDeViajes(const QString& ruta)
{
    gDB->gServidor = QStringLiteral("SQLITE");
    gDB->gDBName = QFileInfo(ruta).completeBaseName();
    gDB->gUsuario = QStringLiteral("BENCH");
    gDB->gUserPassWord = QStringLiteral("BENCH");
    gDB->OpenServerADODB(false, 3, {}, false, true);
    if (!gDB->gOpenFlag)
        qFatal("cannot open the database");
    gUnidadNegocio = QStringLiteral("   1");
    frmReparto::fijaConexion([] {});
}
