#include "Deferred.h"

#include "Logging.h"

#include <QQmlContext>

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

void Deferred::setContent(QQmlComponent *content)
{
    if (content == m_content)
        return;
    m_content = content;
    emit contentChanged();
}

QQuickItem *Deferred::build()
{
    if (m_item || !m_content)
        return m_item;
    QQuickItem *display = parentItem();
    QObject *object = m_content->beginCreate(qmlContext(this));
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qCCritical(lcApp) << "deferred element" << m_name << "failed to build:" << m_content->errorString();
        delete object;
        return nullptr;
    }
    // Parented before its bindings first run, so that a size bound to the
    // parent's is right from the start, as for an element built with the
    // display.
    item->setObjectName(m_name);
    item->setParent(display);
    item->setParentItem(display);
    item->stackAfter(this);
    m_content->completeCreate();
    m_item = item;
    qCDebug(lcApp) << "built" << m_name;
    emit built(item);
    return item;
}
