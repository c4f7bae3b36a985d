#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A touch surface that reports the press, the drag and the release of one
// finger (or the mouse) in scene coordinates. Unlike a TapButton it acts on
// the press itself, and it keeps the finger after the press, so a drag that
// leaves it and the release that ends it anywhere on the display still reach
// it: the position marker and the picture of the player are made of it.
class PressPad : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool held READ isHeld NOTIFY heldChanged)
public:
    explicit PressPad(QQuickItem *parent = nullptr);
    bool isHeld() const { return m_held; }

signals:
    void pressed(QPointF scenePosition);
    void moved(QPointF scenePosition);
    void released(QPointF scenePosition);
    void heldChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;

private:
    void press(QPointF scenePosition);
    void release(QPointF scenePosition);
    bool m_held = false;
    QPointF m_last;
};
