#include "PlaybackSuite.h"

#include "MediaOf.h"

#include <QScopeGuard>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <memory>

namespace {

// Holds up the hand-over of frames to the picture for longer than the
// backend's video renderer waits for it (300 ms): the renderer then fails
// the frame and with it the whole stream ("Internal data stream error"),
// as it did now and then on a loaded machine. Each held frame is one
// fault; frames < 0 holds every frame from now on.
class FrameHold
{
public:
    explicit FrameHold(MediaStream &stream)
    {
        QObject::connect(stream.videoSink(), &QVideoSink::videoFrameChanged, stream.videoSink(),
                         [left = m_left](const QVideoFrame &frame) {
            int n = left->load();
            // The empty frame of a flush is not waited for.
            while (frame.isValid() && n != 0) {
                if (n < 0 || left->compare_exchange_weak(n, n - 1)) {
                    QThread::msleep(700);
                    return;
                }
            }
        }, Qt::DirectConnection);
    }
    void arm(int frames) { m_left->store(frames); }

private:
    // Shared with the connection, which lives as long as the stream.
    std::shared_ptr<std::atomic<int>> m_left = std::make_shared<std::atomic<int>>(0);
};

} // namespace

// A downloaded video whose pipeline fails on the way: the stream mends itself
// where it was, and only a file that keeps failing ends in the Error panel.
class MendingTest : public PlaybackSuite
{
    Q_OBJECT

private slots:
    // A fault of the pipeline while a downloaded video plays or is paused
    // does not end the viewing: no Error panel, the video goes on from where
    // it was, playing or paused as the user last asked, also when the user
    // pauses, plays or seeks while it is mended. A file that keeps failing,
    // or that is gone by then, still ends in the Error panel.
    void survivesAFaultOfThePipeline_data()
    {
        QTest::addColumn<bool>("paused");     // when the fault comes
        QTest::addColumn<QString>("during");  // what the user does while it is mended
        QTest::addColumn<int>("faults");      // frames held; -1: every frame
        QTest::addColumn<bool>("fileGone");
        QTest::addColumn<State>("expected");
        QTest::newRow("playing") << false << "" << 1 << false << State::Playing;
        QTest::newRow("paused, seeking") << true << "" << 1 << false << State::Paused;
        QTest::newRow("pause while it is mended") << false << "pause" << 1 << false << State::Paused;
        QTest::newRow("play while it is mended") << true << "play" << 1 << false << State::Playing;
        QTest::newRow("seek while it is mended") << false << "seek" << 1 << false << State::Playing;
        QTest::newRow("a fault again on reopening") << false << "" << 2 << false << State::Playing;
        QTest::newRow("keeps failing") << false << "" << -1 << false << State::Error;
        QTest::newRow("file gone") << false << "" << 1 << true << State::Error;
    }
    void survivesAFaultOfThePipeline()
    {
        QFETCH(bool, paused);
        QFETCH(QString, during);
        QFETCH(int, faults);
        QFETCH(bool, fileGone);
        QFETCH(State, expected);
        QVERIFY(startShown(*m_app, QSize(432, 768)));
        const QString name = QStringLiteral("movie-fault.mp4");
        playLongSample(name);
        MediaStream &stream = mediaOf(video());
        FrameHold hold(stream);
        QSignalSpy reports(video(), &VideoPlayer::reported);
        QSignalSpy reopenings(&stream, &MediaStream::reopening);
        QQuickItem *picture = part(QStringLiteral("screen"));
        QQuickItem *track = Elements::find(bar(), QStringLiteral("SeekPad"));
        const int sw = root().scaling().SW;
        const auto trackAt = [&](double share) { return inWindow(track, QPointF(share * sw, track->height() / 2)); };
        const auto secondAt = [&](QPoint at) { return std::llround(bar()->mapFromScene(at).x() * video()->vDuration / sw) * 1000; };
        if (fileGone)
            QVERIFY(QFile::remove(m_app->dataDir() + QLatin1Char('/') + name));

        // What the user does, at once, while the stream is being reopened.
        qint64 seekedTo = -1;
        const QMetaObject::Connection act = connect(&stream, &MediaStream::reopening, this, [&] {
            if (reopenings.count() > 1)
                return;
            if (during == QLatin1String("pause"))
                QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(picture));
            else if (during == QLatin1String("play"))
                QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(Elements::find(bar(), QStringLiteral("PlayBtn"))));
            else if (during == QLatin1String("seek")) {
                QTest::mouseClick(window(), Qt::LeftButton, {}, trackAt(0.6));
                seekedTo = secondAt(trackAt(0.6));
            }
        });

        // Not at the very start, so that a reopening that forgot the place
        // shows.
        QTRY_VERIFY_WITH_TIMEOUT(stream.position() > 2000, 15000);
        // Every place the stream reports once it is back.
        QList<qint64> places;
        const QMetaObject::Connection record = connect(&stream, &MediaStream::positionChanged, this, [&](qint64 at) {
            if (!reopenings.isEmpty())
                places.append(at);
        });
        // The connections use this function's variables.
        const auto unwatch = qScopeGuard([&] {
            disconnect(act);
            disconnect(record);
        });
        hold.arm(faults);
        if (paused) {
            QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(picture));
            QTRY_COMPARE_WITH_TIMEOUT(stream.playbackState(), QMediaPlayer::PausedState, 15000);
            // A paused stream shows a frame again after a seek.
            QTest::mouseClick(window(), Qt::LeftButton, {}, trackAt(0.3));
            seekedTo = secondAt(trackAt(0.3));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!reopenings.isEmpty(), 15000);

        if (expected == State::Error) {
            QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Error, 30000);
            QVERIFY(part(QStringLiteral("ERROR"))->isVisible());
            QCOMPARE(reopenings.count(), MediaStream::MAX_REOPENS);
            hold.arm(0);
            closeWith(bar(), QStringLiteral("closeBtn"));
            return;
        }
        const QMediaPlayer::PlaybackState streamState
            = expected == State::Playing ? QMediaPlayer::PlayingState : QMediaPlayer::PausedState;
        QTRY_COMPARE_WITH_TIMEOUT(stream.playbackState(), streamState, 15000);
        if (seekedTo >= 0)
            QTRY_VERIFY_WITH_TIMEOUT(stream.position() >= seekedTo && stream.position() < seekedTo + 6000, 15000);
        if (expected == State::Playing) {
            // Playing on, past the place of the fault.
            const qint64 from = stream.position();
            QTRY_VERIFY_WITH_TIMEOUT(stream.position() > from + 1000, 15000);
        }
        QCOMPARE(reopenings.count(), faults);
        QCOMPARE(video()->state(), expected);
        QCOMPARE(video()->videoIsPlaying, expected == State::Playing);
        QCOMPARE(stream.playbackState(), streamState);
        QVERIFY(!part(QStringLiteral("ERROR"))->isVisible());
        for (const QList<QVariant> &report : std::as_const(reports))
            QVERIFY(report.at(0).value<StreamReport>() != StreamReport::NotFound);
        // The picture still pauses and resumes; a paused video plays on
        // from where it stands.
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(picture));
        QCOMPARE(video()->state(), expected == State::Playing ? State::Paused : State::Playing);
        if (expected == State::Paused) {
            const qint64 from = stream.position();
            QTRY_VERIFY_WITH_TIMEOUT(stream.position() > from + 1000, 15000);
        }
        // Never back to the start or to before the place it went on from.
        const qint64 resumedAt = seekedTo >= 0 ? seekedTo : reopenings.first().at(0).toLongLong();
        QVERIFY(!places.isEmpty());
        for (qint64 at : std::as_const(places))
            QVERIFY2(at >= resumedAt - 500, qPrintable(QStringLiteral("%1 < %2").arg(at).arg(resumedAt)));
        closeWith(bar(), QStringLiteral("closeBtn"));
    }

    // A streamed purchase played from its download counts one viewing, even
    // when its pipeline was reopened on the way to the end.
    void aMendedFaultCountsOneViewing()
    {
        seedMovie(QStringLiteral("77"));
        QVERIFY(startShown(*m_app, QSize(432, 768)));
        QVERIFY(QFile::copy(m_longSample, m_app->dataDir() + QStringLiteral("/stream-7.mp4")));
        player().PlayVideo(QStringLiteral("stream-7.mp4"), QStringLiteral("77"));
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).mediaStatus(), QMediaPlayer::BufferedMedia, 15000);
        QVERIFY(video()->source().isLocalFile());
        FrameHold hold(mediaOf(video()));
        QSignalSpy reopenings(&mediaOf(video()), &MediaStream::reopening);
        hold.arm(1);
        QTRY_COMPARE_WITH_TIMEOUT(reopenings.count(), 1, 15000);
        // On towards the end, and to it.
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
        mediaOf(video()).setPosition(lengthMs() - 1500);
        QTRY_COMPARE_WITH_TIMEOUT(video()->state(), State::Finished, 20000);
        QVERIFY(!part(QStringLiteral("ERROR"))->isVisible());
        closeWith(part(QStringLiteral("VideoComplete")), QStringLiteral("backBtn"));
        QCOMPARE(views(QStringLiteral("77")), 1);
    }
};

QTEST_MAIN(MendingTest)
#include "tst_mending.moc"
