// SUM and AVG of money and decimal, summed exactly at their type's scale:
// SQLite's sum() adds doubles, whose last digits drift (20,000 amounts of
// four decimals summed a ten-thousandth away from their decimal sum). Also
// window functions (SUM(d) OVER (...)).

#include "interno.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace sqlsrv::funciones {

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

// A row leaving a window's frame. What is left, the rows the frame still
// holds, may itself pass money's range (9E14 + 1E14 once a -1E14 before
// them has left): 8115, not a sum wrapped round 64 bits.
void FnSumaDineroQuita(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<SumaDinero*>(sqlite3_aggregate_context(ctx, sizeof(SumaDinero)));
    if (!s || s->fallo || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    std::int64_t raw = 0;
    if (!Escalado(argv[0], 4, raw))
        return;
    if (__builtin_sub_overflow(s->suma, raw, &s->suma)) {
        s->fallo = true;
        return sqlite3_result_error(ctx, "sqlsrv 8115: Arithmetic overflow error converting expression to data type money.", -1);
    }
    --s->filas;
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


// ---------------------------------------------------------------- decimal

namespace {

// A decimal SUM's state: the raw values (times 10^scale) that 64 bits hold
// summed on 128 bits, which 2^64 rows cannot pass; any other on its digits.
struct EstadoSuma {
    // SQLite's aggregate memory is aligned to 8 bytes, not 16: the 128-bit
    // sum is kept in bytes (Suma, PonSuma).
    unsigned char suma[sizeof(__int128)];
    std::int64_t filas;
    Decimal* grande;  // what 64 bits did not hold; freed by the final call
    bool real;        // a value was a real: so is the sum, as SQLite's sum()
    bool fallo;
};

__int128 Suma(const EstadoSuma& s)
{
    __int128 r;
    std::memcpy(&r, s.suma, sizeof r);
    return r;
}

void PonSuma(EstadoSuma& s, __int128 x) { std::memcpy(s.suma, &x, sizeof x); }

int EscalaDe(sqlite3_context* ctx) { return int(reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx))); }

std::string Cifras128(__int128 x)
{
    const bool negativo = x < 0;
    unsigned __int128 u = negativo ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
    std::string r;
    do {
        r.insert(r.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u != 0);
    return negativo ? "-" + r : r;
}

// A value times 10^escala as 64 bits, or (false) as its digits in `d`;
// `numero` false when it is no number.
bool Crudo(sqlite3_value* v, int escala, std::int64_t& raw, Decimal& d, bool& numero)
{
    numero = true;
    if (escala <= 18 && Escalado(v, escala, raw))
        return true;
    numero = DecimalDe(v, d);
    if (numero)
        RedondeaDecimal(d, escala);
    return false;
}

void Acumula(sqlite3_context* ctx, sqlite3_value* v, bool quita)
{
    auto* s = static_cast<EstadoSuma*>(sqlite3_aggregate_context(ctx, sizeof(EstadoSuma)));
    if (!s || s->fallo || sqlite3_value_type(v) == SQLITE_NULL)
        return;
    const int escala = EscalaDe(ctx);
    std::int64_t raw = 0;
    Decimal d;
    bool numero = true;
    if (Crudo(v, escala, raw, d, numero)) {
        PonSuma(*s, Suma(*s) + (quita ? -static_cast<__int128>(raw) : static_cast<__int128>(raw)));
    } else if (numero) {
        if (!s->grande)
            s->grande = new Decimal;
        *s->grande = SumaDecimal(*s->grande, d, quita);
    } else {
        s->fallo = true;
        return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
    }
    s->real = s->real || sqlite3_value_type(v) != SQLITE_INTEGER;
    s->filas += quita ? -1 : 1;
}

// The sum as digits at the scale.
Decimal Total(const EstadoSuma& s, int escala)
{
    Decimal t;
    LeeDecimal(Cifras128(Suma(s)) + "e-" + std::to_string(escala), t);
    return s.grande ? SumaDecimal(t, *s.grande, false) : t;
}

void ErrorDesbordeNumeric(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, "sqlsrv 8115: Arithmetic overflow error converting expression to data type numeric.", -1);
}

// What the last call leaves: the digits a final call frees.
struct Libera {
    EstadoSuma* s;
    bool final;
    ~Libera()
    {
        if (final && s && s->grande) {
            delete s->grande;
            s->grande = nullptr;
        }
    }
};

// The sum, a decimal(38, scale): past 38 digits SQL Server's 8115.
void DevuelveSuma(sqlite3_context* ctx, bool final)
{
    auto* s = static_cast<EstadoSuma*>(sqlite3_aggregate_context(ctx, 0));
    const Libera libera{s, final};
    if (!s || s->filas == 0 || s->fallo)
        return sqlite3_result_null(ctx);
    const int escala = EscalaDe(ctx);
    const Decimal t = Total(*s, escala);
    if (EnterasDecimal(t) > 38 - escala)
        return ErrorDesbordeNumeric(ctx);
    DevuelveDecimal(ctx, t, !s->real);
}

// The average, a decimal(38, max(6, scale)): the exact sum over the rows,
// cut toward zero at that scale as SQL Server divides decimals.
void DevuelvePromedio(sqlite3_context* ctx, bool final)
{
    auto* s = static_cast<EstadoSuma*>(sqlite3_aggregate_context(ctx, 0));
    const Libera libera{s, final};
    if (!s || s->filas == 0 || s->fallo)
        return sqlite3_result_null(ctx);
    const int escala = EscalaDe(ctx);
    const int escalaPromedio = escala > 6 ? escala : 6;
    Decimal filas, q;
    LeeDecimal(std::to_string(s->filas), filas);
    if (CocienteDecimal(Total(*s, escala), filas, escalaPromedio, 38 - escalaPromedio, q) != Cuenta::Hecha)
        return ErrorDesbordeNumeric(ctx);
    DevuelveDecimal(ctx, q, true);
}

}  // namespace

void FnSumaDecimalPaso(sqlite3_context* ctx, int, sqlite3_value** argv) { Acumula(ctx, argv[0], false); }
void FnSumaDecimalQuita(sqlite3_context* ctx, int, sqlite3_value** argv) { Acumula(ctx, argv[0], true); }
void FnSumaDecimalValor(sqlite3_context* ctx) { DevuelveSuma(ctx, false); }
void FnSumaDecimalFin(sqlite3_context* ctx) { DevuelveSuma(ctx, true); }
void FnPromedioDecimalValor(sqlite3_context* ctx) { DevuelvePromedio(ctx, false); }
void FnPromedioDecimalFin(sqlite3_context* ctx) { DevuelvePromedio(ctx, true); }

}  // namespace sqlsrv::funciones
