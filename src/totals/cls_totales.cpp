// clsTotales: creation, the settings it keeps, Inicializa and the VAT rates
// in force.
#include "totals/cls_totales.h"

#include "data/db_dll.h"
#include "data/estado_inicio.h"
#include "platform/ado/recordset.h"
#include "platform/vb/conversion.h"
#include "platform/vb/numero_ajuste.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

ProgramasTotales ProgramasClsTotalesPorDefecto()
{
    // The three lists are filled by position, in the order ProgramasTotales declares them:
    // purchases, point of sale, then programs without the article's offer. Reordering the struct's
    // fields would silently swap their meaning.
    return {{QStringLiteral("COMPRAS")},
            {QStringLiteral("TPV"), QStringLiteral("TPVTOUCH")},
            {QStringLiteral("ARTICULOS"), QStringLiteral("ARTICULOSRAPIDO"), QStringLiteral("PLANILLAARTICULOS"),
             QStringLiteral("PLANILLAPRECIOS")}};
}

ProgramasTotales& ProgramasClsTotales()
{
    // Filled on the first call and shared from then on. A replaced list affects the price override
    // only in objects created later, but the rates from the next VerAlicIVA run.
    static ProgramasTotales programas = ProgramasClsTotalesPorDefecto();
    return programas;
}

namespace {

// A flag setting is on only when it reads "SI" in any case, as stored:
// surrounding blanks turn it off.
bool Bandera(const QString& clave)
{
    return Cfg(clave).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

// A rate setting read as an amount, so that it keeps at most four decimals.
double Alicuota(const QString& clave)
{
    return vb::ImporteDeAjuste(Cfg(clave), vb::kAjusteImporte).toDouble();
}

} // namespace

// The flags are read here once, so a changed setting reaches only calculators created afterwards.
// The VAT rates are different: VerAlicIVA reads them again for each document through Inicializa.
clsTotales::clsTotales()
{
    // Halves go to the even whole number ("2.5" is 2); no number, or one
    // beyond a 16-bit class, reads 0.
    constexpr vb::RangoAjuste kClasePrecio{-32768, 32767, 0};
    mClasePrecioOferta = qint16(vb::EnteroDeAjuste(Cfg(QStringLiteral("ClasePrecioOferta")), kClasePrecio));
    mOfertaCantidadPrecioUnitario = Bandera(QStringLiteral("OfertaCantidadPrecioUnitario"));
    mOfertaPorDescuento = Bandera(QStringLiteral("OfertaPorDescuento"));

    // At this point mUnegocio is still empty and mEsProveedores false, so these first rates follow
    // the company's own condition. They are worked out again once the window has set its inputs
    // and calls Inicializa.
    VerAlicIVA();

    mUsaMultiplesDescuentosCompras = Bandera(QStringLiteral("UsaMultiplesDescuentosCompras"));
    mClase2ConIVA = Bandera(QStringLiteral("Clase2ConIVA"));
    mMaestroArticuloConIVA = Bandera(QStringLiteral("MaestroArticuloConIVA"));
    mCompraSoloLoDeLista = Bandera(QStringLiteral("CompraSoloLoDeLista"));
    mPreciosFinales = Bandera(QStringLiteral("PreciosFinales"));
    mPreciosFinalesPerc = Bandera(QStringLiteral("PreciosFinalesPerc"));
    mPreciosFinalesNeto = Bandera(QStringLiteral("PreciosFinalesNeto"));
    const ProgramasTotales& programas = ProgramasClsTotales();
    // The program's name overrides the setting read above. The point-of-sale check comes second,
    // so a name placed in both lists ends with final prices on. The two related flags,
    // mPreciosFinalesPerc and mPreciosFinalesNeto, keep their settings.
    if (CorreEnPrograma(programas.compras))
        mPreciosFinales = false;
    if (CorreEnPrograma(programas.puntoDeVenta))
        mPreciosFinales = true;
    mCompraImporteListaBruto = Bandera(QStringLiteral("CompraImporteListaBruto"));

    MpNombreEfectivo.clear();
    MpNombreTarjeta.clear();
}

void clsTotales::VerAlicIVA()
{
    bool condicionDeLaUnidad = false;
    if (!mUnegocio.trimmed().isEmpty()) {
        ado::Recordset rs;
        // The unit counts only when its row exists and its "Cuit" is not empty; the row is read
        // only after the lookup has succeeded.
        if (gDB->ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"),
                               gFunciones->TextoSQL(mUnegocio, clsFunciones::kAnchoCodigoAlineado),
                               QStringLiteral("codigo"), &rs, 8, {}, true)
            && !gFunciones->ValorCampo(rs[QStringLiteral("Cuit")].Value()).toString().isEmpty()) {
            // The unit's condition holds even when its setting is blank: there is no return to the
            // company's, and a blank condition counts as 0, which leads to the normal rates. The
            // key uses the trimmed code, so a unit " 3 " reads "CONDICIONIVA_UN_3".
            mCondicionIvaEmpresa = Cfg(QStringLiteral("CONDICIONIVA_UN_") + mUnegocio.trimmed()).trimmed();
            condicionDeLaUnidad = true;
        }
    }
    if (!condicionDeLaUnidad)
        mCondicionIvaEmpresa = Cfg(QStringLiteral("CONDIVAEMPRESA"));

