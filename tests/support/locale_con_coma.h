#pragma once
// The users' locale inside a test: es_AR.UTF-8, under which the C library
// reads and writes numbers with a "," decimal sign. The machine's own copy
// when it has one, else the one the build makes with localedef
// (REPARTO_LOCALES_DIR, reached through LOCPATH). Set for the whole process
// (every category, LC_NUMERIC too, as a program that skipped its start-up
// would have it) and put back as it was at the end.

#include <QByteArray>
#include <QtGlobal>
#include <clocale>
#include <string>

class LocaleConComa {
public:
    LocaleConComa()
    {
        if (const char* actual = std::setlocale(LC_ALL, nullptr))
            previo_ = actual;
        activo_ = Pone();
        if (!activo_) {
            const bool habia = qEnvironmentVariableIsSet("LOCPATH");
            const QByteArray antes = qgetenv("LOCPATH");
            qputenv("LOCPATH", REPARTO_LOCALES_DIR);
            activo_ = Pone();
            if (habia)
                qputenv("LOCPATH", antes);
            else
                qunsetenv("LOCPATH");
        }
    }
    ~LocaleConComa() { std::setlocale(LC_ALL, previo_.c_str()); }
    LocaleConComa(const LocaleConComa&) = delete;
    LocaleConComa& operator=(const LocaleConComa&) = delete;

    bool activo() const { return activo_; }
    static const char* motivo()
    {
        return "es_AR.UTF-8 is neither on this machine nor in " REPARTO_LOCALES_DIR
               " (the build makes it with localedef, from Debian's package locales)";
    }

private:
    // The locale set, and its decimal sign the comma.
    static bool Pone()
    {
        if (!std::setlocale(LC_ALL, "es_AR.UTF-8"))
            return false;
        const std::lconv* l = std::localeconv();
        return l && l->decimal_point && std::string(l->decimal_point) == ",";
    }

    std::string previo_ = "C";
    bool activo_ = false;
};

// In a fixture's SetUp or a test's body: the users' locale until the test
// ends, or the test skipped, saying why, where it cannot be had.
#define CON_LOCALE_CON_COMA(variable)                                 \
    variable.emplace();                                               \
    if (!variable->activo())                                          \
    GTEST_SKIP() << LocaleConComa::motivo()
