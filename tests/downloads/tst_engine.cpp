#include "ServiceSuite.h"
#include "ManualRetryClock.h"
#include "MediaPattern.h"
#include "TestEnv.h"
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

// The engine against the development service, its progress kept in a real
// database row.
class EngineTest : public ServiceSuite
{
    Q_OBJECT

    std::unique_ptr<TestEnv> m_env;
    // Its file lies inside m_env, so it is declared after it: members are destroyed in reverse
    // order, and the database object goes before the environment does.
    std::unique_ptr<Database> m_db;
    QNetworkAccessManager m_network;
    // Largest bufferedBytes() seen when progress was stored, over the engines engineFor built in
    // the current test; init() sets it back to 0.
    qint64 m_maxBuffered = 0;

    // Moving a Run moves the pointers but not the objects behind them, so a raw engine pointer
    // taken in engineFor stays valid in the caller. The spies come after the engine and so are
    // destroyed before it.
    struct Run
    {
        std::unique_ptr<DownloadEngine> engine;
        std::unique_ptr<QSignalSpy> failed;
        std::unique_ptr<QSignalSpy> completed;
    };

    QString path() const { return m_env->file(QStringLiteral("movie.mp4")); }
    // The size is part of the name, and the body expected back is generatedMedia(size). Faults are
    // matched on the start of this path: "media/" covers all sizes, "media/gen-2" just those that
    // begin with 2.
    QString url(qint64 size) const { return m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size); }

    // Builds an engine the way a restarted program would: counts and validator come from the
    // database, not from an earlier engine. Change the row or the validator before calling this,
    // since later changes do not reach the engine.
    Run engineFor(qint64 size)
    {
        Run run;
        run.engine = std::make_unique<DownloadEngine>(m_network);
        DownloadEngine *engine = run.engine.get();
        const Database::Row row = m_db->listMovies().value(0);
        engine->totalBytesLoaded = row.value("totalBytesLoaded").toLongLong();
        engine->fileSize = row.value("fileSize").toLongLong();
        engine->validator = m_db->mediaValidator(QStringLiteral("movie.mp4"));
        engine->setSource(QUrl(url(size)), path());
        // Captures the heap engine and not the local `run`, which is gone once this function
        // returns. The id "1" is the row that init() inserts; stored() reads the same row back.
        engine->setProgressStore([this, engine](qint64 bytes, qint64 fileSize) {
            m_maxBuffered = qMax(m_maxBuffered, engine->bufferedBytes());
            m_db->MovieDownloadPaused(QStringLiteral("1"), bytes, fileSize);
        });
        engine->setValidatorStore([this](const QByteArray &validator) {
            m_db->setMediaValidator(QStringLiteral("movie.mp4"), validator);
        });
        run.failed = std::make_unique<QSignalSpy>(engine, &DownloadEngine::failed);
        run.completed = std::make_unique<QSignalSpy>(engine, &DownloadEngine::completed);
        return run;
    }
    // Returns false if neither signal came within 60 seconds. An end reported during StartDownload
    // or ResumeDownload itself also counts, because the spies were attached before. A paused
    // engine emits neither signal, so do not wait for one here.
    bool waitForEnd(Run &run)
    {
        return QTest::qWaitFor([&] { return run.failed->size() + run.completed->size() > 0; }, 60000);
    }
    qint64 stored(const char *column) { return m_db->listMovies().value(0).value(column).toLongLong(); }
    void storeRow(qint64 bytes, qint64 size) { m_db->MovieDownloadPaused(QStringLiteral("1"), bytes, size); }
    // A missing file has size 0 for QFileInfo, so a row that counts 0 matches both an empty file
    // and none. A failed comparison returns from this helper alone: the test is marked failed, but
    // its next lines still run.
    void expectStoredMatchesFile()
    {
        QCOMPARE(QFileInfo(path()).size(), stored("totalBytesLoaded"));
    }
    // Some of the first `count` bytes of the service's file written and
    // stored, as a dropped connection leaves them (bytes that Qt had not
    // handed over yet are lost with it); the stored count.
    qint64 downloadPart(qint64 size, qint64 count)
    {
        // Sent through control() with "times" set to 1, because callers go on to resume without
        // clearing this fault and that request must get through.
        m_service->control(QStringLiteral("fault"), {{QStringLiteral("path"), QStringLiteral("media/")},
                                                     {QStringLiteral("kind"), QStringLiteral("drop")},
                                                     {QStringLiteral("value"), QString::number(count)},
                                                     {QStringLiteral("times"), QStringLiteral("1")}});
        Run run = engineFor(size);
        run.engine->StartDownload();
        const bool ended = waitForEnd(run);
        const qint64 written = stored("totalBytesLoaded");
        // The part is usable only if the engine failed exactly once and the file is a true prefix
        // of the media. Otherwise -1 is returned, which fails the callers' checks. For
        // downloadPart(2000000, 700000) the result may be below 700000, so a test that needs the
        // exact count must use the returned value.
        const bool kept = run.failed->size() == 1 && written > 0 && written <= count
                          && fileBytes(path()) == generatedMedia(size).left(written);
        return ended && kept ? written : -1;
    }
    // Allows one engine and no failed signal: if the engine has to start over from zero, it must
    // do so within this same run.
    void resumeToTheEnd(qint64 size)
    {
        Run run = engineFor(size);
        run.engine->ResumeDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 0);
        QCOMPARE(run.completed->size(), 1);
    }

    // A fault on the media that the service applies `times` times, or to
    // every request when times is empty.
    void setMediaFault(const QString &kind, const QString &value, const QString &times)
    {
        QList<QPair<QString, QString>> form{{QStringLiteral("path"), QStringLiteral("media/")},
                                            {QStringLiteral("kind"), kind}, {QStringLiteral("value"), value}};
        if (!times.isEmpty())
            form.append({QStringLiteral("times"), times});
        m_service->control(QStringLiteral("fault"), form);
    }
    static QList<int> shortReconnectWaits() { return {50, 150, 450}; }

