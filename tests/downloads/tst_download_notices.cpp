#include "DownloadRows.h"
#include "ScreenChecks.h"
#include "ServiceSuite.h"
#include "WindowInput.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "downloads/DownloadTile.h"
#include "downloads/Downloads.h"
#include "platform/AppLifecycle.h"
#include "platform/DesktopNotifier.h"
#include "platform/SystemNotifier.h"
#include "platform/WindowRaise.h"
#include "widgets/ScrollUI.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QQuickWindow>
#include <QtTest>

using List = DownloadsBox::List;

namespace {

// A stand-in for a desktop's notification service: it keeps every notice it
// is sent and answers with the next id, as the real ones do.
class NotificationStandIn : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice
    {
        QString app;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        uint id;
    };
    QList<Notice> notices;

public slots:
    uint Notify(const QString &app, uint replaces, const QString &, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int)
    {
        const uint id = replaces ? replaces : ++m_lastId;
        notices.append({app, summary, body, actions, hints, id});
        return id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    void CloseNotification(uint) {}

private:
    uint m_lastId = 0;
};

const QString standInConnection = QStringLiteral("notification-stand-in");
const QString trailerTitle = QStringLiteral("The Silent Harbour");

} // namespace

// The notice of a download that ends out of the user's sight, in a whole
// app against the development service: on a real D-Bus session bus of the
// test's own (a dbus-daemon it starts), sent to a stand-in notification
// service that the test registers there and that reports the user's click
// back; and with the platform double, for when it is due at all.
class DownloadNoticesTest : public ServiceSuite
{
    Q_OBJECT

    QProcess m_bus;
    NotificationStandIn m_standIn;

