#pragma once

#include <QStorageInfo>
#include <QString>
#include <optional>

// The volume that holds a folder: how many bytes are free on it for the
// app. Reads the volume anew on every call (another app may have freed or
// taken space since).
class StorageVolume
{
public:
    virtual ~StorageVolume() = default;
    // Free bytes for the app on the volume of dir; 0 when it cannot be read.
    virtual qint64 bytesAvailable(const QString &dir) const = 0;
};

class SystemStorageVolume : public StorageVolume
{
public:
    qint64 bytesAvailable(const QString &dir) const override
    {
        QStorageInfo volume(dir);
        volume.refresh();
        return volume.isValid() ? qMax<qint64>(0, volume.bytesAvailable()) : 0;
    }
};

// Test double: a volume with plenty of room, whatever this machine's disk
// holds, unless a test sets the free bytes itself or asks for the real
// volume (a small one it mounted).
class TestStorageVolume : public StorageVolume
{
public:
    static constexpr qint64 plenty = 1024LL * 1024 * 1024 * 1024;
    qint64 bytesAvailable(const QString &dir) const override
    {
        if (realVolume)
            return SystemStorageVolume().bytesAvailable(dir);
        return freeBytes.value_or(plenty);
    }
    std::optional<qint64> freeBytes;
    bool realVolume = false;
};
