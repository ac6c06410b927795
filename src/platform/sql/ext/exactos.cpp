// Money and decimal exact at their scale: the value a column or a result
// of SQL Server's type keeps (rounded half away from zero on its decimal
// text), arithmetic results taken back to their type's scale, "%" of money
// and decimal, division, and the exact sums of money.

#include "interno.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace sqlsrv::funciones {

long double LimiteDinero(bool pequeno)
{
    return pequeno ? std::strtold("214748.36475", nullptr) : std::strtold("922337203685477.58075", nullptr);
}

// A value past the range of money or smallmoney (`tipo`) once rounded to
// four decimals: SQL Server's 8115.
bool DineroDesborda(sqlite3_context* ctx, const std::string& tipo, long double x)
{
    const long double limite = LimiteDinero(tipo == "smallmoney");
    if (x < limite && x > -(limite + 0.0001L))
        return false;
    const std::string m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " + tipo + ".";
    sqlite3_result_error(ctx, m.c_str(), -1);
    return true;
}


// ---------------------------------------------------------------- scale of money and decimal

namespace {

// raw / 10^escala as the double nearest to that decimal value.
double DobleEscalado(std::int64_t raw, int escala)
{
    return std::strtod((std::to_string(raw) + "e-" + std::to_string(escala)).c_str(), nullptr);
}

}  // namespace

// raw / 10^escala as SQLite's number: an integer when it is whole, else the
// double nearest to the decimal value.
void DevuelveEscalado(sqlite3_context* ctx, std::int64_t raw, int escala)
{
    std::int64_t potencia = 1;
    for (int k = 0; k < escala; ++k)
        potencia *= 10;
    if (raw % potencia == 0)
        return sqlite3_result_int64(ctx, raw / potencia);
    sqlite3_result_double(ctx, DobleEscalado(raw, escala));
}

std::string TextoRedondeado(double x, int escala)
{
    if (!std::isfinite(x) || escala < 0)
        return {};
    // The shortest fixed text that reads back as x: the decimal value the
    // double stands for.
    char b[400];
    const auto fin = std::to_chars(b, b + sizeof b, x, std::chars_format::fixed);
    if (fin.ec != std::errc())
        return {};
    std::string t(b, fin.ptr);
    const std::size_t punto = t.find('.');
    if (punto == std::string::npos || t.size() - punto - 1 <= std::size_t(escala))
        return t;
    const bool arriba = t[punto + 1 + std::size_t(escala)] >= '5';
    t.resize(escala == 0 ? punto : punto + 1 + std::size_t(escala));
    if (arriba) {
        // Half away from zero: one more in the last digit kept, carried.
        std::size_t k = t.size();
        for (;;) {
            if (k == 0 || t[k - 1] == '-') {
                t.insert(k, 1, '1');
                break;
            }
            --k;
            if (t[k] == '.')
                continue;
            if (t[k] != '9') {
                ++t[k];
                break;
            }
            t[k] = '0';
        }
    }
    return t;
}

double RedondeadoEnTexto(double x, int escala)
{
    const std::string t = TextoRedondeado(x, escala);
    return t.empty() ? x : std::strtod(t.c_str(), nullptr);
}

// A value rounded to a column's scale; false when the value is not a number
// (or does not fit the exact form, when the caller falls back to the double).
bool Escalado(sqlite3_value* v, int escala, std::int64_t& raw)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        raw = sqlite3_value_int64(v);
        for (int k = 0; k < escala; ++k)
            if (__builtin_mul_overflow(raw, 10, &raw))
                return false;
        return true;
    }
    case SQLITE_FLOAT: return EscalaDecimal(sqlite3_value_double(v), escala, raw);
    case SQLITE_TEXT: {
        const std::string t = Texto(v);
        return EscalaDecimal(t.data(), t.size(), escala, raw);
    }
    default: return false;
    }
}

