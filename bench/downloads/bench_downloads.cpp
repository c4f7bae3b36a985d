// Throughput of one 256 MiB download through the download engine (progress
// stored in a real database row) beside curl writing a fresh file, and beside
// the durable floor: curl followed by one sync of its file. Two sources: nginx
// serving a file on loopback (a fast content server) and the development
// service generating the file. Rounds are interleaved, their order turning,
// and min / median / max are printed. The engine runs in this process on a
// network manager already warm; the app runs as a user sees it, a whole
// norvi process started with the unfinished movie in its database, timed from
// its start until its row reads complete, beside curl's whole process and one
// sync. Also: the development service against nginx for the same 256 MiB
// range, the peak memory a download adds and the database writes per
// megabyte. The last line is the app's ratio against the durable floor on
// nginx in time (the app's seconds over curl's and the sync's). Noise never fails it.
#include "AppProcess.h"
#include "DevService.h"
#include "TestEnv.h"
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// The exact byte count a run must produce: each run below compares its file with it, so a
// truncated download or an error page counts as a failure, not as a fast run. The rates divide by
// 1e6, so 256 MiB counts as 268.4 MB in them.
constexpr qint64 mediaSize = 256LL * 1024 * 1024;
constexpr int rounds = 5;

// Finds one line of the kernel's status text and returns its number. The field name must include
// the colon: for "VmRSS:" and the line "VmRSS:   40960 kB", the name is cut off, the rest trimmed
// and split at spaces, and 40960 is returned. A file that cannot be opened or a field that is not
// there gives -1.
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
    // The kernel takes a 5 written here as a request to reset VmHWM. Without it the high-water
    // mark of an earlier round would still stand and hide what the current download adds.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// nginx serving one folder on a free loopback port, for as long as it lives.
class Nginx
{
public:
    // Each step that fails returns early and leaves m_running false, so the caller has to ask
    // isRunning() before using base().
    explicit Nginx(const QString &root)
    {
        // Debian installs nginx in /usr/sbin, which is often not on an ordinary user's PATH, so
        // that path is tried before the search.
        const QString nginx = QFile::exists(QStringLiteral("/usr/sbin/nginx"))
                                  ? QStringLiteral("/usr/sbin/nginx")
                                  : QStandardPaths::findExecutable(QStringLiteral("nginx"));
        if (nginx.isEmpty())
            return;
        {
            // Listening on port 0 makes the kernel choose a free port. The probe lives only in
            // this block: it has to be closed before nginx can bind the same port.
            QTcpServer probe;
            if (!probe.listen(QHostAddress::LocalHost, 0))
                return;
            m_port = probe.serverPort();
        }
        const QString prefix = m_dir.path();
        // With daemon and master process off, nginx stays the very process that m_process started,
        // so the destructor's terminate() reaches it. The log, pid and temp paths all point into
        // the temporary folder, so no system directory has to be writable.
        const QString config = QStringLiteral(
            "daemon off;\nmaster_process off;\nworker_processes 1;\n"
            "error_log %1/error.log;\npid %1/nginx.pid;\n"
            "events { worker_connections 64; }\n"
            "http { access_log off; sendfile on; default_type application/octet-stream;\n"
            "  client_body_temp_path %1; proxy_temp_path %1;\n"
            "  fastcgi_temp_path %1; uwsgi_temp_path %1; scgi_temp_path %1;\n"
            "  server { listen 127.0.0.1:%2; root %3; } }\n")
            .arg(prefix).arg(m_port).arg(root);
        QFile file(prefix + QStringLiteral("/nginx.conf"));
        if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
            return;
        // Closing flushes the configuration to the file before nginx reads it.
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // The -e option names the error log for the time before the configuration is read, when
        // nginx would otherwise open its built-in default path.
        m_process.start(nginx, {QStringLiteral("-p"), prefix, QStringLiteral("-c"), file.fileName(),
                                QStringLiteral("-e"), prefix + QStringLiteral("/error.log")});
        if (!m_process.waitForStarted(5000))
            return;
        // A started process is not yet a listening one, so a connection is tried about every 50 ms
        // until one succeeds or 10 seconds are over. Only a successful connection sets m_running.
        for (QDeadlineTimer deadline(10000); !deadline.hasExpired(); QThread::msleep(50)) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(200)) {
                m_running = true;
                return;
            }
        }
    }
    // Asks nginx to end first and kills it if it is still there after 3 seconds. The last wait
    // collects the process before its QProcess is destroyed.
    ~Nginx()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    bool isRunning() const { return m_running; }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port); }

