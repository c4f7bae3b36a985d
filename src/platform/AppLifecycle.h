#pragma once

#include <QObject>

// The application lifecycle as the app sees it: background running, keeping
// the device awake, loss of the foreground, and exiting.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether the app goes on running while it is in the background.
    virtual void setRunInBackground(bool run) = 0;
    virtual void setKeepAwake(bool awake) = 0;
    // Announces the exit to the platform, then ends the app.
    virtual void exit() = 0;
    // The app is in front of the user: not suspended, hidden or behind
    // another window.
    virtual bool isInForeground() const = 0;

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
    void setRunInBackground(bool) override {}
    void setKeepAwake(bool awake) override { m_keepAwake = awake; }
    void exit() override;
    bool isInForeground() const override;

private:
    bool m_keepAwake = false;
};

// Test double: tests raise the signals and read what the app asked for.
class TestAppLifecycle : public AppLifecycle
{
    Q_OBJECT
public:
    using AppLifecycle::AppLifecycle;
    void setRunInBackground(bool run) override
    {
        runInBackground = run;
        backgroundRequested = backgroundRequested || run;
    }
    void setKeepAwake(bool awake) override { keepAwake = awake; }
    void exit() override { ++exitCount; emit exiting(); }
    bool isInForeground() const override { return inForeground; }

    bool runInBackground = false;
    bool backgroundRequested = false;   // ever asked for
    bool keepAwake = false;
    int exitCount = 0;
    bool inForeground = true;
};
