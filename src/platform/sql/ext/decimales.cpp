// Sums, differences and products of money and decimal worked on their
// decimal digits. SQLite keeps such a value as an integer or as the double
// nearest to it; its binary arithmetic lands a few last digits away
// (8.04 - 0.06 is 7.9799999999999995), which rounding to the result's scale
// cannot take back once that scale passes the digits a double holds (a
// quotient's 20 decimals). Each operand is read as the decimal value its
// number stands for, the result is exact, rounded half away from zero to
// the result type's scale and given back as the number nearest to it.

#include "interno.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace sqlsrv::funciones {

namespace {

void SinCerosAlFrente(Decimal& d)
{
    std::size_t k = 0;
    while (k < d.cifras.size() && d.cifras[k] == '0')
        ++k;
    d.cifras.erase(0, k);
    if (d.cifras.empty())
        d.negativo = false;
}

// The digits of a with as many zeros added as take it down to `exponente`.
std::string Bajado(const Decimal& a, long exponente) { return a.cifras + std::string(std::size_t(a.exponente - exponente), '0'); }

// Digits compared as the numbers they stand for: a zero's digits, taken
// down to the other operand's exponent, are zeros only ("00" is less than "5").
int ComparaCifras(std::string_view a, std::string_view b)
{
    a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
    b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// Digits of equal length or not, without sign: a + b and a - b (a >= b).
std::string SumaCifras(const std::string& a, const std::string& b)
{
    std::string r;
    int lleva = 0;
    for (std::size_t k = 0; k < a.size() || k < b.size() || lleva; ++k) {
        const int x = (k < a.size() ? a[a.size() - 1 - k] - '0' : 0) + (k < b.size() ? b[b.size() - 1 - k] - '0' : 0) + lleva;
        r.insert(r.begin(), char('0' + x % 10));
        lleva = x / 10;
    }
    return r;
}

std::string RestaCifras(const std::string& a, const std::string& b)
{
    std::string r;
    int pide = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        int x = (a[a.size() - 1 - k] - '0') - (k < b.size() ? b[b.size() - 1 - k] - '0' : 0) - pide;
        pide = x < 0;
        r.insert(r.begin(), char('0' + (x + 10) % 10));
    }
    return r;
}

// n / d on digits (d not zero): the quotient's digits and the remainder's.
void DivideCifras(const std::string& n, const std::string& d, std::string& cociente, std::string& resto)
{
    cociente.clear();
    resto.clear();
    for (const char c : n) {
        if (resto == "0")
            resto.clear();
        resto += c;
        char q = '0';
        while (ComparaCifras(resto, d) >= 0) {
            resto = RestaCifras(resto, d);
            resto.erase(0, std::min(resto.find_first_not_of('0'), resto.size() - 1));
            ++q;
        }
        cociente += q;
    }
}

// Past this many digits no type's value lies: the work is given up.
constexpr long kCifrasDeTrabajo = 1000;

}  // namespace

bool LeeDecimal(const std::string& t, Decimal& d)
{
    if (!LeeCifras(t, d.negativo, d.cifras, d.exponente))
        return false;
    SinCerosAlFrente(d);
    return true;
}

bool DecimalDe(sqlite3_value* v, Decimal& d)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return LeeDecimal(std::to_string(sqlite3_value_int64(v)), d);
    case SQLITE_FLOAT: {
        const std::string t = TextoMasCorto(sqlite3_value_double(v));
        return !t.empty() && LeeDecimal(t, d);
    }
    case SQLITE_TEXT: return LeeDecimal(Recortado(Texto(v)), d);
    default: return false;
    }
}

Decimal SumaDecimal(const Decimal& a, Decimal b, bool resta)
{
    if (resta)
        b.negativo = !b.negativo && !b.cifras.empty();
    if (a.cifras.empty())
        return b;
    if (b.cifras.empty())
        return a;
    const long exponente = std::min(a.exponente, b.exponente);
    const std::string x = Bajado(a, exponente), y = Bajado(b, exponente);
    Decimal r;
    r.exponente = exponente;
    if (a.negativo == b.negativo) {
        r.cifras = SumaCifras(x, y);
        r.negativo = a.negativo;
    } else if (ComparaCifras(x, y) >= 0) {
        r.cifras = RestaCifras(x, y);
        r.negativo = a.negativo;
    } else {
        r.cifras = RestaCifras(y, x);
        r.negativo = b.negativo;
    }
    SinCerosAlFrente(r);
    return r;
}

