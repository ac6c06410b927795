#pragma once

// Numbers that go into a file, a statement, a protocol line or a library are
// read and written in one fixed form ("1234.5"), whatever the workstation's
// locale: the C library's own conversions (strtod, printf's %f and %g, and
// whatever a library does with them) follow LC_NUMERIC, which the toolkit
// sets from the environment ("," under es_AR.UTF-8). What the operator reads
// and types keeps the program's own Spanish form (vb::Locale).
//
// Header only: the SQLite extension (libreparto_sqlsrv.so) uses it too, and
// runs inside processes that never pass through our main.

#include <clocale>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace forma_fija {

// The "C" locale, made once for the process.
inline locale_t LocaleC()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// Text to number in the fixed form, as strtod and strtold would under "C".
inline double LeeReal(const char* texto, char** fin = nullptr)
{
    return strtod_l(texto, fin, LocaleC());
}

inline long double LeeRealLargo(const char* texto, char** fin = nullptr)
{
    return strtold_l(texto, fin, LocaleC());
}

// For its lifetime the calling thread converts numbers in the fixed form,
// whatever the process's locale says (uselocale: this thread only); its other
// categories (character set, collation...) stay as they were.
class EnFormaFija {
public:
    EnFormaFija()
    {
        const locale_t actual = uselocale(locale_t(0));
        const locale_t copia = duplocale(actual);
        propio_ = copia ? newlocale(LC_NUMERIC_MASK, "C", copia) : locale_t(0);
        if (!propio_ && copia)
            freelocale(copia);
        previo_ = uselocale(propio_ ? propio_ : LocaleC());
    }
    ~EnFormaFija()
    {
        uselocale(previo_);
        if (propio_)
            freelocale(propio_);
    }
    EnFormaFija(const EnFormaFija&) = delete;
    EnFormaFija& operator=(const EnFormaFija&) = delete;

private:
    locale_t previo_ = locale_t(0);
    locale_t propio_ = locale_t(0);
};

// snprintf in the fixed form.
__attribute__((format(printf, 3, 4))) inline int Escribe(char* destino, std::size_t largo, const char* formato, ...)
{
    const locale_t previo = uselocale(LocaleC());
    va_list args;
    va_start(args, formato);
    const int n = std::vsnprintf(destino, largo, formato, args);
    va_end(args);
    uselocale(previo);
    return n;
}

// Right after the application object is made (the toolkit has just handed
// the environment's locale to the C library): the process's numbers go back
// to the fixed form, for every library that converts them by itself.
inline void FijaFormaDelProceso()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace forma_fija
