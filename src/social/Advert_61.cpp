/*
 * Stacks its child items at one place and, on each timer tick from the first time it becomes
 * visible, moves the bottom child above the top one, whether or not that child is visible.
 */
#include "Advert_61.h"

Advert_61::Advert_61(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_timer.setInterval(turnMs);
    connect(&m_timer, &QTimer::timeout, this, &Advert_61::turn);
}

void Advert_61::turn()
{
    const QList<QQuickItem *> children = childItems();
    if (children.size() > 1)
        children.first()->stackAfter(children.last());
}

void Advert_61::clear()
{
    for (QQuickItem *child : childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

void Advert_61::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemVisibleHasChanged && data.boolValue && !m_timer.isActive())
        m_timer.start();
    QQuickItem::itemChange(change, data);
}
