#include "platform/reportes/servicios_reportes.h"

#include "platform/reportes/vista_previa_reporte.h"

namespace reportes {

namespace {

FuenteDatosReportes* gFuente = nullptr;
SalidaReportes* gSalida = nullptr;
ObservadorReportes* gObservador = nullptr;

} // namespace

FuenteDatosReportes* fuenteDatos()
{
    return gFuente;
}

FuenteDatosReportes* instalaFuenteDatos(FuenteDatosReportes* fuente)
{
    std::swap(gFuente, fuente);
    return fuente;
}

SalidaReportes& salida()
{
    static SalidaReportesQt qt;
    return gSalida ? *gSalida : qt;
}

SalidaReportes* instalaSalida(SalidaReportes* otra)
{
    std::swap(gSalida, otra);
    return otra;
}

ObservadorReportes* observador()
{
    return gObservador;
}

ObservadorReportes* instalaObservador(ObservadorReportes* nuevo)
{
    std::swap(gObservador, nuevo);
    return nuevo;
}

} // namespace reportes
