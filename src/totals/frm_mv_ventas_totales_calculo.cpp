// CalcularTotales: the figures of the totals tab worked out again from the
// amounts the caller handed over: discounts, nets (card surcharge set aside,
// discounts and advance taken off), the VAT lines marked for it, the total.
// It traps nothing: an error goes to its caller with the fields as far as
// they got.
#include "totals/frm_mv_ventas_totales.h"
#include "totals/frm_mv_ventas_totales_calculo.h"
#include "totals/frm_mv_ventas_totales_interno.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "documents/grilla_texto.h"
#include "platform/vb/decimal.h"
#include "platform/vb/locale.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vb/numero_tecleado.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using namespace totales_ventana;

namespace totales_calculo {

vb::Moneda Lee(const QString& texto) { return vb::LeeImporteTecleado(texto).value_or(vb::Moneda()); }

QString Muestra(vb::Moneda importe) { return FmtMoneda(importe.toString(), kDecimalesConfig, false); }

vb::Moneda PorcentajeDe(vb::Moneda importe, double porcentaje)
{
    return vb::Moneda::fromDouble(importe.toDouble() * porcentaje / 100);
}

QString FormaPorcentual(double porcentaje)
{
    // The field shows the percentage's value: with the configured decimals,
    // or with the four it keeps when it has more (a percentage worked out
    // from a discount amount), so that the box reads back as the percentage
    // the totals were worked out with.
    const vb::Moneda valor = vb::Moneda::fromDouble(porcentaje);
    const QString mostrado = Muestra(valor);
    return Lee(mostrado) == valor ? mostrado : valor.toString();
}

QString TextoNumero(double valor)
{
    const vb::Decimal d = vb::Decimal::desdeDouble(valor);
    if (d.esCero())
        return QStringLiteral("0");
    QString entera;
    QString fraccion;
    d.partes(std::max(d.escala, 0), true, &entera, &fraccion);
    return (d.negativo ? QStringLiteral("-") : QString()) + entera
           + (fraccion.isEmpty() ? QString() : vb::locale().separadorDecimal + fraccion);
}

} // namespace totales_calculo

using namespace totales_calculo;