// A number converted to money or decimal(p, s): rounded half away from zero
// on its decimal text.
void DevuelveConEscala(sqlite3_context* ctx, sqlite3_value* v, int escala)
{
    std::int64_t raw = 0;
    if (Escalado(v, escala, raw))
        return DevuelveEscalado(ctx, raw, escala);
    const double r = RedondeadoEnTexto(sqlite3_value_double(v), escala);
    if (r == std::trunc(r) && std::fabs(r) < 9e15)
        return sqlite3_result_int64(ctx, std::int64_t(r));
    sqlite3_result_double(ctx, r);
}

// A money text's plain number (see LeeDinero) rounded to `escala`.
void DevuelveConEscala(sqlite3_context* ctx, const std::string& numero, int escala)
{
    std::int64_t raw = 0;
    if (EscalaDecimal(numero.data(), numero.size(), escala, raw))
        return DevuelveEscalado(ctx, raw, escala);
    sqlite3_result_double(ctx, RedondeadoEnTexto(std::strtod(numero.c_str(), nullptr), escala));
}

// sqlsrv_escala(value, scale): what a money or decimal column keeps of a value
// written into it. A text that is not a number is left as it is, but for a
// money text ("$5", "1,000.50"), read as its number: only money columns take
// it, the column's check refuses it for a decimal before this runs.
void FnEscala(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    const int escala = int(sqlite3_value_int64(argv[1]));
    if (tipo == SQLITE_NULL || tipo == SQLITE_BLOB || escala < 0 || escala > 18 ||
        (tipo == SQLITE_INTEGER))
        return sqlite3_result_value(ctx, argv[0]);
    double d;
    bool entero;
    if (tipo == SQLITE_TEXT && !LeeNumero(Texto(argv[0]), d, entero)) {
        std::string dinero;
        if (LeeDinero(Texto(argv[0]), dinero))
            return DevuelveConEscala(ctx, dinero, escala);
        return sqlite3_result_value(ctx, argv[0]);
    }
    DevuelveConEscala(ctx, argv[0], escala);
}

// sqlsrv_divisor(x): the right side of "/" and "%"; zero fails as on the server.
void FnDivisor(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    bool cero = false;
    if (tipo == SQLITE_INTEGER)
        cero = sqlite3_value_int64(argv[0]) == 0;
    else if (tipo == SQLITE_FLOAT)
        cero = sqlite3_value_double(argv[0]) == 0.0;
    else if (tipo == SQLITE_TEXT) {
        double d = 1;
        bool entero;
        cero = LeeNumero(Texto(argv[0]), d, entero) && d == 0.0;
    }
    if (cero)
        return sqlite3_result_error(ctx, kDivisionPorCero, -1);
    sqlite3_result_value(ctx, argv[0]);
}

