// SQL Server collations and functions for SQLite. Built into the platform
// library and, with REPARTO_SQLSRV_EXTENSION defined, as the loadable
// extension reparto_sqlsrv (entry point sqlite3_repartosqlsrv_init).

#ifdef REPARTO_SQLSRV_EXTENSION
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1
#else
#include <sqlite3.h>
#endif

#include "funciones_sqlsrv.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace sqlsrv {
namespace {

// ---------------------------------------------------------------- texts

using Puntos = std::vector<std::uint32_t>;

// Decodes UTF-8; a malformed byte stands for itself (Latin-1).
std::uint32_t Siguiente(const unsigned char*& p, const unsigned char* fin)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    int resto = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (resto == 0 || fin - p < resto)
        return c;
    std::uint32_t v = c & (0x3F >> resto);
    for (int i = 0; i < resto; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return c;
        v = (v << 6) | (p[i] & 0x3F);
    }
    p += resto;
    return v;
}

Puntos Decodifica(const unsigned char* s, std::size_t n)
{
    Puntos r;
    r.reserve(n);
    const unsigned char* fin = s + n;
    while (s < fin)
        r.push_back(Siguiente(s, fin));
    return r;
}

void Codifica(std::uint32_t c, std::string& r)
{
    if (c < 0x80) {
        r += char(c);
    } else if (c < 0x800) {
        r += char(0xC0 | (c >> 6));
        r += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        r += char(0xE0 | (c >> 12));
        r += char(0x80 | ((c >> 6) & 0x3F));
        r += char(0x80 | (c & 0x3F));
    } else {
        r += char(0xF0 | (c >> 18));
        r += char(0x80 | ((c >> 12) & 0x3F));
        r += char(0x80 | ((c >> 6) & 0x3F));
        r += char(0x80 | (c & 0x3F));
    }
}

std::string Codifica(const Puntos& p, std::size_t desde = 0, std::size_t hasta = std::string::npos)
{
    std::string r;
    if (hasta > p.size())
        hasta = p.size();
    for (std::size_t i = desde; i < hasta; ++i)
        Codifica(p[i], r);
    return r;
}

// Case folding of Windows-1252 / Latin-1 letters; accents stay.
std::uint32_t Minuscula(std::uint32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    switch (c) {
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    case 0x178: return 0xFF;
    default: return c;
    }
}

std::uint32_t Mayuscula(std::uint32_t c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 32;
    switch (c) {
    case 0x161: return 0x160;
    case 0x153: return 0x152;
    case 0x17E: return 0x17D;
    case 0xFF: return 0x178;
    default: return c;
    }
}

// Weight of a folded letter for sorting: accented letters sort with their
// base letter (accents only break ties), and ñ sorts between n and o.
std::uint32_t Peso(std::uint32_t c)
{
    static const char base[] = "aaaaaaaceeeeiiiidnooooo/ouuuuyty";  // 0xE0..0xFF
    if (c == 0xF1)
        return ('n' << 8) | 0x80;
    if (c >= 0xE0 && c <= 0xFF && c != 0xF7)
        return std::uint32_t(base[c - 0xE0]) << 8;
    switch (c) {
    case 0xDF: return 's' << 8;
    case 0x161: return 's' << 8;
    case 0x153: return 'o' << 8;
    case 0x17E: return 'z' << 8;
    default: return c << 8;
    }
}

