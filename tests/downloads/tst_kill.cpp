#include "DevService.h"
#include "MediaPattern.h"
#include "TestEnv.h"
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"

#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// A download killed with SIGKILL in the middle, in a process of its own, and
// finished after a restart: the file ends byte for byte the server's. And a
// download whose writes fail after bytes arrived (a process whose files may
// not grow past a size, as on a full disk): the row never counts more than the
// file holds.
class KillTest : public QObject
{
    Q_OBJECT

    // The one movie row that the victim downloads, not begun.
    static bool seedMovieRow(const QString &dbPath, const QString &url)
    {
        // The connection is local to this helper, so the seeding object is gone before the victim
        // is started on the same path. Both counts begin at 0, so a count above 0 later can only
        // have come from the victim.
        Database db(dbPath);
        return db.DatabaseConnection() && db.CreateDownloadMoviesTable()
               && db.insertMovie({{"movie_product_id", "1"}, {"fileName", "movie.mp4"}, {"downloadUrl", url},
                                  {"totalBytesLoaded", 0}, {"fileSize", 0}});
    }

private slots:
    void sigkillMidDownloadThenRestart_data()
    {
        QTest::addColumn<int>("storesBeforeKill");
        QTest::addColumn<bool>("powerLoss");
        QTest::newRow("after the first store") << 1 << false;
        QTest::newRow("after several stores") << 3 << false;
        // A power loss keeps only what was synced: at least the stored count,
        // here exactly that.
        QTest::newRow("power loss after several stores") << 3 << true;
    }
    void sigkillMidDownloadThenRestart()
    {
        QFETCH(int, storesBeforeKill);
        QFETCH(bool, powerLoss);
        DevService service;
        QVERIFY(service.isRunning());
        TestEnv env;
        // Large enough for the kill to land while bytes are still coming; the check that the
        // stored count is below this size confirms that it did.
        const qint64 size = 48000000;
        const QString url = service.base() + QStringLiteral("media/gen-%1.bin").arg(size);
        const QString media = env.file(QStringLiteral("movie.mp4"));
        const QString dbPath = env.file(QStringLiteral("norviDB.db"));
        QVERIFY(seedMovieRow(dbPath, url));

        QProcess victim;
        victim.start(QStringLiteral(NORVI_DOWNLOAD_VICTIM), {dbPath, url, media});
        QVERIFY(victim.waitForStarted());
        int stores = 0;
        // Several "stored" lines may come in one read, so the count can pass the number asked for.
        // The state check ends the loop if the victim dies early.
        while (stores < storesBeforeKill && victim.state() == QProcess::Running) {
            victim.waitForReadyRead(10000);
            while (victim.canReadLine())
                if (victim.readLine().startsWith("stored "))
                    ++stores;
        }
        // A victim that had already ended would leave no interrupted download to test, so the row
        // fails here.
        QCOMPARE(victim.state(), QProcess::Running);
        // The signal cannot be caught, so the victim gets no chance to flush or store anything
        // more.
        victim.kill();   // SIGKILL
        QVERIFY(victim.waitForFinished());

        Database db(dbPath);
        QVERIFY(db.DatabaseConnection());
        const Database::Row row = db.listMovies().value(0);
        const qint64 storedCount = row.value("totalBytesLoaded").toLongLong();
        QVERIFY(storedCount > 0);
        QVERIFY(storedCount < size);
        // Bytes written after the last store may make the file longer than the count, but it must
        // never be shorter.
        QVERIFY(QFileInfo(media).size() >= storedCount);
        QVERIFY(fileBytes(media).left(storedCount) == generatedMedia(size).left(storedCount));
        // Cutting the file to the count drops the bytes written since the last store, the least
        // that the restart has to cope with.
        if (powerLoss)
            QVERIFY(QFile::resize(media, storedCount));

        QNetworkAccessManager network;
        DownloadEngine engine(network);
        engine.totalBytesLoaded = storedCount;
        engine.fileSize = row.value("fileSize").toLongLong();
        engine.setSource(QUrl(url), media);
        engine.setProgressStore([&](qint64 bytes, qint64 fileSize) { db.MovieDownloadPaused("1", bytes, fileSize); });
        QSignalSpy completed(&engine, &DownloadEngine::completed);
        QSignalSpy failed(&engine, &DownloadEngine::failed);
        engine.ResumeDownload();
        // Waiting for either signal lets a failed download end the wait at once instead of using
        // up the 60 seconds.
        QVERIFY(QTest::qWaitFor([&] { return completed.size() + failed.size() > 0; }, 60000));
        QCOMPARE(completed.size(), 1);
        QVERIFY(fileBytes(media) == generatedMedia(size));
    }

