#include "platform/vb/error.h"

namespace vb {

QString DescripcionError(long numero)
{
    switch (numero) {
    case 3: return QStringLiteral("Return without GoSub");
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 10: return QStringLiteral("This array is fixed or temporarily locked");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 28: return QStringLiteral("Out of stack space");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    case 380: return QStringLiteral("Invalid property value");
    case 424: return QStringLiteral("Object required");
    case 429: return QStringLiteral("ActiveX component can't create object");
    case 438: return QStringLiteral("Object doesn't support this property or method");
    case 440: return QStringLiteral("Automation error");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

namespace {
long comoLong32(long n)
{
    if (n > 0x7FFFFFFFL && n <= 0xFFFFFFFFL)
        return long(qint32(quint32(n)));
    return n;
}
} // namespace

ErrorVB::ErrorVB(long numero, const QString& descripcion, const QString& fuente)
    : Number(comoLong32(numero)),
      Description(descripcion.isEmpty() ? DescripcionError(numero) : descripcion),
      Source(fuente)
{
    texto_ = QStringLiteral("%1 (%2)").arg(Description).arg(Number).toUtf8();
}

const char* ErrorVB::what() const noexcept
{
    return texto_.isEmpty() ? "ErrorVB" : texto_.constData();
}

void Raise(long numero, const QString& descripcion, const QString& fuente)
{
    throw ErrorVB(numero, descripcion, fuente);
}

void ErrObject::Clear()
{
    Number = 0;
    Description.clear();
    Source.clear();
}

void ErrObject::Establece(const ErrorVB& e)
{
    Number = e.Number;
    Description = e.Description;
    Source = e.Source;
}

void ErrObject::Raise(long numero, const QString& descripcion, const QString& fuente)
{
    ErrorVB e(numero, descripcion, fuente);
    Establece(e);
    throw e;
}

ErrorVB ErrObject::comoError() const
{
    return ErrorVB(Number, Description, Source);
}

ErrObject& Err()
{
    static ErrObject err;
    return err;
}

} // namespace vb
