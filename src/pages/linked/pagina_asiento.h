#pragma once
// The accounting-entry page of a document: the entry's header, its lines
// with debits and credits and their totals, its history and business unit.

#include <QString>

class clsDivaZere_HTM;

// Writes the entry of the document iTc iSucursal iNumero iLetra into the
// file Ruta (replaced). With iCuenta, the entry of the first line that
// carries that account (the page ends after the title when none does);
// without it, every line and action of the document. Errors of its steps go
// to the error dialog as "Generar": retry repeats the step, continue goes on,
// any other answer ends the page where it stands.
void GenerarAsiento(const clsDivaZere_HTM& kit, const QString& Ruta, const QString& iTc, const QString& iSucursal,
                    const QString& iNumero, const QString& iLetra, const QString& iCuenta);
