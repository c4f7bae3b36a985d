#pragma once

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <functional>

class NetworkLink;

// Whether downloads may use the network now. With "Download on Wi-Fi only"
// on, a metered or mobile link closes the gate: a download that is to start
// or resume waits, and goes on by itself once the link is Wi-Fi or wired
// again (or the setting is turned off). With the setting off the link is
// never read.
class LinkGate : public QObject
{
    Q_OBJECT
public:
    explicit LinkGate(NetworkLink &link, QObject *parent = nullptr);

    bool wifiOnly() const { return m_wifiOnly; }
    void setWifiOnly(bool on);
    bool isOpen() const;

    // True when waiter may use the network now. Otherwise false, and go
    // runs once the gate opens, unless the waiter stops waiting first (or
    // is gone). A second call while waiting replaces go.
    bool admit(QObject *waiter, std::function<void()> go);
    void stopWaiting(QObject *waiter);
    bool isWaiting(QObject *waiter) const { return m_waiting.contains(waiter); }

signals:
    // The gate is closed now: downloads that are running stop and wait.
    void closed();

private:
    struct Wait
    {
        std::function<void()> go;
        QMetaObject::Connection gone;
    };
    void follow();
    void letWaitersGo();

    NetworkLink &m_link;
    bool m_wifiOnly = false;
    QHash<QObject *, Wait> m_waiting;
};
