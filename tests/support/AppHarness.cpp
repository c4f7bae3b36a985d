/*
 * Runs a whole app for a test from one configuration and one data directory, both of which outlive
 * the app itself. Each start() builds a fresh AppRoot and listens to its signals, which feed the
 * home counters and the request list. A login has to be stored before start(); the window, the
 * doubles and waitForHome() need a started app.
 */
#include "AppHarness.h"

#include "DevService.h"
#include "home/HomeFeed.h"
#include "api/ServiceAnswer.h"
#include "core/LocalStore.h"
#include "core/StoreKeys.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTest>

AppHarness::AppHarness(const QString &serverBase, const QString &platform)
{
    m_config.mode = QStringLiteral("local");
    m_config.platform = platform;
    m_config.dataDir = m_env.dataDir();
    m_config.serverOverride = serverBase;
    m_config.webOverride = QStringLiteral("http://web.norvi.test/");
    m_config.windowed = false;
    m_config.loadSettings();
}

AppHarness::~AppHarness() = default;

AppRoot &AppHarness::start()
{
    Platform platform = Platform::testDoubles();
    if (platformSetup)
        platformSetup(platform);
    // The new app is built before the assignment destroys an earlier one, so call stop() first or
    // two apps briefly share the directory.
    m_root = std::make_unique<AppRoot>(m_config, std::move(platform));
    m_homesHandled = 0;
    m_homesWaitedFor = 0;
    m_finishedRequests.clear();
    // Connected before the app starts so that no signal is missed; the app's own objects are the
    // context, so the connections end with them.
    QObject::connect(&m_root->home(), &HomeFeed::handled, &m_root->home(), [this] { ++m_homesHandled; });
    for (QNetworkAccessManager *network : {&m_root->network(), &m_root->pictureNetwork()})
        QObject::connect(network, &QNetworkAccessManager::finished, network,
                         [this](QNetworkReply *reply) { m_finishedRequests.append(reply->url()); });
    m_root->start();
    return *m_root;
}

bool AppHarness::showWindow(const QSize &size)
{
    QQuickWindow *window = m_root->window();
    window->resize(size);
    window->show();
    return QTest::qWaitForWindowExposed(window);
}

bool AppHarness::startOnWindow(const QSize &size)
{
    start();
    // The home may be handled while the window is still being exposed; the counters keep it, so
    // the wait then returns at once.
    return showWindow(size) && waitForHome();
}

void AppHarness::stop()
{
    m_root.reset();
}

bool AppHarness::storeTestUserLogin(DevService &service)
{
    const DevService::Login login = service.logIn();
    if (!login.isValid())
        return false;
    storeLogin(login.token, login.uid);
    return true;
}

void AppHarness::storeLogin(const QString &token, const QString &uid)
{
    LocalStore store(dataDir() + QStringLiteral("/norvi.store"));
    store.setText(StoreKey::token, token);
    store.setText(StoreKey::uid, uid);
    // Written out here so that the app, which opens the store separately, finds the login.
    store.flush();
}

RecordingBrowser &AppHarness::browser()
{
    // The cast is unchecked: it holds only while platformSetup has left the recording double in
    // place. The same goes for the two accessors below.
    return static_cast<RecordingBrowser &>(*m_root->platform().browser);
}

RecordingAnalytics &AppHarness::analytics()
{
    return static_cast<RecordingAnalytics &>(*m_root->platform().analytics);
}

TestAppLifecycle &AppHarness::lifecycle()
{
    return static_cast<TestAppLifecycle &>(*m_root->platform().lifecycle);
}

bool AppHarness::waitForHome(int timeoutMs)
{
    if (!QTest::qWaitFor([this] { return m_homesHandled > m_homesWaitedFor; }, timeoutMs))
        return false;
    // Takes in all homes handled so far: with 2 handled and 0 waited for, this call succeeds at
    // once and the next one needs a third.
    m_homesWaitedFor = m_homesHandled;
    return true;
}

std::unique_ptr<AppHarness> AppHarness::startedWithoutService(const QString &platform)
{
    auto app = std::make_unique<AppHarness>(deadServerBase(), platform);
    app->start();
    app->waitForHome();
    return app;
}

QString deadServerBase()
{
    // Bind a port and close it again: for a moment nothing listens there.
    QTcpServer server;
    // Port 0 lets the system pick a free port, which must be read before close(), since a closed
    // server reports 0.
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}
