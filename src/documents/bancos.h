#pragma once
// Banks, cheques and cheque books, and the accounts of receipts and payment
// methods: a bank's account in the chart is the banks' title code followed by
// the bank id, padded to the digits of the level below the title.

#include "platform/ado/recordset.h"
#include "platform/vb/moneda.h"
#include "platform/vb/variant.h"

#include <QString>

// The bank id of an account code (or the argument itself when it is shorter
// than the digits below the title "TituloBancos"): the cheque book's IdBanco
// when a book names the account, else the code's last digits without leading
// zeros. The two last arguments are kept for the callers and not read.
QString ObtieneIdBanco(const vb::Variant& Cuenta, const vb::Variant& = {}, const vb::Variant& = {});
// The account of a bank id (its deferred-cheque account with `Diferido`):
// the cheque book's, else the title followed by the padded id. An argument
// longer than the title, or `EsCuenta`, is taken as an account code and comes
// back only when a cheque book names it ("" otherwise).
QString ObtieneCuentaBanco(const QString& IdBanco, bool Diferido, bool EsCuenta);
// Whether the portfolio holds the cheque; `Rs` keeps the query. With an
// amount above 0 and several rows, `Rs` stands on the first row of that
// amount (on the first row when none has it).
bool ExisteChequeEnCartera(const QString& IdBanco, const vb::Variant& Numero, ado::Recordset& Rs,
                           vb::Moneda Importe);
// Whether a cheque of that number was issued from the account.
bool ExisteChequeFirmado(const QString& Cuenta, const vb::Variant& Numero);
// Whether an enabled cheque book of the bank and series holds the number.
// A series without books lists the bank's books to the operator whatever
// `MuestraMensaje` says; a number outside the series' books shows the last
// book's range only with `MuestraMensaje`.
bool ValidaNumeroChequera(const QString& IdBanco, const QString& Serie, double Numero, bool MuestraMensaje);

// The retention and discount accounts of a collection (`Cobranza`) or payment
// receipt, from the first row of TA_CUENTASIVA with its shared columns and
// the discount settings as fallbacks.
void CuentaIVADF(QString& CuentaIVA, QString& CuentaIB, QString& CuentaGanancias, QString& CuentaDescuento,
                 bool Cobranza);
// The payment-method accounts that have an optional code, by optional code:
// one display line each ("code: description" CR LF), the account codes after
// " , " each; returns the optional codes after " , " each.
QString ListaCuentasMediosDePago(QString& Lista, QString& Codigos);

// Whether the account is of a payment method. Each finds the account by one
// key or the other (see the .cpp) and hands back its trimmed description
// (and code) whenever it is found, whatever the answer.
bool EsCuentaEfectivo(QString& CodigoA, QString& Descripcion, QString& CodigoB);
bool EsCuentaChequePropio(QString& CodigoOpcional, QString& Codigo, QString& Ignorado, QString& Descripcion);
bool EsCuentaMedioPagoDC(QString& CodigoOpcional, QString& Codigo, QString& Ignorado, QString& Descripcion);
bool EsCuentaMedioPagoDB(QString& CodigoOpcional, QString& Codigo, QString& Ignorado, QString& Descripcion);
bool EsCuentaCheque(QString& CodigoOpcional, QString& Descripcion, QString& Codigo);
bool EsCuentaTarjeta(QString& CodigoOpcional, QString& Descripcion, QString& Codigo);
