#include "common/separador_decimal.h"

#include "platform/vb/variant.h"

QString SeparadorDecimal()
{
    // A third written as text shows whichever separator the settings use.
    const QString tercio = vb::Variant(10.0 / 3.0).toString();
    return tercio.contains(u',') ? QStringLiteral(",") : QStringLiteral(".");
}
