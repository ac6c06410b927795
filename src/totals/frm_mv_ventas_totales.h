#pragma once
// FrmMvVentasTotales ("Totales"): the totals and payment-methods window of a
// sales or purchase document. The totals class fills its public variables,
// shows it modally and reads the accepted figures back. Creating the object
// loads and shows nothing, and setting a variable does not either; each
// variable keeps its value until it is set again or the object is released.

#include "platform/vb/moneda.h"

#include <QString>
#include <QtGlobal>

class FrmMvVentasTotales {
public:
    FrmMvVentasTotales() = default;
    FrmMvVentasTotales(const FrmMvVentasTotales&) = delete;
    FrmMvVentasTotales& operator=(const FrmMvVentasTotales&) = delete;

    // Document identity and texts.
    QString apTC;                  // document type code
    QString apCpte;                // document key
    QString pCondicionIVA;         // the customer's VAT condition code
    QString pIdPercepIVA;          // perception ids
    QString pIdPercepIB;
    QString TcCtrol;               // control document type
    QString pAlicIVA;              // VAT rates as text
    QString pAlicIVARec;
    QString pAlicIVA2;
    QString pAlicIVA3;
    QString pCtaPercepcionesOtras; // account of the other perceptions
    QString MpNombreEfectivo;      // cash payment method used
    QString MpNombreTarjeta;       // card payment method used

    // Flags.
    bool pesModificacion = false;
    bool pTotalManual = false;
    bool pNoHabilitarMediosDePago = false;
    bool pEsProveedores = false;
    bool pEsFacturaContado = false;
    bool pTieneTasaIVADiferencial = false;
    bool YaPaso = false;
    bool PEnControladorFiscal = false;
    bool pAcepto = false;
    bool pCargoMediosDePago = false;
    bool pImprimirRecibo = false;
    bool esSolicitudCredito = false;
    bool IvaComputable = false;

    // Instalments of a credit application.
    qint16 scCuotas = 0;

    // Percentages.
    double pDescuento = 0;
    double pDescuento1 = 0;
    double pDescuento2 = 0;
    double pDescuento3 = 0;
    double PorcMDescuento1 = 0;
    double PorcMDescuento2 = 0;
    double PorcMDescuento3 = 0;
    double PorcMDescuento4 = 0;
    double PorcMDescuento5 = 0;

    // Amounts.
    vb::Moneda pParcial;
    vb::Moneda pImpuestoInterno;
    vb::Moneda pimpuestoITC;
    vb::Moneda pNetoGravado;
    vb::Moneda pNetoGravado1;
    vb::Moneda pNetoGravado2;
    vb::Moneda pNetoGravado3;
    vb::Moneda pNetoNoGravado;
    vb::Moneda pNetoGravado1CDto;
    vb::Moneda pNetoGravado2CDto;
    vb::Moneda pNetoGravado3CDto;
    vb::Moneda pImporteIVA;
    vb::Moneda pImporteIVARec;
    vb::Moneda pImporteIVA2;
    vb::Moneda pImporteIVA3;
    vb::Moneda pImporteFCAnticipo;
    vb::Moneda pImporteDescuento;
    vb::Moneda pImporteDescuento1;
    vb::Moneda pImporteDescuento2;
    vb::Moneda pImporteDescuento3;
    vb::Moneda pSubtotal;
    vb::Moneda pServiciosSinIVA;
    vb::Moneda pRepuestosSinIVA;
    vb::Moneda pOtrosSinIVA;
    vb::Moneda pImporteIvaServicios;
    vb::Moneda pNetoGravadoServicios;
    vb::Moneda pNetoNOGravadoServicios;
    vb::Moneda pImporteIvaInsumos;
    vb::Moneda pNetoGravadoInsumos;
    vb::Moneda pNetoNOGravadoInsumos;
    vb::Moneda pImporteIvaOtrosC;
    vb::Moneda pNetoGravadoOtrosC;
    vb::Moneda pNetoNOGravadoOtrosC;
    vb::Moneda pPercepcionIVA;
    vb::Moneda pPercepcionOTRAS;
    vb::Moneda pPercepcionIBrutos;
    vb::Moneda pPercepcionGan;
    vb::Moneda pTotalCobrarComanda;
    vb::Moneda pCotizacion;
    vb::Moneda pTotal;
    vb::Moneda scImporte;
    vb::Moneda ImpMDescuento1;
    vb::Moneda ImpMDescuento2;
    vb::Moneda ImpMDescuento3;
    vb::Moneda ImpMDescuento4;
    vb::Moneda ImpMDescuento5;
    // Retentions received in the payment grid.
    vb::Moneda mTotalRetGan;
    vb::Moneda mTotalRetIB;
    vb::Moneda mTotalRetIVA;
    vb::Moneda mTotalRetOTRAS;
};
