#include "AdvertRotator.h"

AdvertRotator::AdvertRotator(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_timer.setInterval(turnMs);
    connect(&m_timer, &QTimer::timeout, this, &AdvertRotator::turn);
}

// A hidden child (a banner without a picture) is passed over, so that each
// turn shows another picture while there is one to show.
void AdvertRotator::turn()
{
    const qsizetype count = childItems().size();
    for (qsizetype moved = 0; moved < count - 1; ++moved) {
        const QList<QQuickItem *> children = childItems();
        children.first()->stackAfter(children.last());
        if (children.first()->isVisible())
            return;
    }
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
