/*
 * Seeds the database with one streamed movie, starts the app against a local service, stops that
 * service and clicks the movie's tile. One test expects an offline alert and no player, then
 * restarts the service and expects the same click to play; the other puts the video on disk first
 * and expects playback with the service still down. Both seed the row before the app starts and
 * stop the service only after it has.
 */
#include "AppHarness.h"
#include "DevService.h"
#include "ScreenCheck.h"
#include "app/AppRoot.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "core/Texts.h"
#include "downloads/Database.h"
#include "downloads/DownloadTile.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"

#include <QQuickWindow>
#include <QtTest>

// A streamed movie needs its server: with the network down a tap on its
// tile says the user is offline instead of opening a player that fails;
// once the server is back the same tap plays. A downloaded copy plays
// without asking the network at all.
class OfflineStreamTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    // Declared after the service, so that even without cleanup the app is destroyed first, while
    // the service it points at still exists.
    std::unique_ptr<AppHarness> m_app;

    AppRoot &root() { return m_app->root(); }
    Overlays &overlays() { return root().overlays(); }
    QQuickWindow *window() { return root().window(); }

    // Only fileName differs between the tests. The row stays a "Stream" with isComplete 0 in both,
    // so a file on disk is what sets the local case apart. A failed QVERIFY in here leaves this
    // helper but does not stop the calling test.
    void seedStream(const QString &fileName)
    {
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        db.CreateDownloadMoviesTable();
        QVERIFY(db.insertMovie({{"id", 7}, {"movie_product_id", "77"}, {"title", "Stream"},
                                {"fileName", fileName}, {"downloadUrl", m_service->base() + "media/sample.mp4"},
                                {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5},
                                {"purchaseType", "Stream"}, {"purchase_id", "1"}, {"automatic_download", 0},
                                {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}}));
    }
    // A real tap on the stream tile's main button in the open box.
    void tapTheTile()
    {
        root().downloads().ShowDownloadBox();
        root().downloads().showList(DownloadsBox::List::Movies);
        DownloadTile *tile = root().downloads().box().tiles(DownloadsBox::List::Movies).value(0);
        QVERIFY(tile);
        // The tile can exist before its visual item does, so the item is waited for before its
        // button is looked up.
        QTRY_VERIFY_WITH_TIMEOUT(tile->item(), 5000);
        QQuickItem *button = Elements::find(tile->item(), QStringLiteral("movieActionButton"));
        // A click outside the window would hit nothing and look like a dead button, so the place
        // is checked first.
        QVERIFY(ScreenCheck::insideWindow(window(), button));
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenCheck::centreOf(button));
    }

private slots:
    void init()
    {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->isRunning());
        m_app = std::make_unique<AppHarness>(m_service->base());
    }
    void cleanup()
    {
        // The app goes before the service whose address it was given.
        m_app.reset();
        m_service.reset();
    }

    void offlineAStreamSaysSoAndPlaysOnceBack()
    {
        seedStream(QStringLiteral("stream-77.mp4"));
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        // Stopped only now, so that the app's start still finds its server and the tap is the
        // first step made offline.
        m_service->stop();

        tapTheTile();
        QTRY_VERIFY_WITH_TIMEOUT(overlays().isShown(Box::AlertBox), 15000);
        QCOMPARE(Elements::text(root().element(Box::AlertBox), QStringLiteral("title")), Texts::offlineTitle);
        QCOMPARE(Elements::text(root().element(Box::AlertBox), QStringLiteral("message")), Texts::offlineMessage);
        // The alert alone is not enough: no player, playback state, busy box or advert may be left
        // behind it.
        QVERIFY(!root().player().videoPlayer());
        QVERIFY(!root().screenState().isPlayback());
        QVERIFY(!overlays().isShown(Box::Busy));
        QVERIFY(!overlays().isShown(Box::AdvertFullscreen));
        ScreenCheck::grab(window(), QStringLiteral("offline-stream-tap"));
        QVERIFY(ScreenCheck::insideWindow(window(), Elements::find(root().element(Box::AlertBox), QStringLiteral("ok"))));
        QTest::mouseClick(window(), Qt::LeftButton, {},
                          ScreenCheck::centreOf(Elements::find(root().element(Box::AlertBox), QStringLiteral("ok"))));
        QTRY_VERIFY(!overlays().isShown(Box::AlertBox));
        // Nothing was counted.
        QCOMPARE(root().downloads().database().listMovies().value(0).value(QStringLiteral("views")).toInt(), 0);

        // The row is not written again: its downloadUrl still holds the base address from before
        // the stop.
        QVERIFY(m_service->start());
        tapTheTile();
        QTRY_VERIFY_WITH_TIMEOUT(root().player().videoPlayer(), 15000);
        QVERIFY(root().screenState().isPlayback());
        QVERIFY(!overlays().isShown(Box::AlertBox));
        // vDuration is NaN until the length is known, so a number shows that the video was really
        // opened.
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(root().player().videoPlayer()->vDuration), 15000);
        QVERIFY(root().player().videoPlayer()->state() != VideoPlayer::State::Error);
    }

    // A download of the stream's file plays at once, server or not.
    void aLocalCopyPlaysWithoutTheNetwork()
    {
        seedStream(QStringLiteral("sample.mp4"));
        // Fetched while the service still runs; the file is closed, and so fully written, before
        // the app starts.
        const QByteArray bytes = m_service->get(QStringLiteral("media/sample.mp4")).body;
        QVERIFY(!bytes.isEmpty());
        QFile copy(m_app->dataDir() + QStringLiteral("/sample.mp4"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(bytes);
        copy.close();
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        m_service->stop();

        tapTheTile();
        // Checked without waiting, unlike the stream above: the player has to exist by the time
        // the click returns.
        QVERIFY(root().player().videoPlayer());
        QVERIFY(!overlays().isShown(Box::AlertBox));
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(root().player().videoPlayer()->vDuration), 15000);
    }
};

QTEST_MAIN(OfflineStreamTest)
#include "tst_offline_stream.moc"
