// clsTotales::Totalizar and its window: the document's figures handed to
// the totals window, the window shown (or its totals worked out without
// showing it), the accepted figures read back and the window closed or
// kept with its payment rows.
#include "totals/cls_totales.h"
#include "totals/cls_totales_totalizar_interno.h"

#include "common/formatos.h"
#include "platform/errors/rutina.h"
#include "platform/vb/conversion.h"
#include "platform/vb/variant.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// A percentage rounded as the amounts are, read back as a double.
double PorcentajeADecimales(double porcentaje, int decimales)
{
    // The value goes through text because that is how FmtMoneda gives back its rounded figure. The
    // decimals code is the document's, so the percentages are cut like the amounts beside them.
    return vb::CDbl(vb::Variant(FmtMoneda(vb::TextoDouble(porcentaje), decimales, false)));
}

vb::Moneda TextoADecimalesConfig(const QString& texto)
{
    return vb::Moneda::fromText(FmtMoneda(texto, kDecimalesConfig, false));
}

} // namespace

// Copies the accumulators into the window's fields, so the passes and Percepciones must have run
// before it. Each field is a step of its own: one that fails does not keep the following ones from
// being handed over.
void clsTotales::EntregaVentana(errores::Rutina& r, GrillaTexto* MSFlexGrid3, const QString& CondIVACliente,
                                const QString& IDPercIB, const QString& IdPercIVA, bool Totalmanual)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    FrmMvVentasTotales* v = nullptr;
    // If the window cannot be had, the pointer stays null and nothing is handed over.
    r.paso([&] { v = &FrmMvVTotales.instancia(); });
    if (!v)
        return;
    // Rounds to the decimals chosen for this document: 4 for letter "B", the configured number
    // otherwise. LeeVentana uses the same code, so figures come back at the precision they went
    // out with.
    const auto documento = [&](vb::Moneda importe) { return totalizar::ADecimales(importe, a.DecimalesEntrega); };

    // Amounts the caller worked out for a purchase replace the passes'.
    if (Totalmanual && mEsProveedores && ia_TotFinal > 0) {
        // Replaced in the accumulators and not in the window, so this must stay ahead of the
        // handover below, which reads them. The first VAT amount belongs to 21 and the second to
        // 10.5, as the two rates set here say.
        r.paso([&] { a.pNetoGravado = vb::Moneda::fromDouble(ia_TotNetoGravado); });
        r.paso([&] { a.pImporteIVA = vb::Moneda::fromDouble(ia_TotIVA21); });
        r.paso([&] { a.pImporteIVA2 = vb::Moneda::fromDouble(ia_TotIVA105); });
        r.paso([&] { mAlicIVA = vb::TextoDouble(21); });
        r.paso([&] { mAlicIVA2 = vb::TextoDouble(10.5); });
    }

    // The window's recomputation reads the card surcharge from the document's
    // own other-concepts grid.
    r.paso([&] { v->pGrillaOtrosConceptos = MSFlexGrid3; });
    r.paso([&] { v->pIdPercepIVA = IdPercIVA; });
    r.paso([&] { v->pIdPercepIB = IDPercIB; });
    r.paso([&] { v->pesModificacion = mEsModificacion; });
    r.paso([&] { v->pTotalManual = Totalmanual; });
    r.paso([&] { v->pParcial = documento(a.pParcial); });
    r.paso([&] { v->pImpuestoInterno = documento(a.pImpuestoInterno); });
    r.paso([&] { v->pimpuestoITC = documento(a.pimpuestoITC); });
    r.paso([&] { v->pNetoGravado = documento(a.pNetoGravado); });
    r.paso([&] { v->pNetoGravado1 = documento(a.pNetoGravado1); });
    r.paso([&] { v->pNetoGravado2 = documento(a.pNetoGravado2); });
    r.paso([&] { v->pNetoGravado3 = documento(a.pNetoGravado3); });
    r.paso([&] { v->pNetoNoGravado = documento(a.pNetoNoGravado); });
    r.paso([&] { v->pCondicionIVA = CondIVACliente; });
    bool delLibro = false;
    // A purchase being modified whose total came out as zero takes its three rates from the
    // class's members. Any other document takes them from the slots the passes filled, where an
    // unused slot goes over as zero.
    r.paso([&] { delLibro = mTotal == vb::Moneda() && mEsProveedores && mEsModificacion; });
    if (delLibro) {
        r.paso([&] { v->pAlicIVA = mAlicIVA; });
        r.paso([&] { v->pAlicIVA2 = mAlicIVA2; });
        r.paso([&] { v->pAlicIVA3 = mAlicIVA3; });
    } else {
        r.paso([&] { v->pAlicIVA = totalizar::AlicuotaADecimalesConfig(a.pAlicIVA); });
        r.paso([&] { v->pAlicIVA2 = totalizar::AlicuotaADecimalesConfig(a.pAlicIVA2); });
        r.paso([&] { v->pAlicIVA3 = totalizar::AlicuotaADecimalesConfig(a.pAlicIVA3); });
    }
    r.paso([&] { v->pImporteIVA = documento(a.pImporteIVA); });
    r.paso([&] { v->pImporteIVARec = documento(a.pImporteIVARec); });
    r.paso([&] { v->pImporteIVA2 = documento(a.pImporteIVA2); });
    r.paso([&] { v->pImporteIVA3 = documento(a.pImporteIVA3); });
    // The advance and the three class subtotals further down go at the configured decimals even
    // for letter "B", unlike the nets and VAT above.
    r.paso([&] { v->pImporteFCAnticipo = totalizar::ADecimalesConfig(mImporteFCAnticipo); });
    r.paso([&] { v->pDescuento = PorcentajeADecimales(mDescuento, a.DecimalesEntrega); });
    r.paso([&] { v->pDescuento1 = PorcentajeADecimales(mDescuento1, a.DecimalesEntrega); });
    r.paso([&] { v->pDescuento2 = PorcentajeADecimales(mDescuento2, a.DecimalesEntrega); });
    r.paso([&] { v->pDescuento3 = PorcentajeADecimales(mDescuento3, a.DecimalesEntrega); });
    r.paso([&] { v->pServiciosSinIVA = totalizar::ADecimalesConfig(a.pServiciosSinIVA); });
    r.paso([&] { v->pRepuestosSinIVA = totalizar::ADecimalesConfig(a.pRepuestosSinIVA); });
    r.paso([&] { v->pOtrosSinIVA = totalizar::ADecimalesConfig(a.pOtrosSinIVA); });
    r.paso([&] { v->pNoHabilitarMediosDePago = mNoMostrarMediosDePago; });
    r.paso([&] { v->pEsProveedores = mEsProveedores; });
    r.paso([&] { v->pEsFacturaContado = mEsFacturaContado; });
    r.paso([&] { v->pTieneTasaIVADiferencial = a.pTieneTasaIVADiferencial; });
    // The split by services, articles and other concepts is handed over as accumulated, without
    // rounding.
    r.paso([&] { v->pImporteIvaServicios = a.pImporteIvaServicios; });
    r.paso([&] { v->pNetoGravadoServicios = a.pNetoGravadoServicios; });
    r.paso([&] { v->pNetoNOGravadoServicios = a.pNetoNOGravadoServicios; });
    r.paso([&] { v->pImporteIvaInsumos = a.pImporteIvaInsumos; });
    r.paso([&] { v->pNetoGravadoInsumos = a.pNetoGravadoInsumos; });
    r.paso([&] { v->pNetoNOGravadoInsumos = a.pNetoNOGravadoInsumos; });
    // Stored in the class here because LeeVentana does not read this figure back from the window.
    r.paso([&] { mNetoNOGravadoInsumos = a.pNetoNOGravadoInsumos; });
    r.paso([&] { v->pImporteIvaOtrosC = a.pImporteIvaOtrosC; });
    r.paso([&] { v->pNetoGravadoOtrosC = a.pNetoGravadoOtrosC; });
    r.paso([&] { v->pNetoNOGravadoOtrosC = a.pNetoNOGravadoOtrosC; });
    if (mEsProveedores) {
        // A purchase carries perceptions already set in the class. They must replace the
        // accumulated ones, because the last two steps of this method write the window from the
        // accumulators for sales and purchases alike and would otherwise put the "RI" and "RB" row
        // sums over them.
        r.paso([&] { a.pPercepcionIVA = mPercepcionIVA; });
        r.paso([&] { a.pPercepcionIBrutos = mPercepcionIBrutos; });
        r.paso([&] { v->pPercepcionIVA = mPercepcionIVA; });
        r.paso([&] { v->pPercepcionOTRAS = mPercepcionOTRAS; });
    }
    // A negative amount to collect is handed over as zero.
    r.paso([&] { v->pTotalCobrarComanda = mTotalCobrarComanda > vb::Moneda() ? mTotalCobrarComanda : vb::Moneda(); });
    // The rate goes over as the amount it is: a text with "." read back
    // under the Spanish locale would lose its decimal point.
    r.paso([&] { v->pCotizacion = mCotizacion; });
    r.paso([&] { v->pPercepcionIVA = a.pPercepcionIVA; });
    r.paso([&] { v->pPercepcionIBrutos = a.pPercepcionIBrutos; });
}

