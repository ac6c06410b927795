#include "lookup/def_qconsulta.h"

void ConsultaTabla(const QString&, QString&, QString&, QString&, bool, const QString&)
{
}
