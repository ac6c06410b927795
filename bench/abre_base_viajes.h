#pragma once
// gDB open on a benchmark's embedded database as the load guide's
// benchmarks use it: its user BENCH, the demo's business unit, and the
// window's own connection step (the sign-in) left out.

#include "data/db_dll.h"
#include "startup/configuracion_precargada.h"
#include "trips/frm_reparto.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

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
