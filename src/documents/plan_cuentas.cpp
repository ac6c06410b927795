// The chart of accounts: level digits and lengths, the level below a title
// code and the account lookup.

#include "documents/plan_cuentas.h"

#include "data/db_dll.h"
#include "data/tratamiento_errores.h"
#include "platform/errors/rutina.h"
#include "platform/ui/mensajes.h"
#include "platform/vb/conversion.h"
#include "platform/vexanor/cls_funciones.h"
#include "startup/configuracion.h"

#include <array>

// Keeps the shape of the account codes in shared globals and finds accounts by code. The gDigitos
// variables hold each level's own digits, the gLargo ones the running total down to that level,
// and both stay 0 until their loaders run. The level lookup reloads both sets before using them,
// so it needs no earlier call. The account lookup does not depend on them.
qint16 gDigitosCapitulo = 0;
qint16 gDigitosSubCapitulo = 0;
qint16 gDigitosRubro = 0;
qint16 gDigitosSubRubro = 0;
qint16 gDigitosCuenta = 0;
qint16 gDigitosSubCuenta = 0;
qint16 gLargoCapitulo = 0;
qint16 gLargoSubCapitulo = 0;
qint16 gLargoRubro = 0;
qint16 gLargoSubRubro = 0;
qint16 gLargoCuenta = 0;
qint16 gLargoSubCuenta = 0;

namespace {

// One setting's digits: the leading number of its text, rounded; a value
// beyond 16 bits raises overflow.
qint16 Digitos(const char* clave)
{
    return vb::CInt(vb::Variant(vb::Val(Cfg(QString::fromLatin1(clave)))));
}

// Sums kept in 16 bits as the variables are: beyond them, overflow.
qint16 Suma(qint16 a, qint16 b)
{
    // The addition is done in long, so it cannot wrap before the conversion checks it: 32767 + 1
    // reaches CInt as 32768 and raises.
    return vb::CInt(vb::Variant(long(a) + long(b)));
}

} // namespace

void CargaDigitosPlanCuentas()
{
    gDigitosCapitulo = Digitos("Digitos_Capitulo");
    gDigitosSubCapitulo = Digitos("Digitos_SubCapitulo");
    gDigitosRubro = Digitos("Digitos_Rubro");
    gDigitosSubRubro = Digitos("Digitos_SubRubro");
    gDigitosCuenta = Digitos("Digitos_Cuenta");
    gDigitosSubCuenta = Digitos("Digitos_SubCuenta");
}

// Each total builds on the one before, so the order of the lines is fixed: digits 1, 1, 2, 2, 3, 2
// give lengths 1, 2, 4, 6, 9, 11. The digits are read from the settings again, not from the
// gDigitos globals.
void CargaLargosPlanCuentas()
{
    gLargoCapitulo = Digitos("DIGITOS_CAPITULO");
    gLargoSubCapitulo = Suma(gLargoCapitulo, Digitos("DIGITOS_SUBCAPITULO"));
    gLargoRubro = Suma(gLargoSubCapitulo, Digitos("DIGITOS_RUBRO"));
    gLargoSubRubro = Suma(gLargoRubro, Digitos("DIGITOS_SUBRUBRO"));
    gLargoCuenta = Suma(gLargoSubRubro, Digitos("DIGITOS_CUENTA"));
    gLargoSubCuenta = Suma(gLargoCuenta, Digitos("DIGITOS_SUBCUENTA"));
}

qint16 DigitosNivelInferior(long LargoTitulo)
{
    CargaDigitosPlanCuentas();
    CargaLargosPlanCuentas();
    // Pairs a title's full length with the digits the next level adds; with digits 1, 1, 2, 2, 3,
    // 2 a title of length 4 gives 2. The first match wins, which matters when a level has 0 digits
    // and two lengths coincide. The sub-account length is absent because nothing lies below it.
    const std::array<std::pair<qint16, qint16>, 5> niveles = {{
        {gLargoCapitulo, gDigitosSubCapitulo},
        {gLargoSubCapitulo, gDigitosRubro},
        {gLargoRubro, gDigitosSubRubro},
        {gLargoSubRubro, gDigitosCuenta},
        {gLargoCuenta, gDigitosSubCuenta},
    }};
    for (const auto& [largo, digitos] : niveles)
        if (LargoTitulo == largo)
            return digitos;
    vb::MsgBox(QStringLiteral("Incoherencia en la configuracion del Total de Digitos del Plan de Cuentas!, "
                              "detectado al intentar asignar la cuenta Banco"),
               vb::vbCritical, QStringLiteral("Atencion"));
    return 0;
}

// Searches the column PorCodigoOpcional selects, then the other one. Rs is not closed here: on
// success it stays open on the account's row for the caller. Codigo and PorCodigoOpcional are both
// input and output.
bool ExisteCuenta(QString& Codigo, ado::Recordset& Rs, bool SoloLectura, bool& PorCodigoOpcional)
{
    bool existe = false;
    errores::Rutina r([](const vb::ErrorVB& e) {
        return TratamientoErroresGlobal(e, std::nullopt, QStringLiteral("ExisteCuenta"));
    });
    const long cursor = SoloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic;
    const long bloqueo = SoloLectura ? ado::adLockReadOnly : ado::adLockOptimistic;
    // The code goes in as typed (untrimmed), with its apostrophes doubled.
    const auto abre = [&](const char* columna) {
        QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ") + QLatin1String(columna) +
                      QStringLiteral(" =  '") + gFunciones->TextoSQL(Codigo) + QStringLiteral("'");
        gDB->AbrirRecordset(sql, Rs, nullptr, cursor, bloqueo, -1, true);
    };
    const auto codigoDeLaFila = [&] { Codigo = gFunciones->ValorCampo(Rs[QStringLiteral("codigo")].Value()).toString(); };

    bool hay = false;
    r.paso([&] { abre(PorCodigoOpcional ? "CodigoOpcional" : "Codigo"); });
    r.paso([&] { hay = ado::HayFila(Rs); });
    if (hay) {
        r.paso([&] { existe = true; });
        r.paso(codigoDeLaFila);
        return existe;
    }
    // No row because the query failed is not the same as no account, so the second column is not
    // tried after an error.
    if (!r.activa())
        return existe;
    // Found by its main code after the optional one missed: Codigo stays as typed and the flag
    // stays true.
    if (PorCodigoOpcional) {
        r.paso([&] { abre("Codigo"); });
        r.paso([&] { existe = ado::HayFila(Rs); });
        return existe;
    }
    r.paso([&] { abre("CodigoOpcional"); });
    r.paso([&] { hay = ado::HayFila(Rs); });
    if (hay) {
        r.paso([&] { existe = true; });
        // Tells the caller that the typed text was an optional code; Codigo is then replaced with
        // the account's main code.
        r.paso([&] { PorCodigoOpcional = true; });
        r.paso(codigoDeLaFila);
    }
    return existe;
}
