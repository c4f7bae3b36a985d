/*
 * Starts the app against a scripted server, a dead address or the development service, and checks
 * what the home request leaves behind: the screen on show, the box over it, and the stored answer,
 * balance and token. A test first sets the server's answer and, where it needs a past launch,
 * writes the app's store file; both must be in place before start(), which sends the first
 * request. Then waitForHome() or a timed wait lets the answer be handled, and the results are read
 * through AppRoot. One section list is tested too, because it shares the rule for refused tokens.
 */
#include "AppHarness.h"
#include "DevService.h"
#include "RecordingServer.h"

#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "home/HomeFeed.h"

#include <QtTest>

namespace {
// Builds a home answer that differs only in its status word and in whether it has banners. The
// status goes into the XML unescaped, so it must hold no markup characters. Callers match the
// caption and the balance literally, so changing them here breaks those checks.
QByteArray homeAnswer(const QString &status, bool banners = true)
{
    QByteArray xml = "<response><status>" + status.toUtf8() + "</status><caption>Home caption</caption>"
                     "<statusMessage>Home message</statusMessage><balance>N4500.00</balance>";
    // Without banners the whole element is left out, not sent empty. On the phone platform this is
    // what decides between Screen::View and Screen::Thumbs.
    if (banners)
        xml += "<banners><Banner><banner_file>b1.jpg</banner_file></Banner></banners>";
    xml += "<movies><Movie><movie_id>1</movie_id><movie_title>One</movie_title></Movie></movies></response>";
    return xml;
}
// Lets a RecordingServer be started later on the very port a dead address named. The base must
// spell out its port: QUrl::port() gives -1 without one, which the cast would turn into 65535.
quint16 portOf(const QString &base)
{
    return quint16(QUrl(base).port());
}
}

// Keeps no members: each test builds its own server and harness, so the tests can run alone or in
// any order.
class HomeFeedTest : public QObject
{
    Q_OBJECT

