// Numbers and conversions: ROUND, CEILING, FLOOR, STR, ISNUMERIC, "+" and
// "-" decided at run time, CONVERT/CAST, the scale of money and decimal
// columns, division by zero and the exact sums of money.

#include "interno.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace sqlsrv::funciones {

// A whole text that reads as a number (blanks around it allowed).
bool LeeNumero(const std::string& s, double& d, bool& entero)
{
    const std::string t = Recortado(s);
    if (t.empty())
        return false;
    std::size_t i = 0;
    if (t[i] == '+' || t[i] == '-')
        ++i;
    bool digitos = false, punto = false, exponente = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digitos = true;
        } else if (c == '.' && !punto && !exponente) {
            punto = true;
        } else if ((c == 'e' || c == 'E') && digitos && !exponente) {
            exponente = true;
            if (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-'))
                ++i;
            digitos = false;
        } else {
            return false;
        }
    }
    if (!digitos)
        return false;
    d = forma_fija::LeeReal(t.c_str(), nullptr);
    entero = !punto && !exponente;
    // Past a float's range ('1e309') the text is no number SQL Server reads.
    return std::isfinite(d);
}

// A number's text written with an exponent ("1e2"), which only float and
// real read.
bool ConExponente(const std::string& s) { return s.find_first_of("eE") != std::string::npos; }

namespace {

// The currency signs SQL Server takes in a money text, as before a money
// constant.
bool EsSignoDeMoneda(std::uint32_t c)
{
    static const std::uint32_t signos[] = {'$',    0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x09F2, 0x09F3, 0x0E3F,
                                           0x17DB, 0xFDFC, 0xFE69, 0xFF04, 0xFFE0, 0xFFE1, 0xFFE5, 0xFFE6};
    return (c >= 0x20A0 && c <= 0x20B1) || std::find(std::begin(signos), std::end(signos), c) != std::end(signos);
}

}  // namespace

bool LeeDinero(const std::string& s, std::string& numero)
{
    const std::string t = Recortado(s);
    const auto* p = reinterpret_cast<const unsigned char*>(t.data());
    const auto* fin = p + t.size();
    bool moneda = false;
    auto tomaMoneda = [&] {
        if (moneda || p == fin)
            return;
        const unsigned char* q = p;
        if (EsSignoDeMoneda(Siguiente(q, fin))) {
            p = q;
            moneda = true;
        }
    };
    tomaMoneda();
    numero.clear();
    if (p < fin && (*p == '+' || *p == '-')) {
        if (*p == '-')
            numero += '-';
        ++p;
    }
    tomaMoneda();
    bool digitos = false;
    for (; p < fin && ((*p >= '0' && *p <= '9') || *p == ','); ++p)
        if (*p != ',') {
            numero += char(*p);
            digitos = true;
        }
    if (p < fin && *p == '.') {
        numero += '.';
        for (++p; p < fin && *p >= '0' && *p <= '9'; ++p) {
            numero += char(*p);
            digitos = true;
        }
    }
    if (p != fin)
        return false;
    if (!digitos)
        numero = "0";
    return true;
}

bool LeeCifras(const std::string& t, bool& negativo, std::string& digitos, long& exponente)
{
    std::size_t i = 0;
    negativo = false;
    digitos.clear();
    exponente = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negativo = t[i++] == '-';
    bool punto = false, alguno = false;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            alguno = true;
            if (punto)
                --exponente;
            if (!digitos.empty() || c != '0')
                digitos += c;
        } else if (c == '.' && !punto) {
            punto = true;
        } else {
            break;
        }
    }
    if (!alguno)
        return false;
    if (i < t.size()) {
        if (t[i] != 'e' && t[i] != 'E')
            return false;
        ++i;
        bool menos = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            menos = t[i++] == '-';
        long n = 0;
        bool cifras = false;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            cifras = true;
            if (n < 100000)
                n = n * 10 + (t[i] - '0');
        }
        if (!cifras || i != t.size())
            return false;
        exponente += menos ? -n : n;
    }
    return true;
}

std::string TextoMasCorto(double x)
{
    // The scientific form: the fixed one, where it is no longer, writes
    // every binary digit of a value past 2^53 (71044096860631400448 for
    // 7.10440968606314e19).
    char b[64];
    const auto fin = std::to_chars(b, b + sizeof b, x, std::chars_format::scientific);
    return fin.ec == std::errc() ? std::string(b, fin.ptr) : std::string();
}

}  // namespace sqlsrv::funciones

