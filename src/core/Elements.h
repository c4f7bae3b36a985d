#pragma once

#include <QQuickItem>
#include <QString>
#include <functional>

// Finding and changing the named elements of a layout from C++.
namespace Elements {

// The first item named name at or below scope (depth first), or nullptr.
// An item found after a long walk is remembered for its scope and name, and
// given again while it lives, keeps that name and stays under scope, so
// looking up a screen's bars beside a thousand tiles costs the same as beside
// ten. (A second item of the same name added earlier in the walk does not
// displace the remembered one: layouts name what C++ looks up once per scope.)
QQuickItem *find(QQuickItem *scope, const QString &name);
template <typename T>
T *find(QQuickItem *scope, const QString &name) { return qobject_cast<T *>(find(scope, name)); }

// Every item of type T at or below scope.
template <typename T>
QList<T *> findAll(QQuickItem *scope)
{
    QList<T *> result;
    if (!scope)
        return result;
    if (auto *item = qobject_cast<T *>(scope))
        result.append(item);
    for (QQuickItem *child : scope->childItems())
        result += findAll<T>(child);
    return result;
}

void setText(QQuickItem *scope, const QString &name, const QString &text);
QString text(QQuickItem *scope, const QString &name);
void setVisible(QQuickItem *scope, const QString &name, bool visible);
bool isVisible(QQuickItem *scope, const QString &name);
// A look of an element is one of its QML states ("look 1", "state 2").
void setLook(QQuickItem *scope, const QString &name, const QString &look);

// Runs handler (in context) on every tap of the TapButton named name, or of
// the first TapButton inside the element of that name.
void onTap(QQuickItem *scope, const QString &name, QObject *context, std::function<void()> handler);

// Sizes item to reach the right and bottom edges of its farthest children.
void fitToChildren(QQuickItem *item);

// Places item so that its centre is at (cx, cy).
void centreOn(QQuickItem *item, qreal cx, qreal cy);

}
