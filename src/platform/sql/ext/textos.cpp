// Texts: UTF-8 code points, case folding, and the text functions (LEN,
// CHARINDEX, LEFT, RIGHT, SUBSTRING, REPLICATE, UPPER, LOWER, REPLACE, LIKE).

#include "interno.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

namespace sqlsrv::funciones {

using Puntos = std::vector<std::uint32_t>;

// Decodes UTF-8; a malformed byte stands for itself (Latin-1).
std::uint32_t Siguiente(const unsigned char*& p, const unsigned char* fin)
{
    const unsigned char c = *p++;
    // ASCII bytes stand for themselves; the lead byte's high bits then tell how many continuation
    // bytes follow. A stray continuation byte (0x80 to 0xBF) gives 0 and is returned as it is.
    if (c < 0x80)
        return c;
    int resto = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut short by the end of the text yields its lead byte alone, so the loop below
    // cannot read past `fin`.
    if (resto == 0 || fin - p < resto)
        return c;
    // The mask keeps the lead byte's payload: 5 bits for one continuation byte, 4 for two, 3 for
    // three. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t v = c & (0x3F >> resto);
    for (int i = 0; i < resto; ++i) {
        // `p` has moved only past the lead byte here, so after a bad sequence the next call starts
        // at the byte that follows it and no input is lost.
        if ((p[i] & 0xC0) != 0x80)
            return c;
        v = (v << 6) | (p[i] & 0x3F);
    }
    p += resto;
    return v;
}

// Positions and lengths in the text functions count these code points, not bytes. There are never
// more points than bytes, so reserving `n` is enough.
Puntos Decodifica(const unsigned char* s, std::size_t n)
{
    Puntos r;
    r.reserve(n);
    const unsigned char* fin = s + n;
    while (s < fin)
        r.push_back(Siguiente(s, fin));
    return r;
}

// Appends one code point in the shortest UTF-8 form. A malformed byte that Siguiente passed
// through as Latin-1 comes out as valid UTF-8: a lone E9 is written as C3 A9.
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

// Encodes the points in [desde, hasta), counted from 0. `hasta` is clamped to the size, so callers
// may pass a length longer than the text; a `desde` at or past `hasta` gives an empty text.
std::string Codifica(const Puntos& p, std::size_t desde, std::size_t hasta)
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
    // In Latin-1 the two cases lie 32 apart. 0xD7, the multiplication sign, sits among the
    // capitals and must not be folded.
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    // These Windows-1252 letters have Unicode points outside Latin-1, where the distance of 32
    // does not hold, so each pair is listed.
    switch (c) {
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    case 0x178: return 0xFF;
    default: return c;
    }
}

// The inverse of Minuscula, with the division sign 0xF7 left out. One point always maps to one
// point, so a text keeps its length; a sharp s (0xDF) stays as it is.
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

// Works on bytes: in UTF-8 a 0x20 byte is never part of a longer sequence, so cutting before
// decoding cannot split a character.
std::size_t SinBlancosFinales(const unsigned char* s, std::size_t n)
{
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

// ---------------------------------------------------------------- values

std::string Texto(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    // The text is asked for before its byte count, because the first call may convert the value
    // and the count must describe the converted form. Building from the count keeps embedded zero
    // bytes.
    return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(sqlite3_value_bytes(v))) : std::string();
}

Puntos PuntosDe(sqlite3_value* v)
{
    const unsigned char* t = sqlite3_value_text(v);
    return t ? Decodifica(t, std::size_t(sqlite3_value_bytes(v))) : Puntos();
}

// Lets a function return NULL as soon as one of its first `argc` arguments is NULL, before any of
// them is read.
bool AlgunoNulo(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void DevuelveTexto(sqlite3_context* ctx, const std::string& s)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy; callers pass temporaries that are gone
    // after the call.
    sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

// Only spaces and tabs are cut, at both ends. In a text made of nothing else `i` reaches `j` and
// the result is empty.
std::string Recortado(const std::string& s)
{
    std::size_t i = 0, j = s.size();
    while (i < j && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    while (j > i && (s[j - 1] == ' ' || s[j - 1] == '\t'))
        --j;
    return s.substr(i, j - i);
}

// Folds ASCII letters only, byte by byte, which leaves multibyte UTF-8 untouched. It serves for
// type names; data goes through Minuscula.
std::string Minusculas(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return s;
}


// ---------------------------------------------------------------- functions

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const unsigned char* t = sqlite3_value_text(argv[0]);
    // Trailing spaces do not count, so 'ab  ' has length 2. What remains is counted in code
    // points, unlike FnLargoSqlsrv, where a character past U+FFFF counts as two.
    const std::size_t n = SinBlancosFinales(t, std::size_t(sqlite3_value_bytes(argv[0])));
    sqlite3_result_int64(ctx, std::int64_t(Decodifica(t, n).size()));
}

// The UTF-16 units of a text: a character past U+FFFF takes two.
std::int64_t UnidadesUtf16(const Puntos& p)
{
    std::int64_t n = 0;
    for (const std::uint32_t c : p)
        n += c > 0xFFFF ? 2 : 1;
    return n;
}

// The length a text column's limit counts: UTF-16 units for nvarchar(n) and
// nchar(n), which SQL Server sizes in byte pairs; the same for varchar(n)
// and char(n), whose single-byte code page keeps one byte a character and
// a "?" for each unit of a character it lacks.
void FnLargoSqlsrv(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, UnidadesUtf16(PuntosDe(argv[0])));
}

