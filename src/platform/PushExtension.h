#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// Push notifications: registration with the push service and the payloads of
// arriving notifications.
class PushExtension : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    struct Settings
    {
        QString airshipKey;
        QString airshipSecret;
        QString gcmProjectNumber;
        bool useUrbanAirship = true;
        // Where a development push channel listens (empty: none).
        QString channel;
    };
    virtual bool isSupported() const = 0;
    virtual void start(const Settings &settings) = 0;

signals:
    void registered(const QString &deviceToken);
    void registrationFailed(const QString &reason);
    // A notification in the foreground, and one the user tapped to bring the
    // app back; the alert text comes with the payload as "alert".
    void notificationReceived(const QVariantMap &payload);
    void resumedFromNotification(const QVariantMap &payload);
};

// No push service reaches this platform.
class NoPushExtension : public PushExtension
{
    Q_OBJECT
public:
    using PushExtension::PushExtension;
    bool isSupported() const override { return false; }
    void start(const Settings &) override { emit registrationFailed(QStringLiteral("not supported")); }
};

// Test double: tests deliver notifications with deliver().
class TestPushExtension : public PushExtension
{
    Q_OBJECT
public:
    using PushExtension::PushExtension;
    bool isSupported() const override { return true; }
    void start(const Settings &settings) override { started = settings; ++startCount; }
    void deliver(const QVariantMap &payload) { emit notificationReceived(payload); }
    void resumeWith(const QVariantMap &payload) { emit resumedFromNotification(payload); }

    Settings started;
    int startCount = 0;
};
