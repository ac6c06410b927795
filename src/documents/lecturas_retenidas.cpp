#include "documents/lecturas_retenidas.h"

#include "data/db_dll.h"

#include <QHash>

namespace {

int vivas = 0;
QHash<QString, vb::Variant> datos;

} // namespace

LecturasRetenidas::LecturasRetenidas()
{
    ++vivas;
}

LecturasRetenidas::~LecturasRetenidas()
{
    if (--vivas > 0)
        return;
    vivas = 0;
    datos.clear();
}

bool LecturasRetenidas::Activas()
{
    return vivas > 0;
}

namespace cptes {

vb::Variant DatosTablaRetenido(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                               const QString& Campo, const vb::Variant& Tipodato, const QString& Condicion,
                               bool UsaTrim, bool IgnoraError)
{
    if (!LecturasRetenidas::Activas())
        return gDB->DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, Tipodato, Condicion, UsaTrim, IgnoraError);
    // Every argument that shapes the query or its answer; the unit separator
    // cannot appear in any of them.
    const QChar s(0x1F);
    const QString clave = Tabla.toUpper() + s + ValorBuscado + s + CampoDevuelto.toUpper() + s + Campo.toUpper() + s
                          + QString::number(int(Tipodato.tipo())) + s + Tipodato.toString() + s + Condicion + s
                          + QChar(UsaTrim ? u'1' : u'0') + QChar(IgnoraError ? u'1' : u'0');
    const auto it = datos.constFind(clave);
    if (it != datos.cend())
        return *it;
    const vb::Variant valor =
        gDB->DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, Tipodato, Condicion, UsaTrim, IgnoraError);
    // A lookup that could not run (a lost connection) is not kept.
    if (gDB->gOpenFlag)
        datos.insert(clave, valor);
    return valor;
}

} // namespace cptes
