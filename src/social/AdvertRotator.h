#pragma once

#include <QQuickItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// A rotator: its children lie at one place and take turns on top, every
// 5000 ms from when it is first shown. The home banner area and the advert
// slides use it.
class AdvertRotator : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit AdvertRotator(QQuickItem *parent = nullptr);
    static constexpr int turnMs = 5000;

    // Moves the child at the bottom of the stack to the top, and on past
    // hidden children until a shown one is on top.
    void turn();
    // Removes and deletes every child.
    void clear();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    QTimer m_timer;
};
