#include "ServiceSuite.h"
#include "SampleVideo.h"
#include "ScreenChecks.h"
#include "ShownApp.h"
#include "StreamedMovies.h"
#include "WindowInput.h"
#include "core/Elements.h"
#include "core/TapButton.h"
#include "downloads/Database.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"
#include "MediaOf.h"
#include "player/WatchPositions.h"

#include <QAccessible>
#include <QProcess>
#include <QQuickWindow>
#include <QtTest>
#include <cmath>

using State = VideoPlayer::State;

// Continue watching in a whole app on a shown window: real playback of a
// 20-second MP4 from the storage directory, the place kept in the app's
// SQLite file across a close, a relaunch and a SIGKILL, and the offer to
// resume or start over taken with real taps and keys.
class ContinueWatchingTest : public ServiceSuite
{
    Q_OBJECT

    QTemporaryDir m_media;
    QString m_longSample;   // 20 s
    static inline const QString title = QStringLiteral("harbour.mp4");

    Player &player() { return root().player(); }
    VideoPlayer *video() { return player().videoPlayer(); }
    QQuickWindow *window() { return root().window(); }
    QQuickItem *part(const QString &name) { return Elements::find(video()->item(), name); }
    QQuickItem *offer() { return part(QStringLiteral("ResumeOffer")); }
    QString dataFile(const QString &name) const { return m_app->dataDir() + QLatin1Char('/') + name; }

