// The mail send is not offered yet: it tells the operator so and sends nothing.

#include "sending/frm_enviar.h"

#include "platform/ui/mensajes.h"

bool FrmEnviar::EnviarZuMail()
{
    if (!pSilencioso)
        vb::MsgBox(QStringLiteral("El envio de correo no esta disponible"), vb::vbInformation, QStringLiteral("Aviso"));
    return false;
}
