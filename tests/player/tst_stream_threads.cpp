#include "PlaybackSuite.h"

#include "MediaOf.h"

#include <QGuiApplication>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Keeps the video frames threads from handling anything between begin()
// and end(), as a thread that is slow to start, or busy in the media set-up
// of the process, would. A thread held longer than the bound goes on, and
// says so (timedOut()): a test that waits for it never hangs.
class FramesThreadHold
{
public:
    static constexpr auto bound = std::chrono::seconds(5);

    void begin()
    {
        std::lock_guard lock(m_mutex);
        m_held = true;
        m_timedOut = false;
    }
    void end()
    {
        {
            std::lock_guard lock(m_mutex);
            m_held = false;
        }
        m_changed.notify_all();
    }
    bool timedOut()
    {
        std::lock_guard lock(m_mutex);
        return m_timedOut;
    }
    // Called before each event a thread handles.
    void pass()
    {
        if (!m_armed.load() || QThread::currentThread()->objectName() != QLatin1String("video frames"))
            return;
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, bound, [this] { return !m_held; }))
            m_timedOut = true;
    }
    void arm(bool on) { m_armed.store(on); }

private:
    std::atomic<bool> m_armed{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_timedOut = false;
};

FramesThreadHold framesHold;

// Every event of every thread passes the hold first.
class HoldingApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        framesHold.pass();
        return QGuiApplication::notify(receiver, event);
    }
};

} // namespace

// The threads of a stream: the event thread never waits for them to start
// or to make the picture's sink, the frames reach the picture on the frames
// thread, and the app quits cleanly while a stream is still opening.
class StreamThreadsTest : public PlaybackSuite
{
    Q_OBJECT

    // The faults in force at the service name the media path.
    bool mediaFaultPending() { return m_service->control(QStringLiteral("faults")).contains("media/"); }

private slots:
    void cleanup()
    {
        framesHold.end();
        framesHold.arm(false);
        PlaybackSuite::cleanup();
    }

    // A stream made while its frames thread cannot answer yet: the player
    // opens at once, and once the thread is free the frames are handed to
    // the picture on it, never on the event thread.
    void aBusyFramesThreadHoldsUpNothing()
    {
        m_app->start();
        copySample(QStringLiteral("movie-busy.mp4"));
        framesHold.arm(true);
        framesHold.begin();
        player().PlayVideo(QStringLiteral("movie-busy.mp4"));
        QVERIFY(video());
        // Asked now, while the frames thread is still held.
        QVERIFY2(!framesHold.timedOut(), "the event thread waited for the frames thread");
        QVideoSink *sink = mediaOf(video()).videoSink();
        QVERIFY(sink);
        std::atomic<QThread *> handedOn{nullptr};
        connect(sink, &QVideoSink::videoFrameChanged, sink, [&handedOn](const QVideoFrame &frame) {
            if (frame.isValid())
                handedOn.store(QThread::currentThread());
        }, Qt::DirectConnection);
        framesHold.end();

        QTRY_VERIFY_WITH_TIMEOUT(handedOn.load() != nullptr, 15000);
        QCOMPARE(handedOn.load(), sink->thread());
        QCOMPARE(handedOn.load()->objectName(), QStringLiteral("video frames"));
        QVERIFY(handedOn.load() != qApp->thread());
        QTRY_COMPARE_WITH_TIMEOUT(mediaOf(video()).playbackState(), QMediaPlayer::PlayingState, 15000);
        QVERIFY(!framesHold.timedOut());
    }

    // The app quits while its stream is still opening: the service has the
    // media request and has not answered it yet, or answers it just then.
    // The app goes without a crash, and the stream's threads end.
    void quittingWhileAStreamOpens_data()
    {
        QTest::addColumn<bool>("answered");   // the answer is let go as the app quits
        QTest::newRow("answer held") << false;
        QTest::newRow("answered as the app quits") << true;
    }
    void quittingWhileAStreamOpens()
    {
        QFETCH(bool, answered);
        for (int round = 0; round < 3; ++round) {
            m_service->control(QStringLiteral("fault"), {{"path", "media/sample.mp4"}, {"kind", "hold"}, {"times", "1"}});
            QVERIFY(mediaFaultPending());
            m_app = std::make_unique<AppHarness>(m_service->base());
            m_app->start();
            player().PlayVideo(http(QStringLiteral("sample.mp4")));
            // The request is in and held.
            QTRY_VERIFY_WITH_TIMEOUT(!mediaFaultPending(), 15000);
            QCOMPARE(mediaOf(video()).mediaStatus(), QMediaPlayer::LoadingMedia);
            if (answered)
                QCOMPARE(m_service->control(QStringLiteral("release"), {{"path", "media/"}}).trimmed(), QByteArray("1"));
            const QPointer<QThread> streamThread = mediaOf(video()).streamThread();
            QVERIFY(streamThread);
            m_app.reset();
            QTRY_VERIFY_WITH_TIMEOUT(!streamThread, 30000);
            m_service->control(QStringLiteral("release"), {{"path", "media/"}});
        }
    }
};

int main(int argc, char **argv)
{
    HoldingApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    StreamThreadsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_stream_threads.moc"
