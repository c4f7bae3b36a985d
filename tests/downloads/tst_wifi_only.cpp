#include "DownloadRows.h"
#include "MediaPattern.h"
#include "ScreenChecks.h"
#include "ServiceSuite.h"
#include "WindowInput.h"
#include "account/Account.h"
#include "account/AccountSettings.h"
#include "core/Overlays.h"
#include "core/Elements.h"
#include "downloads/DownloadTile.h"
#include "downloads/Downloads.h"
#include "downloads/StorageRoom.h"
#include "platform/NetworkLink.h"

#include <QAccessible>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QtTest>

using List = DownloadsBox::List;
using Medium = NetworkLink::Medium;
Q_DECLARE_METATYPE(NetworkLink::Medium)

// "Download on Wi-Fi only" in a whole app on a shown window against the
// development service: the switch on the settings page, kept with the
// device, and downloads that wait on a mobile or metered link without
// asking the media server for a byte, and go on from their count by
// themselves when the link double switches to Wi-Fi or a wired link.
class WifiOnlyTest : public ServiceSuite
{
    Q_OBJECT

    static constexpr qint64 size = 3 * 1024 * 1024;
    // The media requests the app's media network has finished (or given
    // up), each with the range it asked for.
    QList<QByteArray> m_mediaRanges;

    Downloads &downloads() { return root().downloads(); }
    QQuickWindow *window() { return root().window(); }
    TestNetworkLink &link() { return static_cast<TestNetworkLink &>(*root().platform().link); }
    QString dataFile(const QString &name) const { return m_app->dataDir() + QLatin1Char('/') + name; }

