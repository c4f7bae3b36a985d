#pragma once

#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QThread>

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
class MediaStream : public QObject
{
    Q_OBJECT
public:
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

private:
    // Runs f with the QMediaPlayer on the stream's thread, after every call
    // handed over before it.
    template <typename F>
    void onStreamThread(F f);
    void wire();
    void playOrPause(void (QMediaPlayer::*call)());

    QPointer<QThread> m_thread;
    QPointer<QThread> m_framesThread;   // where the sink lives (see makeSinkOn)
    StreamCore *m_core = nullptr;   // lives on m_thread and holds the QMediaPlayer there
    QVideoSink *m_sink = nullptr;
    QUrl m_source;
    qint64 m_position = 0;
    quint64 m_seeks = 0;   // asked for so far
    quint64 m_plays = 0;   // play and pause calls so far
    QMediaPlayer::MediaStatus m_status = QMediaPlayer::NoMedia;
    QMediaPlayer::PlaybackState m_state = QMediaPlayer::StoppedState;
    QMediaMetaData m_metaData;
    bool m_shutDown = false;
    bool m_pictureShown = false;
};
