#pragma once
// Printing or previewing one accounting entry of MV_ASIENTOS.

#include "platform/vb/variant.h"

#include <QString>

// Runs the entry report on gPrint: by document keys when `Periodo` is 0,
// else one entry of that period, month and entry number. `CentroCosto`
// picks the cost-centre report (over `Ticket80mm`). The month and the entry
// number must read as whole numbers: otherwise it raises error 13 and runs
// nothing. Errors reach the caller.
void ImprimeAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                    const QString& MesOperativo, const QString& NroAsiento, const vb::Variant& Periodo,
                    bool CentroCosto, bool Pantalla, bool Ticket80mm);