private slots:
    void initTestCase()
    {
        // Most cases here look at one transfer's end; the automatic retries
        // after a break have cases of their own, which turn them on.
        DownloadEngine::setReconnectWaitsForNewEngines({});
        ServiceSuite::initTestCase();
    }
    void init()
    {
        m_service->clearFaults();
        m_env = std::make_unique<TestEnv>();
        m_db = std::make_unique<Database>(m_env->file(QStringLiteral("norviDB.db")));
        QVERIFY(m_db->DatabaseConnection());
        m_db->CreateDownloadMoviesTable();
        m_db->CreateMediaValidatorTable();
        m_db->insertMovie({{"movie_product_id", "1"}, {"fileName", "movie.mp4"}, {"totalBytesLoaded", 0}, {"fileSize", 0}});
        m_maxBuffered = 0;
    }
    void cleanup() { m_db.reset(); m_env.reset(); }

    // The sizes lie around the write threshold: 900 stays far below it, 500000 meets it without
    // passing it, and 3000001 passes it several times.
    void freshDownloadIsByteIdentical_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("900 bytes") << qint64(900);
        QTest::newRow("exactly the buffer") << qint64(500000);
        QTest::newRow("several writes") << qint64(3000001);
    }
    void freshDownloadIsByteIdentical()
    {
        QFETCH(qint64, size);
        Run run = engineFor(size);
        QList<qint64> written;
        // totalBytesLoaded moves with writes to the file, while progressed is also emitted as
        // bytes arrive, so the list holds repeats of the same count.
        connect(run.engine.get(), &DownloadEngine::progressed, this,
                [&] { written.append(run.engine->totalBytesLoaded); });
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 0);
        QCOMPARE(run.completed->value(0).value(0).toLongLong(), size);
        // Bytes reach the file once more than 500000 have gathered, never in
        // smaller pieces (only the last one may be shorter).
        QCOMPARE(DownloadEngine::flushThreshold, qint64(500000));
        // Zeros come from reports before the first write. Without them the list starts at the
        // first written count, and each later change is the size of one write.
        written.removeAll(0);
        // Equal neighbours are skipped and the last entry is left out. With 510000, 510000,
        // 1020000 and 3000001, for example, the second is a repeat, the third gives 510000, which
        // passes, and the fourth is not measured.
        for (qsizetype i = 1; i + 1 < written.size(); ++i) {
            if (written[i] != written[i - 1])
                QVERIFY2(written[i] - written[i - 1] > 500000, qPrintable(QString::number(written[i] - written[i - 1])));
        }
        QVERIFY(fileBytes(path()) == generatedMedia(size));
        QCOMPARE(stored("fileSize"), size);
        expectStoredMatchesFile();
        // The buffer may pass the threshold by what one read brings in, hence the sum. The limit
        // on stores below works out as 3000001 / 500000 + 2 = 8 for the largest size and 0 + 2 = 2
        // for 900 bytes.
        QVERIFY(m_maxBuffered <= DownloadEngine::flushThreshold + DownloadEngine::readBufferSize);
        // About one store per half megabyte, never one per arrival.
        QVERIFY(run.engine->progressStores() <= size / DownloadEngine::flushThreshold + 2);
    }

    // The arguments after the address are the bytes already held, the known size and an optional
    // validator. A request from byte 0 carries no range.
    void mediaRequestAsksForTheRestUncompressed()
    {
        const QNetworkRequest resume = DownloadEngine::mediaRequest(QUrl(url(900)), 120, 900);
        // The range ends at the size, one past the last byte index 899; HTTP lets a server read an
        // end beyond the file as its last byte. The identity encoding matters because the offset
        // counts plain bytes, which would not line up with a compressed body.
        QCOMPARE(resume.rawHeader("range"), QByteArray("bytes=120-900"));
        QCOMPARE(resume.rawHeader("Accept-Encoding"), QByteArray("identity"));
        QVERIFY(!DownloadEngine::mediaRequest(QUrl(url(900)), 0, 0).hasRawHeader("range"));
        QVERIFY(!resume.hasRawHeader("If-Range"));
        // If-Range asks for the rest only if the file still has this validator, and for the whole
        // file otherwise. It has no meaning without a range, so it must be absent when the offset
        // is 0, even if a validator is known.
        const QNetworkRequest checked = DownloadEngine::mediaRequest(QUrl(url(900)), 120, 900, "\"900-v0\"");
        QCOMPARE(checked.rawHeader("If-Range"), QByteArray("\"900-v0\""));
        QVERIFY(!DownloadEngine::mediaRequest(QUrl(url(900)), 0, 900, "\"900-v0\"").hasRawHeader("If-Range"));
    }

    void mediaThroughARedirect_data()
    {
        QTest::addColumn<qint64>("writtenBefore");
        QTest::newRow("fresh") << qint64(0);
        QTest::newRow("resumed") << qint64(700000);
    }
    void mediaThroughARedirect()
    {
        QFETCH(qint64, writtenBefore);
        const qint64 size = 2000000;
        // The exact count does not matter here, as the test looks at the finished file and not at
        // where the resume began.
        if (writtenBefore > 0)
            QVERIFY(downloadPart(size, writtenBefore) > 0);
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("redirect"));
        Run run = engineFor(size);
        writtenBefore > 0 ? run.engine->ResumeDownload() : run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.completed->size(), 1);
        QVERIFY(fileBytes(path()) == generatedMedia(size));
        expectStoredMatchesFile();
    }

    // A server's page in place of the file (a 200, or a 206 claiming the
    // range) fails the download and writes nothing of it, whatever type it
    // comes under; the file's own bytes are kept.
    void errorPageNeverReplacesTheFile_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<qint64>("writtenBefore");
        const qint64 fresh = 0, resumed = 2000000;
        QTest::newRow("HTML page") << "" << fresh;
        QTest::newRow("HTML page to a resume") << "" << resumed;
        QTest::newRow("HTML page as a 206") << "206" << resumed;
        QTest::newRow("HTML page as text/plain") << "text/plain html" << fresh;
        QTest::newRow("HTML page as a video type") << "video/mp4 html" << fresh;
        QTest::newRow("HTML page as application/octet-stream") << "application/octet-stream html" << fresh;
        QTest::newRow("XHTML type") << "application/xhtml+xml text" << fresh;
        QTest::newRow("plain-text page") << "text/plain" << fresh;
        QTest::newRow("plain-text page to a resume") << "text/plain;charset=utf-8" << resumed;
        QTest::newRow("plain-text page as a 206") << "206 text/plain" << resumed;
        QTest::newRow("CSV page") << "text/csv" << fresh;
    }
    void errorPageNeverReplacesTheFile()
    {
        QFETCH(QString, page);
        QFETCH(qint64, writtenBefore);
        const qint64 size = 3000000;
        if (writtenBefore > 0)
            QVERIFY((writtenBefore = downloadPart(size, writtenBefore)) > 0);
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("error-page"), page);
        Run run = engineFor(size);
        writtenBefore > 0 ? run.engine->ResumeDownload() : run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.completed->size(), 0);
        QCOMPARE(run.failed->size(), 1);
        QCOMPARE(int(run.engine->failure()), int(DownloadEngine::Failure::Server));
        QVERIFY(!run.engine->isComplete);
        QCOMPARE(stored("totalBytesLoaded"), writtenBefore);
        QVERIFY(fileBytes(path()) == generatedMedia(size).left(writtenBefore));

        m_service->clearFaults();
        resumeToTheEnd(size);
        QVERIFY(fileBytes(path()) == generatedMedia(size));
    }

    // A server without a type table sends the file under a text type (a
    // plain nginx: text/plain) or a general one: the file's bytes tell it is
    // no page, and it downloads whole.
    void mediaUnderAnyTypeDownloads_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("writtenBefore");
        QTest::newRow("text/plain") << "text/plain" << qint64(0);
        QTest::newRow("text/plain, resumed") << "text/plain" << qint64(700000);
        QTest::newRow("application/octet-stream") << "application/octet-stream" << qint64(0);
    }
    void mediaUnderAnyTypeDownloads()
    {
        QFETCH(QString, type);
        QFETCH(qint64, writtenBefore);
        const qint64 size = 2000000;
        if (writtenBefore > 0)
            QVERIFY((writtenBefore = downloadPart(size, writtenBefore)) > 0);
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("content-type"), type);
        Run run = engineFor(size);
        writtenBefore > 0 ? run.engine->ResumeDownload() : run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 0);
        QCOMPARE(run.completed->size(), 1);
        QVERIFY(fileBytes(path()) == generatedMedia(size));
        expectStoredMatchesFile();
    }

    // The server's file was replaced by another of the same size: the new one
    // arrives whole, never spliced onto the old bytes.
    // The file was replaced on the server by one of the same size. A server
    // that honours If-Range sends the new file whole; one that ignores it
    // sends the rest of the new file as asked (206, right start and total),
    // which only its ETag tells apart: either way the download ends with the
    // new file alone, never old bytes followed by new ones.
    void sameSizeReplacementIsFetchedAnew_data()
    {
        QTest::addColumn<bool>("serverIgnoresIfRange");
        QTest::newRow("200 of the new file") << false;
        QTest::newRow("206 of the rest of the new file") << true;
    }
    void sameSizeReplacementIsFetchedAnew()
    {
        QFETCH(bool, serverIgnoresIfRange);
        const qint64 size = 2000000;
        QVERIFY(downloadPart(size, 700000) > 0);
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("replace"), QStringLiteral("3"));
        if (serverIgnoresIfRange)
            m_service->setFault(QStringLiteral("media/"), QStringLiteral("ignore-if-range"));
        resumeToTheEnd(size);
        QVERIFY(fileBytes(path()) == generatedMedia(size, 3));
        QCOMPARE(m_db->mediaValidator(QStringLiteral("movie.mp4")), QByteArray("\"2000000-v3\""));
        expectStoredMatchesFile();
    }

    // The file became shorter than the bytes written (a 416 when the request
    // carries no validator) or the server answers from another byte: the
    // download starts again from zero and ends with the server's file.
    void changedFileStartsAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("validatorKnown");
        QTest::addColumn<qint64>("finalSize");
        QTest::newRow("shrunk, no validator: 416") << "shrink" << "500" << false << qint64(500);
        QTest::newRow("shrunk, validator changed") << "shrink" << "500" << true << qint64(500);
        QTest::newRow("206 from a later byte") << "wrong-start" << "80" << true << qint64(900);
        QTest::newRow("206 from a later byte, no validator") << "wrong-start" << "80" << false << qint64(900);
    }
    void changedFileStartsAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(bool, validatorKnown);
        QFETCH(qint64, finalSize);
        // Exactly 600 is required, not just some bytes: the shrunk file has 500, so a resume from
        // 600 asks for a start beyond its end.
        QCOMPARE(downloadPart(900, 600), qint64(600));
        if (!validatorKnown)
            m_db->setMediaValidator(QStringLiteral("movie.mp4"), {});
        m_service->setFault(QStringLiteral("media/"), kind, value);
        // resumeToTheEnd builds its engine only now, so it sees the cleared validator. The address
        // still names 900 bytes even where the service now serves 500.
        resumeToTheEnd(900);
        QVERIFY(fileBytes(path()) == generatedMedia(finalSize));
        QCOMPARE(stored("totalBytesLoaded"), finalSize);
        QCOMPARE(stored("fileSize"), finalSize);
    }

    // A server that never answers, or stops sending, fails the download once
    // nothing arrives for the stall timeout; what arrived is kept.
    // A server that answered and then went quiet is told apart from one that
    // never answered.
    void stalledServerFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("cause");
        const int connection = int(DownloadEngine::Failure::Connection);
        const int stalled = int(DownloadEngine::Failure::Stalled);
        QTest::newRow("no answer") << "hang" << "" << connection;
        QTest::newRow("stops after some bytes") << "stall" << "700000" << stalled;
        QTest::newRow("drips") << "drip" << "200" << stalled;
    }
    void stalledServerFails()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(int, cause);
        const qint64 size = 3000000;
        m_service->setFault(QStringLiteral("media/"), kind, value);
        Run run = engineFor(size);
        run.engine->setStallTimeout(1000);
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 1);
        QCOMPARE(int(run.engine->failure()), cause);
        QVERIFY(run.engine->isPaused);
        expectStoredMatchesFile();
        QVERIFY(fileBytes(path()) == generatedMedia(size).left(stored("totalBytesLoaded")));
        if (kind == QLatin1String("stall"))
            QCOMPARE(stored("totalBytesLoaded"), value.toLongLong());
        if (kind == QLatin1String("drip"))
            QVERIFY(stored("totalBytesLoaded") < size);
    }

    // A second download into a file that one is writing fails at once and
    // cannot delete it; the first ends whole.
    void secondDownloadOfOneFileFails()
    {
        const qint64 size = 3000000;
        Run first = engineFor(size);
        first.engine->StartDownload();
        Run second = engineFor(size);
        // Has to stand before the call that warns. Qt Test also fails the test if the expected
        // message does not come, so this checks the warning as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another download is writing")));
        second.engine->StartDownload();
        // No event loop has run since either start, so the first engine claims the file inside
        // StartDownload, and the second must report its failure before its own StartDownload
        // returns.
        QCOMPARE(second.failed->size(), 1);
        QCOMPARE(second.engine->failure(), DownloadEngine::Failure::FileInUse);
        QVERIFY(DownloadEngine::isFileInUse(path()));
        second.engine->DeleteCache();
        QVERIFY(QFileInfo::exists(path()));
        QVERIFY(waitForEnd(first));
        QCOMPARE(first.completed->size(), 1);
        // The claim ends with the download, not with the engine object, which is still alive here.
        QVERIFY(!DownloadEngine::isFileInUse(path()));
        QVERIFY(fileBytes(path()) == generatedMedia(size));
    }

    // A transfer that breaks off for a network reason is asked for again by
    // itself, from the stored count, and ends byte-identical with no tap; a
    // server's refusal is not retried. retries: the automatic requests after
    // the first (-1: as many as the breaks take). A connection closed before
    // a byte of the body may be sent again by Qt itself, unseen by the engine,
    // so for a break before the body retries is the most there may be.
    void brokenTransferResumesByItself_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("times");
        QTest::addColumn<bool>("completes");
        QTest::addColumn<int>("retries");
        QTest::addColumn<int>("cause");
        const int none = int(DownloadEngine::Failure::None);
        const int connection = int(DownloadEngine::Failure::Connection);
        const int server = int(DownloadEngine::Failure::Server);
        QTest::newRow("dropped once mid-body") << "drop" << "700000" << "1" << true << 1 << none;
        QTest::newRow("dropped once before the body") << "drop" << "0" << "1" << true << 1 << none;
        QTest::newRow("stalled once") << "stall" << "700000" << "1" << true << 1 << none;
        QTest::newRow("dropped twice") << "drop" << "100000" << "2" << true << 2 << none;
        QTest::newRow("dropped each time, each retry brings bytes") << "drop" << "600000" << "" << true << -1 << none;
        QTest::newRow("dropped each time, nothing comes") << "drop" << "0" << "" << false << 3 << connection;
        QTest::newRow("HTTP 500") << "http-status" << "500" << "" << false << 0 << server;
        QTest::newRow("error page") << "error-page" << "" << "" << false << 0 << server;
    }
    void brokenTransferResumesByItself()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, times);
        QFETCH(bool, completes);
        QFETCH(int, retries);
        QFETCH(int, cause);
        const qint64 size = 2000000;
        setMediaFault(kind, value, times);
        Run run = engineFor(size);
        run.engine->setStallTimeout(1000);
        run.engine->setReconnectWaits(shortReconnectWaits());
        QSignalSpy requested(run.engine.get(), &DownloadEngine::requested);
        QSignalSpy breaks(run.engine.get(), &DownloadEngine::reconnecting);
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.completed->size(), completes ? 1 : 0);
        QCOMPARE(run.failed->size(), completes ? 0 : 1);
        QCOMPARE(int(run.engine->failure()), cause);
        QVERIFY(!run.engine->isReconnecting());
        // Qt's HTTP layer sends a request again by itself when its connection
        // closes before it has read any of the answer. Under load that can
        // happen however many bytes the service had sent before the close,
        // so a counted drop may be used up where the engine never sees it.
        const bool countedDrops = kind == QLatin1String("drop") && !times.isEmpty();
        const bool beforeTheBody = countedDrops && value == QLatin1String("0");
        if (beforeTheBody) {
            QVERIFY2(requested.size() >= 1 && requested.size() <= 1 + retries, qPrintable(QString::number(requested.size())));
        } else if (countedDrops) {
            // Each break the engine saw is asked again once, and no more.
            QVERIFY2(breaks.size() <= retries, qPrintable(QString::number(breaks.size())));
            QCOMPARE(requested.size(), 1 + int(breaks.size()));
        } else if (retries >= 0)
            QCOMPARE(requested.size(), 1 + retries);
        else
            QVERIFY(requested.size() > 2);
        expectStoredMatchesFile();
        QVERIFY(fileBytes(path()) == generatedMedia(size).left(stored("totalBytesLoaded")));
        if (completes)
            QCOMPARE(stored("totalBytesLoaded"), size);
        if (completes)
            return;
        // The tap after the failure resumes the download to its end.
        QVERIFY(run.engine->isPaused);
        m_service->clearFaults();
        run.failed->clear();
        run.engine->ResumeDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.completed->size(), 1);
        QVERIFY(fileBytes(path()) == generatedMedia(size));
    }

    // A pause (a tap, a logout, a delete or the app's exit) while the engine
    // waits to ask again ends the wait: no request goes out after it.
    void pauseDuringTheWaitCancelsTheRetry()
    {
        const qint64 size = 2000000;
        setMediaFault(QStringLiteral("drop"), QStringLiteral("300000"), QString());
        Run run = engineFor(size);
        run.engine->setReconnectWaits({300});
        auto ownClock = std::make_unique<ManualRetryClock>();
        ManualRetryClock &clock = *ownClock;
        run.engine->setRetryClock(std::move(ownClock));
        QSignalSpy requested(run.engine.get(), &DownloadEngine::requested);
        run.engine->StartDownload();
        QVERIFY(QTest::qWaitFor([&] { return run.engine->isReconnecting(); }, 30000));
        QCOMPARE(clock.waits, QList<int>{300});
        QVERIFY(run.engine->isDownloading && !run.engine->isPaused);
        QCOMPARE(run.failed->size(), 0);
        expectStoredMatchesFile();
        run.engine->DoPauseDownload();
        QVERIFY(run.engine->isPaused && !run.engine->isReconnecting());
        const qint64 kept = stored("totalBytesLoaded");
        // Once the wait's time has passed, nothing was asked again.
        clock.elapse();
        QCOMPARE(requested.size(), 1);
        QCOMPARE(run.failed->size() + run.completed->size(), 0);
        QCOMPARE(stored("totalBytesLoaded"), kept);
        expectStoredMatchesFile();
    }

    void droppedConnectionKeepsBytesAndResumes()
    {
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drop"), QStringLiteral("120"));
        Run run = engineFor(900);
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 1);
        QVERIFY(run.engine->isPaused);
        // 120 bytes never reach the write threshold, so they are on disk only because the failure
        // wrote the buffer out. The size 900 was learned from the answer, as the row began with 0.
        QCOMPARE(QFileInfo(path()).size(), qint64(120));
        QCOMPARE(stored("totalBytesLoaded"), qint64(120));
        QCOMPARE(stored("fileSize"), qint64(900));

        m_service->clearFaults();
        // The first engine still exists at this point. It must have given up the file when it
        // failed, or this one would end with FileInUse.
        Run resumed = engineFor(900);
        resumed.engine->ResumeDownload();
        QVERIFY(waitForEnd(resumed));
        QCOMPARE(resumed.completed->size(), 1);
        QVERIFY(fileBytes(path()) == generatedMedia(900));
    }

    // More downloads than a host's connections: the ones waiting for a
    // connection are failed by Qt, unsent, when a running one breaks off. They
    // are asked again and keep downloading; only the broken one fails.
    void aBreakElsewhereLeavesWaitingDownloadsRunning()
    {
        m_service->setFault(QStringLiteral("media/gen-1"), QStringLiteral("hang"));
        m_service->setFault(QStringLiteral("media/gen-2"), QStringLiteral("drop"), QStringLiteral("1000"));
        // The break comes once every request has been handed to Qt.
        m_service->setFault(QStringLiteral("media/gen-2"), QStringLiteral("delay"), QStringLiteral("1000"));
        std::vector<std::unique_ptr<DownloadEngine>> engines;
        std::vector<std::unique_ptr<QSignalSpy>> requests;
        for (int n = 0; n < 8; ++n) {
            auto engine = std::make_unique<DownloadEngine>(m_network);
            engine->setSource(QUrl(url(n == 0 ? 2000000 : 1000000 + n)),
                              m_env->file(QStringLiteral("movie-%1.mp4").arg(n)));
            requests.push_back(std::make_unique<QSignalSpy>(engine.get(), &DownloadEngine::requested));
            engine->StartDownload();
            engines.push_back(std::move(engine));
        }
        DownloadEngine &broken = *engines.front();
        QVERIFY(QTest::qWaitFor([&] { return broken.isPaused; }, 30000));
        QCOMPARE(broken.failure(), DownloadEngine::Failure::Connection);
        // The two that waited for a connection are sent again.
        const auto sent = [&] {
            qsizetype total = 0;
            for (const auto &spy : requests)
                total += spy->size();
            return total;
        };
        QTRY_COMPARE_WITH_TIMEOUT(sent(), qsizetype(10), 30000);
        for (int n = 1; n < 8; ++n)
            QVERIFY2(engines[n]->isDownloading && !engines[n]->isPaused, qPrintable(QString::number(n)));
    }
    void pauseWritesWhatIsBuffered()
    {
        const qint64 size = 40000000;
        // At full speed a loaded machine may hand over the bytes in pieces
        // each past the flush threshold, so that nothing ever stays buffered
        // between two looks. At a tenth of a megabyte each 100 ms some bytes
        // are written and some are buffered for most of the transfer.
        setMediaFault(QStringLiteral("drip"), QStringLiteral("1000000"), QString());
        Run run = engineFor(size);
        run.engine->StartDownload();
        QVERIFY(QTest::qWaitFor([&] {
            QCoreApplication::processEvents();
            return run.engine->bufferedBytes() > 0 && run.engine->totalBytesLoaded > 0;
        }, 30000));
        const qint64 buffered = run.engine->bufferedBytes();
        QVERIFY(buffered <= DownloadEngine::flushThreshold);
        const qint64 before = run.engine->totalBytesLoaded;
        run.engine->DoPauseDownload();
        QVERIFY(run.engine->isPaused);
        QCOMPARE(run.engine->totalBytesLoaded, before + buffered);
        expectStoredMatchesFile();
        QCOMPARE(run.completed->size() + run.failed->size(), 0);

        m_service->clearFaults();
        Run resumed = engineFor(size);
        resumed.engine->ResumeDownload();
        QVERIFY(waitForEnd(resumed));
        QCOMPARE(resumed.completed->size(), 1);
        QVERIFY(fileBytes(path()) == generatedMedia(size));
    }

    void serverIgnoringTheRangeRestartsFromZero()
    {
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drop"), QStringLiteral("700000"));
        Run run = engineFor(2000000);
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        // With nothing written the resume would send no range, and the server would have nothing
        // to ignore.
        QVERIFY(stored("totalBytesLoaded") > 0);
        m_service->clearFaults();
        // The answer now holds the file from byte 0. Adding it to the kept part would give a file
        // that is too long, so the engine has to drop that part and its count first.
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("ignore-range"));
        Run resumed = engineFor(2000000);
        resumed.engine->ResumeDownload();
        QVERIFY(waitForEnd(resumed));
        QCOMPARE(resumed.completed->size(), 1);
        QVERIFY(fileBytes(path()) == generatedMedia(2000000));
        expectStoredMatchesFile();
    }

    // After a crash the file may hold bytes the row never counted, or fewer
    // than it counts; the resume makes them agree first.
    void resumeReconcilesFileAndRow_data()
    {
        // The rows differ in which side is ahead. A file of 50 bytes with a count of 120 would get
        // a 70-byte gap if the resume trusted the row. With 900 of 900 there is nothing left to
        // fetch, yet completed must still be emitted.
        QTest::addColumn<QByteArray>("onDisk");
        QTest::addColumn<qint64>("storedCount");
        const QByteArray media = generatedMedia(900);
        QTest::newRow("uncounted tail") << media.left(120) + QByteArray(300, 'x') << qint64(120);
        QTest::newRow("file shorter than its count") << media.left(50) << qint64(120);
        QTest::newRow("file gone") << QByteArray() << qint64(120);
        QTest::newRow("count beyond the size") << media.left(120) << qint64(5000);
        QTest::newRow("all written, completion missing") << media << qint64(900);
    }
    void resumeReconcilesFileAndRow()
    {
        QFETCH(QByteArray, onDisk);
        QFETCH(qint64, storedCount);
        QFile file(path());
        // Opening for writing creates the file, so the "file gone" row really tests an empty one.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(onDisk);
        file.close();
        storeRow(storedCount, 900);
        Run run = engineFor(900);
        run.engine->ResumeDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.completed->size(), 1);
        QVERIFY(fileBytes(path()) == generatedMedia(900));
    }

    // The stored size is not the server's any more (the file was replaced):
    // at most one failed attempt, then the new file arrives whole.
    void serverFileChangedSize_data()
    {
        QTest::addColumn<qint64>("storedCount");
        QTest::addColumn<qint64>("storedSize");
        QTest::newRow("part of a shorter file written") << qint64(120) << qint64(500);
        QTest::newRow("nothing written yet") << qint64(0) << qint64(500);
        QTest::newRow("part of a longer file written") << qint64(120) << qint64(5000);
    }
    void serverFileChangedSize()
    {
        QFETCH(qint64, storedCount);
        QFETCH(qint64, storedSize);
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(generatedMedia(900).left(storedCount));
        file.close();
        storeRow(storedCount, storedSize);
        // The first attempt may fail, but it must leave the row and the file in agreement and the
        // stored size corrected to 900, so that the second has what it needs. If both fail, the
        // comparison after the loop catches it.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Run run = engineFor(900);
            run.engine->ResumeDownload();
            QVERIFY(waitForEnd(run));
            expectStoredMatchesFile();
            if (run.completed->size() == 1)
                break;
            QCOMPARE(stored("fileSize"), qint64(900));
        }
        QVERIFY(fileBytes(path()) == generatedMedia(900));
        QCOMPARE(stored("totalBytesLoaded"), qint64(900));
    }

    // A file that cannot be opened for writing (here a link to /dev/full,
    // which cannot seek) fails before any request; the real full disk, where
    // a write fails after bytes arrived, is in tst_kill.
    void fileThatCannotBeOpenedIsAFailure()
    {
        // The link takes the place of the media file, so the engine meets it when it opens its
        // target. The cause must then be Storage, not Connection or Server.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), path()));
        Run run = engineFor(1500000);
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.completed->size(), 0);
        QCOMPARE(run.failed->size(), 1);
        QVERIFY(run.engine->isPaused);
        QVERIFY(!run.engine->isComplete);
        QCOMPARE(stored("totalBytesLoaded"), qint64(0));
        QCOMPARE(run.engine->failure(), DownloadEngine::Failure::Storage);
    }

    void httpErrorIsAFailure()
    {
        Run run = engineFor(900);
        // Replaces the source engineFor has set, before anything is requested. The error body must
        // not land in the file, which may be empty or absent: both count as size 0.
        run.engine->setSource(QUrl(m_service->base() + QStringLiteral("media/no-such-file.bin")), path());
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 1);
        QCOMPARE(QFileInfo(path()).size(), qint64(0));
    }

    // A server error from the first byte or on a resume fails the download
    // once: the reply is let go without being failed a second time (Qt warns
    // when that happens).
    void serverErrorFailsTheReplyOnce_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("writtenBefore");
        QTest::newRow("500, fresh") << "500" << qint64(0);
        QTest::newRow("503, resumed") << "503" << qint64(700000);
        QTest::newRow("404, fresh") << "404" << qint64(0);
    }
    void serverErrorFailsTheReplyOnce()
    {
        QFETCH(QString, status);
        QFETCH(qint64, writtenBefore);
        const qint64 size = 2000000;
        if (writtenBefore > 0)
            QVERIFY((writtenBefore = downloadPart(size, writtenBefore)) > 0);
        // Set before the download starts, since it acts on warnings that come after it. It stays
        // in force through the short wait below, where a second failing of the reply would show
        // up.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Internal problem")));
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("http-status"), status);
        Run run = engineFor(size);
        writtenBefore > 0 ? run.engine->ResumeDownload() : run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 1);
        QCOMPARE(run.engine->failure(), DownloadEngine::Failure::Server);
        // The replies' own late reports arrive after the failure: a bounded
        // "nothing stored within 200 ms", as no later event of the engine
        // follows them.
        QTest::qWait(200);
        QCOMPARE(stored("totalBytesLoaded"), writtenBefore);
        expectStoredMatchesFile();
    }

    // Why a download failed decides what the user is told: a server that
    // answered without the file is not a lost connection, and a connection
    // that broke, stalled or was never made is not a server fault. (HTTP
    // error statuses: serverErrorFailsTheReplyOnce.)
    void failureCauseFollowsWhatHappened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("writtenBefore");
        QTest::addColumn<int>("cause");
        const int server = int(DownloadEngine::Failure::Server);
        const int connection = int(DownloadEngine::Failure::Connection);
        const int stalled = int(DownloadEngine::Failure::Stalled);
        QTest::newRow("error page") << "error-page" << "" << qint64(0) << server;
        QTest::newRow("error page to a resume") << "error-page" << "" << qint64(700000) << server;
        QTest::newRow("connection dropped") << "drop" << "100000" << qint64(0) << connection;
        QTest::newRow("stalled") << "stall" << "100000" << qint64(0) << stalled;
        QTest::newRow("stalled in a resume") << "stall" << "100000" << qint64(700000) << stalled;
        QTest::newRow("no answer") << "hang" << "" << qint64(0) << connection;
        QTest::newRow("connection refused") << "" << "" << qint64(0) << connection;
    }
    void failureCauseFollowsWhatHappened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(qint64, writtenBefore);
        QFETCH(int, cause);
        const qint64 size = 2000000;
        if (writtenBefore > 0)
            QVERIFY((writtenBefore = downloadPart(size, writtenBefore)) > 0);
        if (!kind.isEmpty())
            m_service->setFault(QStringLiteral("media/"), kind, value);
        Run run = engineFor(size);
        run.engine->setStallTimeout(1000);
        if (kind.isEmpty()) {
            // A port that was listening a moment ago and is closed now.
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            const quint16 port = closed.serverPort();
            closed.close();
            run.engine->setSource(QUrl(QStringLiteral("http://127.0.0.1:%1/media/gen-%2.bin").arg(port).arg(size)),
                                  path());
        }
        writtenBefore > 0 ? run.engine->ResumeDownload() : run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.failed->size(), 1);
        QCOMPARE(int(run.engine->failure()), cause);
        QVERIFY(run.engine->isPaused);
        expectStoredMatchesFile();
    }

    // On a slow link the progress follows the bytes as they arrive, ahead of
    // the writes; the stored count moves only with writes.
    void progressFollowsTheBytesReceived()
    {
        const qint64 size = 144143;
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drip"), QStringLiteral("60000"));
        Run run = engineFor(size);
        QList<qreal> shown;
        int shownAheadOfTheRow = 0;
        connect(run.engine.get(), &DownloadEngine::progressed, this, [&](qreal fraction) {
            if (fraction > 0 && fraction < 1) {
                shown.append(fraction);
                if (stored("totalBytesLoaded") < qint64(fraction * size))
                    ++shownAheadOfTheRow;
            }
        });
        run.engine->StartDownload();
        QVERIFY(waitForEnd(run));
        QCOMPARE(run.completed->size(), 1);
        QVERIFY2(shown.size() >= 5, qPrintable(QString::number(shown.size())));
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i] > shown[i - 1]);
        QVERIFY2(shownAheadOfTheRow >= 5, qPrintable(QString::number(shownAheadOfTheRow)));
        QCOMPARE(run.engine->fraction(), 1.0);
        QVERIFY(fileBytes(path()) == generatedMedia(size));
    }

    // Media files share a folder with the program's own data, so a name is refused if it leaves
    // that folder or matches such data, including names that add a suffix to the store or the
    // database. "a..b.mp4" passes because two dots matter only as the whole name, and "banner.PNG"
    // shows that the case of the ending makes no difference.
    void fileNamesMustBePlain_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "zarnel-5-77.mp4" << true;
        QTest::newRow("dots inside") << "a..b.mp4" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("climbs out") << "../norvi.store" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("subfolder") << "media/x.mp4" << false;
        QTest::newRow("backslash") << "..\\x.mp4" << false;
        QTest::newRow("the settings file") << "norvi.conf" << false;
        QTest::newRow("the store") << "norvi.store" << false;
        QTest::newRow("the store's save file") << "norvi.store.aBc123" << false;
        QTest::newRow("the database") << "norviDB.db" << false;
        QTest::newRow("the database log") << "norviDB.db-wal" << false;
        QTest::newRow("a database kept aside") << "norviDB.db.unusable-20260101" << false;
        QTest::newRow("a cached picture") << "zarnel-5.jpg" << false;
        QTest::newRow("a cached png") << "banner.PNG" << false;
    }
    void fileNamesMustBePlain()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        if (!accepted)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused a media file name")));
        // A refused name gives an empty path, which callers have to check for. An accepted one
        // must lie directly in the data folder, not below it.
        const QString local = DownloadEngine::localFilePath(m_env->dataDir(), name);
        QCOMPARE(!local.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(QFileInfo(local).absolutePath(), QFileInfo(m_env->dataDir()).absoluteFilePath());
    }
};

// Provides main() with a core application and no GUI, which is enough for the event loop and
// network used here. The moc output is included below because the Q_OBJECT class is defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(EngineTest)
#include "tst_engine.moc"