// Aceptar is settled in one of three ways: a run without the window is accepted at once, a card
// run is accepted after the window has been prepared but not shown, and any other run takes the
// operator's answer.
void clsTotales::MuestraVentana(errores::Rutina& r, bool MuestraFormTotales, const QString& TcCtrol,
                                bool TotalizaTarjeta)
{
    if (!MuestraFormTotales) {
        r.paso([&] {
            bool lerror = false;
            FrmMvVTotales->ObtieneTotales(lerror);
        });
        r.paso([&] { Aceptar = true; });
        return;
    }

    // Only one of these two acts on a given document: the first returns at once for a purchase,
    // the second for a sale. Both come before Show, so the operator meets the fields already
    // enabled or closed and the rate in place.
    DerechosDescuentos(r, MuestraFormTotales);
    AlicuotaCompra(r, MuestraFormTotales);
    if (mOcultarTotales) {
        // Only the payment tab is seen, with the totals worked out and the
        // default payment row in place.
        r.paso([&] { FrmMvVTotales->Controles().SSTab1->setTabVisible(0, false); });
        r.paso([&] { FrmMvVTotales->CalcularTotales(true, true); });
        r.paso([&] { FrmMvVTotales->InicializaGrids(); });
        r.paso([&] { FrmMvVTotales->MediosPagoDefault(); });
        // Hidden a second time so that the totals tab stays out of sight whatever the three steps
        // before did to the tabs.
        r.paso([&] { FrmMvVTotales->Controles().SSTab1->setTabVisible(0, false); });
    }
    r.paso([&] { FrmMvVTotales->pTotalCobrarComanda = mTotalCobrarComanda; });
    r.paso([&] { FrmMvVTotales->pTotal = mTotalCobrarComanda; });
    r.paso([&] { FrmMvVTotales->YaPaso = true; });
    r.paso([&] { FrmMvVTotales->TcCtrol = TcCtrol; });
    r.paso([&] { FrmMvVTotales->PEnControladorFiscal = PEnControladorFiscal; });
    // Leaves before pAcepto is reset and before Show, so the window keeps the figures just handed
    // over and LeeVentana can read them.
    if (TotalizaTarjeta) {
        r.paso([&] { Aceptar = true; });
        return;
    }
    // Only the operator's accept makes a shown run accepted: a kept window
    // still says so from its last run, and a failed Show is skipped.
    r.paso([&] { FrmMvVTotales->pAcepto = false; });
    // Shown modally, as in VB: the call returns once the operator is done with the window, which
    // is why the answer can be read on the next line.
    r.paso([&] { FrmMvVTotales->Show(1); });
    r.paso([&] { Aceptar = FrmMvVTotales->pAcepto; });
}

