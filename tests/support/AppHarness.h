#pragma once

#include "TestEnv.h"
#include "core/AppConfig.h"
#include "app/AppRoot.h"

#include <QUrl>

#include <functional>
#include <memory>

class DevService;
class RecordingAnalytics;
class RecordingBrowser;
class TestAppLifecycle;

// A whole app (scene, controllers, test doubles for the platform) against a
// given server base, with its own storage directory. Nothing is shown.
class AppHarness
{
public:
    explicit AppHarness(const QString &serverBase, const QString &platform = QStringLiteral("Android"));
    ~AppHarness();

    // Builds the app and runs its start sequence. A harness can start again
    // on the same storage directory after stop(), like a relaunch.
    AppRoot &start();
    void stop();
    // Shows the app's window at size (device-independent pixels) and waits
    // until it is exposed; false when it is not.
    bool showWindow(const QSize &size);
    // start(), showWindow(size) and waitForHome(): an app on a shown window
    // past its first home answer. False when a step did not come.
    bool startOnWindow(const QSize &size);
    AppRoot &root() { return *m_root; }
    QString dataDir() const { return m_env.dataDir(); }
    void setServerBase(const QString &base) { m_config.serverOverride = base; }
    AppConfig &config() { return m_config; }
    // Runs on the platform doubles before the app is built, to put one of
    // this machine's own layers in place of a double.
    std::function<void(Platform &)> platformSetup;

    // The addresses of the service and picture requests the app has finished
    // since start(), in order.
    const QList<QUrl> &finishedRequests() const { return m_finishedRequests; }

    RecordingBrowser &browser();
    RecordingAnalytics &analytics();
    TestAppLifecycle &lifecycle();

    // Logs the test user in at the service and writes the login to this
    // harness's store, as a previous run left it; called before start().
    bool storeTestUserLogin(DevService &service);
    // Writes a login to this harness's store, as a previous run left it;
    // called before start().
    void storeLogin(const QString &token, const QString &uid);

    // Waits until a home answer (or its failure) has been handled since the
    // last wait (or since start()); one handled before the call counts, so a
    // test that lets the event loop run in between cannot miss it.
    bool waitForHome(int timeoutMs = 15000);

    // An app whose service cannot be reached, started and past its first
    // home request (on the Offline screen).
    static std::unique_ptr<AppHarness> startedWithoutService(const QString &platform = QStringLiteral("Android"));

private:
    TestEnv m_env;
    AppConfig m_config;
    std::unique_ptr<AppRoot> m_root;
    int m_homesHandled = 0;
    int m_homesWaitedFor = 0;
    QList<QUrl> m_finishedRequests;
};

// An address where nothing listens: every request to it fails to connect.
QString deadServerBase();
