#include "VideoPlayer.h"

#include "PlayerSurface.h"
#include "PressPad.h"
#include "WatchPositions.h"
#include "core/Accessibility.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "core/Session.h"
#include "core/TapButton.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>

namespace {

const QString bufferingText = QStringLiteral("BUFFERING VIDEO");
const QString pausedText = QStringLiteral("VIDEO PAUSED");
// Where the end panel waits until the video ends.
constexpr qreal outOfSight = -1000;

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

VideoPlayer::VideoPlayer(const Ground &ground, QQuickItem *container, const QString &fileName,
                         const QString &movieProductId, bool isShareVisible, WatchPositions &positions)
    : PlayerBase(ground, container, QStringLiteral("qrc:/Norvi/PlayerView.qml"))
    , fileName(fileName)
    , movie_product_id(movieProductId)
    , isShareVisible(isShareVisible)
    , m_positions(positions)
    , m_titleKey(WatchPositions::keyFor(fileName, movieProductId))
{
    m_updates.setInterval(TIMER_UPDATE_DELAY);
    connect(&m_updates, &QTimer::timeout, this, &VideoPlayer::UpdatePlayBack);
    m_saves.setInterval(WatchPositions::SAVE_INTERVAL_MS);
    connect(&m_saves, &QTimer::timeout, this, [this] {
        if (m_resumeAtMs >= 0)
            landResume();
        else
            rememberPosition();
    });
}

void VideoPlayer::start()
{
    if (!m_item)
        return;
    sizeBackground();
    videoIsPlaying = false;
    isScrubbing = false;

    if (auto *share = Elements::find<TapButton>(m_item, QStringLiteral("shareBtn"))) {
        share->setVisible(isShareVisible);
        share->setEnabled(isShareVisible);
    }

    const QString platform = m_ground.session.platformName();
    stageVideoAvail = platform == QLatin1String("iOS") || platform == QLatin1String("Desktop")
                      || platform == QLatin1String("Android");
    m_surface = new PlayerSurface(m_ground.scene.window(), m_item, this);
    connect(m_surface, &PlayerSurface::availabilityChanged, this, &VideoPlayer::onAvail);
    Process();
}

QString VideoPlayer::localCopy(const QString &storageDir, const QString &fileName)
{
    const QString name = fileName.section(QLatin1Char('/'), -1);
    const QString local = QDir(storageDir).filePath(name);
    return !name.isEmpty() && QFileInfo(local).isFile() ? local : QString();
}

// A title the user stopped part-way waits for the choice between going on
// and starting over; nothing is opened meanwhile.
void VideoPlayer::Process()
{
    if (const auto stopped = m_positions.resumable(m_titleKey)) {
        offerResume(stopped->positionMs);
        return;
    }
    openStream();
}

void VideoPlayer::offerResume(qint64 positionMs)
{
    m_offerAtMs = positionMs;
    QQuickItem *offer = part(QStringLiteral("ResumeOffer"));
    if (auto *resume = Elements::find<TapButton>(offer, QStringLiteral("resumeBtn"))) {
        resume->setProperty("label", QStringLiteral("Resume from ") + formatTime(positionMs / 1000.0));
        connect(resume, &TapButton::tapped, this, &VideoPlayer::resumeFromOffer, Qt::UniqueConnection);
        resume->forceActiveFocus(Qt::OtherFocusReason);
    }
    if (auto *over = Elements::find<TapButton>(offer, QStringLiteral("startOverBtn")))
        connect(over, &TapButton::tapped, this, &VideoPlayer::startOver, Qt::UniqueConnection);
    Elements::onTap(part(QStringLiteral("PlayBack")), QStringLiteral("closeBtn"), this, [this] { ClosePlayer(); });
    showBuffer(false);
    if (offer)
        offer->setVisible(true);
    ResizePlayer();
}

void VideoPlayer::resumeFromOffer()
{
    if (m_offerAtMs < 0 || m_closed)
        return;
    m_resumeAtMs = m_offerAtMs;
    m_resumeSeeks = 0;
    m_offerAtMs = -1;
    hidePanel(QStringLiteral("ResumeOffer"));
    openStream();
}

void VideoPlayer::startOver()
{
    if (m_offerAtMs < 0 || m_closed)
        return;
    m_offerAtMs = -1;
    m_positions.forget(m_titleKey);
    hidePanel(QStringLiteral("ResumeOffer"));
    openStream();
}

void VideoPlayer::openStream()
{
    const QString name = fileName.section(QLatin1Char('/'), -1);
    const QString local = QDir(m_ground.config.dataDir).filePath(name);
    if (!localCopy(m_ground.config.dataDir, fileName).isEmpty()) {
        StartVideo(QUrl::fromLocalFile(local));
        return;
    }
    // A bare file name without its download is looked for in the storage
    // directory all the same, so that it ends in the Error panel and not in
    // a relative path the backend resolves on its own.
    const QUrl address(fileName);
    StartVideo(address.isRelative() ? QUrl::fromLocalFile(local) : address);
}

void VideoPlayer::StartVideo(const QUrl &address)
{
    Elements::setVisible(m_item, QStringLiteral("BG"), false);
    bufferTime = BUFFER_TIME;
    m_streamOpened = true;
    connect(&m_stream, &PlaybackStream::report, this, &VideoPlayer::NetStatus);
    connect(&m_stream, &PlaybackStream::durationChanged, this, &VideoPlayer::onMetadata);
    connect(&m_stream, &PlaybackStream::positionChanged, this, &VideoPlayer::checkResumeLanded);
    openSound();

    m_surface->attach(m_stream, stageVideoAvail);
    connect(m_surface, &PlayerSurface::renderStateChanged, this, &VideoPlayer::ResizePlayer);
    followDisplay();
    ResizePlayer();

    qCDebug(lcPlayer) << "playing" << (address.isLocalFile() ? QStringLiteral("a local file") : address.scheme());
    m_stream.setSource(address);
    videoIsPlaying = true;
    m_state = State::Playing;
    showBuffer(true);
    m_stream.play();

    bind();
    m_saves.start();
    m_ground.platform.lifecycle->setKeepAwake(true);
}

void VideoPlayer::bind()
{
    QQuickItem *bar = part(QStringLiteral("PlayBack"));
    Elements::onTap(bar, QStringLiteral("closeBtn"), this, [this] { ClosePlayer(); });
    if (isShareVisible)
        Elements::onTap(bar, QStringLiteral("shareBtn"), this, [this] { ShareMusicVideo(); });
    QQuickItem *end = part(QStringLiteral("VideoComplete"));
    Elements::onTap(end, QStringLiteral("replayBtn"), this, [this] { ReplayVideo(); });
    Elements::onTap(end, QStringLiteral("backBtn"), this, [this] { ClosePlayer(); });

    if (auto *screen = Elements::find<PressPad>(m_item, QStringLiteral("screen")))
        connect(screen, &PressPad::pressed, this, &VideoPlayer::PlayPause);
    if (auto *pause = Elements::find<PressPad>(bar, QStringLiteral("PauseBtn"))) {
        connect(pause, &PressPad::pressed, this, &VideoPlayer::PauseVideo);
        Accessibility::onPressAction(pause, this, [this] { PauseVideo(); });
    }
    if (auto *play = Elements::find<PressPad>(bar, QStringLiteral("PlayBtn"))) {
        connect(play, &PressPad::pressed, this, &VideoPlayer::ResumeVideo);
        Accessibility::onPressAction(play, this, [this] { ResumeVideo(); });
    }
    bindKeys();
    const auto scrubHere = [this, bar](QPointF at) { scrubTo(bar->mapFromScene(at).x()); };
    if (auto *scrubber = Elements::find<PressPad>(bar, QStringLiteral("Scrubber"))) {
        connect(scrubber, &PressPad::pressed, this, &VideoPlayer::Scrub);
        connect(scrubber, &PressPad::moved, this, scrubHere);
        // The pad keeps the finger, so its release is the release anywhere on
        // the display.
        connect(scrubber, &PressPad::released, this, &VideoPlayer::FeedBack);
    }
    // A press on the track takes the marker to the finger and drags it from
    // there; let go at once, it is a tap that seeks to that place.
    if (auto *track = Elements::find<PressPad>(bar, QStringLiteral("SeekPad"))) {
        connect(track, &PressPad::pressed, this, [this, scrubHere](QPointF at) {
            Scrub();
            scrubHere(at);
        });
        connect(track, &PressPad::moved, this, scrubHere);
        connect(track, &PressPad::released, this, &VideoPlayer::FeedBack);
    }
}

// The player takes the keyboard when it opens; keys its focused control
// does not use come up to it.
void VideoPlayer::bindKeys()
{
    if (!m_item)
        return;
    m_item->installEventFilter(this);
    // A control of the player that has it already (the resume offer) keeps it.
    QQuickWindow *window = m_item->window();
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    if (!focused || !m_item->isAncestorOf(focused))
        m_item->forceActiveFocus(Qt::OtherFocusReason);
}

bool VideoPlayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item || event->type() != QEvent::KeyPress)
        return PlayerBase::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Space:
        if (!key->isAutoRepeat()) {
            if (videoIsPlaying)
                PauseVideo();
            else
                ResumeVideo();
        }
        break;
    case Qt::Key_Left:
        seekBy(-KEY_SEEK_MS);
        break;
    case Qt::Key_Right:
        seekBy(KEY_SEEK_MS);
        break;
    default:
        return PlayerBase::eventFilter(watched, event);
    }
    key->accept();
    return true;
}

