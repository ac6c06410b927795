#include "platform/curl/lineas_protocolo.h"

#include <QStringList>

namespace protocolo {

namespace {

// The usual short name of a control character ("CR"), else its code.
QString Nombre(QChar c)
{
    switch (c.unicode()) {
    case 0x00:
        return QStringLiteral("NUL");
    case 0x09:
        return QStringLiteral("TAB");
    case 0x0A:
        return QStringLiteral("LF");
    case 0x0D:
        return QStringLiteral("CR");
    case 0x7F:
        return QStringLiteral("DEL");
    default:
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
}

} // namespace

bool EsDeControl(QChar c)
{
    return c.category() == QChar::Other_Control;
}

QString Rechazo(const QString& campo, const QString& texto)
{
    QStringList hallados;
    for (const QChar c : texto)
        if (EsDeControl(c) && !hallados.contains(Nombre(c)))
            hallados << Nombre(c);
    if (hallados.isEmpty())
        return {};
    const QString cuales = hallados.join(QStringLiteral(", "));
    return hallados.size() == 1
               ? QString::fromUtf8("%1 lleva un carácter de control (%2) y no se envía al servidor").arg(campo, cuales)
               : QString::fromUtf8("%1 lleva caracteres de control (%2) y no se envía al servidor").arg(campo, cuales);
}

QString Visible(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        r += EsDeControl(c) ? QLatin1Char('[') + Nombre(c) + QLatin1Char(']') : QString(c);
    return r;
}

} // namespace protocolo
