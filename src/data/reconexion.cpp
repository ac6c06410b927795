// DB_Dll: keeping the connection open, and getting it back when it is lost.
#include "data/db_dll.h"

#include "data/frm_reconectar.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/doevents.h"
#include "platform/vexanor/cls_funciones.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool EsConexionPerdida(long numero)
{
    return numero == ado::errores::ObjetoCerrado || numero == ado::errores::ConexionNoUtilizable
        || numero == ado::errores::E_FAIL;
}

} // namespace

bool DB_Dll::AsegurarConexion()
{
    const QString nombre = QStringLiteral("AsegurarConexion");
    if (gCnn.State() == ado::adStateOpen)
        ConectadaAlgunaVez = true;
    if (Opcional && !ConectadaAlgunaVez) {
        // One quiet try: the database may be there now; otherwise the read
        // is refused with no question of reconnecting.
        try {
            if (!gConnString.isEmpty())
                gCnn.Open(gConnString, QString(), QString(), -1);
        } catch (const vb::ErrorVB&) {
        }
        gOpenFlag = gCnn.State() == ado::adStateOpen;
        ConectadaAlgunaVez = gOpenFlag;
        return gOpenFlag;
    }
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
    // Only an open that worked clears the silent attempts (see DecideReconexion).
    if (gOpenFlag)
        EstadoReconexion[1] = 0;
    return gOpenFlag;
}

bool DB_Dll::ReintentaConectar()
{
    gOpenFlag = false;
    // The attempt opens with short time-outs; what the start-up routine chose
    // for the connection's statements is put back after it.
    const long tiempoComando = gCnn.CommandTimeout();
    const long aislamiento = gCnn.IsolationLevel();
    const auto restablece = [&] {
        gCnn.setCommandTimeout(tiempoComando);
        gCnn.setIsolationLevel(aislamiento);
    };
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
        ConectadaAlgunaVez = ConectadaAlgunaVez || gOpenFlag;
    } catch (const vb::ErrorVB&) {
        gOpenFlag = false;
    }
    try {
        restablece();
    } catch (const vb::ErrorVB&) {
    }
    return gOpenFlag;
}

qint16 DB_Dll::DecideReconexion(long numero, qint16& contador, const QString& rutina)
{
    if (!EsConexionPerdida(numero))
        return 0;
    // A reconnect that works does not clear the count: only the failed step
    // run again and working does (the caller clears it). A failure that
    // comes back the same way on a connection that opens (a file that
    // cannot be read) thus reaches the question after two silent attempts
    // instead of being retried without end.
    if (contador < 2) {
        ++contador;
        if (ReintentaConectar())
            return 1;
    }
    // A second failure while the question is on screen gets the normal dialog.
    if (EstadoReconexion[2])
        return 0;
    EstadoReconexion[2] = 1;
    const int respuesta = vb::MsgBox(
        QStringLiteral("SE PERDI\u00d3 LA CONEXION CON EL SERVIDOR. (") + gDB->gServidor + QStringLiteral(") ")
            + kCrLf + kCrLf + QStringLiteral("\u00bfQuer\u00e9s que intentemos reconectar (S\u00ed) ") + kCrLf
            + QStringLiteral("o cerrar la aplicaci\u00f3n (No)?"),
        vb::vbYesNo + vb::vbCritical, QStringLiteral("Conexi\u00f3n a la base de datos"));
    EstadoReconexion[2] = 0;
    if (respuesta != vb::vbYes)
        return 2;
    if (ReconectarConVentana(10, rutina))
        return 1;
    return 2;
}

bool DB_Dll::ReconectarConVentana(qint16 intentos, const QString& texto)
{
    auto ventana = std::make_unique<frmReconectar>();
    bool exito = false;
    // Every step goes on after a failure of its own.
    const auto paso = [](const auto& sentencias) {
        try {
            sentencias();
        } catch (const vb::ErrorVB&) {
        }
    };
    qint16 n = intentos;
    for (;;) {
        paso([&] {
            ventana->Cancelar = false;
            ventana->Reintentar = false;
            ventana->lblMensaje->setText(QStringLiteral("Intentando reconectar con el servidor...") + kCrLf + texto);
            ventana->prgIntentos->setValue(0);
            ventana->repaint();
            ventana->show();
            ventana->repaint();
            vb::DoEvents();
        });
        for (qint16 i = 1; i <= n; ++i) {
            if (ventana->Cancelar || ventana->Reintentar)
                break;
            paso([&] { ventana->prgIntentos->setValue(int(vb::CLng(vb::Variant(double(i) * 100.0 / n)))); });
            paso([&] { ventana->CmdReintentar->setEnabled(i == n); });
            vb::DoEvents();
            bool conecto = false;
            paso([&] { conecto = ReintentaConectar(); });
            if (conecto) {
                exito = true;
                break;
            }
            paso([&] { ventana->Espera(500); });
            vb::DoEvents();
        }
        if (ventana->Cancelar || gOpenFlag)
            break;
        n = 10;
        paso([&] { ventana->prgIntentos->setValue(0); });
    }
    ventana->hide();
    return exito;
}
