#include "ServiceSuite.h"

#include "account/Account.h"
#include "account/Countries.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceClient.h"
#include "app/AfterHomeStep.h"
#include "core/LocalStore.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "downloads/Database.h"
#include "downloads/Downloads.h"
#include "home/HomeFeed.h"

#include <QQuickWindow>
#include <QtTest>

// A start asks the service for the home before anything else, and what the
// home does not need (the country list, the social and push start) follows
// once the home is handled, or a moment later when the home is slow to come.
class StartOrderTest : public ServiceSuite
{
    Q_OBJECT

    static inline const QString homePath = QStringLiteral("api/home/index.xml");
    static inline const QString countriesPath = QStringLiteral("api/countries.xml");

    // The API paths the service has received, in the order they came.
    QStringList received()
    {
        QStringList paths = QString::fromUtf8(m_service->get(QStringLiteral("_control/requests")).body)
                                .split(u'\n', Qt::SkipEmptyParts);
        for (QString &path : paths)
            path = path.section(u'?', 0, 0);
        return paths;
    }

private slots:
    void initTestCase() { QVERIFY(startService()); }
    void init() { m_service->control(QStringLiteral("reset")); }

    void theHomeComesFirstOnAFirstLaunch()
    {
        m_service->setFault(homePath, QStringLiteral("hold"));
        m_app = std::make_unique<AppHarness>(m_service->base());
        QStringList events;
        AppRoot &app = m_app->start();
        connect(&app.home(), &HomeFeed::handled, &app, [&events] { events << QStringLiteral("home handled"); });
        connect(&app.afterHome(), &AfterHomeStep::done, &app, [&events] { events << QStringLiteral("after home"); });
        QSignalSpy stored(&app.account().countries(), &Countries::countryListStored);

        // The box and the database are ready before any answer.
        QVERIFY(app.downloads().hasDatabase());
        QVERIFY(app.afterHome().isPending());
        QTRY_COMPARE(received(), QStringList{homePath});
        QVERIFY(app.afterHome().isPending());

        QCOMPARE(m_service->control(QStringLiteral("release"), {{"path", homePath}}).trimmed(), QByteArray("1"));
        QVERIFY(m_app->waitForHome());
        QTRY_VERIFY(!app.afterHome().isPending());
        QCOMPARE(events, (QStringList{QStringLiteral("home handled"), QStringLiteral("after home")}));
        QTRY_COMPARE(stored.size(), 1);
        QCOMPARE(received(), (QStringList{homePath, countriesPath}));
        QCOMPARE(app.downloads().database().isCountryListSaved(), 1);
    }

    // The next start finds the list in its table and asks for it no more.
    void aStartWithTheCountryListAsksOnlyForTheHome()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        AppRoot &first = m_app->start();
        QSignalSpy stored(&first.account().countries(), &Countries::countryListStored);
        QTRY_COMPARE(stored.size(), 1);
        m_app->stop();
        m_service->control(QStringLiteral("reset"));

