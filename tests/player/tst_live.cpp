#include "AppHarness.h"
#include "EventThreadTicks.h"
#include "HoldingServer.h"
#include "RtmpServer.h"
#include "SampleVideo.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/TapButton.h"
#include "downloads/Downloads.h"
#include "platform/AppLifecycle.h"
#include "MediaOf.h"
#include "player/Player.h"
#include "player/RTMPPlayer.h"
#include "player/VideoPicture.h"

#include <QQuickWindow>
#include <QVideoSink>
#include <QtTest>

// The in-app live player against a real RTMP channel on loopback: nginx with
// the RTMP module, fed by ffmpeg, started and stopped by this suite.
class LiveTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    std::unique_ptr<RtmpServer> m_server;
    std::unique_ptr<AppHarness> m_app;

    AppRoot &root() { return m_app->root(); }
    RTMPPlayer *live() { return root().player().livePlayer(); }
    QQuickItem *bar() { return Elements::find(live()->item(), QStringLiteral("PlayBack")); }
    void startApp(const QString &serverUrl, const QString &platform = QStringLiteral("Android"))
    {
        // No service is needed: the home request simply fails.
        m_app = std::make_unique<AppHarness>(deadServerBase(), platform);
        m_app->config().liveServerUrl = serverUrl;
        m_app->start();
    }
    // How many distinct colours the grabbed window shows in the live
    // picture's place (a dark or empty picture has a handful).
    int picturedColours()
    {
        root().window()->resize(768, 432);
        root().window()->show();
        if (!QTest::qWaitForWindowExposed(root().window()))
            return 0;
        auto *picture = Elements::find<VideoPicture>(live()->item(), QStringLiteral("video"));
        if (!picture)
            return 0;
        const QImage frame = root().window()->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/live-player.png"));
        const qreal scale = frame.width() / qreal(root().window()->width());
        const QRectF place = picture->mapRectToScene(picture->pictureRect());
        const QRect area = QRectF(place.topLeft() * scale, place.size() * scale).toRect() & frame.rect();
        QSet<QRgb> seen;
        for (int y = area.top(); y < area.bottom(); y += 3)
            for (int x = area.left(); x < area.right(); x += 3)
                seen.insert(frame.pixel(x, y));
        return seen.size();
    }
    // Counts in m_frames the pictures the live stream's sink is given from
    // now on, and waits until the stream connects and a second of them has
    // come. The count lives in the suite, so that a picture that arrives
    // after a failed check has somewhere to go.
    int m_frames = 0;
    void waitForASecondOfPictures()
    {
        QVERIFY(Elements::find(live()->item(), QStringLiteral("video")));
        QVideoSink *sink = mediaOf(live()).videoSink();
        QVERIFY(sink);
        m_frames = 0;
        connect(sink, &QVideoSink::videoFrameChanged, this, [this] { ++m_frames; });
        QTRY_VERIFY_WITH_TIMEOUT(live()->isConnected(), 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(m_frames >= 25, qPrintable(QStringLiteral("%1 frames").arg(m_frames)), 30000);
    }
    void close()
    {
        auto *button = Elements::find<TapButton>(bar(), QStringLiteral("closeBtn"));
        QVERIFY(button);
        emit button->tapped();
        verifyClosed();
    }
    void verifyClosed()
    {
        QVERIFY(!root().screenState().isPlayback());
        QTRY_VERIFY(!live());
        QCOMPARE(root().window()->contentOrientation(), Qt::PortraitOrientation);
        QVERIFY(!root().downloads().isDownloadBoxOpen());
        QVERIFY(!m_app->lifecycle().keepAwake);
        // The live player asks for no advert.
        QVERIFY(!root().screenState().showFullscreenAds());
    }

private slots:
    void initTestCase()
    {
        if (const QString why = RtmpServer::missing(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QVERIFY(m_media.isValid());
        const QString sample = m_media.filePath(QStringLiteral("live.mp4"));
        QVERIFY2(makeSampleVideo(sample, 3), "ffmpeg could not make the sample video");
        m_server = std::make_unique<RtmpServer>();
        QVERIFY2(m_server->start(sample, QStringLiteral("live"), RTMPPlayer::streamPath),
                 qPrintable(m_server->log()));
    }
    // No stream's thread outlives its test: each one lets go of its source
    // and ends, whatever state the test left it in.
    void cleanup()
    {
        m_app.reset();
        QTRY_VERIFY_WITH_TIMEOUT(MediaStream::finishStreams(0), 60000);
    }
    void cleanupTestCase() { m_server.reset(); }

    void streamAddress_data()
    {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "rtmp://127.0.0.1:1935/live" << "rtmp://127.0.0.1:1935/live/myStream.sdp";
        QTest::newRow("trailing slash") << "rtmp://127.0.0.1/live/" << "rtmp://127.0.0.1/live/myStream.sdp";
    }
    void streamAddress()
    {
        QFETCH(QString, serverUrl);
        QFETCH(QString, address);
        QCOMPARE(RTMPPlayer::streamAddress(serverUrl), QUrl(address));
    }

    void playsTheLiveChannel()
    {
        startApp(m_server->application());
        root().downloads().ShowDownloadBox();
        root().player().LoadPazmur();
        QVERIFY(live());
        QVERIFY(root().screenState().isPlayback());
        QVERIFY(!root().downloads().isDownloadBoxOpen());
        QCOMPARE(root().window()->contentOrientation(), Qt::LandscapeOrientation);
        QCOMPARE(mediaOf(live()).source(), QUrl(m_server->application() + QStringLiteral("/myStream.sdp")));
        // Android: the software view until a surface is reported.
        QVERIFY(!live()->stageVideoAvail);

        // A second of live pictures, the screen kept awake for them.
        waitForASecondOfPictures();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_app->lifecycle().keepAwake);
        QVERIFY(!live()->hasFailed());
        // And they reach the screen: the test pattern's many colours fill
        // the picture's place on the grabbed frame.
        QTRY_VERIFY_WITH_TIMEOUT(picturedColours() > 100, 30000);
        QVERIFY(!Elements::isVisible(live()->item(), QStringLiteral("ERROR")));
        // Only the close control is offered.
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("PauseBtn")));
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("Scrubber")));
        QVERIFY(Elements::isVisible(bar(), QStringLiteral("closeBtn")));
        close();
    }

    // iOS starts without an output, waiting for the hardware surface; a
    // report that none exists, before the connection succeeds, sends the
    // picture to the software view.
    void noSurfaceReportedShowsTheSoftwareView()
    {
        startApp(m_server->application(), QStringLiteral("iOS"));
        root().player().LoadPazmur();
        QVERIFY(live()->stageVideoAvail);
        live()->onAvail(false);
        waitForASecondOfPictures();
        if (QTest::currentTestFailed())
            return;
        // The view was given the picture only once the stream ran: it
        // shows, and keeps coming.
        QTRY_VERIFY_WITH_TIMEOUT(picturedColours() > 100, 30000);
        const int shown = m_frames;
        QTRY_VERIFY_WITH_TIMEOUT(m_frames >= shown + 25, 30000);
        QVERIFY(!live()->hasFailed());
        close();
    }

    // Nothing listens there: the player says so and closes all the same.
    void refusedConnectionCanBeClosed()
    {
        QString dead = deadServerBase();
        dead.replace(QStringLiteral("http://"), QStringLiteral("rtmp://"));
        startApp(dead + QStringLiteral("live"));
        root().player().LoadPazmur();
        QTRY_VERIFY_WITH_TIMEOUT(live()->hasFailed(), 20000);
        QVERIFY(!live()->isConnected());
        QVERIFY(Elements::isVisible(live()->item(), QStringLiteral("ERROR")));
        close();
    }

    // A server that takes the connection and never says a word: the stream
    // waits on it in its own thread, opening and closing return at once and
    // the event thread goes on ticking all the while. The pipeline runs and
    // reports buffering at once; that is not the connection succeeding.
    // Closed, the stream lets go of the server and its thread ends, while
    // the server still holds the connection.
    void silentServerNeverHoldsTheEventThread()
    {
        HoldingServer silent;
        QVERIFY(silent.isListening());
        startApp(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(silent.port()));
        EventThreadTicks ticks;
        root().player().LoadPazmur();
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasConnection(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(mediaOf(live()).mediaStatus() == QMediaPlayer::BufferingMedia, 20000);
        QVERIFY(ticks.keepsTicking());
        QVERIFY(!live()->isConnected());
        QVERIFY(!m_app->lifecycle().keepAwake);
        const QPointer<QThread> streamThread = mediaOf(live()).streamThread();
        QVERIFY(streamThread);

        close();
        QVERIFY(ticks.keepsTicking());
        QTRY_VERIFY_WITH_TIMEOUT(!streamThread, 60000);
        QVERIFY(ticks.keepsTicking());
    }

    // Left open on that server, the player gives up on it: the Error panel,
    // never the connected state, and the close control still works.
    void silentServerEndsInTheErrorPanel()
    {
        HoldingServer silent;
        QVERIFY(silent.isListening());
        startApp(QStringLiteral("rtmp://127.0.0.1:%1/live").arg(silent.port()));
        root().player().LoadPazmur();
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasConnection(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(live()->hasFailed(), 60000);
        QVERIFY(!live()->isConnected());
        QVERIFY(Elements::isVisible(live()->item(), QStringLiteral("ERROR")));
        QVERIFY(!m_app->lifecycle().keepAwake);
        close();
    }

    // The back key (Escape on a desktop keyboard) closes the live player as
    // its close control does, whether the channel plays or could not be
    // reached, and never asks to leave the app.
    void backKeyClosesThePlayer_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("playing") << true;
        QTest::newRow("connection refused") << false;
    }
    void backKeyClosesThePlayer()
    {
        QFETCH(bool, reachable);
        QString dead = deadServerBase();
        dead.replace(QStringLiteral("http://"), QStringLiteral("rtmp://"));
        startApp(reachable ? m_server->application() : dead + QStringLiteral("live"));
        // The failed home request settles the screen first (Offline).
        QVERIFY(m_app->waitForHome());
        root().window()->resize(432, 768);
        root().window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root().window()));
        const Screen screen = root().navigation().current();
        root().player().LoadPazmur();
        if (reachable)
            QTRY_VERIFY_WITH_TIMEOUT(live()->isConnected(), 20000);
        else
            QTRY_VERIFY_WITH_TIMEOUT(live()->hasFailed(), 20000);

        QTest::keyClick(root().window(), Qt::Key_Escape);
        verifyClosed();
        QVERIFY(!root().overlays().isShown(Box::PromptBox));
        QCOMPARE(root().navigation().current(), screen);
    }

    // The channel goes quiet (nginx stays, keeping the connection alive with
    // its pings) and the user closes the player: it closes, and the event
    // thread goes on ticking. Last, as it stops the suite's publisher.
    void closesAfterThePublisherStops()
    {
        startApp(m_server->application());
        root().player().LoadPazmur();
        QVideoSink *sink = mediaOf(live()).videoSink();
        QVERIFY(sink);
        int frames = 0;
        connect(sink, &QVideoSink::videoFrameChanged, this, [&frames] { ++frames; });
        QTRY_VERIFY_WITH_TIMEOUT(live()->isConnected(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 10, 30000);

        EventThreadTicks ticks;
        m_server->stopPublishing();
        QVERIFY(ticks.keepsTicking(50));
        const QPointer<QThread> streamThread = mediaOf(live()).streamThread();
        close();
        QVERIFY(ticks.keepsTicking());
        QTRY_VERIFY_WITH_TIMEOUT(!streamThread, 60000);
        QVERIFY(m_server->publish());
    }
};

QTEST_MAIN(LiveTest)
#include "tst_live.moc"
