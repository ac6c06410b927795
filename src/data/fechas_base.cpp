#include "data/fechas_base.h"

#include "platform/vb/error.h"
#include "platform/vb/fechas.h"
#include "platform/vb/format.h"
#include "platform/vb/partes_fecha.h"
#include "platform/vb/variant.h"

#include <QRegularExpression>
#include <cmath>

std::optional<double> LeeFechaAlmacenable(const QString& texto)
{
    // The forms the database reads too: the runtime alone would also take a
    // day and month without a year, or a year of one or three digits, which
    // the database refuses.
    static const QRegularExpression forma(QStringLiteral(
        R"(^\s*(?:\d{1,2}([/.-])\d{1,2}\1(?:\d{2}|\d{4})|\d{4}([/.-])\d{1,2}\2\d{1,2}))"
        R"((?:\s+\d{1,2}:\d{2}(?::\d{2})?(?:\s*[AaPp][Mm])?)?\s*$)"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    const vb::Variant valor(texto);
    if (!vb::IsDate(valor))
        return std::nullopt;
    const double serial = vb::CDate(valor);
    const int anio = vb::Year(serial);
    if (anio < 1753 || anio > 9999)
        return std::nullopt;
    return serial;
}

QString TextoFechaCampo(double serial, const QString& patron)
{
    const double dia = std::trunc(serial);
    const QString texto = vb::Format(vb::Variant::Fecha(dia), patron);
    if (const std::optional<double> leida = LeeFechaAlmacenable(texto); leida && std::trunc(*leida) == dia)
        return texto;
    return vb::Format(vb::Variant::Fecha(dia), QStringLiteral("dd/mm/yyyy"));
}

QString LiteralFecha(double serial)
{
    // Taken apart without a local QDateTime, which would move a midnight that
    // falls in a daylight-saving gap.
    const vb::FechaYHora f = vb::PartesDeSerial(serial);
    QString texto = f.fecha.toString(QStringLiteral("yyyyMMdd"));
    if (f.hora != QTime(0, 0))
        texto += f.hora.toString(QStringLiteral(" HH:mm:ss"));
    return QStringLiteral("'") + texto + QStringLiteral("'");
}

QString LiteralFecha(const QString& texto)
{
    const std::optional<double> fecha = LeeFechaAlmacenable(texto);
    if (!fecha)
        vb::Raise(vb::errores::TiposNoCoinciden);
    return LiteralFecha(*fecha);
}
