#include "PatternSource.h"

#include <algorithm>

char PatternSource::byteAt(qint64 index)
{
    return static_cast<char>(static_cast<quint64>(index * 131 + (index >> 12)) % 251);
}

QByteArray PatternSource::read(qint64 offset, qint64 maxLength)
{
    const qint64 length = std::clamp<qint64>(m_size - offset, 0, maxLength);
    QByteArray bytes(length, Qt::Uninitialized);
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = byteAt(offset + i);
    return bytes;
}
