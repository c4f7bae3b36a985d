#include "Deferred.h"

#include "Logging.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

Deferred::Deferred(QQuickItem *parent)
    : QQuickItem(parent)
{
    setVisible(false);
}

void Deferred::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
}

void Deferred::setSource(const QUrl &source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
}

QQuickItem *Deferred::build()
{
    QQmlContext *context = qmlContext(this);
    if (m_item || !context)
        return m_item;
    QQmlComponent component(context->engine(), context->resolvedUrl(m_source));
    QObject *object = component.beginCreate(context);
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCCritical(lcApp) << "deferred element" << m_name << "failed to build:" << component.errorString();
        delete object;
        return nullptr;
    }
    // Named, placed and parented before its bindings first run, so that a
    // size bound to the parent's is right from the start, as for an element
    // built with the display (a position the layout binds itself wins).
    QQuickItem *display = parentItem();
    item->setObjectName(m_name);
    item->setPosition(position());
    item->setParent(display);
    item->setParentItem(display);
    item->stackAfter(this);
    component.completeCreate();
    m_item = item;
    qCDebug(lcApp) << "built" << m_name;
    emit built(item);
    return item;
}
