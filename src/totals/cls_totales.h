#pragma once
// clsTotales: the totals and tax calculator of a sales or purchase document.
// The document window creates one (which reads its settings and the VAT
// rates in force), sets the inputs for each document, calls Inicializa, and
// then uses the totals and the amount and VAT helpers. The public variables
// keep the order and the names the suite's document windows use.

#include "platform/vb/moneda.h"
#include "platform/vexanor/compartida.h"
#include "totals/cls_totales_totalizar.h"
#include "totals/frm_mv_ventas_totales.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

class GrillaTexto;
class QLabel;
class QStatusBar;
namespace ado { class Recordset; }
namespace errores { class Rutina; }
namespace vb { struct ErrorVB; }

// The executable names (without extension, any case) that change the
// totals: in the purchase module prices are never final and a company in
// VAT condition 5 or 7 keeps its rates; in the point-of-sale sales modules
// prices are always final. This program is in neither list.
struct ProgramasTotales {
    QStringList compras;
    QStringList puntoDeVenta;
    // The article-maintenance programs and the spreadsheet-style data
    // editors, where the price lookup never applies the article's offer.
    QStringList sinOfertaArticulo;
};
// The lists in force; callers may replace them (settings, tests).
ProgramasTotales& ProgramasClsTotales();
// The lists the program starts with.
ProgramasTotales ProgramasClsTotalesPorDefecto();

class clsTotales {
public:
    // Reads the settings, runs VerAlicIVA, and empties the payment-method
    // names. Errors of the settings store or of the unit lookup reach the
    // caller.
    clsTotales();
    clsTotales(const clsTotales&) = delete;
    clsTotales& operator=(const clsTotales&) = delete;