namespace sqlsrv {

bool EscalaDecimal(const char* texto, std::size_t largo, int escala, std::int64_t& resultado)
{
    const std::string t = funciones::Recortado(std::string(texto, largo));
    // value = digitos * 10^exponente, digitos without leading zeros
    bool negativo = false;
    std::string digitos;
    long exponente = 0;
    if (!funciones::LeeCifras(t, negativo, digitos, exponente))
        return false;
    std::int64_t r = 0;
    const long corrimiento = exponente + escala;
    if (!digitos.empty()) {
        long quedan = long(digitos.size()) + (corrimiento < 0 ? corrimiento : 0);
        for (long k = 0; k < quedan; ++k)
            if (__builtin_mul_overflow(r, 10, &r) || __builtin_add_overflow(r, digitos[std::size_t(k)] - '0', &r))
                return false;
        for (long k = 0; k < corrimiento; ++k)
            if (__builtin_mul_overflow(r, 10, &r))
                return false;
        // Half away from zero: the first digit dropped decides.
        if (quedan >= 0 && quedan < long(digitos.size()) && digitos[std::size_t(quedan)] >= '5' &&
            __builtin_add_overflow(r, 1, &r))
            return false;
    }
    resultado = negativo ? -r : r;
    return true;
}

bool EscalaDecimal(double x, int escala, std::int64_t& resultado)
{
    if (!std::isfinite(x))
        return false;
    // The common case first: x is the double nearest to a decimal r / 10^escala
    // of at most 15 digits, which is then its shortest text too (a double
    // tells such decimals apart), so r is the answer the text gives.
    static const double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (escala >= 0 && escala <= 15) {
        const double p = kPotencias[escala];
        const double r = std::nearbyint(x * p);
        if (std::fabs(r) < 1e15 && r / p == x) {
            resultado = std::int64_t(r);
            return true;
        }
    }
    const std::string t = funciones::TextoMasCorto(x);
    return !t.empty() && EscalaDecimal(t.data(), t.size(), escala, resultado);
}

}  // namespace sqlsrv

namespace sqlsrv::funciones {

double Redondea(double x, int decimales, bool trunca)
{
    const double escala = std::pow(10.0, decimales);
    const double y = x * escala;
    double r = trunca ? std::trunc(y) : std::round(y);  // round: half away from zero
    // x * escala may land just below a half (1.005 * 100 = 100.49999...)
    if (!trunca && std::fabs(y - std::trunc(y)) > 0.4999999999 && std::fabs(y - std::trunc(y)) < 0.5)
        r = std::trunc(y) + (y < 0 ? -1 : 1);
    return r / escala;
}

void ResultadoEntero(sqlite3_context* ctx, double d)
{
    if (std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, std::int64_t(d));
    else
        sqlite3_result_double(ctx, d);
}

void FnCeiling(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    ResultadoEntero(ctx, std::ceil(sqlite3_value_double(argv[0])));
}

void FnFloor(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    ResultadoEntero(ctx, std::floor(sqlite3_value_double(argv[0])));
}

// STR(number [, length [, decimals]]): right-aligned, "*" filled when too long.
void FnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const int largo = argc > 1 ? int(sqlite3_value_int64(argv[1])) : 10;
    int decimales = argc > 2 ? int(sqlite3_value_int64(argv[2])) : 0;
    if (largo < 1 || largo > 8000)
        return sqlite3_result_null(ctx);
    if (decimales > 16)
        decimales = 16;
    if (decimales < 0)
        decimales = 0;
    const double x = sqlite3_value_double(argv[0]);
    char b[400];
    for (; decimales >= 0; --decimales) {
        forma_fija::Escribe(b, sizeof b, "%.*f", decimales, Redondea(x, decimales, false));
        if (int(std::strlen(b)) <= largo)
            return DevuelveTexto(ctx, std::string(std::size_t(largo) - std::strlen(b), ' ') + b);
    }
    DevuelveTexto(ctx, std::string(std::size_t(largo), '*'));
}


