#include "PlaybackSuite.h"

#include <QQuickWindow>
#include <QtTest>
#include <cmath>

// Seeking with real clicks and drags on the player's track: to the second
// under the finger, after the end, and just before it.
class SeekingTest : public PlaybackSuite
{
    Q_OBJECT

private slots:
    // Real clicks and drags on the track of the bar in a shown window: a tap
    // seeks to the second under the finger, a drag of the marker (or from
    // the track) seeks to where it is let go, even when that is off the bar;
    // none of them pauses or resumes, which a tap on the picture still does.
    void seekingOnTheTrack_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("paused");
        QTest::addColumn<double>("share");   // of the track, where the finger lets go
        QTest::newRow("tap, playing") << "tap" << false << 0.55;
        QTest::newRow("tap, paused") << "tap" << true << 0.3;
        QTest::newRow("tap near the start") << "tap" << true << 0.1;
        QTest::newRow("drag the marker, playing") << "drag marker" << false << 0.5;
        QTest::newRow("drag the marker, paused") << "drag marker" << true << 0.4;
        QTest::newRow("drag from the track") << "drag track" << true << 0.6;
        QTest::newRow("let go over the picture") << "drag off" << true << 0.45;
    }
    void seekingOnTheTrack()
    {
        QFETCH(QString, gesture);
        QFETCH(bool, paused);
        QFETCH(double, share);
        QVERIFY(startShown(*m_app, QSize(432, 768)));
        playLongSample(QStringLiteral("movie-seek.mp4"));
        QQuickItem *picture = part(QStringLiteral("screen"));
        if (paused) {
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(picture));
            QCOMPARE(video()->state(), State::Paused);
            QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PausedState, 15000);
        }
        const State before = video()->state();
        QQuickItem *track = Elements::find(bar(), QStringLiteral("SeekPad"));
        QQuickItem *knob = Elements::find(bar(), QStringLiteral("Scrubber"));
        QVERIFY(track && knob);
        const int sw = root().scaling().SW;
        const QPoint letGo = inWindow(track, QPointF(share * sw, track->height() / 2));
        // The second the point of the window stands for, in whole seconds.
        const qint64 targetMs = std::llround(bar()->mapFromScene(letGo).x() * video()->vDuration / sw) * 1000;
        QVERIFY(targetMs > 0);

        if (gesture == QLatin1String("tap")) {
            QTest::mouseClick(window(), Qt::LeftButton, {}, letGo);
        } else {
            const QPoint from = gesture == QLatin1String("drag track")
                ? inWindow(track, QPointF(0.15 * sw, track->height() / 2)) : centreOf(knob);
            QTest::mousePress(window(), Qt::LeftButton, {}, from);
            QVERIFY(video()->isScrubbing);
            for (int step = 1; step <= 8; ++step)
                QTest::mouseMove(window(), from + (letGo - from) * step / 8);
            QPoint release = letGo;
            if (gesture == QLatin1String("drag off")) {
                // Up over the picture: the marker keeps to the bar.
                release = QPoint(letGo.x(), centreOf(picture).y());
                QTest::mouseMove(window(), release);
            }
            QVERIFY(video()->isScrubbing);
            QCOMPARE(video()->scrubberX(), bar()->mapFromScene(letGo).x());
            QTest::mouseRelease(window(), Qt::LeftButton, {}, release);
        }
        QVERIFY(!video()->isScrubbing);
        QCOMPARE(video()->state(), before);
        if (paused) {
            QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).position(), targetMs, 15000);
            QTRY_COMPARE(Elements::text(bar(), QStringLiteral("PlayTime")), VideoPlayer::formatTime(targetMs / 1000.0));
            // The marker stands at that second, and stays there.
            QTRY_COMPARE(video()->scrubberX(), targetMs / 1000.0 * sw / video()->vDuration);
            QCOMPARE(mediaOf(video()).playbackState(), QMediaPlayer::PausedState);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(mediaOf(video()).position() >= targetMs
                                         && mediaOf(video()).position() < targetMs + 6000, 15000);
            QCOMPARE(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState);
            // Playing on from there.
            const qint64 landed = mediaOf(video()).position();
            QTRY_VERIFY_WITH_TIMEOUT(mediaOf(video()).position() > landed, 15000);
        }
        QCOMPARE(video()->state(), before);

        // The picture still pauses and resumes.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(picture));
        QCOMPARE(video()->state(), paused ? State::Playing : State::Paused);
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    // After the end a tap on the track plays on from that place.
    void seekingAfterTheEnd()
    {
        QVERIFY(startShown(*m_app, QSize(432, 768)));
        copySample(QStringLiteral("movie-end.mp4"));
        player().PlayVideo(QStringLiteral("movie-end.mp4"));
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Finished, 20000);
        QQuickItem *track = Elements::find(bar(), QStringLiteral("SeekPad"));
        QTest::mouseClick(window(), Qt::LeftButton, {}, inWindow(track, QPointF(track->width() / 4, track->height() / 2)));
        QCOMPARE(video()->state(), State::Playing);
        QVERIFY(!part(QStringLiteral("VideoComplete"))->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Finished, 20000);
        closeWith(part(QStringLiteral("VideoComplete")), QStringLiteral("backBtn"));
    }

    // A tap or drag on the track that lands just before the end of a
    // downloaded video ends it with the end panel, as playing to the end
    // does, never with the Error panel. The bar seeks to whole seconds, so
    // the videos are a little longer than a whole second (the seek lands in
    // the last fraction of a second) or a little shorter (it lands past the
    // end); each row is played several times over.
    void seekingJustBeforeTheEnd_data()
    {
        QTest::addColumn<double>("seconds");   // the video's length
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("paused");
        QTest::newRow("tap, 0.3 s left") << 4.3 << "tap" << false;
        QTest::newRow("tap, 0.2 s left") << 4.2 << "tap" << false;
        QTest::newRow("tap, 0.1 s left") << 4.1 << "tap" << false;
        QTest::newRow("drag, 0.25 s left") << 4.25 << "drag" << false;
        QTest::newRow("tap on the last frame") << 4.02 << "tap" << false;
        QTest::newRow("tap on the last frame, paused") << 4.02 << "tap" << true;
        QTest::newRow("tap past the end") << 3.8 << "tap" << false;
        QTest::newRow("tap past the end, paused") << 3.8 << "tap" << true;
        QTest::newRow("drag past the end, paused") << 3.9 << "drag" << true;
        // Play pressed, and at once a tap just before the end.
        QTest::newRow("play, then tap, 0.3 s left") << 4.3 << "play, tap" << true;
    }
    void seekingJustBeforeTheEnd()
    {
        QFETCH(double, seconds);
        QFETCH(QString, gesture);
        QFETCH(bool, paused);
        const QString name = QStringLiteral("end-%1.mp4").arg(seconds);
        const QString made = m_media.filePath(name);
        if (!QFile::exists(made))
            QVERIFY2(makeSampleVideo(made, seconds), "ffmpeg could not make the sample video");
        QVERIFY(startShown(*m_app, QSize(432, 768)));
        QVERIFY(QFile::copy(made, m_app->dataDir() + QLatin1Char('/') + name));
        for (int round = 0; round < 2; ++round) {
            player().PlayVideo(name);
            QTRY_VERIFY_WITH_TIMEOUT(!std::isnan(video()->vDuration), 15000);
            QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).mediaStatus(), QMediaPlayer::BufferedMedia, 15000);
            QQuickItem *picture = part(QStringLiteral("screen"));
            if (paused) {
                QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(picture));
                QCOMPARE(video()->state(), State::Paused);
            }
            QQuickItem *track = Elements::find(bar(), QStringLiteral("SeekPad"));
            QQuickItem *knob = Elements::find(bar(), QStringLiteral("Scrubber"));
            QVERIFY(track && knob);
            const int sw = root().scaling().SW;
            // The far end of the track, where the marker stands at the end.
            const QPoint end = inWindow(track, QPointF(sw - 2, track->height() / 2));
            const qint64 targetMs = std::llround(bar()->mapFromScene(end).x() * video()->vDuration / sw) * 1000;
            QVERIFY2(std::abs(targetMs - lengthMs()) < 350, qPrintable(QString::number(lengthMs() - targetMs)));
            if (gesture == QLatin1String("play, tap")) {
                QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(Elements::find(bar(), QStringLiteral("PlayBtn"))));
                QCOMPARE(video()->state(), State::Playing);
                QTest::mouseClick(window(), Qt::LeftButton, {}, end);
            } else if (gesture == QLatin1String("tap")) {
                QTest::mouseClick(window(), Qt::LeftButton, {}, end);
            } else {
                const QPoint from = centreOf(knob);
                QTest::mousePress(window(), Qt::LeftButton, {}, from);
                for (int step = 1; step <= 8; ++step)
                    QTest::mouseMove(window(), from + (end - from) * step / 8);
                QTest::mouseRelease(window(), Qt::LeftButton, {}, end);
            }
            QVERIFY(!video()->isScrubbing);
            // The end panel, or the Error panel that must not come.
            QTRY_VERIFY_WITH_TIMEOUT(video()->state() == State::Finished || video()->state() == State::Error, 15000);
            QCOMPARE(video()->state(), State::Finished);
            QVERIFY(part(QStringLiteral("VideoComplete"))->isVisible());
            QVERIFY(!part(QStringLiteral("ERROR"))->isVisible());
            QVERIFY(!video()->videoIsPlaying);
            QCOMPARE(video()->scrubberX(), qreal(sw));
            QTRY_COMPARE(Elements::text(bar(), QStringLiteral("PlayTime")), VideoPlayer::formatTime(video()->vDuration));
            // The end stays the end.
            QTest::qWait(300);
            QCOMPARE(video()->state(), State::Finished);
            closeWith(part(QStringLiteral("VideoComplete")), QStringLiteral("backBtn"));
        }
    }
};

QTEST_MAIN(SeekingTest)
#include "tst_seeking.moc"
