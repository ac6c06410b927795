#pragma once
// Fixed-width number text for the tax authority's invoice QR data, and the
// authority's type codes for a document and an identity document.

#include <QString>
#include "platform/vb/variant.h"

// The number written in `Numero` (the text form of a value under the
// workstation's settings) as digits with an implied decimal point: the
// integer part rounded (halves away from zero) and padded with zeros to at
// least `Enteros` digits, "-" in front when negative, then exactly
// `Decimales` decimal digits, padded with zeros or cut (never rounded).
// A text without the workstation's decimal separator is read whole as a
// number with "." as its point, and gets zero decimals.
QString FmtNumeroAS400(QString Numero, int Enteros, int Decimales);

// The authority's code of a document type and letter; 0 for every input.
int TipoCpteAFIP(const QString& TC, const QString& Letra, const vb::Variant& EsCreditoElectronico);
// The authority's code of the buyer's identity-document type; 0 for every input.
qint16 TipoDocAFIP(const QString& TipoDocumento);
