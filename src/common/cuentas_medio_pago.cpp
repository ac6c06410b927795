/*
 * Decides which payment accounts the operator can pick or type. Both entry points query
 * ma_cuentas_usuarios for the logged-in operator and treat an empty result as no restriction.
 * EligeCuentaMedioPago builds one of two queries and hands it to the lookup hook, which
 * EstableceConsultaEnLista has to set beforehand; CuentaMedioPagoHabilitada works on the database
 * alone.
 */
#include "common/cuentas_medio_pago.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ado/recordset.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"

namespace {

// A function-local static is built on first use, so the hook can be set during start-up in any
// initialisation order.
ConsultaEnLista& Consulta()
{
    static ConsultaEnLista consulta;
    return consulta;
}

// The operator's name as an SQL text.
QString Usuario()
{
    return gFunciones->TextoSQL(gUsuarioLogeado);
}

// Whether the query gives at least one row.
bool HayFilas(QString sql)
{
    ado::Recordset rs;
    gDB->AbrirRecordset(sql, rs);
    // Right after opening, BOF is true only when the result has no rows.
    const bool hay = !rs.BOF();
    gDB->CierraRecordset(rs);
    return hay;
}

bool TieneListaDeCuentas()
{
    return HayFilas(QStringLiteral("select * from ma_cuentas_usuarios where grupouser='") + Usuario() + QStringLiteral("'"));
}

} // namespace

ConsultaEnLista EstableceConsultaEnLista(ConsultaEnLista consulta)
{
    // The old hook is moved out before the slot is overwritten, so a caller can put it back later;
    // the first call returns an empty function.
    ConsultaEnLista anterior = std::move(Consulta());
    Consulta() = std::move(consulta);
    return anterior;
}

QString EligeCuentaMedioPago()
{
    ado::Recordset rs;
    QString sql = QStringLiteral("select * from ma_cuentas_usuarios where grupouser = '") + Usuario() + QStringLiteral("'");
    gDB->AbrirRecordset(sql, rs);
    const bool sinLista = rs.BOF();
    gDB->CierraRecordset(rs);
    QString consulta;
    if (sinLista) {
        consulta = QStringLiteral("Select Descripcion ,CodigoOpcional, Codigo from ma_cuentas where (MedioDePago is not null "
                                  "AND mediodepago <> '')  order by Descripcion, CodigoOpcional ");
    } else {
        // A listed account with an empty MedioDePago is no payment method:
        // both tests hold, as for an operator without a list.
        consulta = QStringLiteral("SELECT dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.CodigoOpcional,dbo.MA_CUENTAS_USUARIOS.Cuenta, "
                                  "dbo.MA_CUENTAS_USUARIOS.GrupoUser, dbo.MA_CUENTAS.MedioDePago ")
                   + QStringLiteral(" FROM dbo.MA_CUENTAS_USUARIOS LEFT OUTER JOIN dbo.MA_CUENTAS ON dbo.MA_CUENTAS_USUARIOS.Cuenta = "
                                    "dbo.MA_CUENTAS.CODIGO")
                   + QStringLiteral(" WHERE  (dbo.MA_CUENTAS.MedioDePago <> N'' AND NOT (dbo.MA_CUENTAS.MedioDePago IS NULL)) AND     "
                                    "(dbo.MA_CUENTAS_USUARIOS.GrupoUser = '")
                   + Usuario() + QStringLiteral("')");
    }
    // Calling an empty std::function would throw, so the operator gets a message and the caller
    // the same empty text as on a cancel.
    if (!Consulta()) {
        vb::MsgBox(QStringLiteral("La lista de cuentas no está disponible."), vb::vbExclamation, QStringLiteral("Aviso al Operador"));
        return {};
    }
    return gFunciones->ValorCampo(Consulta()(consulta, QStringLiteral("CodigoOpcional"))).toString();
}

bool CuentaMedioPagoHabilitada(QString& Codigo)
{
    Codigo = vb::Trim(Codigo);
    if (Codigo.isEmpty())
        return false;
    Codigo = gDB->DatosTabla(QStringLiteral("MA_CUENTAS"), gFunciones->TextoSQL(Codigo), QStringLiteral("Codigo"),
                             QStringLiteral("CODIGOOPCIONAL"), 8, QString(), true, false)
                 .toString();
    // The list stores account codes, not optional codes, so the translation above has to come
    // first.
    if (HayFilas(QStringLiteral("select * from ma_cuentas_usuarios where grupouser='") + Usuario()
                 + QStringLiteral("' and cuenta='") + gFunciones->TextoSQL(Codigo) + QStringLiteral("'")))
        return true;
    // Reached when no row pairs operator and account: an operator with other rows is refused, one
    // without rows is accepted.
    return !TieneListaDeCuentas();
}