    QString apTC;
    QString apCpte;
    QString pTC;
    QString mUnegocio;
    qint16 scCuotas = 0;
    bool esSolicitudCredito = false;
    vb::Moneda scImporte;
    vb::Moneda mTotalCobrarComanda;
    double mDescuento = 0;
    double mDescuento1 = 0;
    double mDescuento2 = 0;
    double mDescuento3 = 0;
    vb::Moneda mImporteFCAnticipo;
    vb::Moneda mImporteDescuento;
    vb::Moneda mImporteDescuento1;
    vb::Moneda mImporteDescuento2;
    vb::Moneda mImporteDescuento3;
    vb::Moneda mNetoNOGravadoInsumos;
    bool mNoTrasladarDtoACosto = false;
    vb::Moneda mSubtotal;
    QString mAlicIVA;
    QString mAlicIVARec;
    QString mAlicIVA2;
    QString mAlicIVA3;
    vb::Moneda mImporteIVA;
    vb::Moneda mImporteIVARec;
    vb::Moneda mImporteIVA2;
    vb::Moneda mImporteIVA3;
    vb::Moneda mImporteNetoDelIVA;
    vb::Moneda mImporteNetoDelIVA1;
    vb::Moneda mImporteNetoDelIVA2;
    vb::Moneda mImporteNetoDelIVA3;
    vb::Moneda mNetoGravado1CDto;
    vb::Moneda mNetoGravado2CDto;
    vb::Moneda mNetoGravado3CDto;
    vb::Moneda mImporteIVAInsumos;
    vb::Moneda mImporteIVAOtros;
    QString mCtaPercepcionesOTRAS;
    vb::Moneda mPercepcionIVA;
    vb::Moneda mPercepcionOTRAS;
    vb::Moneda mPercepcionIBrutos;
    vb::Moneda mPercepcionGanancias;
    vb::Moneda mRetencionGanancias;
    vb::Moneda mImpuestoInterno;
    vb::Moneda mImpuestoITC;
    vb::Moneda mNetoGravado;
    vb::Moneda mNetoNoGravado;
    vb::Moneda mTotal;
    vb::Moneda mServiciosSinIVA;
    vb::Moneda mRepuestosSinIVA;
    vb::Moneda mOtrosSinIVA;
    vb::Moneda mTotalM3;
    vb::Moneda mTotalBL;
    vb::Moneda mTotalKG;
    bool Aceptar = false;
    bool NoCalculaDescuentos = false;
    // The totals window: any use creates it when there is none; Libera()
    // closes it.
    vexanor::Compartida<FrmMvVentasTotales> FrmMvVTotales;
    bool mNoMostrarMediosDePago = false;
    bool mEsProveedores = false;
    bool mEsModificacion = false;
    bool mEsFacturaContado = false;
    bool PEnControladorFiscal = false;
    vb::Moneda mTotalDebitos;
    vb::Moneda mTotalCobrado;
    vb::Moneda mTotalCreditos;
    vb::Moneda mTotalDescuentos;
    vb::Moneda mTotalRetGan;
    vb::Moneda mTotalRetIB;
    vb::Moneda mTotalRetIVA;
    vb::Moneda mTotalRetOTRAS;
    vb::Moneda mTotalAnticipo;
    bool mTienePagos = false;
    bool mImprimirRecibo = false;
    vb::Moneda mPorcentajeRetGan;
    vb::Moneda mPorcentajeRetIB;
    vb::Moneda mPorcentajeRetIVA;
    double MPorcRecargo = 0;
    double MPorcMDescuento1 = 0;
    double MPorcMDescuento2 = 0;
    double MPorcMDescuento3 = 0;
    double MPorcMDescuento4 = 0;
    double MPorcMDescuento5 = 0;
    vb::Moneda MImpMDescuento1;
    vb::Moneda MImpMDescuento2;
    vb::Moneda MImpMDescuento3;
    vb::Moneda MImpMDescuento4;
    vb::Moneda MImpMDescuento5;
    bool mOcultarTotales = false;
    QString mFechaCpte;
    // The VAT rates in force, in percent (VerAlicIVA).
    double gAlicIVA = 0;
    double gAlicIvaRec = 0;
    bool gDevolucionProveedor = false;
    QString MpNombreEfectivo;
    QString MpNombreTarjeta;
    vb::Moneda mCotizacion;
    QString mProveedor;
    QString mTc;
    QString mSucursal;
    QString mNumero;
    QString mLetra;
    // The company's VAT condition code in force (VerAlicIVA).
    QString mCondicionIvaEmpresa;
    bool PIvaComputable = false;
    double ia_TotFinal = 0;
    double ia_TotNetoGravado = 0;
    double ia_TotIVA21 = 0;
    double ia_TotIVA105 = 0;

    // Prepares the object for a new document: VerAlicIVA, then the running
    // totals of the last document set to 0 and the other perceptions'
    // account emptied. Inputs, payment totals, successive discounts,
    // Aceptar and the window keep their values.
    void Inicializa();

    // The company's VAT condition and rates in force. A business unit
    // (mUnegocio) with a tax id takes its own condition
    // "CONDICIONIVA_UN_<unit>"; otherwise "CONDIVAEMPRESA" holds. A
    // condition 5 or 7 (by its leading number) bears no VAT on a sale
    // outside the purchase module: both rates 0. Otherwise the rates are
    // "PIVA" and "PIVAREC", read as amounts.
    void VerAlicIVA();

    // Importe x rate / 100, unrounded; the rate is TasaIVA, or gAlicIVA
    // when TasaIVA is 0.
    double ImporteIVA(vb::Moneda Importe, double TasaIVA = 0) const;

    // The VAT surcharge on Importe for a customer in condition "2" or "6"
    // (as the totals window holds it, creating the window when there is
    // none), else 0. The rate is AlicuotaIREC when above 0, else
    // gAlicIvaRec.
    vb::Moneda ImporteIVAREC(vb::Moneda Importe, vb::Moneda AlicuotaIREC = vb::Moneda());