    void startApp()
    {
        QVERIFY(startShown(*m_app, QSize(640, 360)));
    }
    void relaunch()
    {
        m_app->stop();
        startApp();
    }
    // The place the database holds for the title, read from the file as a
    // later run reads it; -1 when none.
    qint64 storedPosition(const QString &key = title)
    {
        Database db(dataFile(QStringLiteral("norviDB.db")));
        if (!db.DatabaseConnection())
            return -2;
        db.CreateWatchPositionsTable();
        const Database::Row row = db.watchPosition(key);
        return row.isEmpty() ? -1 : row.value(QStringLiteral("positionMs")).toLongLong();
    }
    void playing()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).mediaStatus(), QMediaPlayer::BufferedMedia, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
    }
    // Pauses with the pause control, then takes the paused stream to
    // positionMs (asked again should a busy machine lose a seek).
    void pauseAt(qint64 positionMs)
    {
        playing();
        WindowInput::tap(window(), Elements::find(part(QStringLiteral("PlayBack")), QStringLiteral("PauseBtn")));
        QTRY_VERIFY(!video()->videoIsPlaying);
        for (int attempt = 0; attempt < 10 && mediaOf(video()).position() != positionMs; ++attempt) {
            mediaOf(video()).setPosition(positionMs);
            if (QTest::qWaitFor([&] { return mediaOf(video()).position() == positionMs; }, 2000))
                break;
        }
        QCOMPARE(mediaOf(video()).position(), positionMs);
    }
    void closePlayer()
    {
        WindowInput::tap(window(), Elements::find(part(QStringLiteral("PlayBack")), QStringLiteral("closeBtn")));
        QTRY_VERIFY(!video());
    }
    TapButton *offerButton(const QString &name) { return Elements::find<TapButton>(offer(), name); }
    // The offer is up, in the middle of the screen, with its two controls
    // named for the reader and in the focus route, resume first.
    void offered(const QString &resumeLabel)
    {
        QVERIFY(video());
        QVERIFY(video()->isOfferingResume());
        QVERIFY(offer()->isVisible());
        QVERIFY(window()->contentItem()->boundingRect().contains(ScreenChecks::onWindow(offer())));
        TapButton *resume = offerButton(QStringLiteral("resumeBtn"));
        TapButton *over = offerButton(QStringLiteral("startOverBtn"));
        QVERIFY(resume && over);
        QCOMPARE(resume->property("label").toString(), resumeLabel);
        QCOMPARE(over->property("label").toString(), QStringLiteral("Start over"));
        for (TapButton *button : {resume, over}) {
            QAccessibleInterface *reader = QAccessible::queryAccessibleInterface(button);
            QVERIFY(reader);
            QCOMPARE(reader->role(), QAccessible::Button);
            QCOMPARE(reader->text(QAccessible::Name), button->property("label").toString());
        }
        // Nothing plays behind the offer.
        QCOMPARE(mediaOf(video()).playbackState(), QMediaPlayer::StoppedState);
        QTRY_VERIFY(resume->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(over->hasActiveFocus());
        QTest::keyClick(window(), Qt::Key_Tab);
        QTRY_VERIFY(resume->hasActiveFocus());
    }
    // Takes the resume offer with a tap: the stream goes on from near there.
    void resumeNear(qint64 positionMs)
    {
        WindowInput::tap(window(), offerButton(QStringLiteral("resumeBtn")));
        QTRY_VERIFY(!offer()->isVisible());
        playing();
        QTRY_VERIFY_WITH_TIMEOUT(!video()->isResuming(), 15000);
        QVERIFY(std::abs(mediaOf(video()).position() - positionMs) < 2500);
    }
    void seedStreamRow(const QString &productId)
    {
        QVERIFY(StreamedMovies::seed(dataFile(QStringLiteral("norviDB.db")), productId, title,
                                     m_service->base() + QStringLiteral("media/sample.mp4")));
    }
    int views(const QString &productId) { return StreamedMovies::views(root().downloads().database(), productId); }

private slots:
    void initTestCase()
    {
        QVERIFY(startService());
        QVERIFY(m_media.isValid());
        m_longSample = m_media.filePath(QStringLiteral("long.mp4"));
        QVERIFY2(makeSampleVideo(m_longSample, 20), "ffmpeg could not make the sample video");
    }
    void init()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(QFile::copy(m_longSample, dataFile(title)));
    }

    void titleKeys_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("productId");
        QTest::addColumn<QString>("key");
        QTest::newRow("download") << "harbour.mp4" << "" << "harbour.mp4";
        QTest::newRow("its stream") << "http://127.0.0.1:9/media/harbour.mp4?token=x#t" << "" << "harbour.mp4";
        QTest::newRow("streamed purchase") << "http://127.0.0.1:9/media/sample.mp4" << "77" << "stream:77";
        QTest::newRow("nothing") << "" << "" << "";
    }
    void titleKeys()
    {
        QFETCH(QString, address);
        QFETCH(QString, productId);
        QFETCH(QString, key);
        QCOMPARE(WatchPositions::keyFor(address, productId), key);
    }

    // Stopped at 0:08 and closed; the app is closed and opened again: the
    // title offers "Resume from 00:08" and goes on from there; the download
    // tile and the details page show how far it was watched.
    void resumesAfterClose()
    {
        {
            Database db(dataFile(QStringLiteral("norviDB.db")));
            QVERIFY(db.DatabaseConnection());
            db.CreateTrailersTable();
            QVERIFY(db.insertTrailer({{"movie_product_id", "31"}, {"title", "The Silent Harbour"}, {"artwork", ""},
                                      {"fileName", title}, {"downloadUrl", m_service->base() + "media/sample.mp4"},
                                      {"totalBytesLoaded", 1}, {"fileSize", 1}, {"isComplete", 1}}));
        }
        startApp();
        player().PlayVideo(title);
        QVERIFY(!video()->isOfferingResume());
        pauseAt(8000);
        closePlayer();
        QCOMPARE(storedPosition(), 8000);

        relaunch();
        player().PlayVideo(title);
        offered(QStringLiteral("Resume from 00:08"));
        ScreenChecks::keptFrame(window(), QStringLiteral("continue-watching-offer"));
        resumeNear(8000);
        // Playing on, the place is written every few seconds.
        QTRY_VERIFY_WITH_TIMEOUT(storedPosition() > 9000, 15000);
        pauseAt(8000);
        closePlayer();

        window()->resize(360, 640);
        QTRY_COMPARE(window()->contentItem()->height(), 640.0);
        root().downloads().ShowDownloadBox();
        root().downloads().showList(DownloadsBox::List::Trailers);
        QTRY_VERIFY(Elements::find(root().downloads().box().item(), QStringLiteral("watched")));
        QQuickItem *bar = Elements::find(root().downloads().box().item(), QStringLiteral("watched"));
        QTRY_VERIFY(bar->isVisible());
        QVERIFY2(std::abs(bar->property("fraction").toDouble() - 0.4) < 0.02,
                 qPrintable(bar->property("fraction").toString()));
        // The bar is drawn: its filled part in the accent colour.
        QQuickItem *fill = Elements::find(bar, QStringLiteral("watchedFill"));
        QVERIFY(fill && fill->width() > 0);
        QTRY_VERIFY(ScreenChecks::shareOf(ScreenChecks::keptFrame(window(), QStringLiteral("continue-watching-tile")),
                                          ScreenChecks::onWindow(fill).toRect(), fill->property("color").value<QColor>())
                    > 0.8);
    }

    // A SIGKILL while playing: the place written last is there at the next
    // start.
    void resumesAfterKill()
    {
        QProcess victim;
        victim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        victim.start(QStringLiteral(NORVI_PLAYER_VICTIM), {m_app->dataDir(), m_service->base(), title});
        QVERIFY(victim.waitForStarted(15000));
        QVERIFY(QTest::qWaitFor([&] { return storedPosition() >= WatchPositions::MIN_RESUME_MS; }, 60000));
        victim.kill();
        QVERIFY(victim.waitForFinished(15000));
        const qint64 stored = storedPosition();
        QVERIFY(stored >= WatchPositions::MIN_RESUME_MS);

        startApp();
        player().PlayVideo(title);
        offered(QStringLiteral("Resume from ") + VideoPlayer::formatTime(stored / 1000.0));
        resumeNear(stored);
    }

    // Start over plays from the start and forgets the place.
    void startsOver()
    {
        startApp();
        root().downloads().database().setWatchPosition(title, 12000, 20000);
        player().PlayVideo(title);
        offered(QStringLiteral("Resume from 00:12"));
        WindowInput::tap(window(), offerButton(QStringLiteral("startOverBtn")));
        QTRY_VERIFY(!offer()->isVisible());
        QCOMPARE(storedPosition(), -1);
        playing();
        QVERIFY(mediaOf(video()).position() < 5000);
        closePlayer();
        QVERIFY(storedPosition() < 5000);
    }

    // A streamed purchase resumed and closed short of the end counts no
    // viewing; closed past 95% it counts the one the close always counts,
    // and next time it starts over without an offer.
    void viewingsAndTheEnd()
    {
        seedStreamRow(QStringLiteral("77"));
        startApp();
        player().PlayVideo(title, QStringLiteral("77"));
        pauseAt(9000);
        closePlayer();
        QCOMPARE(storedPosition(QStringLiteral("stream:77")), 9000);
        QCOMPARE(views(QStringLiteral("77")), 0);

        player().PlayVideo(title, QStringLiteral("77"));
        offered(QStringLiteral("Resume from 00:09"));
        resumeNear(9000);
        closePlayer();
        QCOMPARE(views(QStringLiteral("77")), 0);

        player().PlayVideo(title, QStringLiteral("77"));
        offered(QStringLiteral("Resume from ") + VideoPlayer::formatTime(storedPosition(QStringLiteral("stream:77")) / 1000.0));
        resumeNear(storedPosition(QStringLiteral("stream:77")));
        pauseAt(19500);
        closePlayer();
        QCOMPARE(views(QStringLiteral("77")), 1);
        QCOMPARE(storedPosition(QStringLiteral("stream:77")), -1);

        player().PlayVideo(title, QStringLiteral("77"));
        QVERIFY(!video()->isOfferingResume());
        playing();
        QVERIFY(mediaOf(video()).position() < 5000);
        closePlayer();
    }
};

QTEST_MAIN(ContinueWatchingTest)
#include "tst_continue_watching.moc"