    // On a slow link (2,000 bytes a second, half a megabyte in four minutes)
    // what arrived is written and stored every few seconds, so a kill loses
    // only the last of it; the stored count never runs ahead of the file.
    void slowLinkIsWrittenBeforeTheBufferFills()
    {
        DevService service;
        QVERIFY(service.isRunning());
        TestEnv env;
        const qint64 size = 1000000;
        const QString url = service.base() + QStringLiteral("media/gen-%1.bin").arg(size);
        const QString media = env.file(QStringLiteral("movie.mp4"));
        const QString dbPath = env.file(QStringLiteral("norviDB.db"));
        QVERIFY(seedMovieRow(dbPath, url));
        service.setFault(QStringLiteral("media/"), QStringLiteral("drip"), QStringLiteral("2000"));

        QProcess victim;
        victim.start(QStringLiteral(NORVI_DOWNLOAD_VICTIM), {dbPath, url, media});
        QVERIFY(victim.waitForStarted());
        // Two stores of bytes: far sooner than the buffer could fill.
        int stores = 0;
        QElapsedTimer waited;
        waited.start();
        while (stores < 2 && victim.state() == QProcess::Running && !waited.hasExpired(30000)) {
            victim.waitForReadyRead(1000);
            while (victim.canReadLine()) {
                const QByteArray line = victim.readLine().trimmed();
                if (line.startsWith("stored ") && line.mid(7).toLongLong() > 0)
                    ++stores;
            }
        }
        QCOMPARE(stores, 2);
        QCOMPARE(victim.state(), QProcess::Running);
        victim.kill();   // SIGKILL
        QVERIFY(victim.waitForFinished());

        Database db(dbPath);
        QVERIFY(db.DatabaseConnection());
        const qint64 storedCount = db.listMovies().value(0).value("totalBytesLoaded").toLongLong();
        QVERIFY(storedCount > 0);
        QVERIFY(storedCount < DownloadEngine::flushThreshold);
        QVERIFY(QFileInfo(media).size() >= storedCount);
        QVERIFY(fileBytes(media).left(storedCount) == generatedMedia(size).left(storedCount));
    }

    void writeFailsAfterBytesArrived()
    {
        DevService service;
        QVERIFY(service.isRunning());
        TestEnv env;
        const qint64 size = 8000000;
        const qint64 largestFile = 3000000;
        const QString url = service.base() + QStringLiteral("media/gen-%1.bin").arg(size);
        const QString media = env.file(QStringLiteral("movie.mp4"));
        const QString dbPath = env.file(QStringLiteral("norviDB.db"));
        QVERIFY(seedMovieRow(dbPath, url));
        QProcess victim;
        victim.start(QStringLiteral(NORVI_DOWNLOAD_VICTIM), {dbPath, url, media, QString::number(largestFile)});
        QVERIFY(victim.waitForStarted());
        QVERIFY(victim.waitForFinished(60000));
        const QByteArray output = victim.readAllStandardOutput();
        // The exit code together with the message tells the expected write failure from a crash or
        // another error.
        QCOMPARE(victim.exitCode(), 1);
        QVERIFY2(output.contains("failed out of space"), output.constData());

        Database db(dbPath);
        QVERIFY(db.DatabaseConnection());
        const Database::Row row = db.listMovies().value(0);
        const qint64 storedCount = row.value("totalBytesLoaded").toLongLong();
        QVERIFY(storedCount > 0);
        QVERIFY(storedCount <= largestFile);
        QCOMPARE(row.value("fileSize").toLongLong(), size);
        // Stricter than after a kill: the victim ended by itself, so the file has to be exactly as
        // long as the count. The row's fileSize is still the full 8000000, although at most
        // 3000000 bytes could be kept.
        QCOMPARE(QFileInfo(media).size(), storedCount);
        QVERIFY(fileBytes(media) == generatedMedia(size).left(storedCount));
    }
};

QTEST_GUILESS_MAIN(KillTest)
#include "tst_kill.moc"