std::size_t SinBlancosFinales(const unsigned char* s, std::size_t n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

int ComparaTextos(const unsigned char* a, std::size_t na, const unsigned char* b, std::size_t nb)
{
    na = SinBlancosFinales(a, na);
    nb = SinBlancosFinales(b, nb);
    for (int pasada = 0; pasada < 2; ++pasada) {
        const unsigned char *pa = a, *pb = b, *fa = a + na, *fb = b + nb;
        while (pa < fa && pb < fb) {
            std::uint32_t ca = Minuscula(Siguiente(pa, fa));
            std::uint32_t cb = Minuscula(Siguiente(pb, fb));
            if (pasada == 0) {
                ca = Peso(ca);
                cb = Peso(cb);
            }
            if (ca != cb)
                return ca < cb ? -1 : 1;
        }
        if (pa < fa)
            return 1;
        if (pb < fb)
            return -1;
    }
    return 0;
}

int CollationSqlsrv(void*, int na, const void* a, int nb, const void* b)
{
    return ComparaTextos(static_cast<const unsigned char*>(a), std::size_t(na),
                         static_cast<const unsigned char*>(b), std::size_t(nb));
}

// ---------------------------------------------------------------- dates

std::int64_t DiasDesdeCivil(int y, int m, int d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = int(y - era * 400);
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilDesdeDias(std::int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = int(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = int(yoe + era * 400) + (m <= 2);
}

bool Bisiesto(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DiasDelMes(int y, int m)
{
    static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Bisiesto(y) ? 29 : dias[m - 1];
}

constexpr std::int64_t kMsDia = 86400000;

std::int64_t AMilis(const FechaHora& f)
{
    return DiasDesdeCivil(f.anio, f.mes, f.dia) * kMsDia +
           ((f.hora * 60 + f.minuto) * 60 + f.segundo) * 1000LL + f.milis;
}

FechaHora DesdeMilis(std::int64_t ms)
{
    FechaHora f;
    std::int64_t dias = ms / kMsDia, resto = ms % kMsDia;
    if (resto < 0) {
        resto += kMsDia;
        --dias;
    }
    CivilDesdeDias(dias, f.anio, f.mes, f.dia);
    f.milis = int(resto % 1000);
    resto /= 1000;
    f.segundo = int(resto % 60);
    resto /= 60;
    f.minuto = int(resto % 60);
    f.hora = int(resto / 60);
    return f;
}

bool Valida(const FechaHora& f)
{
    return f.anio >= 1 && f.anio <= 9999 && f.mes >= 1 && f.mes <= 12 && f.dia >= 1 &&
           f.dia <= DiasDelMes(f.anio, f.mes) && f.hora >= 0 && f.hora <= 23 && f.minuto >= 0 &&
           f.minuto <= 59 && f.segundo >= 0 && f.segundo <= 59;
}

struct Lector {
    const char* p;
    const char* fin;
    bool Fin() const { return p >= fin; }
    // Reads between min and max digits; -1 when fewer than min.
    int Numero(int min, int max, int* leidos = nullptr)
    {
        int v = 0, n = 0;
        while (p < fin && n < max && *p >= '0' && *p <= '9') {
            v = v * 10 + (*p++ - '0');
            ++n;
        }
        if (leidos)
            *leidos = n;
        return n < min ? -1 : v;
    }
    bool Toma(char c)
    {
        if (p < fin && *p == c) {
            ++p;
            return true;
        }
        return false;
    }
};

int AnioDeDos(int y) { return y < 50 ? 2000 + y : 1900 + y; }

bool LeeHora(Lector& l, FechaHora& f)
{
    f.hora = l.Numero(1, 2);
    if (f.hora < 0 || !l.Toma(':'))
        return false;
    f.minuto = l.Numero(2, 2);
    if (f.minuto < 0)
        return false;
    if (l.Toma(':')) {
        f.segundo = l.Numero(2, 2);
        if (f.segundo < 0)
            return false;
        if (l.Toma('.') || l.Toma(':')) {
            int n = 0;
            const int v = l.Numero(1, 3, &n);
            if (v < 0)
                return false;
            f.milis = n == 1 ? v * 100 : n == 2 ? v * 10 : v;
            while (!l.Fin() && *l.p >= '0' && *l.p <= '9')
                ++l.p;
        }
    }
    while (l.Toma(' ')) {
    }
    if (l.fin - l.p >= 2 && (l.p[1] == 'M' || l.p[1] == 'm')) {
        const char c = l.p[0];
        if (c == 'P' || c == 'p' || c == 'A' || c == 'a') {
            if (f.hora < 1 || f.hora > 12)
                return false;
            if (c == 'P' || c == 'p')
                f.hora = f.hora % 12 + 12;
            else
                f.hora %= 12;
            l.p += 2;
        }
    }
    return true;
}

}  // namespace

bool LeeFechaHora(const char* texto, std::size_t largo, FechaHora& f)
{
    while (largo > 0 && texto[largo - 1] == ' ')
        --largo;
    while (largo > 0 && *texto == ' ') {
        ++texto;
        --largo;
    }
    Lector l{texto, texto + largo};
    f = FechaHora{};
    int n1 = 0;
    const int a = l.Numero(1, 8, &n1);
    if (a < 0)
        return false;
    bool conFecha = true;
    if (n1 == 8) {  // yyyymmdd
        f.anio = a / 10000;
        f.mes = a / 100 % 100;
        f.dia = a % 100;
    } else if (n1 == 4 && !l.Fin() && (*l.p == '-' || *l.p == '/' || *l.p == '.')) {
        const char sep = *l.p++;
        f.anio = a;
        f.mes = l.Numero(1, 2);
        if (f.mes < 0 || !l.Toma(sep))
            return false;
        f.dia = l.Numero(1, 2);
        if (f.dia < 0)
            return false;
    } else if (n1 <= 2 && !l.Fin() && (*l.p == '/' || *l.p == '-' || *l.p == '.')) {
        const char sep = *l.p++;
        f.dia = a;
        f.mes = l.Numero(1, 2);
        if (f.mes < 0 || !l.Toma(sep))
            return false;
        int n3 = 0;
        const int y = l.Numero(2, 4, &n3);
        if (y < 0 || n3 == 3)
            return false;
        f.anio = n3 == 2 ? AnioDeDos(y) : y;
    } else if (n1 <= 2 && !l.Fin() && *l.p == ':') {  // a time alone
        conFecha = false;
        l.p = texto;
    } else {
        return false;
    }
    if (conFecha && !l.Fin()) {
        if (!l.Toma('T') && !l.Toma(' '))
            return false;
        while (l.Toma(' ')) {
        }
    }
    if (!l.Fin() && !LeeHora(l, f))
        return false;
    return l.Fin() && Valida(f);
}

std::string TextoFecha(const FechaHora& f)
{
    char b[40];
    if (f.milis)
        std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.anio, f.mes, f.dia, f.hora,
                      f.minuto, f.segundo, f.milis);
    else
        std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", f.anio, f.mes, f.dia, f.hora,
                      f.minuto, f.segundo);
    return b;
}

namespace {

// Dates compare by the instant they name, whatever their written form; a text
// that is not a date sorts after every date, among the others as text.
int CollationFecha(void*, int na, const void* a, int nb, const void* b)
{
    FechaHora fa, fb;
    const bool ea = LeeFechaHora(static_cast<const char*>(a), std::size_t(na), fa);
    const bool eb = LeeFechaHora(static_cast<const char*>(b), std::size_t(nb), fb);
    if (ea && eb) {
        const std::int64_t ma = AMilis(fa), mb = AMilis(fb);
        return ma < mb ? -1 : ma > mb ? 1 : 0;
    }
    if (ea != eb)
        return ea ? -1 : 1;
    return CollationSqlsrv(nullptr, na, a, nb, b);
}

// ---------------------------------------------------------------- values

std::string Texto(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_value_bytes(v))) : std::string();
}

