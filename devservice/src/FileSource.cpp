#include "FileSource.h"

FileSource::FileSource(const QString &fileName)
    : m_file(fileName)
{
    m_file.open(QIODevice::ReadOnly);
}

QByteArray FileSource::read(qint64 offset, qint64 maxLength)
{
    if (!m_file.seek(offset))
        return {};
    return m_file.read(maxLength);
}