void VideoPlayer::seekBy(qint64 deltaMs)
{
    if (!hasLength() || m_state == State::Error || isScrubbing)
        return;
    const qint64 from = std::llround(streamTime() * 1000);
    const qint64 target = std::clamp<qint64>(from + deltaMs, 0, std::llround(vDuration * 1000));
    if (target >= lastFrameMs()) {
        dragScrubberTo(m_ground.scaling.SW);
        endAtTheMarker();
        return;
    }
    dragScrubberTo(target / 1000.0 * m_ground.scaling.SW / vDuration);
    seekTo(target);
}

// --- states ------------------------------------------------------------------------

void VideoPlayer::PauseVideo()
{
    if (m_state == State::Finished || m_state == State::Error)
        return;
    videoIsPlaying = false;
    m_state = State::Paused;
    QQuickItem *bar = part(QStringLiteral("PlayBack"));
    Elements::setVisible(bar, QStringLiteral("PauseBtn"), false);
    Elements::setText(bar, QStringLiteral("Buffer"), pausedText);
    showBuffer(true);
    m_stream.pause();
    Elements::setVisible(bar, QStringLiteral("PlayBtn"), true);
    rememberPosition();
}

void VideoPlayer::ResumeVideo()
{
    if (m_state == State::Error)
        return;
    // The play control at the end plays the video again from the start.
    if (m_state == State::Finished) {
        ReplayVideo();
        return;
    }
    videoIsPlaying = true;
    m_state = State::Playing;
    QQuickItem *bar = part(QStringLiteral("PlayBack"));
    Elements::setVisible(bar, QStringLiteral("PauseBtn"), true);
    showBuffer(false);
    Elements::setText(bar, QStringLiteral("Buffer"), bufferingText);
    m_stream.play();
    Elements::setVisible(bar, QStringLiteral("PlayBtn"), false);
}