Puntos PuntosDe(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? Decodifica(t, std::size_t(sqlite3_value_bytes(v))) : Puntos();
}

bool AlgunoNulo(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void DevuelveTexto(sqlite3_context* ctx, const std::string& s)
{
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

std::string Recortado(const std::string& s)
{
    std::size_t i = 0, j = s.size();
    while (i < j && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    while (j > i && (s[j - 1] == ' ' || s[j - 1] == '\t'))
        --j;
    return s.substr(i, j - i);
}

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

// Reads a value as a date: texts in any recognised form, numbers as days
// since 1 January 1900 (SQL Server's datetime from a number).
bool FechaDe(sqlite3_value* v, FechaHora& f)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        const std::int64_t base = DiasDesdeCivil(1900, 1, 1) * kMsDia;
        f = DesdeMilis(base + std::int64_t(std::llround(d * double(kMsDia))));
        return Valida(f);
    }
    case SQLITE_TEXT: {
        const std::string t = Texto(v);
        return LeeFechaHora(t, f);
    }
    default:
        return false;
    }
}

void ErrorConversionFecha(sqlite3_context* ctx)
{
    sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
}

std::string Minusculas(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return s;
}

enum class Parte { Anio, Trimestre, Mes, DiaDelAnio, Dia, Semana, DiaSemana, Hora, Minuto, Segundo, Milisegundo, Ninguna };

