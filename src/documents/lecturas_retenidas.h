#pragma once
// Master data that a document's load and its stock posting read again and
// again: an article's columns for each of its lines, the document type's
// row, the brand's name. While a LecturasRetenidas lives,
// each distinct lookup is read from the database once and then answered
// from memory; the kept answers are dropped when the last one ends, so a
// value changed after the routine is read afresh. Outside one, every call
// reads the database as before.
//
// Only for data the routines inside the scope do not write (the numbering
// counters of V_TA_CPTE, say, are always read through the database).

#include "platform/vb/variant.h"

#include <QString>

class LecturasRetenidas {
public:
    LecturasRetenidas();
    ~LecturasRetenidas();
    LecturasRetenidas(const LecturasRetenidas&) = delete;
    LecturasRetenidas& operator=(const LecturasRetenidas&) = delete;

    // A scope is alive.
    static bool Activas();
};

namespace cptes {

// gDB->DatosTabla, kept while a LecturasRetenidas lives.
vb::Variant DatosTablaRetenido(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                               const QString& Campo, const vb::Variant& Tipodato = 8, const QString& Condicion = {},
                               bool UsaTrim = true, bool IgnoraError = false);

} // namespace cptes
