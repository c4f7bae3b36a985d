#include "MediaStream.h"

#include "MediaLogging.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QDeadlineTimer>
#include <QThread>
#include <QVideoSink>

// The stream's side on its own thread: the QMediaPlayer, made there so that
// its backend (and the watch on the pipeline's messages) belongs to that
// thread, and its reports passed on as this object's signals, which reach
// the MediaStream queued.
class StreamCore : public QObject
{
    Q_OBJECT
public:
    QMediaPlayer *player = nullptr;
    // The number of seeks carried out so far; each position report carries
    // it, so that a report from before the latest seek can be told apart.
    quint64 seeks = 0;
    // The same for play and pause, carried by each state report.
    quint64 plays = 0;
    // The same for reopenings, carried by each error.
    quint64 opens = 0;

    void create()
    {
        player = new QMediaPlayer(this);
        connect(player, &QMediaPlayer::mediaStatusChanged, this, &StreamCore::mediaStatusChanged);
        connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::LoadedMedia && m_reopening)
                QMetaObject::invokeMethod(this, &StreamCore::resume, Qt::QueuedConnection);
        });
        connect(player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) { emit playbackStateChanged(state, plays); });
        connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 at) { emit positionChanged(at, seeks); });
        connect(player, &QMediaPlayer::durationChanged, this, &StreamCore::durationChanged);
        connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text) { emit errorOccurred(error, text, opens); });
        connect(player, &QMediaPlayer::metaDataChanged, this, [this] { emit metaDataChanged(player->metaData()); });
    }

    void playOrPause(void (QMediaPlayer::*call)())
    {
        ++plays;
        m_playing = call == &QMediaPlayer::play;
        if (player && !m_reopening)
            (player->*call)();
    }

    void seek(qint64 positionMs)
    {
        ++seeks;
        m_resumeAt = positionMs;
        if (player && !m_reopening)
            player->setPosition(positionMs);
    }

    // Opens the same source again, with a fresh pipeline, and once it has
    // loaded takes it to positionMs, playing or paused as last asked (a
    // play, pause or seek asked for meanwhile counts as well).
    void reopen(qint64 positionMs)
    {
        if (!player)
            return;
        ++opens;
        m_resumeAt = positionMs;
        const QUrl source = player->source();
        player->setSource(QUrl());
        player->setSource(source);
        // Only now: stopping the old pipeline reports Loaded as well; the
        // new one reports it from the message loop, once it has prerolled.
        m_reopening = true;
    }

    // The reopening is over (it failed): calls reach the player again.
    void giveUp() { m_reopening = false; }

signals:
    void mediaStatusChanged(QMediaPlayer::MediaStatus status);
    // After reopen(): the stream is back where it was, or where it was
    // asked to go since; reports from now on are the new pipeline's.
    void reopened();
    void playbackStateChanged(QMediaPlayer::PlaybackState state, quint64 plays);
    void positionChanged(qint64 positionMs, quint64 seeks);
    void durationChanged(qint64 durationMs);
    void errorOccurred(QMediaPlayer::Error error, const QString &text, quint64 opens);
    void metaDataChanged(const QMediaMetaData &data);

private:
    void resume()
    {
        if (!m_reopening)
            return;
        m_reopening = false;
        // The state first: the backend's first play or pause after loading
        // flushes the pipeline at the place it is at, which would undo a
        // seek made before it.
        if (m_playing)
            player->play();
        else
            player->pause();
        player->setPosition(m_resumeAt);
        emit reopened();
        // What the calls above reported went while the old reports were
        // being dropped: the state and place as they stand now.
        emit playbackStateChanged(player->playbackState(), plays);
        emit positionChanged(m_resumeAt, seeks);
    }

    bool m_reopening = false;
    bool m_playing = false;   // as last asked
    qint64 m_resumeAt = 0;    // where a reopened stream goes
};

namespace {

// Every stream thread there is; only touched on the event thread.
QList<QPointer<QThread>> &streamThreads()
{
    static QList<QPointer<QThread>> threads;
    return threads;
}

} // namespace

