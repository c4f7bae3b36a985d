/*
 * Turns an address or file name into a title key and keeps one place per key in the database. The
 * place passes through two filters: stored drops a missing or negative row, and resumable also
 * drops one too near the start or the end. remember writes a place or, once the title counts as
 * watched, hands over to forget; both emit changed only after they have altered the table.
 */
#include "WatchPositions.h"

#include "downloads/Database.h"

#include <QUrl>
#include <algorithm>

WatchPositions::WatchPositions(std::function<Database *()> database, QObject *parent)
    : QObject(parent)
    , m_database(std::move(database))
{
}

QString WatchPositions::keyFor(const QString &addressOrFileName, const QString &productId)
{
    if (!productId.isEmpty())
        return QStringLiteral("stream:") + productId;
    const QUrl url(addressOrFileName);
    const QString path = url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1 ? url.path()
                                                                                             : addressOrFileName;
    return path.section(QLatin1Char('/'), -1).section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
}

bool WatchPositions::watchedToTheEnd(const Position &position)
{
    // Whole-number form of the percentage: 95000 of 100000 ms gives 9500000 on both sides and
    // counts as watched. An unknown length (0) never does.
    return position.lengthMs > 0 && position.positionMs * 100 >= position.lengthMs * WATCHED_PERCENTAGE;
}

std::optional<WatchPositions::Position> WatchPositions::stored(const QString &key)
{
    // Fetched anew on each call, because the database can be reopened or absent between calls.
    Database *database = m_database ? m_database() : nullptr;
    if (key.isEmpty() || !database)
        return std::nullopt;
    const auto row = database->watchPosition(key);
    if (row.isEmpty())
        return std::nullopt;
    Position position{row.value(QStringLiteral("positionMs")).toLongLong(),
                      row.value(QStringLiteral("lengthMs")).toLongLong()};
    if (position.positionMs < 0 || position.lengthMs < 0)
        return std::nullopt;
    return position;
}

std::optional<WatchPositions::Position> WatchPositions::resumable(const QString &key)
{
    const std::optional<Position> position = stored(key);
    if (!position || position->positionMs < MIN_RESUME_MS || watchedToTheEnd(*position))
        return std::nullopt;
    return position;
}

double WatchPositions::watchedFraction(const QString &key)
{
    const std::optional<Position> position = resumable(key);
    return position ? std::clamp(position->fraction(), 0.0, 1.0) : 0.0;
}

void WatchPositions::remember(const QString &key, qint64 positionMs, qint64 lengthMs)
{
    Database *database = m_database ? m_database() : nullptr;
    if (key.isEmpty() || !database)
        return;
    const Position position{std::max<qint64>(positionMs, 0), std::max<qint64>(lengthMs, 0)};
    if (watchedToTheEnd(position)) {
        forget(key);
        return;
    }
    // An unchanged place, as when a paused title is saved again, costs no write and no signal.
    const std::optional<Position> before = stored(key);
    if (before && before->positionMs == position.positionMs && before->lengthMs == position.lengthMs)
        return;
    database->setWatchPosition(key, position.positionMs, position.lengthMs);
    emit changed(key);
}

void WatchPositions::forget(const QString &key)
{
    Database *database = m_database ? m_database() : nullptr;
    if (key.isEmpty() || !database || !stored(key))
        return;
    database->deleteWatchPosition(key);
    emit changed(key);
}
