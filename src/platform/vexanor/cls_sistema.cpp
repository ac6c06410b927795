#include "platform/vexanor/cls_sistema.h"

#include "platform/files/archivos.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

vexanor::Compartida<clsSistema> gSistema;

namespace {

clsSistema::Abridor& abridor()
{
    static clsSistema::Abridor a = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return a;
}

constexpr long kEntregado = 42;      // above 32: handed over
constexpr long kNoEncontrado = 2;    // ERROR_FILE_NOT_FOUND
constexpr long kSinAsociacion = 31;  // SE_ERR_NOASSOC

std::optional<clsSistema::Estacion>& estacionFijada()
{
    static std::optional<clsSistema::Estacion> e;
    return e;
}

} // namespace

std::optional<clsSistema::Estacion> clsSistema::fijaEstacion(std::optional<Estacion> nueva)
{
    std::optional<Estacion> antes = estacionFijada();
    estacionFijada() = std::move(nueva);
    return antes;
}

QString clsSistema::NombrePC() const
{
    if (estacionFijada())
        return estacionFijada()->nombrePC;
    return QSysInfo::machineHostName();
}

QString clsSistema::UsuarioWindows() const
{
    if (estacionFijada())
        return estacionFijada()->usuario;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString clsSistema::CarpetaTemporal() const
{
    return archivos::CarpetaTemporal();
}

clsSistema::Abridor clsSistema::fijaAbridor(Abridor nuevo)
{
    Abridor antes = abridor();
    abridor() = nuevo ? std::move(nuevo) : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return antes;
}

long clsSistema::EjecutaArchivo(long, const QString&, const QString& archivo, const QString&,
                                const QString&, long) const
{
    QString destino = archivo.trimmed();
    if (destino.size() >= 2 && destino.startsWith(u'"') && destino.endsWith(u'"'))
        destino = destino.mid(1, destino.size() - 2).trimmed();
    if (destino.isEmpty())
        return kNoEncontrado;
    QUrl url;
    if (destino.contains(QStringLiteral("://")) || destino.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive)) {
        url = QUrl(destino, QUrl::StrictMode);
    } else if (destino.startsWith(QStringLiteral("www."), Qt::CaseInsensitive)) {
        url = QUrl(QStringLiteral("http://") + destino, QUrl::StrictMode);
    } else {
        const QString ruta = archivos::BuscaSinMayusculas(destino);
        if (!QFileInfo::exists(ruta))
            return kNoEncontrado;
        url = QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath());
    }
    if (!url.isValid())
        return kNoEncontrado;
    return abridor()(url) ? kEntregado : kSinAsociacion;
}
