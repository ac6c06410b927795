#pragma once
// Helpers shared by the numbering's source files.

#include "platform/ado/recordset.h"
#include "platform/errors/rutina.h"
#include "platform/vb/variant.h"

#include <QString>

namespace numeracion {

// A routine whose errors go to gDB's error dialog under `nombre`.
errores::Rutina RutinaConDialogo(const QString& nombre);

// A field of the current row; Null when missing.
vb::Variant Campo(const ado::Recordset& rs, const QString& nombre);
// A field read as a number; Null and empty read 0.
double Numero(const ado::Recordset& rs, const QString& nombre);
// A Boolean value; Empty and Null read false.
bool Booleano(const vb::Variant& valor);
// The text as a number for SQL (decimal point, no quotes).
QString NumeroSQL(const vb::Variant& valor);
// The number formatted with the zeros of `patron` ("0000", "00000000").
QString ConCeros(double valor, const QString& patron);
// The type code compared as the Parts do: trimmed, any case.
bool EsTipo(const QString& TC, const char* tipo);
// The highest number of the accounting-entry lines of a type, branch and letter.
QString ConsultaMayorAsiento(const QString& TC, const QString& Sucursal, const QString& Letra);
// The column ULTIMO of the first row plus 1, in 8 digits; "00000001" with
// no row or a Null.
QString SiguienteDelMayor(const ado::Recordset& rs);
// Whether the type's first book row says it is external.
bool EsTipoExterno(const QString& TC);

// Tells that every book of the type is used up, unless the program is the
// stock module's or a save tells it itself (SinAvisoDeTalonariosAgotados).
void AvisaTalonariosAgotados(const QString& TC);
// Why the books of the type give the branch and letter no number, in the
// operator's words: no book at all, none with the letter, none of the
// branch, or every one used up (its numbers all stored count as used up).
QString MotivoSinNumeroLibre(const QString& TC, const QString& Sucursal, const QString& Letra);

} // namespace numeracion
