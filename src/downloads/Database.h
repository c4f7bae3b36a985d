#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

class QSqlQuery;

// The app's one SQLite database: the three download lists with their progress,
// the cached music-video catalogue and the country list.
//
// Every statement runs with named parameters inside its own error guard: a
// failure is written to the debug log ("Error message:", "Details:") and the
// operation reports it by its result (false, 0 or no rows); nothing throws and
// the user sees nothing.
//
// STRING columns are declared TEXT and NUMBER columns REAL: SQLite would give a
// column declared STRING numeric affinity and turn a purchase id "00077" into
// 77. Whole numbers read back as integers, so they show without a fraction.
class Database
{
public:
    using Row = QVariantMap;
    using Rows = QList<Row>;

    // filePath: the database file, created when missing.
    explicit Database(QString filePath);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens the file; one that is not a usable database of this app (garbage,
    // cut short, a folder, tables without their columns) is moved aside to
    // "norviDB.db.unusable-<time>", kept and logged, and a fresh one is made.
    // The file and its journals are readable by their owner only.
    bool DatabaseConnection();
    bool isOpen() const { return m_db.isOpen(); }
    // A DatabaseConnection found the file unusable and made a new one since
    // the last call: true once per reset.
    bool takeReset() { return std::exchange(m_wasReset, false); }
    // Makes a new file with the app's tables, in the write-ahead mode the app
    // opens it in, without a sync of the disk: for a file that nobody uses
    // until its maker has synced it whole and put it in place
    // (DatabaseMaker).
    bool makeUnsynced();
    QString filePath() const { return m_filePath; }

    // loggedInUserId: the account that a table from before rows knew their
    // account gives its rows to (none: they stay unclaimed).
    bool CreateDownloadMoviesTable(const QString &loggedInUserId = {});
    bool CreateTrailersTable();
    bool CreateTamvorTable();
    // The three tables of the downloads box: movies, trailers, music videos.
    bool createDownloadTables(const QString &loggedInUserId = {});
    bool CreateCountryTable();
    bool CreateTamvorVideoTable();
    bool deleteTamvorContentTable();
    bool CreateMediaValidatorTable();
    bool CreateWatchPositionsTable();
    bool CreateDeviceSettingsTable();
    // Every table the app opens with (the three above, countries, media
    // validators, watch positions, device settings, the music cache), made in
    // one commit.
    bool createAppTables(const QString &loggedInUserId = {});

    // --- mediavalidators -----------------------------------------------------
    // The ETag or Last-Modified of the server's file that a media file holds
    // the first bytes of, by file name; empty when none is known.
    QByteArray mediaValidator(const QString &fileName);
    bool setMediaValidator(const QString &fileName, const QByteArray &validator);
    // Rows of the three download lists that name the file; complete ones only
    // when completeOnly.
    int countRowsNamingFile(const QString &fileName, bool completeOnly);

    // --- devicesettings -------------------------------------------------------
    // Settings of this device rather than of an account (a logout keeps
    // them), by name; empty when never set.
    QString deviceSetting(const QString &name);
    bool setDeviceSetting(const QString &name, const QString &value);
    bool removeDeviceSetting(const QString &name);

    // --- watchpositions -------------------------------------------------------
    // Where the user stopped watching a title, by the title's key: the
    // position and the length in milliseconds (0 when the length is not
    // known). An empty row when the title has none.
    Row watchPosition(const QString &titleKey);
    bool setWatchPosition(const QString &titleKey, qint64 positionMs, qint64 lengthMs);
    bool deleteWatchPosition(const QString &titleKey);

    // --- moviedownloads ------------------------------------------------------
    // Each row belongs to one account (column user_id, the service's user id),
    // or to none when it was written before rows knew their account and no
    // account has claimed it yet. An Owner says whose rows a statement acts
    // on: a user id, an empty one for nobody logged in, or no value at all
    // for every row of the table whoever owns it (for tools and tests that
    // look at the file as a whole). The box's reads (counts, the list,
    // viewings) see the account's rows and the unclaimed ones; a tile's
    // writes name its own row's owner and touch no other account's row.
    using Owner = std::optional<QString>;
    // A purchase's right to watch as the service keeps it: what a renewal's
    // answer, or the account's list of purchases, says of it.
    struct MovieRight
    {
        QString expires;
        QString views;
        QString maxViews;
        QString purchaseId;
    };
    // values: every column but SN, by column name; user_id empty or missing
    // leaves the row unclaimed.
    bool insertMovie(const Row &values);
    int CheckIfMovieExist(const QString &movieProductId, const Owner &owner = std::nullopt);
    // The purchase pre-check: rows of the same movie, by its id.
    int countMovieRowsById(const QString &movieId, const Owner &owner = std::nullopt);
    int GetMovieDownloadsNum(const Owner &owner = std::nullopt);
    Rows listMovies(const Owner &owner = std::nullopt);
    // The account that the service lists a purchase for takes the unclaimed
    // row of that purchase (the same product and purchase id or file name):
    // the keys (SN) of the rows claimed.
    QList<qint64> claimMovie(const QString &movieProductId, const QString &purchaseId, const QString &fileName,
                    const QString &userId);
    bool MovieDownloadPaused(const QString &movieProductId, qint64 bytes, qint64 fileSize,
                             const Owner &owner = std::nullopt);
    bool MovieDownloaded(const QString &movieProductId, qint64 bytes, const Owner &owner = std::nullopt);
    // A row listed from the account's purchases, whose download the user has
    // now asked for on this phone: from here on it downloads and resumes as
    // a purchase made here does. By key (SN).
    bool markMovieDownloadWanted(qint64 rowKey);
    // A listed row of the account userId whose file was found whole on disk
    // (bytes long): complete, and from here on as a purchase made here.
    bool markMovieKeptComplete(const QString &movieProductId, const QString &userId, qint64 bytes);
    // rowKey: the SN of the row whose completion was reported, 0 for every
    // row of the product. By key, not by owner: the home feed may have
    // claimed the row while the report was on its way.
    bool setMovieCompletedExpiry(const QString &movieProductId, const QString &expires, qint64 rowKey = 0);
    // Counts one viewing on every matching row; the new count, or -1 on failure.
    qint64 MovieViewed(const QString &movieProductId, const Owner &owner = std::nullopt);
    bool UpdateRenewedMovie(const QString &movieProductId, const QString &expires, const QString &views,
                            const QString &maxViews, const QString &purchaseId, const Owner &owner = std::nullopt);
    // The row of key rowKey (SN) takes the service's right: its expiry,
    // views, allowed views and purchase id; its download and bytes stay.
    bool setMovieRight(qint64 rowKey, const MovieRight &right);
    bool DeleteExpiredMovie(const QString &movieProductId, const Owner &owner = std::nullopt);

    // --- trailerdownloads ----------------------------------------------------
    bool insertTrailer(const Row &values);
    int CheckIfTrailerExist(const QString &movieId);
    Rows listTrailers();
    bool TrailerDownloadPaused(const QString &movieId, qint64 bytes, qint64 fileSize);
    bool TrailerDownloaded(const QString &movieId, qint64 bytes);
    bool DeleteTrailer(const QString &movieId);

    // --- tamvordownloads -----------------------------------------------------
    bool insertMusicVideo(const Row &values);
    int CheckIfMusicVideoExist(const QString &musicId);
    Rows listMusicVideos();
    bool MusicVideoDownloadPaused(const QString &musicId, qint64 bytes, qint64 fileSize);
    bool MusicVideoDownloaded(const QString &musicId, qint64 bytes);
    bool DeleteMusicVideo(const QString &musicId);

    // --- tamvorcontent -------------------------------------------------------
    bool insertTamvorContent(const Row &values);
    // One video of the catalogue cache, as its row holds it (a catalogue is
    // thousands of rows: no names to look up per value). A null text is
    // stored as NULL.
    struct TamvorContentRow
    {
        QString music_id, title, artist;
        int views = 0;
        QString artwork, videoURL;
        int type = 0;
        QString category;
    };
    // Replaces the whole catalogue cache with rows in one transaction, keyed
    // again from 1. A row that fails is logged and the next follows; when the
    // table cannot be replaced or the transaction not committed, the previous
    // cache stays whole. The number of rows stored, or -1 when the previous
    // cache was kept.
    int rebuildTamvorContent(const QList<TamvorContentRow> &rows);
    // first: the first page; otherwise forward chooses the rows after lastIndex
    // (lowest id first) or before it (highest id first).
    Rows getTamvorVideo(int musicNumber, bool first, const QString &category, bool forward, qint64 lastIndex);

    // --- countries -----------------------------------------------------------
    int isCountryListSaved();
    // Rows of one country id (the fill skips countries it already holds).
    int countCountry(const QString &countryId);
    bool insertCountry(const Row &values);
    // The countries whose id the table does not hold yet, in one commit; how
    // many went in.
    int insertCountries(const Rows &countries);

    // A whole REAL as an integer, anything else as it is.
    static QVariant readBack(const QVariant &value);

private:
    bool storeMovieRight(const MovieRight &right, const QString &condition, Row parameters, const char *operation);
    bool indexFileNames(const char *table);
    bool addMovieOwners(const QString &loggedInUserId);
    // Runs work inside a savepoint: all of what it wrote is kept when it
    // returns true and the savepoint is committed, none of it otherwise.
    bool allOrNothing(const char *operation, const std::function<bool()> &work);
    // A table of trailer or music-video downloads: its name and key column.
    struct Table
    {
        const char *name;
        const char *key;
        QString statement(const char *form) const;
    };
    static const Table trailerTable;
    static const Table musicTable;
    int countItem(const Table &table, const QString &key, const char *operation);
    Rows listItems(const Table &table, const char *operation);
    bool storeItemProgress(const Table &table, const QString &key, qint64 bytes, qint64 fileSize,
                           const char *operation);
    bool markItemDownloaded(const Table &table, const QString &key, qint64 bytes, const char *operation);
    bool deleteItem(const Table &table, const QString &key, const char *operation);

    enum class Syncs { EachStatement, None };
    bool openFile(Syncs syncs = Syncs::EachStatement);
    bool isUsable();
    void moveAside();
    bool prepare(QSqlQuery &query, const QString &statement, const char *operation);
    bool run(QSqlQuery &query, const char *operation);
    bool runStatement(const QString &statement, const char *operation, const Row &parameters = {});
    int count(const QString &statement, const char *operation, const Row &parameters);
    Rows select(const QString &statement, const char *operation, const Row &parameters = {});
    bool insert(const QString &table, const QStringList &columns, const Row &values, const char *operation);

    QString m_filePath;
    QString m_connection;
    bool m_wasReset = false;
    QSqlDatabase m_db;
};
