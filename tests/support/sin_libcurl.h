#pragma once
// A machine without libcurl, for the life of the object: libcurl is looked
// for in a file that does not exist, then the real one is back.

#include "platform/curl/libcurl.h"

#include <QString>

class SinLibcurl {
public:
    static inline const QString kArchivo = QStringLiteral("libcurl-que-no-existe.so.4");

    SinLibcurl() { libcurl::EstableceBiblioteca(kArchivo); }
    ~SinLibcurl() { libcurl::EstableceBiblioteca({}); }
    SinLibcurl(const SinLibcurl&) = delete;
    SinLibcurl& operator=(const SinLibcurl&) = delete;
};
