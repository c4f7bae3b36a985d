#pragma once

#include <QStorageInfo>
#include <QString>

// Free bytes of the volume that holds dir, as the service is told before a
// download ("0" when the volume cannot be read).
inline QString freeSpaceText(const QString &dir)
{
    const QStorageInfo volume(dir);
    return QString::number(volume.isValid() ? qMax<qint64>(0, volume.bytesAvailable()) : 0);
}
