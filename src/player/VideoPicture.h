#pragma once

#include <QMutex>
#include <QPointer>
#include <QQuickItem>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>

// Draws the frames of a video sink as an ordinary textured item, fitted into
// the item with the picture's aspect ratio and centred. Unlike Qt's
// VideoOutput it works with every scene graph, the software one included,
// and it never leaves its place in the item tree, so the player's controls
// stay on top of it and nothing of the stage can cover it.
//
// The sink is not the item's: the player that owns the stream owns it, so a
// scene torn down before the stream (the app quitting during playback) never
// leaves the stream writing into a deleted sink.
class VideoPicture : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit VideoPicture(QQuickItem *parent = nullptr);

    void setVideoSink(QVideoSink *sink);
    QVideoSink *videoSink() const { return m_sink; }
    // The size of the last frame, or empty before the first.
    QSize pictureSize() const;
    // Where the picture is drawn, in the item's coordinates: fitted into the
    // item with its aspect ratio and centred (the whole item before the first frame).
    QRectF pictureRect() const;

signals:
    void pictureSizeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;

private:
    void takeFrame(const QVideoFrame &frame);
    QRectF fitted(QSizeF picture) const;

    QPointer<QVideoSink> m_sink;
    mutable QMutex m_lock;   // the frame is drawn on the render thread
    QVideoFrame m_frame;
    QSize m_pictureSize;
    bool m_fresh = false;
};