void VideoPlayer::PlayPause()
{
    if (videoIsPlaying)
        PauseVideo();
    else if (m_state == State::Paused)
        ResumeVideo();
}

void VideoPlayer::StopVideo()
{
    videoIsPlaying = false;
    m_state = State::Finished;
    m_resumeAtMs = -1;
    m_positions.forget(m_titleKey);
    showBuffer(false);
    QQuickItem *bar = part(QStringLiteral("PlayBack"));
    Elements::setVisible(bar, QStringLiteral("PauseBtn"), false);
    Elements::setVisible(bar, QStringLiteral("PlayBtn"), true);
    // The marker (and the played part with it) at the end of the track.
    dragScrubberTo(m_ground.scaling.SW);
    hidePanel(QStringLiteral("ERROR"));
    placePanel(QStringLiteral("VideoComplete"));
}

void VideoPlayer::ReplayVideo()
{
    playFrom(0);
}

void VideoPlayer::playFrom(qint64 positionMs)
{
    m_resumeAtMs = -1;
    videoIsPlaying = true;
    m_state = State::Paused;   // on its way back to Playing
    hidePanel(QStringLiteral("VideoComplete"));
    if (m_streamOpened)
        m_stream.seek(positionMs);
    ResumeVideo();
}

// After the end, a place on the track plays the video again from there.
void VideoPlayer::seekTo(qint64 positionMs)
{
    // The user's own place wins over the one being resumed.
    m_resumeAtMs = -1;
    if (m_state == State::Finished)
        playFrom(positionMs);
    else if (m_streamOpened)
        m_stream.seek(positionMs);
}

