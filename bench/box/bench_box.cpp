#include "AppHarness.h"
#include "api/ServiceAnswer.h"
#include "app/Scaling.h"
#include "downloads/Downloads.h"

#include "../common/Figures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>

// The downloads box with 10, 100 and 1000 finished movies whose pictures are
// in the cache. Each figure comes from a process of its own, the sizes taking
// turns round by round:
//   build    one rebuild of the box (RefreshDownloadBox), box hidden
//   resize   one display-size change with the box open
//   memory   resident size with the box built, less that of an empty box,
//            per row (all rows off screen: the box is hidden)
//   purchase a home answer bringing one new purchased movie
// A cost that grows linearly gives 10.0 from 100 to 1000 rows. The last line
// is the build growth from 100 to 1000 rows over the linear 10.
namespace {

using bench::Spread;
using bench::spread;

constexpr int sizes[] = {0, 10, 100, 1000};

struct Figures
{
    double buildMs = 0;
    double resizeMs = 0;
    double rssKiB = 0;
    double purchaseMs = 0;
};

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// A storage directory as a user with rows finished movies leaves it.
void prepare(const QString &dir, int rows)
{
    Database db(QDir(dir).filePath(QStringLiteral("norviDB.db")));
    db.DatabaseConnection();
    db.CreateDownloadMoviesTable();
    db.CreateTrailersTable();
    db.CreateTamvorTable();
    const QByteArray media(4096, 'm');
    for (int n = 1; n <= rows; ++n) {
        const QString art = QStringLiteral("art-%1.jpg").arg(n);
        bench::writePicture(QDir(dir).filePath(art), n);
        const QString file = QStringLiteral("movie-%1.mp4").arg(n);
        QFile out(QDir(dir).filePath(file));
        if (out.open(QIODevice::WriteOnly))
            out.write(media);
        db.insertMovie({{"id", n}, {"movie_product_id", QString::number(n)},
                        {"title", QStringLiteral("Movie %1").arg(n)}, {"artwork", art}, {"fileName", file},
                        {"downloadUrl", QStringLiteral("http://127.0.0.1:9/") + file},
                        {"expires", "2099-01-01 00:00:00"}, {"views", 0}, {"max_views", 5},
                        {"purchaseType", "Buy"}, {"purchase_id", "1"}, {"automatic_download", 0},
                        {"totalBytesLoaded", media.size()}, {"fileSize", media.size()}, {"isOldDownload", 1},
                        {"isComplete", 1}});
    }
}

// One measurement in this process: prints "build resize rss".
int child(const QString &dir)
{
    AppHarness app(deadServerBase());
    app.config().dataDir = dir;
    AppRoot &root = app.start();
    // Pictures may still be on their way from the decoder.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The start sequence built the box once; later rebuilds would leave freed
    // tiles in the allocator's pools.
    const long rss = residentKiB();
    std::vector<double> builds, resizes;
    QElapsedTimer clock;
    for (int i = 0; i < 3; ++i) {
        clock.start();
        root.downloads().RefreshDownloadBox();
        builds.push_back(clock.nsecsElapsed() / 1e6);
        // The tiles it replaced go, and the collection they leave owing is
        // not the next build's cost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        root.engine().collectGarbage();
    }
    root.downloads().ShowDownloadBox();
    const QSize displays[] = {QSize(720, 1280), QSize(1080, 1920)};
    for (int i = 0; i < 10; ++i) {
        clock.start();
        root.scaling().onResize(displays[i % 2]);
        resizes.push_back(clock.nsecsElapsed() / 1e6);
    }
    // A home answer that brings one new purchase.
    const auto answer = ServiceAnswer::parse(
        "<answer><movieProducts><movie><Movie><movie_id>9999</movie_id><movie_title>New</movie_title>"
        "<download_filename>new.mp4</download_filename></Movie><MovieProduct><id>9999</id></MovieProduct>"
        "<ActivePurchase><purchase_id>1</purchase_id></ActivePurchase>"
        "<PurchaseType><name>Buy</name></PurchaseType></movie></movieProducts></answer>");
    const qsizetype rowsBefore = root.downloads().box().tiles(DownloadsBox::List::Movies).size();
    clock.start();
    root.downloads().SyncPrevDownloads(answer->childrenNamed(QStringLiteral("movieProducts"), QStringLiteral("movie")));
    const double purchase = clock.nsecsElapsed() / 1e6;
    const bool added = root.downloads().box().tiles(DownloadsBox::List::Movies).size() == rowsBefore + 1;
    // The next process of this size starts from the same rows.
    root.downloads().database().DeleteExpiredMovie(QStringLiteral("9999"));
    if (!added)
        return 1;
    std::printf("%.3f %.3f %ld %.3f\n", spread(builds).med, spread(resizes).med, rss, purchase);
    return 0;
}

Figures measure(const QString &program, const QString &dir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, {QStringLiteral("--child"), dir});
    p.waitForFinished(300000);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != 4)
        return {};
    return {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()};
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]));
    // --prepare DIR ROWS: leaves a storage directory for profiling one child.
    if (argc == 4 && qstrcmp(argv[1], "--prepare") == 0) {
        prepare(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        return 0;
    }

    const int rounds = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 5;
    QTemporaryDir base;
    std::map<int, QString> dirs;
    for (int rows : sizes) {
        dirs[rows] = base.filePath(QString::number(rows));
        QDir().mkpath(dirs[rows]);
        prepare(dirs[rows], rows);
    }
    std::map<int, std::vector<double>> build, resize, rss, purchase;
    for (int round = 0; round < rounds; ++round) {
        // Turn by turn, starting at a different size each round.
        for (int i = 0; i < 4; ++i) {
            const int rows = sizes[(i + round) % 4];
            const Figures f = measure(QCoreApplication::applicationFilePath(), dirs[rows]);
            build[rows].push_back(f.buildMs);
            resize[rows].push_back(f.resizeMs);
            rss[rows].push_back(f.rssKiB);
            purchase[rows].push_back(f.purchaseMs);
        }
    }
    std::printf("rows   build ms (min/med/max)     resize ms (min/med/max)    KiB/row  one purchase ms (med)\n");
    const double emptyRss = spread(rss[0]).med;
    for (int rows : {10, 100, 1000}) {
        const Spread b = spread(build[rows]), r = spread(resize[rows]);
        std::printf("%5d  %7.2f %7.2f %7.2f    %7.3f %7.3f %7.3f    %7.1f  %7.2f\n", rows, b.min, b.med, b.max,
                    r.min, r.med, r.max, (spread(rss[rows]).med - emptyRss) / rows, spread(purchase[rows]).med);
    }
    const double b10 = spread(build[10]).med, b100 = spread(build[100]).med, b1000 = spread(build[1000]).med;
    const double r10 = spread(resize[10]).med, r100 = spread(resize[100]).med, r1000 = spread(resize[1000]).med;
    std::printf("build growth 10->100: %.1f, 100->1000: %.1f (linear: 10)\n", b100 / b10, b1000 / b100);
    std::printf("resize growth 10->100: %.1f, 100->1000: %.1f (linear: 10 or less)\n", r100 / r10, r1000 / r100);
    std::printf("goals: 1000 rows build %.0f ms (< 300), resize %.2f ms (< 20), %.1f KiB per off-screen row (< 20)\n",
                b1000, r1000, (spread(rss[1000]).med - emptyRss) / 1000);
    std::printf("box build growth 100->1000 / linear: %.2f\n", b1000 / b100 / 10);
    return 0;
}
