#pragma once
// Helpers shared by the source files of ClsCmnCptes.

#include "startup/configuracion.h"

#include <QLatin1String>
#include <QString>

namespace cptes {

// A type code, setting or system compared as the document code does: any
// case, blanks as they stand.
inline bool Igual(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// A flag setting of group "DATOS": on when it reads "SI" in any case.
inline bool EsSi(const QString& clave)
{
    return Igual(Cfg(clave), "SI");
}

} // namespace cptes
