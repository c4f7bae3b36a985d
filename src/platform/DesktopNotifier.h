#pragma once

#include "SystemNotifier.h"

#include <QDBusConnection>
#include <QHash>
#include <functional>
#include <optional>

// A Linux desktop's notices: the freedesktop notification service on the
// session bus. Each notice carries the default action, which the service
// reports back when the user clicks the notice; a service of the newer kind
// sends the click's activation token just before, which goes with it. The bus is reached at the
// first notice, not at start-up, so a machine without one starts as any
// other; there a notice is only logged. No call waits for the service: its
// answers come back later, and a service that never answers costs a call
// that times out.
class DesktopNotifier : public SystemNotifier
{
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString interface = QStringLiteral("org.freedesktop.Notifications");
    // The app's name on its notices.
    static inline const QString appName = QStringLiteral("Norvi");
    // How long the service has to answer a notice.
    static constexpr int CALL_TIMEOUT_MS = 10000;

    using Bus = std::function<QDBusConnection()>;
    explicit DesktopNotifier(Bus bus = &QDBusConnection::sessionBus, QObject *parent = nullptr);
    void post(const QString &tag, const QString &title, const QString &text, Kind kind) override;

private slots:
    void onActivationToken(uint id, const QString &token);
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    // The bus, listened to for the service's reports; false without one.
    bool reachBus();
    void remember(const QString &tag, uint id);

    Bus m_reach;
    std::optional<QDBusConnection> m_bus;
    // The service's id of each notice still shown, and back.
    QHash<uint, QString> m_tags;
    QHash<QString, uint> m_ids;
    // The token of the click on a notice, until its action comes.
    QHash<uint, QString> m_tokens;
};
