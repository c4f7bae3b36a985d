#pragma once

#include "Database.h"
#include "DatabaseMaker.h"
#include "DownloadsBox.h"
#include "LinkGate.h"
#include "StorageRoom.h"
#include "KeptFiles.h"
#include "api/Endpoints.h"
#include "api/XmlNode.h"
#include "purchase/RequestGuard.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class ServiceAnswer;
class WatchPositions;
struct Ground;

// Downloads and local storage: the database, the download tiles, the
// downloads box and the download reports.
class Downloads : public QObject
{
    Q_OBJECT
public:
    explicit Downloads(const Ground &ground, QObject *parent = nullptr);
    ~Downloads() override;

    // Starts making the database file on a thread of its own when there is
    // none yet (a first launch), for openDatabase() to find made.
    void makeDatabaseAhead();
    // Opens the database file and creates the download and country tables.
    void openDatabase();
    Database &database() { return *m_database; }
    bool hasDatabase() const { return m_database && m_database->isOpen(); }
    // Where the user stopped each title, for the tiles' watched bars; handed
    // over by the app before the box is first built.
    void setWatchPositions(WatchPositions *positions) { m_positions = positions; }
    WatchPositions *watchPositions() const { return m_positions; }
    // Finds the files of movies listed again after their rows were lost.
    KeptFiles &keptFiles() { return *m_keptFiles; }
    DownloadsBox &box() { return m_box; }
    // Room for downloads on the storage volume.
    StorageRoom &room() { return m_room; }
    // Whether downloads may use the network now ("Download on Wi-Fi only"),
    // the setting kept with this device's settings in the database.
    LinkGate &linkGate() { return m_gate; }
    bool downloadOnWifiOnly() const { return m_gate.wifiOnly(); }
    void setDownloadOnWifiOnly(bool on);
    // Why a download of bytes cannot be made now ("Needs 1.2 GB, 0.8 GB
    // free"), or nothing when it fits or its size is not known (0).
    std::optional<QString> refusalForSize(qint64 bytes) const;
    // The box's line under its tabs: what the downloads take and what is
    // left on the volume.
    void showStorageLine();
    // The bytes the box's downloads take on the volume.
    qint64 bytesUsed() const;

    // --- the box --------------------------------------------------------------
    void RefreshDownloadBox();
    void ShowDownloadBox();
    void HideDownloadBox();
    bool isDownloadBoxOpen() const { return m_box.isOpen(); }
    void ShowDownloadMovieContainer();
    void HideDownloadMovieContainer();
    void ShowDownloadMusicContainer();
    // The one of the three above that shows this list.
    void showList(DownloadsBox::List list);
    // The box open on the list, the tile of that row key in sight.
    void openOnTile(DownloadsBox::List list, const QString &key);
    // A tile's download finished, or stopped on a failure.
    void tellDownloadEnded(DownloadTile *tile, bool finished);
    // The list that holds the tile, if one does.
    std::optional<DownloadsBox::List> listOf(const DownloadTile *tile) const;
    // Whether the user knows of the failure of the download of that row key
    // in that list (a notice told him, or he saw the tile fail): kept with
    // the device's settings, so that a download that fails at every start
    // is told once. It is forgotten once the download finishes or brings
    // bytes again (goingAgain), the user tries it again (retriedByUser) or
    // the row leaves the box.
    bool isFailureKnown(DownloadsBox::List list, const QString &key) const;
    void setFailureKnown(DownloadsBox::List list, const QString &key, bool known);
    void retriedByUser(const DownloadTile *tile);
    void goingAgain(const DownloadTile *tile);
    int GetMovieDownloadsNum();

    // --- whose movies ---------------------------------------------------------
    // Movie rows belong to the account that bought them; the box, its counts
    // and the "In My Box" check show the logged-in account's movies (and any
    // unclaimed from before rows knew their account). Trailers and music
    // videos are free and not bought by anyone: they are everyone's.
    // The logged-in account's user id; empty when nobody is logged in.
    QString currentUserId() const;
    // A movie of the logged-in account (by the movie's id) is in the box.
    bool isMovieInBox(const QString &movieId);
    // What the player knows the logged-in account's downloads of the movie
    // by (the keys of its watched places).
    QStringList watchKeysOfMovie(const QString &movieId);
    // Someone else may be logged in now (a login, a registration, a user
    // adopted from an answer): the movies list is rebuilt for that account.
    // The downloads of the one before pause with their progress kept, and
    // go on once it logs in again; trailers and music videos run on.
    void accountChanged();

