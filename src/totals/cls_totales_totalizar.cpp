// clsTotales::Totalizar: the flow of one document totalling, its entry
// resets, the totals-only and card-total branches, the purchase VAT book
// reload, the routine-wide error handling, and the two totals-only
// shortcuts.
#include "totals/cls_totales.h"
#include "totals/cls_totales_totalizar_interno.h"

#include "common/formatos.h"
#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vb/variant.h"
#include "platform/vexanor/cls_funciones.h"

namespace totalizar {

// Rounds by writing the amount as text with those decimals and reading it back, so the stored
// figure equals the formatted one.
vb::Moneda ADecimales(vb::Moneda importe, int decimales)
{
    return vb::Moneda::fromText(FmtMoneda(importe.toString(), decimales, false));
}

vb::Moneda ADecimalesConfig(vb::Moneda importe)
{
    return ADecimales(importe, kDecimalesConfig);
}

// A float widened to double brings stray digits: 21.1 would come out as 21.1000003814697. Cutting
// it to seven significant digits first gives 21.1 back.
QString TextoSimple(float valor)
{
    return vb::TextoDouble(QString::number(double(valor), 'g', 7).toDouble());
}

QString AlicuotaADecimalesConfig(float alicuota)
{
    return FmtMoneda(TextoSimple(alicuota), kDecimalesConfig, false);
}

} // namespace totalizar

namespace {

bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The window's "already visible" and "another modal window on top".
constexpr long kErrorVentanaVisible = 400;
constexpr long kErrorOtraVentanaModal = 402;

} // namespace

// The answer steers the routine in Totalizar: 4 repeats the failed step, here after hiding the
// window so that it can be shown again; 5 skips the step while another modal window is open.
qint16 clsTotales::ErrorTotalizar(const vb::ErrorVB& error)
{
    // A window left visible is hidden and shown again.
    if (error.Number == kErrorVentanaVisible) {
        if (FrmMvVTotales.Creada())
            FrmMvVTotales->Hide();
        return 4;
    }
    if (error.Number == kErrorOtraVentanaModal)
        return 5;
    return TratamientoErroresGlobal(error, std::nullopt, QStringLiteral("Totalizar"));
}

