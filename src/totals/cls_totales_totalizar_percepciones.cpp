// clsTotales::Totalizar: the provisional total and the two perceptions of a
// sale (VAT and gross income), with the final-price steps that take a
// perception back out of a VAT-inclusive price.
#include "totals/cls_totales.h"
#include "totals/cls_totales_totalizar_interno.h"

#include "common/agentes_despacho.h"
#include "data/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <cstdlib>

namespace {

vb::Moneda R(double x)
{
    return vb::Moneda::fromDouble(x);
}

QString ConsultaPercepcion(const QString& id)
{
    return QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = '")
           + gFunciones->TextoSQL(id.trimmed(), clsFunciones::kAnchoCodigoAlineado) + QStringLiteral("'");
}

// The net taken out of a final price becomes the net taxed, all of it at
// the single rate A; the articles' amount and the partial keep their
// not-taxed lines beside it.
void NetoDePrecioFinal(AcumuladosTotalizar& a, vb::Moneda neto, double A)
{
    a.pNetoGravado = neto;
    a.pParcial = neto + a.pNetoNoGravado;
    a.pRepuestosSinIVA = neto + a.pNetoNOGravadoInsumos;
    a.ImporteIVATodas = R(neto.toDouble() * (1 + A / 100)) - neto;
    a.pImporteIVA = a.ImporteIVATodas;
    a.pNetoGravado1 = neto;
}

vb::Moneda Absoluto(vb::Moneda m)
{
    return m < vb::Moneda() ? -m : m;
}

// The part of the provisional total that carries VAT: exempt and not-taxed
// lines are priced as they are, so only the rest is split into net, VAT and
// perception.
vb::Moneda TotalGravado(vb::Moneda total, const AcumuladosTotalizar& a)
{
    return total - a.pNetoNoGravado;
}

} // namespace

