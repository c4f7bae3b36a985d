#include "AdvertRotator.h"

#include "core/KeyboardFocus.h"

#include <QQuickWindow>

AdvertRotator::AdvertRotator(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_timer.setInterval(turnMs);
    connect(&m_timer, &QTimer::timeout, this, &AdvertRotator::tick);
}

// A hidden child (a banner without a picture) is passed over, so that each
// turn shows another picture while there is one to show.
void AdvertRotator::turn()
{
    const bool focused = holdsFocus();
    const qsizetype count = childItems().size();
    for (qsizetype moved = 0; moved < count - 1; ++moved) {
        const QList<QQuickItem *> children = childItems();
        children.first()->stackAfter(children.last());
        if (children.first()->isVisible())
            break;
    }
    showOnlyTop();
    if (focused)
        KeyboardFocus::give(KeyboardFocus::first(top()));
}

void AdvertRotator::tick()
{
    if (!holdsFocus())
        turn();
}

QQuickItem *AdvertRotator::top() const
{
    const QList<QQuickItem *> children = childItems();
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

bool AdvertRotator::holdsFocus() const
{
    QQuickItem *focused = window() ? window()->activeFocusItem() : nullptr;
    return focused && isAncestorOf(focused);
}

void AdvertRotator::showOnlyTop()
{
    QQuickItem *shown = top();
    for (QQuickItem *child : childItems())
        child->setOpacity(child == shown ? 1 : 0);
}

void AdvertRotator::clear()
{
    for (QQuickItem *child : childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

// A child that comes, goes, or hides (a banner whose picture cannot be had)
// may change which one is on top.
void AdvertRotator::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemVisibleHasChanged && data.boolValue && !m_timer.isActive())
        m_timer.start();
    if (change == ItemChildAddedChange) {
        connect(data.item, &QQuickItem::visibleChanged, this, &AdvertRotator::showOnlyTop, Qt::UniqueConnection);
        showOnlyTop();
    }
    if (change == ItemChildRemovedChange) {
        disconnect(data.item, &QQuickItem::visibleChanged, this, &AdvertRotator::showOnlyTop);
        showOnlyTop();
    }
    QQuickItem::itemChange(change, data);
}
