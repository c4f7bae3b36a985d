#pragma once

#include "Database.h"
#include "DownloadsBox.h"
#include "api/Endpoints.h"
#include "api/XmlNode.h"

#include <QObject>
#include <memory>

class AppRoot;
class ServiceAnswer;

// Downloads and local storage: the database, the download tiles, the
// downloads box and the download reports.
class Downloads : public QObject
{
    Q_OBJECT
public:
    explicit Downloads(AppRoot &root);
    ~Downloads() override;

    // Opens the database file and creates the download and country tables.
    void openDatabase();
    void CreateTamvorVideoTable();
    Database &database() { return *m_database; }
    DownloadsBox &box() { return m_box; }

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
    int GetMovieDownloadsNum();

    // --- rows in ----------------------------------------------------------------
    // Records purchased movies of a home answer that the downloads table lacks.
    void SyncPrevDownloads(const QList<XmlNode> &movies);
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
    void MovieDownloadPaused(const QString &movieProductId, qint64 bytes, qint64 fileSize);
    void MovieDownloaded(const QString &movieProductId, qint64 bytes);
    void TrailerDownloadPaused(const QString &movieId, qint64 bytes, qint64 fileSize);
    void TrailerDownloaded(const QString &movieId, qint64 bytes);
    void MusicVideoDownloadPaused(const QString &musicId, qint64 bytes, qint64 fileSize);
    void MusicVideoDownloaded(const QString &musicId, qint64 bytes);
    // One viewing of a movie; its tiles show the new count and judge their
    // right to watch again.
    void MovieViewed(const QString &movieProductId);
    void UpdateRenewedMovie(const ServiceAnswer &answer);
    void DeleteExpiredMovie(const QString &movieProductId);
    void DeleteTrailer(const QString &movieId);
    void DeleteMusicVideo(const QString &musicId);

    void onMovieDownloaded(const ServiceAnswer &answer);

private:
    static Database::Row movieRow(const XmlNode &movie, const QString &purchaseIdPath, int automaticDownload);
    struct GrantedItem;
    void enterGrantedItem(const GrantedItem &item, const QString &key, const Database::Row &row,
                          const ServiceAnswer &grant);
    void adoptGrantUser(const ServiceAnswer &grant);
    DownloadsBox::TileFactory movieTiles();
    void addNewestMovies(int count);
    void sendCompletionReport(Endpoint endpoint, const QString &id, bool readAnswer);

    AppRoot &m_root;
    std::unique_ptr<Database> m_database;
    DownloadsBox m_box;
};
