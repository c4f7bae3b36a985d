#pragma once

#include "Database.h"
#include "DownloadEngine.h"
#include "DownloadsBox.h"
#include "TileLook.h"
#include "core/ShareParameters.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <optional>

class Downloads;
struct Ground;

// The part that the movie, trailer and music-video tiles of the downloads box
// share: what the tile shows, the download with its progress element and
// badge, the build-time decision and the app's lifecycle. A tile lives from
// one build of the box to the next, owned by its list. Its layout item is
// made by the box only while the tile is near the box's window (item() is
// null otherwise); the tile and its download go on without one.
class DownloadTile : public QObject
{
    Q_OBJECT
public:
    ~DownloadTile() override;

    // The layout file the tile's item is made from.
    QString layout() const { return m_layout; }
    // The layout item while there is one.
    QQuickItem *item() const { return m_look.item(); }
    // Takes item, made from layout() and placed in its list, as the tile's
    // view: its artwork, then everything the tile shows.
    void attach(QQuickItem *item);
    // Lets the item go; the tile keeps what it shows for the next one.
    void releaseItem();
    DownloadEngine &engine() { return m_engine; }
    const DownloadEngine &engine() const { return m_engine; }

    // Called by the box once the tile is in its list: sets what the tile
    // shows, wires the buttons and decides what the download does.
    virtual void firstDisplay() = 0;
    // The title's key among the places the player keeps.
    QString watchKey() const;
    static QString watchKeyOf(const QString &purchaseType, const QString &fileName, const QString &downloadUrl,
                              const QString &productId);

    void StartDownload();
    void ResumeDownload();
    void PauseDownload();
    void DoPauseDownload();
    void StatusIO();
    void SaveVideo(qint64 bytes);
    void DeleteCache();
    void ApplicationExitHandler();
    // A tap passed on by the scroll widget does nothing on a tile.
    void DoAction() {}

    QString id;
    QString movie_product_id;   // the row key, kept as the row's text
    QString title;
    QString artwork;
    QString fileName;
    QString downloadUrl;
    QString purchaseType;
    QString url;
    QString w;
    QString h;
    bool isDownload = true;

protected:
    DownloadTile(const Ground &ground, Downloads &downloads, const Database::Row &row, const QString &layout);

    // The movie rules differ from the trailer and music-video ones here.
    virtual bool restartWhenFileGone() const { return !m_engine.isComplete; }
    virtual bool resumeAtBuild() const;
    virtual int lookAtBuild() const { return 2; }
    virtual void alertOnFailure(DownloadEngine::Failure) {}
    virtual void storeProgress(qint64 bytes, qint64 fileSize) = 0;
    virtual void markComplete(qint64 bytes) = 0;

    void decideDownload();
    // Drops whatever the file holds and downloads it from its first byte.
    void startAgain();
    // The main button once the tile's own rules are through: play a finished
    // file, pause a running download, resume one that lacks bytes.
    void playPauseOrResume(const std::function<void()> &play);
    void retry(const std::function<void()> &go);
    // Stops the download, deletes the file and the row, and reopens the box
    // rebuilt on the tile's list.
    void deleteFromBox(const std::function<void()> &deleteRow, DownloadsBox::List list);
    void showBadge(int look);
    void setStatus(const QString &text);
    void showTitle();
    void onTap(const QString &name, std::function<void()> handler);
    void disconnectTap(const QString &name);
    void setShareVisible(const ShareParameters &message);
    void playLocalFile();
    void markDownloading();
    // The status of a download held by "Download on Wi-Fi only".
    static QString waitingForLinkText() { return QStringLiteral("Waiting for Wi-Fi"); }
    void showFailure(DownloadEngine::Failure failure);
    // The bytes the download still needs (0 while its size is not known),
    // and why they do not fit ("Needs 1.2 GB, 0.8 GB free"), if they do not.
    qint64 bytesStillToCome() const;
    std::optional<QString> spaceShortage() const;
    // The main button and the progress panel's control both run action: the
    // control says what a tap does now (pause, resume, retry).
    void wireMainButton(const QString &name, std::function<void()> action);
    enum class Control { None, Pause, Resume, Retry };
    void showControl(Control control);

    const Ground &m_ground;
    Downloads &m_downloads;
    QString m_layout;
    TileLook m_look{this};
    DownloadEngine m_engine;
    bool m_sizesKnown = true;
    // A request went out and no bytes have come for it yet.
    bool m_goingAgainUntold = false;

private:
    void onRequested();
    void onProgressed(qreal fraction);
    void onReconnecting(DownloadEngine::Failure why);
    static QString reconnectingText();
    void wireLifecycle();
    void wireWatchedBar();
    void resumeWhenRoomMade();
    // With downloads on Wi-Fi only over a costly link, a download that is
    // to start or resume waits ("Waiting for Wi-Fi") and go runs once the
    // link allows; a running one is paused into that wait.
    bool waitForLink(std::function<void()> go);
    void waitForLinkIfRunning();
    void showWatched();
};