// Position of the first match, case folded as the collation does; 0 when none.
std::int64_t Busca(const Puntos& en, const Puntos& que, std::size_t desde)
{
    // An empty pattern is never found. The loop's bound keeps `en[i + j]` inside the text, and a
    // start past the last possible place skips the loop and gives 0.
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
    // The start counts from 1 and anything lower is taken as 1; Busca wants it from 0. The pattern
    // is the first SQL argument and the text the second, the reverse of Busca's order.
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
    // A length past the end returns the whole text, since Codifica clamps it.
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
    // The count is compared first, because the subtraction is unsigned and would wrap for a count
    // above the size. For 'abcde' and 2 the start is 3, giving 'de'.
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
    // The end is worked out from the start as given, before that is raised to 1, so places before
    // the text use up length: for 'abcdef', 0 and 3 the range [0, 3) becomes [1, 3), which is
    // 'ab'.
    std::int64_t desde = inicio, hasta = inicio + largo;  // [desde, hasta), counted from 1
    if (desde < 1)
        desde = 1;
    // The end is exclusive and counted from 1, so its highest value is the size plus one.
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
    // A negative count gives NULL, not an error; a zero count gives an empty text.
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
    // Case is changed on code points so that accented letters follow too; a point Mayuscula does
    // not know passes unchanged.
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
    // The replacement is only copied, never compared, so it stays as bytes and is not decoded.
    const std::string por = Texto(argv[2]);
    // An empty pattern would match everywhere with `j` at 0, and the loop below would never
    // advance.
    if (que.empty())
        return DevuelveTexto(ctx, Texto(argv[0]));
    std::string r;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = 0;
        while (j < que.size() && i + j < s.size() && Minuscula(s[i + j]) == Minuscula(que[j]))
            ++j;
        if (j == que.size()) {
            // The search goes on after the matched text, so matches do not overlap and the
            // replacement is not searched again: 'aaa' with 'aa' replaced by 'b' gives 'ba'.
            r += por;
            i += j;
        } else {
            Codifica(s[i++], r);
        }
    }
    DevuelveTexto(ctx, r);
}

// ---------------------------------------------------------------- LIKE

// SQL Server's LIKE: % and _, [abc], [a-f], [^x], an optional escape
// character, letter case folded as the collation does.
struct Elemento {
    // One step of a compiled pattern: a given character, any one character (_), any run of them
    // (%), or a bracketed set.
    enum { Literal, Uno, Varios, Clase } tipo;
    std::uint32_t c = 0;
    bool negada = false;
    // Inclusive ranges of folded points; a single character is a range with equal ends.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> rangos;
    bool Acepta(std::uint32_t x) const
    {
        // `x` must arrive folded by Minuscula, as CompilaPatron folds what it stores. Varios
        // accepts nothing here because Coincide deals with it before asking.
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

// Turns the pattern into elements, folding each character once so that matching has only to fold
// the text.
std::vector<Elemento> CompilaPatron(const Puntos& p, std::uint32_t escape, bool hayEscape)
{
    std::vector<Elemento> r;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const std::uint32_t c = Minuscula(p[i]);
        Elemento e{Elemento::Literal, 0, false, {}};
        // The escape is compared unfolded, so its case matters. The character after it becomes a
        // literal even if it is %, _ or [. An escape that ends the pattern has nothing to protect
        // and is read as an ordinary character.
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
                // A ']' right after '[' or '[^' belongs to the set and does not close it, so
                // '[]a]' accepts ']' or 'a'.
                if (p[j] == ']' && !primero) {
                    cerrada = true;
                    break;
                }
                primero = false;
                const std::uint32_t a = Minuscula(p[j]);
                // A hyphen makes a range only between two characters of the set. '[a-f]' stores a
                // to f and skips both; in '[a-]' the hyphen is followed by the closing bracket and
                // counts as itself.
                if (j + 2 < p.size() && p[j + 1] == '-' && p[j + 2] != ']') {
                    clase.rangos.push_back({a, Minuscula(p[j + 2])});
                    j += 2;
                } else {
                    clase.rangos.push_back({a, a});
                }
            }
            // The set is kept only if its bracket closes; `i` then moves to the ']' and the loop
            // steps past it. Otherwise '[' is a literal and `i` has not moved, so '[ab' matches
            // the text '[ab'.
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

// Matches the whole text without recursion. Each % first takes nothing; on a mismatch the latest %
// takes one character more and matching resumes after it. Going back to the latest % is enough,
// since giving an earlier one more text could only leave less for the rest.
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
            // With '%ab' on 'aab', the second 'a' fails against 'b'; `marca` goes from 0 to 1, the
            // pattern returns to its 'a', and the rest matches.
            pi = estrella + 1;
            ti = ++marca;
        } else {
            return false;
        }
    }
    // The text is used up; any % still left can match nothing, but any other element means
    // failure.
    while (pi < patron.size() && patron[pi].tipo == Elemento::Varios)
        ++pi;
    return pi == patron.size();
}

