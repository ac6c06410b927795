#pragma once
// The one reading of a setting that holds a number (a row of the settings
// table, a key of tb417mw.ini), where it is read. The number is read as
// the suite's programs read that setting, and is used only within the
// values the setting can take: outside them, or beyond any number, the
// setting reads as its fallback (mostly what it reads as when missing), or
// as the nearest end where the setting says so. So a caller never gets a
// number its type cannot hold, nor one that sends it round a loop for
// hours or asks for gigabytes.

#include "platform/vb/moneda.h"

#include <QString>

namespace vb {

enum class LecturaAjuste {
    // Val: the number at the start of the text (blanks passed over); a
    // text that starts with none reads 0.
    Inicial,
    // As clsFunciones reads a value: the whole trimmed text is a number in
    // the workstation's form (IsNumeric), or it reads 0.
    Completa,
};

struct RangoAjuste {
    double minimo;
    double maximo;
    // What the setting reads as outside [minimo, maximo].
    double reserva;
    // A number past an end reads as that end instead (a text that holds
    // no number still reads the fallback).
    bool alExtremo = false;
    LecturaAjuste lectura = LecturaAjuste::Inicial;
};

// An amount of any size an amount holds (a rate, a discount): read as
// clsFunciones reads it; one beyond that reads 0, as a missing setting.
inline constexpr RangoAjuste kAjusteImporte{-922337203685477.0, 922337203685477.0, 0, false, LecturaAjuste::Completa};

// The setting's number, within its range.
double NumeroDeAjuste(const QString& texto, const RangoAjuste& rango);
// The same as a whole number, rounded first as VB rounds (halves to even).
qint64 EnteroDeAjuste(const QString& texto, const RangoAjuste& rango);
// The same as an amount (four decimals, read as clsFunciones' ValorMoneda:
// always LecturaAjuste::Completa).
Moneda ImporteDeAjuste(const QString& texto, const RangoAjuste& rango);

} // namespace vb