    // A movie whose download never ran (or none), in a file a previous run
    // left; the setting as that run left it (none: a file from before the
    // setting).
    void seedMovie(std::optional<bool> wifiOnly, bool withMovie = true)
    {
        Database db(dataFile(QStringLiteral("norviDB.db")));
        QVERIFY(db.DatabaseConnection());
        QVERIFY(db.createDownloadTables());
        if (wifiOnly) {
            QVERIFY(db.CreateDeviceSettingsTable());
            QVERIFY(db.setDeviceSetting(QStringLiteral("download_on_wifi_only"),
                                        *wifiOnly ? QStringLiteral("1") : QStringLiteral("0")));
        }
        if (withMovie)
            QVERIFY(db.insertMovie(DownloadRows::movie(4, QStringLiteral("Rent"), QStringLiteral("The Silent Harbour"),
                                                       m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size))));
    }
    // The media requests the service received of that method ("HEAD").
    int mediaRequestsOf(const QByteArray &method)
    {
        int count = 0;
        for (const QByteArray &line : m_service->control(QStringLiteral("media_requests")).split('\n'))
            count += line.startsWith(method + ' ') ? 1 : 0;
        return count;
    }
    // The app on a shown phone window, on a link of this medium from its
    // first moment.
    void startOn(Medium medium, bool metered)
    {
        m_app->platformSetup = [medium, metered](Platform &platform) {
            static_cast<TestNetworkLink &>(*platform.link).switchTo(medium, metered);
        };
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        connect(&root().mediaNetwork(), &QNetworkAccessManager::finished, this,
                [this](QNetworkReply *reply) { m_mediaRanges.append(reply->request().rawHeader("range")); });
    }
    DownloadTile *movieTile() { return downloads().box().tiles(List::Movies).value(0); }
    // What the tile's status line says on screen, in the open box.
    QString shownStatus()
    {
        if (!downloads().isDownloadBoxOpen())
            downloads().ShowDownloadBox();
        DownloadTile *tile = movieTile();
        return tile && tile->item() ? Elements::text(tile->item(), QStringLiteral("Status")) : QString();
    }
    // Media requests the service has received and holds (a "hold" fault),
    // answered now; the fault stays.
    int heldMediaRequests() { return m_service->control(QStringLiteral("release"), {{"path", "media/"}}).toInt(); }
    QQuickItem *switchRow()
    {
        return Elements::find(root().account().settings().page(), QStringLiteral("wifiOnlyRow"));
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        m_mediaRanges.clear();
    }

    // Off in a file from before the setting (a costly link downloads); the row is a check box to a
    // screen reader, a tap turns it on, and a relaunch keeps it.
    void switchOnTheSettingsPage()
    {
        seedMovie(std::nullopt);
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        // Off by default: a costly link downloads.
        startOn(Medium::Mobile, true);
        QTRY_VERIFY_WITH_TIMEOUT(movieTile() && movieTile()->engine().isComplete, 30000);
        // Its completion report's wait is over.
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isOverlayShown(), 15000);
        root().account().ShowSettings();
        QQuickItem *row = switchRow();
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible());
        QCOMPARE(row->property("checked").toBool(), false);
        QQuickItem *button = Elements::find(row, QStringLiteral("btn"));
        QVERIFY(button);
        QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
        QVERIFY(reader);
        QCOMPARE(reader->role(), QAccessible::CheckBox);
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Download on Wi-Fi only"));
        QVERIFY(!reader->state().checked);
        QVERIFY(button->activeFocusOnTab());
        ScreenChecks::keptFrame(window(), QStringLiteral("wifi-only-off"));

        WindowInput::tap(window(), button);
        QTRY_VERIFY(row->property("checked").toBool());
        QVERIFY(downloads().downloadOnWifiOnly());
        QVERIFY(QAccessible::queryAccessibleInterface(button)->state().checked);
        ScreenChecks::keptFrame(window(), QStringLiteral("wifi-only-on"));

        m_app->stop();
        startOn(Medium::WiFi, false);
        QVERIFY(downloads().downloadOnWifiOnly());
        root().account().ShowSettings();
        QTRY_VERIFY(switchRow() && switchRow()->property("checked").toBool());
    }

    // On a costly link the download waits and asks nothing of the media
    // server; a free link starts it; back on the costly link it pauses into
    // the wait with its bytes kept; the other free link takes it on from
    // that count to a whole file.
    void waitsAndGoesOn_data()
    {
        QTest::addColumn<Medium>("costly");
        QTest::addColumn<bool>("metered");
        QTest::addColumn<Medium>("free");
        QTest::newRow("mobile, then Wi-Fi and a wired link") << Medium::Mobile << false << Medium::WiFi;
        QTest::newRow("metered Wi-Fi, then a wired link and Wi-Fi") << Medium::WiFi << true << Medium::Wired;
    }
    void waitsAndGoesOn()
    {
        QFETCH(Medium, costly);
        QFETCH(bool, metered);
        QFETCH(Medium, free);
        const Medium otherFree = free == Medium::WiFi ? Medium::Wired : Medium::WiFi;
        seedMovie(true);
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("hold"));
        startOn(costly, metered);
        QVERIFY(movieTile());
        QTRY_COMPARE(shownStatus(), QStringLiteral("Waiting for Wi-Fi"));
        QVERIFY(!movieTile()->engine().isDownloading);
        ScreenChecks::keptFrame(window(), QStringLiteral("wifi-only-waiting"));
        // The home answer came after the box was built: a request the tile
        // had made would be at the service by now.
        QCOMPARE(heldMediaRequests(), 0);

        m_service->clearFaults();
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drip"), QString::number(1024 * 1024));
        link().switchTo(free, false);
        QTRY_VERIFY_WITH_TIMEOUT(movieTile()->engine().totalBytesLoaded >= 1000000, 30000);
        QVERIFY(shownStatus() != QStringLiteral("Waiting for Wi-Fi"));

        link().switchTo(costly, metered);
        QVERIFY(!movieTile()->engine().isDownloading);
        QTRY_COMPARE(shownStatus(), QStringLiteral("Waiting for Wi-Fi"));
        const qint64 kept = movieTile()->engine().totalBytesLoaded;
        QVERIFY2(kept > 0 && kept < size, qPrintable(QString::number(kept)));
        m_service->clearFaults();
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("hold"));
        const int asked = m_mediaRanges.size();

        link().switchTo(otherFree, false);
        int released = 0;
        QTRY_VERIFY((released += heldMediaRequests()) > 0);
        QCOMPARE(released, 1);
        m_service->clearFaults();
        QTRY_VERIFY_WITH_TIMEOUT(movieTile()->engine().isComplete, 30000);
        QCOMPARE(m_mediaRanges.size(), asked + 1);
        QVERIFY2(m_mediaRanges.last().startsWith("bytes=" + QByteArray::number(kept) + '-'),
                 m_mediaRanges.last().constData());
        QVERIFY(fileBytes(dataFile(QStringLiteral("movie-4.mp4"))) == generatedMedia(size));
    }

    // The switch turned off while a download waits lets it go; with the
    // setting off a costly link downloads like any other.
    void turnedOffItGoes()
    {
        seedMovie(true);
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        startOn(Medium::Mobile, true);
        QTRY_COMPARE(shownStatus(), QStringLiteral("Waiting for Wi-Fi"));
        downloads().HideDownloadBox();
        root().account().ShowSettings();
        QQuickItem *row = switchRow();
        QVERIFY(row);
        QTRY_VERIFY(row->isVisible() && row->property("checked").toBool());
        WindowInput::tap(window(), Elements::find(row, QStringLiteral("btn")));
        QTRY_VERIFY(!row->property("checked").toBool());
        QVERIFY(!downloads().downloadOnWifiOnly());
        QTRY_VERIFY_WITH_TIMEOUT(movieTile()->engine().isComplete, 30000);
        QVERIFY(fileBytes(dataFile(QStringLiteral("movie-4.mp4"))) == generatedMedia(size));
    }

    // A purchase the account's list brings back whose file is still on the
    // device is checked against the server's size (a HEAD) before it is
    // offered for download. On a costly link that question waits too: the
    // tile says so, counts its file as used, and a tap asks for the download
    // without throwing the file away. A free link (or the next start on
    // one) sends the one question: a whole file is the download, complete,
    // and part of one is fetched again from its start, as the tap asked.
    void keptFileCheckedOnAFreeLink_data()
    {
        QTest::addColumn<bool>("wholeFile");
        QTest::addColumn<bool>("relaunched");
        QTest::newRow("the whole file kept") << true << false;
        QTest::newRow("part of it kept") << false << false;
        QTest::newRow("the whole file kept, the app closed while it waited") << true << true;
        QTest::newRow("part of it kept, the app closed while it waited") << false << true;
    }
    void keptFileCheckedOnAFreeLink()
    {
        QFETCH(bool, wholeFile);
        QFETCH(bool, relaunched);
        const DevService::Login login = m_service->logIn();
        QVERIFY(login.isValid());
        const QString fileName = m_service->rentElsewhere(login, (relaunched ? 3 : 1) + (wholeFile ? 0 : 1));
        QVERIFY(!fileName.isEmpty());
        const QByteArray media = m_service->get(QStringLiteral("media/sample.mp4")).body;
        QVERIFY(media.size() > 1000);
        const QByteArray kept = wholeFile ? media : media.left(media.size() / 2);
        QFile file(dataFile(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kept) == kept.size());
        file.close();
        seedMovie(true, false);
        m_app->storeLogin(login.token, login.uid);
        const int headsBefore = mediaRequestsOf("HEAD");
        const int getsBefore = mediaRequestsOf("GET");

        startOn(Medium::Mobile, true);
        QTRY_COMPARE_WITH_TIMEOUT(shownStatus(), QStringLiteral("Waiting for Wi-Fi"), 15000);
        // The country list is asked for after the home answer is handled,
        // where the question would have gone out: it has come, the
        // question has not.
        QTRY_VERIFY_WITH_TIMEOUT(m_service->control(QStringLiteral("requests")).contains("api/countries.xml"), 15000);
        QCOMPARE(mediaRequestsOf("HEAD"), headsBefore);
        QTRY_COMPARE(Elements::text(downloads().box().item(), QStringLiteral("storageLine")),
                     QStringLiteral("Downloads use %1 · %2 free")
                         .arg(StorageRoom::sizeText(kept.size()), StorageRoom::sizeText(downloads().room().freeBytes())));
        QQuickItem *button = Elements::find(movieTile()->item(), QStringLiteral("movieActionButton"));
        QVERIFY(button);
        WindowInput::tap(window(), button);
        QCOMPARE(shownStatus(), QStringLiteral("Waiting for Wi-Fi"));
        QVERIFY(fileBytes(dataFile(fileName)) == kept);
        ScreenChecks::keptFrame(window(), QStringLiteral("wifi-only-kept-file-waiting"));

        if (relaunched) {
            m_app->stop();
            startOn(Medium::WiFi, false);
        } else {
            link().switchTo(Medium::WiFi, false);
        }
        QTRY_VERIFY_WITH_TIMEOUT(movieTile() && movieTile()->engine().isComplete, 30000);
        QVERIFY(fileBytes(dataFile(fileName)) == media);
        QCOMPARE(mediaRequestsOf("HEAD"), headsBefore + 1);
        QCOMPARE(mediaRequestsOf("GET"), getsBefore + (wholeFile ? 0 : 1));
        QVERIFY(shownStatus() != QStringLiteral("Waiting for Wi-Fi"));
    }

    // A tap on a waiting tile pauses it: a free link then leaves it paused.
    void pausedWhileWaitingStaysPaused()
    {
        seedMovie(true);
        startOn(Medium::Mobile, false);
        QTRY_COMPARE(shownStatus(), QStringLiteral("Waiting for Wi-Fi"));
        QQuickItem *control = Elements::find(movieTile()->item(), QStringLiteral("downloadControl"));
        QVERIFY(control);
        QTRY_VERIFY(control->isVisible());
        WindowInput::tap(window(), control);
        QTRY_COMPARE(shownStatus(), QStringLiteral("PAUSED"));
        link().switchTo(Medium::WiFi, false);
        QCOMPARE(shownStatus(), QStringLiteral("PAUSED"));
        QVERIFY(!movieTile()->engine().isDownloading);
        QVERIFY(m_mediaRanges.isEmpty());
    }
};

QTEST_MAIN(WifiOnlyTest)
#include "tst_wifi_only.moc"