Parte ParteDe(sqlite3_value* v)
{
    const std::string p = Minusculas(Recortado(Texto(v)));
    struct { const char* nombre; Parte parte; } const tabla[] = {
        {"year", Parte::Anio}, {"yy", Parte::Anio}, {"yyyy", Parte::Anio},
        {"quarter", Parte::Trimestre}, {"qq", Parte::Trimestre}, {"q", Parte::Trimestre},
        {"month", Parte::Mes}, {"mm", Parte::Mes}, {"m", Parte::Mes},
        {"dayofyear", Parte::DiaDelAnio}, {"dy", Parte::DiaDelAnio}, {"y", Parte::DiaDelAnio},
        {"day", Parte::Dia}, {"dd", Parte::Dia}, {"d", Parte::Dia},
        {"week", Parte::Semana}, {"wk", Parte::Semana}, {"ww", Parte::Semana},
        {"weekday", Parte::DiaSemana}, {"dw", Parte::DiaSemana}, {"w", Parte::DiaSemana},
        {"hour", Parte::Hora}, {"hh", Parte::Hora},
        {"minute", Parte::Minuto}, {"mi", Parte::Minuto}, {"n", Parte::Minuto},
        {"second", Parte::Segundo}, {"ss", Parte::Segundo}, {"s", Parte::Segundo},
        {"millisecond", Parte::Milisegundo}, {"ms", Parte::Milisegundo},
    };
    for (const auto& e : tabla)
        if (p == e.nombre)
            return e.parte;
    return Parte::Ninguna;
}

std::int64_t DivPiso(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

FechaHora SumaMeses(FechaHora f, std::int64_t meses)
{
    const std::int64_t total = std::int64_t(f.anio) * 12 + (f.mes - 1) + meses;
    f.anio = int(DivPiso(total, 12));
    f.mes = int(total - std::int64_t(f.anio) * 12) + 1;
    if (f.anio >= 1 && f.anio <= 9999 && f.dia > DiasDelMes(f.anio, f.mes))
        f.dia = DiasDelMes(f.anio, f.mes);
    return f;
}

// Weeks begin on Monday for DATEPART (the Spanish language's DATEFIRST 1);
// DATEDIFF counts Sunday boundaries whatever DATEFIRST says, as SQL Server does.
int DiaSemanaLunes(std::int64_t dias) { return int(((dias % 7) + 7 + 3) % 7) + 1; }  // 1970-01-01 was a Thursday

// ---------------------------------------------------------------- functions

void FnGetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    using namespace std::chrono;
    const auto ahora = system_clock::now();
    const std::time_t t = system_clock::to_time_t(ahora);
    std::tm local{};
    localtime_r(&t, &local);
    FechaHora f;
    f.anio = local.tm_year + 1900;
    f.mes = local.tm_mon + 1;
    f.dia = local.tm_mday;
    f.hora = local.tm_hour;
    f.minuto = local.tm_min;
    f.segundo = local.tm_sec;
    f.milis = int(duration_cast<milliseconds>(ahora.time_since_epoch()).count() % 1000);
    DevuelveTexto(ctx, TextoFecha(f));
}

void FnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    FechaHora f;
    if (!FechaDe(argv[2], f))
        return ErrorConversionFecha(ctx);
    const std::int64_t n = std::int64_t(sqlite3_value_double(argv[1]));
    std::int64_t ms = AMilis(f);
    switch (ParteDe(argv[0])) {
    case Parte::Anio: f = SumaMeses(f, n * 12); ms = AMilis(f); break;
    case Parte::Trimestre: f = SumaMeses(f, n * 3); ms = AMilis(f); break;
    case Parte::Mes: f = SumaMeses(f, n); ms = AMilis(f); break;
    case Parte::DiaDelAnio:
    case Parte::Dia:
    case Parte::DiaSemana: ms += n * kMsDia; break;
    case Parte::Semana: ms += n * 7 * kMsDia; break;
    case Parte::Hora: ms += n * 3600000; break;
    case Parte::Minuto: ms += n * 60000; break;
    case Parte::Segundo: ms += n * 1000; break;
    case Parte::Milisegundo: ms += n; break;
    case Parte::Ninguna: return sqlite3_result_error(ctx, "Invalid parameter 1 specified for dateadd.", -1);
    }
    const FechaHora r = DesdeMilis(ms);
    if (!Valida(r))
        return sqlite3_result_error(ctx, "Adding a value to a 'datetime' column caused an overflow.", -1);
    DevuelveTexto(ctx, TextoFecha(r));
}

void FnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    FechaHora a, b;
    if (!FechaDe(argv[1], a) || !FechaDe(argv[2], b))
        return ErrorConversionFecha(ctx);
    const std::int64_t ma = AMilis(a), mb = AMilis(b);
    std::int64_t r = 0;
    switch (ParteDe(argv[0])) {
    case Parte::Anio: r = b.anio - a.anio; break;
    case Parte::Trimestre: r = (b.anio * 4 + (b.mes - 1) / 3) - (a.anio * 4 + (a.mes - 1) / 3); break;
    case Parte::Mes: r = (b.anio * 12 + b.mes) - (a.anio * 12 + a.mes); break;
    case Parte::DiaDelAnio:
    case Parte::Dia:
    case Parte::DiaSemana: r = DivPiso(mb, kMsDia) - DivPiso(ma, kMsDia); break;
    case Parte::Semana: r = DivPiso(DivPiso(mb, kMsDia) - 3, 7) - DivPiso(DivPiso(ma, kMsDia) - 3, 7); break;
    case Parte::Hora: r = DivPiso(mb, 3600000) - DivPiso(ma, 3600000); break;
    case Parte::Minuto: r = DivPiso(mb, 60000) - DivPiso(ma, 60000); break;
    case Parte::Segundo: r = DivPiso(mb, 1000) - DivPiso(ma, 1000); break;
    case Parte::Milisegundo: r = mb - ma; break;
    case Parte::Ninguna: return sqlite3_result_error(ctx, "Invalid parameter 1 specified for datediff.", -1);
    }
    sqlite3_result_int64(ctx, r);
}

void FnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    FechaHora f;
    if (!FechaDe(argv[1], f))
        return ErrorConversionFecha(ctx);
    const std::int64_t dias = DiasDesdeCivil(f.anio, f.mes, f.dia);
    const std::int64_t enero = DiasDesdeCivil(f.anio, 1, 1);
    std::int64_t r = 0;
    switch (ParteDe(argv[0])) {
    case Parte::Anio: r = f.anio; break;
    case Parte::Trimestre: r = (f.mes - 1) / 3 + 1; break;
    case Parte::Mes: r = f.mes; break;
    case Parte::DiaDelAnio: r = dias - enero + 1; break;
    case Parte::Dia: r = f.dia; break;
    case Parte::Semana: r = (dias - enero + DiaSemanaLunes(enero) - 1) / 7 + 1; break;
    case Parte::DiaSemana: r = DiaSemanaLunes(dias); break;
    case Parte::Hora: r = f.hora; break;
    case Parte::Minuto: r = f.minuto; break;
    case Parte::Segundo: r = f.segundo; break;
    case Parte::Milisegundo: r = f.milis; break;
    case Parte::Ninguna: return sqlite3_result_error(ctx, "Invalid parameter 1 specified for datepart.", -1);
    }
    sqlite3_result_int64(ctx, r);
}

// The date of a date and time, at midnight (the database's FN_SOLO_FECHA).
void FnSoloFecha(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    FechaHora f;
    if (!FechaDe(argv[0], f))
        return ErrorConversionFecha(ctx);
    f.hora = f.minuto = f.segundo = f.milis = 0;
    DevuelveTexto(ctx, TextoFecha(f));
}

// The stored form of a value written into a date column; a value that is not
// a date is left as it is (the column keeps what it was given).
void FnFecha(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    FechaHora f;
    const int tipo = sqlite3_value_type(argv[0]);
    if (tipo == SQLITE_TEXT) {
        if (LeeFechaHora(Texto(argv[0]), f))
            return DevuelveTexto(ctx, TextoFecha(f));
    } else if (tipo == SQLITE_INTEGER) {
        const std::string t = Texto(argv[0]);
        if (t.size() == 8 && LeeFechaHora(t, f))
            return DevuelveTexto(ctx, TextoFecha(f));
    }
    sqlite3_result_value(ctx, argv[0]);
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const unsigned char* t = sqlite3_value_text(argv[0]);
    const std::size_t n = SinBlancosFinales(t, std::size_t(sqlite3_value_bytes(argv[0])));
    sqlite3_result_int64(ctx, std::int64_t(Decodifica(t, n).size()));
}

// Position of the first match, case folded as the collation does; 0 when none.
std::int64_t Busca(const Puntos& en, const Puntos& que, std::size_t desde)
{
    if (que.empty() || que.size() > en.size())
        return 0;
    for (std::size_t i = desde; i + que.size() <= en.size(); ++i) {
        std::size_t j = 0;
        while (j < que.size() && Minuscula(en[i + j]) == Minuscula(que[j]))
            ++j;
        if (j == que.size())
            return std::int64_t(i) + 1;
    }
    return 0;
}

void FnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    std::int64_t desde = argc > 2 ? sqlite3_value_int64(argv[2]) : 1;
    if (desde < 1)
        desde = 1;
    sqlite3_result_int64(ctx, Busca(PuntosDe(argv[1]), PuntosDe(argv[0]), std::size_t(desde - 1)));
}

void FnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const std::int64_t n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the left function.", -1);
    DevuelveTexto(ctx, Codifica(PuntosDe(argv[0]), 0, std::size_t(n)));
}

void FnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const std::int64_t n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the right function.", -1);
    const Puntos p = PuntosDe(argv[0]);
    const std::size_t desde = std::size_t(n) >= p.size() ? 0 : p.size() - std::size_t(n);
    DevuelveTexto(ctx, Codifica(p, desde));
}

void FnSubstring(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const std::int64_t inicio = sqlite3_value_int64(argv[1]);
    const std::int64_t largo = sqlite3_value_int64(argv[2]);
    if (largo < 0)
        return sqlite3_result_error(ctx, "Invalid length parameter passed to the substring function.", -1);
    const Puntos p = PuntosDe(argv[0]);
    std::int64_t desde = inicio, hasta = inicio + largo;  // [desde, hasta), counted from 1
    if (desde < 1)
        desde = 1;
    if (hasta > std::int64_t(p.size()) + 1)
        hasta = std::int64_t(p.size()) + 1;
    if (hasta <= desde)
        return DevuelveTexto(ctx, std::string());
    DevuelveTexto(ctx, Codifica(p, std::size_t(desde - 1), std::size_t(hasta - 1)));
}

void FnReplicate(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const std::int64_t n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return sqlite3_result_null(ctx);
    const std::string s = Texto(argv[0]);
    if (s.size() * std::size_t(n) > 100000000)
        return sqlite3_result_error_toobig(ctx);
    std::string r;
    r.reserve(s.size() * std::size_t(n));
    for (std::int64_t i = 0; i < n; ++i)
        r += s;
    DevuelveTexto(ctx, r);
}

void FnMayusculas(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    Puntos p = PuntosDe(argv[0]);
    for (auto& c : p)
        c = Mayuscula(c);
    DevuelveTexto(ctx, Codifica(p));
}

void FnMinusculas(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    Puntos p = PuntosDe(argv[0]);
    for (auto& c : p)
        c = Minuscula(c);
    DevuelveTexto(ctx, Codifica(p));
}

// REPLACE finds its pattern ignoring case, as under the database's collation.
void FnReplace(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    const Puntos s = PuntosDe(argv[0]), que = PuntosDe(argv[1]);
    const std::string por = Texto(argv[2]);
    if (que.empty())
        return DevuelveTexto(ctx, Texto(argv[0]));
    std::string r;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = 0;
        while (j < que.size() && i + j < s.size() && Minuscula(s[i + j]) == Minuscula(que[j]))
            ++j;
        if (j == que.size()) {
            r += por;
            i += j;
        } else {
            Codifica(s[i++], r);
        }
    }
    DevuelveTexto(ctx, r);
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

