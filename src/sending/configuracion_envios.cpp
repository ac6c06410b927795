#include "sending/configuracion_envios.h"

#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"

namespace envios {

namespace {

const QString kArchivoIni = QStringLiteral("tb417mw.ini");

QString Entorno(const char* nombre)
{
    return qEnvironmentVariable(nombre);
}

} // namespace

QString LeeEnvios(const QString& clave, const QString& defecto)
{
    return gIni->LeerIni(kArchivoIni, QLatin1String(kSeccionEnvios), clave, defecto);
}

void GrabaEnvios(const QString& clave, const QString& valor)
{
    gIni->GrabarIni(kArchivoIni, QLatin1String(kSeccionEnvios), clave, valor);
}

QString ServidorWeb()
{
    return LeeEnvios(QStringLiteral("ServidorWeb")).trimmed();
}

QString ServidorSubida()
{
    return LeeEnvios(QStringLiteral("ServidorSubida")).trimmed();
}

QString HerramientaFTP()
{
    return LeeEnvios(QStringLiteral("HerramientaFTP")).trimmed();
}

QString ServidorWhatsapp()
{
    return LeeEnvios(QStringLiteral("ServidorWhatsapp"), QStringLiteral("web.whatsapp.com")).trimmed();
}

QString SmtpGmail()
{
    return LeeEnvios(QStringLiteral("SmtpGmail"), QStringLiteral("smtp.gmail.com")).trimmed();
}

QString SmtpHotmail()
{
    return LeeEnvios(QStringLiteral("SmtpHotmail"), QStringLiteral("smtp-mail.outlook.com")).trimmed();
}

QString RemitentePropio()
{
    return LeeEnvios(QStringLiteral("RemitentePropio"), Entorno("REPARTO_MAIL_REMITENTE"));
}

QString RemitentePropio2()
{
    return LeeEnvios(QStringLiteral("RemitentePropio2"), Entorno("REPARTO_MAIL_REMITENTE2"));
}

QString ServidorRemitentePropio()
{
    return LeeEnvios(QStringLiteral("ServidorRemitentePropio"), Entorno("REPARTO_MAIL_SERVIDOR"));
}

QString ClaveRemitentePropio()
{
    const QString guardada = LeeEnvios(QStringLiteral("ClaveRemitentePropio"));
    if (guardada.isEmpty())
        return Entorno("REPARTO_MAIL_CLAVE");
    return gFunciones->Desencripta(guardada);
}

} // namespace envios
