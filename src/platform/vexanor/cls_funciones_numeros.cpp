// The plain number test of the payment cells.
#include "platform/vexanor/cls_funciones.h"

#include "platform/vb/locale.h"

bool clsFunciones::EsNumerico(const QString& texto) const
{
    const QString t = texto.trimmed();
    const QChar separador = vb::locale().separadorDecimal;
    bool hayDigito = false;
    bool haySeparador = false;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            hayDigito = true;
        } else if (c == separador && !haySeparador) {
            haySeparador = true;
        } else {
            return false;
        }
    }
    return hayDigito;
}