    // Importe with the VAT at Alic percent added (no fallback rate).
    vb::Moneda ImporteConIva(vb::Moneda Importe, double Alic) const;
    // Importe without the VAT at Alic percent; -100 raises division by zero.
    vb::Moneda ImporteSinAlicIva(vb::Moneda Importe, double Alic) const;
    // Importe x PorcDto / 100; 0 when either is 0.
    vb::Moneda ImportePorcentajeDto(vb::Moneda Importe, double PorcDto) const;
    // Importe less its PorcDto percent; unchanged when either is 0.
    vb::Moneda ImporteMenosPorcDto(vb::Moneda Importe, double PorcDto) const;
    // This perception is no longer charged: always 0.
    vb::Moneda ImportePercep5329() const;

    // The amount without VAT for a letter "B" or "C" (any case). Runs
    // VerAlicIVA first; the rate is Alic, or gAlicIVA when Alic is 0. With
    // final prices any other letter is taken as "B", and the caller's Letra
    // receives "B". The amount stays as it is when Exento, with net final
    // prices, or for an exempt customer without final prices.
    vb::Moneda ImporteSinIvaSegunLetra(vb::Moneda Importe, QString& Letra, bool Exento = false,
                                       bool ClienteExento = false, double Alic = 0);
    // The amount with VAT for a letter "B" (any case) unless the customer
    // is exempt; the rate is Alic, or gAlicIVA as it stands when Alic is 0.
    // Exento has no effect.
    vb::Moneda ImporteConIvaSegunLetra(vb::Moneda Importe, const QString& Letra, bool Exento = false,
                                       bool ClienteExentoIVA = false, double Alic = 0) const;

    // ---- Around the totals: what a document window calls -------------------
    // Empties (does not remove) the rows of the other-concepts grid given
    // whose account (column 3, trimmed, any case) is the card-surcharge
    // account "CtaRecargo" ("43101" when unset). Reports nothing.
    void EliminaRecargoTjt(GrillaTexto* MSFlexGrid3);
    // The perceptions and the earnings retention spread over the lines with
    // a positive amount (tasks column 4, articles 18, other concepts 2),
    // rounded to four decimals; 0 without perceptions or lines.
    vb::Moneda ImporteProporcionalPercep(const GrillaTexto& MSFlexGrid1, const GrillaTexto& MSFlexGrid2,
                                         const GrillaTexto& MSFlexGrid3);
    // The amount in the status bar (its panels are the QLabels added to it,
    // in order, keyed by objectName): in the last panel, or the one before
    // when neto is given; the panels keyed "M3", "BL", "KG" and "NETO" (any
    // case) show their totals. The label gets the amount with 2 decimals
    // and separators. Traps nothing: a missing panel raises.
    void MuestraImporte(const QString& Importe, QStatusBar* StatB = nullptr, QLabel* LblBlack = nullptr,
                        const QString& neto = {});

    // ---- Prices and currencies ----------------------------------------------
    // The unit price of article CodArticulo in class ClasePR (1 to 8, 0 the
    // cost) from list idLista of type TipoLista (empty list: the article
    // table, or RsArt23 when given), after offers, currency conversion,
    // internal taxes, VAT removal, purchase discounts and surcharges and the
    // MPorcRecargo surcharge. Written back: ClasePR (the class used),
    // TieneIVA and PrecioConIVA, an empty FechaCPte (the server's date and
    // time), CodArtPro (the supplier's code of the list row), Precio_Lista
    // (the purchase price before discounts) and marks in the current row of
    // the articles grid. Failures go to the program-wide error dialog as
    // "ImporteLista"; an answer that leaves returns the price so far.
    vb::Moneda ImporteLista(const QString& idLista, qint16& ClasePR, QString& CodArticulo, bool* TieneIVA = nullptr,
                            vb::Moneda* PrecioConIVA = nullptr, const QString& TipoLista = QStringLiteral("V"),
                            double TasaIVA = 0, QString* FechaCPte = nullptr, double MPorcRecargo = 0,
                            const QString& MonedaCpte = QStringLiteral("1"), QString* CodArtPro = nullptr,
                            vb::Moneda* Precio_Lista = nullptr, bool esproveedores = false,
                            GrillaTexto* MsFlexGrid = nullptr, bool SinMensajeError = false,
                            double CantidadOferta = 0, ado::Recordset* RsArt23 = nullptr, double DtoGlobal = 0);
    // Importe in currency Moneda turned into the local currency at rate
    // Cotizacion, or (-1) at the latest rate stored on the day of fecha (an
    // empty fecha: the server's date and time, written back). A day with no
    // usable rate warns the operator, sets lHayError and gives 0. Written
    // back: Cotizacion (the rate used, -1 when none), IdCotizacion (the rate
    // row's id, 0 when none). Traps nothing.
    vb::Moneda ImporteMoneda(vb::Moneda Importe, bool& lHayError, const QString& Moneda = QStringLiteral("1"),
                             vb::Moneda* Cotizacion = nullptr, long* IdCotizacion = nullptr, QString* fecha = nullptr);

