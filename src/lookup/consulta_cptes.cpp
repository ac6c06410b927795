/*
 * Builds the SQL text that lists vouchers of one type for a lookup window. A mode word is first
 * translated into a voucher type and flags; the settings are then read for that mode, and the
 * search boxes become an AND condition. Sentencia joins these with the caller's filter, choosing
 * the view, columns, state tests and order by type. The functions here run no list query
 * themselves: they return text, and the order of the tests in Sentencia decides which statement a
 * type gets.
 */
#include "lookup/consulta_cptes.h"

#include "common/fecha_servidor.h"
#include "platform/vb/conversion.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QRegularExpression>
#include <cmath>

namespace consulta_cptes {

namespace {

// The openings of the statements, as the suite's views and tables take them.
const QString H1 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM C_RemitosPendientes with(nolock) WHERE TC = '");
// The H openings, H1 to H20, stop inside a quoted literal. Sentencia must add the type and the
// closing quote before anything else, and whatever follows has to begin with AND or ORDER BY.
const QString H2 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, '' AS OBSERVACIONES FROM V_RemitosPendientes with(nolock) WHERE TC = '");
// OBSERVACIONES falls back to COMENTARIOS when null, and the same value is given under both names.
const QString H3 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS OBSERVACIONES ,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS COMENTARIOS ,FechaHora_Grabacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = '");
const QString H4 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe FROM V_RemitosPendientes with(nolock) WHERE TC = '");
const QString H5 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = '");
const QString H6 = QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '");
const QString H7 = QStringLiteral("SELECT * FROM C_MV_CPTE  with(nolock)  WHERE TC = '");
const QString H8 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento,ID,FECHA, Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock) WHERE TC = '");
const QString H9 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe,FechaHora_Grabacion,FechaHOra_Modificacion FROM V_OT_Pendientes with(nolock) WHERE TC = '");
const QString H10 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, IDCOMPlemento , ID,FECHA, Importe FROM V_OT_Pendientes with(nolock) WHERE TC = '");
const QString H11 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, Importe, FechaPreparacion, fechahora_grabacion,IdPalm,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS OBSERVACIONES ,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS COMENTARIOS ,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE  with(nolock)  WHERE TC = '");
const QString H12 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE,IDCOMPLEMENTO, ID,FECHA, Importe,FechaPreparacion,fechahora_grabacion,IdPalm,Observaciones,Fechahora_grabacion,fechahora_modificacion,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS OBSERVACIONES ,CASE WHEN OBSERVACIONES IS NULL THEN  COMENTARIOS ELSE OBSERVACIONES END AS COMENTARIOS  FROM V_MV_CPTE with(nolock) WHERE TC = '");
const QString H13 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = '");
const QString H14 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe, comentarios FROM V_PR_PENDIENTES with(nolock)  WHERE TC = '");
const QString H15 = QStringLiteral(" SELECT FECHA, CUENTA , NOMBRE, ANULADA, APROBADO, TC,IDCOMPROBANTE, ID,Importe, comentarios, Garantia FROM C_MV_CPTE  with(nolock) WHERE TC = '");
const QString H16 = QStringLiteral(" SELECT CUENTA , ANULADA, Nombre, APROBADO, TC,IDCOMPROBANTE, ID,FECHA, Importe,Fechahora_grabacion,fechahora_modificacion FROM V_MV_CPTE with(nolock) WHERE TC = '");
const QString H17 = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE  COMPLEMENTARIO = 0 AND TC = '");
const QString H18 = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE TC = '");
const QString H19 = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE COMPLEMENTARIO = 0 AND BLOQUEADA = 0 AND TC = '");
const QString H20 = QStringLiteral("SELECT * FROM V_MV_CPTE  with(nolock)  WHERE   TC = '");

// The prepared-quantity opening: orders with a finished preparation that
// still has quantities to invoice.
const QString HP = QStringLiteral(" SELECT * FROM ( SELECT *  ,")
    + QStringLiteral(" (Select top 1 v_mv_cpteinsumos.cantidadafacturar from mv_preparacion_detalles  inner join mv_preparacion on mv_preparacion_detalles.idpreparacion = mv_preparacion.idpreparacion and not mv_preparacion.fecha_finalizacion is null inner join v_mv_cpteinsumos on mv_preparacion_detalles.tc=v_mv_cpteinsumos.tc  and mv_preparacion_detalles.idcomprobante=v_mv_cpteinsumos.idcomprobante and mv_preparacion_detalles.IdArticulo = v_mv_cpteinsumos.IdArticulo")
    + QStringLiteral(" LEFT JOIN VT_V_MV_INSUMOS_APLICACION on mv_preparacion_detalles.TC=VT_V_MV_INSUMOS_APLICACION.TCO_ORIGEN and mv_preparacion_detalles.IDCOMPROBANTE = VT_V_MV_INSUMOS_APLICACION.IdComprobanteOrigen and ltrim(mv_preparacion_detalles.IDARTICULO)=ltrim(VT_V_MV_INSUMOS_APLICACION.IDARTICULO) WHERE  v_mv_cpteinsumos.cantidadafacturar > 0")
    + QStringLiteral(" and (V_MV_CPTEINSUMOS.cantidadafacturar - isnull(VT_V_MV_INSUMOS_APLICACION.CantidadAplicada,0)) > 0 and v_mv_cpteinsumos.TC=V_MV_CPTE.tc and  v_mv_cpteinsumos.idcomprobante= V_MV_CPTE.idcomprobante) as preparado");

// The transport list: delivery notes sent by carrier whose invoice exists.
const QString HT1 = QStringLiteral("SELECT dbo.V_MV_Stock.TC, dbo.V_MV_Stock.IDCOMPROBANTE, dbo.V_MV_Stock.IDCOMPLEMENTO, dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR ")
    + QStringLiteral(" FROM         dbo.V_MV_Stock LEFT OUTER JOIN")
    + QStringLiteral(" dbo.MV_APLICACION ON dbo.V_MV_Stock.IDCOMPROBANTE = dbo.MV_APLICACION.IDComprobante_Origen AND")
    + QStringLiteral(" dbo.V_MV_Stock.TC = dbo.MV_APLICACION.Tco_Origen");
// The type is fixed here as RM, so no type text is added. The test on MV_APLICACION.TC discards
// notes without a matching application, although the join is an outer one.
const QString HT2 = QStringLiteral(" WHERE     (dbo.V_MV_Stock.TC = N'RM') AND (dbo.V_MV_Stock.IDVIAJE = N'TTE') AND (dbo.V_MV_Stock.Revisado = 0) AND (dbo.MV_APLICACION.TC = N'FC' OR dbo.MV_APLICACION.TC = N'TKFC' OR dbo.MV_APLICACION.TC = N'TK') ");
// Grouping by every selected column leaves one row for a note applied to several invoices. An
// extra condition has to go before this part, while the WHERE is still open.
const QString HT3 = QStringLiteral(" GROUP BY dbo.V_MV_Stock.TC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO,dbo.V_MV_Stock.FECHA,dbo.V_MV_Stock.CUENTAPROVEEDOR ORDER BY dbo.V_MV_Stock.FECHA DESC,dbo.V_MV_Stock.IDCOMPROBANTE,dbo.V_MV_Stock.IDCOMPLEMENTO");

} // namespace

