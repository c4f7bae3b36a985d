#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A tappable element of a layout. Layouts give it an objectName and a look;
// C++ connects to tapped(). A tap is a press and a release inside the element.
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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;

private:
    void setPressed(bool pressed);
    bool m_pressed = false;
};
