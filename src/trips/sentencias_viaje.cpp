#include "trips/sentencias_viaje.h"

#include "common/accion_comprobante.h"
#include "data/db_dll.h"
#include "platform/vb/variant.h"

namespace sentencias_viaje {

QString Literal(const QString& valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("'")).toString();
}

QString Numero(const QString& valor)
{
    return gDB->SQLValue(vb::Variant(valor), QStringLiteral("@")).toString();
}

QString PrimerError()
{
    const ado::Errors& errores = gDB->gCnn.Errors();
    return errores.Count() > 0 ? errores.Item(0).Description : QString();
}

bool Ejecuta(QString sentencia, QString& Error)
{
    gDB->gCnn.Errors().Clear();
    gDB->EjecutaConsultaSQL(sentencia);
    Error = PrimerError();
    return gDB->gCnn.Errors().Count() == 0;
}

void Registra(const QString& TC, const QString& IdComprobante, const QString& Texto)
{
    QString complemento = QStringLiteral("0");
    RegistraAccionComprobante(TC, IdComprobante, complemento, false, true, false, Texto, QString(), false);
}

} // namespace sentencias_viaje