// A thread object outlives its stream: it deletes itself once its part is
// gone (and is simply left behind if the app quits first).
static QThread *startThread(const QString &name)
{
    auto *thread = new QThread;
    thread->setObjectName(name);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    streamThreads().removeAll(nullptr);
    streamThreads().append(thread);
    thread->start();
    return thread;
}

// The sink lives on a thread of its own, and the backend's renderer, which
// takes the thread of the sink when the pipeline is given it, lives there
// with it. GStreamer's streaming thread hands every frame to that renderer
// and waits for it (300 ms at the most); when the renderer took its turn on
// the busy event thread, a frame handed over just as that wait ran out
// failed the stream with "Internal data stream error". The frames thread
// does nothing else, so it always answers at once.
//
// The sink is made here and then moved, so that the event thread never
// waits for another thread to make it: a thread that is slow to start, or
// busy in the media set-up of the process, would hold the event thread (and
// with it every wait a test or the user has) for as long as it takes. Its
// backend part is its child and moves with it; the renderer does not exist
// before the pipeline asks for it (see showPicture()).
static QVideoSink *makeSinkFor(QThread *thread)
{
    auto *sink = new QVideoSink;
    sink->moveToThread(thread);
    return sink;
}

MediaStream::MediaStream(QObject *parent)
    : QObject(parent)
    , m_thread(startThread(QStringLiteral("media stream")))
    , m_framesThread(startThread(QStringLiteral("video frames")))
    , m_core(new StreamCore)
    , m_sink(makeSinkFor(m_framesThread))
{
    m_clock.start();
    m_core->moveToThread(m_thread);
    wire();
    QMetaObject::invokeMethod(m_core, &StreamCore::create, Qt::QueuedConnection);
}

MediaStream::~MediaStream()
{
    shutDown();
}

bool MediaStream::finishStreams(int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    bool finished = true;
    for (const QPointer<QThread> &thread : std::as_const(streamThreads()))
        if (thread && !thread->wait(deadline))
            finished = false;
    return finished;
}

template <typename F>
void MediaStream::onStreamThread(F f)
{
    if (m_shutDown)
        return;
    QMetaObject::invokeMethod(m_core, [core = m_core, f] { if (core->player) f(core->player); },
                              Qt::QueuedConnection);
}

// Each report is copied here before it is passed on. The connections end
// with this object; a report still on its way after shutDown is dropped, and
// so is one of a pipeline being reopened after a fault (see survive()).
void MediaStream::wire()
{
    connect(m_core, &StreamCore::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (m_reopening)
            return;
        qCDebug(lcMedia) << "stream status" << status;
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            m_loaded = true;
        m_status = status;
        emit mediaStatusChanged(status);
    });
    connect(m_core, &StreamCore::reopened, this, [this] {
        qCDebug(lcMedia) << "stream reopened";
        m_reopening = false;
    });
    connect(m_core, &StreamCore::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state, quint64 plays) {
        // Sent before the latest play or pause was carried out: that call's
        // echo is still to come, and the player would take this one for a
        // pause or resume from outside and undo the call.
        if (plays < m_plays || m_reopening)
            return;
        m_state = state;
        emit playbackStateChanged(state);
    });
    connect(m_core, &StreamCore::positionChanged, this, [this](qint64 at, quint64 seeks) {
        // Sent before the latest seek was carried out: the old place.
        if (seeks < m_seeks || m_reopening)
            return;
        m_position = at;
        emit positionChanged(at);
    });
    connect(m_core, &StreamCore::durationChanged, this, [this](qint64 durationMs) {
        if (!m_reopening)
            emit durationChanged(durationMs);
    });
    connect(m_core, &StreamCore::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &text, quint64 opens) {
        qCDebug(lcMedia) << "stream error" << error << text;
        // More of the fault that is being mended.
        if (opens < m_opens)
            return;
        if (survive())
            return;
        if (m_reopening) {
            // The reopened pipeline failed too: its own status reports
            // were dropped, so the failure is told in full here.
            m_reopening = false;
            QMetaObject::invokeMethod(m_core, &StreamCore::giveUp, Qt::QueuedConnection);
            m_status = QMediaPlayer::InvalidMedia;
            emit mediaStatusChanged(m_status);
        }
        emit errorOccurred(error, text);
    });
    connect(m_core, &StreamCore::metaDataChanged, this, [this](const QMediaMetaData &data) {
        if (m_reopening)
            return;
        m_metaData = data;
        emit metaDataChanged();
    });
}

