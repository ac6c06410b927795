#pragma once
// The trip key as the header's three boxes give it: the one reading of
// branch, number and letter that the save, the check of the number against
// its book and every key the window builds take, so that the key stored is
// always 4 digits, 8 digits and one letter of the books, or none at all.

#include <QString>
#include <optional>

namespace clave_viaje {

struct ClaveViaje {
    QString sucursal;  // 4 digits
    QString numero;    // 8 digits
    QString letra;     // one letter of the books, upper case
    QString Texto() const { return sucursal + numero + letra; }
};

// Which box a refused key comes from.
enum class Caja { Sucursal, Numero, Letra };

// The number box's text: a whole number of 1 to 99999999 read by the one
// reading of typed numbers, in its 8 digits; empty, with the box's message,
// when it is not one.
std::optional<QString> LeeNumero(const QString& Texto, QString& Mensaje);

// The branch box's text: a whole number of 0 to 9999 read by the one
// reading of typed numbers, in its 4 digits; empty, with the box's message,
// when it is not one.
std::optional<QString> LeeSucursal(const QString& Texto, QString& Mensaje);

// The letter box's text: one of the letters a document may carry, in any
// case and with blanks around it, in upper case; empty, with the box's
// message, when it is not one.
std::optional<QString> LeeLetra(const QString& Texto, QString& Mensaje);

// The three texts as typed (blanks around each are no part of it): the
// branch a whole number of 0 to 9999, the number as LeeNumero reads it, the
// letter one of the letters a document may carry, in any case. Empty, with
// the message of the first box that is not one (and that box in `Rechazada`),
// when any is not.
std::optional<ClaveViaje> Lee(const QString& Sucursal, const QString& Numero, const QString& Letra, QString& Mensaje,
                              Caja* Rechazada = nullptr);

} // namespace clave_viaje