    bool shown(AppRoot &root, const QString &box) { return root.overlays().isShown(box); }

private slots:
    void guestStartAsksForTheHomeFeedWithoutABusyIndicator()
    {
        RecordingServer server;
        AppHarness app(server.base());
        AppRoot &root = app.start();
        // Read straight after start(), before any wait, because once the answer has been handled a
        // missing indicator would prove nothing.
        QVERIFY(!shown(root, Box::Busy));
        QVERIFY(app.waitForHome());
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].method, QByteArray("POST"));
        QCOMPARE(server.requests[0].url.path(), QStringLiteral("/api/home/index.xml"));
        QCOMPARE(server.requests[0].url.query(), QStringLiteral("api=1.1"));
        // The body is compared whole, so the field order counts too. A guest still sends the token
        // field, with nothing in it.
        QCOMPARE(server.requests[0].body, QByteArray("token=&version=1.1.58&platform=Android"));
        QCOMPARE(app.analytics().views, QStringList{QStringLiteral("Home - Android")});
    }

    // An empty box means that no box is looked for. The cached column covers both the stored
    // answer and the stored balance, since the two are kept or dropped together.
    void homeAnswerByStatus_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cached");

        QTest::newRow("success with banners on a phone") << "Android" << homeAnswer("SUCCESS") << int(Screen::View) << "" << "" << true;
        QTest::newRow("success without banners") << "Android" << homeAnswer("SUCCESS", false) << int(Screen::Thumbs) << "" << "" << true;
        QTest::newRow("success on the desktop") << "Desktop" << homeAnswer("SUCCESS") << int(Screen::Thumbs) << "" << "" << true;
        // A status other than SUCCESS leaves the app on the Start screen. The update prompt has a
        // title of its own, while the alert takes its title from the answer's caption.
        QTest::newRow("upgrade required") << "Android" << homeAnswer("UPGRADE REQUIRED") << int(Screen::Start)
                                          << Box::promptBoxUpdate << "Update Required" << false;
        QTest::newRow("unknown word") << "Android" << homeAnswer("MAINTENANCE") << int(Screen::Start)
                                      << Box::AlertBox << "Home caption" << false;
        QTest::newRow("no status") << "Android" << QByteArray("<response><caption>C</caption></response>")
                                   << int(Screen::Start) << Box::AlertBox << "C" << false;
    }
    void homeAnswerByStatus()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, body);
        QFETCH(int, screen);
        QFETCH(QString, box);
        QFETCH(QString, title);
        QFETCH(bool, cached);
        RecordingServer server;
        // The answer set for "/" also serves the home request, whose path is /api/home/index.xml.
        server.answer(QStringLiteral("/"), {200, body, {}});
        AppHarness app(server.base(), platform);
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());

        QCOMPARE(int(root.navigation().current()), screen);
        // Expected in every row, refusals included: a well-formed answer counts as a refresh
        // whatever its status. Only a failed load leaves the flag down, as the malformed answer
        // below shows.
        QVERIFY(root.screenState().refreshed());
        QVERIFY(!shown(root, Box::Busy));
        if (!box.isEmpty()) {
            QVERIFY(shown(root, box));
            QCOMPARE(Elements::text(root.element(box), QStringLiteral("title")), title);
        }
        QCOMPARE(root.store().contains(StoreKey::start), cached);
        // The MAINTENANCE answer carries N4500.00 as well, yet nothing may be stored from it, so
        // the balance must read back empty.
        QCOMPARE(root.store().text(StoreKey::balance), cached ? QStringLiteral("N4500.00") : QString());
    }

    void upgradePromptLeadsToTheUpdatePage()
    {
        RecordingServer server;
        server.answer(QStringLiteral("/"), {200, homeAnswer("UPGRADE REQUIRED"), {}});
        AppHarness app(server.base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        auto *confirm = Elements::find(root.element(Box::promptBoxUpdate), QStringLiteral("confirm"));
        // Invoking the signal by name needs no window or mouse event. The call is direct within
        // one thread, so the browser's record can be read on the next line.
        QMetaObject::invokeMethod(confirm, "tapped");
        QCOMPARE(app.browser().opened, QList<QUrl>{QUrl(QStringLiteral("http://web.norvi.test/app"))});
        QCOMPARE(root.navigation().current(), Screen::Start);
    }

    // A broken first answer is a failed load: with nothing cached, the
    // Offline screen (not a splash left up for good).
    void malformedFirstAnswerIsAFailedLoad()
    {
        RecordingServer server;
        // The answer arrives with HTTP status 200 but is cut off inside an element, so the failure
        // has to come from parsing and not from the connection.
        server.answer(QStringLiteral("/"), {200, "<response><status>SUCC", {}});
        AppHarness app(server.base());
        AppRoot &root = app.start();
        // Put up by hand because a guest start shows no busy indicator. The check further down
        // then proves that the failed load takes it away.
        root.overlays().GetBusy(QStringLiteral("Refreshing"));
        QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(root.navigation().current(), Screen::Offline, 10000);
        QVERIFY(!shown(root, Box::Busy));
        QVERIFY(!shown(root, Box::AlertBox));
        QVERIFY(!root.screenState().refreshed());
        QVERIFY(!root.store().contains(StoreKey::start));
    }

    void invalidTokenLogsOutAndStartsAgainAnonymously()
    {
        RecordingServer server;
        server.answer(QStringLiteral("/"), {200, homeAnswer("INVALID_TOKEN"), {}});
        AppHarness app(server.base());
        {
            // The inner block closes this store before start(), so the app reads a finished file
            // and no second LocalStore is open on it.
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::token, QStringLiteral("stale-token"));
            store.setText(StoreKey::start, QString::fromUtf8(homeAnswer("SUCCESS")));
            store.flush();
        }
        AppRoot &root = app.start();
        QCOMPARE(root.session().token(), std::optional<QString>(QStringLiteral("stale-token")));
        // The server refuses both requests alike. The first carries the stale token and causes a
        // logout, which sends the second without one; if that refusal also logged out, the
        // requests would never end.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.size() >= 2, 10000);
        QVERIFY(server.requests[0].body.startsWith("token=stale-token&"));
        QVERIFY(server.requests[1].body.startsWith("token=&"));
        QVERIFY(!root.session().token());
        // The anonymous request's refusal is shown, not answered by another logout.
        QTRY_VERIFY_WITH_TIMEOUT(shown(root, Box::AlertBox), 10000);
        // A bounded "no third request within 200 ms": a request the app
        // does not send has no later event to wait on.
        QTest::qWait(200);
        QCOMPARE(server.requests.size(), 2);
        QVERIFY(!root.store().contains(StoreKey::token));
    }

    // The same rule for a section list: only a request that carried a token
    // can have a stale one.
    void sectionListRefusedWithInvalidToken_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged in: logs out") << true;
        QTest::newRow("anonymous: a refusal") << false;
    }
    void sectionListRefusedWithInvalidToken()
    {
        QFETCH(bool, loggedIn);
        RecordingServer server;
        // Only paths under /api/zarnel/ are refused. The home request gets the server's default
        // answer, so the start completes and the refusal meets the movie list alone.
        server.answer(QStringLiteral("/api/zarnel/"), {200, homeAnswer("INVALID_TOKEN"), {}});
        AppHarness app(server.base());
        if (loggedIn) {
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::token, QStringLiteral("stale-token"));
            store.flush();
        }
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        root.navigation().DoNavigateTo(QStringLiteral("movies"));
        // At least two, not exactly two: the home request and the list. A logout may send more, so
        // only the anonymous case pins the count.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests.size() >= 2, 10000);
        if (loggedIn) {
            QTRY_VERIFY_WITH_TIMEOUT(!root.session().token(), 10000);
            QVERIFY(!root.store().contains(StoreKey::token));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(shown(root, Box::AlertBox), 10000);
            QCOMPARE(Elements::text(root.element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Home caption"));
            // Bounded, as above: no later event follows a request not sent.
            QTest::qWait(200);
            QCOMPARE(server.requests.size(), 2);
        }
    }

    void firstLaunchWithoutServiceShowsOfflineAndRetryRecovers()
    {
        const QString base = deadServerBase();
        AppHarness app(base);
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        QCOMPARE(root.navigation().current(), Screen::Offline);
        QVERIFY(!shown(root, Box::AlertBox));

        // Listens on the port that was dead until now, so the running app reaches a service at its
        // unchanged address when it retries.
        RecordingServer server(portOf(base));
        server.answer(QStringLiteral("/"), {200, homeAnswer("SUCCESS"), {}});
        auto *retry = Elements::find(root.element(QStringLiteral("Offline")), QStringLiteral("retry"));
        QMetaObject::invokeMethod(retry, "tapped");
        // Unlike the first start, a retry shows the busy indicator at once, before any answer can
        // arrive.
        QVERIFY(shown(root, Box::Busy));
        QVERIFY(app.waitForHome());
        QCOMPARE(root.navigation().current(), Screen::View);
        QVERIFY(!shown(root, Box::Busy));
    }

    void laterLaunchWithoutServiceShowsTheCachedHome()
    {
        AppHarness app(deadServerBase());
        {
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            // Stored without banners, so the cached home must open on Thumbs; with banners it
            // would be View.
            store.setText(StoreKey::start, QString::fromUtf8(homeAnswer("SUCCESS", false)));
            store.flush();
        }
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        QVERIFY(shown(root, Box::AlertBox));
        QCOMPARE(Elements::text(root.element(Box::AlertBox), QStringLiteral("title")), Texts::cachedHomeTitle);
        QCOMPARE(Elements::text(root.element(Box::AlertBox), QStringLiteral("message")), Texts::cachedHomeMessage);

        // Once a home answer has been handled, failures go to the Offline screen.
        root.overlays().HideAlert();
        // Set by hand, since a dead address can never give the answer that would set it. The test
        // leaves the cached home in the store, so it is this flag that turns the next failure to
        // Offline.
        root.screenState().setRefreshed(true);
        root.home().DoRefreshHomeView();
        QVERIFY(shown(root, Box::Busy));
        QCOMPARE(Elements::text(root.element(Box::Busy), QStringLiteral("Status")), Texts::refreshing);
        QVERIFY(app.waitForHome());
        QCOMPARE(root.navigation().current(), Screen::Offline);
    }

    void corruptCachedHomeFallsBackToOffline()
    {
        AppHarness app(deadServerBase());
        {
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            // Cut off inside a closing tag: a stored answer that cannot be parsed must count as no
            // cached home at all.
            store.setText(StoreKey::start, QStringLiteral("<response><status>SUCCESS</sta"));
            store.flush();
        }
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        QCOMPARE(root.navigation().current(), Screen::Offline);
    }

    void forceUpdateOpensTheProfileModalOnEveryAnswer_data()
    {
        QTest::addColumn<bool>("forceUpdate");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("set, success") << true << homeAnswer("SUCCESS");
        QTest::newRow("set, refusal") << true << homeAnswer("MAINTENANCE");
        QTest::newRow("cleared") << false << homeAnswer("SUCCESS");
    }
    void forceUpdateOpensTheProfileModalOnEveryAnswer()
    {
        QFETCH(bool, forceUpdate);
        QFETCH(QByteArray, body);
        RecordingServer server;
        server.answer(QStringLiteral("/"), {200, body, {}});
        AppHarness app(server.base());
        {
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setBoolean(StoreKey::force_update, forceUpdate);
            store.flush();
        }
        AppRoot &root = app.start();
        // Asked for before the answer is handled, so the cleared row proves that the modal is not
        // up afterwards even though it was requested.
        root.overlays().ShowUpdateProfileModal();
        QVERIFY(app.waitForHome());
        QCOMPARE(shown(root, Box::UpdateProfileModal), forceUpdate);
    }

    void homeFeedFromTheDevelopmentService()
    {
        DevService service;
        QVERIFY(service.isRunning());
        AppHarness app(service.base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        // Either screen will do, because the development service decides whether its answer has
        // banners.
        QVERIFY(root.navigation().current() == Screen::View || root.navigation().current() == Screen::Thumbs);
        QVERIFY(!root.store().text(StoreKey::start).isEmpty());

        // Set only after a successful start, so the upgrade prompt is also checked on a refresh
        // with a home already stored.
        service.setFault(QStringLiteral("api/home/index.xml"), QStringLiteral("status"), QStringLiteral("UPGRADE REQUIRED"));
        root.navigation().RefreshHomeView();
        QVERIFY(app.waitForHome());
        QVERIFY(shown(root, Box::promptBoxUpdate));
        QCOMPARE(Elements::text(root.element(Box::promptBoxUpdate), QStringLiteral("title")),
                 QStringLiteral("Update Required"));
    }
};

QTEST_MAIN(HomeFeedTest)
#include "tst_homefeed.moc"
