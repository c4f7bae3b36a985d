#pragma once

#include <QByteArray>
#include <QFile>

// The bytes of the development service's "media/gen-<N>.bin", in the content
// version that its "replace" fault serves (0 unless replaced).
inline QByteArray generatedMedia(qint64 size, int version = 0)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + (i >> 12) + version) % 251);
    return bytes;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
