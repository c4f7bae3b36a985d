#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A decoded picture drawn as one textured rectangle, cropped (never
// stretched) to the item's size. The image is handed over already decoded, so
// showing a cached tile costs one file read and one texture upload.
class TilePicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit TilePicture(QQuickItem *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    QImage m_image;
    bool m_imageChanged = false;
};
