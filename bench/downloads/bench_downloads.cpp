// Throughput of one 256 MB download from the development service through the
// download engine (progress stored in a real database row), beside curl
// fetching the same URL to a file in the same run; the peak memory that the
// download adds to the process, and the database writes per megabyte.
// The last line is the throughput ratio engine / curl (goal: at least 0.9).
#include "DevService.h"
#include "TestEnv.h"
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <cstdio>

namespace {

constexpr qint64 mediaSize = 256LL * 1024 * 1024;
constexpr int rounds = 3;

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Lets the peak resident size start again from the current one.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

struct EngineRun
{
    double seconds = 0;
    qint64 peakAddedKb = 0;
    int stores = 0;
    bool complete = false;
};

EngineRun runEngine(QNetworkAccessManager &network, const QString &url, TestEnv &env)
{
    const QString file = env.file(QStringLiteral("engine.bin"));
    QFile::remove(file);
    Database db(env.file(QStringLiteral("norviDB.db")));
    db.DatabaseConnection();
    db.CreateDownloadMoviesTable();
    db.DeleteExpiredMovie(QStringLiteral("1"));
    db.insertMovie({{QStringLiteral("movie_product_id"), QStringLiteral("1")}});

    DownloadEngine engine(network);
    engine.setSource(QUrl(url), file);
    engine.setProgressStore([&](qint64 bytes, qint64 size) { db.MovieDownloadPaused(QStringLiteral("1"), bytes, size); });
    QEventLoop loop;
    EngineRun run;
    QObject::connect(&engine, &DownloadEngine::completed, &loop, [&] { run.complete = true; loop.quit(); });
    QObject::connect(&engine, &DownloadEngine::failed, &loop, &QEventLoop::quit);

    const qint64 idleKb = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    engine.StartDownload();
    loop.exec();
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakAddedKb = statusKb("VmHWM:") - idleKb;
    run.stores = engine.progressStores();
    run.complete = run.complete && QFileInfo(file).size() == mediaSize;
    return run;
}

double runCurl(const QString &url, TestEnv &env)
{
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), env.file(QStringLiteral("curl.bin")), url});
    curl.waitForFinished(600000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    return curl.exitCode() == 0 && QFileInfo(env.file(QStringLiteral("curl.bin"))).size() == mediaSize ? seconds : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DevService service;
    if (!service.isRunning()) {
        std::printf("the development service did not start\n");
        return 1;
    }
    TestEnv env;
    QNetworkAccessManager network;
    const QString url = service.base() + QStringLiteral("media/gen-%1.bin").arg(mediaSize);
    const double megabytes = mediaSize / 1e6;

    double bestEngine = 1e9;
    double bestCurl = 1e9;
    EngineRun last;
    for (int round = 0; round < rounds; ++round) {
        const EngineRun run = runEngine(network, url, env);
        const double curlSeconds = runCurl(url, env);
        if (!run.complete || curlSeconds < 0) {
            std::printf("a download did not complete (engine %d, curl %.2f s)\n", run.complete, curlSeconds);
            return 1;
        }
        std::printf("round %d: engine %.1f MB/s, curl %.1f MB/s, peak RSS added %.1f MB\n", round + 1,
                    megabytes / run.seconds, megabytes / curlSeconds, run.peakAddedKb / 1024.0);
        bestEngine = qMin(bestEngine, run.seconds);
        bestCurl = qMin(bestCurl, curlSeconds);
        if (round == 0 || run.peakAddedKb > last.peakAddedKb)
            last = run;
    }
    std::printf("engine best: %.1f MB/s; curl best: %.1f MB/s\n", megabytes / bestEngine, megabytes / bestCurl);
    std::printf("peak RSS added by the download (worst round): %.1f MB (goal: under 8 MB)\n", last.peakAddedKb / 1024.0);
    std::printf("database writes per MB: %.2f\n", last.stores / megabytes);
    std::printf("throughput ratio engine/curl: %.3f\n", bestCurl / bestEngine);
    return 0;
}
