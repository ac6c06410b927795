#include "common/agentes_despacho.h"

#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"
#include "startup/configuracion_precargada.h"

namespace {

bool IgualComoTexto(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString TextoCampo(const ado::Recordset& rs, const char* columna)
{
    return gFunciones->ValorCampo(rs[columna].Value()).toString();
}

// Opens the "SI" rows of keys with `prefijo`; nothing when there are none,
// else whether one of them is the current business unit's.
enum class ClaveDeUnidad { SinClaves, DeOtraUnidad, DeEstaUnidad };

ClaveDeUnidad BuscaClaveDeUnidad(const QString& prefijo)
{
    ado::Recordset rs;
    QString sql = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE '") + prefijo
                  + QStringLiteral("%' AND VALOR='SI'");
    gDB->AbrirRecordset(sql, rs);
    if (rs.BOF())
        return ClaveDeUnidad::SinClaves;
    const QString buscada = prefijo + vb::Trim(gUnidadNegocio);
    for (; !rs.EOF_(); rs.MoveNext())
        if (IgualComoTexto(vb::Trim(TextoCampo(rs, "Clave")), buscada) && IgualComoTexto(TextoCampo(rs, "valor"), QStringLiteral("SI")))
            return ClaveDeUnidad::DeEstaUnidad;
    return ClaveDeUnidad::DeOtraUnidad;
}

} // namespace

bool EsAgenteRetPerc()
{
    if (!IgualComoTexto(Cfg(QStringLiteral("AGENTEDERETENCION"), QStringLiteral("DATOS")), QStringLiteral("SI")))
        return false;
    return BuscaClaveDeUnidad(QStringLiteral("AGENTE_RETPERC_UN_")) != ClaveDeUnidad::DeOtraUnidad;
}

bool EsAgenteRetGan()
{
    const bool general = IgualComoTexto(Cfg(QStringLiteral("AGENTEDERETENCIONGAN"), QStringLiteral("DATOS")), QStringLiteral("SI"));
    switch (BuscaClaveDeUnidad(QStringLiteral("AGENTE_RETGAN_UN_"))) {
    case ClaveDeUnidad::SinClaves: return general;
    case ClaveDeUnidad::DeEstaUnidad: return true;
    case ClaveDeUnidad::DeOtraUnidad: break;
    }
    return false;
}

void DatosDespachoLote(QString NroLote, QString& ControladoPor, QString& IdOrigen)
{
    NroLote = vb::Trim(NroLote);
    ado::Recordset rs;
    QString sql = QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = '") + gFunciones->TextoSQL(NroLote)
                  + QStringLiteral(" '");
    gDB->AbrirRecordset(sql, rs);
    if (!rs.BOF()) {
        const QString controlado = vb::Trim(TextoCampo(rs, "ControladoPor"));
        if (!controlado.isEmpty())
            ControladoPor = controlado;
        if (!vb::Trim(TextoCampo(rs, "Descripcion")).isEmpty())
            IdOrigen = vb::Trim(TextoCampo(rs, "IdOrigen"));
    }
    gDB->CierraRecordset(rs);
}