// sqlsrv_division(a, b, tipo, escalaA, escalaB, escala): "/" whose result
// is no integer. a and b are taken at their own scales (an int is scale 0,
// money 4) and the quotient is cut toward zero at the result's `escala`, as
// SQL Server divides money and decimal (125000 money / 3 is 41666.6666);
// `tipo` "float" or "real" divides as doubles. Whole amounts are kept as
// SQLite integers, which SQLite's "/" would divide as integers.
void FnDivision(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const double a = sqlite3_value_double(argv[0]), b = sqlite3_value_double(argv[1]);
    if (b == 0.0)
        return sqlite3_result_error(ctx, kDivisionPorCero, -1);
    const std::string tipo = Texto(argv[2]);
    const int escalaA = int(sqlite3_value_int64(argv[3])), escalaB = int(sqlite3_value_int64(argv[4]));
    const int escala = int(sqlite3_value_int64(argv[5]));
    const bool dinero = tipo == "money" || tipo == "smallmoney";
    std::int64_t rawA = 0, rawB = 0;
    const int corrimiento = escala - escalaA + escalaB;
    const bool exacto = tipo != "float" && tipo != "real" && escalaA >= 0 && escalaB >= 0 && escala >= 0 &&
                        escala <= 30 && corrimiento >= 0 && Escalado(argv[0], escalaA, rawA) && Escalado(argv[1], escalaB, rawB);
    __int128 q = rawA;
    bool cabe = exacto && rawB != 0;
    for (int k = 0; cabe && k < corrimiento; ++k)
        cabe = !__builtin_mul_overflow(q, 10, &q);
    if (!cabe) {
        const long double x = static_cast<long double>(a) / static_cast<long double>(b);
        if (dinero && DineroDesborda(ctx, tipo, x))
            return;
        if ((tipo == "float" || tipo == "real") && !std::isfinite(double(x))) {
            const std::string m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " + tipo + ".";
            return sqlite3_result_error(ctx, m.c_str(), -1);
        }
        return sqlite3_result_double(ctx, double(x));
    }
    q /= rawB;  // toward zero
    if (dinero && (q > INT64_MAX || q < INT64_MIN)) {
        DineroDesborda(ctx, tipo, static_cast<long double>(a) / static_cast<long double>(b));
        return;
    }
    if (q <= INT64_MAX && q >= INT64_MIN && escala <= 18)
        return DevuelveEscalado(ctx, std::int64_t(q), escala);
    // Past 64 bits: its digits, read back as the nearest double.
    const bool negativo = q < 0;
    unsigned __int128 u = negativo ? -static_cast<unsigned __int128>(q) : static_cast<unsigned __int128>(q);
    std::string digitos;
    do {
        digitos.insert(digitos.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    const std::string t = (negativo ? "-" : "") + digitos + "e-" + std::to_string(escala);
    sqlite3_result_double(ctx, std::strtod(t.c_str(), nullptr));
}

// SUM and AVG over money columns, summed exactly in ten-thousandths.
struct SumaDinero {
    std::int64_t suma;
    std::int64_t filas;
    bool fallo;
};

void FnSumaDineroPaso(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<SumaDinero*>(sqlite3_aggregate_context(ctx, sizeof(SumaDinero)));
    if (!s || s->fallo || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    std::int64_t raw = 0;
    if (!Escalado(argv[0], 4, raw) || __builtin_add_overflow(s->suma, raw, &s->suma)) {
        s->fallo = true;
        return sqlite3_result_error(ctx, "sqlsrv 8115: Arithmetic overflow error converting expression to data type money.", -1);
    }
    ++s->filas;
}

// A row leaving a window's frame.
void FnSumaDineroQuita(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<SumaDinero*>(sqlite3_aggregate_context(ctx, sizeof(SumaDinero)));
    if (!s || s->fallo || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    std::int64_t raw = 0;
    if (Escalado(argv[0], 4, raw)) {
        s->suma -= raw;
        --s->filas;
    }
}

void FnSumaDineroFin(sqlite3_context* ctx)
{
    auto* s = static_cast<SumaDinero*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->filas == 0)
        return sqlite3_result_null(ctx);
    DevuelveEscalado(ctx, s->suma, 4);
}

void FnPromedioDineroFin(sqlite3_context* ctx)
{
    auto* s = static_cast<SumaDinero*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || s->filas == 0)
        return sqlite3_result_null(ctx);
    std::int64_t q = s->suma / s->filas;
    const std::int64_t resto = s->suma % s->filas;
    if (resto != 0 && (resto < 0 ? -resto : resto) >= s->filas - (resto < 0 ? -resto : resto))
        q += s->suma < 0 ? -1 : 1;
    DevuelveEscalado(ctx, q, 4);
}

// sqlsrv_exacto(value, type): the result of arithmetic on money or decimal
// as SQL Server's type holds it. SQLite computes in binary (0.29 * 100 is
// 28.999999999999996, 0.1 + 0.2 is 0.30000000000000004); the type holds the
// decimal value at its scale (29.00, 0.3), which its nearest double stands
// for, so that results compare, sum and convert as SQL Server's do. `type`:
// the scale of a decimal (an integer), or "money" or "smallmoney" (four
// decimals). Past the type's range, SQL Server's 8115.
void FnExacto(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tv = sqlite3_value_type(argv[0]);
    if (tv != SQLITE_INTEGER && tv != SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    const bool dinero = sqlite3_value_type(argv[1]) == SQLITE_TEXT;
    const int escala = dinero ? 4 : int(sqlite3_value_int64(argv[1]));
    if (escala < 0 || escala > 38)
        return sqlite3_result_value(ctx, argv[0]);
    const double d = sqlite3_value_double(argv[0]);
    if (dinero) {
        const long double x = tv == SQLITE_INTEGER ? static_cast<long double>(sqlite3_value_int64(argv[0])) : d;
        if (DineroDesborda(ctx, Texto(argv[1]), x))
            return;
    } else if (!(std::fabs(d) < std::pow(10.0, 38 - escala))) {
        return sqlite3_result_error(ctx, "sqlsrv 8115: Arithmetic overflow error converting expression to data type numeric.", -1);
    }
    if (tv == SQLITE_INTEGER)
        return sqlite3_result_value(ctx, argv[0]);
    // A real stays a real (SQLite divides integers as integers): the
    // double of the decimal value.
    std::int64_t raw = 0;
    if (Escalado(argv[0], escala, raw))
        return sqlite3_result_double(ctx, DobleEscalado(raw, escala));
    sqlite3_result_double(ctx, RedondeadoEnTexto(d, escala));
}

// sqlsrv_modulo(a, b, scale): "%" of money or decimal, whose remainder has
// the scale of the operands' larger one (7.5 % 2 is 1.5, 1.15 % 0.1 is
// 0.05), with the dividend's sign; SQLite's "%" takes both as integers.
void FnModulo(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int escala = int(sqlite3_value_int64(argv[2]));
    std::int64_t a = 0, b = 0;
    if (escala >= 0 && escala <= 18 && Escalado(argv[0], escala, a) && Escalado(argv[1], escala, b)) {
        if (b == 0)
            return sqlite3_result_error(ctx, kDivisionPorCero, -1);
        const std::int64_t resto = b == -1 ? 0 : a % b;
        return sqlite3_result_double(ctx, DobleEscalado(resto, escala));
    }
    const double y = sqlite3_value_double(argv[1]);
    if (y == 0.0)
        return sqlite3_result_error(ctx, kDivisionPorCero, -1);
    const double r = RedondeadoEnTexto(std::fmod(sqlite3_value_double(argv[0]), y), escala < 0 ? 0 : escala);
    sqlite3_result_double(ctx, r);
}

// sqlsrv_dias(date, whole): a datetime as a number, as CAST to float or an
// integer type reads it: the days from 1 January 1900 with the time as
// their fraction (45350.5 is noon of 1 March 2024); `whole` (1) rounds it
// to the nearest day, half away from zero, as an integer type takes it.
void FnDias(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    FechaHora f;
    if (!FechaDe(argv[0], f))
        return ErrorConversionFecha(ctx, argv[0]);
    FechaHora origen;
    const std::int64_t ms = AMilis(f) - AMilis(origen);
    if (sqlite3_value_int(argv[1]) != 0) {
        const std::int64_t medio = kMsDia / 2;
        const std::int64_t dias = ms >= 0 ? (ms + medio) / kMsDia : -((-ms + medio) / kMsDia);
        return sqlite3_result_int64(ctx, dias);
    }
    sqlite3_result_double(ctx, double(ms) / double(kMsDia));
}

// sqlsrv_desborda(value, type): a value SQL Server cannot convert to `type`
// whatever it is, as a bigint to datetime: 8115 unless it is NULL.
void FnDesborda(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::string m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " + Texto(argv[1]) + ".";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

}  // namespace sqlsrv::funciones
