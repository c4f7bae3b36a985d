#include "TilePicture.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

TilePicture::TilePicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void TilePicture::setImage(const QImage &image)
{
    m_image = image;
    m_imageChanged = true;
    update();
}

namespace {

// The centred part of a picture that has the proportions of target.
QRectF croppedSource(const QSize &picture, const QSizeF &target)
{
    if (target.isEmpty() || picture.isEmpty())
        return QRectF(QPointF(0, 0), picture);
    const qreal scale = qMax(target.width() / picture.width(), target.height() / picture.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

}

QSGNode *TilePicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    node->setFiltering(QSGTexture::Linear);
    node->setRect(boundingRect());
    node->setSourceRect(croppedSource(m_image.size(), size()));
    return node;
}
