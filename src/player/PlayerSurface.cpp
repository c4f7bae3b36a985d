#include "PlayerSurface.h"

#include "app/Elements.h"

#include <QMediaPlayer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QVideoSink>

PlayerSurface::PlayerSurface(QQuickWindow *window, QQuickItem *view, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_screen(Elements::find(view, QStringLiteral("screen")))
    , m_video(Elements::find(m_screen, QStringLiteral("video")))
{
    if (m_window) {
        connect(m_window, &QQuickWindow::sceneGraphInitialized, this,
                [this] { emit availabilityChanged(isOffered()); }, Qt::QueuedConnection);
        connect(m_window, &QQuickWindow::sceneGraphInvalidated, this,
                [this] { emit availabilityChanged(false); }, Qt::QueuedConnection);
    }
    if (m_video) {
        // Queued: Qt 6.4 signals a new size while holding the sink's lock,
        // which videoSize() takes again.
        if (auto *sink = m_video->property("videoSink").value<QVideoSink *>())
            connect(sink, &QVideoSink::videoSizeChanged, this, &PlayerSurface::renderStateChanged,
                    Qt::QueuedConnection);
    }
}

bool PlayerSurface::isOffered(const QQuickWindow *window)
{
    if (!window || !window->isSceneGraphInitialized())
        return false;
    const QSGRendererInterface *renderer = window->rendererInterface();
    return renderer && QSGRendererInterface::isApiRhiBased(renderer->graphicsApi());
}

void PlayerSurface::attach(QMediaPlayer &stream, bool wantHardware)
{
    if (!m_video)
        return;
    m_hardware = wantHardware && isOffered();
    if (m_hardware) {
        // Behind the scaled display item, covering the window.
        m_video->setParentItem(m_window->contentItem());
        m_video->setZ(-1);
        m_video->setProperty("fillMode", 1);   // VideoOutput.PreserveAspectFit
        Elements::setVisible(m_screen, QStringLiteral("screenShade"), false);
    }
    stream.setVideoOutput(m_video.data());
    m_attached = true;
}

void PlayerSurface::detach(QMediaPlayer &stream)
{
    stream.setVideoOutput(static_cast<QObject *>(nullptr));
    m_attached = false;
    if (m_video) {
        m_video->setVisible(false);
        m_video->setParentItem(nullptr);
        m_video->deleteLater();
    }
}

void PlayerSurface::layout(int sw, int sh)
{
    if (m_screen)
        m_screen->setSize(QSizeF(sw, sh));
    if (!m_video)
        return;
    if (m_hardware) {
        m_video->setPosition({0, 0});
        m_video->setSize(m_window->size());
        return;
    }
    const auto *sink = m_video->property("videoSink").value<QVideoSink *>();
    const QSize picture = sink ? sink->videoSize() : QSize();
    const qreal height = picture.width() > 0 ? sw * qreal(picture.height()) / picture.width() : sh;
    m_video->setSize(QSizeF(sw, height));
    m_video->setPosition({0, (sh - height) / 2});
}
