#include "platform/ado/proveedor.h"

namespace ado::detalle {

long NumeroAdoDe(long nativo)
{
    switch (nativo) {
    case nativos::ClaveDuplicada:
    case nativos::IndiceUnicoDuplicado:
    case nativos::ClaveForanea:
    case nativos::NuloNoPermitido:
        return errores::ViolacionIntegridad;
    case nativos::Truncado:
        return errores::DatosTruncados;
    case nativos::TablaNoExiste:
        return errores::TablaNoExiste;
    case nativos::BloqueoAgotado:
        return errores::TiempoAgotado;
    case nativos::ErrorDeRed:
    case nativos::BaseNoDisponible:
        return errores::E_FAIL;
    default:
        return errores::ErrorEnComando;
    }
}

Falla FallaDe(long numero, long nativo, const QString& estado, const QString& descripcion,
              const QString& fuente)
{
    Falla f;
    f.entradas.push_back(Error{numero, nativo, estado, descripcion, fuente});
    switch (nativo) {
    case nativos::ClaveDuplicada:
    case nativos::IndiceUnicoDuplicado:
    case nativos::ClaveForanea:
    case nativos::NuloNoPermitido:
    case nativos::Truncado:
        // SQL Server follows a refused row with this closing message.
        f.entradas.push_back(Error{numero, nativos::SentenciaTerminada, QStringLiteral("01000"),
                                   QStringLiteral("The statement has been terminated."), fuente});
        break;
    default:
        break;
    }
    return f;
}

} // namespace ado::detalle
