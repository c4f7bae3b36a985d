#pragma once

#include "core/Overlays.h"
#include "downloads/Downloads.h"

#include <QStorageInfo>
#include <QString>
#include <optional>

// Free bytes of the volume that holds dir, as the service is told before a
// download ("0" when the volume cannot be read).
inline QString freeSpaceText(const QString &dir)
{
    const QStorageInfo volume(dir);
    return QString::number(volume.isValid() ? qMax<qint64>(0, volume.bytesAvailable()) : 0);
}

// A download whose size is known and that would not fit is refused before
// anything is asked of the service: the alert says by how much ("Needs
// 1.2 GB, 0.8 GB free") and true is returned.
inline bool refusedForRoom(Downloads &downloads, Overlays &overlays, std::optional<qint64> bytes)
{
    const std::optional<QString> shortage = bytes ? downloads.refusalForSize(*bytes) : std::nullopt;
    if (!shortage)
        return false;
    overlays.ShowAlert(QStringLiteral("Not Enough Space"),
                       *shortage + QStringLiteral(". Free some space on this device and try again."));
    return true;
}
