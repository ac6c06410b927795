#pragma once
// The lookup of a field that knows only the table behind it: the table's
// description, key and extra columns by name, and on request the lookup
// over the description and key columns.

#include <QString>

// Sets CampoDescripcion, CampoClave and CampoExtra from the table's name
// (a name it does not know leaves them as passed). With Consultar it then
// runs "select description,key from Tabla Condicion" through gConsulta and
// leaves the chosen key, or "", in CampoClave.
void ConsultaTabla(const QString& Tabla, QString& CampoDescripcion, QString& CampoClave,
                   QString& CampoExtra, bool Consultar = false, const QString& Condicion = {});
