#include "TapButton.h"

#include <QMouseEvent>
#include <QTouchEvent>

TapButton::TapButton(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void TapButton::mousePressEvent(QMouseEvent *event)
{
    setPressed(true);
    event->accept();
}

void TapButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = contains(event->position());
    setPressed(false);
    event->accept();
    if (inside && isEnabled() && isVisible())
        emit tapped();
}

void TapButton::mouseUngrabEvent()
{
    setPressed(false);
}

void TapButton::touchEvent(QTouchEvent *event)
{
    if (event->points().isEmpty())
        return;
    const QEventPoint &point = event->points().first();
    if (point.state() == QEventPoint::Pressed) {
        setPressed(true);
    } else if (point.state() == QEventPoint::Released) {
        const bool inside = contains(point.position());
        setPressed(false);
        if (inside && isEnabled() && isVisible())
            emit tapped();
    }
    event->accept();
}

// A list scrolled by a finger that began on the button takes the touch away.
void TapButton::touchUngrabEvent()
{
    setPressed(false);
}

void TapButton::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    emit pressedChanged();
}