    // Conditions 5 and 7 charge no VAT on their sales.
    const double condicion = vb::Val(mCondicionIvaEmpresa);
    // All three tests must hold for zero rates. A company in condition 5 gets 0 on a sale, but
    // keeps "PIVA" and "PIVAREC" in a purchase program or when mEsProveedores is set, so that flag
    // must be set before this runs.
    if ((condicion == 5 || condicion == 7) && !CorreEnPrograma(ProgramasClsTotales().compras) && !mEsProveedores) {
        gAlicIVA = 0;
        gAlicIvaRec = 0;
    } else {
        // Both branches write both rates, so zeros left by an earlier run do not survive a change
        // of unit or document kind.
        gAlicIVA = Alicuota(QStringLiteral("PIVA"));
        gAlicIvaRec = Alicuota(QStringLiteral("PIVAREC"));
    }
}

void clsTotales::Inicializa()
{
    // Needs mUnegocio and mEsProveedores already set for the new document. It runs before the
    // clearing, so if it raises, the last document's totals are still in place.
    VerAlicIVA();

    for (double* porcentaje : {&mDescuento, &mDescuento1, &mDescuento2, &mDescuento3})
        *porcentaje = 0;
    // The loop goes through pointers to the members themselves. A new running total has to be
    // added to this list, or it carries its amount into the next document.
    for (vb::Moneda* importe :
         {&mImporteFCAnticipo,    &mImporteDescuento,    &mImporteDescuento1,   &mImporteDescuento2,
          &mImporteDescuento3,    &mSubtotal,            &mImporteIVA,          &mImporteIVARec,
          &mImporteIVA2,          &mImporteIVA3,         &mImporteNetoDelIVA,   &mImporteNetoDelIVA1,
          &mImporteNetoDelIVA2,   &mImporteNetoDelIVA3,  &mImporteIVAInsumos,   &mImporteIVAOtros,
          &mPercepcionIVA,        &mPercepcionOTRAS,     &mPercepcionIBrutos,   &mPercepcionGanancias,
          &mRetencionGanancias,   &mImpuestoInterno,     &mImpuestoITC,         &mNetoGravado,
          &mNetoNoGravado,        &mNetoNOGravadoInsumos, &mTotal,              &mServiciosSinIVA,
          &mRepuestosSinIVA,      &mOtrosSinIVA,         &mTotalM3,             &mTotalBL,
          &mTotalKG})
        *importe = vb::Moneda();
    // Emptied along with mPercepcionOTRAS above, so the old account cannot be paired with a new
    // document's amount.
    mCtaPercepcionesOTRAS.clear();
}
