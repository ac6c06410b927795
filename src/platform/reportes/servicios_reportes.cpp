/*
 * Keeps one replaceable object for each report service (data source, output, mail, observer) and
 * reads report queries through the data source. Each install function returns the object it
 * replaced, so a caller can put it back later. Only pointers are kept and nothing is deleted, so
 * an installed object has to outlive its use. A data source has to be installed before
 * LeeConsultaReporte is called.
 */
#include "platform/reportes/servicios_reportes.h"

#include "platform/reportes/dll_print.h"
#include "platform/reportes/vista_previa_reporte.h"
#include "platform/vb/error.h"

namespace reportes {

namespace {

// The one installed object of each kind (none at start).
template <typename T>
T*& Instalado()
{
    // Each type T gets its own static pointer, so the kinds do not disturb one another.
    static T* objeto = nullptr;
    return objeto;
}

template <typename T>
T* Reemplaza(T* nuevo)
{
    // After the swap the parameter holds the former pointer. Passing null uninstalls.
    std::swap(Instalado<T>(), nuevo);
    return nuevo;
}

} // namespace

ado::Recordset DatosConexion::Abre(const QString&, const QString& sql)
{
    ado::Recordset rs;
    // A forward-only, read-only cursor is enough because LeeConsultaReporte walks the rows once.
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

// Falls back on the Qt output, created at the first call, so there is always one to return;
// installing null brings it back.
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

CorreoReportes* correo()
{
    return Instalado<CorreoReportes>();
}

CorreoReportes* instalaCorreo(CorreoReportes* nuevo)
{
    return Reemplaza(nuevo);
}

DatosConsulta LeeConsultaReporte(const QString& conexion, const QString& sql)
{
    FuenteDatosReportes* fuente = fuenteDatos();
    if (!fuente)
        vb::Raise(kErrorReporte, QStringLiteral("Los reportes no tienen acceso a la base de datos."),
                  QStringLiteral("DLL_Print"));
    ado::Recordset rs = fuente->Abre(conexion, sql);
    if (rs.State() == ado::adStateClosed)
        vb::Raise(kErrorReporte, QStringLiteral("No se pudo leer la consulta del reporte."), QStringLiteral("DLL_Print"));
    DatosConsulta datos;
    const ado::Fields campos = rs.Fields();
    const long columnas = campos.Count();
    for (long i = 0; i < columnas; ++i)
        datos.columnas << campos.Item(i).Name();
    // The end is tested first, so a query without rows still returns its column names.
    for (; !rs.EOF_(); rs.MoveNext()) {
        std::vector<vb::Variant> fila;
        fila.reserve(std::size_t(columnas));
        for (long i = 0; i < columnas; ++i)
            fila.push_back(campos.Item(i).Value());
        datos.filas.push_back(std::move(fila));
    }
    rs.Close();
    return datos;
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
