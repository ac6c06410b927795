// The page and sending windows as a module the program loads the first time
// one of them is asked for (see app/carga_paginas.h): they are the only code
// that needs Qt WebEngine, whose libraries and GL context would otherwise
// cost every start of the program.

#include "pages/detail/frm_cons_cpte_vtas_detalle.h"
#include "pages/frm_rpw_pendiente_entrega.h"
#include "pages/linked/frm_control_diferencias_cbtectable.h"
#include "pages/ventana_pagina.h"
#include "platform/reportes/servicios_reportes.h"
#include "sending/frm_enviar.h"

#include <QtGlobal>

namespace {

// A report run's PDF goes to the sending window as its only attachment.
class CorreoVentanaEnvio : public reportes::CorreoReportes {
public:
    void Envia(const QString& archivoPdf, const QString&) override { FrmEnviarCompartida().EnviarArchivo(archivoPdf); }
};

} // namespace

// Replaces the program's loading hooks by the windows themselves.
extern "C" Q_DECL_EXPORT void reparto_instala_paginas()
{
    InstalaVentanasPagina();
    InstalaDetalleComprobante();
    // MAIL of the page windows and the report output's mail destination
    // open the sending window.
    VentanaPagina::fijaEnvioMail([](QString& cuenta, QString& archivo) {
        FrmEnviarCompartida().EnviarMail_Especial(cuenta, archivo);
    });
    static CorreoVentanaEnvio correo;
    reportes::instalaCorreo(&correo);
    InstalaVentanasVinculadas();
}
