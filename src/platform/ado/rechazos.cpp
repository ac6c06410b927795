#include "platform/ado/rechazos.h"

#include "platform/ado/constantes.h"

#include <QRegularExpression>

namespace ado {

namespace {

enum class Regla { Ninguna, Duplicada, Falta, Larga, Otra };

// SQLite's and SQL Server's words for each broken rule.
Regla ReglaPorTexto(const QString& Descripcion)
{
    auto dice = [&](const char* patron) {
        return QRegularExpression(QLatin1String(patron), QRegularExpression::CaseInsensitiveOption)
            .match(Descripcion)
            .hasMatch();
    };
    if (dice("UNIQUE constraint failed|PRIMARY KEY constraint|UNIQUE KEY constraint|duplicate key"))
        return Regla::Duplicada;
    if (dice("NOT NULL constraint failed|cannot insert the value NULL"))
        return Regla::Falta;
    if (dice("would be truncated"))
        return Regla::Larga;
    if (dice("constraint"))
        return Regla::Otra;
    return Regla::Ninguna;
}

Regla ReglaDe(long Numero, const QString& Descripcion)
{
    switch (Numero) {
    case nativos::ClaveDuplicada:
    case nativos::IndiceUnicoDuplicado:
        return Regla::Duplicada;
    case nativos::NuloNoPermitido:
        return Regla::Falta;
    case nativos::Truncado:
        return Regla::Larga;
    case nativos::ClaveForanea:
        // A check of the database's own (a trigger) refuses with this number
        // too, in words written for the operator: those stay.
        return ReglaPorTexto(Descripcion) == Regla::Ninguna ? Regla::Ninguna : Regla::Otra;
    default:
        return ReglaPorTexto(Descripcion);
    }
}

} // namespace

bool EsReglaDeLaBase(long Numero, const QString& Descripcion)
{
    return ReglaDe(Numero, Descripcion) != Regla::Ninguna;
}

QString TextoParaElOperador(long Numero, const QString& Descripcion)
{
    QString causa;
    switch (ReglaDe(Numero, Descripcion)) {
    case Regla::Ninguna:
        return Descripcion;
    case Regla::Duplicada:
        causa = QStringLiteral("esos datos ya estaban grabados, otro puesto los grabo al mismo tiempo");
        break;
    case Regla::Falta:
        causa = QStringLiteral("falta un dato obligatorio");
        break;
    case Regla::Larga:
        causa = QStringLiteral("un dato es mas largo de lo que admite");
        break;
    case Regla::Otra:
        causa = QStringLiteral("un dato no corresponde a lo que tiene grabado");
        break;
    }
    return QStringLiteral("La base de datos rechazo el cambio: %1 (error %2).").arg(causa).arg(Numero);
}

QString AvisoDelError(long Numero, const QString& Descripcion, const QString& Mensaje)
{
    return EsReglaDeLaBase(Numero, Descripcion) ? TextoParaElOperador(Numero, Descripcion) : Mensaje;
}

} // namespace ado
