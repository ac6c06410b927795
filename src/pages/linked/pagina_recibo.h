#pragma once
// The receipt page: a collection or payment with its payment means, the
// documents it settles, its total in words, discounts and retentions, its
// history and business unit, and the link to its accounting entry.

#include <QString>

class clsDivaZere_HTM;

// Writes the receipt TC Sucursal Numero Letra into the file Ruta (replaced):
// the header from the sales documents (EsVenta) or the purchase ones. The
// settled documents are purchase ones when EsVenta is false or the receipt
// is a payment (PG, OPG, PGFP). Errors of its steps go to the error dialog
// as "Generar": retry repeats the step, continue goes on, any other answer
// ends the page where it stands.
void GenerarRecibo(const clsDivaZere_HTM& kit, const QString& Ruta, const QString& TC, const QString& Sucursal,
                   const QString& Numero, const QString& Letra, bool EsVenta);
