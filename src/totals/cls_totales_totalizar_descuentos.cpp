// clsTotales::Totalizar on its way to the window: a supplier's discounts by
// purchase condition, the operator's right to change discounts and VAT
// rates, and a purchase's VAT rate.
#include "totals/cls_totales.h"
#include "totals/cls_totales_totalizar_interno.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"

#include <QLineEdit>

void clsTotales::DescuentosCondicionCompra(errores::Rutina& r, const QString& Proveedor,
                                           const QString& CondicionCpra)
{
    if (!mEsProveedores || !mUsaMultiplesDescuentosCompras
        || Proveedor.compare(QLatin1String("NOENVIADO"), Qt::CaseInsensitive) == 0 || CondicionCpra.trimmed().isEmpty())
        return;
    ado::Recordset rs;
    r.paso([&] {
        // The supplier's account goes in through the literal helper too.
        QString sql = QStringLiteral("SELECT * FROM C_PROVEEDORES_CCOMPRA  with(nolock)  WHERE IDPROVEEDOR = '")
                      + gFunciones->TextoSQL(Proveedor) + QStringLiteral("' AND IDCOND_CPRA_VTA = '")
                      + gFunciones->TextoSQL(CondicionCpra, 4) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, rs);
    });
    bool hayFila = false;
    r.paso([&] { hayFila = !rs.EOF_(); });
    double* const porcentajes[] = {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4,
                                   &MPorcMDescuento5};
    if (hayFila) {
        for (int k = 0; k < 5; ++k)
            r.paso([&] {
                const QString texto = vb::CStr(rs[QStringLiteral("PorDto%1").arg(k + 1)].Value());
                *porcentajes[k] = gFunciones->ValorDoble(gFunciones->ValorMoneda(texto).toString());
            });
    }
    r.paso([&] { gDB->CierraRecordset(rs); });
    r.paso([&] {
        FrmMvVTotales->PorcMDescuento1 = MPorcMDescuento1;
        FrmMvVTotales->PorcMDescuento2 = MPorcMDescuento2;
        FrmMvVTotales->PorcMDescuento3 = MPorcMDescuento3;
        FrmMvVTotales->PorcMDescuento4 = MPorcMDescuento4;
        FrmMvVTotales->PorcMDescuento5 = MPorcMDescuento5;
    });
}

void clsTotales::DerechosDescuentos(errores::Rutina& r, bool MuestraFormTotales)
{
    if (!MuestraFormTotales || mEsProveedores)
        return;
    // Only a known user with the right set may change them: an empty, an
    // unknown user or a right never set leaves the fields closed.
    bool habilitado = false;
    r.paso([&] {
        if (gUsuarioLogeado.isEmpty())
            return;
        ado::Recordset rs;
        if (gDB->ExisteEnTabla(QStringLiteral("TA_Usuarios"), gUsuarioLogeado, QStringLiteral("Nombre"), &rs, 8,
                               QString(), true)) {
            const vb::Variant derecho = rs[QStringLiteral("V_Descuentos")].Value();
            habilitado = !derecho.isNull() && vb::CBool(derecho);
        }
        gDB->CierraRecordset(rs);
    });
    for (const char* campo : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec", "AlicIva2"})
        r.paso([&] { FrmMvVTotales->Campo(QString::fromLatin1(campo))->setEnabled(habilitado); });
}

void clsTotales::AlicuotaCompra(errores::Rutina& r, bool MuestraFormTotales)
{
    if (!MuestraFormTotales || !mEsProveedores)
        return;
    // The window loads first: its load would put the configured rate in
    // place of a zero rate written before it.
    r.paso([&] { FrmMvVTotales->Carga(); });
    r.paso([&] { FrmMvVTotales->pAlicIVA = totalizar::TextoSimple(mAcumTotalizar.pAlicIVA); });
    r.paso([&] { FrmMvVTotales->Campo(QStringLiteral("AlicIVA"))->setText(FrmMvVTotales->pAlicIVA); });
}