void VideoPlayer::onIOError()
{
    m_state = State::Error;
    showBuffer(false);
    hidePanel(QStringLiteral("VideoComplete"));
    placePanel(QStringLiteral("ERROR"));
}

void VideoPlayer::showBuffer(bool visible)
{
    Elements::setVisible(part(QStringLiteral("PlayBack")), QStringLiteral("Buffer"), visible);
}

void VideoPlayer::hidePanel(const QString &name)
{
    if (QQuickItem *panel = part(name)) {
        panel->setVisible(false);
        panel->setY(outOfSight);
    }
}

// --- stream reports ------------------------------------------------------------------

void VideoPlayer::NetStatus(StreamReport report)
{
    qCDebug(lcPlayer) << "stream report" << int(report) << "in state" << int(m_state);
    emit reported(report);
    switch (report) {
    case StreamReport::End: StopVideo(); break;
    case StreamReport::Paused:
        if (videoIsPlaying)
            PauseVideo();
        break;
    case StreamReport::Resumed:
        if (!videoIsPlaying && m_state == State::Paused)
            ResumeVideo();
        break;
    case StreamReport::NotFound: onIOError(); break;
    case StreamReport::BufferEmpty:
        bufferTime = BUFFER_TIME_AFTER_EMPTY;
        if (videoIsPlaying)
            showBuffer(true);
        break;
    case StreamReport::Seek:
        if (videoIsPlaying)
            showBuffer(true);
        break;
    case StreamReport::BufferFull:
        bufferTime = BUFFER_TIME;
        if (m_state == State::Playing)
            showBuffer(false);
        landResume();
        break;
    case StreamReport::Connected: break;
    }
}

// --- position and time ---------------------------------------------------------------

void VideoPlayer::onMetadata(qint64 durationMs)
{
    if (durationMs <= 0 || !std::isnan(vDuration))
        return;
    vDuration = durationMs / 1000.0;
    Elements::setText(part(QStringLiteral("PlayBack")), QStringLiteral("Duration"), formatTime(vDuration));
    m_updates.start();
}

// A backend may rewind its position when it stops at the end; the end is
// the end all the same.
double VideoPlayer::streamTime() const
{
    if (m_state == State::Finished && !std::isnan(vDuration))
        return vDuration;
    return m_stream.position() / 1000.0;
}

bool VideoPlayer::hasLength() const
{
    return !std::isnan(vDuration) && vDuration > 0;
}

// Without a length there is no place to seek to, and a video that failed
// has no stream to seek in.
void VideoPlayer::Scrub()
{
    if (!hasLength() || m_state == State::Error)
        return;
    isScrubbing = true;
    m_scrubMoved = false;
    m_lastScrubSeek = -1;
}

void VideoPlayer::scrubTo(qreal x)
{
    if (!isScrubbing)
        return;
    dragScrubberTo(x);
    m_scrubMoved = true;
}

// The release seeks to where the marker was let go, should no update have
// done so since it last moved (a quick tap on the track, a quick drag). A
// press on the marker that never moved it leaves the stream where it is.
void VideoPlayer::FeedBack()
{
    const bool moved = isScrubbing && m_scrubMoved;
    isScrubbing = false;
    if (moved)
        seekToMarker();
}

