// The budget link of the message (the link mode of ObtenerLink).

#include "sending/frm_enviar.h"

#include "sending/frm_enviar_interno.h"
#include "sending/mod_help_desk_web.h"

#include "platform/vb/error.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kInicioAncla = QStringLiteral("<a href='");
const QString kFinAncla = QStringLiteral("' </a>.");

} // namespace

void FrmEnviar::ObtenerLink(QString&, QString&, QString&, bool CambiarLink, QString&, QString&)
{
    if (!CambiarLink)
        vb::Raise(envio::kErrorNoDisponible, QStringLiteral("El modo documento del enlace no esta disponible"));
    QString para = TextoCampo(QStringLiteral("Para"));
    const QString idContacto = QString::number(ObtenerIdContacto(para)).trimmed();
    const bool presupuesto = TC.compare(QStringLiteral("PR"), Qt::CaseInsensitive) == 0
                             && mGeneraLinkPresupuesto.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
    const QString leyenda = presupuesto ? QStringLiteral("LINK PARA VISUALIZAR Y FIRMAR NUESTRA PROPUESTA, AQUI") : QString();
    QString texto = TextoCampo(QStringLiteral("Mensaje"));
    const int p1 = texto.indexOf(kInicioAncla, 0, Qt::CaseInsensitive);
    if (p1 >= 0) {
        const int p2 = texto.indexOf(kFinAncla);
        if (p2 > p1)
            texto = texto.left(p1) + kCrLf + texto.mid(p2 + kFinAncla.size());
    }
    if (!presupuesto)
        return;
    const QString ancla = kInicioAncla + modHelpDeskWeb::GeneraLinkPresupuesto(Cuenta, idContacto, false)
                          + QStringLiteral("'> '") + leyenda + kFinAncla;
    PonCampo(QStringLiteral("Mensaje"), texto + kCrLf + ancla);
}
