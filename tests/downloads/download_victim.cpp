// Runs the download engine on the one movie row of a database, slowly, and
// prints each stored count, so that a test can kill it in the middle.
//   norvi_download_victim <database file> <media url> <local file> [largest file]
// With a largest file size, writes past it fail as on a full disk (EFBIG), and
// the process prints how the download ended.
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 && args.size() != 5)
        return 2;
    if (args.size() == 5) {
        // The write that crosses the limit is cut short, the next fails.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t largest = args.at(4).toULongLong();
        const rlimit limit{largest, largest};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 4;
    }
    Database db(args.at(1));
    if (!db.DatabaseConnection())
        return 3;
    const Database::Row row = db.listMovies().value(0);
    const QString key = row.value(QStringLiteral("movie_product_id")).toString();

    QNetworkAccessManager network;
    DownloadEngine engine(network);
    engine.totalBytesLoaded = row.value(QStringLiteral("totalBytesLoaded")).toLongLong();
    engine.fileSize = row.value(QStringLiteral("fileSize")).toLongLong();
    engine.setSource(QUrl(args.at(2)), args.at(3));
    engine.setProgressStore([&](qint64 bytes, qint64 size) {
        db.MovieDownloadPaused(key, bytes, size);
        std::printf("stored %lld\n", static_cast<long long>(bytes));
        std::fflush(stdout);
    });
    QObject::connect(&engine, &DownloadEngine::completed, &app, [&] { app.exit(0); });
    QObject::connect(&engine, &DownloadEngine::failed, &app, [&] {
        std::printf("failed %s\n", engine.failure() == DownloadEngine::Failure::OutOfSpace ? "out of space" : "otherwise");
        std::fflush(stdout);
        app.exit(1);
    });

    // Slow the reading down, so the download is still running when the kill comes.
    QTimer brake;
    QObject::connect(&brake, &QTimer::timeout, [] { QThread::msleep(40); });
    brake.start(1);

    engine.ResumeDownload();
    return app.exec();
}
