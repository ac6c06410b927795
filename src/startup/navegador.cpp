#include "startup/navegador.h"

#include "platform/vexanor/cls_ini.h"
#include "startup/ini_estacion.h"
#include "startup/acceso_web.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

class ArrancadorQt : public Arrancador {
public:
    bool Inicia(const QString& programa, const QStringList& argumentos, qint64* pid) override
    {
        return QProcess::startDetached(programa, argumentos, QString(), pid);
    }
    bool AbreURL(const QString& url) override
    {
        return QDesktopServices::openUrl(QUrl(url));
    }
};

ArrancadorQt arrancadorQt;
Arrancador* arrancadorActual = &arrancadorQt;

} // namespace

Arrancador& arrancador()
{
    return *arrancadorActual;
}

Arrancador* EstableceArrancador(Arrancador* nuevo)
{
    Arrancador* anterior = arrancadorActual;
    arrancadorActual = nuevo ? nuevo : &arrancadorQt;
    return anterior;
}

QString RutaEdge()
{
    const QString lista =
        gIni->LeerIni(QLatin1String(kArchivoIniEstacion), QStringLiteral("VexaGestion"),
                      QStringLiteral("Navegador"), QLatin1String(kNavegadoresPorDefecto));
    for (const QString& nombre : lista.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString ruta = QStandardPaths::findExecutable(nombre.trimmed());
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
}

bool AbrirEdge(const QString& Texto)
{
    const QString texto = Texto.trimmed();
    QStringList argumentos;
    if (texto.left(7).compare(QLatin1String("msedge "), Qt::CaseInsensitive) == 0)
        argumentos = QProcess::splitCommand(texto.mid(7).trimmed());

    const QString ruta = RutaEdge();
    if (!ruta.isEmpty())
        return arrancador().Inicia(ruta, argumentos, nullptr);

    const QString pagina = ExtraerUrlApp(texto);
    return !pagina.isEmpty() && arrancador().AbreURL(pagina);
}