std::string FormateaFecha(const FechaHora& f, int estilo, bool& valido)
{
    static const char* const meses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                        "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    char b[64];
    const int a4 = f.anio, a2 = f.anio % 100;
    const bool siglo = estilo >= 100;
    const int a = siglo ? a4 : a2;
    const char* fa = siglo ? "%04d" : "%02d";
    valido = true;
    std::string fmt;
    switch (estilo % 100) {
    case 1: fmt = std::string("%02d/%02d/") + fa; std::snprintf(b, sizeof b, fmt.c_str(), f.mes, f.dia, a); break;
    case 2: fmt = std::string(fa) + ".%02d.%02d"; std::snprintf(b, sizeof b, fmt.c_str(), a, f.mes, f.dia); break;
    case 3: fmt = std::string("%02d/%02d/") + fa; std::snprintf(b, sizeof b, fmt.c_str(), f.dia, f.mes, a); break;
    case 4: fmt = std::string("%02d.%02d.") + fa; std::snprintf(b, sizeof b, fmt.c_str(), f.dia, f.mes, a); break;
    case 5: fmt = std::string("%02d-%02d-") + fa; std::snprintf(b, sizeof b, fmt.c_str(), f.dia, f.mes, a); break;
    case 8: std::snprintf(b, sizeof b, "%02d:%02d:%02d", f.hora, f.minuto, f.segundo); break;
    case 10: fmt = std::string("%02d-%02d-") + fa; std::snprintf(b, sizeof b, fmt.c_str(), f.mes, f.dia, a); break;
    case 11: fmt = std::string(fa) + "/%02d/%02d"; std::snprintf(b, sizeof b, fmt.c_str(), a, f.mes, f.dia); break;
    case 12: fmt = std::string(fa) + "%02d%02d"; std::snprintf(b, sizeof b, fmt.c_str(), a, f.mes, f.dia); break;
    case 14: std::snprintf(b, sizeof b, "%02d:%02d:%02d:%03d", f.hora, f.minuto, f.segundo, f.milis); break;
    case 20: std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", a4, f.mes, f.dia, f.hora, f.minuto, f.segundo); break;
    case 21:
    case 25:
        std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d.%03d", a4, f.mes, f.dia, f.hora, f.minuto, f.segundo, f.milis);
        break;
    case 23: std::snprintf(b, sizeof b, "%04d-%02d-%02d", a4, f.mes, f.dia); break;
    case 26:
        if (f.milis)
            std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", a4, f.mes, f.dia, f.hora, f.minuto, f.segundo, f.milis);
        else
            std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", a4, f.mes, f.dia, f.hora, f.minuto, f.segundo);
        break;
    case 0: {
        const int h12 = f.hora % 12 == 0 ? 12 : f.hora % 12;
        std::snprintf(b, sizeof b, "%s %2d %04d %2d:%02d%s", meses[f.mes - 1], f.dia, a4, h12, f.minuto, f.hora < 12 ? "AM" : "PM");
        break;
    }
    default: valido = false; return {};
    }
    if (estilo == 26 || estilo > 199 || estilo < 0)
        valido = false;
    return b;
}

// Reads a text as a date in the layout of a CONVERT style.
bool LeeFechaConEstilo(const std::string& s, int estilo, FechaHora& f)
{
    const std::string t = Recortado(s);
    switch (estilo % 100) {
    case 1:
    case 10: {  // month first
        std::string invertido;
        const std::size_t p1 = t.find_first_of("/-.");
        const std::size_t p2 = p1 == std::string::npos ? p1 : t.find_first_of("/-.", p1 + 1);
        if (p2 == std::string::npos)
            return false;
        invertido = t.substr(p1 + 1, p2 - p1 - 1) + t[p1] + t.substr(0, p1) + t.substr(p2);
        return LeeFechaHora(invertido, f);
    }
    default:
        return LeeFechaHora(t, f);
    }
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

// ---------------------------------------------------------------- LIKE

// SQL Server's LIKE: % and _, [abc], [a-f], [^x], an optional escape
// character, letter case folded as the collation does.
struct Elemento {
    enum { Literal, Uno, Varios, Clase } tipo;
    std::uint32_t c = 0;
    bool negada = false;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rangos;
    bool Acepta(std::uint32_t x) const
    {
        switch (tipo) {
        case Literal: return x == c;
        case Uno: return true;
        case Clase: {
            bool dentro = false;
            for (const auto& r : rangos)
                if (x >= r.first && x <= r.second)
                    dentro = true;
            return dentro != negada;
        }
        default: return false;
        }
    }
};

std::vector<Elemento> CompilaPatron(const Puntos& p, std::uint32_t escape, bool hayEscape)
{
    std::vector<Elemento> r;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::uint32_t c = Minuscula(p[i]);
        Elemento e{Elemento::Literal, 0, false, {}};
        if (hayEscape && p[i] == escape && i + 1 < p.size()) {
            e.c = Minuscula(p[++i]);
        } else if (c == '%') {
            e.tipo = Elemento::Varios;
        } else if (c == '_') {
            e.tipo = Elemento::Uno;
        } else if (c == '[') {
            std::size_t j = i + 1;
            Elemento clase{Elemento::Clase, 0, false, {}};
            if (j < p.size() && p[j] == '^') {
                clase.negada = true;
                ++j;
            }
            bool cerrada = false;
            bool primero = true;
            for (; j < p.size(); ++j) {
                if (p[j] == ']' && !primero) {
                    cerrada = true;
                    break;
                }
                primero = false;
                const std::uint32_t a = Minuscula(p[j]);
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    clase.rangos.push_back({a, Minuscula(p[j + 2])});
                    j += 2;
                } else {
                    clase.rangos.push_back({a, a});
                }
            }
            if (cerrada) {
                r.push_back(clase);
                i = j;
                continue;
            }
            e.c = c;
        } else {
            e.c = c;
        }
        r.push_back(e);
    }
    return r;
}

