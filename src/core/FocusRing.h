#pragma once

#include <QColor>
#include <QQuickItem>

// Whether the user is working the app with the keyboard: set by a key that
// moves or presses (Tab, an arrow, Space, Enter), cleared by a press of the
// mouse or a finger, so that the focus ring shows only to keyboard users.
class KeyboardUse : public QObject
{
    Q_OBJECT
public:
    static KeyboardUse &instance();
    bool active() const { return m_active; }
    void setActive(bool active);

signals:
    void activeChanged();

private:
    bool m_active = false;
};

// The ring around the control that has the keyboard focus: drawn along the
// control's edges, above its own looks, shown only while the
// control holds the active focus and the keyboard is in use. A control gets
// one with FocusRing::follow.
class FocusRing : public QQuickItem
{
    Q_OBJECT
public:
    // A light blue that stands apart from the app's dark surfaces and its
    // orange buttons alike.
    static inline const QColor colour = QColor(0x5a, 0xd1, 0xff);
    // Drawn inside the control's edges, so that a list's clip or the next
    // tile never hides part of it.
    static constexpr qreal thickness = 5;

    // Gives control its ring (once).
    static void follow(QQuickItem *control);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    explicit FocusRing(QQuickItem *control);
    void fit();
    void showOrHide();
};
