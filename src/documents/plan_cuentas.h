#pragma once
// The chart of accounts (MA_CUENTAS): its codes are positional, up to six
// levels (chapter, sub-chapter, heading, sub-heading, account, sub-account)
// whose digit counts are settings. Here: the digits of each level, the code
// length up to each level, the level below a title code and the lookup of an
// account by its code or its optional code.

#include "platform/ado/recordset.h"

#include <QString>
#include <QtGlobal>

// Digits of each level; 0 until CargaDigitosPlanCuentas runs.
extern qint16 gDigitosCapitulo;
extern qint16 gDigitosSubCapitulo;
extern qint16 gDigitosRubro;
extern qint16 gDigitosSubRubro;
extern qint16 gDigitosCuenta;
extern qint16 gDigitosSubCuenta;
// Code length up to and including each level; 0 until
// CargaLargosPlanCuentas runs.
extern qint16 gLargoCapitulo;
extern qint16 gLargoSubCapitulo;
extern qint16 gLargoRubro;
extern qint16 gLargoSubRubro;
extern qint16 gLargoCuenta;
extern qint16 gLargoSubCuenta;

// Reads "Digitos_Capitulo" to "Digitos_SubCuenta" (the leading number of
// each text, rounded). A value beyond 16 bits raises overflow to the caller.
void CargaDigitosPlanCuentas();
// Reads the same settings and keeps their running sums.
void CargaLargosPlanCuentas();
// The digits of the level below a title code `LargoTitulo` characters long,
// after loading both. A length that is no level's tells the operator the
// configuration is incoherent and gives 0.
qint16 DigitosNivelInferior(long LargoTitulo);

// Whether the account exists. `Codigo` is searched in Codigo (or first in
// CodigoOpcional with `PorCodigoOpcional`), then in the other column; it
// becomes the account's code when found by the first search or by the
// optional code after a failed search by code, and the flag is then set.
// `Rs` comes back open on the found row (empty when none): read-only, or
// dynamic and updatable when `SoloLectura` is false. Errors go to the
// program-wide error dialog as "ExisteCuenta".
bool ExisteCuenta(QString& Codigo, ado::Recordset& Rs, bool SoloLectura, bool& PorCodigoOpcional);
