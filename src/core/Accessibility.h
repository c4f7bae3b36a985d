#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <functional>

class QKeyEvent;
class QQuickItem;

// What a screen reader hears of a layout item: its role, name and
// description, through the item's Qt Quick `Accessible` attached object, so
// that names set here (a tile's title, a download's state) and those the
// layouts bind agree. Names are always the words the screen shows.
namespace Accessibility {

// The item's `Accessible` attached object, made if need be; nullptr for an
// item that no layout made.
QObject *attached(QQuickItem *item);

void setRole(QQuickItem *item, QAccessible::Role role);
// Gives the item a role only when its layout gave it none.
void setDefaultRole(QQuickItem *item, QAccessible::Role role);
QAccessible::Role role(QQuickItem *item);
void setName(QQuickItem *item, const QString &name);
void setDescription(QQuickItem *item, const QString &description);

// Runs press when a screen reader presses the item (its press action).
void onPressAction(QQuickItem *item, QObject *context, std::function<void()> press);
// A control that presses: a button to a screen reader (unless its layout
// gave it another role), pressed by its press action, ringed while focused.
// Called once its layout is complete.
void makeButton(QQuickItem *item, std::function<void()> press);

// Tells a screen reader text without moving the focus, politely (after what
// it is saying): the scene's text "announcement" under root takes text as
// its name, which the reader hears as a changed name. This Qt (6.4) has no
// Accessible.announce.
void announce(QQuickItem *root, const QString &text);

// Space, Return and Enter press the focused control.
bool isPressKey(const QKeyEvent *event);

}

// Carries a press action to its C++ handler (see onPressAction).
class PressRelay : public QObject
{
    Q_OBJECT
public:
    PressRelay(std::function<void()> press, QObject *parent)
        : QObject(parent)
        , m_press(std::move(press))
    {
    }
public slots:
    void press()
    {
        if (m_press)
            m_press();
    }

private:
    std::function<void()> m_press;
};
