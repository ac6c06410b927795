// Money and decimal exact at their scale: the value a column or a result
// of SQL Server's type keeps (rounded half away from zero on its decimal
// text), arithmetic results taken back to their type's scale, "%" of money
// and decimal, and division.

#include "interno.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace sqlsrv::funciones {

long double LimiteDinero(bool pequeno)
{
    return pequeno ? forma_fija::LeeRealLargo("214748.36475", nullptr) : forma_fija::LeeRealLargo("922337203685477.58075", nullptr);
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
    return forma_fija::LeeReal((std::to_string(raw) + "e-" + std::to_string(escala)).c_str(), nullptr);
}

}  // namespace

namespace {

// raw / 10^escala as SQLite's number: an integer when it is whole, else the
// double nearest to the decimal value.
int NumeroEscalado(std::int64_t raw, int escala, std::int64_t& i, double& r)
{
    // Past 18 decimals no 64-bit raw but zero is whole.
    std::int64_t potencia = 1;
    for (int k = 0; k < escala && k < 18; ++k)
        potencia *= 10;
    if (raw == 0 || (escala <= 18 && raw % potencia == 0)) {
        i = raw / potencia;
        return SQLITE_INTEGER;
    }
    r = DobleEscalado(raw, escala);
    return SQLITE_FLOAT;
}

}  // namespace

void DevuelveEscalado(sqlite3_context* ctx, std::int64_t raw, int escala)
{
    std::int64_t i = 0;
    double r = 0;
    if (NumeroEscalado(raw, escala, i, r) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, i);
    sqlite3_result_double(ctx, r);
}

