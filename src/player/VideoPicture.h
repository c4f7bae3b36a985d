#pragma once

#include "MediaEngine.h"

#include <QMutex>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <memory>

// Draws the frames of a stream as an ordinary textured item, fitted into
// the item with the picture's aspect ratio and centred. Unlike Qt's
// VideoOutput it works with every scene graph, the software one included,
// and it never leaves its place in the item tree, so the player's controls
// stay on top of it and nothing of the stage can cover it.
//
// The frames come from the media module (PlaybackStream::showPictureIn); the
// item knows no Qt Multimedia, so the layouts load before the module does.
// The stream's sink is not the item's: the player that owns the stream owns
// it, so a scene torn down before the stream (the app quitting during
// playback) never leaves the stream writing into a deleted sink.
class VideoPicture : public QQuickItem, public PictureTarget
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit VideoPicture(QQuickItem *parent = nullptr);

    // The size of the last frame, or empty before the first.
    QSize pictureSize() const;
    // Where the picture is drawn, in the item's coordinates: fitted into the
    // item with its aspect ratio and centred (the whole item before the first frame).
    QRectF pictureRect() const;

    QObject *frameReceiver() override { return this; }
    void takeFrame(std::shared_ptr<const PictureFrame> frame) override;

signals:
    void pictureSizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    QRectF fitted(QSizeF picture) const;

    mutable QMutex m_lock;   // the frame is drawn on the render thread
    std::shared_ptr<const PictureFrame> m_frame;
    QSize m_pictureSize;
    bool m_fresh = false;
};
