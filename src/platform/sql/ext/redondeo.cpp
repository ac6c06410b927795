// ROUND as SQL Server gives it, by its argument's type: an integer rounded
// on its digits (to the left of the point for a negative length, 0 past
// them), money and decimal on their decimal digits, a float as a double; a
// result its type cannot hold is 8115, as is a length past an int. And a
// float converted to an integer type past its range, SQL Server's 232.

#include "interno.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace sqlsrv::funciones {

namespace {

void Desborde(sqlite3_context* ctx, const std::string& tipo)
{
    const std::string m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " + tipo + ".";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// The length, an int: false (and 8115) past its range.
bool Largo(sqlite3_context* ctx, sqlite3_value* v, int& largo)
{
    const double d = std::trunc(sqlite3_value_double(v));
    const std::int64_t n = sqlite3_value_type(v) == SQLITE_INTEGER ? sqlite3_value_int64(v) : 0;
    const bool entero = sqlite3_value_type(v) == SQLITE_INTEGER;
    if (entero ? (n < INT32_MIN || n > INT32_MAX) : !(d >= -2147483648.0 && d <= 2147483647.0)) {
        Desborde(ctx, "int");
        return false;
    }
    largo = entero ? int(n) : int(d);
    return true;
}

// x rounded (or cut) to `largo` decimals on 128 bits; false past `tipo`'s range.
bool EnteroRedondeado(std::int64_t x, int largo, bool trunca, const std::string& tipo, std::int64_t& r)
{
    if (largo >= 0) {
        r = x;
        return true;
    }
    if (largo < -38) {
        r = 0;
        return true;
    }
    __int128 p = 1;
    for (int k = 0; k < -largo; ++k)
        p *= 10;
    const __int128 v = x, resto = v % p;
    __int128 q = v - resto;
    const __int128 absoluto = resto < 0 ? -resto : resto;
    if (!trunca && absoluto * 2 >= p)
        q += v < 0 ? -p : p;
    const __int128 menor = tipo == "int" ? INT32_MIN : INT64_MIN, mayor = tipo == "int" ? INT32_MAX : INT64_MAX;
    if (q < menor || q > mayor)
        return false;
    r = std::int64_t(q);
    return true;
}

// A double rounded to `largo` decimals; a length past a double's digits
// leaves it as it is, or makes it 0.
double FlotanteRedondeado(double x, int largo, bool trunca)
{
    if (largo > 308)
        return x;
    if (largo < -308)
        return 0.0;
    return Redondea(x, largo, trunca);
}

void Redondeo(sqlite3_context* ctx, sqlite3_value* x, int largo, bool trunca, const std::string& tipo)
{
    const int tv = sqlite3_value_type(x);
    const bool entero = tipo == "int" || tipo == "bigint";
    if (entero || (tipo.empty() && tv == SQLITE_INTEGER)) {
        const std::string nombre = entero ? tipo : std::string("bigint");
        // A real held by an integer's place: its whole part, within 64 bits.
        const double entera = std::trunc(sqlite3_value_double(x));
        if (tv != SQLITE_INTEGER && !(std::fabs(entera) < 9223372036854775808.0))
            return Desborde(ctx, nombre);
        std::int64_t r = 0;
        const std::int64_t v = tv == SQLITE_INTEGER ? sqlite3_value_int64(x) : std::int64_t(entera);
        if (!EnteroRedondeado(v, largo, trunca, nombre, r))
            return Desborde(ctx, nombre);
        return sqlite3_result_int64(ctx, r);
    }
    const bool dinero = tipo == "money" || tipo == "smallmoney";
    Decimal d;
    if ((dinero || tipo.rfind("decimal", 0) == 0) && DecimalDe(x, d)) {
        // Lengths past these give the same answer.
        RedondeaDecimal(d, largo > 1000 ? 1000 : largo < -1000 ? -1000 : largo, trunca);
        if (dinero) {
            if (DineroDesborda(ctx, tipo, forma_fija::LeeRealLargo(TextoDecimal(d).c_str(), nullptr)))
                return;
        } else {
            const std::size_t coma = tipo.find(',');
            const int escala = coma == std::string::npos ? 0 : std::atoi(tipo.c_str() + coma + 1);
            if (EnterasDecimal(d) > EnterasDeTipo(tipo, escala))
                return Desborde(ctx, "numeric");
        }
        return DevuelveDecimal(ctx, d, tv == SQLITE_INTEGER);
    }
    const double r = FlotanteRedondeado(sqlite3_value_double(x), largo, trunca);
    if (!std::isfinite(r))
        return Desborde(ctx, tipo == "real" ? "real" : "float");
    sqlite3_result_double(ctx, r);
}

}  // namespace

// sqlsrv_round(x, length[, function]): ROUND of a value whose type the
// statement does not tell.
void FnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    int largo = 0;
    if (!Largo(ctx, argv[1], largo))
        return;
    Redondeo(ctx, argv[0], largo, argc > 2 && sqlite3_value_double(argv[2]) != 0.0, std::string());
}

// sqlsrv_redondeo(x, length, function, type): ROUND of a value of `type`
// ("int" for tinyint and smallint too, "bigint", "money", "decimal(p,s)",
// "float"), of that type.
void FnRedondeo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (AlgunoNulo(3, argv))
        return sqlite3_result_null(ctx);
    int largo = 0;
    if (!Largo(ctx, argv[1], largo))
        return;
    Redondeo(ctx, argv[0], largo, sqlite3_value_double(argv[2]) != 0.0, Texto(argv[3]));
}

// sqlsrv_de_flotante(x, type): a float about to be converted to the integer
// `type`: its whole part past the type's range is SQL Server's 232, where a
// decimal's is 8115. Any other value passes as it is.
void FnDeFlotante(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tv = sqlite3_value_type(argv[0]);
    if (tv != SQLITE_FLOAT && tv != SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);
    const std::string tipo = Texto(argv[1]);
    const long double menor = tipo == "tinyint" ? 0.0L : tipo == "smallint" ? -32768.0L : tipo == "int" ? -2147483648.0L
                                                                                                         : -9223372036854775808.0L;
    const long double mayor = tipo == "tinyint" ? 255.0L : tipo == "smallint" ? 32767.0L : tipo == "int" ? 2147483647.0L
                                                                                                        : 9223372036854775807.0L;
    const long double x = tv == SQLITE_INTEGER ? (long double)sqlite3_value_int64(argv[0]) : (long double)sqlite3_value_double(argv[0]);
    if (std::trunc(x) >= menor && std::trunc(x) <= mayor)
        return sqlite3_result_value(ctx, argv[0]);
    char valor[400];
    forma_fija::Escribe(valor, sizeof valor, "%.6f", sqlite3_value_double(argv[0]));
    const std::string m = "sqlsrv 232: Arithmetic overflow error for type " + tipo + ", value = " + valor + ".";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

}  // namespace sqlsrv::funciones
