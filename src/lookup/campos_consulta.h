#pragma once
// The column list of a lookup definition, as the entity search puts it into
// its SELECT.

#include <QString>

// From the first record of the definition file (gConsulta's
// gRutaMascaraConsultas) for `Tabla`: `Campos` becomes its columns joined by
// "," and `CampoBusqueda` the first of them. The article views qualify every
// column with their name ("V_MA_ARTICULOS.DESCRIPCION"); STK_MA_ARTICULOS
// without a record of its own before the article record borrows that one and
// adds ",Deposito,Stock,PuntoPedido" (",Deposito" when stock is not shown).
// No record: `Campos` as it came, "*" when it came empty, and an empty
// `CampoBusqueda`. A definition of one column searches that column; a blank
// one gives "*" and no search column. `n` is not read. Raises vb::ErrorVB
// when the file cannot be read.
void LeeCamposConsulta(const QString& Tabla, QString& Campos, QString& CampoBusqueda, long n = 4);