void FnNewId(sqlite3_context* ctx, int, sqlite3_value**)
{
    unsigned char b[16];
    sqlite3_randomness(16, b);
    b[6] = (b[6] & 0x0F) | 0x40;
    b[8] = (b[8] & 0x3F) | 0x80;
    char t[40];
    std::snprintf(t, sizeof t, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    DevuelveTexto(ctx, t);
}

void ErrorConversion(sqlite3_context* ctx, const std::string& valor, const char* tipo)
{
    const std::string m = "Conversion failed when converting the varchar value '" + valor + "' to data type " + tipo + ".";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// A date `dias` days on, or SQL Server's 8115 past datetime's range.
static void DevuelveDias(sqlite3_context* ctx, const FechaHora& f, double dias)
{
    const double ms = dias * double(kMsDia);
    if (!(std::fabs(ms) < 1e15))
        return ErrorFueraDeRango(ctx, nullptr, "datetime");
    const FechaHora r = DesdeMilis(AMilis(f) + std::llround(ms));
    if (!EnRangoDatetime(r))
        return ErrorFueraDeRango(ctx, nullptr, "datetime");
    DevuelveTexto(ctx, TextoFecha(r));
}

// "+" between values whose types are known only when the statement runs:
// texts concatenate, numbers add, a text with a number is read as a number
// (a date text with a number adds days), as SQL Server does by column types.
void FnPlus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const bool textoA = ta == SQLITE_TEXT || ta == SQLITE_BLOB;
    const bool textoB = tb == SQLITE_TEXT || tb == SQLITE_BLOB;
    if (textoA && textoB)
        return DevuelveTexto(ctx, Texto(argv[0]) + Texto(argv[1]));
    if (!textoA && !textoB) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) {
            std::int64_t r;
            if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &r))
                return sqlite3_result_int64(ctx, r);
        }
        return sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
    }
    sqlite3_value* texto = textoA ? argv[0] : argv[1];
    sqlite3_value* numero = textoA ? argv[1] : argv[0];
    const std::string t = Texto(texto);
    double d;
    bool entero;
    if (LeeNumero(t, d, entero)) {
        if (entero && sqlite3_value_type(numero) == SQLITE_INTEGER && std::fabs(d) < 9e15)
            return sqlite3_result_int64(ctx, std::int64_t(d) + sqlite3_value_int64(numero));
        return sqlite3_result_double(ctx, d + sqlite3_value_double(numero));
    }
    if (Recortado(t).empty())
        return sqlite3_result_value(ctx, numero);  // '' is 0 for a number, as CAST('' AS int) is
    FechaHora f;
    if (LeeFechaHora(t, f))
        return DevuelveDias(ctx, f, sqlite3_value_double(numero));
    ErrorConversion(ctx, t, "int");
}

// "-" between values whose types are known only when the statement runs:
// numbers subtract, a text is read as a number, a date text less a number
// goes back that many days.
void FnMinus(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    double a = 0, b = 0;
    bool enteroA = ta == SQLITE_INTEGER, enteroB = tb == SQLITE_INTEGER;
    if (ta == SQLITE_TEXT) {
        const std::string t = Texto(argv[0]);
        FechaHora f;
        if (Recortado(t).empty() && tb != SQLITE_TEXT) {
            a = 0;
            enteroA = true;
        } else if (!LeeNumero(t, a, enteroA)) {
            if (tb != SQLITE_TEXT && LeeFechaHora(t, f))
                return DevuelveDias(ctx, f, -sqlite3_value_double(argv[1]));
            return ErrorConversion(ctx, t, "int");
        }
    } else {
        a = sqlite3_value_double(argv[0]);
    }
    if (tb == SQLITE_TEXT) {
        const std::string t = Texto(argv[1]);
        if (Recortado(t).empty() && ta != SQLITE_TEXT)
            enteroB = true;
        else if (!LeeNumero(t, b, enteroB))
            return ErrorConversion(ctx, t, "int");
    } else {
        b = sqlite3_value_double(argv[1]);
    }
    if (enteroA && enteroB && std::fabs(a) < 9e15 && std::fabs(b) < 9e15)
        return sqlite3_result_int64(ctx, std::int64_t(a) - std::int64_t(b));
    sqlite3_result_double(ctx, a - b);
}