// The compiled pattern with the escape it was compiled under. SQLite ties the saved data to the
// pattern argument alone, so a change of escape has to be detected from these fields.
struct PatronCompilado {
    std::vector<Elemento> elementos;
    std::uint32_t escape;
    bool hayEscape;
};

// SQLite calls this when it drops the saved pattern, which it owns from sqlite3_set_auxdata on.
void LiberaPatron(void* p) { delete static_cast<PatronCompilado*>(p); }

void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AlgunoNulo(argc, argv))
        return sqlite3_result_null(ctx);
    std::uint32_t escape = 0;
    bool hayEscape = false;
    if (argc > 2) {
        const Puntos e = PuntosDe(argv[2]);
        // The escape must be exactly one code point; an empty text is an error too.
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "The invalid escape character was specified in a LIKE predicate.", -1);
        escape = e[0];
        hayEscape = true;
    }
    // The pattern is compiled once per statement: SQLite keeps it beside a
    // constant argument from row to row (and drops it when the argument changes).
    auto* guardado = static_cast<PatronCompilado*>(sqlite3_get_auxdata(ctx, 0));
    // Owns a freshly compiled pattern until it is handed to SQLite, so it is freed if anything
    // throws before that.
    std::unique_ptr<PatronCompilado> nuevo;
    if (!guardado || guardado->escape != escape || guardado->hayEscape != hayEscape) {
        nuevo = std::make_unique<PatronCompilado>(PatronCompilado{CompilaPatron(PuntosDe(argv[0]), escape, hayEscape), escape, hayEscape});
        guardado = nuevo.get();
    }
    const std::vector<Elemento>& patron = guardado->elementos;
    // The trailing blanks of the value matched do not count, as SQL Server
    // compares texts ('abc ' LIKE 'abc').
    Puntos texto = PuntosDe(argv[1]);
    bool coincide = Coincide(patron, texto);
    // The text is tried whole first, so a pattern can match its blanks: 'abc ' fits 'abc_' only
    // with the blank in place. Only after a failure are the trailing blanks removed and the match
    // repeated.
    if (!coincide && !texto.empty() && texto.back() == ' ') {
        while (!texto.empty() && texto.back() == ' ')
            texto.pop_back();
        coincide = Coincide(patron, texto);
    }
    sqlite3_result_int(ctx, coincide);
    // Handed over last, because SQLite may discard the data during this very call and `patron`
    // refers to it.
    if (nuevo)
        sqlite3_set_auxdata(ctx, 0, nuevo.release(), LiberaPatron);
}

// DATALENGTH(value, declared type): the bytes SQL Server keeps for it, two a
// UTF-16 unit for the n-types, one a character for the others; numbers and
// dates by their type's size (an integer of unknown type as an int).
void FnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tv = sqlite3_value_type(argv[0]);
    if (tv == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // The type's name is cut at its parenthesis, then trimmed and lowered, so 'NVARCHAR (50)'
    // becomes 'nvarchar'. Without a parenthesis the whole text is kept.
    const std::string tipo = Minusculas(Recortado(Texto(argv[1]).substr(0, Texto(argv[1]).find('('))));
    static const std::pair<const char*, int> tamanos[] = {
        {"bit", 1},      {"tinyint", 1}, {"smallint", 2}, {"int", 4},      {"bigint", 8},   {"money", 8},
        {"smallmoney", 4}, {"float", 8}, {"real", 4},     {"datetime", 8}, {"smalldatetime", 4}, {"date", 3}};
    // The declared type decides before the stored value is looked at, so a money value held as
    // text still counts 8.
    for (const auto& t : tamanos)
        if (tipo == t.first)
            return sqlite3_result_int(ctx, t.second);
    if (tipo == "decimal" || tipo == "numeric")
        return sqlite3_result_int(ctx, 9);
    if (tv == SQLITE_INTEGER && tipo.empty())
        return sqlite3_result_int(ctx, 4);
    if (tv == SQLITE_FLOAT && tipo.empty())
        return sqlite3_result_int(ctx, 8);
    const std::int64_t unidades = UnidadesUtf16(PuntosDe(argv[0]));
    // 'numeric' has already returned above, so an initial 'n' here marks the types of two bytes a
    // unit: 'abc' counts 6 as nvarchar and 3 as varchar or with no type.
    sqlite3_result_int64(ctx, !tipo.empty() && tipo[0] == 'n' ? 2 * unidades : unidades);
}

}  // namespace sqlsrv::funciones