namespace {

// The working values of one call.
struct Netos {
    double AlicuotaPIVA = 0;
    bool recargoSinIVA = false;
    vb::Moneda NetoCalc;
    vb::Moneda Neto1Calc;
    vb::Moneda Neto2Calc;
    vb::Moneda Neto3Calc;
    vb::Moneda NoGravadoCalc;
    vb::Moneda AnticipoRestante;
};

void Marca(FrmMvVentasTotales& v)
{
    v.mRecalcularIVA = true;
    v.mRecalcularIVARec = true;
    v.mRecalcularIVA2 = true;
    v.mRecalcularIVA3 = true;
}

// The advance taken from a net while both are not zero.
void DescuentaAnticipo(vb::Moneda& neto, vb::Moneda& anticipo)
{
    if (neto == vb::Moneda() || anticipo == vb::Moneda())
        return;
    if (neto >= anticipo) {
        neto -= anticipo;
        anticipo = vb::Moneda();
    } else {
        anticipo -= neto;
        neto = vb::Moneda();
    }
}

void NetoGravado(FrmMvVentasTotales& v, Netos& n, bool ReCalcularNeto)
{
    n.NetoCalc = v.pNetoGravado;
    n.Neto1Calc = v.pNetoGravado1;
    n.Neto2Calc = v.pNetoGravado2;
    n.Neto3Calc = v.pNetoGravado3;
    if (v.pTotalManual || !ReCalcularNeto)
        return;
    vb::Moneda* const tasas[] = {&n.Neto1Calc, &n.Neto2Calc, &n.Neto3Calc};
    const QString* const alicuotas[] = {&v.pAlicIVA, &v.pAlicIVA2, &v.pAlicIVA3};
    const vb::Moneda entregados[] = {v.pNetoGravado1, v.pNetoGravado2, v.pNetoGravado3};
    const bool apartaRecargo = v.mRecargoSinIVA > vb::Moneda() && !n.recargoSinIVA;
    const auto recargo = [&](int signo) {
        if (!apartaRecargo)
            return;
        const vb::Moneda r = signo > 0 ? v.mRecargoSinIVA : -v.mRecargoSinIVA;
        n.NetoCalc += r;
        for (int k = 0; k < 3; ++k)
            if (Lee(*alicuotas[k]).toDouble() == n.AlicuotaPIVA)
                *tasas[k] += r;
    };
    recargo(-1);
    const struct {
        double porcentaje;
        vb::Moneda neto;
    } solapas[] = {{v.pDescuento1, v.pNetoGravadoServicios},
                   {v.pDescuento2, v.pNetoGravadoInsumos},
                   {v.pDescuento3, v.pNetoGravadoOtrosC}};
    for (const auto& s : solapas)
        if (s.porcentaje != 0 && n.NetoCalc != vb::Moneda())
            n.NetoCalc -= PorcentajeDe(s.neto, s.porcentaje);
    for (int k = 0; k < 3; ++k)
        for (const double porcentaje : {v.pDescuento1, v.pDescuento2, v.pDescuento3})
            if (porcentaje != 0 && *tasas[k] != vb::Moneda())
                *tasas[k] -= PorcentajeDe(entregados[k], porcentaje);
    n.NetoCalc -= PorcentajeDe(n.NetoCalc, v.pDescuento);
    for (vb::Moneda* tasa : tasas)
        if (*tasa != vb::Moneda())
            *tasa -= PorcentajeDe(*tasa, v.pDescuento);
    DescuentaAnticipo(n.NetoCalc, n.AnticipoRestante);
    recargo(+1);
}

void NetoNoGravado(FrmMvVentasTotales& v, Netos& n)
{
    n.NoGravadoCalc = v.pNetoNoGravado;
    const bool conRecargo = v.mRecargoConIVA > vb::Moneda() && n.recargoSinIVA;
    if (conRecargo && n.NoGravadoCalc >= v.mRecargoConIVA)
        n.NoGravadoCalc -= v.mRecargoConIVA;
    const struct {
        double porcentaje;
        vb::Moneda neto;
    } solapas[] = {{v.pDescuento1, v.pNetoNOGravadoServicios},
                   {v.pDescuento2, v.pNetoNOGravadoInsumos},
                   {v.pDescuento3, v.pNetoNOGravadoOtrosC}};
    for (const auto& s : solapas)
        if (s.porcentaje != 0 && n.NoGravadoCalc != vb::Moneda())
            n.NoGravadoCalc -= PorcentajeDe(s.neto, s.porcentaje);
    n.NoGravadoCalc -= PorcentajeDe(n.NoGravadoCalc, v.pDescuento);
    DescuentaAnticipo(n.NoGravadoCalc, n.AnticipoRestante);
    if (conRecargo && v.pNetoNoGravado >= v.mRecargoConIVA)
        n.NoGravadoCalc += v.mRecargoConIVA;
}

// One VAT line: its amount on its base at its rate, when marked.
void LineaIVA(bool marca, vb::Moneda base, const QString& alicuota, vb::Moneda& resultado, QString& recordado)
{
    if (!marca)
        return;
    resultado = vb::Moneda::fromDouble((base * Lee(alicuota)).toDouble() / 100);
    recordado = resultado.toString();
}

} // namespace

