#include "LinkGate.h"

#include "core/Logging.h"
#include "platform/NetworkLink.h"

LinkGate::LinkGate(NetworkLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    connect(&link, &NetworkLink::changed, this, [this] {
        if (m_wifiOnly)
            follow();
    });
}

void LinkGate::setWifiOnly(bool on)
{
    if (m_wifiOnly == on)
        return;
    m_wifiOnly = on;
    qCInfo(lcDownloads) << "downloads on Wi-Fi only:" << on;
    follow();
}

// Short-circuited so that with the setting off the link is never asked
// (nor its backend loaded).
bool LinkGate::isOpen() const
{
    return !m_wifiOnly || !m_link.isCostly();
}

bool LinkGate::admit(QObject *waiter, std::function<void()> go)
{
    if (isOpen()) {
        stopWaiting(waiter);
        return true;
    }
    auto found = m_waiting.find(waiter);
    if (found != m_waiting.end()) {
        found->go = std::move(go);
        return false;
    }
    const QMetaObject::Connection gone =
        connect(waiter, &QObject::destroyed, this, [this, waiter] { m_waiting.remove(waiter); });
    m_waiting.insert(waiter, {std::move(go), gone});
    return false;
}

void LinkGate::stopWaiting(QObject *waiter)
{
    const auto found = m_waiting.constFind(waiter);
    if (found == m_waiting.constEnd())
        return;
    disconnect(found->gone);
    m_waiting.erase(found);
}

void LinkGate::follow()
{
    if (isOpen()) {
        letWaitersGo();
        return;
    }
    qCInfo(lcDownloads) << "the link is metered or mobile: downloads wait for Wi-Fi";
    emit closed();
}

// Each waiter is let go on its own: one that goes may delete another (a
// rebuild of the box), which then no longer waits.
void LinkGate::letWaitersGo()
{
    if (!m_waiting.isEmpty())
        qCInfo(lcDownloads) << "the link allows downloads again:" << m_waiting.size() << "go on";
    while (isOpen() && !m_waiting.isEmpty()) {
        const auto first = m_waiting.begin();
        Wait wait = std::move(first.value());
        disconnect(wait.gone);
        m_waiting.erase(first);
        if (wait.go)
            wait.go();
    }
}
