/*
 * Connects a stream to the layout's picture item and sizes that item for the display. attach()
 * chooses between two placements and stores the choice in m_hardware, which layout() reads, so a
 * new choice shows only after another layout() call. Changes of picture size are passed on as
 * renderStateChanged, which the players answer by laying out again.
 */
#include "PlayerSurface.h"

#include "PlaybackStream.h"
#include "VideoPicture.h"
#include "core/Elements.h"
#include "core/Logging.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

PlayerSurface::PlayerSurface(QQuickWindow *window, QQuickItem *view, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_screen(Elements::find(view, QStringLiteral("screen")))
    , m_video(Elements::find<VideoPicture>(m_screen, QStringLiteral("video")))
{
    if (m_window) {
        // With a threaded render loop this signal comes from the render thread. Queuing runs the
        // lambda on this object's thread, and isOffered() is asked at that moment.
        connect(m_window, &QQuickWindow::sceneGraphInitialized, this,
                [this] { emit availabilityChanged(isOffered()); }, Qt::QueuedConnection);
        connect(m_window, &QQuickWindow::sceneGraphInvalidated, this,
                [this] { emit availabilityChanged(false); }, Qt::QueuedConnection);
    }
    if (m_video)
        connect(m_video, &VideoPicture::pictureSizeChanged, this, &PlayerSurface::renderStateChanged);
}

bool PlayerSurface::isOffered(const QQuickWindow *window)
{
    // Until the scene graph is initialised the answer is no, so a stream attached that early gets
    // the software view.
    if (!window || !window->isSceneGraphInitialized())
        return false;
    const QSGRendererInterface *renderer = window->rendererInterface();
    return renderer && QSGRendererInterface::isApiRhiBased(renderer->graphicsApi());
}

void PlayerSurface::attach(PlaybackStream &stream, bool wantHardware)
{
    if (!m_video)
        return;
    m_hardware = wantHardware && isOffered();
    qCDebug(lcPlayer) << (m_hardware ? "picture on the hardware surface" : "picture in the software view");
    // Also runs when the same stream is attached again, as RTMPPlayer does on switching output; it
    // is then shown anew below.
    if (m_stream)
        m_stream->hidePicture();
    m_stream = &stream;
    stream.showPictureIn(*m_video);
    stream.showPicture();
    m_attached = true;
}

// The stream keeps its sink to the end: taking it away from a running
// pipeline sends events upstream, and GStreamer's RTMP source crashes on
// one that reaches it after the server has stopped sending.
void PlayerSurface::detach()
{
    m_attached = false;
    if (m_stream)
        m_stream->hidePicture();
    m_stream = nullptr;
}

void PlayerSurface::layout(int sw, int sh)
{
    if (m_screen)
        m_screen->setSize(QSizeF(sw, sh));
    if (!m_video)
        return;
    // The item takes the whole display here, and VideoPicture fits the frame inside it.
    if (m_hardware) {
        m_video->setPosition({0, 0});
        m_video->setSize(QSizeF(sw, sh));
        return;
    }
    const QSize picture = m_video->pictureSize();
    // For sw 1000 and a 1920x1080 picture the height is 562.5. Before the first frame the width is
    // not positive, so the full height is used.
    const qreal height = picture.width() > 0 ? sw * qreal(picture.height()) / picture.width() : sh;
    m_video->setSize(QSizeF(sw, height));
    // With sh 600 that gives y 18.75. A picture taller than the display gets a negative y and
    // overhangs equally at top and bottom.
    m_video->setPosition({0, (sh - height) / 2});
}