    // --- rows in ----------------------------------------------------------------
    // Records purchased movies of a home answer that the downloads table lacks.
    void SyncPrevDownloads(const QList<XmlNode> &movies);
    // The same for a home answer asked for by the account askedFor (its user
    // id, empty for nobody): an answer that comes once someone else is
    // logged in is not theirs and adds nothing.
    void SyncPrevDownloads(const QList<XmlNode> &movies, const QString &askedFor);
    // A movie bought in this app (the purchase answer's movie element): its row
    // downloads by itself; the box opens on its movies.
    bool addPurchasedMovie(const XmlNode &movie);
    // A granted trailer (the grant's movie element and the trailer's file name
    // from the details page), and a granted music video (the grant's tamvor
    // element); grant is the whole answer, whose user is adopted when nobody
    // is logged in.
    void DownloadTrailer(const XmlNode &movie, const QString &trailerFileName, const ServiceAnswer &grant);
    void DownloadMusicVideos(const XmlNode &tamvor, const ServiceAnswer &grant);
    // Logs in the user that a grant or purchase answer carries (token, account
    // record, force_update) and flushes the store; returns force_update.
    bool storeGrantUser(const ServiceAnswer &grant);

    // --- what the tiles store ---------------------------------------------------
    // A movie tile's writes name its row's owner (userId, empty for an
    // unclaimed row): a tile paused by a logout still stores its own row.
    void MovieDownloadPaused(const QString &movieProductId, qint64 bytes, qint64 fileSize,
                             const QString &userId = {});
    // rowKey: the row's SN, which the completion answer's expiry goes to.
    void MovieDownloaded(const QString &movieProductId, qint64 bytes, const QString &userId = {}, qint64 rowKey = 0);
    void TrailerDownloadPaused(const QString &movieId, qint64 bytes, qint64 fileSize);
    void TrailerDownloaded(const QString &movieId, qint64 bytes);
    void MusicVideoDownloadPaused(const QString &musicId, qint64 bytes, qint64 fileSize);
    void MusicVideoDownloaded(const QString &musicId, qint64 bytes);
    // One viewing of a movie; its tiles show the new count and judge their
    // right to watch again.
    void MovieViewed(const QString &movieProductId);
    void UpdateRenewedMovie(const ServiceAnswer &answer, const QString &userId = {});
    void DeleteExpiredMovie(const QString &movieProductId, const QString &userId = {});
    void DeleteTrailer(const QString &movieId);
    void DeleteMusicVideo(const QString &musicId);

    // The completion answer for the row whose key is rowKey (0: every row of
    // the answer's product).
    void onMovieDownloaded(const ServiceAnswer &answer, qint64 rowKey = 0);

    // One renewal of a purchase at a time, from the renew tap to its answer,
    // whatever tile (or rebuild of the box) asks.
    RequestGuard &renewals() { return m_renewals; }
    // A renewal whose answer was lost may have been charged: no other
    // renewal is sent until the account's purchases, read again, have been
    // held against the box (whatever they say).
    void holdRenewalsUntilPurchasesRead() { m_renewalUnconfirmed = true; }
    bool renewalsHeld() const { return m_renewalUnconfirmed; }

signals:
    // Movie rows were added (a purchase made here, or the account's
    // purchases copied from a home answer): "In My Box" may hold now.
    void moviesAdded();
    // A tile's play tap: a finished download by its file name, or a
    // streamed purchase by its address and product id, which may need the
    // network first. The app has the player play it, at once.
    void playRequested(const QString &address, const QString &productId);
    void playOnlineRequested(const QString &address, const QString &productId);
    // A tile's download ended (key: its row key in its list).
    void downloadEnded(DownloadsBox::List list, const QString &key, const QString &title, bool finished);

private:
    static Database::Row movieRow(const XmlNode &movie, const QString &purchaseIdPath, int automaticDownload);
    struct GrantedItem;
    void enterGrantedItem(const GrantedItem &item, const QString &key, const Database::Row &row,
                          const ServiceAnswer &grant);
    void adoptGrantUser(const ServiceAnswer &grant);
    DownloadsBox::TileFactory movieTiles();
    void addNewestMovies(int count);
    void takeListedRights(const QList<XmlNode> &movies, const QString &userId);
    void rebuildMovieList();
    void sendCompletionReport(Endpoint endpoint, const QString &id, std::function<void(const ServiceAnswer &)> onAnswer,
                              const QString &busyText = {});

    QString databasePath() const;

    const Ground &m_ground;
    std::unique_ptr<DatabaseMaker> m_databaseMaker;
    std::unique_ptr<Database> m_database;
    std::unique_ptr<KeptFiles> m_keptFiles;
    DownloadsBox m_box;
    StorageRoom m_room;
    LinkGate m_gate;
    // Keeps the storage line true while the box is open.
    QTimer m_storageLine;
    WatchPositions *m_positions = nullptr;
    // The account whose movies the box's movies list holds.
    QString m_boxUserId;
    RequestGuard m_renewals;
    bool m_renewalUnconfirmed = false;
};
