#pragma once

#include "WatchPositions.h"
#include "downloads/DownloadsBox.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>

class Downloads;
class QQuickItem;
class QTcpSocket;
class RTMPPlayer;
class VideoPlayer;
struct Ground;

// Playback: the playback mode of the app (landscape, the normal screen
// elements hidden) with the full-screen video player, and the live stream
// player. One player at a time lives in the root's "Player" element.
class Player : public QObject
{
    Q_OBJECT
public:
    // It plays over the downloads box, which it closes and opens again, and
    // counts the viewings of streamed purchases there.
    Player(const Ground &ground, Downloads &downloads, QObject *parent = nullptr);
    ~Player() override;

    // The MovieStatus close control; called once, when the scene is built.
    void wire();

    // Plays an address or the file name of a download full screen. A product
    // id marks a streamed purchase, which counts a viewing when watched.
    void PlayVideo(const QString &address, const QString &productId = {});
    // The same for a video that may need the network (a streamed purchase):
    // without a local copy, its server is first reached for; when it cannot
    // be (refused, unreachable, no answer within reachTimeoutMs) the offline
    // alert shows and no player opens.
    void PlayVideoOnline(const QString &address, const QString &productId = {});
    static constexpr int reachTimeoutMs = 8000;
    // Plays the live channel inside the app.
    void LoadPazmur();

    // Hides the normal screen elements, or shows again those it hid (and no
    // others: a screen without a back button keeps it hidden); the downloads
    // box ends up closed either way.
    void ShowStage(bool visible);
    // Leaves playback mode: portrait, the stage back, Resize, and the
    // downloads box again on its list when the video was started from it.
    void RestoreStage();
    // Releases the in-app web view and hides the MovieStatus bar.
    void viewDispose();
    // Sets showFullscreenAds and asks for the full-screen advert.
    void requestFullscreenAds();
    // The back key during playback: closes the open player the way its close
    // control does, unless a box shown over the player (its share box, say)
    // is there to close first. Returns whether the key was used.
    bool closeOnBackKey();

    VideoPlayer *videoPlayer() const { return m_video.get(); }
    // Where the user stopped each title (the tiles and the details page show it).
    WatchPositions &watchPositions() { return m_positions; }
    RTMPPlayer *livePlayer() const { return m_live.get(); }
    QQuickItem *container() const;

    // The elements ShowStage hides, by name.
    static const QStringList stageElements;
    // How long quitting waits, at the most, for streams still being freed.
    static constexpr int quitGraceMs = 2000;

signals:
    // Emitted after the player closed with showFullscreenAds set: the adverts
    // code connects its toggleFullscreenAds here.
    void fullscreenAdsRequested();

private:
    void enterPlayback();
    void dropPlayers();

    // What the player covered: the stage elements it hid, and the downloads
    // box with the list it showed.
    QList<QPointer<QQuickItem>> m_hiddenStage;
    bool m_boxWasOpen = false;
    DownloadsBox::List m_boxList = DownloadsBox::List::Movies;

    const Ground &m_ground;
    Downloads &m_downloads;
    WatchPositions m_positions;
    // The connection that checks a stream's server before its player opens.
    QPointer<QTcpSocket> m_reach;
    std::unique_ptr<VideoPlayer> m_video;
    std::unique_ptr<RTMPPlayer> m_live;
};
