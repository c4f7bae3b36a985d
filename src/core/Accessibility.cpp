/*
 * Reads and writes a layout item's screen reader properties and ties press actions to C++
 * handlers. Each of the property setters and getters goes through attached(), which finds the
 * object behind the item's Accessible properties; where there is none, a write does nothing and a
 * role reads as NoRole. Properties are reached by name, and the press signal through a PressRelay.
 */
#include "Accessibility.h"

#include "FocusRing.h"

#include <QKeyEvent>
#include <QMetaObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>

namespace Accessibility {

QObject *attached(QQuickItem *item)
{
    if (!item)
        return nullptr;
    QQmlContext *context = qmlContext(item);
    if (!context)
        return nullptr;
    // The layout's own imports resolve "Accessible", as a binding in the
    // layout would.
    const QQmlProperty property(item, QStringLiteral("Accessible.role"), context);
    // For a dotted name, object() is the attached object that holds role, not the item itself.
    return property.isValid() ? property.object() : nullptr;
}

void setRole(QQuickItem *item, QAccessible::Role role)
{
    if (QObject *object = attached(item))
        object->setProperty("role", QVariant::fromValue(role));
}

QAccessible::Role role(QQuickItem *item)
{
    QObject *object = attached(item);
    return object ? object->property("role").value<QAccessible::Role>() : QAccessible::NoRole;
}

void setDefaultRole(QQuickItem *item, QAccessible::Role defaultRole)
{
    if (role(item) == QAccessible::NoRole)
        setRole(item, defaultRole);
}

void setName(QQuickItem *item, const QString &name)
{
    if (QObject *object = attached(item); object && object->property("name").toString() != name)
        object->setProperty("name", name);
}

void announce(QQuickItem *root, const QString &text)
{
    // Looks only among root's own QObject children, so a text nested deeper is not found and
    // nothing is announced.
    QQuickItem *region = root ? root->findChild<QQuickItem *>(QStringLiteral("announcement"), Qt::FindDirectChildrenOnly) : nullptr;
    QObject *object = attached(region);
    if (!object || text.isEmpty())
        return;
    // The same words again (a second title of the same name) are a change
    // too.
    if (object->property("name").toString() == text)
        object->setProperty("name", QString());
    object->setProperty("name", text);
}

void setDescription(QQuickItem *item, const QString &description)
{
    if (QObject *object = attached(item); object && object->property("description").toString() != description)
        object->setProperty("description", description);
}

// The relay is a child of context, so the action lasts until context is destroyed. Each call adds
// another relay: two calls run two actions for one press.
void onPressAction(QQuickItem *item, QObject *context, std::function<void()> press)
{
    QObject *object = attached(item);
    if (!object || !context)
        return;
    // The attached object's signal is known by name only here, so a small
    // receiver carries the action.
    auto *relay = new PressRelay(std::move(press), context);
    QObject::connect(object, SIGNAL(pressAction()), relay, SLOT(press()));
}

void makeButton(QQuickItem *item, std::function<void()> press)
{
    setDefaultRole(item, QAccessible::Button);
    // The item is its own context, so press may capture it: the relay goes when the item does.
    onPressAction(item, item, std::move(press));
    FocusRing::follow(item);
}

bool isPressKey(const QKeyEvent *event)
{
    const int key = event->key();
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
}

}
