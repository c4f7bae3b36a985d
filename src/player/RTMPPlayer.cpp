#include "RTMPPlayer.h"

#include "PlayerSurface.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "core/Session.h"
#include "platform/Platform.h"

RTMPPlayer::RTMPPlayer(const Ground &ground, QQuickItem *container, const QString &serverUrl)
    : PlayerBase(ground, container, QStringLiteral("qrc:/Norvi/LivePlayer.qml"))
    , serverUrl(serverUrl)
{
}

QUrl RTMPPlayer::streamAddress(const QString &serverUrl)
{
    QString base = serverUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + QLatin1Char('/') + streamPath);
}

void RTMPPlayer::start()
{
    if (!m_item)
        return;
    sizeBackground();
    bufferTime = loBuffer;

    stageVideoAvail = m_ground.session.platformName() == QLatin1String("iOS");
    m_surface = new PlayerSurface(m_ground.scene.window(), m_item, this);
    connect(m_surface, &PlayerSurface::availabilityChanged, this, &RTMPPlayer::onAvail);
    connect(m_surface, &PlayerSurface::renderStateChanged, this, &RTMPPlayer::ResizePlayer);
    if (!stageVideoAvail)
        m_surface->attach(m_stream, false);
    followDisplay();
    ResizePlayer();

    // A refused connection or an unplayable stream must not leave the user
    // in a full-screen player without a way out, so the close controls work
    // from the start rather than only once the stream exists.
    Elements::onTap(part(QStringLiteral("PlayBack")), QStringLiteral("closeBtn"), this, [this] { ClosePlayer(); });
    Elements::onTap(part(QStringLiteral("VideoComplete")), QStringLiteral("backBtn"), this, [this] { ClosePlayer(); });

    connect(&m_stream, &PlaybackStream::report, this, &RTMPPlayer::_onStatus);
    connect(&m_stream, &PlaybackStream::metaDataChanged, this, &RTMPPlayer::logMetadata);
    openSound();
    // The frames go to the stream's sink from the start, whichever output
    // shows them later: given an output while live data flows, the
    // pipeline flushes itself and the picture stops.
    m_stream.showPicture();
    qCDebug(lcPlayer) << "connecting to the live channel";
    m_stream.setSource(streamAddress(serverUrl));
    m_stream.play();
}

void RTMPPlayer::_onStatus(StreamReport report)
{
    qCDebug(lcPlayer) << "live stream report" << int(report);
    switch (report) {
    case StreamReport::Connected: _loadStream(); break;
    case StreamReport::BufferEmpty: bufferTime = loBuffer; break;
    case StreamReport::BufferFull: bufferTime = hiBuffer; break;
    case StreamReport::NotFound: showError(); break;
    default: break;
    }
}

void RTMPPlayer::_loadStream()
{
    m_connected = true;
    bufferTime = loBuffer;
    // The output is settled now: the hardware surface when it is still
    // wanted (and offered), the software view otherwise. A stream that was
    // left without an output at start (iOS) and then told that no surface
    // exists goes to the software view, not nowhere.
    if (m_surface && (stageVideoAvail ? !m_surface->usesHardware() : !m_surface->isAttached())) {
        m_surface->attach(m_stream, stageVideoAvail);
        ResizePlayer();
    }
    m_ground.platform.lifecycle->setKeepAwake(true);
}

void RTMPPlayer::onAvail(bool available)
{
    // Only a report before the connection succeeds decides the output.
    if (!m_connected)
        stageVideoAvail = available;
}

void RTMPPlayer::showError()
{
    m_failed = true;
    placePanel(QStringLiteral("ERROR"));
}

void RTMPPlayer::ResizePlayer()
{
    if (!m_item || m_closed)
        return;
    const int sw = m_ground.scaling.SW;
    const int sh = m_ground.scaling.SH;
    m_item->setSize(QSizeF(sw, sh));
    if (m_surface)
        m_surface->layout(sw, sh);
    placeBarFrame(sw, sh);
    if (QQuickItem *error = part(QStringLiteral("ERROR")); error && error->isVisible())
        placePanel(QStringLiteral("ERROR"));
}

void RTMPPlayer::logMetadata()
{
    for (const QString &line : m_stream.metaDataLines())
        qCDebug(lcPlayer).noquote() << "live stream metadata" << line;
}

void RTMPPlayer::ClosePlayer()
{
    if (m_closed)
        return;
    shutDown();
    emit closed();
}

// The stream stops and is freed on its own thread (PlaybackStream), never
// here, however long its source takes to let go.
void RTMPPlayer::shutDown()
{
    if (m_closed)
        return;
    m_closed = true;
    endStream();
}
