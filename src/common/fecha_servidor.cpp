#include "common/fecha_servidor.h"

#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <optional>

FuentesFechaServidor& fuentesFechaServidor()
{
    static FuentesFechaServidor fuentes;
    return fuentes;
}

namespace {

// The configured operative date when the switch is on and the setting holds
// a date; otherwise the workstation's clock.
double FechaDeRespaldo()
{
    const FuentesFechaServidor& fuentes = fuentesFechaServidor();
    double fecha = vb::Now();
    errores::Rutina rutina = errores::Rutina::silenciosa();
    rutina.paso([&] {
        if (!fuentes.utilizarFechaDia || !fuentes.utilizarFechaDia() || !fuentes.fechaOperHasta)
            return;
        const QString configurada = fuentes.fechaOperHasta();
        if (vb::IsDate(configurada))
            fecha = vb::CDate(configurada);
    });
    return fecha;
}

} // namespace

double FechaServidor()
{
    errores::Rutina rutina = errores::Rutina::silenciosa();
    ado::Recordset rs;
    QString sql = QStringLiteral("select  getDate() as fecha");
    bool hayFila = false;
    std::optional<double> delServidor;

    rutina.paso([&] { gDB->AbrirRecordset(sql, rs); });
    rutina.paso([&] { hayFila = ado::HayFila(rs); });
    if (hayFila) {
        // Through the text form, so that the milliseconds go.
        rutina.paso([&] {
            const QString texto = vb::Format(rs[QStringLiteral("fecha")].Value(),
                                             QStringLiteral("dd/mm/yyyy hh:mm:ss"));
            delServidor = vb::CDate(texto);
        });
    }
    // A failed query or an unreadable value takes the same way as no row, so
    // that no caller ever stores an empty date.
    const double resultado = delServidor ? *delServidor : FechaDeRespaldo();
    rutina.paso([&] { gDB->CierraRecordset(rs); });
    return resultado;
}
