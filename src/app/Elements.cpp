/*
 * Finds items by object name in a Qt Quick tree and reads or changes them. The helpers taking a
 * name go through find, so a null scope or absent name has no effect, or answers empty or false.
 * centreOn is handed its item.
 */
#include "Elements.h"

#include "TapButton.h"

namespace Elements {

QQuickItem *find(QQuickItem *scope, const QString &name)
{
    if (!scope)
        return nullptr;
    if (scope->objectName() == name)
        return scope;
    // Depth first: a child's whole subtree comes before its next sibling, so the first of
    // duplicate names wins.
    for (QQuickItem *child : scope->childItems())
        if (QQuickItem *found = find(child, name))
            return found;
    return nullptr;
}

void setText(QQuickItem *scope, const QString &name, const QString &text)
{
    if (QQuickItem *item = find(scope, name))
        item->setProperty("text", text);
}

QString text(QQuickItem *scope, const QString &name)
{
    QQuickItem *item = find(scope, name);
    return item ? item->property("text").toString() : QString();
}

void setVisible(QQuickItem *scope, const QString &name, bool visible)
{
    if (QQuickItem *item = find(scope, name))
        item->setVisible(visible);
}

bool isVisible(QQuickItem *scope, const QString &name)
{
    QQuickItem *item = find(scope, name);
    // False too while a parent is hidden, even after setVisible(true).
    return item && item->isVisible();
}

void setLook(QQuickItem *scope, const QString &name, const QString &look)
{
    if (QQuickItem *item = find(scope, name))
        item->setState(look);
}

void onTap(QQuickItem *scope, const QString &name, QObject *context, std::function<void()> handler)
{
    // A named element may be a button, or hold its button (a back button
    // hanging to the left of its anchor, for example).
    QQuickItem *item = find(scope, name);
    auto *button = qobject_cast<TapButton *>(item);
    if (!button && item) {
        const auto inside = findAll<TapButton>(item);
        button = inside.isEmpty() ? nullptr : inside.first();
    }
    // Each call adds a connection, so wiring twice runs the handler twice.
    if (button)
        QObject::connect(button, &TapButton::tapped, context, std::move(handler));
}

void centreOn(QQuickItem *item, qreal cx, qreal cy)
{
    if (!item)
        return;
    // In the parent's coordinates: width 100 centred on 300 gives x 250.
    item->setPosition(QPointF(cx - item->width() / 2, cy - item->height() / 2));
}

}
