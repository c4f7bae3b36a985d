#pragma once

#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QUrl>

class QVideoSink;
class StreamCore;

// A media stream whose pipeline never runs on the event thread.
//
// Opening a source, stopping and tearing down a GStreamer pipeline all wait
// on the network inside the backend: an RTMP source connects and receives
// in the thread that changes the pipeline's state, and a stalled HTTP or
// RTMP server can keep that wait going for minutes. So the QMediaPlayer lives
// on a thread of its own; this object hands it every call, queued, and keeps
// a copy of what it reports (status, state, position, length, metadata), so
// that its readers never wait either.
//
// shutDown() (or the destructor) returns at once: the stream's thread stops
// and frees the pipeline, however long that takes, and then ends; the video
// sink, on a thread of its own, goes after it, so a backend still busy never
// writes into freed memory.
//
// A local file that has loaded survives a passing fault of its pipeline: the
// stream opens it again at the same place, playing or paused as last asked,
// and its readers see no error (see survive()).
class MediaStream : public QObject
{
    Q_OBJECT
public:
    // Reopenings after faults allowed within the window; one more fails.
    static constexpr int MAX_REOPENS = 3;
    static constexpr qint64 REOPEN_WINDOW_MS = 10000;

    explicit MediaStream(QObject *parent = nullptr);
    ~MediaStream() override;

    void setSource(const QUrl &source);
    QUrl source() const { return m_source; }
    void play();
    void pause();
    void setPosition(qint64 positionMs);
    // Sound to the machine's default output, when it has one.
    void openSound();

    // The sink the stream's frames go to; it belongs to the stream.
    QVideoSink *videoSink() const { return m_sink; }
    // Sends the frames to videoSink(), from now until the stream is freed.
    // Best called before setSource(); later calls do nothing.
    void showPicture();

    qint64 position() const { return m_position; }
    QMediaPlayer::MediaStatus mediaStatus() const { return m_status; }
    QMediaPlayer::PlaybackState playbackState() const { return m_state; }
    QMediaMetaData metaData() const { return m_metaData; }

    // Lets the stream go: no more reports; its thread stops and frees it.
    void shutDown();

    // The stream's thread; it deletes itself once the stream is freed, so
    // the pointer turns null then (its sink's thread follows it).
    QPointer<QThread> streamThread() const { return m_thread; }

    // For quitting: gives the threads of streams already let go up to
    // limitMs in all to free their pipelines (so that none is still at it
    // while the process ends); returns whether all of them finished. A
    // thread stuck on a silent server is left to the end of the process.
    static bool finishStreams(int limitMs);

signals:
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    void playbackStateChanged(QMediaPlayer::PlaybackState state);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void errorOccurred(QMediaPlayer::Error error, const QString &text);
    void metaDataChanged();
    // A fault of the pipeline is being mended by opening the source again
    // at positionMs; no error is reported for it.
    void reopening(qint64 positionMs);

private:
    // Runs f with the QMediaPlayer on the stream's thread, after every call
    // handed over before it.
    template <typename F>
    void onStreamThread(F f);
    void wire();
    void playOrPause(void (QMediaPlayer::*call)());
    // Whether a fault just reported is mended by reopening the source.
    bool survive();

    QPointer<QThread> m_thread;
    QPointer<QThread> m_framesThread;   // where the sink lives (see makeSinkFor)
    StreamCore *m_core = nullptr;   // lives on m_thread and holds the QMediaPlayer there
    QVideoSink *m_sink = nullptr;
    QUrl m_source;
    qint64 m_position = 0;
    quint64 m_seeks = 0;   // asked for so far
    quint64 m_plays = 0;   // play and pause calls so far
    quint64 m_opens = 0;   // reopenings asked for so far
    QMediaPlayer::MediaStatus m_status = QMediaPlayer::NoMedia;
    QMediaPlayer::PlaybackState m_state = QMediaPlayer::StoppedState;
    QMediaMetaData m_metaData;
    bool m_shutDown = false;
    bool m_pictureShown = false;
    bool m_loaded = false;      // the source has loaded (its tracks are known)
    bool m_reopening = false;   // since survive(), until the core is back
    QElapsedTimer m_clock;
    QList<qint64> m_reopenedAt;   // m_clock times of the recent reopenings
};
