#include "trips/consulta_pendientes.h"

#include "common/formatos.h"
#include "data/campos_valores.h"
#include "data/db_dll.h"
#include "data/fechas_base.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/locale.h"
#include "platform/vb/texto.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/vexanor.h"

#include <unordered_set>

namespace {

QString Literal(const QString& texto)
{
    return gDB->SQLValue(vb::Variant(texto), QStringLiteral("'")).toString();
}

QString LiteralCorto(const QString& texto)
{
    return gDB->SQLValue(gFunciones->TextoSQL(texto, 4), QStringLiteral("'")).toString();
}

const QString kS1 = QStringLiteral(
    "SELECT SUM(c.saldo) as saldo, SUM(c.importe) as ImporteComprobante,CPTE.tc, CPTE.idcomprobante,CPTE.kg, "
    "CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,"
    "CPTE.localidad,CPTE.FechaEstInicio");
const QString kS2 = QStringLiteral(
    "SELECT SUM(c.saldo) as saldo, SUM(c.importe) as ImporteComprobante, CPTE.tc, CPTE.idcomprobante,CPTE.kg, "
    "CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,"
    "CPTE.localidad,CPTE.FechaEstInicio");
const QString kP0 = QStringLiteral(
    ", 0 as Pendiente, CPTE.IDDeposito, CPTE.Unegocio_Destino, CPTE.IDPALM,CPTE.IDCOND_CPRA_VTA,"
    "V_TA_Cpra_Vta.Descripcion as condicion ");
const QString kPP = QStringLiteral(
    ", isnull(sum (PDTE.pendiente),0) as Pendiente, CPTE.iddeposito, CPTE.Unegocio_Destino, CPTE.IDPALM,"
    "CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion as condicion ");
const QString kJ1 = QStringLiteral(" inner join MA_CUENTASADIC on ");
const QString kJ2 = QStringLiteral("CPTE.Cuenta = MA_CUENTASADIC.Codigo ");
const QString kJ3 = QStringLiteral(
    " LEFT JOIN V_TA_Cpra_Vta ON CPTE.IDCOND_CPRA_VTA = V_TA_Cpra_Vta.idcond_cpra_vta ");
const QString kJ4 = QStringLiteral(
    " LEFT JOIN VE_CPTES_SALDOS_TODOS c on CPTE.TC = c.tc and cpte.sucursal = c.sucursal and cpte.numero = "
    "c.numero and cpte.letra=c.letra ");

const QString kAgrupaPedidos = QStringLiteral(
    " group by CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
    "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDDeposito, "
    "CPTE.Unegocio_Destino,CPTE.IDPALM,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion ORDER BY  CPTE.IDPALM");
const QString kAgrupaOtros = QStringLiteral(
    " group by CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
    "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDDeposito, "
    "CPTE.Unegocio_Destino,CPTE.IDPALM,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion ORDER BY CPTE.IDPALM");
const QString kAgrupaParciales = QStringLiteral(
    " group by   CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,CPTE.fecha,"
    "CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.fechaEstInicio,CPTE.IDDeposito,"
    "CPTE.Unegocio_Destino,CPTE.IDPALM,CPTE.IDCOND_CPRA_VTA,V_TA_Cpra_Vta.Descripcion ORDER BY  CPTE.IDPALM");

} // namespace

QString DesdePorDefecto(double fechaServidor)
{
    const double atras = vb::DateAdd(QStringLiteral("m"), -2, fechaServidor);
    return TextoFechaCampo(vb::DateSerial(vb::Year(atras), vb::Month(atras), 1), FmtFecha());
}

QString LiteralFechaPendientes(const QString& texto)
{
    if (const std::optional<double> fecha = LeeFechaAlmacenable(texto))
        return LiteralFecha(*fecha);
    return Literal(texto);
}

