#include "AdvertRotator.h"

AdvertRotator::AdvertRotator(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_timer.setInterval(turnMs);
    connect(&m_timer, &QTimer::timeout, this, &AdvertRotator::turn);
}

void AdvertRotator::turn()
{
    const QList<QQuickItem *> children = childItems();
    if (children.size() > 1)
        children.first()->stackAfter(children.last());
}

void AdvertRotator::clear()
{
    for (QQuickItem *child : childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

void AdvertRotator::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemVisibleHasChanged && data.boolValue && !m_timer.isActive())
        m_timer.start();
    QQuickItem::itemChange(change, data);
}
