#pragma once

#include "platform/StorageVolume.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QString>
#include <sys/resource.h>
#include <csignal>

// A small storage volume for the app's storage directory: a tmpfs mounted
// there where the test may mount one (as root), else the platform double's
// free bytes with a file size limit standing in for the full disk. fill()
// takes the free space until `leave` bytes are left; empty() gives it back.
class SmallVolume
{
public:
    ~SmallVolume() { release(); }

    // Mounts bytes of tmpfs at dir; false (and the double is used) when this
    // machine will not.
    bool mount(const QString &dir, qint64 bytes)
    {
        m_dir = dir;
        m_size = bytes;
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=%1k").arg(bytes / 1024), QStringLiteral("tmpfs"), dir});
        m_mounted = mount.waitForFinished(15000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        return m_mounted;
    }
    bool isMounted() const { return m_mounted; }

    // The app's double, for a machine without the mount.
    void useDouble(TestStorageVolume &volume)
    {
        m_double = &volume;
        volume.realVolume = m_mounted;
        if (!m_mounted)
            volume.freeBytes = m_size;
    }

    // Leaves only `leave` bytes free (the filler file takes the rest). With
    // the double, files may grow by `leave` bytes at most from now on.
    bool fill(qint64 leave)
    {
        if (!m_mounted) {
            if (m_double)
                m_double->freeBytes = leave;
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_limitBefore);
            rlimit smaller = m_limitBefore;
            smaller.rlim_cur = rlim_t(leave);
            m_limited = setrlimit(RLIMIT_FSIZE, &smaller) == 0;
            return m_limited;
        }
        QFile filler(QDir(m_dir).filePath(QStringLiteral("filler.bin")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray block(64 * 1024, 'x');
        for (;;) {
            const qint64 free = SystemStorageVolume().bytesAvailable(m_dir);
            if (free <= leave)
                break;
            const qint64 step = std::min<qint64>(block.size(), free - leave);
            if (filler.write(block.constData(), step) != step || !filler.flush())
                break;
        }
        return true;
    }
    void empty()
    {
        QFile::remove(QDir(m_dir).filePath(QStringLiteral("filler.bin")));
        if (m_limited) {
            setrlimit(RLIMIT_FSIZE, &m_limitBefore);
            m_limited = false;
        }
        if (m_double && !m_mounted)
            m_double->freeBytes = m_size;
    }

    void release()
    {
        empty();
        if (m_mounted) {
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir});
            m_mounted = false;
        }
    }

private:
    QString m_dir;
    qint64 m_size = 0;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limitBefore{};
    TestStorageVolume *m_double = nullptr;
};
