#include "platform/reportes/motor_reportes.h"

#include "platform/files/archivos.h"
#include "platform/reportes/dll_print.h"
#include "platform/reportes/servicios_reportes.h"
#include "platform/vb/error.h"

#include <QDateTime>

namespace {

[[noreturn]] void ArgumentoNoValido(const QString& texto)
{
    vb::Raise(vb::errores::LlamadaNoValida, texto, QStringLiteral("MotorReportes"));
}

} // namespace

void MotorReportes::OpcionesExportacion::FormatType(int codigo)
{
    if (!reportes::EsTipoExportacion(codigo))
        ArgumentoNoValido(reportes::TextoFormatoNoDisponible(QString::number(codigo)));
    formato_ = codigo;
}

void MotorReportes::OpcionesExportacion::DestinationType(int tipo)
{
    if (tipo != kDestinoArchivo)
        ArgumentoNoValido(QStringLiteral("Tipo de destino no disponible: ") + QString::number(tipo));
    destino_ = tipo;
}

std::shared_ptr<MotorReportes::Reporte> MotorReportes::OpenReport(const QString& ruta, int)
{
    return std::make_shared<Reporte>(reportes::AbreArchivoReporte(archivos::BuscaSinMayusculas(archivos::RutaLocal(ruta))));
}

void MotorReportes::Reporte::Export(bool)
{
    if (opciones_.DestinationType() != kDestinoArchivo)
        ArgumentoNoValido(QStringLiteral("Falta el tipo de destino de la exportacion"));
    if (opciones_.FormatType() == 0)
        ArgumentoNoValido(reportes::TextoFormatoNoDisponible(QStringLiteral("0")));
    const QString destino = archivos::RutaLocal(opciones_.DiskFileName().trimmed());
    if (destino.isEmpty())
        ArgumentoNoValido(QStringLiteral("Falta el archivo de la exportacion"));
    if (!corrida_.guardada)
        corrida_.parametros.ahora = QDateTime::currentDateTime();
    const reportes::ReporteCompuesto reporte = reportes::CorreReporte(
        corrida_, [](const QString& sql) { return reportes::LeeConsultaReporte(QString(), sql); });
    reportes::EscribeExportacion(corrida_, reporte, opciones_.FormatType(), destino);
}
