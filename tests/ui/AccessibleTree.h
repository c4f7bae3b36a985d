#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStringList>

// What a screen reader is told about the shown window, read through Qt's
// accessibility interface as an assistive technology reads it.
namespace AccessibleTree {

struct Node
{
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QAccessible::State state;
    QRect rect;
    // The layout item behind the node (its objectName is what a name must
    // never be).
    QQuickItem *item = nullptr;
};

inline void walk(QAccessibleInterface *node, QList<Node> &out, int depth = 0)
{
    if (!node || depth > 64)
        return;
    Node n;
    n.role = node->role();
    n.name = node->text(QAccessible::Name);
    n.description = node->text(QAccessible::Description);
    n.state = node->state();
    n.rect = node->rect();
    n.item = qobject_cast<QQuickItem *>(node->object());
    out << n;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), out, depth + 1);
}

// Every node under the window, in tree order.
inline QList<Node> nodes(QQuickWindow *window)
{
    QList<Node> out;
    walk(QAccessible::queryAccessibleInterface(window), out);
    return out;
}

inline bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

// A name that reads like an element's internal name rather than words on
// the screen: its own objectName, or a camel-cased or numbered identifier.
inline bool looksInternal(const Node &node)
{
    if (node.item && !node.item->objectName().isEmpty() && node.name == node.item->objectName())
        return true;
    static const QRegularExpression identifier(QStringLiteral("^[a-z]+[A-Z_0-9][A-Za-z_0-9]*$"));
    return identifier.match(node.name).hasMatch();
}

// The interactive nodes that a user can reach: shown (a list's items
// scrolled out of the window included).
inline QList<Node> controls(QQuickWindow *window)
{
    QList<Node> out;
    for (const Node &node : nodes(window))
        if (isInteractive(node.role) && !node.state.invisible)
            out << node;
    return out;
}

inline QString describe(const Node &node)
{
    return QStringLiteral("%1 \"%2\" (%3) at %4,%5")
        .arg(QString::number(int(node.role), 16), node.name,
             node.item ? node.item->objectName() + QLatin1Char(' ') + QString::fromLatin1(node.item->metaObject()->className())
                             + (node.item->parentItem() ? QStringLiteral(" in ") + node.item->parentItem()->objectName() : QString())
                       : QString(),
             QString::number(node.rect.x()), QString::number(node.rect.y()));
}

}
