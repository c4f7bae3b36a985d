/*
 * Answers whether a download fits on the volume, turns sizes into text and back, and watches for
 * space to be freed. The timer runs only while m_waiters has entries: the first waiter starts it
 * and the last to leave stops it. Each look compares the free space with the look before and emits
 * roomMade on a rise; waiters stay entered until they stop waiting or are destroyed.
 */
#include "StorageRoom.h"

#include "platform/StorageVolume.h"

#include <QRegularExpression>
#include <cmath>

namespace {

constexpr qint64 KB = 1024;
constexpr qint64 MB = 1024 * KB;
constexpr qint64 GB = 1024 * MB;

} // namespace

StorageRoom::StorageRoom(const StorageVolume &volume, std::function<QString()> dir, QObject *parent)
    : QObject(parent)
    , m_volume(volume)
    , m_dir(std::move(dir))
{
    m_watch.setInterval(WATCH_INTERVAL_MS);
    connect(&m_watch, &QTimer::timeout, this, &StorageRoom::look);
}

qint64 StorageRoom::freeBytes() const
{
    return m_volume.bytesAvailable(m_dir());
}

bool StorageRoom::fits(qint64 bytes) const
{
    // A negative size counts as 0, so the margin alone must fit; 100 MB needs 116 MB free.
    return std::max<qint64>(bytes, 0) + MARGIN_BYTES <= freeBytes();
}

QString StorageRoom::shortage(qint64 bytes) const
{
    return QStringLiteral("Needs %1, %2 free")
        .arg(sizeText(std::max<qint64>(bytes, 0) + MARGIN_BYTES), sizeText(freeBytes()));
}

QString StorageRoom::sizeText(qint64 bytes)
{
    if (bytes >= GB)
        return QStringLiteral("%1 GB").arg(double(bytes) / GB, 0, 'f', 1);
    if (bytes >= MB)
        return QStringLiteral("%1 MB").arg(double(bytes) / MB, 0, 'f', 1);
    // Rounded to whole KB, so 1536 bytes read "2 KB" and 1048575 bytes read "1024 KB".
    return QStringLiteral("%1 KB").arg(std::llround(double(std::max<qint64>(bytes, 0)) / KB));
}

std::optional<qint64> StorageRoom::parseSize(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*(bytes?|b|kb|mb|gb)?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const double number = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Far above any real file: a size past it is no size.
    constexpr double largest = 1024.0 * GB;
    const QString unit = match.captured(2).toLower();
    const double scale = unit == QLatin1String("gb") ? GB : unit == QLatin1String("mb") ? MB
                       : unit == QLatin1String("kb") ? KB : 1;
    // Checked before rounding, so that the result surely fits a qint64.
    if (!ok || number * scale > largest)
        return std::nullopt;
    return qint64(std::llround(number * scale));
}

void StorageRoom::waitForRoom(QObject *waiter)
{
    if (!waiter || m_waiters.contains(waiter))
        return;
    m_waiters.insert(waiter);
    connect(waiter, &QObject::destroyed, this, [this, waiter] { stopWaiting(waiter); });
    // A waiter that joins a running watch leaves m_lastFree alone, so growth since the last look
    // still counts.
    if (!m_watch.isActive()) {
        m_lastFree = freeBytes();
        m_watch.start();
    }
}

void StorageRoom::stopWaiting(QObject *waiter)
{
    m_waiters.remove(waiter);
    if (m_waiters.isEmpty())
        m_watch.stop();
}

void StorageRoom::look()
{
    const qint64 free = freeBytes();
    // Measured from the last look, not from the start: with 500, 300 and then 400 MB free, the
    // third look emits.
    const bool grown = free > m_lastFree;
    m_lastFree = free;
    if (grown)
        emit roomMade();
}
