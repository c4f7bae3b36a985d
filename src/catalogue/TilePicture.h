#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class ScrollUI;

// A picture drawn as one textured rectangle, cropped (never stretched) to the
// item's size.
//
// A picture from a file is decoded only while the item can be seen: shown, in
// a window, and, inside a scrolling list, within a screen's height of the
// list's window. It is decoded at the size it is drawn at, on a worker
// thread, and dropped again once the item leaves that band, so a list of a
// thousand tiles holds the pictures of the few on the display. A picture
// handed over decoded (one that cannot be cached) is kept as it is.
class TilePicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit TilePicture(QQuickItem *parent = nullptr);
    ~TilePicture() override;

    // A decoded picture, kept for the item's life.
    void setImage(const QImage &image);
    // A picture file, read when it is to be seen. A file that turns out to
    // hold no picture shows nothing.
    void setSource(const QString &path);

    // The picture at its own size, as its file holds it.
    QImage image() const;
    // Known once the picture has been decoded.
    QSize pictureSize() const { return m_pictureSize; }
    // There is a picture to show (a file not yet found to be no picture).
    bool hasImage() const { return !m_source.isEmpty() || !m_image.isNull(); }
    // The picture is decoded and ready to draw.
    bool isDecoded() const { return !m_image.isNull(); }
    // A decode is under way; decodedChanged follows.
    bool isDecoding() const { return m_decoding; }
    // What is drawn: the picture as decoded for the item's size.
    QImage decodedImage() const { return m_image; }

signals:
    void decodedChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void followList();
    void stopFollowingList();
    void revisit();
    void onListMoved();
    qreal band() const;
    bool isWanted() const;
    QSizeF drawnSize() const;
    void decode();
    void onDecoded(const QImage &image, const QSize &pictureSize, int generation);
    void release();

    QImage m_image;
    QString m_source;
    QSize m_pictureSize;
    bool m_imageChanged = false;
    bool m_decoding = false;
    int m_generation = 0;
    QPointer<ScrollUI> m_list;
    QPointer<QQuickItem> m_content;
    qreal m_checkedAt = qQNaN();
    QMetaObject::Connection m_listMoved;
    QMetaObject::Connection m_listResized;
};