void VideoPlayer::seekToMarker()
{
    const qint64 target = std::llround(scrubberX() * vDuration / m_ground.scaling.SW);
    // A seek per tick to the second already asked for would only make the
    // backend flush its buffers again.
    if (target == m_lastScrubSeek)
        return;
    // Nothing is left to play from there: the end, once the finger lets go
    // (a drag may still come back from it).
    if (target * 1000 >= lastFrameMs()) {
        if (!isScrubbing)
            endAtTheMarker();
        return;
    }
    m_lastScrubSeek = target;
    seekTo(target * 1000);
}

qint64 VideoPlayer::lastFrameMs() const
{
    const qint64 lengthMs = std::llround(vDuration * 1000);
    const double rate = m_stream.frameRate();
    return rate > 0 ? lengthMs - std::llround(1000 / rate) : lengthMs;
}

// The video ends where the marker was let go, as it does when it plays to
// its end. The stream is not asked to seek there: GStreamer refuses a seek
// past the end (and a paused stream would stay where it was), and one into
// the last frame has nothing left to play.
void VideoPlayer::endAtTheMarker()
{
    if (m_state == State::Finished || m_state == State::Error)
        return;
    qCDebug(lcPlayer) << "seek to the end";
    m_stream.pause();
    StopVideo();
}

void VideoPlayer::dragScrubberTo(qreal x)
{
    QQuickItem *scrubber = Elements::find(part(QStringLiteral("PlayBack")), QStringLiteral("Scrubber"));
    if (!scrubber)
        return;
    const qreal held = std::clamp(x, 0.0, qreal(m_ground.scaling.SW));
    scrubber->setX(held - scrubber->width() / 2);
}

qreal VideoPlayer::scrubberX() const
{
    QQuickItem *scrubber = Elements::find(part(QStringLiteral("PlayBack")), QStringLiteral("Scrubber"));
    return scrubber ? scrubber->x() + scrubber->width() / 2 : 0;
}

void VideoPlayer::UpdatePlayBack()
{
    if (!hasLength())
        return;
    if (isScrubbing) {
        if (m_scrubMoved)
            seekToMarker();
    } else {
        dragScrubberTo(streamTime() * m_ground.scaling.SW / vDuration);
    }
    Elements::setText(part(QStringLiteral("PlayBack")), QStringLiteral("PlayTime"), formatTime(streamTime()));
}

QString VideoPlayer::formatTime(double seconds)
{
    if (std::isnan(seconds) || seconds < 1)
        return QStringLiteral("00:00");
    const qint64 whole = qint64(seconds);
    return twoDigits(whole / 60) + QLatin1Char(':') + twoDigits(whole % 60);
}

// --- layout --------------------------------------------------------------------------

void VideoPlayer::ResizePlayer()
{
    if (!m_item || m_closed)
        return;
    const Scaling &scaling = m_ground.scaling;
    const int sw = scaling.SW;
    const int sh = scaling.SH;
    m_item->setSize(QSizeF(sw, sh));
    if (m_surface)
        m_surface->layout(sw, sh);
    placeBar(sw, sh);
    if (QQuickItem *error = part(QStringLiteral("ERROR")); error && error->isVisible())
        placePanel(QStringLiteral("ERROR"));
    if (QQuickItem *offer = part(QStringLiteral("ResumeOffer")); offer && isOfferingResume())
        offer->setPosition({(sw - offer->width()) / 2, (sh - offer->height()) / 2});
    if (m_state == State::Finished)
        placePanel(QStringLiteral("VideoComplete"));
}

