#include "Elements.h"

#include "TapButton.h"

#include <QHash>
#include <QPointer>

namespace Elements {

namespace {

// A depth-first walk; counts the items it looked at.
QQuickItem *walk(QQuickItem *scope, const QString &name, int &visited)
{
    ++visited;
    if (scope->objectName() == name)
        return scope;
    const QList<QQuickItem *> children = scope->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = walk(child, name, visited))
            return found;
    return nullptr;
}

// Items found by a long walk, kept per scope and name. A screen that holds a
// thousand tiles would otherwise be walked whole each time the layout looks
// up one of its bars or boxes. An entry holds while its item lives, keeps its
// name and stays under its scope; anything else walks again.
struct Found
{
    QPointer<QQuickItem> scope;
    QPointer<QQuickItem> item;
};
using FoundKey = std::pair<const QQuickItem *, QString>;

// Walks shorter than this are cheaper than the bookkeeping.
constexpr int rememberAfter = 64;
constexpr qsizetype pruneAbove = 512;

QHash<FoundKey, Found> &foundItems()
{
    static QHash<FoundKey, Found> found;
    return found;
}

bool isUnder(const QQuickItem *item, const QQuickItem *scope)
{
    for (; item; item = item->parentItem())
        if (item == scope)
            return true;
    return false;
}

void pruneDeadScopes(QHash<FoundKey, Found> &found)
{
    for (auto it = found.begin(); it != found.end();)
        it = (it->scope && it->item) ? std::next(it) : found.erase(it);
}

} // namespace

QQuickItem *find(QQuickItem *scope, const QString &name)
{
    if (!scope)
        return nullptr;
    QHash<FoundKey, Found> &found = foundItems();
    const FoundKey key(scope, name);
    const auto known = found.constFind(key);
    if (known != found.cend()) {
        QQuickItem *item = known->item;
        if (known->scope == scope && item && item->objectName() == name && isUnder(item, scope))
            return item;
        found.erase(known);
    }
    int visited = 0;
    QQuickItem *item = walk(scope, name, visited);
    if (item && visited >= rememberAfter) {
        if (found.size() >= pruneAbove)
            pruneDeadScopes(found);
        found.insert(key, {scope, item});
    }
    return item;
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
    if (button)
        QObject::connect(button, &TapButton::tapped, context, std::move(handler));
}

void fitToChildren(QQuickItem *item)
{
    if (!item)
        return;
    qreal right = 0;
    qreal bottom = 0;
    for (const QQuickItem *child : item->childItems()) {
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    item->setSize(QSizeF(right, bottom));
}

void centreOn(QQuickItem *item, qreal cx, qreal cy)
{
    if (!item)
        return;
    item->setPosition(QPointF(cx - item->width() / 2, cy - item->height() / 2));
}

}
