/*
 * Turns mouse and touch events into one gesture: both feed press() and release(), which share
 * m_held, and moves are reported only while it is set. The last position is kept for a grab that
 * ends without a release.
 */
#include "PressPad.h"

#include <QMouseEvent>
#include <QTouchEvent>

PressPad::PressPad(QQuickItem *parent)
    : QQuickItem(parent)
{
    // A QQuickItem receives neither mouse buttons nor touches until it asks for them.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void PressPad::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    press(event->scenePosition());
}

void PressPad::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_held)
        return;
    m_last = event->scenePosition();
    emit moved(m_last);
}

void PressPad::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    release(event->scenePosition());
}

// A grab taken away (another item, a closed window) ends the gesture where the
// finger was last seen, so nothing stays "held" for ever.
void PressPad::mouseUngrabEvent()
{
    release(m_last);
}

void PressPad::touchEvent(QTouchEvent *event)
{
    event->accept();
    if (event->points().isEmpty())
        return;
    // Only the event's first point is followed; other fingers in it are ignored.
    const QEventPoint &point = event->points().first();
    switch (point.state()) {
    case QEventPoint::Pressed: press(point.scenePosition()); break;
    case QEventPoint::Updated:
        if (m_held) {
            m_last = point.scenePosition();
            emit moved(m_last);
        }
        break;
    case QEventPoint::Released: release(point.scenePosition()); break;
    default: break;
    }
}

void PressPad::touchUngrabEvent()
{
    release(m_last);
}

void PressPad::press(QPointF scenePosition)
{
    // A press refused here leaves m_held false, so its moves and release emit nothing either.
    if (!isEnabled() || !isVisible())
        return;
    m_held = true;
    m_last = scenePosition;
    emit heldChanged();
    emit pressed(scenePosition);
}

void PressPad::release(QPointF scenePosition)
{
    // Qt also reports an ungrab after an ordinary release; this check keeps released() from being
    // emitted twice.
    if (!m_held)
        return;
    m_held = false;
    emit heldChanged();
    emit released(scenePosition);
}
