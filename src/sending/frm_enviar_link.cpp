// The budget link of the message (the link mode of ObtenerLink); the
// document mode is in frm_enviar_documento.cpp.

#include "sending/frm_enviar.h"

#include "sending/frm_enviar_interno.h"
#include "sending/mod_help_desk_web.h"


namespace {

// Renews the budget link in the message: the earlier link is cut out between its opening and
// closing marks and a new one is added at the end. Without CambiarLink the work passes to
// DocumentoDelLink. The same marks serve to find the link and to build it, so a change in them
// affects both.
const QString kCrLf = QStringLiteral("\r\n");
const QString kInicioAncla = QStringLiteral("<a href='");
const QString kFinAncla = QStringLiteral("' </a>.");

} // namespace

void FrmEnviar::ObtenerLink(QString& Suc, QString& Nro, QString& Letra, bool CambiarLink, QString& Archivo,
                            QString& ArchivoAdjunto)
{
    if (!CambiarLink) {
        DocumentoDelLink(Suc, Nro, Letra, Archivo, ArchivoAdjunto);
        return;
    }
    QString para = TextoCampo(QStringLiteral("Para"));
    const QString idContacto = QString::number(ObtenerIdContacto(para)).trimmed();
    const bool presupuesto = TC.compare(QStringLiteral("PR"), Qt::CaseInsensitive) == 0
                             && mGeneraLinkPresupuesto.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    const QString leyenda = presupuesto ? QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI") : QString();
    QString texto = TextoCampo(QStringLiteral("Mensaje"));
    const int p1 = texto.indexOf(kInicioAncla, 0, Qt::CaseInsensitive);
    if (p1 >= 0) {
        const int p2 = texto.indexOf(kFinAncla);
        // Cut only when a closing mark follows the opening one. Without it p2 is -1 and the text
        // stays whole.
        if (p2 > p1)
            texto = texto.left(p1) + kCrLf + texto.mid(p2 + kFinAncla.size());
    }
    // Only a budget writes the text back; for other documents the message box keeps what it had.
    if (!presupuesto)
        return;
    const QString direccion = modHelpDeskWeb::GeneraLinkPresupuesto(Cuenta, idContacto, false);
    const QString ancla = kInicioAncla + direccion + QStringLiteral("'> '") + leyenda + kFinAncla;
    PonCampo(QStringLiteral("Mensaje"), texto + kCrLf + ancla);
    // The window's own link: it goes as a link, what was typed as text.
    enlacePuesto_ = {ancla, direccion, leyenda};
}
