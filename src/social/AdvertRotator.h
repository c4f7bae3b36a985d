#pragma once

#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A rotator: its children lie at one place and take turns on top, every
// 5000 ms from when it is first shown. The home banner area and the advert
// slides use it.
//
// Only the child on top is live: the others are drawn transparent, so that
// the picture seen is the one a tap, the keyboard's Tab and a screen reader
// reach, one banner at a time. While the keyboard's focus is on the child on
// top, the rotator holds still, so that the banner a user is about to press
// never turns away under the ring.
class AdvertRotator : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit AdvertRotator(QQuickItem *parent = nullptr);
    static constexpr int turnMs = 5000;

    // Moves the child at the bottom of the stack to the top, and on past
    // hidden children until a shown one is on top. A focus inside goes to
    // the new top child.
    void turn();
    // What each tick of the timer does: a turn, unless the focus is inside.
    void tick();
    // Removes and deletes every child.
    void clear();
    // The shown child on top, or nullptr.
    QQuickItem *top() const;
    bool holdsFocus() const;
    // The turns' timer runs: from the first time the rotator is shown on.
    bool isTurning() const { return m_timer.isActive(); }

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void showOnlyTop();

    QTimer m_timer;
};
