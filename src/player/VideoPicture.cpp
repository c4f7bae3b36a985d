/*
 * Carries frames from a sink to the scene graph: takeFrame stores the newest under the lock and
 * asks for a repaint, and updatePaintNode makes a texture of it. Frames arriving between two
 * repaints replace one another.
 */
#include "VideoPicture.h"

#include <QQuickWindow>
#include <QSGImageNode>

VideoPicture::VideoPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph would not call updatePaintNode.
    setFlag(ItemHasContents);
}

void VideoPicture::setVideoSink(QVideoSink *sink)
{
    if (m_sink)
        disconnect(m_sink, nullptr, this, nullptr);
    m_sink = sink;
    if (m_sink)
        // Frames come from the backend's streaming thread.
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &VideoPicture::takeFrame, Qt::QueuedConnection);
}

QSize VideoPicture::pictureSize() const
{
    QMutexLocker locked(&m_lock);
    return m_pictureSize;
}

QRectF VideoPicture::pictureRect() const
{
    return fitted(QSizeF(pictureSize()));
}

QRectF VideoPicture::fitted(QSizeF picture) const
{
    if (picture.isEmpty())
        return boundingRect();
    // A 1920x1080 picture in a 1024x768 item becomes 1024x576, placed at y = 96.
    const QSizeF inside = picture.scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - inside.width()) / 2, (height() - inside.height()) / 2), inside);
}

void VideoPicture::takeFrame(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    bool resized = false;
    {
        QMutexLocker locked(&m_lock);
        m_frame = frame;
        m_fresh = true;
        resized = frame.size() != m_pictureSize;
        m_pictureSize = frame.size();
    }
    // Emitted with the lock released: a directly connected slot calling pictureSize() would
    // otherwise deadlock on the non-recursive mutex.
    if (resized)
        emit pictureSizeChanged();
    update();
}

QSGNode *VideoPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    QVideoFrame frame;
    {
        QMutexLocker locked(&m_lock);
        if (m_fresh)
            frame = m_frame;
        // A repaint without a new frame skips the conversion and keeps the node's texture.
        m_fresh = false;
    }
    if (frame.isValid()) {
        const QImage image = frame.toImage();
        if (!image.isNull()) {
            if (!node) {
                node = window()->createImageNode();
                node->setFiltering(QSGTexture::Linear);
                // The node then frees the old texture when the next frame replaces it.
                node->setOwnsTexture(true);
            }
            node->setTexture(window()->createTextureFromImage(image));
        }
    }
    if (!node)
        return nullptr;
    // Set on every pass, so a resized item refits the picture even without a new frame.
    node->setRect(fitted(node->texture() ? QSizeF(node->texture()->textureSize()) : size()));
    return node;
}
