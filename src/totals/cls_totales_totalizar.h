#pragma once
// The running totals of one Totalizar call: what the grid passes and the
// perceptions build, before they become the class's results or are handed
// to the totals window. Each is named after the window variable it goes to.
// Everything starts at zero (False for the flag) at every call.

#include "platform/vb/moneda.h"

struct AcumuladosTotalizar {
    vb::Moneda pParcial;            // partial total of the three grids
    vb::Moneda pNetoGravado;        // net taxed
    vb::Moneda pNetoNoGravado;      // net not taxed
    vb::Moneda ImporteIVATodas;     // VAT of all rates (only inside the total)
    vb::Moneda pImporteIVARec;      // surcharge VAT

    // Rate slots, in the order rates are first met, and what each holds.
    float pAlicIVA = 0;
    float pAlicIVA2 = 0;
    float pAlicIVA3 = 0;
    vb::Moneda pImporteIVA;
    vb::Moneda pImporteIVA2;
    vb::Moneda pImporteIVA3;
    vb::Moneda pNetoGravado1;
    vb::Moneda pNetoGravado2;
    vb::Moneda pNetoGravado3;
    // The first rate that found no free slot (0: none). Its VAT and net stay
    // in the totals of all rates only, so a document carrying it cannot be
    // handed to the window as three rates.
    float AlicuotaSinLugar = 0;

    vb::Moneda pImpuestoInterno;
    vb::Moneda pimpuestoITC;
    vb::Moneda pPercepcionIBrutos;  // "RB" rows, then the gross-income perception
    vb::Moneda pPercepcionIVA;      // "RI" rows, then the VAT perception

    vb::Moneda pServiciosSinIVA;
    vb::Moneda pRepuestosSinIVA;
    vb::Moneda pOtrosSinIVA;
    vb::Moneda pImporteIvaServicios;
    vb::Moneda pImporteIvaInsumos;
    vb::Moneda pImporteIvaOtrosC;
    vb::Moneda pNetoGravadoServicios;
    vb::Moneda pNetoGravadoInsumos;
    vb::Moneda pNetoGravadoOtrosC;
    vb::Moneda pNetoNOGravadoServicios;
    vb::Moneda pNetoNOGravadoInsumos;
    vb::Moneda pNetoNOGravadoOtrosC;

    vb::Moneda RecargoTarjeta;  // other-concepts rows booked to the surcharge account
    vb::Moneda RedondeoLineas;  // the articles' line roundings
    bool pTieneTasaIVADiferencial = false;  // some row carries a rate of its own

    // Decimals the window receives the figures with: 4 for letter "B",
    // else -1 (the configured ones).
    int DecimalesEntrega = -1;
};
