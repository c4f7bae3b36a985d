#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A screen or box of the display that is built when it is first needed, not
// with the display. In the layout it stands where the element would stand:
//
//     Deferred { name: "loginModal"; source: "LoginModal.qml"; y: -1200 }
//
// build() loads the layout file (only then: its types cost nothing before),
// makes the element at the placeholder's place (x, y) and in its place of
// the stacking order, names it, and reports built(). The placeholder itself
// is never drawn. The Scene finds, builds and wires these (Scene::element,
// Scene::peek, Scene::whenBuilt).
class Deferred : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The element's objectName, by which the app finds it.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // Its layout file, relative to the layout that holds the placeholder.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
public:
    explicit Deferred(QQuickItem *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);
    QUrl source() const { return m_source; }
    void setSource(const QUrl &source);

    // The element, built now if it is not yet; nullptr if it cannot be built.
    QQuickItem *build();
    // The element if it is built, else nullptr.
    QQuickItem *item() const { return m_item; }

signals:
    void nameChanged();
    void sourceChanged();
    void built(QQuickItem *item);

private:
    QString m_name;
    QUrl m_source;
    QPointer<QQuickItem> m_item;
};