// Compares the whole word in any letter case but does not trim: "rm" matches "RM", " RM" does not.
bool EsTipo(const QString& tc, std::initializer_list<const char*> tipos)
{
    for (const char* tipo : tipos)
        if (tc.compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The purchase types, which Sentencia reads from C_MV_CPTE. RMC is among them, so its pending list
// must be tested before this.
bool EsCompra(const QString& tc)
{
    return EsTipo(tc, {"FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "RMC"});
}

// Splits a mode word into voucher type, column layout and flags. "OT/PENDIENTES" gives type and
// columns "OT" with pendiente set; "RM/TRANSPORTE" gives type "RM" but columns "RM-T". A word not
// in the table is taken as a plain voucher type and serves as both type and columns.
Modo TraduceModo(const QString& modo)
{
    struct Palabra {
        const char* modo;
        const char* tc;
        bool pendiente;
        bool transporte;
    };
    // FC/ANTICIPOS and FP/PENDIENTES do not set pendiente. FP has its own branch in Sentencia that
    // does not look at the flag, and FC goes to the general list.
    static const Palabra palabras[] = {
        {"RM/PENDIENTES", "RM", true, false},
        {"NP/PENDIENTES", "NP", true, false},
        {"OT/PENDIENTES", "OT", true, false},
        {"RM/PENDIENTES_COMPRAS", "RMC", true, false},
        {"PR/PENDIENTES", "PR", true, false},
        {"FC/ANTICIPOS", "FC", false, false},
        {"RM/TRANSPORTE", "RM", false, true},
        {"FP/PENDIENTES", "FP", false, false},
    };
    Modo resultado;
    resultado.tc = resultado.columnas = modo;
    for (const Palabra& p : palabras) {
        if (modo.compare(QLatin1String(p.modo), Qt::CaseInsensitive) != 0)
            continue;
        resultado.tc = QLatin1String(p.tc);
        resultado.columnas = p.transporte ? QStringLiteral("RM-T") : resultado.tc;
        resultado.pendiente = p.pendiente;
        resultado.transporte = p.transporte;
        break;
    }
    return resultado;
}

// Gives nothing, one or two conditions, each opening with AND and closing with a blank, so the
// result can only follow a WHERE that already holds a test. "sur" in the name box gives "AND
// NOMBRE LIKE '%sur%' ".
QString CondicionBusqueda(const QString& nombre, const QString& numero)
{
    // The idle test reads the box as it stands; the pattern takes it trimmed.
    const auto tecleado = [](const QString& texto, const QString& idle) {
        // A box still showing its idle text, in any letter case, is no search.
        return !texto.isEmpty() && texto.compare(idle, Qt::CaseInsensitive) != 0;
    };
    QString condicion;
    if (tecleado(nombre, kIdleNombre))
        condicion = QStringLiteral("AND NOMBRE LIKE '%") + gFunciones->TextoSQL(nombre.trimmed())
                    + QStringLiteral("%' ");
    if (tecleado(numero, kIdleNumero))
        condicion = QStringLiteral("AND IDCOMPROBANTE LIKE '%") + gFunciones->TextoSQL(numero.trimmed())
                    + QStringLiteral("%' ");
    return condicion;
}

// "WHERE CUENTA = 1" becomes "CUENTA = 1". The lookahead demands the end of the word, so a column
// such as WHERE_X is left alone, while "where(" is still recognised. A filter without the word
// comes back unchanged, blanks included.
QString SinWhereInicial(const QString& filtro)
{
    static const QRegularExpression where(QStringLiteral("^\\s*where(?![A-Za-z0-9_])"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!where.match(filtro).hasMatch())
        return filtro;
    QString resultado = filtro;
    resultado.remove(where);
    return resultado.trimmed();
}

// For these modes Sentencia puts the filter after an AND in a WHERE that is already open, so a
// filter bringing its own WHERE would break the statement.
bool QuitaWhere(const Modo& modo)
{
    return EsTipo(modo.tc, {"OC", "FP"}) || (modo.transporte && EsTipo(modo.tc, {"RM"}));
}

// Lower date limit for quotes, or an empty text for no limit. With "30" and a server date of
// 45000.75, the time is dropped and 45000 - 30 = 44970 is the first day accepted, whole from
// midnight.
QString CondicionVigencia(const QString& vigencia, double fechaServidor)
{
    // Days back from today, at most to the calendar's first year (100); a
    // larger or negative number is no limit, as a missing setting.
    constexpr vb::RangoAjuste kDias{0, 657000, 0};
    const double dias = double(vb::EnteroDeAjuste(vigencia, kDias));
    // Zero means no limit too, which is also what an unusable setting turns into.
    if (!(dias > 0))
        return {};
    // A date written 'yyyymmdd' reads the same under any server language.
    const double limite = std::floor(fechaServidor) - dias;
    return QStringLiteral(" and fecha >= '") + vb::Format(vb::Variant::Fecha(limite), QStringLiteral("yyyymmdd"))
           + QStringLiteral("' ");
}

// Collects the settings as raw text; Sentencia interprets them. It must get the same mode that
// Sentencia will get, because the server date is filled in for pending quotes alone.
Ajustes LeeAjustes(const Modo& modo)
{
    Ajustes a;
    a.usaRemitoContado = Cfg(QStringLiteral("UsaRemitoContado"));
    a.entregaParcialRemito = Cfg(QStringLiteral("EntregaParcialRemito"));
    a.facturaNPPreparadas = Cfg(QStringLiteral("FacturaNPPreparadas"));
    a.vigenciaPresupuestos = Cfg(QStringLiteral("VigenciaPresupuestos"));
    a.npSinAprobar = Cfg(QStringLiteral("NPSinAprobar"));
    // The limit on pending quotes is the one use of this date, so other modes do not ask for it.
    if (modo.pendiente && EsTipo(modo.tc, {"PR"}))
        a.fechaServidor = FechaServidor();
    return a;
}

// The first matching branch returns, so special cases stand before general ones: pending RMC
// before the purchases, pending RM and NP before the closing lists. `busqueda` must be empty or
// open with AND, and `filtro` is a bare condition. The filter is inserted without parentheses, so
// one with an OR at its top level must bring its own, as AND binds tighter.
QString Sentencia(const Modo& modo, const QString& filtro, const QString& busqueda, const Ajustes& ajustes)
{
    const QString& S = busqueda;
    const QString& F = filtro;
    const QString T = gFunciones->TextoSQL(modo.tc.trimmed(), 4);
    const bool fBlanco = F.trimmed().isEmpty();
    // Lets a branch write J + F whether or not there is a filter; a blank filter adds no AND.
    const QString J = fBlanco ? QString() : QStringLiteral(" AND ");
    const auto es = [](const QString& valor, const char* texto) {
        return valor.compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
    };
    const bool remitoContado = es(ajustes.usaRemitoContado, "SI");
    const bool entregaParcial = es(ajustes.entregaParcialRemito, "SI");
    const bool npPreparadas = es(ajustes.facturaNPPreparadas.trimmed(), "SI");
    // True when the setting is "NO", and pending quotes must then be approved. Any other text, or
    // none, lists unapproved ones as well.
    const bool sinAprobar = es(ajustes.npSinAprobar, "NO");
    const QString& tc = modo.tc;
    const bool pend = modo.pendiente;

    if (EsTipo(tc, {"RMC"}) && pend)
        // The condition joins only when there is one: a blank one would leave
        // "AND  ORDER BY", which no database takes.
        return H1 + T + "' " + S + J + F + " ORDER BY IDCOMPROBANTE DESC";
    // With a filter, UsaRemitoContado alone picks the source. Without one, EntregaParcialRemito
    // counts too, and "SI" there leads back to the open notes of V_MV_CPTE.
    if (EsTipo(tc, {"RM"}) && pend) {
        if (!fBlanco) {
            if (remitoContado)
                return H2 + T + "' " + S + " AND " + F + " ORDER BY IDCOMPROBANTE DESC";
            return H3 + T + "'" + S + " AND " + F + "  AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC";
        }
        if (remitoContado && !entregaParcial)
            return H4 + T + "'" + S + " ORDER BY IDCOMPROBANTE DESC";
        return H5 + T + "'" + S + " AND FINALIZADA = 0 AND BLOQUEADA = 0 ORDER BY IDCOMPROBANTE DESC";
    }
    // Lists the whole view: type, filter and search are all left out.
    if (EsTipo(tc, {"T3"}))
        return QStringLiteral("SELECT * FROM V_MV_CPTETERCEROS  with(nolock)  ORDER BY ID,IDCOMPROBANTE, IDCOMPLEMENTO");
    // Without a filter, entries are narrowed to the rows with SECUENCIA 1; with one, the filter
    // alone narrows them. The search boxes play no part here.
    if (EsTipo(tc, {"NCPE", "NDPR"})) {
        if (!fBlanco)
            return H6 + T + "' AND " + F + " ORDER BY SUCURSAL, NUMERO, LETRA DESC ";
        return H6 + T + "' AND SECUENCIA = 1 ORDER BY SUCURSAL, NUMERO, LETRA DESC";
    }
    // Pending RMC has already returned above, so RMC gets its full list here.
    if (EsCompra(tc)) {
        if (!fBlanco)
            return H7 + T + "'" + S + " AND " + F + " ORDER BY IDCOMPROBANTE DESC ";
        return H7 + T + "'" + S + " ORDER BY IDCOMPROBANTE DESC";
    }
    // Both OT lists read V_OT_Pendientes, so the flag changes the statement's text and not its
    // source.
    if (EsTipo(tc, {"OT"})) {
        if (pend)
            return H8 + T + "'" + S + J + F + " ORDER BY IDCOMPROBANTE DESC";
        if (!fBlanco)
            return H9 + T + "'" + S + " AND " + F + " ORDER BY IDCOMPROBANTE DESC";
        return H10 + T + "'" + S + " " + " ORDER BY IDCOMPROBANTE DESC";
    }
    if (EsTipo(tc, {"NP"}) && pend) {
        // HP opens a derived table and ends its column list with the quantity named preparado. The
        // branch supplies the FROM and the conditions, then closes it with ") as a". The test on
        // preparado stands outside because a WHERE cannot use a column alias of its own SELECT. An
        // order with no finished preparation gets null there and drops out.
        if (npPreparadas) {
            if (!fBlanco)
                return HP + " FROM V_MV_CPTE  with(nolock) WHERE TC = '" + T + "'" + S + " AND " + F
                       + " AND FINALIZADA = 0 and anulada = 0 " + ") as a WHERE preparado>0 ORDER BY IDCOMPROBANTE DESC";
            return HP + " FROM V_MV_CPTE  with(nolock)  WHERE TC = '" + T + "'" + S
                   + " AND FINALIZADA = 0 and anulada = 0" + ") as a WHERE preparado>0 ORDER BY IDCOMPROBANTE DESC";
        }
        if (!fBlanco)
            return H11 + T + "'" + S + " AND " + F + " AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC";
        return H12 + T + "'" + S + " AND FINALIZADA = 0 and anulada = 0 ORDER BY IDCOMPROBANTE DESC";
    }
    if (EsTipo(tc, {"PR"}) && pend) {
        // Either empty or a condition with blanks around it, so it fits between any two others.
        const QString D = CondicionVigencia(ajustes.vigenciaPresupuestos, ajustes.fechaServidor);
        // With a filter the quotes come from V_MV_CPTE and need the FINALIZADA test; without one
        // V_PR_PENDIENTES is read and that test is left out.
        if (!fBlanco) {
            if (!sinAprobar)
                return H13 + T + "'" + S + " AND   " + F + D + " AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC";
            return H13 + T + "'" + S + " AND APROBADO = 1 AND " + F + D + " AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC";
        }
        if (!sinAprobar)
            return H14 + T + "'" + S + D + " ORDER BY IDCOMPROBANTE DESC";
        return H14 + T + "'" + S + D + " AND APROBADO = 1 ORDER BY IDCOMPROBANTE DESC";
    }
    // Applies to every OC list, pending or not. C_MV_CPTE spells the column FINALIZADO, where
    // V_MV_CPTE has FINALIZADA.
    if (EsTipo(tc, {"OC"}))
        return H15 + T + "'" + S + " AND (APROBADO = 1) AND (FINALIZADO = 0) AND (ANULADA = 0)" + J + F
               + " ORDER BY IDCOMPROBANTE DESC";
    if (EsTipo(tc, {"FP"}))
        return H16 + T + "' " + J + F + " " + S + "  AND FINALIZADA = 0 ORDER BY IDCOMPROBANTE DESC";
    // The filter goes between the WHERE and the GROUP BY. The search condition is not added.
    if (EsTipo(tc, {"RM"}) && modo.transporte)
        return HT1 + HT2 + J + F + HT3;

    // From here on the lists are the general ones, newest date first. An RM that gets this far is
    // neither pending nor for transport.
    const bool rm = EsTipo(tc, {"RM"});
    const bool np = EsTipo(tc, {"NP"});
    if (!fBlanco) {
        if (np && npPreparadas)
            return HP + " FROM V_MV_CPTE  with(nolock) WHERE COMPLEMENTARIO = 0 AND TC = '" + T + "'" + S + " AND " + F
                   + " AND FINALIZADA = 0 AND BLOQUEADA = 0 " + ") as a WHERE preparado>0 ORDER BY  fecha DESC, idcomprobante desc ";
        // With a filter, RM and NP show just vouchers neither finished nor blocked; other types
        // get no state test.
        if (rm || np)
            return H17 + T + "'" + S + " AND " + F + " AND FINALIZADA = 0 AND BLOQUEADA = 0  ORDER BY  fecha DESC, idcomprobante desc  ";
        return H18 + T + "'" + S + " AND " + F + " ORDER BY  fecha DESC, idcomprobante desc  ";
    }
    // Without a filter, RM leaves out blocked and complementary notes but keeps finished ones.
    if (rm)
        return H19 + T + "'" + S + " ORDER BY  fecha DESC, idcomprobante desc  ";
    // Unlike the filtered form, this one does not test COMPLEMENTARIO, FINALIZADA or BLOQUEADA;
    // the prepared quantity alone decides.
    if (np && npPreparadas)
        return HP + " FROM V_MV_CPTE  with(nolock) WHERE   TC = '" + T + "'" + S + " "
               + ") as a WHERE preparado>0 ORDER BY  fecha DESC, idcomprobante desc  ";
    // The remaining types end here, and so does NP when prepared quantities are not in use: every
    // voucher of the type that fits the search.
    return H20 + T + "'" + S + " ORDER BY  fecha DESC, idcomprobante desc  ";
}

} // namespace consulta_cptes
