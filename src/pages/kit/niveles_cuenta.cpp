#include "pages/kit/niveles_cuenta.h"

#include "documents/plan_cuentas.h"

NivelCuenta NivelDeCuenta(const QString& codigo)
{
    CargaDigitosPlanCuentas();
    CargaLargosPlanCuentas();
    const long n = codigo.size();
    // First match wins: a level without digits repeats the length before it,
    // and the earlier row answers. A code shorter than a first level of
    // several characters is not taken for the first level.
    if (n == 0)
        return {QStringLiteral("#f9aba9"), gLargoCapitulo, 0};
    if (n == gLargoCapitulo)
        return {QStringLiteral("#f9aba9"), gLargoSubCapitulo, 0};
    if (n <= gLargoSubCapitulo)
        return {QStringLiteral("#f0aaa8"), gLargoRubro, gLargoCapitulo};
    if (n <= gLargoRubro)
        return {QStringLiteral("#f0bab7"), gLargoSubRubro, gLargoSubCapitulo};
    if (n <= gLargoSubRubro)
        return {QStringLiteral("#f0cac6"), gLargoCuenta, gLargoRubro};
    if (n <= gLargoCuenta)
        return {QStringLiteral("#ffcac4"), gLargoSubCuenta, gLargoSubRubro};
    if (n <= gLargoSubCuenta)
        return {QStringLiteral("#ffcac3"), gLargoSubCuenta, gLargoCuenta};
    return {QStringLiteral("#f0cac0"), gLargoSubCuenta, gLargoSubCuenta};
}