    // ---- Document totals (Totalizar) --------------------------------------
    // Totals the three document grids (tasks, articles, other concepts; a
    // null grid adds nothing) by VAT rate, adds the perceptions and, unless
    // SoloTotalizar, goes on towards the totals window. A totals-only run
    // leaves its figures in mTotal, mNetoGravado, mNetoNoGravado, the
    // amounts without VAT, mAlicIVA and mTotalDebitos. Totalmanual (may be
    // null) is read and written: a modified purchase reloaded from its VAT
    // book row sets it. Errors go to the routine's own handler.
    void Totalizar(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                   const QString& CondIVACliente, const QString& Letra, bool ExIvaServicios = false,
                   bool ExIvaArticulos = false, bool ExIvaOtros = false, bool MuestraFormTotales = true,
                   const QString& Proveedor = QStringLiteral("NOENVIADO"), const QString& CondicionCpra = {},
                   bool SoloTotalizar = false, const QString& IDPercIB = {}, const QString& IdPercIVA = {},
                   bool* Totalmanual = nullptr, const QString& TcCtrol = {}, const QString& Sucursal = {},
                   bool TotalizaTarjeta = false);
    // The document's total (mTotal), or its net taxed plus not taxed, from a
    // totals-only run: no window, mTienePagos untouched.
    vb::Moneda ObtieneImporte(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                              const QString& CondIVACliente = {}, const QString& Letra = {},
                              const QString& IDPercIB = {}, const QString& IdPercIVA = {},
                              bool ExIvaServicios = false, bool ExIvaArticulos = false, bool ExIvaOtros = false);
    vb::Moneda ObtieneImporteNeto(GrillaTexto* MSFlexGrid1, GrillaTexto* MSFlexGrid2, GrillaTexto* MSFlexGrid3,
                                  const QString& CondIVACliente = {}, const QString& Letra = {},
                                  const QString& IDPercIB = {}, const QString& IdPercIVA = {},
                                  bool ExIvaServicios = false, bool ExIvaArticulos = false,
                                  bool ExIvaOtros = false);
    // The running totals of the last Totalizar call.
    AcumuladosTotalizar mAcumTotalizar;

    // ---- Line totals: one row of a document grid worked out again ---------
    // A task row: its price with or without VAT by letter and exemptions,
    // and its total for the hours worked; with TotalFinal only the total.
    void TotalizaLineaTareas(GrillaTexto& MSFlexGrid1, long Linea, const QString& Letra, const QString& IDTAREA,
                             bool TotalFinal = false, bool EsExentoDeIvaServicios = false);
    // An other-concepts row: its amount formatted and with its VAT; nothing
    // with TotalFinal.
    void TotalizaLineaOtrosConceptos(GrillaTexto& MSFlexGrid3, long Linea, const QString& Letra,
                                     bool TotalFinal = false, bool Compras = false, bool ExentoIva = false);
    // An article row: shown price, discount, totals with internal taxes and
    // rounding. A letter "C" (or any with final prices) becomes "B" in Letra.
    void TotalizaLineaArticulos(GrillaTexto& MSFlexGrid2, long Linea, QString& Letra, const QString& IdArticulo,
                                bool TotalFinal = false, bool Compras = false, bool EsExentoDeIvaArticulos = false,
                                bool Redondear = true, const QString& TC = {}, bool RobaIvaProforma = true);