    Downloads &downloads() { return root().downloads(); }
    QQuickWindow *window() { return root().window(); }
    // Thirty-nine finished trailers (more than a phone window shows) and,
    // behind them in the list, the one that downloads (a small file), as a
    // previous run left them.
    void seedTrailers()
    {
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        QVERIFY(db.insertTrailer({{"id", 1}, {"movie_product_id", "31"}, {"title", trailerTitle},
                                  {"fileName", "harbour-trailer.mp4"},
                                  {"downloadUrl", m_service->base() + QStringLiteral("media/gen-300000.bin")},
                                  {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isComplete", 0}}));
        for (int n = 2; n <= 40; ++n) {
            const QString file = QStringLiteral("kept-%1.mp4").arg(n);
            DownloadRows::writeFile(m_app->dataDir(), file, 10);
            QVERIFY(db.insertTrailer({{"id", n}, {"movie_product_id", QString::number(100 + n)},
                                      {"title", QStringLiteral("Kept %1").arg(n)}, {"fileName", file},
                                      {"downloadUrl", m_service->base() + QStringLiteral("media/gen-10.bin")},
                                      {"totalBytesLoaded", 10}, {"fileSize", 10}, {"isComplete", 1}}));
        }
    }
    // A trailer whose download never ran, from the service's media path.
    void insertTrailer(int id, const QString &title, const QString &fileName, const QString &mediaPath)
    {
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        QVERIFY(db.insertTrailer({{"id", id}, {"movie_product_id", QString::number(30 + id)}, {"title", title},
                                  {"fileName", fileName},
                                  {"downloadUrl", m_service->base() + mediaPath + QStringLiteral(".bin")},
                                  {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isComplete", 0}}));
    }
    // Requests to the path that a "hold" fault keeps, answered now.
    int heldRequests(const QString &path)
    {
        return m_service->control(QStringLiteral("release"), {{QStringLiteral("path"), path}}).toInt();
    }
    // The summaries of the notices the stand-in received, in their order.
    QStringList summaries() const
    {
        QStringList all;
        for (const NotificationStandIn::Notice &notice : m_standIn.notices)
            all.append(notice.summary);
        return all;
    }
    DownloadTile *downloadingTile()
    {
        for (DownloadTile *tile : downloads().box().tiles(List::Trailers))
            if (tile->title == trailerTitle)
                return tile;
        return nullptr;
    }
    bool ended(DownloadTile *tile) { return tile && (tile->engine().isComplete || tile->engine().isPaused); }
    // The tile's item lies inside the box's list window on screen.
    bool inSight(DownloadTile *tile)
    {
        auto *list = Elements::find<ScrollUI>(downloads().box().item(), QStringLiteral("ScrollUI"));
        if (!list || !tile || !tile->item() || !tile->item()->isVisible())
            return false;
        const QRectF window = ScreenChecks::onWindow(list);
        const QRectF item = ScreenChecks::onWindow(tile->item());
        return window.contains(item.center());
    }
    // Sets this machine's notifier on the private bus in place of the double.
    void useTheBus()
    {
        m_app->platformSetup = [](Platform &platform) { platform.notifier = std::make_unique<DesktopNotifier>(); };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService());
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QVERIFY2(m_bus.waitForStarted(15000), "dbus-daemon did not start");
        QVERIFY(QTest::qWaitFor([this] { return m_bus.canReadLine(); }, 15000));
        const QByteArray address = m_bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // The app's notifier reaches "the session bus": this one.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection service = QDBusConnection::connectToBus(QString::fromUtf8(address), standInConnection);
        QVERIFY(service.isConnected());
        QVERIFY(service.registerObject(DesktopNotifier::path, &m_standIn, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(DesktopNotifier::service));
    }
    void cleanupTestCase()
    {
        ServiceSuite::cleanupTestCase();
        QDBusConnection::disconnectFromBus(standInConnection);
        m_bus.kill();
        m_bus.waitForFinished(5000);
    }
    void init()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        m_standIn.notices.clear();
    }

    // The box closed: the trailer's end is posted on the bus with its words;
    // the click the service reports opens the box on that tile.
    void postedOnTheBusAndOpensTheBox_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("category");
        // What the service sends before the click's action: the click's
        // activation token (a service of the newer kind), or nothing.
        QTest::addColumn<QString>("token");
        QTest::newRow("finished with a token") << QString() << QStringLiteral("The Silent Harbour is ready to watch")
                                           << QStringLiteral("It is in My Box, downloaded to this device.")
                                           << QStringLiteral("transfer.complete")
                                           << QStringLiteral("norvi-test-token_TIME42");
        QTest::newRow("failed without a token") << QStringLiteral("404")
                                          << QStringLiteral("The Silent Harbour couldn't be downloaded")
                                          << QStringLiteral("The download stopped. Open My Box to try again.")
                                          << QStringLiteral("transfer.error") << QString();
    }
    void postedOnTheBusAndOpensTheBox()
    {
        QFETCH(QString, fault);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QFETCH(QString, category);
        QFETCH(QString, token);
        seedTrailers();
        if (!fault.isEmpty())
            m_service->setFault(QStringLiteral("media/gen-300000"), QStringLiteral("http-status"), fault);
        useTheBus();
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        QVERIFY(!downloads().isDownloadBoxOpen());
        QTRY_VERIFY_WITH_TIMEOUT(ended(downloadingTile()), 30000);
        QCOMPARE(downloadingTile()->engine().isComplete, fault.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(m_standIn.notices.size(), 1, 10000);
        const NotificationStandIn::Notice notice = m_standIn.notices.first();
        QCOMPARE(notice.app, DesktopNotifier::appName);
        QCOMPARE(notice.summary, summary);
        QCOMPARE(notice.body, body);
        QVERIFY(notice.actions.contains(QStringLiteral("default")));
        QCOMPARE(notice.hints.value(QStringLiteral("category")).toString(), category);
        root().overlays().HideAlert();

        if (!token.isEmpty()) {
            QDBusMessage handOver = QDBusMessage::createSignal(DesktopNotifier::path, DesktopNotifier::interface,
                                                               QStringLiteral("ActivationToken"));
            handOver << notice.id << token;
            QVERIFY(QDBusConnection(standInConnection).send(handOver));
        }
        QDBusMessage click = QDBusMessage::createSignal(DesktopNotifier::path, DesktopNotifier::interface,
                                                        QStringLiteral("ActionInvoked"));
        click << notice.id << QStringLiteral("default");
        QVERIFY(QDBusConnection(standInConnection).send(click));
        QTRY_VERIFY_WITH_TIMEOUT(downloads().isDownloadBoxOpen(), 10000);
        // The window was raised once, with the click's token (or none).
        QCOMPARE(static_cast<TestWindowRaise &>(*root().platform().windowRaise).tokens, QStringList{token});
        QCOMPARE(downloads().box().selectedTab(), List::Trailers);
        QTRY_VERIFY(inSight(downloadingTile()));
        ScreenChecks::keptFrame(window(), QStringLiteral("notice-opened-") + QString::fromLatin1(QTest::currentDataTag()));
    }

    // With the platform double: a notice only when the tile is out of sight
    // (the box closed, or the app in the background); its activation opens
    // the box on the tile's list.
    void dueOnlyOutOfSight_data()
    {
        QTest::addColumn<bool>("boxOpen");
        QTest::addColumn<bool>("inFront");
        QTest::addColumn<bool>("posted");
        QTest::newRow("box open, in front") << true << true << false;
        QTest::newRow("box open, in the background") << true << false << true;
        QTest::newRow("box closed, in front") << false << true << true;
    }
    void dueOnlyOutOfSight()
    {
        QFETCH(bool, boxOpen);
        QFETCH(bool, inFront);
        QFETCH(bool, posted);
        seedTrailers();
        m_service->setFault(QStringLiteral("media/gen-300000"), QStringLiteral("hold"));
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        auto &notifier = static_cast<TestNotifier &>(*root().platform().notifier);
        if (boxOpen)
            downloads().ShowDownloadBox();
        m_app->lifecycle().inForeground = inFront;
        int released = 0;
        QTRY_VERIFY_WITH_TIMEOUT((released += m_service->control(QStringLiteral("release"),
                                                                 {{"path", "media/"}}).toInt()) > 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(downloadingTile()->engine().isComplete, 30000);
        QCOMPARE(notifier.posted.size(), posted ? 1 : 0);
        if (!posted)
            return;
        QCOMPARE(notifier.posted.first().title, QStringLiteral("The Silent Harbour is ready to watch"));
        QCOMPARE(notifier.posted.first().kind, SystemNotifier::Kind::Done);
        downloads().HideDownloadBox();
        downloads().showList(List::Movies);
        notifier.activate(notifier.posted.first().tag);
        QVERIFY(downloads().isDownloadBoxOpen());
        QCOMPARE(downloads().box().selectedTab(), List::Trailers);
        QTRY_VERIFY(inSight(downloadingTile()));
    }

    // A download that fails at every start is told once: a relaunch that
    // fails it again posts nothing, while the user's own retry that fails,
    // and a failure after a success, are told again. On the bus, across
    // relaunches on the same storage.
    void failureToldOnce()
    {
        const QString harbourMedia = QStringLiteral("media/gen-300000");
        const QString ferryMedia = QStringLiteral("media/gen-200000");
        const QString failed = QStringLiteral("The Silent Harbour couldn't be downloaded");
        insertTrailer(1, trailerTitle, QStringLiteral("harbour-trailer.mp4"), harbourMedia);
        m_service->setFault(harbourMedia, QStringLiteral("http-status"), QStringLiteral("404"));
        useTheBus();
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        QTRY_VERIFY_WITH_TIMEOUT(ended(downloadingTile()), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(summaries(), QStringList{failed}, 10000);
        m_app->stop();

        // Failing again at the next start: nothing is posted. A download
        // held until then ends after it, and its notice is the only one.
        m_standIn.notices.clear();
        insertTrailer(2, QStringLiteral("Night Ferry"), QStringLiteral("ferry-trailer.mp4"), ferryMedia);
        m_service->setFault(ferryMedia, QStringLiteral("hold"));
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        QTRY_VERIFY_WITH_TIMEOUT(ended(downloadingTile()), 30000);
        QVERIFY(!downloadingTile()->engine().isComplete);
        int released = 0;
        QTRY_VERIFY_WITH_TIMEOUT((released += heldRequests(ferryMedia)) > 0, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(summaries(), QStringList{QStringLiteral("Night Ferry is ready to watch")}, 30000);

        // The user's retry, a tap on the tile, that fails again: told.
        m_standIn.notices.clear();
        root().overlays().HideAlert();
        downloads().ShowDownloadBox();
        downloads().showList(List::Trailers);
        QTRY_VERIFY(inSight(downloadingTile()));
        m_service->setFault(harbourMedia, QStringLiteral("hold"));
        QQuickItem *control = Elements::find(downloadingTile()->item(), QStringLiteral("downloadControl"));
        QVERIFY(control);
        QTRY_VERIFY(control->isVisible());
        WindowInput::tap(window(), control);
        QTRY_VERIFY(downloadingTile()->engine().isDownloading);
        downloads().HideDownloadBox();
        released = 0;
        QTRY_VERIFY_WITH_TIMEOUT((released += heldRequests(harbourMedia)) > 0, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(summaries(), QStringList{failed}, 30000);
        m_app->stop();

        // At the next start it gets going (bytes come) and then breaks off
        // (no automatic retry here): a new failure, told.
        m_service->clearFaults();
        m_service->setFault(harbourMedia, QStringLiteral("drop"), QString::number(100000));
        m_standIn.notices.clear();
        DownloadEngine::setReconnectWaitsForNewEngines({});
        const auto retriesBack = qScopeGuard(
            [] { DownloadEngine::setReconnectWaitsForNewEngines(DownloadEngine::defaultReconnectWaits()); });
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        QTRY_VERIFY_WITH_TIMEOUT(ended(downloadingTile()), 30000);
        QVERIFY(downloadingTile()->engine().totalBytesLoaded > 0);
        QTRY_COMPARE_WITH_TIMEOUT(summaries(), QStringList{failed}, 10000);
        m_app->stop();

        // It finishes at the next start: told as ready.
        m_service->clearFaults();
        m_standIn.notices.clear();
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        QTRY_VERIFY_WITH_TIMEOUT(downloadingTile() && downloadingTile()->engine().isComplete, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(summaries(), QStringList{QStringLiteral("The Silent Harbour is ready to watch")},
                                  10000);
    }

    // Without a session bus the app starts and downloads as ever; the
    // notice is only logged.
    void noBusNoHarm()
    {
        seedTrailers();
        m_app->platformSetup = [](Platform &platform) {
            platform.notifier = std::make_unique<DesktopNotifier>([] {
                return QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                     QStringLiteral("no-bus"));
            });
        };
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        QTRY_VERIFY_WITH_TIMEOUT(downloadingTile() && downloadingTile()->engine().isComplete, 30000);
        QVERIFY(m_standIn.notices.isEmpty());
    }
};

QTEST_MAIN(DownloadNoticesTest)
#include "tst_download_notices.moc"
