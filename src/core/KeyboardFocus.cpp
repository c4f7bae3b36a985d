#include "KeyboardFocus.h"

#include "TapButton.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <cmath>
#include <limits>

namespace KeyboardFocus {
namespace {

bool takesFocus(const QQuickItem *item)
{
    return item->isVisible() && item->isEnabled() && item->opacity() > 0 && item->activeFocusOnTab();
}

QAccessibleInterface *accessibleOf(QQuickItem *item)
{
    return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
}

bool isRadio(QQuickItem *item)
{
    QAccessibleInterface *node = accessibleOf(item);
    return node && node->role() == QAccessible::RadioButton;
}

// The radio buttons beside item under its parent (item's own group of
// choices, such as the gender pair), in layout order.
QList<QQuickItem *> radioGroup(QQuickItem *item)
{
    QList<QQuickItem *> group;
    if (QQuickItem *parent = item->parentItem())
        for (QQuickItem *sibling : parent->childItems())
            if (takesFocus(sibling) && isRadio(sibling))
                group << sibling;
    return group;
}

// A group of radio buttons is one stop of the route, as a screen reader
// and a desktop's radio group have it: the chosen one, or the first while
// none is chosen.
bool isGroupStop(QQuickItem *radio)
{
    const QList<QQuickItem *> group = radioGroup(radio);
    for (QQuickItem *each : group)
        if (accessibleOf(each)->state().checked)
            return each == radio;
    return group.value(0) == radio;
}

void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || !item->isEnabled() || item->opacity() <= 0)
        return;
    if (item->activeFocusOnTab() && (!isRadio(item) || isGroupStop(item)))
        out << item;
    for (QQuickItem *child : item->childItems())
        collect(child, out);
}

// The arrows inside a group of radio buttons move to the choice before or
// after, wrapping at the ends, and choose it.
bool arrowInRadioGroup(QQuickItem *current, Qt::Key key)
{
    const QList<QQuickItem *> group = radioGroup(current);
    const qsizetype at = group.indexOf(current);
    if (at < 0 || group.size() < 2)
        return false;
    const bool forwards = key == Qt::Key_Right || key == Qt::Key_Down;
    QQuickItem *next = group[(at + (forwards ? 1 : group.size() - 1)) % group.size()];
    give(next);
    if (auto *button = qobject_cast<TapButton *>(next))
        emit button->tapped();
    return true;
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
    if (isRadio(current))
        return arrowInRadioGroup(current, key);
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