Decimal ProductoDecimal(const Decimal& a, const Decimal& b)
{
    Decimal r;
    if (a.cifras.empty() || b.cifras.empty())
        return r;
    std::vector<int> p(a.cifras.size() + b.cifras.size(), 0);
    for (std::size_t i = a.cifras.size(); i-- > 0;)
        for (std::size_t j = b.cifras.size(); j-- > 0;) {
            const std::size_t k = i + j + 1;
            const int x = p[k] + (a.cifras[i] - '0') * (b.cifras[j] - '0');
            p[k] = x % 10;
            p[k - 1] += x / 10;
        }
    for (const int c : p)
        r.cifras += char('0' + c);
    r.exponente = a.exponente + b.exponente;
    r.negativo = a.negativo != b.negativo;
    SinCerosAlFrente(r);
    return r;
}

void RedondeaDecimal(Decimal& d, int escala, bool trunca)
{
    const long quita = -long(escala) - d.exponente;
    if (quita <= 0)
        return;
    const bool arriba = !trunca && quita <= long(d.cifras.size()) && d.cifras[d.cifras.size() - std::size_t(quita)] >= '5';
    d.cifras.resize(quita < long(d.cifras.size()) ? d.cifras.size() - std::size_t(quita) : 0);
    d.exponente = -escala;
    if (arriba)
        d.cifras = SumaCifras(d.cifras, "1");
    SinCerosAlFrente(d);
}

long EnterasDecimal(const Decimal& d) { return d.cifras.empty() ? 0 : long(d.cifras.size()) + d.exponente; }

std::string TextoDecimal(const Decimal& d)
{
    return (d.negativo ? "-" : "") + (d.cifras.empty() ? std::string("0") : d.cifras) + "e" + std::to_string(d.exponente);
}

Cuenta CocienteDecimal(const Decimal& a, const Decimal& b, int escala, long enteras, Decimal& q)
{
    q = Decimal{};
    if (b.cifras.empty())
        return Cuenta::PorCero;
    if (a.cifras.empty())
        return Cuenta::Hecha;
    // a / b * 10^escala = (ca / cb) * 10^k, worked as the whole quotient of
    // ca followed by k zeros (or cb by -k) over the other.
    const long k = a.exponente - b.exponente + escala;
    const long largoN = long(a.cifras.size()) + std::max(k, 0L), largoD = long(b.cifras.size()) + std::max(-k, 0L);
    if (largoN < largoD)
        return Cuenta::Hecha;
    // The quotient has largoN - largoD or one more digits.
    if (largoN - largoD - escala >= enteras + 1)
        return Cuenta::Desborda;
    if (largoN > kCifrasDeTrabajo || largoD > kCifrasDeTrabajo)
        return Cuenta::Larga;
    const std::string n = a.cifras + std::string(std::size_t(std::max(k, 0L)), '0');
    const std::string d = b.cifras + std::string(std::size_t(std::max(-k, 0L)), '0');
    std::string resto;
    DivideCifras(n, d, q.cifras, resto);
    q.exponente = -escala;
    q.negativo = a.negativo != b.negativo;
    SinCerosAlFrente(q);
    return EnterasDecimal(q) > enteras ? Cuenta::Desborda : Cuenta::Hecha;
}

Cuenta RestoDecimal(const Decimal& a, const Decimal& b, Decimal& r)
{
    r = Decimal{};
    if (b.cifras.empty())
        return Cuenta::PorCero;
    if (a.cifras.empty())
        return Cuenta::Hecha;
    const long exponente = std::min(a.exponente, b.exponente);
    if (a.exponente - exponente + long(a.cifras.size()) > kCifrasDeTrabajo ||
        b.exponente - exponente + long(b.cifras.size()) > kCifrasDeTrabajo)
        return Cuenta::Larga;
    std::string cociente;
    DivideCifras(Bajado(a, exponente), Bajado(b, exponente), cociente, r.cifras);
    r.exponente = exponente;
    r.negativo = a.negativo;
    SinCerosAlFrente(r);
    return Cuenta::Hecha;
}

