#include "PlaybackSuite.h"
#include "EventThreadTicks.h"
#include "HoldingServer.h"

#include <QQuickWindow>
#include <QtTest>
#include <cmath>

// The full-screen player: playing to the end, bad input, stalls, pausing,
// scrubbing, viewings counted, closing and the back key.
class PlaybackTest : public PlaybackSuite
{
    Q_OBJECT

private slots:
    void formatTime_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "00:00";
        QTest::newRow("negative") << -3.0 << "00:00";
        QTest::newRow("not a number") << std::nan("") << "00:00";
        QTest::newRow("under a second") << 0.7 << "00:00";
        QTest::newRow("fraction dropped") << 61.9 << "01:01";
        QTest::newRow("59:59") << 3599.0 << "59:59";
        QTest::newRow("one hour") << 3600.0 << "60:00";
        QTest::newRow("75 minutes") << 4500.0 << "75:00";
        QTest::newRow("100 minutes") << 6005.0 << "100:05";
    }
    void formatTime()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(VideoPlayer::formatTime(seconds), text);
    }

    void playsToTheEnd_data()
    {
        QTest::addColumn<QString>("stored");     // a file put into the storage directory first
        QTest::addColumn<QString>("address");    // what PlayVideo gets; "@" stands for the service's base
        QTest::addColumn<bool>("local");
        QTest::newRow("download from disk") << "movie-1.mp4" << "movie-1.mp4" << true;
        QTest::newRow("stream over http") << "" << "@media/sample.mp4" << false;
        // The address does not answer; the download of the same name does.
        QTest::newRow("local copy wins over the address") << "clip.mp4" << "http://127.0.0.1:1/media/clip.mp4" << true;
    }
    void playsToTheEnd()
    {
        QFETCH(QString, stored);
        QFETCH(QString, address);
        QFETCH(bool, local);
        m_app->start();
        if (!stored.isEmpty())
            copySample(stored);
        address.replace(QLatin1Char('@'), m_service->base());

        player().PlayVideo(address);
        QVERIFY(video());
        QVERIFY(root().screenState().isPlayback());
        QCOMPARE(root().window()->contentOrientation(), Qt::LandscapeOrientation);
        QVERIFY(m_app->lifecycle().keepAwake);
        QCOMPARE(video()->source().isLocalFile(), local);
        QVERIFY(!Elements::isVisible(video()->item(), QStringLiteral("BG")));

        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QCOMPARE(Elements::text(bar(), QStringLiteral("Duration")), VideoPlayer::formatTime(video()->vDuration));
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Finished, 20000);
        QVERIFY(!video()->videoIsPlaying);
        QQuickItem *end = part(QStringLiteral("VideoComplete"));
        QVERIFY(end->isVisible());
        QCOMPARE(end->y(), root().scaling().SH / 2.0);
        QCOMPARE(end->x(), (root().scaling().SW - end->width()) / 2);
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("Buffer")));
        QVERIFY(!Elements::isVisible(video()->item(), QStringLiteral("ERROR")));
        // The marker reached the end of the bar.
        QTRY_COMPARE(video()->scrubberX(), qreal(root().scaling().SW));

        tap(end, QStringLiteral("replayBtn"));
        QCOMPARE(video()->state(), State::Playing);
        QVERIFY(!end->isVisible());
        QVERIFY(end->y() < 0);
        QTRY_VERIFY_WITH_TIMEOUT(mediaOf(video()).position() > 300, 10000);
        QCOMPARE(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState);
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Finished, 20000);

        closeWith(part(QStringLiteral("VideoComplete")), QStringLiteral("backBtn"));
        QVERIFY(!m_app->lifecycle().keepAwake);
    }

    void badInputShowsTheErrorPanel_data()
    {
        QTest::addColumn<QString>("junk");       // a non-video file of this name in the storage directory
        QTest::addColumn<QString>("address");
        QTest::newRow("download whose file was deleted") << "" << "movie-9.mp4";
        QTest::newRow("file that is not a video") << "junk.mp4" << "junk.mp4";
        QTest::newRow("address that does not answer") << "" << "@dead";
        QTest::newRow("address not found") << "" << "@media/nothing-here.mp4";
    }
    void badInputShowsTheErrorPanel()
    {
        QFETCH(QString, junk);
        QFETCH(QString, address);
        seedMovie(QStringLiteral("77"));
        m_app->start();
        if (!junk.isEmpty()) {
            QFile file(m_app->dataDir() + QLatin1Char('/') + junk);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(20000, 'x'));
        }
        if (address == QLatin1String("@dead"))
            address = deadServerBase() + QStringLiteral("media/sample.mp4");
        address.replace(QLatin1Char('@'), m_service->base());

        player().PlayVideo(address, QStringLiteral("77"));
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Error, 15000);
        QQuickItem *error = part(QStringLiteral("ERROR"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->y(), root().scaling().SH / 2.0);
        QVERIFY(!part(QStringLiteral("VideoComplete"))->isVisible());
        // A tap on the picture does not pretend to pause a video that is not there.
        press(video()->item(), QStringLiteral("screen"));
        QCOMPARE(video()->state(), State::Error);

        closeWith(bar(), QStringLiteral("closeBtn"));
        QCOMPARE(views(QStringLiteral("77")), 0);
    }

    // The server takes the connection and never answers: no length, no
    // position, no Error panel yet; closing still works and counts nothing.
    void metadataThatNeverArrives()
    {
        HoldingServer silent;
        QVERIFY(silent.isListening());
        seedMovie(QStringLiteral("77"));
        m_app->start();
        const QString address = QStringLiteral("http://127.0.0.1:%1/media/stream-7.mp4").arg(silent.port());
        player().PlayVideo(address, QStringLiteral("77"));
        QTRY_VERIFY_WITH_TIMEOUT(silent.hasConnection(), 15000);
        const qreal marker = video()->scrubberX();
        // Let the update timer have its chances.
        QTest::qWait(500);
        QVERIFY(std::isnan(video()->vDuration));
        QCOMPARE(video()->scrubberX(), marker);
        QCOMPARE(Elements::text(bar(), QStringLiteral("PlayTime")), QStringLiteral("00:00"));
        QCOMPARE(Elements::text(bar(), QStringLiteral("Duration")), QStringLiteral("--:--"));
        QVERIFY(!part(QStringLiteral("VideoComplete"))->isVisible());

        closeWith(bar(), QStringLiteral("closeBtn"));
        QCOMPARE(views(QStringLiteral("77")), 0);
        QVERIFY(!m_app->lifecycle().keepAwake);
    }

    // A stream that stalls (the server says nothing, or stops in the middle
    // of the file) is closed without the event thread waiting for it: the
    // player goes at once and the timer goes on ticking while the stream's
    // own thread lets go of the server.
    void closingAStalledStream_data()
    {
        QTest::addColumn<int>("bytesSent");   // of the sample, after the headers; -1: no answer at all
        QTest::newRow("server never answers") << -1;
        QTest::newRow("stalls after the first bytes") << 40000;
    }
    void closingAStalledStream()
    {
        QFETCH(int, bytesSent);
        QFile sample(m_sample);
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray body = sample.readAll();
        QByteArray answer;
        if (bytesSent >= 0)
            answer = "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: "
                     + QByteArray::number(body.size()) + "\r\n\r\n" + body.left(bytesSent);
        HoldingServer stalling(answer);
        QVERIFY(stalling.isListening());
        m_app->start();
        EventThreadTicks ticks;
        player().PlayVideo(QStringLiteral("http://127.0.0.1:%1/media/stalled.mp4").arg(stalling.port()));
        QTRY_VERIFY_WITH_TIMEOUT(stalling.hasConnection(), 15000);
        QVERIFY(ticks.keepsTicking());
        const QPointer<QThread> streamThread = mediaOf(video()).streamThread();
        QVERIFY(streamThread);

        closeWith(bar(), QStringLiteral("closeBtn"));
        QVERIFY(ticks.keepsTicking());
        stalling.letGo();
        QTRY_VERIFY_WITH_TIMEOUT(!streamThread, 60000);
    }

    // The app quits while a video plays (the scene goes first, then the
    // controllers): nothing is left writing into the torn-down scene, and
    // the next app plays as well.
    void quittingDuringPlayback()
    {
        for (int round = 0; round < 2; ++round) {
            m_app->start();
            copySample(QStringLiteral("movie-q%1.mp4").arg(round));
            player().PlayVideo(QStringLiteral("movie-q%1.mp4").arg(round));
            QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(mediaOf(video()).position() > 200, 15000);
            const QPointer<QThread> streamThread = mediaOf(video()).streamThread();
            m_app = std::make_unique<AppHarness>(m_service->base());
            QTRY_VERIFY_WITH_TIMEOUT(!streamThread, 30000);
        }
    }

    void pauseAndResume()
    {
        m_app->start();
        copySample(QStringLiteral("movie-2.mp4"));
        player().PlayVideo(QStringLiteral("movie-2.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);

        press(bar(), QStringLiteral("PauseBtn"));
        QCOMPARE(video()->state(), State::Paused);
        QVERIFY(!video()->videoIsPlaying);
        QVERIFY(Elements::isVisible(bar(), QStringLiteral("Buffer")));
        QCOMPARE(Elements::text(bar(), QStringLiteral("Buffer")), QStringLiteral("VIDEO PAUSED"));
        QVERIFY(Elements::isVisible(bar(), QStringLiteral("PlayBtn")));
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("PauseBtn")));
        QTRY_COMPARE(mediaOf(video()).playbackState(), QMediaPlayer::PausedState);
        // Paused means paused: the stream time comes to stand still before
        // the end. The pipeline pauses a moment after the state says so, and
        // on a busy machine that moment can be long, so it is waited for.
        QVERIFY(QTest::qWaitFor([this] {
            const qint64 at = mediaOf(video()).position();
            QTest::qWait(300);
            return mediaOf(video()).position() == at;
        }, 15000));
        QVERIFY(mediaOf(video()).position() < lengthMs());
        QCOMPARE(video()->state(), State::Paused);

        press(bar(), QStringLiteral("PlayBtn"));
        QCOMPARE(video()->state(), State::Playing);
        QVERIFY(video()->videoIsPlaying);
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("Buffer")));
        QCOMPARE(Elements::text(bar(), QStringLiteral("Buffer")), QStringLiteral("BUFFERING VIDEO"));
        QVERIFY(Elements::isVisible(bar(), QStringLiteral("PauseBtn")));
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("PlayBtn")));
        QTRY_COMPARE(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState);

        // A tap on the picture toggles.
        press(video()->item(), QStringLiteral("screen"));
        QCOMPARE(video()->state(), State::Paused);
        press(video()->item(), QStringLiteral("screen"));
        QCOMPARE(video()->state(), State::Playing);
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    // A pause the player did not ask for (a headset key, the system, the
    // pipeline itself) reaches it only as the stream's report: the player
    // shows Paused as after a tap, and the stream's own resume shows Playing.
    // A local file and a stream over HTTP.
    void pauseFromTheStreamShowsPaused_data()
    {
        QTest::addColumn<bool>("overHttp");
        QTest::newRow("local file") << false;
        QTest::newRow("over HTTP") << true;
    }
    void pauseFromTheStreamShowsPaused()
    {
        QFETCH(bool, overHttp);
        m_app->start();
        if (overHttp) {
            player().PlayVideo(http(QStringLiteral("sample.mp4")));
            QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
            QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
        } else {
            playLongSample(QStringLiteral("movie-3.mp4"));
        }
        QCOMPARE(video()->state(), State::Playing);

        mediaOf(video()).pause();
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Paused, 15000);
        QVERIFY(!video()->videoIsPlaying);
        QVERIFY(Elements::isVisible(bar(), QStringLiteral("PlayBtn")));
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("PauseBtn")));
        QVERIFY(Elements::isVisible(bar(), QStringLiteral("Buffer")));
        QCOMPARE(Elements::text(bar(), QStringLiteral("Buffer")), QStringLiteral("VIDEO PAUSED"));

        mediaOf(video()).play();
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Playing, 15000);
        QVERIFY(video()->videoIsPlaying);
        QVERIFY(Elements::isVisible(bar(), QStringLiteral("PauseBtn")));
        QVERIFY(!Elements::isVisible(bar(), QStringLiteral("PlayBtn")));
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    void scrubbingSeeks()
    {
        m_app->start();
        copySample(QStringLiteral("movie-3.mp4"));
        player().PlayVideo(QStringLiteral("movie-3.mp4"));
        pauseAt(0);
        QSignalSpy reports(video(), &VideoPlayer::reported);
        auto *scrubber = Elements::find<PressPad>(bar(), QStringLiteral("Scrubber"));
        QVERIFY(scrubber);
        emit scrubber->pressed(QPointF());
        QVERIFY(video()->isScrubbing);
        // Dragged past the end of the bar, the marker stays at its end.
        emit scrubber->moved(bar()->mapToScene(QPointF(5000, 0)));
        QCOMPARE(video()->scrubberX(), qreal(root().scaling().SW));
        emit scrubber->moved(bar()->mapToScene(QPointF(root().scaling().SW / 2.0, 0)));
        QCOMPARE(video()->scrubberX(), root().scaling().SW / 2.0);
        const qint64 target = std::llround(video()->vDuration / 2) * 1000;
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).position(), target, 10000);
        QVERIFY(reports.contains(QVariantList{QVariant::fromValue(StreamReport::Seek)}));
        QTRY_COMPARE(Elements::text(bar(), QStringLiteral("PlayTime")), VideoPlayer::formatTime(target / 1000.0));
        emit scrubber->released(QPointF());
        QVERIFY(!video()->isScrubbing);
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    void watchedStreamCountsOneViewing_data()
    {
        QTest::addColumn<int>("perMille");      // where the stream is closed; -1: after the end panel
        QTest::addColumn<QString>("productId");
        QTest::addColumn<int>("expected");
        QTest::newRow("94.9%") << 949 << "77" << 0;
        QTest::newRow("95%") << 950 << "77" << 1;
        QTest::newRow("after the end panel") << -1 << "77" << 1;
        QTest::newRow("trailer: no product id") << -1 << "" << 0;
    }
    void watchedStreamCountsOneViewing()
    {
        QFETCH(int, perMille);
        QFETCH(QString, productId);
        QFETCH(int, expected);
        seedMovie(QStringLiteral("77"));
        m_app->start();
        player().PlayVideo(http(QStringLiteral("sample.mp4")), productId);
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        if (perMille < 0) {
            mediaOf(video()).setPosition(lengthMs() - 400);
            QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Finished, 15000);
        } else {
            // The smallest position at or past the share, in whole ms.
            pauseAt((lengthMs() * perMille + 999) / 1000);
        }
        closeWith(bar(), QStringLiteral("closeBtn"));
        QCOMPARE(views(QStringLiteral("77")), expected);
    }

    void everyWatchedPlayCountsAgain()
    {
        seedMovie(QStringLiteral("77"));
        m_app->start();
        for (int play = 1; play <= 2; ++play) {
            player().PlayVideo(http(QStringLiteral("sample.mp4")), QStringLiteral("77"));
            QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
            pauseAt(lengthMs() * 96 / 100);
            // Both close controls at once still close once and count once.
            VideoPlayer *closing = video();
            tap(bar(), QStringLiteral("closeBtn"));
            closing->ClosePlayer();
            QTRY_VERIFY(!video());
            QCOMPARE(views(QStringLiteral("77")), play);
        }
    }

    void closingRestoresTheStage()
    {
        m_app->start();
        QVERIFY(m_app->waitForHome());
        root().navigation().gotoScreen(Screen::View);
        QQuickItem *screen = root().element(QStringLiteral("View"));
        copySample(QStringLiteral("movie-4.mp4"));
        QSignalSpy adverts(&player(), &Player::fullscreenAdsRequested);

        player().PlayVideo(QStringLiteral("movie-4.mp4"));
        for (const char *name : {"BG", "BGShadow", "Container", "Navigator", "NavButtons"})
            QVERIFY2(!Elements::isVisible(screen, QString::fromLatin1(name)), name);
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QVERIFY(player().container()->z() > root().element(QStringLiteral("DownloadBox"))->z());

        closeWith(bar(), QStringLiteral("closeBtn"));
        QCOMPARE(root().window()->contentOrientation(), Qt::PortraitOrientation);
        for (const char *name : {"BG", "BGShadow", "Container", "Navigator", "NavButtons"})
            QVERIFY2(Elements::isVisible(screen, QString::fromLatin1(name)), name);
        QVERIFY(!Elements::isVisible(screen, QStringLiteral("NavPane")));   // portrait
        QCOMPARE(root().navigation().current(), Screen::View);
        QVERIFY(root().screenState().showFullscreenAds());
        QCOMPARE(adverts.size(), 1);
        QVERIFY(!m_app->lifecycle().keepAwake);
        QVERIFY(player().container()->childItems().isEmpty() || !player().container()->childItems().first()->isVisible());
    }

    // Closed with a click on its close control, the player gives back the
    // place it was opened from: the screen with its own back button (or
    // none), and the downloads box on the same list.
    void closingReturnsToWhereItWasOpened_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<int>("boxList");   // -1: the box was closed
        QTest::newRow("list screen") << Screen::View << -1;
        QTest::newRow("home") << Screen::Thumbs << -1;
        QTest::newRow("details page") << Screen::Info << -1;
        QTest::newRow("downloads box, movies") << Screen::Thumbs << int(DownloadsBox::List::Movies);
        QTest::newRow("downloads box, trailers") << Screen::View << int(DownloadsBox::List::Trailers);
        QTest::newRow("downloads box, music") << Screen::View << int(DownloadsBox::List::Music);
    }
    void closingReturnsToWhereItWasOpened()
    {
        QFETCH(Screen, screen);
        QFETCH(int, boxList);
        // The home answer shows its own screen when it comes: after it.
        QVERIFY(startShown(*m_app, QSize(432, 768)));
        root().navigation().gotoScreen(screen);
        QQuickItem *page = root().element(Screens::label(screen));
        const bool hadBack = Elements::isVisible(page, QStringLiteral("BackBtn"));
        QCOMPARE(hadBack, screen == Screen::Info);
        if (boxList >= 0) {
            root().downloads().ShowDownloadBox();
            root().downloads().showList(DownloadsBox::List(boxList));
        }
        copySample(QStringLiteral("movie-8.mp4"));

        player().PlayVideo(QStringLiteral("movie-8.mp4"));
        QVERIFY(!root().downloads().isDownloadBoxOpen());
        QVERIFY(!Elements::isVisible(page, QStringLiteral("BackBtn")));
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
        QQuickItem *close = Elements::find(bar(), QStringLiteral("closeBtn"));
        QTest::mouseClick(root().window(), Qt::LeftButton, {},
                          close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint());
        QTRY_VERIFY(!video());
        QVERIFY(!root().screenState().isPlayback());

        QCOMPARE(Elements::isVisible(page, QStringLiteral("BackBtn")), hadBack);
        QCOMPARE(root().downloads().isDownloadBoxOpen(), boxList >= 0);
        if (boxList >= 0)
            QCOMPARE(int(root().downloads().box().selectedTab()), boxList);
    }

    void shareControl_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("offered") << true;
        QTest::newRow("not offered") << false;
    }
    void shareControl()
    {
        QFETCH(bool, offered);
        m_app->start();
        copySample(QStringLiteral("movie-5.mp4"));
        root().screenState().setShareVisible(offered);
        player().PlayVideo(QStringLiteral("movie-5.mp4"));
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QCOMPARE(Elements::isVisible(bar(), QStringLiteral("shareBtn")), offered);
        tap(bar(), QStringLiteral("shareBtn"));
        QCOMPARE(root().overlays().isShown(Box::ShareAlert), offered);
        QCOMPARE(video()->state(), offered ? State::Paused : State::Playing);
        root().overlays().HideShareAlert();
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    // Landscape phone: 1280 x 720 is 768 x 432 units.
    void layoutInLandscape()
    {
        m_app->start();
        copySample(QStringLiteral("movie-6.mp4"));
        player().PlayVideo(QStringLiteral("movie-6.mp4"));
        root().window()->resize(1280, 720);
        QCOMPARE(root().scaling().SW, 768);
        QCOMPARE(root().scaling().SH, 432);
        QQuickItem *picture = Elements::find(video()->item(), QStringLiteral("video"));
        QVERIFY(picture);
        // 320 x 180 at the full width, centred vertically.
        QTRY_COMPARE_WITH_TIMEOUT(picture->height(), 432.0, 15000);
        QCOMPARE(picture->width(), 768.0);
        QCOMPARE(picture->y(), 0.0);
        QCOMPARE(bar()->y(), 382.0);
        QQuickItem *close = Elements::find(bar(), QStringLiteral("closeBtn"));
        QCOMPARE(close->x() + close->width(), 768.0);
        QQuickItem *pause = Elements::find(bar(), QStringLiteral("PauseBtn"));
        QCOMPARE(pause->x() + pause->width() / 2, 384.0);
        QCOMPARE(Elements::find(bar(), QStringLiteral("Progress"))->width(), 768.0);
        // The side panel stays hidden while the video plays.
        QVERIFY(!Elements::isVisible(root().element(QStringLiteral("Start")), QStringLiteral("NavPane")));
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    // A pause and a resume in quick succession by real clicks: the stream's
    // reports of the two calls come late, and taken for a pause and a resume
    // from outside they undid each other over and over.
    void quickPauseAndResumeSettles()
    {
        QVERIFY(startShown(*m_app, QSize(432, 768)));
        playLongSample(QStringLiteral("movie-toggle.mp4"));
        // A pause's own report may come in time, while the video is still
        // paused; one that comes while it plays again undoes the resume.
        int pausesWhilePlaying = 0;
        const QMetaObject::Connection watch = connect(video(), &VideoPlayer::reported, this, [&](StreamReport report) {
            if (report == StreamReport::Paused && video()->state() == State::Playing)
                ++pausesWhilePlaying;
        });
        const auto unwatch = qScopeGuard([&] { disconnect(watch); });
        for (int round = 0; round < 3; ++round) {
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(part(QStringLiteral("screen"))));
            QCOMPARE(video()->state(), State::Paused);
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(Elements::find(bar(), QStringLiteral("PlayBtn"))));
            QCOMPARE(video()->state(), State::Playing);
        }
        // It plays on, and nothing paused it again.
        const qint64 from = mediaOf(video()).position();
        QTRY_VERIFY_WITH_TIMEOUT(mediaOf(video()).position() > from + 1000, 15000);
        QCOMPARE(video()->state(), State::Playing);
        QCOMPARE(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState);
        QCOMPARE(pausesWhilePlaying, 0);
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    // The back key (Escape on a desktop keyboard) leaves the video the way
    // its close control does, back to the place it was started from; a box
    // opened over the video closes first, and the app is never asked to exit
    // while a video plays.
    void backKeyClosesThePlayer_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<int>("boxList");   // -1: the box was closed
        QTest::addColumn<bool>("shareBox");
        QTest::newRow("phone, home") << "Android" << Screen::View << -1 << false;
        QTest::newRow("phone, downloads box") << "Android" << Screen::View << int(DownloadsBox::List::Movies) << false;
        QTest::newRow("phone, share box over the video") << "Android" << Screen::View << -1 << true;
        QTest::newRow("desktop, details page") << "Desktop" << Screen::Info << -1 << false;
        QTest::newRow("desktop, downloads box") << "Desktop" << Screen::Thumbs << int(DownloadsBox::List::Trailers) << false;
    }
    void backKeyClosesThePlayer()
    {
        QFETCH(QString, platform);
        QFETCH(Screen, screen);
        QFETCH(int, boxList);
        QFETCH(bool, shareBox);
        m_app = std::make_unique<AppHarness>(m_service->base(), platform);
        QVERIFY(startShown(*m_app, platform == QLatin1String("Desktop") ? QSize(1280, 800) : QSize(432, 768)));
        root().navigation().gotoScreen(screen);
        if (boxList >= 0) {
            root().downloads().ShowDownloadBox();
            root().downloads().showList(DownloadsBox::List(boxList));
        }
        root().screenState().setShareVisible(shareBox);
        playLongSample(QStringLiteral("movie-back.mp4"));

        if (shareBox) {
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(Elements::find(bar(), QStringLiteral("shareBtn"))));
            QVERIFY(root().overlays().isShown(Box::ShareAlert));
            QTest::keyClick(window(), Qt::Key_Escape);
            QVERIFY(!root().overlays().isShown(Box::ShareAlert));
            QVERIFY(video());
            QVERIFY(root().screenState().isPlayback());
        }
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!root().screenState().isPlayback());
        QTRY_VERIFY(!video());
        QVERIFY(!root().overlays().isShown(Box::PromptBox));
        QCOMPARE(root().window()->contentOrientation(), Qt::PortraitOrientation);
        QCOMPARE(root().navigation().current(), screen);
        QCOMPARE(Elements::isVisible(root().element(Screens::label(screen)), QStringLiteral("BackBtn")),
                 screen == Screen::Info);
        QCOMPARE(root().downloads().isDownloadBoxOpen(), boxList >= 0);
        if (boxList >= 0)
            QCOMPARE(int(root().downloads().box().selectedTab()), boxList);
        QVERIFY(!m_app->lifecycle().keepAwake);

        // Out of the video the back key is the app's own again: it closes the
        // full-screen advert that follows every video, then the box, and on
        // the phone's home it asks before leaving the app.
        QVERIFY(root().overlays().isShown(Box::AdvertFullscreen));
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!root().overlays().isShown(Box::AdvertFullscreen));
        if (boxList >= 0) {
            QTest::keyClick(window(), Qt::Key_Escape);
            QVERIFY(!root().downloads().isDownloadBoxOpen());
        }
        if (screen == Screen::View) {
            QTest::keyClick(window(), Qt::Key_Escape);
            QVERIFY(root().overlays().isShown(Box::PromptBox));
            QCOMPARE(Elements::text(root().element(Box::PromptBox), QStringLiteral("title")), QStringLiteral("Confirm Exit"));
        }
    }
};

QTEST_MAIN(PlaybackTest)
#include "tst_playback.moc"
