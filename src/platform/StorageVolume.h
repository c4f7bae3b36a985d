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

// Test double: the real volume, unless a test sets the free bytes itself
// (for a machine where it cannot mount a small volume).
class TestStorageVolume : public StorageVolume
{
public:
    qint64 bytesAvailable(const QString &dir) const override
    {
        return freeBytes ? *freeBytes : SystemStorageVolume().bytesAvailable(dir);
    }
    std::optional<qint64> freeBytes;
};