std::string TextoRedondeado(double x, int escala)
{
    if (!std::isfinite(x) || escala < 0)
        return {};
    // The shortest digits that read back as x, the decimal value the double
    // stands for, written without an exponent.
    bool negativo = false;
    std::string digitos;
    long exponente = 0;
    if (!LeeCifras(TextoMasCorto(x), negativo, digitos, exponente))
        return {};
    std::string t;
    if (digitos.empty()) {
        t = "0";
    } else if (exponente >= 0) {
        t = digitos + std::string(std::size_t(exponente), '0');
    } else if (long(digitos.size()) + exponente > 0) {
        t = digitos;
        t.insert(t.size() - std::size_t(-exponente), 1, '.');
    } else {
        t = "0." + std::string(std::size_t(-exponente - long(digitos.size())), '0') + digitos;
    }
    if (negativo && !digitos.empty())
        t.insert(0, 1, '-');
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
    return t.empty() ? x : forma_fija::LeeReal(t.c_str(), nullptr);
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

int ValorConEscala(sqlite3_value* v, int escala, std::int64_t& i, double& r)
{
    std::int64_t raw = 0;
    if (Escalado(v, escala, raw))
        return NumeroEscalado(raw, escala, i, r);
    Decimal d;
    if (!DecimalDe(v, d))
        return 0;
    RedondeaDecimal(d, escala);
    return NumeroDeDecimal(d, true, i, r);
}

// A number converted to money or decimal(p, s): rounded half away from zero
// on its decimal text, past 64 bits on its digits.
void DevuelveConEscala(sqlite3_context* ctx, sqlite3_value* v, int escala)
{
    std::int64_t i = 0;
    double r = 0;
    switch (ValorConEscala(v, escala, i, r)) {
    case SQLITE_INTEGER: return sqlite3_result_int64(ctx, i);
    case SQLITE_FLOAT: return sqlite3_result_double(ctx, r);
    default: break;
    }
    r = RedondeadoEnTexto(sqlite3_value_double(v), escala);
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
    Decimal d;
    if (LeeDecimal(numero, d)) {
        RedondeaDecimal(d, escala);
        return DevuelveDecimal(ctx, d, true);
    }
    sqlite3_result_double(ctx, RedondeadoEnTexto(forma_fija::LeeReal(numero.c_str(), nullptr), escala));
}

// sqlsrv_escala(value, scale): what a money or decimal column keeps of a value
// written into it. A text that is not a number is left as it is, but for a
// money text ("$5", "1,000.50"), read as its number: only money columns take
// it, the column's check refuses it for a decimal before this runs.
void FnEscala(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    const int escala = int(sqlite3_value_int64(argv[1]));
    if (tipo == SQLITE_NULL || tipo == SQLITE_BLOB || escala < 0 || escala > 38 || (tipo == SQLITE_INTEGER))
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

// The whole digits a decimal type "decimal(p,s)" holds, p - s; 38 - s when
// the text names no precision.
long EnterasDeTipo(const std::string& tipo, int escala)
{
    const std::size_t abre = tipo.find('(');
    const int precision = abre == std::string::npos ? 38 : std::atoi(tipo.c_str() + abre + 1);
    return long(precision > 0 && precision <= 38 ? precision : 38) - escala;
}

namespace {

void ErrorDesborde(sqlite3_context* ctx, const std::string& tipo)
{
    const std::string m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " +
                          (tipo == "money" || tipo == "smallmoney" || tipo == "float" || tipo == "real" ? tipo : std::string("numeric")) + ".";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

}  // namespace

// sqlsrv_division(a, b, tipo, escalaA, escalaB, escala): "/" whose result
// is no integer. a and b are taken at their own scales (an int is scale 0,
// money 4) and the quotient is cut toward zero at the result's `escala`, as
// SQL Server divides money and decimal (125000 money / 3 is 41666.6666),
// worked on 128 bits or, past them, on its digits; a quotient past its
// type's whole digits (`tipo` "decimal(p,s)") or money's range is SQL
// Server's 8115. `tipo` "float" or "real" divides as doubles. Whole amounts
// are kept as SQLite integers, which SQLite's "/" would divide as integers.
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
    const bool flotante = tipo == "float" || tipo == "real";
    const bool conEscalas = !flotante && escalaA >= 0 && escalaB >= 0 && escala >= 0 && escala <= 38;
    const long enteras = dinero ? (tipo == "money" ? 15 : 6) : EnterasDeTipo(tipo, escala);
    // An integer divided as money is converted to it first (a bigint past
    // smallmoney's range is 8115 whatever the quotient).
    if (dinero && (DineroDesborda(ctx, tipo, static_cast<long double>(a)) || DineroDesborda(ctx, tipo, static_cast<long double>(b))))
        return;
    std::int64_t rawA = 0, rawB = 0;
    const int corrimiento = escala - escalaA + escalaB;
    bool cabe = conEscalas && corrimiento >= 0 && Escalado(argv[0], escalaA, rawA) && Escalado(argv[1], escalaB, rawB) && rawB != 0;
    __int128 q = rawA;
    for (int k = 0; cabe && k < corrimiento; ++k)
        cabe = !__builtin_mul_overflow(q, 10, &q);
    if (cabe) {
        q /= rawB;  // toward zero
        if (q <= INT64_MAX && q >= INT64_MIN && escala <= 18) {
            if (dinero && DineroDesborda(ctx, tipo, static_cast<long double>(q) / 10000.0L))
                return;
            if (!dinero) {
                std::int64_t tope = 1;
                for (long k = 0; k < enteras + escala && k < 18; ++k)
                    tope *= 10;
                if (enteras + escala <= 18 && (q >= tope || q <= -tope))
                    return ErrorDesborde(ctx, tipo);
            }
            return DevuelveEscalado(ctx, std::int64_t(q), escala);
        }
    }
    // Past 64 bits (a quotient's 20 decimals, a dividend of 38 digits): on
    // the operands' digits, each at its own scale.
    Decimal da, db;
    if (conEscalas && DecimalDe(argv[0], da) && DecimalDe(argv[1], db)) {
        RedondeaDecimal(da, escalaA);
        RedondeaDecimal(db, escalaB);
        Decimal cociente;
        switch (CocienteDecimal(da, db, escala, enteras, cociente)) {
        case Cuenta::PorCero: return sqlite3_result_error(ctx, kDivisionPorCero, -1);
        case Cuenta::Desborda: return ErrorDesborde(ctx, tipo);
        case Cuenta::Hecha:
            if (dinero && DineroDesborda(ctx, tipo, forma_fija::LeeRealLargo(TextoDecimal(cociente).c_str(), nullptr)))
                return;
            return DevuelveDecimal(ctx, cociente, true);
        case Cuenta::Larga: break;
        }
    }
    // A float, or operands whose type is not known: the quotient of the doubles.
    const long double x = static_cast<long double>(a) / static_cast<long double>(b);
    if (dinero && DineroDesborda(ctx, tipo, x))
        return;
    if (flotante && !std::isfinite(double(x)))
        return ErrorDesborde(ctx, tipo);
    sqlite3_result_double(ctx, double(x));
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
    // Past 64 bits at the scale: on the operands' digits.
    Decimal da, db, resto;
    if (escala >= 0 && escala <= 38 && DecimalDe(argv[0], da) && DecimalDe(argv[1], db)) {
        RedondeaDecimal(da, escala);
        RedondeaDecimal(db, escala);
        switch (RestoDecimal(da, db, resto)) {
        case Cuenta::PorCero: return sqlite3_result_error(ctx, kDivisionPorCero, -1);
        case Cuenta::Hecha: return DevuelveDecimal(ctx, resto, false);
        default: break;
        }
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