void FrmMvVentasTotales::CalcularTotales(bool CalcularIVA, bool ReCalcularNeto)
{
    Carga();
    Netos n;
    const auto pone = [this](const char* campo, const QString& texto) {
        Campo(QString::fromLatin1(campo))->setText(texto);
    };

    // A setting, stored as the suite writes it: not a typed text.
    n.AlicuotaPIVA = vb::ImporteDeAjuste(Cfg(QStringLiteral("PIVA")), vb::kAjusteImporte).toDouble();
    mRecargoSinIVA = vb::Moneda();
    mRecargoConIVA = vb::Moneda();
    // The card surcharge rows of the document's own other-concepts grid;
    // its current row is left where it was.
    if (GrillaTexto* g = pGrillaOtrosConceptos) {
        for (long fila = 0; fila < g->Rows(); ++fila) {
            if (g->TextMatrix(fila, 0).compare(QLatin1String("Recargo"), Qt::CaseInsensitive) != 0)
                continue;
            // The document's own grid, read as the totals class reads it.
            mRecargoConIVA += gFunciones->ValorMoneda(g->TextMatrix(fila, 2));
            mRecargoSinIVA += gFunciones->ValorMoneda(g->TextMatrix(fila, 1));
        }
    }
    n.recargoSinIVA = CfgSi(QStringLiteral("cfgRecargoTJTSinIVA"));
    n.AnticipoRestante = pImporteFCAnticipo;

    mUsaMultiplesDescuentos = CfgSi(QStringLiteral("UsaMultiplesDescuentosCompras"));
    if (pEsProveedores && mUsaMultiplesDescuentos) {
        CascadaDescuentos(*this);
        if (PorcMDescuento1 + PorcMDescuento2 + PorcMDescuento3 + PorcMDescuento4 + PorcMDescuento5 > 0)
            Marca(*this);
    }
    DescuentosPorSolapa(*this);
    for (const double porcentaje : {pDescuento1, pDescuento2, pDescuento3})
        if (porcentaje != 0)
            Marca(*this);
    if (pTotalManual)
        Marca(*this);

    pone("Parcial", Muestra(pParcial));
    pone("PorcentDescuento", FormaPorcentual(pDescuento));
    pImporteDescuento = ImportePorcentajeDto(pParcial, pDescuento);
    if (pDescuento != 0 || pImporteFCAnticipo > vb::Moneda())
        Marca(*this);
    pone("ImpDescuento", Muestra(pImporteDescuento));
    pone("PorcentDescuento1", FormaPorcentual(pDescuento1));
    pone("PorcentDescuento2", FormaPorcentual(pDescuento2));
    pone("PorcentDescuento3", FormaPorcentual(pDescuento3));
    pone("ImpDescuento1", Muestra(pImporteDescuento1));
    pone("ImpDescuento2", Muestra(pImporteDescuento2));
    pone("ImpDescuento3", Muestra(pImporteDescuento3));
    pone("SubTOTAL", Muestra(pParcial - pImporteDescuento - pImporteFCAnticipo));

    NetoGravado(*this, n, ReCalcularNeto);
    pone("NetoGravado", Muestra(n.NetoCalc));
    pNetoGravado1CDto = n.Neto1Calc;
    pNetoGravado2CDto = n.Neto2Calc;
    pNetoGravado3CDto = n.Neto3Calc;
    NetoNoGravado(*this, n);
    pone("NetoNoGravado", Muestra(n.NoGravadoCalc));

    if (pTieneTasaIVADiferencial && !pEsProveedores)
        pImporteIVA -= PorcentajeDe(pImporteIVA, pDescuento);
    pone("AlicIVA", FmtMoneda(gDB->SQLValue(pAlicIVA, QStringLiteral("@")).toString(), kDecimalesConfig, false));

    // A sale without a rate of its own always recomputes its marked lines;
    // CalcularIVA also lets a purchase or a differential rate do so.
    const bool siempre = !pTieneTasaIVADiferencial && !pEsProveedores;
    const auto lineas = [&](auto&& linea) {
        if (siempre)
            linea();
        if (CalcularIVA)
            linea();
    };
    lineas([&] {
        LineaIVA(mRecalcularIVA, n.Neto1Calc > vb::Moneda() ? n.Neto1Calc : n.NetoCalc, pAlicIVA, pImporteIVA,
                 mTextoImporteIVA);
    });
    pone("ImporteIVA", Muestra(pImporteIVA));
    pone("AlicIVARec", pAlicIVARec);
    lineas([&] { LineaIVA(mRecalcularIVARec, n.NetoCalc, pAlicIVARec, pImporteIVARec, mTextoImpIVARec); });
    pone("ImpIVARec", Muestra(pImporteIVARec));
    pone("AlicIVA2", pAlicIVA2);
    lineas([&] {
        LineaIVA(mRecalcularIVA2, n.Neto2Calc != vb::Moneda() ? n.Neto2Calc : n.NetoCalc, pAlicIVA2, pImporteIVA2,
                 mTextoImpIVA2);
    });
    pone("ImpIVA2", Muestra(pImporteIVA2));
    pone("AlicIVA3", pAlicIVA3);
    lineas([&] {
        LineaIVA(mRecalcularIVA3, n.Neto3Calc != vb::Moneda() ? n.Neto3Calc : n.NetoCalc, pAlicIVA3, pImporteIVA3,
                 mTextoImpIVA3);
    });
    pone("ImpIVA3", Muestra(pImporteIVA3));

    pone("PercepIVA", Muestra(pPercepcionIVA));
    pone("PercepIB", Muestra(pPercepcionIBrutos));
    pone("ImpuestoInt", Muestra(pImpuestoInterno));
    pone("ITC", Muestra(pimpuestoITC));
    pone("SubServicios", Muestra(pServiciosSinIVA));
    pone("SubArticulos", Muestra(pRepuestosSinIVA));
    pone("SubOtrosConceptos", Muestra(pOtrosSinIVA));

    pTotal = vb::Moneda();
    for (const char* campo : {"NetoGravado", "NetoNoGravado", "ImporteIVA", "ImpIVARec", "ImpIVA2", "ImpIVA3",
                              "ImpuestoInt", "ITC", "PercepIVA", "PercepIB"})
        pTotal += Lee(Campo(QString::fromLatin1(campo))->text());
    const vb::Moneda mostrado = Lee(c_.TxtTot_Debitos->text());
    const vb::Moneda diferencia = mostrado - pTotal;
    const vb::Moneda tolerancia = vb::Moneda::fromRaw(200);
    if (diferencia <= tolerancia && -diferencia <= tolerancia)
        pTotal = mostrado;
    // Without thousands separators, as every box: the total can be typed
    // over, and what it shows must read back as the same amount.
    pone("Total", Muestra(pTotal));
    c_.TxtTot_Debitos->setText(Muestra(pTotal));

    mRecalcularIVA = false;
    mRecalcularIVARec = false;
    mRecalcularIVA2 = false;
    mRecalcularIVA3 = false;

    QLabel* anticipo = c_.lblTotales[2];
    if (pImporteFCAnticipo > vb::Moneda()) {
        PintaTexto(anticipo, 0x00FFFF);
        QFont fuente = anticipo->font();
        fuente.setPointSize(9);
        fuente.setItalic(false);
        anticipo->setFont(fuente);
        anticipo->setText(QStringLiteral("(Incluye Anticipo: ") + Muestra(pImporteFCAnticipo)
                          + QStringLiteral(")  SUBTOTAL: "));
    } else {
        // A later call without an advance gives the row its own caption back.
        PintaTexto(anticipo, kNegro);
        anticipo->setFont(c_.lblTotales[21]->font());
        anticipo->setText(QStringLiteral("Alicuota IVA Adicional%"));
    }
}

vb::Moneda FrmMvVentasTotales::ImportePorcentajeDto(vb::Moneda Importe, double PorcDto) const
{
    if (PorcDto == 0 || Importe == vb::Moneda())
        return vb::Moneda();
    return vb::Moneda::fromDouble(Importe.toDouble() * PorcDto / 100);
}

vb::Moneda FrmMvVentasTotales::ImporteMenosPorcDto(vb::Moneda Importe, double PorcDto) const
{
    if (PorcDto == 0 || Importe == vb::Moneda())
        return Importe;
    return Importe - ImportePorcentajeDto(Importe, PorcDto);
}