private:
    // Declared before m_process so that it is destroyed after it: the folder holding the
    // configuration and logs outlives the process using it.
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_running = false;
};

// The development service's "gen-N.bin" bytes, written to a file for nginx.
bool writeGeneratedFile(const QString &path, const QString &serviceUrl)
{
    QProcess curl;
    curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), path, serviceUrl});
    // curl without -f exits with 0 even on an HTTP error page, so the size is compared as well.
    return curl.waitForFinished(600000) && curl.exitCode() == 0 && QFileInfo(path).size() == mediaSize;
}

// The outcome of one engine download. A negative time marks a run that did not complete, which
// Series::add counts as a failure.
struct EngineRun
{
    double seconds = -1;
    qint64 peakAddedKb = 0;
    int stores = 0;
};

EngineRun runEngine(QNetworkAccessManager &network, const QString &url, TestEnv &env)
{
    // The target is removed and the database row prepared before the clock starts, so the time
    // covers the download and its progress stores but not this setup.
    const QString file = env.file(QStringLiteral("engine.bin"));
    QFile::remove(file);
    Database db(env.file(QStringLiteral("norviDB.db")));
    db.DatabaseConnection();
    db.CreateDownloadMoviesTable();
    db.DeleteExpiredMovie(QStringLiteral("1"));
    db.insertMovie({{QStringLiteral("movie_product_id"), QStringLiteral("1")}});

    DownloadEngine engine(network);
    engine.setSource(QUrl(url), file);
    // The callback holds a reference to db. As db is declared before the engine, it is still there
    // while the engine is being destroyed.
    engine.setProgressStore([&](qint64 bytes, qint64 size) { db.MovieDownloadPaused(QStringLiteral("1"), bytes, size); });
    QEventLoop loop;
    bool complete = false;
    // Both outcomes leave the event loop, but only completion sets the flag, so a failed download
    // ends the wait and keeps its time at -1.
    QObject::connect(&engine, &DownloadEngine::completed, &loop, [&] { complete = true; loop.quit(); });
    QObject::connect(&engine, &DownloadEngine::failed, &loop, &QEventLoop::quit);

    // The current size is the baseline for the peak read after the run: 40,000 kB here and a later
    // VmHWM of 46,000 kB give 6,000 kB added.
    const qint64 idleKb = statusKb("VmRSS:");
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    engine.StartDownload();
    loop.exec();
    EngineRun run;
    if (complete && QFileInfo(file).size() == mediaSize)
        run.seconds = clock.nsecsElapsed() / 1e9;
    run.peakAddedKb = statusKb("VmHWM:") - idleKb;
    run.stores = engine.progressStores();
    QFile::remove(file);
    return run;
}