// Three grid passes and the perceptions fill mAcumTotalizar, then the flow splits. SoloTotalizar
// copies the totals into the members and returns; otherwise the figures go to the window and are
// read back only if accepted. The helpers share one routine object, so an answer that ends it
// holds for them too.
void clsTotales::Totalizar(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                           const QString& CondIVACliente, const QString& Letra, bool ExIvaServicios,
                           bool ExIvaArticulos, bool ExIvaOtros, bool MuestraFormTotales, const QString& Proveedor,
                           const QString& CondicionCpra, bool SoloTotalizar, const QString& IDPercIB,
                           const QString& IdPercIVA, bool* Totalmanual, const QString& TcCtrol,
                           const QString& Sucursal, bool TotalizaTarjeta)
{
    bool sinArgumento = false;
    bool& totalManual = Totalmanual ? *Totalmanual : sinArgumento;

    errores::Rutina r([this](const vb::ErrorVB& e) { return int(ErrorTotalizar(e)); });
    AcumuladosTotalizar& a = mAcumTotalizar;

    r.paso([&] {
        for (vb::Moneda* importe : {&mTotalM3, &mTotalBL, &mTotalKG, &mPorcentajeRetGan, &mPorcentajeRetIB,
                                    &mPorcentajeRetIVA, &mImporteIVAInsumos, &mImporteIVAOtros})
            *importe = vb::Moneda();
        mImprimirRecibo = false;
        // A run that does not show the window, such as the one from ObtieneImporte, keeps the
        // payment mark already there.
        if (MuestraFormTotales)
            mTienePagos = false;
        // The reference stands for the member that holds the sums, so this clears the previous
        // run's figures, which would otherwise carry over into this document.
        a = AcumuladosTotalizar();
    });

    // Before the passes: the surcharge VAT reads the customer's condition
    // from the window.
    r.paso([&] { FrmMvVTotales->apTC = apTC; });
    r.paso([&] { FrmMvVTotales->apCpte = apCpte; });
    r.paso([&] { FrmMvVTotales->pCondicionIVA = CondIVACliente; });

    PasadaTareas(r, MSFlexGrid1, ExIvaServicios);
    PasadaArticulos(r, MSFlexGrid2, Letra, ExIvaArticulos);
    PasadaOtrosConceptos(r, MSFlexGrid3, ExIvaOtros);

    // The VAT perception comes first here and second in EntregaVentana; both are plain strings, so
    // the compiler would not notice a swap.
    Percepciones(r, IdPercIVA, IDPercIB, Sucursal);

    const auto totalConPercepciones = [&] {
        r.paso([&] {
            // Adds the parts first and rounds the sum once: net 1000, VAT 210 and a perception of
            // 30 give 1240.
            mTotal = totalizar::ADecimalesConfig(a.ImporteIVATodas + a.pImporteIVARec + a.pNetoGravado
                                                 + a.pNetoNoGravado + a.pPercepcionIBrutos + a.pPercepcionIVA
                                                 + a.pImpuestoInterno + a.pimpuestoITC);
        });
        r.paso([&] { mServiciosSinIVA = totalizar::ADecimalesConfig(a.pServiciosSinIVA); });
        r.paso([&] { mRepuestosSinIVA = totalizar::ADecimalesConfig(a.pRepuestosSinIVA); });
        r.paso([&] { mOtrosSinIVA = totalizar::ADecimalesConfig(a.pOtrosSinIVA); });
        r.paso([&] { mAlicIVA = totalizar::AlicuotaADecimalesConfig(a.pAlicIVA); });
        r.paso([&] { mTotalDebitos = mTotal; });
    };

    // Plain code between steps would run even after an answer has ended the routine, so it has to
    // ask before going on.
    if (!r.activa())
        return;
    // Returns before the window and before the check for a fourth VAT rate, so such a document
    // still gets its totals here.
    if (SoloTotalizar) {
        totalConPercepciones();
        r.paso([&] { mNetoGravado = a.pNetoGravado; });
        r.paso([&] { mNetoNoGravado = a.pNetoNoGravado; });
        return;
    }
    if (TotalizaTarjeta) {
        totalConPercepciones();
        r.paso([&] { mTotalCobrarComanda = mTotal; });
    }

    r.paso([&] { a.DecimalesEntrega = Igual(Letra, "B") ? 4 : kDecimalesConfig; });

    bool recarga = false;
    // Only a supplier document under modification with a total of zero takes its figures from the
    // VAT book. recarga starts as false, so a test that fails means no reload.
    r.paso([&] { recarga = mTotal == vb::Moneda() && mEsProveedores && mEsModificacion; });
    if (recarga)
        RecargaLibroIVACompras(r, totalManual);
    if (!r.activa())
        return;

    // A fourth VAT rate has no slot in the window: its VAT would be lost.
    if (a.AlicuotaSinLugar != 0) {
        Aceptar = false;
        vb::MsgBox(QStringLiteral("El comprobante tiene más de tres alícuotas de IVA distintas; no puede totalizarse."),
                   vb::vbExclamation, QStringLiteral("Aviso al Operador"));
        return;
    }

    // Has to follow the reload, which can change both the accumulators and totalManual.
    EntregaVentana(r, MSFlexGrid3, CondIVACliente, IDPercIB, IdPercIVA, totalManual);
    DescuentosCondicionCompra(r, Proveedor, CondicionCpra);
    MuestraVentana(r, MuestraFormTotales, TcCtrol, TotalizaTarjeta);
    if (!r.activa())
        return;
    // Without acceptance the window's values are not read, but CierraVentana is called either way.
    if (Aceptar)
        LeeVentana(r);
    CierraVentana(r, MuestraFormTotales);
}

