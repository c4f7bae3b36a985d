/*
 * Turns mouse, touch, key and accessibility input into one tapped() signal. Pointer and key input
 * set the pressed state on the way down and clear it on release, before the tap is emitted. Losing
 * the focus or a grab clears it without a tap. Mouse and touch must also end inside the item.
 */
#include "TapButton.h"

#include "Accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTouchEvent>

TapButton::TapButton(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setActiveFocusOnTab(true);
}

void TapButton::componentComplete()
{
    QQuickItem::componentComplete();
    // Done here and not in the constructor, because by now the layout's own property values have
    // been set.
    Accessibility::makeButton(this, [this] { tapIfLive(); });
}

void TapButton::tapIfLive()
{
    // Checked at the moment of the tap, since the button may have been disabled or hidden after
    // the press.
    if (isEnabled() && isVisible())
        emit tapped();
}

// The key presses the button as a finger would: down on press, the tap on
// release, so that a held key taps once.
void TapButton::keyPressEvent(QKeyEvent *event)
{
    if (!Accessibility::isPressKey(event)) {
        QQuickItem::keyPressEvent(event);
        return;
    }
    // Repeats are accepted but change nothing, so a held key does not travel on to a parent item.
    if (!event->isAutoRepeat())
        setPressed(true);
    event->accept();
}

void TapButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!Accessibility::isPressKey(event)) {
        QQuickItem::keyReleaseEvent(event);
        return;
    }
    event->accept();
    // Not pressed means the key went down elsewhere or the focus was lost meanwhile, so this
    // release is no tap.
    if (event->isAutoRepeat() || !m_pressed)
        return;
    setPressed(false);
    tapIfLive();
}

void TapButton::focusOutEvent(QFocusEvent *event)
{
    setPressed(false);
    QQuickItem::focusOutEvent(event);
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
    if (inside)
        tapIfLive();
}

// No release follows a lost grab, so without this the button would stay pressed.
void TapButton::mouseUngrabEvent()
{
    setPressed(false);
}

void TapButton::touchEvent(QTouchEvent *event)
{
    if (event->points().isEmpty())
        return;
    // Only the first point is followed; while it moves or rests, the pressed state stays as it is.
    const QEventPoint &point = event->points().first();
    if (point.state() == QEventPoint::Pressed) {
        setPressed(true);
    } else if (point.state() == QEventPoint::Released) {
        const bool inside = contains(point.position());
        setPressed(false);
        if (inside && isEnabled() && isVisible())
            emit tapped();
    }
    // An accepted touch is not sent again as a synthesized mouse event, which keeps one finger to
    // one tap.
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
