/*
 * Hands the newest frame from takeFrame() to updatePaintNode(), which turns it into a texture and
 * draws it fitted and centred. m_lock guards the frame, its size and the m_fresh flag between the
 * two. Frames that arrive faster than the scene is painted replace each other.
 */
#include "VideoPicture.h"

#include <QQuickWindow>
#include <QSGImageNode>

VideoPicture::VideoPicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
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
    // An 800x600 item and a 1920x1080 picture give 800x450 at (0, 75). Small pictures are enlarged
    // too.
    const QSizeF inside = picture.scaled(size(), Qt::KeepAspectRatio);
    return QRectF(QPointF((width() - inside.width()) / 2, (height() - inside.height()) / 2), inside);
}

void VideoPicture::takeFrame(std::shared_ptr<const PictureFrame> frame)
{
    if (!frame)
        return;
    // Read before the frame is moved into the member below.
    const QSize size = frame->size();
    bool resized = false;
    {
        QMutexLocker locked(&m_lock);
        m_frame = std::move(frame);
        m_fresh = true;
        resized = size != m_pictureSize;
        m_pictureSize = size;
    }
    // Emitted after the lock is released: the players' layout calls pictureSize(), which takes the
    // same non-recursive mutex.
    if (resized)
        emit pictureSizeChanged();
    update();
}

QSGNode *VideoPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    std::shared_ptr<const PictureFrame> frame;
    {
        QMutexLocker locked(&m_lock);
        // A repaint without a new frame keeps the existing texture and skips the conversion.
        if (m_fresh)
            frame = m_frame;
        m_fresh = false;
    }
    if (frame) {
        const QImage image = frame->toImage();
        if (!image.isNull()) {
            if (!node) {
                node = window()->createImageNode();
                node->setFiltering(QSGTexture::Linear);
                // The node deletes the old texture when the next one is set; otherwise one would
                // leak per frame.
                node->setOwnsTexture(true);
            }
            node->setTexture(window()->createTextureFromImage(image));
        }
    }
    if (!node)
        return nullptr;
    // Set on every pass so that a resized item refits its picture, using the size of the texture
    // actually shown.
    node->setRect(fitted(node->texture() ? QSizeF(node->texture()->textureSize()) : size()));
    return node;
}