// A local file that has loaded does not fail for want of data: a fault of
// the pipeline then is a passing one of the backend (under a heavy load Qt's
// video renderer gives up on a frame it is still handing over, and the whole
// stream fails with "Internal data stream error"). The stream opens the file
// again where it was, a few times at the most within a short while, and
// nobody hears of the fault; a file that keeps failing fails as usual.
bool MediaStream::survive()
{
    if (m_shutDown || !m_source.isLocalFile() || !m_loaded)
        return false;
    const qint64 now = m_clock.elapsed();
    m_reopenedAt.removeIf([now](qint64 at) { return now - at > REOPEN_WINDOW_MS; });
    if (m_reopenedAt.size() >= MAX_REOPENS)
        return false;
    m_reopenedAt.append(now);
    qCInfo(lcMedia) << "stream fault; reopening at" << m_position << "ms";
    m_reopening = true;
    ++m_opens;
    emit reopening(m_position);
    QMetaObject::invokeMethod(m_core, [core = m_core, at = m_position] { core->reopen(at); }, Qt::QueuedConnection);
    return true;
}

void MediaStream::setSource(const QUrl &source)
{
    m_source = source;
    m_loaded = false;
    onStreamThread([source](QMediaPlayer *player) { player->setSource(source); });
}

void MediaStream::play()
{
    playOrPause(&QMediaPlayer::play);
}

void MediaStream::pause()
{
    playOrPause(&QMediaPlayer::pause);
}

// Counted like seeks (see setPosition), for the state reports.
void MediaStream::playOrPause(void (QMediaPlayer::*call)())
{
    if (m_shutDown)
        return;
    ++m_plays;
    QMetaObject::invokeMethod(m_core, [core = m_core, call] { core->playOrPause(call); }, Qt::QueuedConnection);
}

// Like QMediaPlayer, the position reads as the one asked for at once; the
// stream's next report corrects it when the seek did not land there. A
// report still on its way from before the seek would move it back to the
// old place for a moment (the marker jumping back after a drag), so those
// are dropped.
void MediaStream::setPosition(qint64 positionMs)
{
    if (m_shutDown)
        return;
    m_position = positionMs;
    ++m_seeks;
    QMetaObject::invokeMethod(m_core, [core = m_core, positionMs] { core->seek(positionMs); }, Qt::QueuedConnection);
}

void MediaStream::openSound()
{
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    onStreamThread([device](QMediaPlayer *player) { player->setAudioOutput(new QAudioOutput(device, player)); });
}

// Only the first call reaches the pipeline: a running pipeline given an
// output flushes itself, which stops the picture of a live stream.
void MediaStream::showPicture()
{
    if (m_pictureShown)
        return;
    m_pictureShown = true;
    onStreamThread([sink = m_sink](QMediaPlayer *player) { player->setVideoSink(sink); });
}

void MediaStream::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    disconnect(m_core, nullptr, this, nullptr);
    // The sink is freed on its thread after the pipeline that writes into it.
    QVideoSink *sink = m_sink;
    m_sink = nullptr;
    disconnect(sink, nullptr, nullptr, nullptr);
    QMetaObject::invokeMethod(m_core, [core = m_core, sink, thread = m_thread.data(), frames = m_framesThread.data()] {
        delete core;   // and with it the QMediaPlayer: stop, free the pipeline
        QMetaObject::invokeMethod(sink, [sink, frames] {
            delete sink;
            frames->quit();
        }, Qt::QueuedConnection);
        thread->quit();
    }, Qt::QueuedConnection);
}

#include "MediaStream.moc"
