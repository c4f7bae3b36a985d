#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class StorageVolume;

// Room for downloads on the storage volume: whether a download of a known
// size fits (keeping a margin free for the system and the app's own files),
// the words that say by how much it does not, and the wait for room to be
// made. Sizes read as the service writes them: 1 KB = 1024 bytes.
class StorageRoom : public QObject
{
    Q_OBJECT
public:
    // Left free whatever a download needs.
    static constexpr qint64 MARGIN_BYTES = 16 * 1024 * 1024;
    // How often the volume is read while a download waits for room.
    static constexpr int WATCH_INTERVAL_MS = 2000;

    // dir: the storage directory as it stands now.
    StorageRoom(const StorageVolume &volume, std::function<QString()> dir, QObject *parent = nullptr);

    qint64 freeBytes() const;
    // bytes more fit, with the margin kept free.
    bool fits(qint64 bytes) const;
    // Why bytes more do not fit: "Needs 1.2 GB, 0.8 GB free" (the need
    // counts the margin).
    QString shortage(qint64 bytes) const;
    // "1.2 GB", "350.0 MB", "12 KB".
    static QString sizeText(qint64 bytes);
    // The bytes a size as the service writes it names ("1.2 GB", "700 MB",
    // "512 KB", "900 bytes"); none when the text is no size.
    static std::optional<qint64> parseSize(const QString &text);

    // waiter waits for room: roomMade is emitted once the volume has more
    // free bytes than when it last looked, until the waiter stops waiting
    // (or is gone).
    void waitForRoom(QObject *waiter);
    void stopWaiting(QObject *waiter);
    bool isWaiting(QObject *waiter) const { return m_waiters.contains(waiter); }

signals:
    void roomMade();

private:
    void look();

    const StorageVolume &m_volume;
    std::function<QString()> m_dir;
    QSet<QObject *> m_waiters;
    QTimer m_watch;
    qint64 m_lastFree = 0;
};
