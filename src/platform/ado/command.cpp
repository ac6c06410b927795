#include "platform/ado/command.h"

#include "platform/ado/impl.h"
#include "platform/vb/error.h"

namespace ado {

Parameter Command::CreateParameter(const QString& nombre, long tipo, long direccion, long tamano,
                                   const vb::Variant& valor) const
{
    if (direccion != adParamInput)
        vb::Raise(errores::NoSoportado, QStringLiteral("Only input parameters are supported."),
                  QStringLiteral("ADODB.Command"));
    return Parameter{nombre, tipo, direccion, tamano, valor};
}

Recordset Command::Execute(long* recordsAffected, long options)
{
    if (!tieneConexion_ || conexion_.State() != adStateOpen)
        vb::Raise(errores::ConexionNoUtilizable,
                  QStringLiteral("The connection cannot be used to perform this operation. "
                                 "It is either closed or invalid in this context."),
                  QStringLiteral("ADODB.Command"));
    if (tipo_ != adCmdStoredProc)
        return conexion_.Execute(texto_, recordsAffected, options);
    std::vector<sqlsrv::Argumento> argumentos;
    for (const Parameter& p : parametros_)
        argumentos.push_back(sqlsrv::Argumento{p.Name, p.Value});
    const auto& impl = conexion_.impl();
    auto& proveedor = impl->activo();
    std::deque<detalle::Resultado> resultados;
    const long afectados = impl->protegido([&] {
        return proveedor.llama(texto_, argumentos,
                               [&](detalle::Resultado&& r) { resultados.push_back(std::move(r)); });
    });
    if (recordsAffected)
        *recordsAffected = afectados;
    return detalle::RecordsetDe(impl, texto_, std::move(resultados));
}

} // namespace ado
