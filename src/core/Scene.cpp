/*
 * Finds scene elements by name and runs callbacks once an element is built or a frame is shown.
 * setRootItem indexes the root's Deferred children, and lookups and whenBuilt rely on that index,
 * so it comes first. For an indexed name, element() builds on demand while peek() only looks.
 */
#include "Scene.h"

#include "Deferred.h"
#include "Elements.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <memory>
#include <utility>

Scene::Scene(QObject *parent)
    : QObject(parent)
{
}

void Scene::setRootItem(QQuickItem *root)
{
    m_rootItem = root;
    // Cleared before the null check, so a null root leaves no old entries behind.
    m_deferred.clear();
    if (!root)
        return;
    for (QQuickItem *child : root->childItems()) {
        if (auto *deferred = qobject_cast<Deferred *>(child)) {
            m_deferred.insert(deferred->name(), deferred);
            connect(deferred, &Deferred::built, this, &Scene::elementBuilt);
        }
    }
}

QQuickItem *Scene::element(const QString &name) const
{
    if (Deferred *deferred = m_deferred.value(name))
        return deferred->build();
    return Elements::find(m_rootItem, name);
}

QQuickItem *Scene::peek(const QString &name) const
{
    if (Deferred *deferred = m_deferred.value(name))
        return deferred->item();
    return Elements::find(m_rootItem, name);
}

void Scene::whenBuilt(const QStringList &names, QObject *context, std::function<void()> wire)
{
    for (const QString &name : names) {
        // One built name is enough: wire runs at once, before whenBuilt returns.
        if (peek(name)) {
            wire();
            return;
        }
    }
    // One run for the group, whichever of its elements comes first (the
    // wiring may build the others).
    auto done = std::make_shared<bool>(false);
    auto once = [done, wire = std::move(wire)] {
        // The flag is set before wire() runs, so a built signal raised by the wiring itself cannot
        // start it again.
        if (std::exchange(*done, true))
            return;
        wire();
    };
    for (const QString &name : names)
        if (Deferred *deferred = m_deferred.value(name))
            connect(deferred, &Deferred::built, context, once);
}

void Scene::afterNextFrame(QObject *context, std::function<void()> work)
{
    if (!m_window || !m_window->isVisible()) {
        QTimer::singleShot(0, context, std::move(work));
        return;
    }
    // Queued, because frameSwapped may come from the render thread; work runs in context's thread,
    // once.
    connect(m_window, &QQuickWindow::frameSwapped, context, std::move(work),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    // An idle window swaps no frame unless asked.
    m_window->update();
}

void Scene::setWindow(QQuickWindow *window, QQmlEngine *engine)
{
    m_window = window;
    m_engine = engine;
}
