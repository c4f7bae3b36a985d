/*
 * Reads pieces of a file opened once at construction; a piece never extends past size(), which
 * honours the limit.
 */
#include "FileSource.h"

FileSource::FileSource(const QString &fileName, qint64 limit)
    : m_file(fileName)
    , m_limit(limit)
{
    m_file.open(QIODevice::ReadOnly);
}

QByteArray FileSource::read(qint64 offset, qint64 maxLength)
{
    if (!m_file.seek(offset))
        return {};
    return m_file.read(qMin(maxLength, qMax<qint64>(0, size() - offset)));
}
