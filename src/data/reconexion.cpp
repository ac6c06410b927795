// DB_Dll: keeping the connection open.
#include "data/db_dll.h"

#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"

bool DB_Dll::AsegurarConexion()
{
    const QString nombre = QStringLiteral("AsegurarConexion");
    errores::Rutina rutina([&](const vb::ErrorVB& error) -> int {
        switch (DecideReconexion(error.Number, EstadoReconexion[1], nombre)) {
        case 0:
            return clsFunciones().TrataError(error, std::nullopt, nombre) == vb::vbRetry ? vb::vbRetry : 0;
        case 1: return vb::vbRetry;
        case 2: TerminaPrograma(); return 0;
        default: return 0;
        }
    });
    rutina.paso([&] {
        if (gCnn.State() != ado::adStateOpen)
            gCnn.Open(gConnString, QString(), QString(), -1);
    });
    if (!rutina.activa())
        return false;
    gOpenFlag = gCnn.State() == ado::adStateOpen;
    return gOpenFlag;
}

bool DB_Dll::ReintentaConectar()
{
    gOpenFlag = false;
    try {
        QString cadena = gConnString;
        if (gCnn.State() != ado::adStateClosed) {
            try {
                gCnn.Close();
            } catch (const vb::ErrorVB&) {
            }
        }
        if (cadena.isEmpty())
            cadena = gCnn.ConnectionString();
        if (cadena.isEmpty())
            return false;
        if (!cadena.contains(QStringLiteral("Connect Timeout="), Qt::CaseInsensitive))
            cadena += QStringLiteral(";Connect Timeout=5");
        gCnn.setConnectionTimeout(5);
        gCnn.setCommandTimeout(10);
        gCnn.Open(cadena, QString(), QString(), -1);
        gOpenFlag = gCnn.State() == ado::adStateOpen;
    } catch (const vb::ErrorVB&) {
        gOpenFlag = false;
    }
    return gOpenFlag;
}

// No silent reconnect or reconnect window yet: every failure is handled by
// the caller's error dialog, where the operator can retry.
qint16 DB_Dll::DecideReconexion(long, qint16&, const QString&)
{
    return 0;
}
