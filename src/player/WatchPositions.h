#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Database;

// Where the user stopped each title (a movie, trailer, music video or clip,
// streamed or from its download), kept in the database's own table so that
// it outlives a close, a crash or a kill of the app. A title is known by its
// media file's name, which an address and its download share; a streamed
// purchase, which has no download, by its product id.
//
// Only the player writes here; nothing in it touches a viewing, a stream's
// report or an expiry: where a title starts again is the user's business.
class WatchPositions : public QObject
{
    Q_OBJECT
public:
    // Past this share of its length a title counts as watched and starts over.
    static constexpr int WATCHED_PERCENTAGE = 95;
    // A place nearer the start than this is no place to offer to go back to.
    static constexpr qint64 MIN_RESUME_MS = 3000;
    // How often a playing title's place is written.
    static constexpr int SAVE_INTERVAL_MS = 5000;

    struct Position
    {
        qint64 positionMs = 0;
        qint64 lengthMs = 0;   // 0: not known
        double fraction() const { return lengthMs > 0 ? double(positionMs) / double(lengthMs) : 0; }
    };

    // database: the app's database as it stands now (it is opened again
    // after a change of storage directory); null while there is none.
    explicit WatchPositions(std::function<Database *()> database, QObject *parent = nullptr);

    // The title key of an address or a download's file name: the file name,
    // without folders, query or fragment; with a streamed purchase's product
    // id, that id. Empty when there is none.
    static QString keyFor(const QString &addressOrFileName, const QString &productId = {});

    // Where to offer to resume the title, when anywhere: a place past the
    // first seconds and short of the watched share.
    std::optional<Position> resumable(const QString &key);
    // How far a started title was watched, 0..1 (0: not started, or
    // watched to its end).
    double watchedFraction(const QString &key);

    // The user is at positionMs of lengthMs (0: not known). A place past the
    // watched share forgets the title: it starts over next time.
    void remember(const QString &key, qint64 positionMs, qint64 lengthMs);
    void forget(const QString &key);

signals:
    // The place kept for the title changed (the tiles and the details page
    // show it).
    void changed(const QString &key);

private:
    std::optional<Position> stored(const QString &key);
    static bool watchedToTheEnd(const Position &position);

    std::function<Database *()> m_database;
};