// Whether the movie row of the app's database reads complete, asked as
// another program reads the file, without holding it open in between.
bool rowComplete(const QString &databaseFile)
{
    sqlite3 *db = nullptr;
    bool complete = false;
    if (sqlite3_open_v2(QFile::encodeName(databaseFile).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT isComplete FROM moviedownloads", -1, &query, nullptr) == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW)
            complete = sqlite3_column_int(query, 0) == 1;
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return complete;
}

// The norvi app started as a user starts it, its database holding one movie
// not yet downloaded (no account's, so the logged-out app shows and fetches
// it): the seconds from the process's start until the row reads complete.
double runApp(const QString &url, const QString &serviceBase, TestEnv &env)
{
    const QString dir = env.file(QStringLiteral("app"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString databaseFile = dir + QStringLiteral("/norviDB.db");
    {
        Database db(databaseFile);
        if (!db.DatabaseConnection() || !db.createDownloadTables()
            || !db.insertMovie({{"id", 1}, {"movie_product_id", "11"}, {"title", "Movie 1"}, {"fileName", "movie-1.mp4"},
                                {"downloadUrl", url}, {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5},
                                {"purchaseType", "Buy"}, {"purchase_id", "101"}, {"automatic_download", 1},
                                {"totalBytesLoaded", 0}, {"fileSize", 0}, {"isOldDownload", 0}, {"isComplete", 0}}))
            return -1;
    }
    QProcess app;
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    startAppProcess(app, QStringLiteral(NORVI_APP), serviceBase, dir);
    double seconds = -1;
    if (app.waitForStarted(15000)) {
        for (QDeadlineTimer deadline(300000); !deadline.hasExpired() && app.state() == QProcess::Running;
             QThread::msleep(2)) {
            if (rowComplete(databaseFile)) {
                seconds = clock.nsecsElapsed() / 1e9;
                break;
            }
        }
    }
    app.kill();
    app.waitForFinished(15000);
    if (QFileInfo(dir + QStringLiteral("/movie-1.mp4")).size() != mediaSize)
        seconds = -1;
    QDir(dir).removeRecursively();
    return seconds;
}

// curl writing a file that did not exist before; with sync, the time until
// its bytes are on disk as well. A range (from 0) when asked.
double runCurl(const QString &url, TestEnv &env, bool sync, bool range = false)
{
    const QString file = env.file(QStringLiteral("curl.bin"));
    QFile::remove(file);
    QStringList arguments{QStringLiteral("-s"), QStringLiteral("-o"), file, url};
    // The range "0-" runs from the first byte to the end, so the whole file still arrives and the
    // same size check applies, while the server has to take its range path.
    if (range)
        arguments = QStringList{QStringLiteral("-r"), QStringLiteral("0-")} + arguments;
    QProcess curl;
    QElapsedTimer clock;
    clock.start();
    curl.start(QStringLiteral("curl"), arguments);
    curl.waitForFinished(600000);
    bool ok = curl.exitCode() == 0 && QFileInfo(file).size() == mediaSize;
    if (ok && sync) {
        // fdatasync works on the file, not on the writer: a read-only descriptor opened here also
        // flushes the pages that curl left in the cache. The clock is still running, so the flush
        // is part of the measured time.
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        ok = fd >= 0 && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    // Read before the file is removed, so that deleting 256 MiB is not timed.
    const double seconds = clock.nsecsElapsed() / 1e9;
    QFile::remove(file);
    return ok ? seconds : -1;
}

// Times of the complete runs of one contestant. Failed runs are only counted, so they shift
// neither the median nor the extremes.
struct Series
{
    QList<double> seconds;
    int failures = 0;
    void add(double value)
    {
        if (value < 0)
            ++failures;
        else
            seconds.append(value);
    }
    // Sorts a copy and takes the element at size / 2: the third of five, or the upper of the two
    // middle ones when the count is even. Without a complete run it is -1, which ratio() tests
    // for.
    double median() const
    {
        if (seconds.isEmpty())
            return -1;
        QList<double> sorted = seconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    void print(const char *name) const
    {
        if (seconds.isEmpty()) {
            std::printf("  %-22s no complete run\n", name);
            return;
        }
        const double megabytes = mediaSize / 1e6;
        // Speed is the inverse of time, so the longest run gives the minimum rate and the shortest
        // the maximum: 2 s is 268.4 / 2 = 134.2 MB/s.
        const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
        std::printf("  %-22s MB/s min %7.1f  median %7.1f  max %7.1f%s\n", name, megabytes / *high,
                    megabytes / median(), megabytes / *low,
                    failures ? qPrintable(QStringLiteral("  (%1 failed)").arg(failures)) : "");
    }
};

// A ratio of throughputs made from times, hence reference over ours: 1.9 s for the reference and
// 2.0 s for ours give 0.95. It is 0 when either side has no complete run.
double ratio(const Series &ours, const Series &reference)
{
    return ours.median() > 0 && reference.median() > 0 ? reference.median() / ours.median() : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    DevService service;
    if (!service.isRunning()) {
        std::printf("the development service did not start; nothing measured\n");
        return 0;
    }
    TestEnv env;
    QNetworkAccessManager network;
    const QString serviceUrl = service.base() + QStringLiteral("media/gen-%1.bin").arg(mediaSize);
    const QString served = env.file(QStringLiteral("www"));
    QDir().mkpath(served);
    const bool haveFile = writeGeneratedFile(served + QStringLiteral("/media.bin"), serviceUrl);
    Nginx nginx(served);
    const bool haveNginx = haveFile && nginx.isRunning();
    if (!haveNginx)
        std::printf("nginx is not available (Debian package nginx): only the development service is measured\n");
    const QString nginxUrl = nginx.base() + QStringLiteral("media.bin");

    struct Source
    {
        const char *name;
        QString url;
        Series engine, curl, floor, app;
    };
    std::vector<Source> sources;
    if (haveNginx)
        sources.push_back({"nginx", nginxUrl, {}, {}, {}, {}});
    sources.push_back({"development service", serviceUrl, {}, {}, {}, {}});
    Series nginxRange, serviceRange;
    EngineRun worst;

    for (int round = 0; round < rounds; ++round) {
        for (Source &source : sources) {
            // The order turns every round, so no contestant always goes first.
            const std::function<void()> steps[] = {
                [&] {
                    const EngineRun run = runEngine(network, source.url, env);
                    source.engine.add(run.seconds);
                    if (run.peakAddedKb > worst.peakAddedKb)
                        worst = run;
                },
                [&] { source.curl.add(runCurl(source.url, env, false)); },
                [&] { source.floor.add(runCurl(source.url, env, true)); },
                [&] { source.app.add(runApp(source.url, service.base(), env)); },
            };
            for (int i = 0; i < 4; ++i)
                steps[(i + round) % 4]();
        }
        if (haveNginx) {
            const bool nginxFirst = round % 2 == 0;
            (nginxFirst ? nginxRange : serviceRange).add(runCurl(nginxFirst ? nginxUrl : serviceUrl, env, false, true));
            (nginxFirst ? serviceRange : nginxRange).add(runCurl(nginxFirst ? serviceUrl : nginxUrl, env, false, true));
        }
        std::printf("round %d of %d done\n", round + 1, rounds);
        std::fflush(stdout);
    }

    const double megabytes = mediaSize / 1e6;
    for (const Source &source : sources) {
        std::printf("source %s, %d rounds, 256 MiB each:\n", source.name, rounds);
        source.engine.print("engine");
        source.curl.print("curl");
        source.floor.print("curl + one sync");
        source.app.print("norvi app, start to done");
        std::printf("  engine / curl: %.3f; engine / (curl + sync): %.3f; app / (curl + sync): %.3f\n",
                    ratio(source.engine, source.curl), ratio(source.engine, source.floor), ratio(source.app, source.floor));
    }
    if (haveNginx) {
        std::printf("a 256 MiB range fetched by curl:\n");
        nginxRange.print("nginx");
        serviceRange.print("development service");
        std::printf("  development service time / nginx time: %.2f (goal: at most 2)\n", ratio(nginxRange, serviceRange));
    }
    std::printf("peak RSS added by a download (worst round): %.1f MB (goal: under 8 MB)\n", worst.peakAddedKb / 1024.0);
    std::printf("database writes per MB: %.3f\n", worst.stores / megabytes);
    const Source &main = sources.front();
    std::printf("engine in this process / (curl+sync) on %s: %.3f\n", main.name, ratio(main.engine, main.floor));
    const double appRatio = ratio(main.app, main.floor);
    std::printf("time of the norvi app, start to done, / (curl+sync) on %s: %.2f\n", main.name,
                appRatio > 0 ? 1 / appRatio : 0);
    return 0;
}
