#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>
#include <functional>

// What a download tile shows (its texts, which elements are visible, their
// looks, the bar's fill, its buttons' handlers), kept apart from the tile's
// layout item. The box makes a tile's item only while the tile is near the
// box's window and lets it go again when it leaves, so the tile changes its
// look here at any time, and everything changed while the item was away is
// put on the next item made for it: what the user sees never depends on
// whether an item existed when the state changed.
//
// Elements are named as in the layout; an empty name is the tile item
// itself.
class TileLook
{
public:
    explicit TileLook(QObject *context) : m_context(context) {}

    void setText(const QString &element, const QString &text) { set(element, "text", text); }
    void setVisible(const QString &element, bool visible) { set(element, "visible", visible); }
    // A look is one of the element's QML states.
    void setLook(const QString &element, const QString &look) { set(element, "state", look); }
    void set(const QString &element, const char *property, const QVariant &value);

    // The handler runs on every tap of the button (or the first button inside
    // the element) named element, on whichever item the tile has then; no
    // handler, no action.
    void onTap(const QString &element, std::function<void()> handler);
    void dropTap(const QString &element);

    QQuickItem *item() const { return m_item; }
    // Puts every value set so far on item and connects its buttons.
    void attach(QQuickItem *item);
    // Forgets the item; the values stay for the next one.
    void detach();

private:
    struct Value
    {
        QString element;
        const char *property;
        QVariant value;
    };
    struct Tap
    {
        QString element;
        std::function<void()> handler;
        bool connected = false;
    };
    static void apply(QQuickItem *item, const Value &value);
    void connectTap(Tap &tap);
    void runTap(const QString &element);

    QObject *m_context;
    QPointer<QQuickItem> m_item;
    QList<Value> m_values;
    QList<Tap> m_taps;
};
