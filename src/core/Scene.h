#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <functional>

class Deferred;
class QQmlEngine;
class QQuickWindow;

// The display's screens and boxes, and the elements inside them, by name.
// Screens and boxes that the first frame does not show are built on first use
// (Deferred in the layout): element() builds such an element when it is not
// yet built, so what it gives is usable and wired; peek() only looks (is the
// box shown? where is it?) and gives nullptr for an element not yet built.
// Anything that fills, shows or wires an element uses element() or
// whenBuilt(); anything that only asks about one, peek().
class Scene : public QObject
{
    Q_OBJECT
public:
    explicit Scene(QObject *parent = nullptr);

    // Takes the display item that holds every screen and box, and learns its
    // deferred children.
    void setRootItem(QQuickItem *root);
    // The 768-unit-wide display item.
    QQuickItem *rootItem() const { return m_rootItem; }
    // The window and the engine that built the display (none before the
    // scene is built).
    void setWindow(QQuickWindow *window, QQmlEngine *engine);
    QQuickWindow *window() const { return m_window; }
    QQmlEngine *engine() const { return m_engine; }
    // Runs work once the frame that shows what is on screen now has been
    // swapped (on the next turn of the event loop when no window is shown),
    // so that work the user does not wait for never delays that frame.
    void afterNextFrame(QObject *context, std::function<void()> work);

    QQuickItem *element(const QString &name) const;
    QQuickItem *peek(const QString &name) const;
    // Runs wire once, as soon as one of the named elements exists: now if one
    // is built (or is built with the display), else right after the first of
    // them is built.
    void whenBuilt(const QStringList &names, QObject *context, std::function<void()> wire);

signals:
    // A deferred screen or box has just been built (and before it is used).
    void elementBuilt(QQuickItem *item);

private:
    QPointer<QQuickItem> m_rootItem;
    QQuickWindow *m_window = nullptr;
    QQmlEngine *m_engine = nullptr;
    QHash<QString, QPointer<Deferred>> m_deferred;
};
