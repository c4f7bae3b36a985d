#include "ManualRetryClock.h"
#include "MediaPattern.h"
#include "ServiceSuite.h"
#include "TestEnv.h"
#include "downloads/DownloadEngine.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

// The automatic retries of a broken-off download as the app ships them: no
// case here sets the waits, and each runs them on a clock that the test moves
// on, so the seconds between retries are checked without being spent.
class RetrySeriesTest : public ServiceSuite
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    QNetworkAccessManager m_network;

    struct Run
    {
        std::unique_ptr<DownloadEngine> engine;
        ManualRetryClock *clock = nullptr;
        std::unique_ptr<QSignalSpy> requested;
        std::unique_ptr<QSignalSpy> failed;
        std::unique_ptr<QSignalSpy> completed;
        bool ended() const { return failed->size() + completed->size() > 0; }
    };

    QString path() const { return m_env->file(QStringLiteral("movie.mp4")); }

    Run engineFor(qint64 size)
    {
        Run run;
        run.engine = std::make_unique<DownloadEngine>(m_network);
        auto clock = std::make_unique<ManualRetryClock>();
        run.clock = clock.get();
        run.engine->setRetryClock(std::move(clock));
        run.engine->setSource(QUrl(m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size)), path());
        run.requested = std::make_unique<QSignalSpy>(run.engine.get(), &DownloadEngine::requested);
        run.failed = std::make_unique<QSignalSpy>(run.engine.get(), &DownloadEngine::failed);
        run.completed = std::make_unique<QSignalSpy>(run.engine.get(), &DownloadEngine::completed);
        return run;
    }
    // Every request broken off after `bytes` body bytes.
    void dropEveryRequestAfter(qint64 bytes)
    {
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drop"), QString::number(bytes));
    }
    // Moves the clock on each time the engine waits, until the download ends.
    static bool runToTheEnd(Run &run)
    {
        while (!run.ended()) {
            if (!QTest::qWaitFor([&] { return run.ended() || run.clock->isWaiting(); }, 60000))
                return false;
            if (run.clock->isWaiting())
                run.clock->elapse();
        }
        return true;
    }

private slots:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup()
    {
        m_env.reset();
        ServiceSuite::cleanup();
    }

    // A server that keeps dropping the connection before a byte: the engine
    // asks again after 1 s, 3 s and 9 s, and only then fails, as a lost
    // connection, keeping nothing.
    void aServerThatKeepsDroppingIsAskedAfterOneThreeAndNineSeconds()
    {
        dropEveryRequestAfter(0);
        Run run = engineFor(2000000);
        run.engine->StartDownload();
        const QList<int> shipped{1000, 3000, 9000};
        for (qsizetype retry = 0; retry < shipped.size(); ++retry) {
            QVERIFY(QTest::qWaitFor([&] { return run.ended() || run.clock->isWaiting(); }, 60000));
            QVERIFY2(!run.ended(), qPrintable(QStringLiteral("ended before retry %1").arg(retry + 1)));
            // Waiting is still downloading, and nothing is asked before the wait is over.
            QVERIFY(run.engine->isDownloading && !run.engine->isPaused && run.engine->isReconnecting());
            QCOMPARE(run.requested->size(), retry + 1);
            QCOMPARE(run.clock->waits, shipped.first(retry + 1));
            run.clock->elapse();
            QCOMPARE(run.requested->size(), retry + 2);
        }
        QVERIFY(QTest::qWaitFor([&] { return run.ended(); }, 60000));
        QCOMPARE(run.failed->size(), 1);
        QCOMPARE(run.requested->size(), 4);
        QCOMPARE(run.clock->waits, shipped);
        QCOMPARE(run.engine->failure(), DownloadEngine::Failure::Connection);
        QVERIFY(run.engine->isPaused && !run.engine->isReconnecting());
    }

    // Breaks with bytes between them, more of them than the series has
    // waits: every retry that brought bytes starts the series over, so each
    // wait is the first one, and the download ends whole by itself.
    void retriesThatBringBytesGoOnUntilTheEnd()
    {
        const qint64 size = 3200000;
        dropEveryRequestAfter(600000);
        Run run = engineFor(size);
        run.engine->StartDownload();
        QVERIFY(runToTheEnd(run));
        QCOMPARE(run.failed->size(), 0);
        QCOMPARE(run.completed->size(), 1);
        QVERIFY2(run.clock->waits.size() >= 4, qPrintable(QString::number(run.clock->waits.size())));
        QCOMPARE(run.clock->waits, QList<int>(run.clock->waits.size(), 1000));
        QCOMPARE(run.requested->size(), run.clock->waits.size() + 1);
        QVERIFY(fileBytes(path()) == generatedMedia(size));
    }
};

QTEST_MAIN(RetrySeriesTest)
#include "tst_retry_series.moc"
