#pragma once

#include <QByteArray>
#include <QFile>

// The bytes of the development service's "media/gen-<N>.bin".
inline QByteArray generatedMedia(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + (i >> 12)) % 251);
    return bytes;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
