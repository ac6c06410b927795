#pragma once
// The JSON reader: turns a JSON text (a service's answer, a script) into a
// tree of keyed maps, lists and plain values. It is lenient: texts and keys
// in apostrophes, bare keys, missing commas, line and block comments and
// parentheses around the document are accepted. It never raises: each
// problem adds one line to gErrorJSON, and the reading goes on or ends with
// the tree built so far.

#include "articles/valor_json.h"

#include <QString>

// The problems of the last reading, one line each ending in CR LF, or
// "Invalid JSON" alone (no line end) when there was no document.
extern QString gErrorJSON;

// The root map or list; the empty value when the text starts with neither
// "{" nor "[" (after blanks and comments).
ValorJSON ParsearJSON(const QString& texto);
QString ObtieneErrorJSON();

// Deeper nesting than this ends the reading with one line.
inline constexpr int kProfundidadMaximaJSON = 500;

// The readers behind ParsearJSON. Each starts at the 1-based position and
// leaves it just behind what it consumed.
void SaltarBlancosJSON(const QString& texto, qsizetype& posicion);
ValorJSON ParsearValorJSON(const QString& texto, qsizetype& posicion);
ValorJSON ParsearObjetoJSON(const QString& texto, qsizetype& posicion);
ValorJSON ParsearArrayJSON(const QString& texto, qsizetype& posicion);
QString ParsearTextoJSON(const QString& texto, qsizetype& posicion);
ValorJSON ParsearNumeroJSON(const QString& texto, qsizetype& posicion);
bool ParsearBooleanoJSON(const QString& texto, qsizetype& posicion);
ValorJSON ParsearNuloJSON(const QString& texto, qsizetype& posicion);
QString ParsearClaveJSON(const QString& texto, qsizetype& posicion);

// A number's text read with "." as the decimal point whatever the locale:
// sign, digits, optional fraction and exponent. Error 13 for a malformed
// text, 6 beyond the 96-bit decimal range; more than 28 decimals are
// rounded (halves to even).
vb::Decimal DecimalDesdeTextoJSON(const QString& texto);
