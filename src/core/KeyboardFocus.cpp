#include "KeyboardFocus.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <cmath>
#include <limits>

namespace KeyboardFocus {
namespace {

void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
        return;
    if (item->activeFocusOnTab())
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, out);
}

// The items whose controls the arrows move among.
bool isGroup(const QQuickItem *item)
{
    static const QSet<QString> groups = {
        QStringLiteral("NavButtons"), QStringLiteral("Container"), QStringLiteral("TamvorTab"),
        QStringLiteral("DownloadTabs"),
    };
    return groups.contains(item->objectName());
}

QQuickItem *groupOf(QQuickItem *item)
{
    for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
        if (isGroup(up))
            return up;
    return nullptr;
}

QPointF centre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

}

QList<QQuickItem *> route(QQuickItem *scope)
{
    QList<QQuickItem *> items;
    if (scope)
        collect(scope, items);
    return items;
}

QQuickItem *first(QQuickItem *scope)
{
    const QList<QQuickItem *> items = route(scope);
    return items.isEmpty() ? nullptr : items.first();
}

void give(QQuickItem *item)
{
    if (item)
        item->forceActiveFocus(Qt::TabFocusReason);
}

QQuickItem *dialogAround(QQuickItem *item)
{
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        // Asking the interface reads the item's role without giving an item
        // that has none an Accessible object.
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(up);
        if (node && (node->role() == QAccessible::Dialog || node->role() == QAccessible::AlertMessage))
            return up;
    }
    return nullptr;
}

bool isTextField(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool isButton(const QQuickItem *item)
{
    return item && item->activeFocusOnTab() && !isTextField(item);
}

bool step(QQuickItem *scope, QQuickItem *current, bool backwards)
{
    const QList<QQuickItem *> items = route(scope);
    if (items.isEmpty())
        return false;
    const qsizetype at = items.indexOf(current);
    qsizetype next;
    if (at < 0)
        next = backwards ? items.size() - 1 : 0;
    else
        next = (at + (backwards ? items.size() - 1 : 1)) % items.size();
    give(items[next]);
    return true;
}

bool arrow(QQuickItem *current, Qt::Key key)
{
    QQuickItem *group = groupOf(current);
    if (!group)
        return false;
    const QPointF from = centre(current);
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const qreal sign = (key == Qt::Key_Right || key == Qt::Key_Down) ? 1 : -1;
    QQuickItem *best = nullptr;
    qreal bestScore = std::numeric_limits<qreal>::max();
    for (QQuickItem *candidate : route(group)) {
        if (candidate == current)
            continue;
        const QPointF to = centre(candidate);
        const qreal along = sign * (horizontal ? to.x() - from.x() : to.y() - from.y());
        const qreal across = std::abs(horizontal ? to.y() - from.y() : to.x() - from.x());
        if (along < 1)
            continue;
        // A control in line comes before a nearer one off the line.
        const qreal score = along + 4 * across;
        if (score < bestScore) {
            bestScore = score;
            best = candidate;
        }
    }
    if (!best)
        return false;
    give(best);
    return true;
}

}
