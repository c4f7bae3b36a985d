#pragma once

#include "PlayerBase.h"
#include "StreamReport.h"

#include <QTimer>
#include <QUrl>
#include <limits>

class WatchPositions;

// The full-screen player of every video of the app: a downloaded file, a
// streamed purchase, a trailer, a clip, a music video. One exists from
// PlayVideo until ClosePlayer; it lives inside the root's "Player" element.
//
// The stream is the media module's (PlaybackStream); NetStatus handles its
// reports. The picture goes to the layout's VideoPicture (see PlayerSurface
// for the hardware surface).
class VideoPlayer : public PlayerBase
{
    Q_OBJECT
public:
    // Seconds of media buffered before playing; after the buffer ran empty.
    static constexpr int BUFFER_TIME = 5;
    static constexpr int BUFFER_TIME_AFTER_EMPTY = 2;
    static constexpr int TIMER_UPDATE_DELAY = 10;          // ms
    static constexpr int STREAM_VIEWED_PERCENTAGE = 95;

    enum class State { Playing, Paused, Finished, Error };

    // positions: where the user stopped each title; the player offers to go
    // on from there and keeps it up to date while the title plays.
    VideoPlayer(const Ground &ground, QQuickItem *container, const QString &fileName,
                const QString &movieProductId, bool isShareVisible, WatchPositions &positions);

    // Player start: sizes, sharing, the surface choice, then Process.
    void start();
    // The file in storageDir that plays in place of fileName (a download of
    // the same name), or an empty text.
    static QString localCopy(const QString &storageDir, const QString &fileName);

    void Process();
    void StartVideo(const QUrl &address);
    void PauseVideo();
    void ResumeVideo();
    void PlayPause();
    void Scrub();
    void FeedBack();
    void UpdatePlayBack();
    void NetStatus(StreamReport report);
    void StopVideo();
    void ReplayVideo();
    void onIOError();
    void ResizePlayer() override;
    void onAvail(bool available);
    void ShareMusicVideo();
    // After an ordinary close the full-screen advert follows; a close
    // because the user took up a notification skips it, as the
    // notification's own box already carried an advert.
    enum class AfterClose { FullscreenAdvert, NoAdvert };
    void ClosePlayer(AfterClose after = AfterClose::FullscreenAdvert);
    // The player's own part of closing: count the viewing, end the stream,
    // let the device sleep. ClosePlayer then restores the stage.
    void shutDown();
    void MarkStreamViews();
    // The offer before a title stopped part-way plays again: from where it
    // stopped, or from its start. Shown by Process in place of the stream.
    bool isOfferingResume() const { return m_offerAtMs >= 0; }
    // A resumed stream is still being taken to its place.
    bool isResuming() const { return m_resumeAtMs >= 0; }
    void resumeFromOffer();
    void startOver();
    // The title's place, written now (a pause, a close, the regular save).
    void rememberPosition();

    // Whole seconds as minutes:seconds, each at least two digits; minutes are
    // not split into hours. 0 or less (or not a number) reads "00:00".
    static QString formatTime(double seconds);

    // Moves the position marker (its centre) to x, held between 0 and SW.
    void dragScrubberTo(qreal x);
    // The marker dragged by the user to x (bar coordinates), while scrubbing.
    void scrubTo(qreal x);
    qreal scrubberX() const;

    // The keyboard's step along the video (Left and Right).
    static constexpr qint64 KEY_SEEK_MS = 10000;
    // Moves the position by deltaMs, held inside the video; past its last
    // frame the video ends as it does when it plays to the end.
    void seekBy(qint64 deltaMs);

    QUrl source() const { return m_stream.source(); }
    State state() const { return m_state; }
    // The stream's time in seconds; the whole length once it has ended.
    double streamTime() const;

    QString fileName;
    QString movie_product_id;
    bool isShareVisible = false;
    double vDuration = std::numeric_limits<double>::quiet_NaN();
    bool videoIsPlaying = false;
    bool isScrubbing = false;
    bool stageVideoAvail = false;
    int bufferTime = BUFFER_TIME;

signals:
    // After ClosePlayer has ended the stream; the controller restores the
    // stage, asks for the full-screen advert when after says so, and drops
    // the player.
    void closed(VideoPlayer::AfterClose after);
    // A streamed purchase was watched far enough (STREAM_VIEWED_PERCENTAGE)
    // to count one viewing of its product.
    void streamViewed(const QString &productId);
    // A report handled by NetStatus (for the debug log and tests).
    void reported(StreamReport report);

protected:
    // Space plays and pauses, Left and Right seek, on the player and on its
    // controls (a focused button keeps its own Space).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bind();
    void bindKeys();
    void onMetadata(qint64 durationMs);
    void showBuffer(bool visible);
    void hidePanel(const QString &name);
    void placeBar(int sw, int sh);
    bool hasLength() const;
    // Seeks to the marker's place, in whole seconds.
    void seekToMarker();
    // Where the video's last frame starts (its length when the frame rate
    // is not known).
    qint64 lastFrameMs() const;
    void endAtTheMarker();
    void seekTo(qint64 positionMs);
    // Plays on from positionMs, whatever the state (the end panel goes).
    void playFrom(qint64 positionMs);

    void offerResume(qint64 positionMs);
    void openStream();
    // Takes a resumed stream to its place once it can seek (again when the
    // backend dropped the seek), then lets the place be saved.
    void landResume();
    // Whether the resumed stream is at its place (or was never on its way).
    bool checkResumeLanded();

    WatchPositions &m_positions;
    QString m_titleKey;
    qint64 m_offerAtMs = -1;     // the offer is up, for this place
    qint64 m_resumeAtMs = -1;    // a resumed stream on its way there
    int m_resumeSeeks = 0;
    QTimer m_saves;
    QTimer m_updates;
    State m_state = State::Playing;
    qint64 m_lastScrubSeek = -1;
    bool m_scrubMoved = false;   // since the press
    bool m_streamOpened = false;
};
