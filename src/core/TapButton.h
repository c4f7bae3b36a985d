#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A tappable element of a layout. Layouts give it an objectName and a look;
// C++ connects to tapped(). A tap is a press and a release inside the element.
// It is a button to a screen reader (its layout names it with the words it
// shows) and a stop of the keyboard's focus route: Space, Return or Enter
// press it, and a ring shows while it has the focus.
class TapButton : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ isPressed NOTIFY pressedChanged)
public:
    explicit TapButton(QQuickItem *parent = nullptr);
    bool isPressed() const { return m_pressed; }

signals:
    void tapped();
    void pressedChanged();

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;

private:
    void setPressed(bool pressed);
    void tapIfLive();
    bool m_pressed = false;
};
