#include "AppHarness.h"
#include "api/ServiceAnswer.h"
#include "core/Scaling.h"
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
//   open     showing the box the first time after start-up (its tile items
//            are made then)
//   build open  one rebuild while the box is shown
//   resize   one turn of the phone (portrait to landscape or back) with the
//            box open
//   memory   resident size with the box built and hidden, less that of an
//            empty box, per row (every row off screen); and with the box
//            open, the growth from 100 to 1000 rows per added row (both
//            sizes fill the window, so the added rows are all off screen)
//   purchase a home answer bringing one new purchased movie
// A cost that grows linearly gives 10.0 from 100 to 1000 rows. The last line
// is the build growth from 100 to 1000 rows over the linear 10.
namespace {

using bench::Spread;
using bench::residentKiB;
using bench::settle;
using bench::spread;

constexpr int sizes[] = {0, 10, 100, 1000};

struct Figures
{
    double buildMs = 0;
    double resizeMs = 0;
    double rssKiB = 0;
    double purchaseMs = 0;
    double openMs = 0;
    double buildOpenMs = 0;
    double rssOpenKiB = 0;
};
constexpr int figureCount = 7;

// A storage directory as a user with rows finished movies leaves it.
void prepare(const QString &dir, int rows)
{
    Database db(QDir(dir).filePath(QStringLiteral("norviDB.db")));
    db.DatabaseConnection();
    db.createDownloadTables();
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
    settle(300);
    // The start sequence built the box once; later rebuilds would leave freed
    // tiles in the allocator's pools.
    const long rss = residentKiB();
    std::vector<double> builds, buildsOpen, resizes;
    QElapsedTimer clock;
    const auto rebuild = [&](std::vector<double> &times) {
        for (int i = 0; i < 3; ++i) {
            clock.start();
            root.downloads().RefreshDownloadBox();
            times.push_back(clock.nsecsElapsed() / 1e6);
            // The tiles it replaced go, and the collection they leave owing
            // is not the next build's cost.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            root.engine().collectGarbage();
        }
    };
    rebuild(builds);
    clock.start();
    root.downloads().ShowDownloadBox();
    const double open = clock.nsecsElapsed() / 1e6;
    // The pictures of the tiles shown are decoded on a worker.
    settle(300);
    const long rssOpen = residentKiB();
    rebuild(buildsOpen);
    // The phone turned between portrait and landscape: the window's height
    // in layout units goes from 1365 to 432 and back, so the box lays out
    // anew and makes or lets go the items of the rows that come near or
    // leave its window (two sizes of one aspect would lay out nothing).
    const QSize displays[] = {QSize(1280, 720), QSize(720, 1280)};
    for (int i = 0; i < 10; ++i) {
        clock.start();
        root.scaling().onResize(displays[i % 2]);
        QCoreApplication::sendPostedEvents();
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
    std::printf("%.3f %.3f %ld %.3f %.3f %.3f %ld\n", spread(builds).med, spread(resizes).med, rss, purchase, open,
                spread(buildsOpen).med, rssOpen);
    return 0;
}

Figures measure(const QString &program, const QString &dir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, {QStringLiteral("--child"), dir});
    p.waitForFinished(300000);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (parts.size() != figureCount)
        return {};
    return {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble(),
            parts[4].toDouble(), parts[5].toDouble(), parts[6].toDouble()};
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
    std::map<int, std::vector<double>> build, resize, rss, purchase, open, buildOpen, rssOpen;
    for (int round = 0; round < rounds; ++round) {
        // Turn by turn, starting at a different size each round.
        for (int i = 0; i < 4; ++i) {
            const int rows = sizes[(i + round) % 4];
            const Figures f = measure(QCoreApplication::applicationFilePath(), dirs[rows]);
            build[rows].push_back(f.buildMs);
            resize[rows].push_back(f.resizeMs);
            rss[rows].push_back(f.rssKiB);
            purchase[rows].push_back(f.purchaseMs);
            open[rows].push_back(f.openMs);
            buildOpen[rows].push_back(f.buildOpenMs);
            rssOpen[rows].push_back(f.rssOpenKiB);
        }
    }
    std::printf("rows   build ms (min/med/max)     resize ms (min/med/max)    KiB/row  one purchase ms (med)"
                "  open ms (med)  build open ms (med)\n");
    const double emptyRss = spread(rss[0]).med;
    for (int rows : {10, 100, 1000}) {
        const Spread b = spread(build[rows]), r = spread(resize[rows]);
        std::printf("%5d  %7.2f %7.2f %7.2f    %7.3f %7.3f %7.3f    %7.1f  %7.2f                %7.2f        %7.2f\n",
                    rows, b.min, b.med, b.max, r.min, r.med, r.max, (spread(rss[rows]).med - emptyRss) / rows,
                    spread(purchase[rows]).med, spread(open[rows]).med, spread(buildOpen[rows]).med);
    }
    const double b10 = spread(build[10]).med, b100 = spread(build[100]).med, b1000 = spread(build[1000]).med;
    const double r10 = spread(resize[10]).med, r100 = spread(resize[100]).med, r1000 = spread(resize[1000]).med;
    const double hiddenRow = (spread(rss[1000]).med - emptyRss) / 1000;
    const double openRow = (spread(rssOpen[1000]).med - spread(rssOpen[100]).med) / 900;
    std::printf("build growth 10->100: %.1f, 100->1000: %.1f (linear: 10)\n", b100 / b10, b1000 / b100);
    std::printf("resize growth 10->100: %.1f, 100->1000: %.1f (linear: 10 or less)\n", r100 / r10, r1000 / r100);
    std::printf("build open growth 100->1000: %.1f; open growth 100->1000: %.1f\n",
                spread(buildOpen[1000]).med / spread(buildOpen[100]).med, spread(open[1000]).med / spread(open[100]).med);
    std::printf("KiB per off-screen row: %.1f with the box hidden, %.1f with it open (100 -> 1000 rows)\n", hiddenRow,
                openRow);
    std::printf("goals: 1000 rows build %.0f ms (< 300), build open %.0f ms (< 300), resize %.2f ms (< 20), "
                "%.1f KiB per off-screen row (< 20)\n",
                b1000, spread(buildOpen[1000]).med, r1000, std::max(hiddenRow, openRow));
    std::printf("box build growth 100->1000 / linear: %.2f\n", b1000 / b100 / 10);
    return 0;
}
