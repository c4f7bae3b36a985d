/*
 * Starts the application under different platform names and with different stored data, then
 * checks what the start has put in place: identity, page counts, platform services, login state
 * and hidden prompts. Each test builds its own AppHarness instead of sharing one, because the
 * platform and the store file have to be ready before start() is called. The logout test goes
 * through the start sequence twice within one application.
 */
#include "AppHarness.h"

#include "account/Account.h"
#include "account/Registration.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"

#include <QtTest>

class StartSequenceTest : public QObject
{
    Q_OBJECT
private slots:
    void identityAndCountsByPlatform_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("musicPerPhonePage");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<qreal>("boxWidth");
        // The last column is a qreal and Qt Test insists on the exact type, so the widths are
        // written as 660.0 and not 660. Only Android gets 12 items per page, and only the desktop
        // the wider box.
        QTest::newRow("Android") << "Android" << 12 << false << 660.0;
        QTest::newRow("iOS") << "iOS" << 9 << false << 660.0;
        QTest::newRow("Desktop") << "Desktop" << 9 << true << 825.0;
    }
    void identityAndCountsByPlatform()
    {
        QFETCH(QString, platform);
        QFETCH(int, musicPerPhonePage);
        QFETCH(bool, desktop);
        QFETCH(qreal, boxWidth);
        AppHarness app(deadServerBase(), platform);
        AppRoot &root = app.start();
        QCOMPARE(root.session().version(), QStringLiteral("1.1.58"));
        QCOMPARE(root.session().platformName(), platform);
        QCOMPARE(root.session().mobileMusicVideoNum(), musicPerPhonePage);
        QCOMPARE(root.session().desktopMusicVideoNum(), 8);
        QCOMPARE(root.session().isDesktop(), desktop);
        QCOMPARE(root.session().downloadBoxWidth(), boxWidth);
        QCOMPARE(root.session().mode(), QStringLiteral("local"));
        QCOMPARE(root.screenState().section(), QStringLiteral("Start"));
        QCOMPARE(root.account().registration().confirmationMethod(), QStringLiteral("unset"));
        QVERIFY(root.session().addresses().API.endsWith(QStringLiteral("/api/")));
    }

    void platformServicesAreStartedWithTheSettings()
    {
        AppHarness app(deadServerBase());
        AppRoot &root = app.start();
        QVERIFY(app.lifecycle().runInBackground);
        QCOMPARE(app.analytics().trackingId, root.config().credentials.ANALYTICS_ID);
        // The cast is unchecked. It holds as long as the harness installs its test extension here,
        // as it does for push below.
        auto &social = static_cast<TestSocialExtension &>(*root.platform().social);
        QCOMPARE(social.startedWith, root.config().credentials.FACEBOOK_APP_ID);
        // Push is set up once the first home answer (here a failure) is handled.
        auto &push = static_cast<TestPushExtension &>(*root.platform().push);
        QTRY_COMPARE_WITH_TIMEOUT(push.startCount, 1, 15000);
        QCOMPARE(push.started.airshipKey, root.config().credentials.AIRSHIP_KEY);
        QVERIFY(push.started.useUrbanAirship);
        QCOMPARE(root.platform().identity->imei(), QStringLiteral("356938035643809"));
    }

    void storedTokenIsReadAtStart()
    {
        AppHarness app(deadServerBase());
        {
            // The store is written at the path the application will open. The inner block closes
            // it before start() reads the file, so the two never have it open together.
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::token, QStringLiteral("tok-1"));
            store.flush();
        }
        AppRoot &root = app.start();
        QCOMPARE(root.session().token(), std::optional<QString>(QStringLiteral("tok-1")));
        QVERIFY(root.session().isLoggedIn());
    }

    void logoutClearsTheStoreAndStartsAgainWithoutDoublingHandlers()
    {
        AppHarness app(deadServerBase());
        {
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::token, QStringLiteral("tok-1"));
            // The cached answer that logout has to remove. The Offline check further down depends
            // on its being gone.
            store.setText(StoreKey::start, QStringLiteral("<response><status>SUCCESS</status></response>"));
            store.flush();
        }
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        root.screenState().setRefreshed(true);
        root.account().Logout();
        QVERIFY(!root.session().token());
        QVERIFY(root.store().keys().isEmpty());
        // A second store reads the file afresh, which shows that the entries are gone from the
        // disk and not just from the running store's memory.
        QVERIFY(LocalStore(app.dataDir() + QStringLiteral("/norvi.store")).keys().isEmpty());
        QCOMPARE(root.navigation().current(), Screen::Start);
        QVERIFY(app.waitForHome());
        // Nothing cached any more: the failure leads to the Offline screen.
        QCOMPARE(root.navigation().current(), Screen::Offline);

        root.navigation().gotoScreen(Screen::Thumbs);
        app.analytics().views.clear();
        auto *button = Elements::find(root.element(QStringLiteral("Thumbs")), QStringLiteral("trailerBtn"));
        // The signal is raised directly, so the button needs no shown window. The list of views
        // was emptied just before, so it holds the result of this one tap alone.
        QMetaObject::invokeMethod(button, "tapped");
        // If the second start had connected the handlers again, one tap would record two equal
        // entries and the comparison would fail.
        QCOMPARE(app.analytics().views, QStringList{QStringLiteral("Kelvat - Android")});
    }

    void updatePromptStartsHidden()
    {
        AppHarness app(deadServerBase());
        AppRoot &root = app.start();
        QVERIFY(!root.overlays().isShown(Box::promptBoxUpdate));
        QVERIFY(!Elements::isVisible(root.element(QStringLiteral("Start")), QStringLiteral("ozkLogo")));
    }
};

QTEST_MAIN(StartSequenceTest)
#include "tst_startsequence.moc"
