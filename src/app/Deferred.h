#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A screen or box of the display that is built when it is first needed, not
// with the display. In the layout it stands where the element would stand:
//
//     Deferred { name: "loginModal"; LoginModal { y: -1200 } }
//
// build() makes the element from its component, names it, puts it under the
// display in this place of the stacking order, and reports built(). The
// placeholder itself is never drawn. AppRoot finds, builds and wires these
// (AppRoot::element, AppRoot::peek, AppRoot::whenBuilt).
class Deferred : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QQmlComponent *content READ content WRITE setContent NOTIFY contentChanged)
    Q_CLASSINFO("DefaultProperty", "content")
public:
    explicit Deferred(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QQmlComponent *content() const { return m_content; }
    void setContent(QQmlComponent *content);

    // The element, built now if it is not yet; nullptr if it cannot be built.
    QQuickItem *build();
    // The element if it is built, else nullptr.
    QQuickItem *item() const { return m_item; }

signals:
    void nameChanged();
    void contentChanged();
    void built(QQuickItem *item);

private:
    QString m_name;
    QPointer<QQmlComponent> m_content;
    QPointer<QQuickItem> m_item;
};
