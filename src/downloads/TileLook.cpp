/*
 * Keeps property values and tap handlers by element name, so that they outlast the layout item
 * that shows them. set and onTap store first and act on the item only if one is attached; attach
 * replays everything stored onto a new item, and detach forgets the item but keeps the store.
 */
#include "TileLook.h"

#include "core/Elements.h"

#include <cstring>

void TileLook::set(const QString &element, const char *property, const QVariant &value)
{
    // A value is known by element and property together, and setting it again overwrites it, so
    // attach applies just the latest.
    auto entry = std::find_if(m_values.begin(), m_values.end(), [&](const Value &v) {
        return v.element == element && std::strcmp(v.property, property) == 0;
    });
    if (entry == m_values.end()) {
        m_values.append({element, property, value});
        entry = m_values.end() - 1;
    } else {
        entry->value = value;
    }
    if (m_item)
        apply(m_item, *entry);
}

void TileLook::apply(QQuickItem *item, const Value &value)
{
    // An empty element name means the item itself; a value whose element is not found stays
    // stored.
    QQuickItem *target = value.element.isEmpty() ? item : Elements::find(item, value.element);
    if (target)
        target->setProperty(value.property, value.value);
}

void TileLook::onTap(const QString &element, std::function<void()> handler)
{
    auto tap = std::find_if(m_taps.begin(), m_taps.end(), [&](const Tap &t) { return t.element == element; });
    if (tap == m_taps.end()) {
        m_taps.append({element, std::move(handler)});
        tap = m_taps.end() - 1;
    } else {
        tap->handler = std::move(handler);
    }
    connectTap(*tap);
}

void TileLook::dropTap(const QString &element)
{
    // The entry and its connection stay, so a later onTap for the element supplies a new handler
    // without connecting twice.
    for (Tap &tap : m_taps)
        if (tap.element == element)
            tap.handler = nullptr;
}

// One connection per button and item, whatever the handler becomes later.
void TileLook::connectTap(Tap &tap)
{
    if (!m_item || tap.connected)
        return;
    tap.connected = true;
    const QString element = tap.element;
    Elements::onTap(m_item, element, m_context, [this, element] { runTap(element); });
}

// The handler may rebuild the box, which lets this item and later this tile
// go; the copy keeps what it captured alive until it returns.
void TileLook::runTap(const QString &element)
{
    for (const Tap &tap : std::as_const(m_taps)) {
        if (tap.element != element)
            continue;
        if (const std::function<void()> handler = tap.handler)
            handler();
        // Leaving at once matters: the handler may have changed m_taps or ended this object, so
        // the loop must not go on.
        return;
    }
}

void TileLook::attach(QQuickItem *item)
{
    // This clears the connected flags left from the former item; otherwise connectTap would skip
    // those buttons on the new one.
    detach();
    m_item = item;
    if (!item)
        return;
    for (const Value &value : std::as_const(m_values))
        apply(item, value);
    for (Tap &tap : m_taps)
        connectTap(tap);
}

void TileLook::detach()
{
    m_item = nullptr;
    for (Tap &tap : m_taps)
        tap.connected = false;
}
