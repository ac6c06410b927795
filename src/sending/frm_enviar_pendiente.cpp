// Members of the sending window that this program does not offer yet: each
// tells the operator so and sends nothing.

#include "sending/frm_enviar.h"

#include "platform/ui/mensajes.h"

// Answers actions the window has no working code for: each handler passes its own wording to this
// one notice, which stays quiet when pSilencioso is set. The handlers without a result do nothing
// else, and those with one report failure to their caller.
void FrmEnviar::AvisoNoDisponible(const QString& que)
{
    if (!pSilencioso)
        vb::MsgBox(que + QStringLiteral(" no esta disponible"), vb::vbInformation, QStringLiteral("Aviso"));
}

void FrmEnviar::cmdBrowse_Click() { AvisoNoDisponible(QStringLiteral("Agregar adjuntos")); }
void FrmEnviar::CmdAbrir_Click() { AvisoNoDisponible(QStringLiteral("Abrir adjuntos")); }
void FrmEnviar::AbrirAdjunto(const QString&, const vb::Variant&) { AvisoNoDisponible(QStringLiteral("Abrir adjuntos")); }
void FrmEnviar::CmdBuscar_Click() { AvisoNoDisponible(QStringLiteral("Buscar imagen")); }
void FrmEnviar::cmdPegar_Click() { AvisoNoDisponible(QStringLiteral("Pegar imagen")); }
void FrmEnviar::cmdAbrirImg_Click() { AvisoNoDisponible(QStringLiteral("Ver imagen")); }
void FrmEnviar::cmdEnviarWhatsapp_Click() { AvisoNoDisponible(QStringLiteral("El envio por Whatsapp")); }
void FrmEnviar::CmdCopiar_Click() { AvisoNoDisponible(QStringLiteral("Copiar mensaje")); }

QString FrmEnviar::uploadAdjuntoWeb(QString&, QString&, QString&, bool, bool, bool, bool* subido)
{
    // The pointer is optional. It is set before the notice, so the caller reads a failure along
    // with the empty text returned.
    if (subido)
        *subido = false;
    AvisoNoDisponible(QStringLiteral("La subida de archivos"));
    return {};
}

bool FrmEnviar::EnviarZuMail()
{
    // False tells the caller that no mail went out, even when the notice was suppressed.
    AvisoNoDisponible(QStringLiteral("El envio de correo"));
    return false;
}
