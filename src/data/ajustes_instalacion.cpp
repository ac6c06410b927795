#include "data/ajustes_instalacion.h"

#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_ini.h"

namespace {

// The same file as the workstation settings, in the program folder.
const QString kArchivo = QStringLiteral("tb417mw.ini");

} // namespace

QString AjusteInstalacion(const QString& clave, const QString& defecto)
{
    const QString valor = gIni->LeerIni(kArchivo, QLatin1String(kSeccionInstalacion), clave).trimmed();
    return valor.isEmpty() ? defecto : valor;
}

QString ClaveInstalacion(const QString& clave, const QString& defecto)
{
    const QString cifrada = AjusteInstalacion(clave);
    if (cifrada.isEmpty())
        return defecto;
    // A value that does not decipher opens nothing: it never falls back
    // to the default.
    return gFunciones->Desencripta(cifrada);
}

bool GrabaClaveInstalacion(const QString& clave, const QString& valor)
{
    return gIni->GrabarIni(kArchivo, QLatin1String(kSeccionInstalacion), clave,
                           valor.isEmpty() ? QString() : gFunciones->Encripta(valor));
}

QString UsuarioBaseInstalacion(const QString& dbName)
{
    return AjusteInstalacion(QStringLiteral("UsuarioBD"), dbName);
}

QString ClaveBaseInstalacion(const QString& dbName)
{
    return ClaveInstalacion(QStringLiteral("ClaveBD"), dbName);
}

QString ClaveDuenoInstalacion()
{
    return ClaveInstalacion(QStringLiteral("ClaveDueno"));
}
