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
    };
    virtual bool isSupported() const = 0;
    virtual void start(const Settings &settings) = 0;

signals:
    void registered(const QString &deviceToken);
    void registrationFailed(const QString &reason);
    void notificationReceived(const QVariantMap &payload);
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

    Settings started;
    int startCount = 0;
};
