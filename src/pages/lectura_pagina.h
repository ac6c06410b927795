#pragma once
// The read-only, forward-only queries of the page builders on the main
// connection, and the text of a field as a page shows it.

#include "data/db_dll.h"
#include "platform/vexanor/cls_funciones.h"

#include <QString>

inline void AbreLectura(QString sql, ado::Recordset& rs)
{
    gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
}

// The field of the current row in the platform's default text form; Null
// reads empty.
inline QString TextoCampo(const ado::Recordset& rs, const QString& nombre)
{
    return gFunciones->ValorCampo(rs[nombre].Value()).toString();
}
