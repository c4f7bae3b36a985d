#pragma once

#include <QObject>

// The application lifecycle as the app sees it: background running, keeping
// the device awake, loss of the foreground, and exiting.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void keepRunningInBackground() = 0;
    virtual void setKeepAwake(bool awake) = 0;
    // Announces the exit to the platform, then ends the app.
    virtual void exit() = 0;

signals:
    void foregroundLost();     // suspended, or another app came to the front
    void exiting();
};

// Qt's own application state: inactive or suspended counts as foreground lost.
class QtAppLifecycle : public AppLifecycle
{
    Q_OBJECT
public:
    explicit QtAppLifecycle(QObject *parent = nullptr);
    void keepRunningInBackground() override {}
    void setKeepAwake(bool awake) override { m_keepAwake = awake; }
    void exit() override;

private:
    bool m_keepAwake = false;
};

// Test double: tests raise the signals and read what the app asked for.
class TestAppLifecycle : public AppLifecycle
{
    Q_OBJECT
public:
    using AppLifecycle::AppLifecycle;
    void keepRunningInBackground() override { backgroundRequested = true; }
    void setKeepAwake(bool awake) override { keepAwake = awake; }
    void exit() override { ++exitCount; emit exiting(); }

    bool backgroundRequested = false;
    bool keepAwake = false;
    int exitCount = 0;
};