void clsTotales::Percepciones(errores::Rutina& r, const QString& IdPercIVA, const QString& IDPercIB,
                              const QString& Sucursal)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    bool variasAlicuotas = false;
    r.paso([&] {
        variasAlicuotas = (a.pAlicIVA > 0 && a.pAlicIVA2 > 0) || (a.pAlicIVA3 > 0 && a.pAlicIVA > 0)
                          || (a.pAlicIVA2 > 0 && a.pAlicIVA3 > 0);
    });
    r.paso([&] {
        mTotal = a.ImporteIVATodas + a.pImporteIVARec + a.pNetoGravado + a.pNetoNoGravado + a.pImpuestoInterno
                 + a.pimpuestoITC;
    });
    if (mEsProveedores || !r.activa())
        return;

    // The final-price steps take the VAT out at the document's own rate.
    const auto alicuota = [&] { return a.pAlicIVA != 0 ? double(a.pAlicIVA) : gAlicIVA; };
    const auto base = [&] { return a.pNetoGravado + a.pImpuestoInterno + a.pimpuestoITC - a.RecargoTarjeta; };
    // Both perceptions read through one recordset.
    ado::Recordset rs;
    const auto abre = [&](const QString& id, bool& hayFila) {
        r.paso([&] {
            QString sql = ConsultaPercepcion(id);
            gDB->AbrirRecordset(sql, rs);
        });
        r.paso([&] { hayFila = !rs.EOF_(); });
    };
    const auto minimoDeLaFila = [&] {
        return gFunciones->ValorMoneda(vb::Variant(vb::CStr(rs["MinimoNoImponible"].Value())));
    };

    bool percibeIVA = false;
    r.paso([&] { percibeIVA = !IdPercIVA.trimmed().isEmpty() && EsAgenteRetGan(); });
    if (percibeIVA) {
        // Each perception tests against its own minimum.
        vb::Moneda minimo;
        bool hayFila = false;
        double P = 0;
        abre(IdPercIVA, hayFila);
        if (hayFila) {
            r.paso([&] { P = rs["Percepcion"].Value().toDouble(); });
            r.paso([&] {
                if (P > 0 && gFunciones->ValorCampo(rs["CIVA_Excluir3"].Value()).toString() != QLatin1String("1")) {
                    minimo = minimoDeLaFila();
                    a.pPercepcionIVA = R(a.pPercepcionIVA.toDouble() + base().toDouble() * P / 100);
                }
            });
        }
        r.paso([&] {
            if (Absoluto(a.pNetoGravado) <= Absoluto(minimo)) {
                a.pPercepcionIVA = vb::Moneda();
            } else if (hayFila) {
                mPorcentajeRetIVA = R(P);
                if (mPreciosFinales && !variasAlicuotas)
                    PrecioFinalIVA(P, alicuota());
            }
        });
        r.paso([&] { gDB->CierraRecordset(rs); });
    }

    bool percibeIB = false;
    r.paso([&] { percibeIB = !IDPercIB.trimmed().isEmpty() && EsAgenteRetPerc(); });
    if (percibeIB) {
        vb::Moneda minimo;
        bool hayFila = false;
        vb::Moneda tasa;
        abre(IDPercIB, hayFila);
        if (hayFila) {
            r.paso([&] { tasa = rs["Percepcion"].Value().toMoneda(); });
            r.paso([&] {
                if (tasa > vb::Moneda()) {
                    minimo = minimoDeLaFila();
                    a.pPercepcionIBrutos += R((base() * tasa).toDouble() / 100);
                }
            });
        }
        r.paso([&] {
            // The minimum as stored: a negative one is exceeded by any net.
            if (Absoluto(a.pNetoGravado) <= minimo) {
                a.pPercepcionIBrutos = vb::Moneda();
            } else if (hayFila) {
                mPorcentajeRetIB = tasa;
                if ((mPreciosFinales || mPreciosFinalesPerc) && !variasAlicuotas)
                    PrecioFinalIB(tasa.toDouble(), alicuota(), Sucursal);
            }
        });
        r.paso([&] { gDB->CierraRecordset(rs); });
    }

    r.paso([&] { a.pPercepcionIBrutos = totalizar::ADecimalesConfig(a.pPercepcionIBrutos); });
    r.paso([&] { a.pPercepcionIVA = totalizar::ADecimalesConfig(a.pPercepcionIVA); });
    r.paso([&] { gDB->CierraRecordset(rs); });
}

void clsTotales::PrecioFinalIVA(double P, double A)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    const vb::Moneda impuestos = a.pImpuestoInterno + a.pimpuestoITC;
    vb::Moneda x = R(TotalGravado(mTotal, a).toDouble() - impuestos.toDouble() * (1 + P / 100));
    x = R(x.toDouble() / (A / 100 + 1 + P / 100));
    NetoDePrecioFinal(a, x, A);
    a.pPercepcionIVA = R((a.pNetoGravado + impuestos).toDouble() * P / 100);
}

void clsTotales::PrecioFinalIB(double Tasa, double A, const QString& Sucursal)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    if (!(Tasa > 0))
        return;
    const vb::Moneda tasa = R(Tasa);
    const QString patron = QStringLiteral("0000");
    const bool mismoPunto = vb::Format(vb::Variant(Sucursal), patron)
                                .compare(vb::Format(vb::Variant(Cfg(QStringLiteral("PuntoVentaRentas"))), patron),
                                         Qt::CaseInsensitive)
                            == 0;
    if (mismoPunto && mPreciosFinalesPerc)
        return;
    const vb::Moneda impuestos = a.pImpuestoInterno + a.pimpuestoITC;
    const vb::Moneda gravado = TotalGravado(mTotal, a);
    vb::Moneda x = mismoPunto ? gravado - R(impuestos.toDouble() * (1 + Tasa / 100)) : gravado - impuestos;
    x = R(x.toDouble() / (1 + Tasa / 100 + A / 100));
    NetoDePrecioFinal(a, x, A);
    const vb::Moneda baseIB = mismoPunto ? a.pNetoGravado + impuestos : a.pNetoGravado;
    a.pPercepcionIBrutos = R((baseIB * tasa).toDouble() / 100);
}