// A side of a comparison with a number of type argv[1] ("int", "decimal",
// "money", "float"...): a text is read as that type first, with SQL Server's
// error when it does not read; numbers and NULL stay as they are.
void FnNumero(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, v);
    const std::string tipo = Texto(argv[1]);
    const std::string t = Texto(v);
    const std::string recortado = Recortado(t);
    double d = 0;
    bool entero = false;
    if (tipo == "bit") {
        const std::string m = Minusculas(recortado);
        if (m == "true" || m == "false")
            return sqlite3_result_int(ctx, m == "true");
    }
    if (tipo == "int" || tipo == "bigint" || tipo == "smallint" || tipo == "tinyint" || tipo == "bit") {
        if (recortado.empty())
            return sqlite3_result_int(ctx, 0);
        if (!LeeNumero(t, d, entero) || !entero)
            return ErrorConversion(ctx, t, tipo.c_str());
        errno = 0;
        const long long x = std::strtoll(recortado.c_str(), nullptr, 10);
        const bool fuera = errno == ERANGE || (tipo == "int" && (x < INT32_MIN || x > INT32_MAX)) ||
                           (tipo == "smallint" && (x < -32768 || x > 32767)) || (tipo == "tinyint" && (x < 0 || x > 255));
        if (fuera) {
            const std::string m = "The conversion of the varchar value '" + t + "' overflowed an " + tipo + " column.";
            return sqlite3_result_error(ctx, m.c_str(), -1);
        }
        if (tipo == "bit")
            return sqlite3_result_int(ctx, x != 0);
        return sqlite3_result_int64(ctx, x);
    }
    if (recortado.empty() && tipo != "decimal" && tipo != "numeric")
        return sqlite3_result_int(ctx, 0);
    if (!LeeNumero(t, d, entero)) {
        std::string dinero;
        if ((tipo == "money" || tipo == "smallmoney") && LeeDinero(t, dinero)) {
            if (DineroDesborda(ctx, tipo, forma_fija::LeeRealLargo(dinero.c_str(), nullptr)))
                return;
            return DevuelveConEscala(ctx, dinero, 4);
        }
        if (tipo == "money" || tipo == "smallmoney")
            return sqlite3_result_error(ctx, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
        if (tipo == "float" || tipo == "real")
            return sqlite3_result_error(ctx, "Error converting data type varchar to float.", -1);
        return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
    }
    if (ConExponente(t) && (tipo == "decimal" || tipo == "numeric"))
        return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
    if (ConExponente(t) && (tipo == "money" || tipo == "smallmoney"))
        return sqlite3_result_error(ctx, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
    if ((tipo == "money" || tipo == "smallmoney") && DineroDesborda(ctx, tipo, forma_fija::LeeRealLargo(recortado.c_str(), nullptr)))
        return;
    if (entero && std::fabs(d) < 9e15)
        return sqlite3_result_int64(ctx, std::int64_t(d));
    sqlite3_result_double(ctx, d);
}

// SIGN: -1, 0 or 1 of the argument's own kind (an integer for an integer).
void FnSigno(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tv = sqlite3_value_type(argv[0]);
    if (tv == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (tv == SQLITE_INTEGER) {
        const std::int64_t x = sqlite3_value_int64(argv[0]);
        return sqlite3_result_int64(ctx, (x > 0) - (x < 0));
    }
    double d = 0;
    bool entero = false;
    if (tv == SQLITE_TEXT && !LeeNumero(Texto(argv[0]), d, entero))
        return sqlite3_result_error(ctx, "Error converting data type varchar to float.", -1);
    if (tv != SQLITE_TEXT)
        d = sqlite3_value_double(argv[0]);
    sqlite3_result_double(ctx, double((d > 0) - (d < 0)));
}

// ISNUMERIC: 1 when the text converts to some numeric type, money among them,
// which takes a currency sign, thousands commas and even a sign alone.
void FnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    if (tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT)
        return sqlite3_result_int(ctx, 1);
    if (tipo != SQLITE_TEXT)
        return sqlite3_result_int(ctx, 0);
    const std::string t = Recortado(Texto(argv[0]));
    if (t.empty())
        return sqlite3_result_int(ctx, 0);
    double d;
    bool e;
    if (LeeNumero(t, d, e))
        return sqlite3_result_int(ctx, 1);
    std::string n;
    sqlite3_result_int(ctx, LeeDinero(t, n));
}

// ---------------------------------------------------------------- CONVERT

struct Tipo {
    std::string nombre;
    int largo = -1;   // -1: not given; 0: max
    int escala = -1;
};

Tipo LeeTipo(const std::string& texto)
{
    Tipo t;
    std::string s = Minusculas(texto);
    const std::size_t par = s.find('(');
    t.nombre = Recortado(s.substr(0, par));
    if (par != std::string::npos) {
        const std::string args = s.substr(par + 1);
        if (args.rfind("max", 0) == 0) {
            t.largo = 0;
        } else {
            t.largo = std::atoi(args.c_str());
            const std::size_t coma = args.find(',');
            if (coma != std::string::npos)
                t.escala = std::atoi(args.c_str() + coma + 1);
        }
    }
    return t;
}

bool EsTipoTexto(const std::string& n)
{
    return n == "varchar" || n == "nvarchar" || n == "char" || n == "nchar" || n == "text" || n == "ntext" ||
           n == "sysname" || n == "uniqueidentifier";
}

namespace {

// The least and greatest value of an integer type.
void RangoEntero(const std::string& tipo, long double& menor, long double& mayor)
{
    if (tipo == "tinyint")
        menor = 0, mayor = 255;
    else if (tipo == "smallint")
        menor = -32768, mayor = 32767;
    else if (tipo == "int")
        menor = INT32_MIN, mayor = INT32_MAX;
    else
        menor = -9223372036854775808.0L, mayor = 9223372036854775807.0L;
}

// SQL Server's error for a value past an integer type's range: 220 for an
// integer into smallint or tinyint, 244 or 248 for a text, 8115 otherwise.
void ErrorDeRango(sqlite3_context* ctx, const std::string& tipo, sqlite3_value* v)
{
    const bool pequeno = tipo == "smallint" || tipo == "tinyint";
    std::string m;
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        m = pequeno ? "sqlsrv 244: The conversion of the varchar value '" + Texto(v) + "' overflowed an " +
                          (tipo == "tinyint" ? "INT1" : "INT2") + " column. Use a larger integer column."
                    : "The conversion of the varchar value '" + Texto(v) + "' overflowed an " + tipo + " column.";
    else if (pequeno && sqlite3_value_type(v) == SQLITE_INTEGER)
        m = "sqlsrv 220: Arithmetic overflow error for data type " + tipo +
            ", value = " + std::to_string(sqlite3_value_int64(v)) + ".";
    else
        m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " + tipo + ".";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// A number (`d` as read, for a text or a real) converted to an integer type:
// its whole part, or SQL Server's error past the type's range.
void DevuelveEnRango(sqlite3_context* ctx, const std::string& tipo, sqlite3_value* v, double d)
{
    long double menor = 0, mayor = 0;
    RangoEntero(tipo, menor, mayor);
    const int tv = sqlite3_value_type(v);
    long double x = 0;
    if (tv == SQLITE_INTEGER) {
        x = (long double)sqlite3_value_int64(v);
    } else if (tv == SQLITE_TEXT) {
        // Read whole: a double would round a bigint's last digits.
        errno = 0;
        const long long e = std::strtoll(Recortado(Texto(v)).c_str(), nullptr, 10);
        if (errno == ERANGE)
            return ErrorDeRango(ctx, tipo, v);
        x = (long double)e;
    } else {
        x = std::trunc((long double)d);
    }
    if (!(x >= menor && x <= mayor))
        return ErrorDeRango(ctx, tipo, v);
    if (tv == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
    sqlite3_result_int64(ctx, std::int64_t(x));
}

}  // namespace

// sqlsrv_entero(value, type): the result of arithmetic among integers of
// `type` ("int", "bigint", "smallint", "tinyint"), or SQL Server's error past
// its range: 8115, 220 for smallint and tinyint (SQLite's integers are 64
// bits wide and turn into reals past them).
void FnEntero(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tv = sqlite3_value_type(argv[0]);
    if (tv != SQLITE_INTEGER && tv != SQLITE_FLOAT)
        return sqlite3_result_value(ctx, argv[0]);
    const std::string tipo = Texto(argv[1]);
    if (tipo == "float" || tipo == "real") {
        // A float past its range: the double SQLite computed is infinite.
        if (tv == SQLITE_INTEGER || std::isfinite(sqlite3_value_double(argv[0])))
            return sqlite3_result_value(ctx, argv[0]);
        const std::string m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " + tipo + ".";
        return sqlite3_result_error(ctx, m.c_str(), -1);
    }
    long double menor = 0, mayor = 0;
    RangoEntero(tipo, menor, mayor);
    const long double x = tv == SQLITE_INTEGER ? (long double)sqlite3_value_int64(argv[0])
                                               : (long double)sqlite3_value_double(argv[0]);
    if (x >= menor && x <= mayor)
        return sqlite3_result_value(ctx, argv[0]);
    ErrorDeRango(ctx, tipo, argv[0]);
}

// sqlsrv_abs(value, type): ABS of an int or bigint; SQL Server's 8115 for
// the type's least value, whose opposite the type does not hold.
void FnAbsEntero(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tv = sqlite3_value_type(argv[0]);
    if (tv == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    if (tv != SQLITE_INTEGER)
        return sqlite3_result_double(ctx, std::fabs(sqlite3_value_double(argv[0])));
    const std::string tipo = Texto(argv[1]);
    const std::int64_t x = sqlite3_value_int64(argv[0]);
    const bool fuera = x == INT64_MIN || (tipo == "int" && (x < 0 ? -x : x) > INT32_MAX);
    if (fuera) {
        const std::string m = "sqlsrv 8115: Arithmetic overflow error converting expression to data type " + tipo + ".";
        return sqlite3_result_error(ctx, m.c_str(), -1);
    }
    sqlite3_result_int64(ctx, x < 0 ? -x : x);
}

void FnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const Tipo tipo = LeeTipo(Texto(argv[0]));
    sqlite3_value* v = argv[1];
    const int tv = sqlite3_value_type(v);
    if (tv == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const bool conEstilo = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL;
    const int estilo = conEstilo ? int(sqlite3_value_int64(argv[2])) : 0;
    const std::string& n = tipo.nombre;

    if (EsTipoTexto(n)) {
        std::string r;
        FechaHora f;
        // A date column's text takes the style; a year alone is a text.
        if (tv == SQLITE_TEXT && conEstilo && Recortado(Texto(v)).size() != 4 && LeeFechaHora(Texto(v), f)) {
            bool valido;
            r = FormateaFecha(f, estilo, valido);
            if (!valido)
                return sqlite3_result_error(ctx, "The style is not supported for a date conversion.", -1);
        } else if (tv == SQLITE_FLOAT) {
            char b[64];
            forma_fija::Escribe(b, sizeof b, "%.15g", sqlite3_value_double(v));
            r = b;
        } else {
            r = Texto(v);
        }
        const int largo = tipo.largo < 0 ? 30 : tipo.largo;
        Puntos p = Decodifica(reinterpret_cast<const unsigned char*>(r.data()), r.size());
        if (largo > 0 && p.size() > std::size_t(largo))
            p.resize(std::size_t(largo));
        if ((n == "char" || n == "nchar") && largo > 0)
            p.resize(std::size_t(largo), ' ');
        return DevuelveTexto(ctx, Codifica(p));
    }

    if (n == "datetime" || n == "smalldatetime" || n == "datetime2" || n == "date" || n == "time") {
        FechaHora f;
        // A blank text is 1 January 1900, as SQL Server reads it.
        bool leida = tv == SQLITE_TEXT ? (Recortado(Texto(v)).empty() || LeeFechaConEstilo(Texto(v), estilo, f))
                                       : FechaDe(v, f);
        if (!leida)
            return ErrorConversionFecha(ctx, v);
        if (n == "date")
            f.hora = f.minuto = f.segundo = f.milis = 0;
        if (n == "smalldatetime") {
            f = AlMinuto(f);
            if (!EnRangoSmalldatetime(f))
                return ErrorFueraDeRango(ctx, v, "smalldatetime");
        }
        if (n == "datetime")
            f = AlTick(f);
        if (n == "datetime" && !EnRangoDatetime(f))
            return ErrorFueraDeRango(ctx, v, "datetime");
        if (n == "time")
            f.anio = 1900, f.mes = 1, f.dia = 1;
        return DevuelveTexto(ctx, TextoFecha(f));
    }

    double d = 0;
    bool entero = false;
    if (tv == SQLITE_TEXT) {
        const std::string t = Texto(v);
        if (Recortado(t).empty() && n != "decimal" && n != "numeric") {
            d = 0;
            entero = true;
        } else if (!LeeNumero(t, d, entero)) {
            if (n == "bit") {
                const std::string m = Minusculas(Recortado(t));
                if (m == "true" || m == "false")
                    return sqlite3_result_int(ctx, m == "true");
            }
            std::string dinero;
            if ((n == "money" || n == "smallmoney") && LeeDinero(t, dinero)) {
                if (DineroDesborda(ctx, n, forma_fija::LeeRealLargo(dinero.c_str(), nullptr)))
                    return;
                return DevuelveConEscala(ctx, dinero, 4);
            }
            if (n == "money" || n == "smallmoney")
                return sqlite3_result_error(ctx, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
            if (n == "float" || n == "real")
                return sqlite3_result_error(ctx, "Error converting data type varchar to float.", -1);
            if (n == "decimal" || n == "numeric")
                return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
            return ErrorConversion(ctx, t, n.c_str());
        }
        if (!entero && (n == "int" || n == "bigint" || n == "smallint" || n == "tinyint"))
            return ErrorConversion(ctx, t, n.c_str());
        // money and decimal read no exponent ('1e2' is a float's text).
        if (ConExponente(t) && (n == "decimal" || n == "numeric"))
            return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
        if (ConExponente(t) && (n == "money" || n == "smallmoney"))
            return sqlite3_result_error(ctx, "Cannot convert a char value to money. The char value has incorrect syntax.", -1);
    } else {
        d = sqlite3_value_double(v);
        entero = tv == SQLITE_INTEGER;
    }

    if (n == "int" || n == "bigint" || n == "smallint" || n == "tinyint")
        return DevuelveEnRango(ctx, n, v, d);
    if (n == "bit")
        return sqlite3_result_int(ctx, d != 0);
    if (n == "float" || n == "real")
        return sqlite3_result_double(ctx, d);
    if (n == "money" || n == "smallmoney") {
        const long double x = tv == SQLITE_INTEGER ? static_cast<long double>(sqlite3_value_int64(v))
                              : tv == SQLITE_TEXT  ? forma_fija::LeeRealLargo(Recortado(Texto(v)).c_str(), nullptr)
                                                   : static_cast<long double>(d);
        if (DineroDesborda(ctx, n, x))
            return;
        return DevuelveConEscala(ctx, v, 4);
    }
    if (n == "decimal" || n == "numeric") {
        // A value whose whole digits, once rounded to the scale, do not fit
        // the precision (decimal alone is decimal(18, 0)): SQL Server's 8115.
        const int escala = tipo.escala < 0 ? 0 : tipo.escala;
        const int precision = tipo.largo <= 0 ? 18 : tipo.largo;
        const int enteros = precision > escala ? precision - escala : 0;
        bool desborda;
        std::int64_t raw = 0;
        if (precision <= 18 && Escalado(v, escala, raw)) {
            // Rounded as the value is kept (0.95 is 1.0 at one decimal).
            std::int64_t tope = 1;
            for (int k = 0; k < precision; ++k)
                tope *= 10;
            desborda = raw >= tope || raw <= -tope;
        } else {
            const long double limite = forma_fija::LeeRealLargo(("1e" + std::to_string(enteros)).c_str(), nullptr) -
                                       forma_fija::LeeRealLargo(("5e-" + std::to_string(escala + 1)).c_str(), nullptr);
            const long double x = tv == SQLITE_INTEGER ? static_cast<long double>(sqlite3_value_int64(v))
                                  : tv == SQLITE_TEXT  ? forma_fija::LeeRealLargo(Recortado(Texto(v)).c_str(), nullptr)
                                                       : static_cast<long double>(d);
            desborda = x >= limite || x <= -limite;
        }
        if (desborda)
            return sqlite3_result_error(ctx,
                                        tv == SQLITE_TEXT
                                            ? "sqlsrv 8115: Arithmetic overflow error converting varchar to data type numeric."
                                            : "sqlsrv 8115: Arithmetic overflow error converting numeric to data type numeric.",
                                        -1);
        return DevuelveConEscala(ctx, v, escala);
    }
    const std::string m = "Type " + n + " is not a defined system type.";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

// The text CONVERT gives of a number of a known type (argv[1]: "money",
// "decimal(10,4)"...; argv[2]: the style, for money): money with two
// decimals (four with style 2, thousands commas with style 1), a decimal
// with its scale, rounded half away from zero. A text is taken as the exact
// number written (a literal's digits).
void FnTextoNumero(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int tv = sqlite3_value_type(v);
    if (tv == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Tipo tipo = LeeTipo(Texto(argv[1]));
    const bool dinero = tipo.nombre == "money" || tipo.nombre == "smallmoney";
    const int estilo = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? sqlite3_value_int(argv[2]) : 0;
    int escala = dinero ? (estilo == 2 ? 4 : 2) : tipo.escala;
    if (tv == SQLITE_TEXT && escala < 0) {
        // A literal: its digits as written, "0" before a leading point.
        std::string t = Recortado(Texto(v));
        const std::size_t signo = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
        if (t.size() > signo && t[signo] == '.')
            t.insert(signo, "0");
        if (signo && t[0] == '+')
            t.erase(0, 1);
        return DevuelveTexto(ctx, t);
    }
    if (escala < 0)
        escala = 0;
    std::int64_t raw = 0;
    if (!Escalado(v, escala, raw)) {
        // Past 64 bits at this scale (a quotient's 20 decimals): the decimal
        // value the number stands for, not the double's binary tail.
        std::string t = TextoRedondeado(sqlite3_value_double(v), escala);
        if (t.empty()) {
            char b[64];
            forma_fija::Escribe(b, sizeof b, "%.*f", escala, sqlite3_value_double(v));
            return DevuelveTexto(ctx, b);
        }
        if (escala > 0) {
            if (t.find('.') == std::string::npos)
                t += '.';
            t.append(std::size_t(escala) - (t.size() - t.find('.') - 1), '0');
        }
        if (t[0] == '-' && t.find_first_not_of("-0.") == std::string::npos)
            t.erase(0, 1);
        return DevuelveTexto(ctx, t);
    }
    const bool negativo = raw < 0;
    const std::uint64_t absoluto = negativo ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    std::string digitos = std::to_string(absoluto);
    if (digitos.size() <= std::size_t(escala))
        digitos.insert(0, std::size_t(escala) + 1 - digitos.size(), '0');
    std::string entero = digitos.substr(0, digitos.size() - std::size_t(escala));
    if (dinero && estilo == 1)
        for (int k = int(entero.size()) - 3; k > 0; k -= 3)
            entero.insert(std::size_t(k), ",");
    std::string r = (negativo ? "-" : "") + entero;
    if (escala > 0)
        r += "." + digitos.substr(digitos.size() - std::size_t(escala));
    DevuelveTexto(ctx, r);
}

}  // namespace sqlsrv::funciones

namespace sqlsrv::funciones {

// sqlsrv_parametro(type, value): an argument of a stored procedure as its
// parameter's declared type takes it: as CONVERT converts it, but a text
// that the type does not read fails with SQL Server's 8114 ("Error
// converting data type varchar to int."), as an argument does.
void FnParametro(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[1];
    if (sqlite3_value_type(v) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Tipo tipo = LeeTipo(Texto(argv[0]));
    const std::string& n = tipo.nombre;
    if (sqlite3_value_type(v) == SQLITE_TEXT && !EsTipoTexto(n)) {
        const std::string t = Texto(v);
        bool lee = true;
        if (n == "datetime" || n == "smalldatetime" || n == "date" || n == "datetime2" || n == "time") {
            FechaHora f;
            lee = Recortado(t).empty() || LeeFechaHora(t, f);
        } else if (!Recortado(t).empty()) {
            double d = 0;
            bool entero = false;
            std::string dinero;
            const bool numero = LeeNumero(t, d, entero);
            if (n == "int" || n == "bigint" || n == "smallint" || n == "tinyint")
                lee = numero && entero;
            else if (n == "money" || n == "smallmoney")
                lee = (numero && !ConExponente(t)) || LeeDinero(t, dinero);
            else if (n == "decimal" || n == "numeric")
                lee = numero && !ConExponente(t);
            else if (n == "bit")
                lee = numero || Minusculas(Recortado(t)) == "true" || Minusculas(Recortado(t)) == "false";
            else
                lee = numero;
        }
        if (!lee) {
            const std::string m = "Error converting data type varchar to " + n + ".";
            return sqlite3_result_error(ctx, m.c_str(), -1);
        }
    }
    FnConvert(ctx, 2, argv);
}

}  // namespace sqlsrv::funciones
