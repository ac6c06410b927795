#pragma once
// A money amount in Spanish words, as documents and receipts print it
// ("ciento cincuenta Pesos con 25/100").

#include <QString>
#include <optional>

// `Importe` is the amount as the workstation writes numbers (1500, 1500,5,
// -35,1). `Largo` above 0 fits the text to that width. `Moneda` goes between
// the words and the cents; left out, a single blank stands there. The cents
// word is accepted for the callers and changes nothing.
QString ImporteEnLetras(QString Importe, int Largo = 0, const std::optional<QString>& Moneda = std::nullopt,
                        const QString& Centavos = {});

// The words of a whole number written as text; "cero" below one.
QString NumeroEnLetras(const QString& Numero);