QString CondicionPendientes(const FiltrosPendientes& f)
{
    QString w;
    auto agrega = [&w](const QString& condicion) {
        w += (w.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND ")) + condicion;
    };
    if (!f.fechaDesde.isEmpty())
        agrega(QStringLiteral(" CPTE.FechaEstInicio >=  ") + LiteralFechaPendientes(f.fechaDesde) + QStringLiteral(" "));
    if (!f.fechaHasta.isEmpty())
        agrega(QStringLiteral(" CPTE.FechaEstInicio <=  ") + LiteralFechaPendientes(f.fechaHasta) + QStringLiteral(" "));
    if (!f.tipos.trimmed().isEmpty())
        agrega(QStringLiteral(" CPTE.TC IN ") + f.tipos.trimmed() + QStringLiteral(" "));
    if (!f.chofer.isEmpty())
        agrega(QStringLiteral(" Chofer =  ") + LiteralCorto(f.chofer) + QStringLiteral(" "));
    if (!f.zona.isEmpty()) {
        if (f.zona.contains(QLatin1Char('*')) || f.zona.contains(QLatin1Char('%')))
            agrega(QStringLiteral(" CPTE.IDPALM like ")
                   + Literal(QString(f.zona).replace(QLatin1Char('*'), QLatin1Char('%'))) + QStringLiteral(" "));
        else
            agrega(QStringLiteral(" CPTE.IDPALM =  ") + Literal(f.zona) + QStringLiteral(" "));
    }
    if (!f.unegocio.isEmpty())
        agrega(QStringLiteral(" UNegocio =  ") + LiteralCorto(f.unegocio) + QStringLiteral(" "));
    w += QStringLiteral(" AND( ")
        + ArmaCondicionLista(QStringLiteral(" CPTE.IDVENDEDOR "), QStringLiteral(" = "), f.vendedores,
                             QStringLiteral(" OR "), QStringLiteral("'"), false, false)
        + QStringLiteral(")");
    if (!w.trimmed().isEmpty())
        w = QStringLiteral(" WHERE ") + w;
    return w;
}

QString TiposDelViaje(bool conNotasDeCredito)
{
    return conNotasDeCredito ? QStringLiteral("'RM','FC','ND','FP','TK','TKFC','NC','NCFP'")
                             : QStringLiteral("'RM','FC','ND','FP','TK','TKFC'");
}

QString SentenciaPendientes(VariantePendientes variante, const QString& w, bool conNotasDeCredito)
{
    const QString tipos = TiposDelViaje(conNotasDeCredito);
    switch (variante) {
    case VariantePendientes::Pedidos:
        return kS1 + kP0 + QStringLiteral(" FROM  v_mv_cpte CPTE inner join V_NP_Pendientes")
            + QStringLiteral(" on cpte.tc = V_NP_Pendientes.tc and cpte.idcomprobante = V_NP_Pendientes.idcomprobante ")
            + kJ1 + kJ2 + kJ3 + kJ4 + w
            + QStringLiteral(" and cpte.idreparto <> -2 and CPTE.tc ='NP' AND CPTE.ANULADA = 0") + kAgrupaPedidos;
    case VariantePendientes::OtrosComprobantes:
        return kS2 + kP0 + QStringLiteral(" FROM  v_mv_cpte CPTE inner join MA_CUENTASADIC on ") + kJ2 + kJ3 + kJ4
            + w + QStringLiteral(" and (CPTE.idreparto = -1 ) and CPTE.tc in(") + tipos
            + QStringLiteral(") AND ANULADA = 0") + kAgrupaOtros;
    case VariantePendientes::EntregasParciales:
        return kS1 + kPP + QStringLiteral(" FROM  v_mv_cpte CPTE inner join VT_V_MV_Insumos_RepartoPend PDTE on ")
            + QStringLiteral("CPTE.TC = PDTE.TC And CPTE.IdComprobante = PDTE.IdComprobante ") + kJ1 + kJ2 + kJ3
            + kJ4 + w + QStringLiteral(" and (CPTE.idreparto <> -1 )  and CPTE.tc in(") + tipos
            + QStringLiteral(") AND ANULADA = 0") + kAgrupaParciales;
    }
    return {};
}

QString ClaveDocumento(const QString& tc, const QString& idComprobante)
{
    return vb::RTrim(tc).toUpper() + QLatin1Char('\x1F') + vb::RTrim(idComprobante).toUpper();
}

std::vector<std::vector<QStringList>> TramosDeDocumentos(const std::vector<QStringList>& documentos,
                                                         std::size_t tamanio)
{
    std::vector<std::vector<QStringList>> tramos;
    std::unordered_set<QString> vistos;
    for (const QStringList& documento : documentos) {
        const QString tc = documento.value(0);
        const QString id = documento.value(1);
        if (!vistos.insert(ClaveDocumento(tc, id)).second)
            continue;
        if (tramos.empty() || tramos.back().size() >= tamanio)
            tramos.emplace_back();
        tramos.back().push_back({tc, id});
    }
    return tramos;
}

QString SentenciaStockLibre(const std::vector<QStringList>& documentos)
{
    const QString condicion = ArmaCondicionGrupos({QStringLiteral("TC"), QStringLiteral("IdComprobante"), QString()},
                                                  {QStringLiteral(" = "), QStringLiteral(" = "), QString()},
                                                  documentos, QStringLiteral(" AND "), QStringLiteral(" OR "),
                                                  QStringLiteral("'"));
    // Complement 0 is the document's own stock (the sale posted it), which
    // goes with the document: only complements are partial deliveries.
    return QStringLiteral("select * from V_MV_Stock where CONTROLADOPor = '' and IdComplemento <> 0 and (") + condicion
        + QStringLiteral(") order by TC, IdComprobante, IdComplemento, CuentaProveedor, Secuencia");
}

QString SentenciaSeleccionados(const std::vector<QStringList>& documentos)
{
    QString condicion = ArmaCondicionGrupos({QStringLiteral("cpte.TC"), QStringLiteral("cpte.IDCOMPROBANTE"), QString()},
                                            {QStringLiteral("="), QStringLiteral("="), QString()}, documentos,
                                            QStringLiteral(" AND "), QStringLiteral(" OR "), QStringLiteral("'"));
    // A document's complement headers carry its partial deliveries, not the
    // ticked document: only its own header counts, once.
    condicion = condicion.trimmed().isEmpty()
                    ? QStringLiteral(" WHERE CPTE.IDCOMPLEMENTO = 0")
                    : QStringLiteral(" WHERE CPTE.IDCOMPLEMENTO = 0 AND (") + condicion + QStringLiteral(")");
    return QStringLiteral(
               "SELECT  CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,"
               "CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FECHAEstInicio,0 as "
               "Pendiente, CPTE.IDPALM FROM  v_mv_cpte CPTE ")
        // A customer without a zone row still has its ticked documents
        // counted.
        + QStringLiteral(" left join MA_CUENTASADIC on CPTE.Cuenta = MA_CUENTASADIC.Codigo  ") + condicion
        + QStringLiteral(
               " group by   CPTE.tc, CPTE.idcomprobante,CPTE.kg, CPTE.bl,CPTE.m3,CPTE.importe,CPTE.idvendedor,"
               "CPTE.fecha,CPTE.cuenta ,CPTE.nombre,CPTE.domicilio,CPTE.localidad,CPTE.FechaEstInicio,CPTE.IDPALM "
               "ORDER BY  CPTE.IDPALM");
}

QString TextoMonedaLista(const vb::Moneda& importe)
{
    const qint64 raw = importe.raw();
    // The magnitude as unsigned: the most negative amount has no positive.
    const quint64 magnitud = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    const quint64 escala = quint64(vb::Moneda::Escala);
    QString texto;
    if (raw < 0)
        texto += QLatin1Char('-');
    texto += QString::number(magnitud / escala);
    quint64 fraccion = magnitud % escala;
    if (fraccion != 0) {
        int cifras = 4;
        while (fraccion % 10 == 0) {
            fraccion /= 10;
            --cifras;
        }
        texto += vb::locale().separadorDecimal;
        texto += QStringLiteral("%1").arg(fraccion, cifras, 10, QLatin1Char('0'));
    }
    return texto;
}
