// Numbers and conversions: ROUND, CEILING, FLOOR, STR, ISNUMERIC, "+" and
// "-" decided at run time, and CONVERT/CAST.

#include "interno.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    d = std::strtod(t.c_str(), nullptr);
    entero = !punto && !exponente;
    return true;
}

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

void FnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const int decimales = int(sqlite3_value_int64(argv[1]));
    const bool trunca = argc > 2 && sqlite3_value_int64(argv[2]) != 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && decimales >= 0)
        return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
    const double r = Redondea(sqlite3_value_double(argv[0]), decimales, trunca);
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
        return sqlite3_result_int64(ctx, std::int64_t(r));
    sqlite3_result_double(ctx, r);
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
        std::snprintf(b, sizeof b, "%.*f", decimales, Redondea(x, decimales, false));
        if (int(std::strlen(b)) <= largo)
            return DevuelveTexto(ctx, std::string(std::size_t(largo) - std::strlen(b), ' ') + b);
    }
    DevuelveTexto(ctx, std::string(std::size_t(largo), '*'));
}

void FnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tipo = sqlite3_value_type(argv[0]);
    double d;
    bool e;
    sqlite3_result_int(ctx, tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT ||
                                (tipo == SQLITE_TEXT && LeeNumero(Texto(argv[0]), d, e)));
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
    FechaHora f;
    if (LeeFechaHora(t, f)) {
        const std::int64_t ms = AMilis(f) + std::llround(sqlite3_value_double(numero) * double(kMsDia));
        return DevuelveTexto(ctx, TextoFecha(DesdeMilis(ms)));
    }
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
        if (!LeeNumero(t, a, enteroA)) {
            if (tb != SQLITE_TEXT && LeeFechaHora(t, f)) {
                const std::int64_t ms = AMilis(f) - std::llround(sqlite3_value_double(argv[1]) * double(kMsDia));
                return DevuelveTexto(ctx, TextoFecha(DesdeMilis(ms)));
            }
            return ErrorConversion(ctx, t, "int");
        }
    } else {
        a = sqlite3_value_double(argv[0]);
    }
    if (tb == SQLITE_TEXT) {
        const std::string t = Texto(argv[1]);
        if (!LeeNumero(t, b, enteroB))
            return ErrorConversion(ctx, t, "int");
    } else {
        b = sqlite3_value_double(argv[1]);
    }
    if (enteroA && enteroB && std::fabs(a) < 9e15 && std::fabs(b) < 9e15)
        return sqlite3_result_int64(ctx, std::int64_t(a) - std::int64_t(b));
    sqlite3_result_double(ctx, a - b);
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
        if (tv == SQLITE_TEXT && conEstilo && LeeFechaHora(Texto(v), f)) {
            bool valido;
            r = FormateaFecha(f, estilo, valido);
            if (!valido)
                return sqlite3_result_error(ctx, "The style is not supported for a date conversion.", -1);
        } else if (tv == SQLITE_FLOAT) {
            char b[64];
            std::snprintf(b, sizeof b, "%.15g", sqlite3_value_double(v));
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
        bool leida = tv == SQLITE_TEXT ? LeeFechaConEstilo(Texto(v), estilo, f) : FechaDe(v, f);
        if (!leida)
            return ErrorConversionFecha(ctx);
        if (n == "date")
            f.hora = f.minuto = f.segundo = f.milis = 0;
        if (n == "smalldatetime") {
            const int redondeo = f.segundo >= 30 || (f.segundo == 29 && f.milis >= 999) ? 1 : 0;
            f.segundo = f.milis = 0;
            f = DesdeMilis(AMilis(f) + redondeo * 60000);
        }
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
            if (n == "decimal" || n == "numeric" || n == "money" || n == "smallmoney" || n == "float" || n == "real")
                return sqlite3_result_error(ctx, "Error converting data type varchar to numeric.", -1);
            return ErrorConversion(ctx, t, n.c_str());
        }
        if (!entero && (n == "int" || n == "bigint" || n == "smallint" || n == "tinyint"))
            return ErrorConversion(ctx, t, n.c_str());
    } else {
        d = sqlite3_value_double(v);
        entero = tv == SQLITE_INTEGER;
    }

    if (n == "int" || n == "bigint" || n == "smallint" || n == "tinyint") {
        if (tv == SQLITE_INTEGER)
            return sqlite3_result_int64(ctx, sqlite3_value_int64(v));
        return ResultadoEntero(ctx, std::trunc(d));
    }
    if (n == "bit")
        return sqlite3_result_int(ctx, d != 0);
    if (n == "float" || n == "real")
        return sqlite3_result_double(ctx, d);
    if (n == "money" || n == "smallmoney")
        return sqlite3_result_double(ctx, Redondea(d, 4, false));
    if (n == "decimal" || n == "numeric") {
        const int escala = tipo.escala < 0 ? 0 : tipo.escala;
        const double r = Redondea(d, escala, false);
        if (escala == 0)
            return ResultadoEntero(ctx, r);
        return sqlite3_result_double(ctx, r);
    }
    const std::string m = "Type " + n + " is not a defined system type.";
    sqlite3_result_error(ctx, m.c_str(), -1);
}

}  // namespace sqlsrv::funciones