        AppRoot &app = m_app->start();
        QVERIFY(m_app->waitForHome());
        QTRY_VERIFY(!app.afterHome().isPending());
        QCOMPARE(received(), QStringList{homePath});
    }

    // The list comes while the user may already be waiting on a flow of his
    // own: that wait stays.
    void theCountryListLeavesTheUsersWait()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        AppRoot &app = m_app->start();
        QVERIFY(m_app->waitForHome());
        app.overlays().GetBusy(QStringLiteral("Logging in..."));
        const auto list = ServiceAnswer::parse(
            "<response><countries><Country><country_id>7</country_id><calling_code>44</calling_code>"
            "<short_name>Elsewhere</short_name></Country></countries></response>");
        app.account().countries().StoreCountryList(*list);
        QVERIFY(app.overlays().isShown(Box::Busy));
        QCOMPARE(app.overlays().busyText(), QStringLiteral("Logging in..."));
        app.overlays().DoneBusy();
        QVERIFY(!app.overlays().isShown(Box::Busy));
    }

    // The back key gives up what the user waits for, never the list's fetch,
    // which no wait is for.
    void theBackKeyLeavesTheCountryListComing()
    {
        m_service->setFault(countriesPath, QStringLiteral("hold"));
        m_app = std::make_unique<AppHarness>(m_service->base());
        AppRoot &app = m_app->start();
        QSignalSpy stored(&app.account().countries(), &Countries::countryListStored);
        QVERIFY(m_app->waitForHome());
        QTRY_COMPARE(received(), (QStringList{homePath, countriesPath}));
        QVERIFY(!app.service().onlyReadsInFlight());
        app.overlays().GetBusy(QStringLiteral("Please wait..."));
        QVERIFY(!app.overlays().giveUpWait());
        QVERIFY(app.overlays().isShown(Box::Busy));
        QCOMPARE(app.service().giveUpReads(), 0);
        app.overlays().DoneBusy();
        m_service->control(QStringLiteral("release"), {{"path", countriesPath}});
        QTRY_COMPARE(stored.size(), 1);
    }

    void aHomeSlowToComeHoldsTheRestBackOnlyAMoment()
    {
        m_service->setFault(homePath, QStringLiteral("hold"));
        m_app = std::make_unique<AppHarness>(m_service->base());
        AppRoot &app = m_app->start();
        QSignalSpy handled(&app.home(), &HomeFeed::handled);
        QSignalSpy stored(&app.account().countries(), &Countries::countryListStored);
        QTRY_VERIFY_WITH_TIMEOUT(!app.afterHome().isPending(), 5 * AfterHomeStep::latestMs);
        QTRY_COMPARE(stored.size(), 1);
        QCOMPARE(handled.size(), 0);
        QCOMPARE(received(), (QStringList{homePath, countriesPath}));

        m_service->control(QStringLiteral("release"), {{"path", homePath}});
        QVERIFY(m_app->waitForHome());
        QCOMPARE(stored.size(), 1);
    }

    // The cached home (a sync of the disk) is written once the frame that
    // shows the home is on screen, not while the user waits for the home.
    void theCachedHomeIsWrittenOnceTheHomeIsShown()
    {
        bool onDiskWhenHandled = true;
        QVERIFY(startOnWindowAndReleaseTheHome([&](AppRoot &) { onDiskWhenHandled = cachedHomeOnDisk(); }));
        QVERIFY(root().store().contains(StoreKey::start));
        QVERIFY(!onDiskWhenHandled);
        QTRY_VERIFY(cachedHomeOnDisk());
    }

    // An app closed before that frame writes it as it ends: the next start
    // finds it on disk.
    void anAppClosedBeforeTheFrameStillWritesTheCachedHome()
    {
        QVERIFY(startOnWindowAndReleaseTheHome([](AppRoot &app) { app.window()->hide(); }));
        QVERIFY(root().store().contains(StoreKey::start));
        QVERIFY(!cachedHomeOnDisk());
        m_app->stop();
        QVERIFY(cachedHomeOnDisk());
    }

private:
    bool cachedHomeOnDisk() const
    {
        LocalStore store(m_app->dataDir() + QStringLiteral("/norvi.store"));
        store.reload();
        return store.contains(StoreKey::start);
    }

    // An app on a shown window whose first home answer comes once the window
    // is shown; whenHandled runs as the answer has been handled. False when
    // a step did not come.
    bool startOnWindowAndReleaseTheHome(const std::function<void(AppRoot &)> &whenHandled)
    {
        m_service->setFault(homePath, QStringLiteral("hold"));
        m_app = std::make_unique<AppHarness>(m_service->base());
        AppRoot &app = m_app->start();
        if (!m_app->showWindow(QSize(432, 768)))
            return false;
        connect(&app.home(), &HomeFeed::handled, &app, [&app, whenHandled] { whenHandled(app); });
        if (!QTest::qWaitFor([this] { return received() == QStringList{homePath}; }, 10000))
            return false;
        m_service->control(QStringLiteral("release"), {{"path", homePath}});
        return m_app->waitForHome();
    }
};

QTEST_MAIN(StartOrderTest)
#include "tst_start_order.moc"
