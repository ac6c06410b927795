// The mail account of the sending window and the layout of its message area.

#include "sending/frm_enviar.h"

#include "sending/configuracion_envios.h"
#include "sending/frm_enviar_interno.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

// Fills the window's mail account from the logged-in user's row in ta_usuarios and takes from the
// settings whatever the row leaves blank. When neither gives a user name, the suite's own sender
// steps in. With the account settled, the form is initialised, the recipient list goes back to one
// empty entry and the message area is laid out.
void FrmEnviar::CargaCuentaCorreo()
{
    // Emptied first, so that a user without a row does not keep the values of an earlier load.
    mEmailServer.clear();
    mEmailUsuario.clear();
    mEmailPassword.clear();
    mEmailOtroServer = vb::Variant(QString());
    mEmailDe.clear();

    ado::Recordset rs;
    if (gDB->ExisteEnTabla(QStringLiteral("ta_usuarios"), gUsuarioLogeado, QStringLiteral("nombre"), &rs)) {
        const auto columna = [&rs](const char* nombre) {
            return gFunciones->ValorCampo(rs.Fields(QString::fromLatin1(nombre)).Value()).toString();
        };
        mEmailServer = columna("eMail_Server");
        mEmailUsuario = columna("email_usuario");
        mEmailPassword = columna("email_Password");
        mEmailOtroServer = vb::Variant(columna("email_ServerOtro"));
        mEmailDe = columna("email_de");
    }
    gDB->CierraRecordset(rs);
    const auto ajuste = [](const char* clave) { return Cfg(QString::fromLatin1(clave)).trimmed(); };
    if (mEmailServer.trimmed().isEmpty())
        mEmailServer = ajuste("email_server");
    if (mEmailUsuario.trimmed().isEmpty())
        mEmailUsuario = ajuste("email_usuario");
    if (mEmailPassword.trimmed().isEmpty())
        mEmailPassword = ajuste("email_password");
    if (mEmailOtroServer.toString().trimmed().isEmpty())
        mEmailOtroServer = vb::Variant(ajuste("eMail_OtroServer"));
    // The user name alone decides. Server, password and other server are replaced with it, even if
    // already filled, so the four values belong to one account.
    if (mEmailUsuario.trimmed().isEmpty()) {
        // The suite's own sender, as the installation configures it.
        mEmailUsuario = envios::RemitentePropio();
        mEmailServer = QStringLiteral("Otro");
        mEmailPassword = envios::ClaveRemitentePropio();
        mEmailOtroServer = vb::Variant(envios::ServidorRemitentePropio());
    }
    if (mEmailDe.trimmed().isEmpty())
        mEmailDe = ajuste("eMail_De");

    gFunciones->InicializaFormulario(this, 0);
    gDestinatarios = QStringList{QString()};
    PreparaAreaMensaje();
}