    // Three steps of Totalizar on the way to the window, in this order.
    // For a purchase with "UsaMultiplesDescuentosCompras", a supplier (not
    // "NOENVIADO") and a condition: the condition's five discounts of
    // C_PROVEEDORES_CCOMPRA into MPorcMDescuento1 to 5 (kept when there is
    // no row), then handed to the window's PorcMDescuento1 to 5.
    void DescuentosCondicionCompra(errores::Rutina& r, const QString& Proveedor, const QString& CondicionCpra);
    // For a sale whose window is shown: the discount and VAT-rate fields
    // ("PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec",
    // "AlicIva2") enabled only when the logged user's row exists and its
    // V_Descuentos is true.
    void DerechosDescuentos(errores::Rutina& r, bool MuestraFormTotales);
    // For a purchase whose window is shown: slot 1's rate as text into the
    // window's pAlicIVA and its "AlicIVA" field.
    void AlicuotaCompra(errores::Rutina& r, bool MuestraFormTotales);
    // ---- end of document totals -------------------------------------------

private:
    // Settings read once at creation.
    qint16 mClasePrecioOferta = 0;
    bool mOfertaCantidadPrecioUnitario = false;
    bool mOfertaPorDescuento = false;
    bool mUsaMultiplesDescuentosCompras = false;
    bool mClase2ConIVA = false;
    bool mMaestroArticuloConIVA = false;
    bool mCompraSoloLoDeLista = false;
    bool mPreciosFinales = false;
    bool mPreciosFinalesPerc = false;
    bool mPreciosFinalesNeto = false;
    bool mCompraImporteListaBruto = false;

    // ---- Document totals (Totalizar): its steps -----------------------------
    qint16 ErrorTotalizar(const vb::ErrorVB& error);
    void PasadaTareas(errores::Rutina& r, GrillaTexto* grilla, bool ExIvaServicios);
    void PasadaArticulos(errores::Rutina& r, GrillaTexto* grilla, const QString& Letra, bool ExIvaArticulos);
    void PasadaOtrosConceptos(errores::Rutina& r, GrillaTexto* grilla, bool ExIvaOtros);
    void ArchivaFila(bool conTasaPropia, double propia, bool exento, vb::Moneda ivaFila, vb::Moneda netoFila);
    void RegistraAlicuota(float R, vb::Moneda ivaFila, vb::Moneda netoFila);
    void Percepciones(errores::Rutina& r, const QString& IdPercIVA, const QString& IDPercIB,
                      const QString& Sucursal);
    void PrecioFinalIVA(double P, double A);
    void PrecioFinalIB(double Tasa, double A, const QString& Sucursal);
    void RecargaLibroIVACompras(errores::Rutina& r, bool& Totalmanual);
    // The window's part of Totalizar: the hand-over, its display (or the
    // totals without it), the read-back of an accepted run, the closing.
    void EntregaVentana(errores::Rutina& r, GrillaTexto* MSFlexGrid3, const QString& CondIVACliente,
                        const QString& IDPercIB, const QString& IdPercIVA, bool Totalmanual);
    void MuestraVentana(errores::Rutina& r, bool MuestraFormTotales, const QString& TcCtrol, bool TotalizaTarjeta);
    void LeeVentana(errores::Rutina& r);
    void CierraVentana(errores::Rutina& r, bool MuestraFormTotales);
    // ---- end of document totals steps -----------------------------------------

    // Tests read the settings through it.
    friend struct AccesoClsTotales;
};
