#pragma once
// ModMediosDePago: the payment-methods grid of the totals window and the
// prompts that fill its card and currency columns.
//
// Columns of the payment grid: 0 account code, 1 description, 2 bank code,
// 3 bank, 4 series, 5 number, 6 due date, 7 amount, 8 clearing, 9 card
// number, 10 coupon, 11 instalments, 12 authorisation or destination bank,
// 13 observations, 14 origin account, 15 payment kind, 16 currency, 17 rate.

#include <QString>

class GrillaTexto;
class MedidorTexto;

namespace ColMediosPago {
enum : long {
    Cpte = 0, Descripcion = 1, CodBanco = 2, Banco = 3, Serie = 4, Numero = 5, Vencimiento = 6, Importe = 7,
    Clearing = 8, SocioNro = 9, CuponNro = 10, Cuotas = 11, Autorizacion = 12, Observaciones = 13,
    AuxCuentaOrigen = 14, AuxMedioDePago = 15, Moneda = 16, Cotizacion = 17, NumeroColumnas = 18
};
}

// Lays the grid out afresh: emptied, 2 rows, 18 columns with their headers,
// widths in runs of "X" measured by `ventana` (a narrower set when the grid
// is 8000 twips wide or less). Errors go to gDB's error dialog.
void InicializaGridsMP(GrillaTexto& grilla, const MedidorTexto& ventana);

// Asks the card data of a payment in a fresh FrmDatosTarjeta and hands the
// seven texts back (the account's code and description unchanged; five
// empty card values after a cancel). Errors go to gDB's error dialog.
void PideDatosTarjetaCredito(QString& CodigoCta, QString& DescripcionCta, QString& SocioNro, QString& CuponNro,
                             QString& Cuotas, QString& Autorizacion, QString& Observaciones);