int NumeroDeDecimal(const Decimal& d, bool entero, std::int64_t& i, double& r)
{
    // Whole: no digit but zeros after the point.
    const std::size_t fraccion = d.exponente < 0 ? std::size_t(-d.exponente) : 0;
    const bool entera = fraccion <= d.cifras.size() &&
                        d.cifras.find_first_not_of('0', d.cifras.size() - fraccion) == std::string::npos;
    if (entero && (d.cifras.empty() || (entera && EnterasDecimal(d) <= 18))) {
        std::int64_t n = 0;
        std::from_chars(d.cifras.data(), d.cifras.data() + (d.cifras.size() - fraccion), n);
        for (long k = 0; k < d.exponente; ++k)
            n *= 10;
        i = d.negativo ? -n : n;
        return SQLITE_INTEGER;
    }
    r = forma_fija::LeeReal(TextoDecimal(d).c_str(), nullptr);
    return SQLITE_FLOAT;
}

void DevuelveDecimal(sqlite3_context* ctx, const Decimal& d, bool entero)
{
    std::int64_t i = 0;
    double r = 0;
    if (NumeroDeDecimal(d, entero, i, r) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, i);
    sqlite3_result_double(ctx, r);
}

namespace {

enum class Operacion { Suma, Resta, Producto };

// sqlsrv_suma, sqlsrv_resta, sqlsrv_producto(a, b, type): `type` as
// sqlsrv_exacto takes it, the scale of a decimal or "money"/"smallmoney".
// Two integers give an integer, as SQLite's own operators would; past the
// type's range, SQL Server's 8115, also for an operand money cannot hold
// (a bigint times money is converted to money first).
void Opera(sqlite3_context* ctx, sqlite3_value** argv, Operacion op)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const bool dinero = sqlite3_value_type(argv[2]) == SQLITE_TEXT;
    const int escala = dinero ? 4 : int(sqlite3_value_int64(argv[2]));
    Decimal a, b;
    if (escala < 0 || escala > 38 || !DecimalDe(argv[0], a) || !DecimalDe(argv[1], b)) {
        // Not a number of this form: as SQLite's binary operators give it.
        const double x = sqlite3_value_double(argv[0]), y = sqlite3_value_double(argv[1]);
        return sqlite3_result_double(ctx, op == Operacion::Producto ? x * y : op == Operacion::Suma ? x + y : x - y);
    }
    // Money's range, read only where the whole digits come near it.
    std::string tipo;
    auto desborda = [&](const Decimal& x) {
        if (tipo.empty())
            tipo = Texto(argv[2]);
        return EnterasDecimal(x) >= (tipo == "smallmoney" ? 6 : 15) &&
               DineroDesborda(ctx, tipo, forma_fija::LeeRealLargo(TextoDecimal(x).c_str(), nullptr));
    };
    if (dinero && (desborda(a) || desborda(b)))
        return;
    Decimal r = op == Operacion::Producto ? ProductoDecimal(a, b) : SumaDecimal(a, b, op == Operacion::Resta);
    RedondeaDecimal(r, escala);
    if (dinero) {
        if (desborda(r))
            return;
    } else if (EnterasDecimal(r) > 38 - escala) {
        return sqlite3_result_error(ctx, "sqlsrv 8115: Arithmetic overflow error converting expression to data type numeric.", -1);
    }
    DevuelveDecimal(ctx, r, ta == SQLITE_INTEGER && tb == SQLITE_INTEGER);
}

}  // namespace

void FnSumaExacta(sqlite3_context* ctx, int, sqlite3_value** argv) { Opera(ctx, argv, Operacion::Suma); }
void FnRestaExacta(sqlite3_context* ctx, int, sqlite3_value** argv) { Opera(ctx, argv, Operacion::Resta); }
void FnProductoExacto(sqlite3_context* ctx, int, sqlite3_value** argv) { Opera(ctx, argv, Operacion::Producto); }

}  // namespace sqlsrv::funciones
