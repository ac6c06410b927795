// The perceptions of a sale recomputed after a discount, from the
// perception table, and the purchase's perceptions by province.
#include "totals/frm_mv_ventas_totales.h"
#include "totals/frm_mv_ventas_totales_calculo.h"
#include "totals/mod_iibb_ret_perc_on_line.h"

#include "common/formatos.h"
#include "common/frm_carga_percepciones.h"
#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/vexanor/cls_funciones.h"

#include <QLineEdit>

using totales_calculo::Lee;
using totales_calculo::Muestra;

namespace {

// The perception table's row of a code; the recordset is left open on it.
bool AbrePercepcion(const QString& codigo, ado::Recordset& rs)
{
    QString sql = QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = '")
                  + gFunciones->TextoSQL(codigo.trimmed(), 4) + QStringLiteral("'");
    gDB->AbrirRecordset(sql, rs);
    return !rs.EOF_();
}

vb::Moneda Columna(const ado::Recordset& rs, const char* nombre)
{
    return gFunciones->ValorMoneda(gFunciones->ValorCampo(rs[nombre].Value()));
}

} // namespace

void FrmMvVentasTotales::RecalculaPercepcion(bool ForzarRecalcular)
{
    Carga();
    const auto campo = [this](const char* dataField) { return Lee(Campo(QString::fromLatin1(dataField))->text()); };
    if ((campo("PorcentDescuento") == vb::Moneda() && !ForzarRecalcular) || pEsProveedores)
        return;
    if (pPercepcionIBrutos == vb::Moneda() && pPercepcionIVA == vb::Moneda())
        return;
    const auto base = [&] { return campo("NetoGravado") + campo("ImpuestoInt") + campo("ITC"); };
    const auto absoluto = [](vb::Moneda m) { return m < vb::Moneda() ? -m : m; };
    ado::Recordset rs;
    if (!pIdPercepIVA.trimmed().isEmpty()) {
        vb::Moneda importe;
        vb::Moneda minimo;
        if (AbrePercepcion(pIdPercepIVA, rs) && Columna(rs, "Percepcion") > vb::Moneda()) {
            minimo = Columna(rs, "MinimoNoImponible");
            importe = vb::Moneda::fromDouble(Columna(rs, "Percepcion").toDouble() * base().toDouble() / 100);
        }
        if (absoluto(campo("NetoGravado")) <= absoluto(minimo))
            importe = vb::Moneda();
        pPercepcionIVA = importe;
        Campo(QStringLiteral("PercepIVA"))->setText(importe.toString());
    }
    gDB->CierraRecordset(rs);
    if (!pIdPercepIB.trimmed().isEmpty()) {
        vb::Moneda importe;
        vb::Moneda minimo;
        if (AbrePercepcion(pIdPercepIB, rs)) {
            const vb::Moneda alicuota = !gAlicuotaIIBBOnLine.isEmpty() ? vb::Moneda::fromText(gAlicuotaIIBBOnLine)
                                                                      : Columna(rs, "Percepcion");
            if (alicuota > vb::Moneda()) {
                minimo = Columna(rs, "MinimoNoImponible");
                importe = vb::Moneda::fromDouble((base() * alicuota).toDouble() / 100);
            }
        }
        if (absoluto(campo("NetoGravado")) <= minimo)
            importe = vb::Moneda();
        gDB->CierraRecordset(rs);
        pPercepcionIBrutos = Lee(Muestra(importe));
        Campo(QStringLiteral("PercepIB"))->setText(pPercepcionIBrutos.toString());
    }
    gDB->CierraRecordset(rs);
    pTotal = vb::Moneda();
    for (const char* dataField : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3",
                                  "ImpuestoInt", "ITC", "PercepIVA", "PercepIB"})
        pTotal += campo(dataField);
    Campo(QStringLiteral("TOTAL"))->setText(Muestra(pTotal));
}

void FrmMvVentasTotales::CmdCargaPercepciones_Click()
{
    Carga();
    if (!percepciones_)
        percepciones_ = std::make_unique<FrmCargaPercepciones>(this);
    percepciones_->exec();
    if (!percepciones_->pAcepto)
        return;
    QLineEdit* percepcionIB = Campo(QStringLiteral("PercepIb"));
    percepcionIB->setText(Muestra(percepciones_->pTotalPercepciones));
    CampoValida(percepcionIB);
}
