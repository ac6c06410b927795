#include "trips/entrega_del_viaje.h"

#include "startup/configuracion.h"
#include "trips/cambio_viajes.h"
#include "trips/sentencias_viaje.h"

namespace sentencias_viaje {

namespace {

// The stock row `fila` (an alias, or the table's own name) was posted by a
// trip: its IDVIAJE names one. Other programs leave their own marks there
// (a delivery note of the transport module carries 'TTE'), which name none.
QString PosteadaPorUnViaje(const QString& fila)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM MV_VIAJES PV WHERE PV.TC = 'VJ' AND PV.IDCOMPROBANTE = ") + fila
           + QStringLiteral(".IDVIAJE)");
}

} // namespace

bool DescargaPorViaje()
{
    return Cfg(QStringLiteral("DescargaStockxReparto")).trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

QString SentenciaMarcaPosteo(const QString& Viaje, const QString& TC, const QString& IdComprobante)
{
    const QString viaje = Literal(Viaje.trimmed());
    const QString tc = Literal(TC.trimmed());
    const QString id = Literal(IdComprobante.trimmed());
    return QStringLiteral(" UPDATE v_mv_stock SET ControladoPor = ") + Literal(QStringLiteral("VJ ") + Viaje.trimmed())
           + QStringLiteral(", IDVIAJE = ") + viaje + QStringLiteral(" WHERE tc = ") + tc
           + QStringLiteral(" AND idcomprobante = ") + id + QStringLiteral(" AND idcomplemento = '0'");
}

QStringList SentenciasDevuelveEntrega(const QString& TC, const QString& IdComprobante)
{
    const QString tc = Literal(TC.trimmed());
    const QString idTexto = IdComprobante.trimmed();
    const QString id = Literal(idTexto);
    // Back in the pool: no trip holds the document any more.
    const QString enElPozo = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM MV_APLICACION A WHERE A.TC = 'VJ' AND "
                                            "A.TCO_ORIGEN = ")
                             + tc + QStringLiteral(" AND A.IDCOMPROBANTE_ORIGEN = ") + id
                             + QStringLiteral(" AND ISNULL(A.IDCOMPLEMENTO_ORIGEN, '0') = '0')");
    // Its own rows the load guide posted: the condition its kits'
    // consumption and its entry are read against, and the last delete.
    const QString propias = QStringLiteral(" WHERE TC = ") + tc + QStringLiteral(" AND IDCOMPROBANTE = ") + id
                            + QStringLiteral(" AND IDCOMPLEMENTO = 0");
    const QString conPosteoDelViaje = QStringLiteral(" EXISTS (SELECT 1 FROM V_MV_STOCK S") + propias
                                      + QStringLiteral(" AND ") + PosteadaPorUnViaje(QStringLiteral("S")) + QStringLiteral(")");
    QStringList sentencias;
    // The entry whose number the document's stock posting claimed, made
    // with the rows the load guide posted.
    sentencias << QStringLiteral(" DELETE MV_ASIENTOS WHERE TC = ") + tc + QStringLiteral(" AND SUCURSAL = ")
                      + Literal(idTexto.mid(0, 4)) + QStringLiteral(" AND NUMERO = ") + Literal(idTexto.mid(4, 8))
                      + QStringLiteral(" AND LETRA = ") + Literal(idTexto.mid(12, 1))
                      + QStringLiteral(" AND EXISTS (SELECT 1 FROM MV_ASIENTOS_NUMEROS N WHERE N.PERIODO = "
                                       "MV_ASIENTOS.PERIODO AND N.MES_OPERATIVO = MV_ASIENTOS.MES_OPERATIVO AND "
                                       "N.TIPO_REG = MV_ASIENTOS.TIPO_REG AND N.[NUMERO ASIENTO] = MV_ASIENTOS.[NUMERO "
                                       "ASIENTO] AND N.TC = MV_ASIENTOS.TC AND N.SUCURSAL = MV_ASIENTOS.SUCURSAL AND "
                                       "N.NUMERO = MV_ASIENTOS.NUMERO AND N.LETRA = MV_ASIENTOS.LETRA) AND")
                      + conPosteoDelViaje + enElPozo;
    // Its kits' consumption, posted with its own rows: reached by its
    // origin, never through every consumption row of the stock.
    sentencias << QStringLiteral(" DELETE V_MV_STOCK WHERE Tc_Origen = ") + tc
                      + QStringLiteral(" AND IdComprobante_Origen = ") + id + QStringLiteral(" AND UPPER(TC) = 'PE' AND")
                      + conPosteoDelViaje + enElPozo;
    sentencias << QStringLiteral(" DELETE V_MV_STOCK") + propias + QStringLiteral(" AND ")
                      + PosteadaPorUnViaje(QStringLiteral("V_MV_STOCK")) + enElPozo;
    return sentencias;
}

bool DevuelveEntrega(CambioDeViajes& Cambio, bool Descarga, const QString& TC, const QString& IdComprobante,
                     const QString& Complemento)
{
    // A partial delivery's rows and an order's were there before any trip.
    const QString complemento = Complemento.trimmed();
    if (!Descarga || (!complemento.isEmpty() && complemento != QLatin1String("0"))
        || TC.trimmed().compare(QLatin1String("NP"), Qt::CaseInsensitive) == 0)
        return true;
    for (const QString& sentencia : SentenciasDevuelveEntrega(TC, IdComprobante))
        if (!Cambio.Ejecuta(sentencia))
            return false;
    return true;
}

} // namespace sentencias_viaje
