#pragma once
// The action log of the documents (V_MV_CPTEACCIONES): what happened to
// which document, when by the server's clock, by whom, where and from
// which program.

#include <QString>

// Writes one row. The kind of action is 'ER' with Error, else 'A' with
// Agregado, else 'M' with Modificado, else 'B'. An empty IdComplemento
// becomes "0", in the caller's variable too. Silent: a failure leaves no row
// and its entries in gDB's error list.
void RegistraAccionComprobante(const QString& TC, const QString& IdComprobante, QString& IdComplemento,
                               bool Agregado, bool Modificado, bool SinUso, const QString& Texto,
                               const QString& Cuenta, bool Error);
