/*
 * Posts notices through D-Bus and turns the service's later signals into activated(). The first
 * post opens the bus and subscribes; each reply then ties the service's id to the caller's tag, in
 * both directions. Clicks and closings arrive by id and are matched through those maps, so ids
 * belonging to other programs' notices are ignored.
 */
#include "DesktopNotifier.h"

#include "WindowRaise.h"
#include "core/Logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// The action a click on the notice itself invokes.
const QString defaultAction = QStringLiteral("default");

} // namespace

DesktopNotifier::DesktopNotifier(Bus bus, QObject *parent)
    : SystemNotifier(parent)
    , m_reach(std::move(bus))
{
}

// The service's reports are taken from any sender on the bus, by path and
// interface: naming the service would have Qt look up its owner with a call
// that waits.
bool DesktopNotifier::reachBus()
{
    // The connection is fetched and subscribed to once; later calls only ask whether it still
    // holds, so the slots are not connected twice.
    if (m_bus)
        return m_bus->isConnected();
    m_bus = m_reach();
    if (!m_bus->isConnected()) {
        qCInfo(lcApp) << "no session bus: notices are only logged";
        return false;
    }
    m_bus->connect(QString(), path, interface, QStringLiteral("ActivationToken"), this,
                   SLOT(onActivationToken(uint,QString)));
    m_bus->connect(QString(), path, interface, QStringLiteral("ActionInvoked"), this,
                   SLOT(onActionInvoked(uint,QString)));
    m_bus->connect(QString(), path, interface, QStringLiteral("NotificationClosed"), this,
                   SLOT(onClosed(uint,uint)));
    return true;
}

void DesktopNotifier::post(const QString &tag, const QString &title, const QString &text, Kind kind)
{
    if (!reachBus()) {
        qCInfo(lcApp) << "a notice not posted (no session bus)";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("category"),
         kind == Kind::Done ? QStringLiteral("transfer.complete") : QStringLiteral("transfer.error")}};
    // An id of 0 asks for a new notice, a known id replaces the one on screen: if tag "a" was
    // answered with 7, its next post sends 7. The final -1 leaves the display time to the service.
    call << appName << m_ids.value(tag, 0) << QString() << title << text
         << QStringList{defaultAction, QStringLiteral("Open")} << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(call, CALL_TIMEOUT_MS), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, tag](QDBusPendingCallWatcher *done) {
        done->deleteLater();
        const QDBusPendingReply<uint> reply = *done;
        if (reply.isError()) {
            qCWarning(lcApp) << "the notification service did not take a notice:" << reply.error().name();
            return;
        }
        remember(tag, reply.value());
    });
}

void DesktopNotifier::remember(const QString &tag, uint id)
{
    // If the service answers 9 for a tag that had 7, the entry for 7 goes. A late close of 7 then
    // finds no tag and cannot remove the tag's new id.
    if (const uint before = m_ids.value(tag, 0); before && before != id)
        m_tags.remove(before);
    m_ids.insert(tag, id);
    m_tags.insert(id, tag);
}

// Kept only for notices of ours, one token each, so what the bus sends
// cannot grow it.
void DesktopNotifier::onActivationToken(uint id, const QString &token)
{
    if (m_tags.contains(id) && WindowRaise::isUsableToken(token))
        m_tokens.insert(id, token);
}

void DesktopNotifier::onActionInvoked(uint id, const QString &action)
{
    // The token is taken out whatever the action, so it serves one click at most; it is empty when
    // the service sent none.
    const QString token = m_tokens.take(id);
    const QString tag = m_tags.value(id);
    if (tag.isEmpty() || action != defaultAction)
        return;
    emit activated(tag, token);
}

// Forgetting both directions makes the next post with this tag send 0 and so open a fresh notice.
void DesktopNotifier::onClosed(uint id, uint)
{
    m_tokens.remove(id);
    const QString tag = m_tags.take(id);
    if (!tag.isEmpty())
        m_ids.remove(tag);
}