// Replaces accumulators with the row stored for this supplier, document type, branch, number and
// letter. Without a row the figures of the passes stay.
void clsTotales::RecargaLibroIVACompras(errores::Rutina& r, bool& Totalmanual)
{
    AcumuladosTotalizar& a = mAcumTotalizar;
    ado::Recordset rs;
    r.paso([&] {
        QString sql = QStringLiteral("select top 1 * from libroivacompras where cuenta = '")
                      + gFunciones->TextoSQL(mProveedor) + QStringLiteral("' and tc = '")
                      + gFunciones->TextoSQL(mTc) + QStringLiteral("' and sucursal = '")
                      + gFunciones->TextoSQL(mSucursal) + QStringLiteral("' and numero = '")
                      + gFunciones->TextoSQL(mNumero) + QStringLiteral("' and letra = '")
                      + gFunciones->TextoSQL(mLetra) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, rs);
    });
    bool hayFila = false;
    r.paso([&] { hayFila = !rs.BOF(); });
    if (hayFila) {
        const auto importe = [&](const char* campo) { return rs[campo].Value().toMoneda(); };
        const auto texto = [&](const char* campo) { return vb::CStr(rs[campo].Value()); };
        // A stored total other than 0 counts as manual; the reference carries the flag back to
        // Totalizar and, if a pointer was given, to its caller.
        r.paso([&] { Totalmanual = rs["LIVA_TOTAL"].Value().toDouble() != 0; });
        r.paso([&] { a.pNetoGravado = importe("liva_impnetograv"); });
        r.paso([&] { a.pNetoNoGravado = importe("LIVA_ImpNetoNGrav"); });
        r.paso([&] { mAlicIVA = texto("Liva_AlicIva"); });
        // Reads the text set by the step before, so the two must keep their order.
        r.paso([&] { a.pAlicIVA = float(vb::Variant(mAlicIVA).toDouble()); });
        r.paso([&] { mAlicIVA2 = texto("Liva_AlicIva2"); });
        r.paso([&] { mAlicIVA3 = texto("Liva_AlicIva3"); });
        r.paso([&] { a.pImporteIVA = importe("Liva_ImpIva"); });
        r.paso([&] { a.pImporteIVA2 = importe("Liva_ImpIva2"); });
        r.paso([&] { a.pImporteIVA3 = importe("Liva_ImpIva3"); });
        r.paso([&] { mAlicIVARec = texto("Liva_AlicIvaRec"); });
        r.paso([&] { a.pImporteIVARec = importe("Liva_ImpIvaRec"); });
        r.paso([&] { a.pImpuestoInterno = importe("Liva_Exento"); });
        r.paso([&] { a.pPercepcionIBrutos = importe("Liva_Ret_IBtos"); });
        r.paso([&] { a.pPercepcionIVA = importe("Liva_Ret_Perc"); });
    }
    r.paso([&] { gDB->CierraRecordset(rs); });
}

// Runs Totalizar as totals only and hands back mTotal. The object's accumulators and totals are
// overwritten, and so is the VAT condition in the window, so it must not be called while an
// earlier totalling's figures are still needed.
vb::Moneda clsTotales::ObtieneImporte(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                                      const QString& CondIVACliente, const QString& Letra, const QString& IDPercIB,
                                      const QString& IdPercIVA, bool ExIvaServicios, bool ExIvaArticulos,
                                      bool ExIvaOtros)
{
    bool totalManual = false;
    // The supplier text is only a filler: the purchase discounts that take it lie past the early
    // return.
    Totalizar(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondIVACliente, Letra, ExIvaServicios, ExIvaArticulos,
              ExIvaOtros, false, QStringLiteral("NOENVIADO"), {}, true, IDPercIB, IdPercIVA, &totalManual, {}, {},
              false);
    return mTotal;
}

// Runs the full totalling and drops its result: with 1000 taxed, 200 untaxed and 210 VAT the total
// is 1410, and this returns 1200.
vb::Moneda clsTotales::ObtieneImporteNeto(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2,
                                          GrillaTexto* MSFlexGrid3, const QString& CondIVACliente,
                                          const QString& Letra, const QString& IDPercIB, const QString& IdPercIVA,
                                          bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros)
{
    ObtieneImporte(MSFlexGrid1, MSFlexGrid2, MSFlexGrid3, CondIVACliente, Letra, IDPercIB, IdPercIVA,
                   ExIvaServicios, ExIvaArticulos, ExIvaOtros);
    return mNetoGravado + mNetoNoGravado;
}
