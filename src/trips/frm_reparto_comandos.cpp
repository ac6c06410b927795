// The toolbar's click event: one handler for every command tag.

#include "trips/frm_reparto.h"

#include "platform/errors/rutina.h"
#include "platform/vexanor/vexanor.h"

#include <QLineEdit>

void frmReparto::UtilDex1_click(const QString& BTag)
{
    // A command run: however it ended, no save runs any more.
    if (Evento("UtilDex1_click", [&] { ComandoBarra(BTag.toUpper()); })) {
        GrabandoViaje = false;
        return;
    }
    // Dropped, as another command (the save, a key's a moment ago) runs:
    // "CERRAR" is a close like the close box's, which waits for it.
    if (BTag.compare(QLatin1String("CERRAR"), Qt::CaseInsensitive) == 0)
        close();
}

void frmReparto::ComandoBarra(const QString& tag)
{
    errores::Rutina r([](const vb::ErrorVB& error) { return gFunciones->TrataError(error); });

    if (tag == QLatin1String("NUEVO")) {
        r.paso([&] { Inicializa(); });
        r.paso([&] { AsignarNumeroComprobante(); });
        r.paso([&] {
            if (!GrabandoViaje)
                InicializaDetalle();
        });
        r.paso([&] {
            EsViajeNuevo = true;
            EsAnulacion = false;
            EsViajeExistente = false;
        });
        r.paso([&] { DetalleOn(true); });
        r.paso([&] {
            QLineEdit* numero = txtfields(0);
            numero->setFocus();
            numero->setSelection(0, int(numero->text().size()));
        });
    } else if (tag == QLatin1String("BORRAR")) {
        BorrarComando(r);
    } else if (tag == QLatin1String("GRABAR")) {
        GrabarComando(r);
    } else if (tag == QLatin1String("PLANILLA")) {
        // The item is hidden on this window.
    } else if (tag == QLatin1String("CONSULTAR")) {
        r.paso([&] { ConsultarCampo(); });
    } else if (tag == QLatin1String("REPORTE")) {
        ReporteViaje(r);
    } else if (tag == QLatin1String("CERRAR")) {
        // Through the window's close, which waits for any command under way
        // and then unloads the window.
        r.paso([&] { close(); });
    } else if (tag == QLatin1String("CANCELAR")) {
        r.paso([&] { Inicializa(); });
        r.paso([&] { InicializaDetalle(); });
        r.paso([&] { AsignarNumeroComprobante(); });
        r.paso([&] { GrabandoViaje = false; });
        r.paso([&] { DetalleOn(false); });
    }
}
