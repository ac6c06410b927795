// clsTotales::ImporteMoneda: an amount in a currency turned into the local
// currency at a given rate or at the rate stored for a day.
#include "totals/cls_totales.h"

#include "common/fecha_servidor.h"
#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"

#include <QDate>
#include <cmath>

namespace {

// A day as the unambiguous date literal both databases read.
QString LiteralDia(double serial)
{
    return vb::FechaHoraDesde(serial).date().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

vb::Moneda clsTotales::ImporteMoneda(vb::Moneda Importe, bool& lHayError, const QString& Moneda,
                                     vb::Moneda* Cotizacion, long* IdCotizacion, QString* fecha)
{
    vb::Moneda sinCotizacion(-1);
    long sinId = 0;
    QString sinFecha;
    vb::Moneda& cotizacion = Cotizacion ? *Cotizacion : sinCotizacion;
    long& idCotizacion = IdCotizacion ? *IdCotizacion : sinId;
    QString& dia = fecha ? *fecha : sinFecha;

    if (dia.trimmed().isEmpty())
        dia = vb::TextoFecha(FechaServidor());
    if (Moneda.trimmed() == QStringLiteral("1"))
        cotizacion = vb::Moneda(1);
    if (cotizacion != vb::Moneda(-1))
        return vb::Moneda::fromDouble(Importe.toDouble() * cotizacion.toDouble());

    // The day's latest rate: a stamp with a time still belongs to its day.
    ado::Recordset rs;
    bool hayFila = false;
    if (vb::IsDate(vb::Variant(dia))) {
        const double serial = std::floor(vb::CDate(vb::Variant(dia)));
        QString sql = QStringLiteral("SELECT TOP 1 * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA >= '")
                      + LiteralDia(serial) + QStringLiteral("' AND FECHA_HORA < '") + LiteralDia(serial + 1)
                      + QStringLiteral("' ORDER BY FECHA_HORA DESC");
        gDB->AbrirRecordset(sql, rs);
        hayFila = !rs.BOF();
    }
    vb::Moneda tasa;
    if (hayFila)
        tasa = gFunciones->ValorMoneda(gFunciones->ValorCampo(rs[QStringLiteral("MONEDA") + Moneda].Value()));

    // A stored rate of 0 is no rate: taken as 1 it would pass a foreign
    // amount off as local.
    if (!hayFila || tasa <= vb::Moneda()) {
        idCotizacion = 0;
        const QString descripcion =
            vb::CStr(gDB->DatosTabla(QStringLiteral("TA_MONEDAS"), gFunciones->TextoSQL(Moneda), QStringLiteral("DESCRIPCION"),
                                     QStringLiteral("CODIGO"), 8, {}, true, false));
        vb::MsgBox(QStringLiteral("No se ha informado la cotización de ") + descripcion
                       + QStringLiteral(", para el dia ") + dia
                       + QStringLiteral(" por favor carguelo y vuelvalo a intentar!!!"),
                   vb::vbCritical, QStringLiteral("Aviso al operador!!!"));
        lHayError = true;
        return vb::Moneda();
    }
    cotizacion = tasa;
    const vb::Moneda resultado = vb::Moneda::fromDouble(Importe.toDouble() * cotizacion.toDouble());
    idCotizacion = gFunciones->ValorEntero(gFunciones->ValorCampo(rs[QStringLiteral("id")].Value()));
    return resultado;
}
