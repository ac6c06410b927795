#pragma once
// Helpers shared by the source files of ClsCmnCptes.

#include "platform/ado/recordset.h"
#include "platform/vb/texto.h"
#include "platform/vexanor/cls_funciones.h"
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

// A field of the current row as the document code reads it: Null is empty.
inline vb::Variant Campo(const ado::Recordset& rs, const QString& nombre)
{
    return gFunciones->ValorCampo(rs.Fields(nombre).Value());
}

// The same, as text without leading and trailing blanks.
inline QString TextoCampo(const ado::Recordset& rs, const QString& nombre)
{
    return vb::Trim(Campo(rs, nombre).toString());
}

} // namespace cptes