void VideoPlayer::placeBar(int sw, int sh)
{
    QQuickItem *bar = placeBarFrame(sw, sh);
    if (!bar)
        return;
    if (QQuickItem *bg = part(QStringLiteral("BG")))
        bg->setSize(QSizeF(sw, sh - 50));
    QQuickItem *close = Elements::find(bar, QStringLiteral("closeBtn"));
    const qreal closeLeft = close ? close->x() : sw;
    if (QQuickItem *timers = Elements::find(bar, QStringLiteral("Timers")))
        timers->setX(closeLeft - timers->width());
    for (const char *name : {"PauseBtn", "PlayBtn"})
        if (QQuickItem *item = Elements::find(bar, QString::fromLatin1(name)))
            item->setX(sw / 2.0 - item->width() / 2);
    QQuickItem *buffer = Elements::find(bar, QStringLiteral("Buffer"));
    const qreal bufferWidth = buffer ? buffer->width() : 0;
    if (buffer)
        buffer->setX((sw - bufferWidth) / 2);
    if (QQuickItem *share = Elements::find(bar, QStringLiteral("shareBtn")))
        share->setX(sw / 2.0 - bufferWidth + bufferWidth / 5);
    if (hasLength() && !isScrubbing)
        dragScrubberTo(streamTime() * sw / vDuration);
}

void VideoPlayer::onAvail(bool available)
{
    stageVideoAvail = available;
}

// --- sharing and closing -------------------------------------------------------------

void VideoPlayer::ShareMusicVideo()
{
    if (!isShareVisible)
        return;
    if (videoIsPlaying)
        PauseVideo();
    m_ground.overlays.ShowShareAlert();
}

void VideoPlayer::ClosePlayer(AfterClose after)
{
    if (m_closed)
        return;
    shutDown();
    emit closed(after);
}

void VideoPlayer::shutDown()
{
    if (m_closed)
        return;
    if (m_streamOpened)
        rememberPosition();
    m_closed = true;
    m_saves.stop();
    if (m_streamOpened) {
        MarkStreamViews();
        m_updates.stop();
    }
    endStream();
}

// --- where the user stopped ------------------------------------------------------------

// A resumed stream still on its way to its place is written as being there
// (its own position would read as the start); nothing is written after a
// failure, or once the title has ended (it starts over).
void VideoPlayer::rememberPosition()
{
    if (m_closed || !m_streamOpened)
        return;
    if (m_state != State::Playing && m_state != State::Paused)
        return;
    const qint64 lengthMs = hasLength() ? std::llround(vDuration * 1000) : 0;
    m_positions.remember(m_titleKey, m_resumeAtMs >= 0 ? m_resumeAtMs : m_stream.position(), lengthMs);
}

// Close enough: the backend lands on a key frame near the place.
bool VideoPlayer::checkResumeLanded()
{
    constexpr qint64 nearMs = 1500;
    if (m_resumeAtMs >= 0 && m_resumeSeeks > 0 && std::abs(m_stream.position() - m_resumeAtMs) <= nearMs) {
        qCDebug(lcPlayer) << "resumed at" << m_stream.position();
        m_resumeAtMs = -1;
    }
    return m_resumeAtMs < 0;
}

void VideoPlayer::landResume()
{
    if (m_resumeAtMs < 0 || !m_streamOpened || checkResumeLanded())
        return;
    // A seek asked for during the preroll may be dropped; one more when the
    // buffer fills again without the stream there. After a few, the place
    // is given up rather than fought over.
    constexpr int maxSeeks = 5;
    if (m_resumeSeeks >= maxSeeks) {
        m_resumeAtMs = -1;
        return;
    }
    ++m_resumeSeeks;
    qCDebug(lcPlayer) << "resume seek" << m_resumeSeeks << "from" << m_stream.position() << "to" << m_resumeAtMs;
    m_stream.seek(m_resumeAtMs);
}

void VideoPlayer::MarkStreamViews()
{
    if (std::isnan(vDuration) || vDuration <= 0 || movie_product_id.isEmpty())
        return;
    // In whole milliseconds, so that the fraction of the percentage is
    // dropped exactly and 95.0 never reads as 94.999.
    const qint64 lengthMs = std::llround(vDuration * 1000);
    const qint64 timeMs = m_state == State::Finished ? lengthMs : m_stream.position();
    const qint64 percent = lengthMs > 0 ? timeMs * 100 / lengthMs : 0;
    qCDebug(lcPlayer) << "closed at" << percent << "percent";
    if (percent >= STREAM_VIEWED_PERCENTAGE)
        emit streamViewed(movie_product_id);
}
