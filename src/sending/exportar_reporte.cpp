#include "sending/exportar_reporte.h"

#include "common/archivos_comunes.h"
#include "platform/files/archivos.h"
#include "platform/reportes/motor_reportes.h"
#include "platform/ui/mensajes.h"
#include "platform/vexanor/cls_funciones.h"
#include "platform/vexanor/cls_sistema.h"

#include <QFile>
#include <memory>

namespace exportacion {

namespace {

Reloj& RelojActual()
{
    static Reloj reloj = [] { return QTime::currentTime(); };
    return reloj;
}

} // namespace

QTime Hora()
{
    return RelojActual()();
}

Reloj fijaReloj(Reloj nuevo)
{
    std::swap(RelojActual(), nuevo);
    return nuevo;
}

int PreguntaError(const vb::ErrorVB& error)
{
    return vb::MsgBox(QStringLiteral("Ha ocurrido el siguiente error al intentar exportar el Archivo ") +
                          QString::number(error.Number) + u' ' + error.Description,
                      vb::vbAbortRetryIgnore + vb::vbQuestion, QStringLiteral("ExportarArchivo"));
}

void PasosExportacion(errores::Rutina& rutina, const QString& origen, const QString& destino, int formato,
                      int tipoDestino)
{
    std::unique_ptr<MotorReportes> aplicacion;
    std::shared_ptr<MotorReportes::Reporte> reporte;
    // A step on an object that was never created fails as VB's does.
    auto objeto = [&]() -> MotorReportes::Reporte& {
        if (!reporte)
            vb::Raise(91);
        return *reporte;
    };
    rutina.paso([&] { aplicacion = std::make_unique<MotorReportes>(); });
    rutina.paso([&] {
        if (!aplicacion)
            vb::Raise(91);
        reporte = aplicacion->OpenReport(origen, 1);
    });
    rutina.paso([&] { objeto().ExportOptions().FormatType(formato); });
    rutina.paso([&] { objeto().ExportOptions().DiskFileName(destino); });
    rutina.paso([&] { objeto().ExportOptions().DestinationType(tipoDestino); });
    rutina.paso([&] { objeto().Export(false); });
    rutina.paso([&] {
        reporte.reset();
        aplicacion.reset();
    });
}

} // namespace exportacion

namespace {

// Step 1 of both exports: a missing source is told, and is not an error.
bool ExisteOrigen(const QString& origen)
{
    if (ExisteArchivo(origen))
        return true;
    vb::MsgBox(QStringLiteral("No se encontr\u00f3 el Reporte: ") + QStringLiteral("\r\n") + origen, vb::vbInformation,
               QStringLiteral("Aviso al Operador!!!"));
    return false;
}

} // namespace

QString ObtieneArchivoTemporal(QString& Archivo, QString& Extension)
{
    // The private temporary folder stands in for the shared one, where a
    // guessable name could meet a link planted by another user.
    QString ruta;
    errores::Rutina r = errores::Rutina::silenciosa();
    r.paso([&] {
        if (!Extension.startsWith(u'.'))
            Extension = u'.' + Extension;
    });
    QString carpeta;
    r.paso([&] { carpeta = archivos::RutaLocal(gFunciones->AgregaBarra(gSistema->CarpetaTemporal().trimmed())); });
    r.paso([&] {
        if (!Archivo.isEmpty()) {
            ruta = carpeta + Archivo + Extension;
            return;
        }
        // Characters 1-2, 4-5 and 7-8 of the 24-hour time "hh:nn:ss".
        const QString hora = exportacion::Hora().toString(QStringLiteral("HH:mm:ss"));
        ruta = carpeta + hora.mid(0, 2).trimmed() + hora.mid(3, 2).trimmed() + hora.mid(6, 2).trimmed() + Extension;
    });
    r.paso([&] {
        if (ExisteArchivo(ruta))
            QFile::remove(archivos::BuscaSinMayusculas(ruta));
    });
    return ruta;
}

void ExportarReporte(QString& ArchivoReporte, QString& ArchivoDestino, int& Formato)
{
    if (!ExisteOrigen(ArchivoReporte))
        return;
    errores::Rutina r = errores::Rutina::silenciosa();
    exportacion::PasosExportacion(r, ArchivoReporte, ArchivoDestino, Formato, MotorReportes::kDestinoArchivo);
}

void ExportarArchivo(QString& ArchivoReporte, QString& ArchivoDestino, int& Formato)
{
    if (!ExisteOrigen(ArchivoReporte))
        return;
    errores::Rutina r(&exportacion::PreguntaError);
    exportacion::PasosExportacion(r, ArchivoReporte, ArchivoDestino, Formato, MotorReportes::kDestinoArchivo);
}
