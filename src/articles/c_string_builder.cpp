#include "articles/c_string_builder.h"

#include "platform/vb/error.h"

#include <cstring>
#include <limits>

QString cStringBuilder::toString() const
{
    return buffer_.left(largo_);
}

void cStringBuilder::TheString(const QString& sThis)
{
    if (sThis.isEmpty()) {
        Clear();
        return;
    }
    Crece(sThis.size());
    std::memcpy(buffer_.data(), sThis.constData(), sizeof(QChar) * size_t(sThis.size()));
    largo_ = int(sThis.size());
}

void cStringBuilder::Clear()
{
    buffer_.clear();
    largo_ = 0;
    capacidad_ = 0;
}

void cStringBuilder::AppendNL(const QString& sThis)
{
    Append(sThis);
    Append(QStringLiteral("\r\n"));
}

void cStringBuilder::Append(const QString& sThis)
{
    if (sThis.isEmpty())
        return;
    Crece(qint64(largo_) + sThis.size());
    std::memcpy(buffer_.data() + largo_, sThis.constData(), sizeof(QChar) * size_t(sThis.size()));
    largo_ += int(sThis.size());
}

void cStringBuilder::Insert(int iIndex, const QString& sThis)
{
    if (iIndex < 0 || iIndex > largo_)
        vb::Raise(vb::errores::FueraDeRango);
    if (sThis.isEmpty())
        return;
    const int agregado = int(sThis.size());
    Crece(qint64(largo_) + agregado);
    QChar* datos = buffer_.data();
    std::memmove(datos + iIndex + agregado, datos + iIndex, sizeof(QChar) * size_t(largo_ - iIndex));
    std::memcpy(datos + iIndex, sThis.constData(), sizeof(QChar) * size_t(agregado));
    largo_ += agregado;
}

void cStringBuilder::Remove(int iIndex, int lLen)
{
    if (iIndex < 0 || lLen < 0 || qint64(iIndex) + lLen > largo_)
        vb::Raise(vb::errores::FueraDeRango);
    if (lLen == 0)
        return;
    QChar* datos = buffer_.data();
    std::memmove(datos + iIndex, datos + iIndex + lLen, sizeof(QChar) * size_t(largo_ - iIndex - lLen));
    largo_ -= lLen;
}

int cStringBuilder::Find(const QString& sToFind, int lStartIndex, int compare) const
{
    const qsizetype desde = lStartIndex <= 0 ? 0 : lStartIndex - 1;
    if (desde > largo_)
        return 0;
    const Qt::CaseSensitivity caso = compare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const qsizetype hallado = QStringView(buffer_).left(largo_).indexOf(sToFind, desde, caso);
    return hallado < 0 ? 0 : int(hallado) + 1;
}

void cStringBuilder::HeapMinimize()
{
    if (chunk_ <= 0) {
        Recorta(largo_);
        return;
    }
    int capacidad = capacidad_;
    while (capacidad - largo_ > chunk_)
        capacidad -= chunk_;
    if (capacidad != capacidad_)
        Recorta(capacidad);
}

void cStringBuilder::Crece(qint64 necesario)
{
    if (necesario <= capacidad_)
        return;
    qint64 capacidad = capacidad_;
    if (chunk_ <= 0) {
        capacidad = necesario;
    } else {
        const qint64 chunks = (necesario - capacidad + chunk_ - 1) / chunk_;
        capacidad += chunks * chunk_;
    }
    if (capacidad > std::numeric_limits<int>::max())
        vb::Raise(7);  // Out of memory: the room is counted in 32 bits
    buffer_.resize(qsizetype(capacidad));
    capacidad_ = int(capacidad);
}

void cStringBuilder::Recorta(int capacidad)
{
    buffer_.resize(capacidad);
    buffer_.squeeze();
    capacidad_ = capacidad;
}
