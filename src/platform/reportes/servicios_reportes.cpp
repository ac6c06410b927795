#include "platform/reportes/servicios_reportes.h"

#include "platform/reportes/vista_previa_reporte.h"

namespace reportes {

namespace {

// The one installed object of each kind (none at start).
template <typename T>
T*& Instalado()
{
    static T* objeto = nullptr;
    return objeto;
}

template <typename T>
T* Reemplaza(T* nuevo)
{
    std::swap(Instalado<T>(), nuevo);
    return nuevo;
}

} // namespace

ado::Recordset DatosConexion::Abre(const QString&, const QString& sql)
{
    ado::Recordset rs;
    rs.Open(sql, cnn_, ado::adOpenForwardOnly, ado::adLockReadOnly);
    return rs;
}

FuenteDatosReportes* fuenteDatos()
{
    return Instalado<FuenteDatosReportes>();
}

FuenteDatosReportes* instalaFuenteDatos(FuenteDatosReportes* fuente)
{
    return Reemplaza(fuente);
}

SalidaReportes& salida()
{
    static SalidaReportesQt qt;
    SalidaReportes* otra = Instalado<SalidaReportes>();
    return otra ? *otra : qt;
}

SalidaReportes* instalaSalida(SalidaReportes* otra)
{
    return Reemplaza(otra);
}

ObservadorReportes* observador()
{
    return Instalado<ObservadorReportes>();
}

ObservadorReportes* instalaObservador(ObservadorReportes* nuevo)
{
    return Reemplaza(nuevo);
}

} // namespace reportes