// Copies the window's figures into the class's results. It has to run before CierraVentana, which
// may release the window and which decides by mTienePagos, a value read here.
void clsTotales::LeeVentana(errores::Rutina& r)
{
    FrmMvVentasTotales* v = nullptr;
    r.paso([&] { v = &FrmMvVTotales.instancia(); });
    if (!v)
        return;
    const int decimales = mAcumTotalizar.DecimalesEntrega;
    const auto documento = [&](vb::Moneda importe) { return totalizar::ADecimales(importe, decimales); };
    const auto config = [](vb::Moneda importe) { return totalizar::ADecimalesConfig(importe); };

    // Percentages return just as the window holds them, with no rounding, while the discount
    // amounts below are cut to the document's decimals.
    r.paso([&] { mDescuento = v->pDescuento; });
    r.paso([&] { mDescuento1 = v->pDescuento1; });
    r.paso([&] { mDescuento2 = v->pDescuento2; });
    r.paso([&] { mDescuento3 = v->pDescuento3; });
    r.paso([&] {
        // The check state travels as a number in text, in Qt's values: 0 for unchecked and 2 for
        // checked.
        mNoTrasladarDtoACosto =
            ValorBooleano(QString::number(int(v->Controles().ChkNoPasarACosto->checkState())), true);
    });
    r.paso([&] { scCuotas = v->scCuotas; });
    r.paso([&] { esSolicitudCredito = v->esSolicitudCredito; });
    r.paso([&] { scImporte = v->scImporte; });
    r.paso([&] { mImporteFCAnticipo = documento(v->pImporteFCAnticipo); });
    r.paso([&] { mImporteDescuento = documento(v->pImporteDescuento); });
    r.paso([&] { mImporteDescuento1 = documento(v->pImporteDescuento1); });
    r.paso([&] { mImporteDescuento2 = documento(v->pImporteDescuento2); });
    r.paso([&] { mImporteDescuento3 = documento(v->pImporteDescuento3); });
    r.paso([&] { mSubtotal = documento(v->pSubtotal); });
    r.paso([&] { mAlicIVA = v->pAlicIVA; });
    r.paso([&] { mAlicIVARec = v->pAlicIVARec; });
    r.paso([&] { mAlicIVA2 = v->pAlicIVA2; });
    r.paso([&] { mAlicIVA3 = v->pAlicIVA3; });
    r.paso([&] { mImporteIVA = documento(v->pImporteIVA); });
    r.paso([&] { mImporteIVARec = documento(v->pImporteIVARec); });
    r.paso([&] { mImporteIVA2 = documento(v->pImporteIVA2); });
    r.paso([&] { mImporteIVA3 = documento(v->pImporteIVA3); });
    // This and mNetoGravado further down are read from the same window field, so both results hold
    // the same net.
    r.paso([&] { mImporteNetoDelIVA = documento(v->pNetoGravado); });
    r.paso([&] { mImporteNetoDelIVA1 = documento(v->pNetoGravado1); });
    r.paso([&] { mImporteNetoDelIVA2 = documento(v->pNetoGravado2); });
    r.paso([&] { mImporteNetoDelIVA3 = documento(v->pNetoGravado3); });
    r.paso([&] { mNetoGravado1CDto = documento(v->pNetoGravado1CDto); });
    r.paso([&] { mNetoGravado2CDto = documento(v->pNetoGravado2CDto); });
    r.paso([&] { mNetoGravado3CDto = documento(v->pNetoGravado3CDto); });
    r.paso([&] { mCtaPercepcionesOTRAS = v->pCtaPercepcionesOtras; });
    r.paso([&] { mPercepcionIVA = documento(v->pPercepcionIVA); });
    r.paso([&] { mPercepcionOTRAS = documento(v->pPercepcionOTRAS); });
    // Rounded twice, first to the configured decimals and then to the document's. With 2
    // configured and letter "B", 12.3456 becomes 12.35 and the 4 decimals bring nothing back.
    r.paso([&] { mPercepcionIBrutos = documento(config(v->pPercepcionIBrutos)); });
    r.paso([&] { mPercepcionGanancias = documento(config(v->pPercepcionGan)); });
    r.paso([&] { mImpuestoInterno = documento(v->pImpuestoInterno); });
    r.paso([&] { mImpuestoITC = documento(v->pimpuestoITC); });
    r.paso([&] { mNetoGravado = documento(v->pNetoGravado); });
    r.paso([&] { mNetoNoGravado = documento(v->pNetoNoGravado); });
    // The total and the class subtotals come back at the configured decimals, also for letter "B",
    // whose nets and VAT keep 4.
    r.paso([&] { mTotal = config(v->pTotal); });
    r.paso([&] { mServiciosSinIVA = config(v->pServiciosSinIVA); });
    r.paso([&] { mRepuestosSinIVA = config(v->pRepuestosSinIVA); });
    r.paso([&] { mOtrosSinIVA = config(v->pOtrosSinIVA); });
    // The payment totals are taken from the text boxes, so what is read is the displayed text
    // turned back into an amount.
    r.paso([&] { mTotalDebitos = TextoADecimalesConfig(v->Controles().TxtTot_Debitos->text()); });
    r.paso([&] { mTotalCobrado = TextoADecimalesConfig(v->Controles().TxtTot_Cobrado->text()); });
    r.paso([&] { mTotalCreditos = TextoADecimalesConfig(v->Controles().TxtTot_Creditos->text()); });
    r.paso([&] {
        // An empty discounts box is first filled with "0" in the window itself, so the conversion
        // gets a number and a kept window shows it too.
        QLineEdit* descuentos = v->Controles().TxtTot_Descuentos;
        if (descuentos->text().isEmpty())
            descuentos->setText(QStringLiteral("0"));
        mTotalDescuentos = TextoADecimalesConfig(descuentos->text());
    });
    r.paso([&] { mTotalRetGan = config(v->mTotalRetGan); });
    r.paso([&] { mTotalRetIB = config(v->mTotalRetIB); });
    r.paso([&] { mTotalRetIVA = config(v->mTotalRetIVA); });
    r.paso([&] { mTotalRetOTRAS = config(v->mTotalRetOTRAS); });
    r.paso([&] { mTotalAnticipo = TextoADecimalesConfig(v->Controles().TxtAnticipo->text()); });
    // CierraVentana keeps or releases a shown window by this flag.
    r.paso([&] { mTienePagos = v->pCargoMediosDePago; });
    r.paso([&] { mImprimirRecibo = v->pImprimirRecibo; });
    // The five discount percentages may have been loaded by DescuentosCondicionCompra and handed
    // to the window. They are read back so that the class holds the window's final values.
    r.paso([&] { MPorcMDescuento1 = v->PorcMDescuento1; });
    r.paso([&] { MPorcMDescuento2 = v->PorcMDescuento2; });
    r.paso([&] { MPorcMDescuento3 = v->PorcMDescuento3; });
    r.paso([&] { MPorcMDescuento4 = v->PorcMDescuento4; });
    r.paso([&] { MPorcMDescuento5 = v->PorcMDescuento5; });
    r.paso([&] { MImpMDescuento1 = v->ImpMDescuento1; });
    r.paso([&] { MImpMDescuento2 = v->ImpMDescuento2; });
    r.paso([&] { MImpMDescuento3 = v->ImpMDescuento3; });
    r.paso([&] { MImpMDescuento4 = v->ImpMDescuento4; });
    r.paso([&] { MImpMDescuento5 = v->ImpMDescuento5; });
    r.paso([&] { MpNombreEfectivo = v->MpNombreEfectivo; });
    r.paso([&] { MpNombreTarjeta = v->MpNombreTarjeta; });
    r.paso([&] { PIvaComputable = v->IvaComputable; });
}

// Runs last, once LeeVentana has taken what it needs, since releasing the window drops the figures
// it holds.
void clsTotales::CierraVentana(errores::Rutina& r, bool MuestraFormTotales)
{
    // A run without the window releases it whether or not it has payment rows; mTienePagos is
    // looked at only for a run made with the window.
    if (!MuestraFormTotales) {
        // Loaded to work its totals out and never shown: closed with it.
        r.paso([&] { FrmMvVTotales.Libera(); });
        return;
    }
    r.paso([&] { FrmMvVTotales->Hide(); });
    // A window holding payment rows stays, hidden, for the next run.
    if (!mTienePagos)
        r.paso([&] { FrmMvVTotales.Libera(); });
}
