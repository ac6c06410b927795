#include "platform/vb/registro.h"

#include "platform/ini/ini.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vb {

namespace {

QString Seccion(const QString& AppName, const QString& Section)
{
    return AppName + QLatin1Char('\\') + Section;
}

} // namespace

QString ArchivoRegistro()
{
    return QFileInfo(clsFunciones::ArchivoClave()).absolutePath() + QStringLiteral("/registro.ini");
}

QString GetSetting(const QString& AppName, const QString& Section, const QString& Key, const QString& Default)
{
    return ini::Lee(ArchivoRegistro(), Seccion(AppName, Section), Key, Default);
}

void SaveSetting(const QString& AppName, const QString& Section, const QString& Key, const QString& Setting)
{
    const QString archivo = ArchivoRegistro();
    QDir().mkpath(QFileInfo(archivo).absolutePath());
    if (!QFileInfo::exists(archivo)) {
        QFile f(archivo);
        if (f.open(QIODevice::WriteOnly))
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    ini::Escribe(archivo, Seccion(AppName, Section), Key, Setting);
    QFile::setPermissions(archivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace vb
