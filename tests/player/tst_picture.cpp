/*
 * Plays a generated clip of three colour bars and measures, on grabbed window frames, what share
 * of chosen areas has the expected colour. One test covers the picture itself, from disk and over
 * HTTP and in several window shapes; the other covers the control bar while paused, at the end and
 * on replay. Item positions are in window units and have to be scaled to the frame's pixels before
 * they are compared with colours. The clip is made once and copied into each app's storage when it
 * is played from disk.
 */
#include "AppHarness.h"
#include "ShownApp.h"
#include "ColourBars.h"
#include "HoldingServer.h"
#include "core/Elements.h"
#include "core/Scaling.h"
#include "core/TapButton.h"
#include "player/Player.h"
#include "player/PressPad.h"
#include "player/VideoPicture.h"
#include "player/VideoPlayer.h"
#include "MediaOf.h"

#include <QQuickWindow>
#include <QVideoSink>
#include <QtTest>

// What reaches the screen while a video plays: the grabbed frame of the
// window shows the video's colour bars in the player, in each window shape.
class PictureTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_media;
    // Path of the clip shared by the tests; it stays valid as long as m_media, which removes its
    // directory when destroyed.
    QString m_bars;

    // The frame is returned whether or not it is saved; without the environment variable no file
    // is written.
    static QImage grabAs(QQuickWindow *window, const QString &name)
    {
        const QImage frame = window->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/%1.png").arg(name));
        return frame;
    }
    // An element's place on the grabbed frame, in its pixels.
    static QRect pixels(const QImage &frame, QQuickItem *item)
    {
        // The grab can have more pixels than the window has units: a 432 unit wide window grabbed
        // at 864 pixels gives a scale of 2, so an item at x 100 starts at pixel 200.
        const qreal scale = frame.width() / qreal(item->window()->width());
        const QRectF place = item->mapRectToScene(item->boundingRect());
        return QRectF(place.topLeft() * scale, place.size() * scale).toRect();
    }
    // The share of the pixels of area that are close to colour.
    static double shows(const QImage &frame, const QRect &area, const QColor &colour)
    {
        return ColourBars::share(frame, area, colour);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_media.isValid());
        m_bars = m_media.filePath(QStringLiteral("bars.mp4"));
        // A failure here keeps Qt Test from running the test functions, which could not play
        // anything without the clip.
        QVERIFY2(ColourBars::make(m_bars, 30), "ffmpeg could not make the colour bars");
    }

    void showsThePicture_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("overHttp");
        QTest::newRow("phone") << "Android" << QSize(432, 768) << false;
        QTest::newRow("phone in landscape") << "Android" << QSize(768, 432) << false;
        QTest::newRow("desktop") << "Desktop" << QSize(1280, 800) << false;
        QTest::newRow("stream over http") << "Android" << QSize(768, 432) << true;
    }
    void showsThePicture()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, window);
        QFETCH(bool, overHttp);
        QFile bars(m_bars);
        QVERIFY(bars.open(QIODevice::ReadOnly));
        const QByteArray body = bars.readAll();
        // Content-Length matches the whole body, so the client receives a complete file. The
        // server is set up for the disk rows too, but only the HTTP row uses its address.
        HoldingServer server("HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // With no service behind the app, the video can come only from the copy on disk or from
        // the server above.
        AppHarness app(deadServerBase(), platform);
        QVERIFY(startShown(app, window));
        AppRoot &root = app.root();
        if (overHttp) {
            root.player().PlayVideo(QStringLiteral("http://127.0.0.1:%1/media/bars.mp4").arg(server.port()));
        } else {
            // The copy has to be in place before PlayVideo is given the bare file name.
            QVERIFY(QFile::copy(m_bars, app.dataDir() + QStringLiteral("/bars.mp4")));
            root.player().PlayVideo(QStringLiteral("bars.mp4"));
        }
        VideoPlayer *video = root.player().videoPlayer();
        QVERIFY(video);
        QCOMPARE(video->source().isLocalFile(), !overHttp);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video).playbackState(), QMediaPlayer::PlayingState, 30000);
        // The playing state alone does not prove that a picture is drawn, so the stream has to
        // advance and then gets another half second before the grab.
        QTRY_VERIFY_WITH_TIMEOUT(mediaOf(video).position() > 500, 30000);
        QTest::qWait(500);
        const QImage frame = grabAs(root.window(), QStringLiteral("player-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))));
        // Each bar fills its third of the picture's place on the screen,
        // above the control bar.
        auto *picture = Elements::find<VideoPicture>(video->item(), QStringLiteral("video"));
        QVERIFY(picture);
        const qreal scale = frame.width() / qreal(root.window()->width());
        const QRectF place = picture->mapRectToScene(picture->pictureRect());
        // Only the top of this rectangle is used. It lies 30 units above the control bar's own
        // origin, which keeps that strip out of the measured area as well.
        const QRectF bar = Elements::find(video->item(), QStringLiteral("PlayBack"))->mapRectToScene(QRectF(0, -30, 768, 80));
        // Without this a tiny picture could pass, since the bars are measured relative to the
        // picture's own size.
        QVERIFY(place.width() > root.window()->width() * 0.9);
        for (int index = 0; index < 3; ++index) {
            // For a picture 768 wide at x 0 the thirds start at 0, 256 and 512. If it reaches down
            // to 432 and the bar's top is at 352, the measured part ends at 352.
            QRectF third(place.x() + place.width() * index / 3, place.y(), place.width() / 3, place.height());
            third.setBottom(std::min(third.bottom(), bar.top()));
            // The 12 pixels taken off each side keep blended colours at the bars' edges out of the
            // count.
            const QRect pixels = QRectF(third.topLeft() * scale, third.size() * scale).toRect().adjusted(12, 12, -12, -12);
            const double found = ColourBars::share(frame, pixels, ColourBars::colours().at(index));
            QVERIFY2(found > 0.9, qPrintable(QStringLiteral("bar %1 covers %2 of its place").arg(index).arg(found)));
        }
        // Closing takes the picture away with the player.
        auto *close = Elements::find<TapButton>(Elements::find(video->item(), QStringLiteral("PlayBack")), QStringLiteral("closeBtn"));
        QVERIFY(close);
        emit close->tapped();
        QTRY_VERIFY(!root.player().videoPlayer());
    }

    // The control bar as drawn: the marker sits on the track and covers
    // none of the controls wherever it is, the track is filled up to it, and
    // a finished video offers play, not pause.
    void controlBar()
    {
        AppHarness app(deadServerBase());
        QVERIFY(startShown(app, QSize(768, 432)));
        AppRoot &root = app.root();
        QVERIFY(QFile::copy(m_bars, app.dataDir() + QStringLiteral("/bars.mp4")));
        // Set before playing, so that the share control is among those the marker must not cover.
        root.screenState().setShareVisible(true);
        root.player().PlayVideo(QStringLiteral("bars.mp4"));
        VideoPlayer *video = root.player().videoPlayer();
        QVERIFY(video);
        QQuickItem *bar = Elements::find(video->item(), QStringLiteral("PlayBack"));
        QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video->vDuration), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video).mediaStatus(), QMediaPlayer::BufferedMedia, 30000);
        // Paused so that playback does not move the marker while the loop below places it.
        video->PauseVideo();

        auto place = [bar](const char *name) {
            QQuickItem *item = Elements::find(bar, QString::fromLatin1(name));
            return item->mapRectToScene(item->boundingRect());
        };
        const qreal sw = root.scaling().SW;
        // Both ends, the middle and a point between. With SW at 768 these are 0, 230.4, 384 and
        // 768. Play and pause are both checked, as only their places count here, not which one is
        // visible.
        for (const qreal at : {0.0, sw * 0.3, sw / 2, sw}) {
            video->dragScrubberTo(at);
            const QRectF knob = place("Scrubber");
            for (const char *control : {"shareBtn", "PauseBtn", "PlayBtn", "closeBtn", "Timers"})
                QVERIFY2(!knob.intersects(place(control)), control);
            QVERIFY(knob.intersects(place("Progress")));
        }

        // Paused half way: the marker over the middle of the bar, above the
        // play control.
        mediaOf(video).setPosition(std::llround(video->vDuration * 500));
        QTRY_COMPARE_WITH_TIMEOUT(video->scrubberX(), sw / 2, 30000);
        QTest::qWait(100);
        QImage frame = grabAs(root.window(), QStringLiteral("player-bar-paused"));
        // Also used for the second grab below, which holds as long as the window is not resized in
        // between.
        const QRect track = pixels(frame, Elements::find(bar, QStringLiteral("Progress")));
        const QRect knob = pixels(frame, Elements::find(bar, QStringLiteral("Scrubber")));
        const QColor accent(0xff, 0x5a, 0x36);
        const QColor line(0x2e, 0x36, 0x42);
        const QColor text(0xf4, 0xf6, 0xf8);
        // A line one pixel high through the track, 10 pixels clear of both ends. With the track
        // from 0 and the marker from 370, it starts at 10 and is 350 wide.
        QVERIFY(shows(frame, QRect(track.left() + 10, track.center().y(), knob.left() - track.left() - 20, 1), accent) > 0.9);
        QVERIFY(shows(frame, QRect(knob.right() + 10, track.center().y(), track.right() - knob.right() - 20, 1), line) > 0.9);
        // A symbol fills little of its control, so 2 percent in the text colour is enough to show
        // that it is drawn.
        for (const char *control : {"PlayBtn", "shareBtn", "closeBtn"})
            QVERIFY2(shows(frame, pixels(frame, Elements::find(bar, QString::fromLatin1(control))), text) > 0.02, control);

        // At the end (played on from half way): the track full, play offered.
        video->ResumeVideo();
        QTRY_COMPARE_WITH_TIMEOUT(video->state(), VideoPlayer::State::Finished, 30000);
        QVERIFY(Elements::isVisible(bar, QStringLiteral("PlayBtn")));
        QVERIFY(!Elements::isVisible(bar, QStringLiteral("PauseBtn")));
        QTest::qWait(100);
        frame = grabAs(root.window(), QStringLiteral("player-bar-end"));
        // Starts 10 pixels in and stops 30 short of the right end, to leave out the marker
        // standing there.
        QVERIFY(shows(frame, QRect(track.left() + 10, track.center().y(), track.width() - 40, 1), accent) > 0.9);
        QVERIFY(shows(frame, pixels(frame, Elements::find(bar, QStringLiteral("PlayBtn"))), text) > 0.02);
        // Play at the end plays again from the start.
        auto *play = Elements::find<PressPad>(bar, QStringLiteral("PlayBtn"));
        QVERIFY(play);
        emit play->pressed(QPointF());
        QCOMPARE(video->state(), VideoPlayer::State::Playing);
        QVERIFY(!Elements::isVisible(video->item(), QStringLiteral("VideoComplete")));
        // Above 0 shows that the stream is running again; below 5000 rules out one still standing
        // near the end of a longer clip.
        QTRY_VERIFY_WITH_TIMEOUT(mediaOf(video).position() < 5000 && mediaOf(video).position() > 0, 30000);
    }
};

QTEST_MAIN(PictureTest)
#include "tst_picture.moc"