bool Coincide(const std::vector<Elemento>& patron, const Puntos& texto)
{
    std::size_t pi = 0, ti = 0, estrella = std::string::npos, marca = 0;
    while (ti < texto.size()) {
        if (pi < patron.size() && patron[pi].tipo == Elemento::Varios) {
            estrella = pi++;
            marca = ti;
        } else if (pi < patron.size() && patron[pi].Acepta(Minuscula(texto[ti]))) {
            ++pi;
            ++ti;
        } else if (estrella != std::string::npos) {
            pi = estrella + 1;
            ti = ++marca;
        } else {
            return false;
        }
    }
    while (pi < patron.size() && patron[pi].tipo == Elemento::Varios)
        ++pi;
    return pi == patron.size();
}

void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    std::uint32_t escape = 0;
    bool hayEscape = false;
    if (argc > 2) {
        const Puntos e = PuntosDe(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "The invalid escape character was specified in a LIKE predicate.", -1);
        escape = e[0];
        hayEscape = true;
    }
    sqlite3_result_int(ctx, Coincide(CompilaPatron(PuntosDe(argv[0]), escape, hayEscape), PuntosDe(argv[1])));
}

struct Funcion {
    const char* nombre;
    int argumentos;
    bool determinista;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
};

const Funcion kFunciones[] = {
    {"sqlsrv_getdate", 0, false, FnGetDate},
    {"sqlsrv_dateadd", 3, true, FnDateAdd},
    {"sqlsrv_datediff", 3, true, FnDateDiff},
    {"sqlsrv_datepart", 2, true, FnDatePart},
    {"sqlsrv_fecha", 1, true, FnFecha},
    {"fn_solo_fecha", 1, true, FnSoloFecha},
    {"sqlsrv_len", 1, true, FnLen},
    {"sqlsrv_charindex", 2, true, FnCharIndex},
    {"sqlsrv_charindex", 3, true, FnCharIndex},
    {"sqlsrv_left", 2, true, FnLeft},
    {"sqlsrv_right", 2, true, FnRight},
    {"sqlsrv_substring", 3, true, FnSubstring},
    {"sqlsrv_replicate", 2, true, FnReplicate},
    {"sqlsrv_upper", 1, true, FnMayusculas},
    {"sqlsrv_lower", 1, true, FnMinusculas},
    {"sqlsrv_replace", 3, true, FnReplace},
    {"sqlsrv_round", 2, true, FnRound},
    {"sqlsrv_round", 3, true, FnRound},
    {"sqlsrv_ceiling", 1, true, FnCeiling},
    {"sqlsrv_floor", 1, true, FnFloor},
    {"sqlsrv_str", 1, true, FnStr},
    {"sqlsrv_str", 2, true, FnStr},
    {"sqlsrv_str", 3, true, FnStr},
    {"sqlsrv_isnumeric", 1, true, FnIsNumeric},
    {"sqlsrv_newid", 0, false, FnNewId},
    {"sqlsrv_plus", 2, true, FnPlus},
    {"sqlsrv_minus", 2, true, FnMinus},
    {"sqlsrv_convert", 2, true, FnConvert},
    {"sqlsrv_convert", 3, true, FnConvert},
    {"like", 2, true, FnLike},
    {"like", 3, true, FnLike},
};

}  // namespace

int RegistraFunciones(sqlite3* db)
{
    int rc = sqlite3_create_collation(db, "SQLSRV", SQLITE_UTF8, nullptr, CollationSqlsrv);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation(db, "SQLSRV_FECHA", SQLITE_UTF8, nullptr, CollationFecha);
    for (const Funcion& f : kFunciones) {
        if (rc != SQLITE_OK)
            break;
        const int banderas = SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.determinista ? SQLITE_DETERMINISTIC : 0);
        rc = sqlite3_create_function(db, f.nombre, f.argumentos, banderas, nullptr, f.f, nullptr, nullptr);
    }
    return rc;
}

}  // namespace sqlsrv

#ifdef REPARTO_SQLSRV_EXTENSION
extern "C" int sqlite3_repartosqlsrv_init(sqlite3* db, char** mensajeError, const sqlite3_api_routines* api)
{
    SQLITE_EXTENSION_INIT2(api);
    (void)mensajeError;
    return sqlsrv::RegistraFunciones(db);
}
#endif
