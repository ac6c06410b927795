#include "data/log_errores.h"

#include "platform/files/archivos.h"

#include <QFile>

namespace log_errores {

QString TextoError(long numero, const QString& descripcion)
{
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero)
        + QStringLiteral(") ") + descripcion.trimmed();
}

QString FinTitulo(Dialogo dialogo)
{
    return dialogo == Dialogo::Datos ? QStringLiteral(" Aviso al operador!!! - 5 ")
                                     : QStringLiteral(" Aviso al operador!!! - 2 ");
}

QString PalabraRespuesta(int respuesta, Dialogo dialogo)
{
    switch (respuesta) {
    case 2: return QStringLiteral("Cancelar");
    case 3: return QStringLiteral("Abortar");
    case 4: return QStringLiteral("Reintentar");
    case 5: return QStringLiteral("Ignorar");
    case 6: return dialogo == Dialogo::Datos ? QStringLiteral("S\u00ed") : QStringLiteral("Si");
    case 7: return QStringLiteral("No");
    default: return {};
    }
}

QString LineaLogErrores(const QDateTime& momento, const QString& parteRutina,
                        const QString& mensaje, int respuesta, Dialogo dialogo)
{
    const QString etiqueta = dialogo == Dialogo::Datos ? QStringLiteral(" Respondi\u00f3 : ")
                                                       : QStringLiteral(" Respondio : ");
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ')
        + momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ")
        + parteRutina.trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed() + etiqueta
        + PalabraRespuesta(respuesta, dialogo);
}

bool AgregaLinea(const QString& ruta, const QString& linea)
{
    // Written byte for byte: a line end inside the message stays as it came.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = archivos::A1252(linea) + QByteArrayLiteral("\r\n");
    return archivo.write(bytes) == bytes.size();
}

static QString ConUnaBarra(QString carpeta)
{
    while (carpeta.endsWith(QLatin1Char('/')) && carpeta.size() > 1)
        carpeta.chop(1);
    return carpeta + QLatin1Char('/');
}

QString RutaLogGlobal()
{
    QString carpeta = qEnvironmentVariable("REPARTO_TEMP").trimmed();
    if (carpeta.isEmpty())
        carpeta = archivos::CarpetaTemporal().trimmed();
    return ConUnaBarra(carpeta) + QStringLiteral("QZERR.LOG");
}

QString RutaLogDatos()
{
    return ConUnaBarra(archivos::CarpetaPrograma()) + QStringLiteral("QZERR.LOG");
}

} // namespace log_errores
