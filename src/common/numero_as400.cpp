#include "common/numero_as400.h"

#include "common/separador_decimal.h"
#include "platform/vb/conversion.h"
#include "platform/vb/format.h"
#include "platform/vb/texto.h"

namespace {

// The text read as a number (leading number, "." as its point), rounded and
// zero-padded to `enteros` digits.
QString ParteEntera(const QString& texto, int enteros)
{
    return vb::Format(vb::Variant(vb::Val(texto)), QString(qMax(0, enteros), QLatin1Char('0')));
}

} // namespace

QString FmtNumeroAS400(QString Numero, int Enteros, int Decimales)
{
    const qsizetype separador = Numero.indexOf(SeparadorDecimal());
    if (separador < 0)
        return ParteEntera(Numero, Enteros) + (Decimales > 0 ? QString(Decimales, QLatin1Char('0')) : QString());
    const QString entera = ParteEntera(Numero.left(separador), Enteros);
    QString decimales = Numero.mid(separador + 1);
    const qsizetype largo = vb::Trim(decimales).size();
    if (largo < Decimales)
        decimales += QString(Decimales - largo, QLatin1Char('0'));
    else
        decimales = decimales.left(qMax(0, Decimales));
    return entera + vb::Trim(decimales);
}

int TipoCpteAFIP(const QString&, const QString&, const vb::Variant&)
{
    return 0;
}

qint16 TipoDocAFIP(const QString&)
{
    return 0;
}
