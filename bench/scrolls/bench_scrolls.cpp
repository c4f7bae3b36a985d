#include "AppHarness.h"
#include "api/ServiceAnswer.h"
#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "catalogue/WindowedGrid.h"
#include "core/Elements.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include "../common/Figures.h"
#include "../common/MovieElements.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

// A long scroll to the end on a shown phone window (432 x 768, software
// renderer), each list in a process of its own:
//   box   the downloads box with 5000 finished movies (pictures cached)
//   grid  the Thumbs screen's grid with 4000 movie tiles (pictures cached)
// The list moves 160 units a frame (a fast fling) from its top to its end; each frame is
// timed from the move to the swap. Figures: the resident size the scroll
// added (after the deletions it asked for, before any collection the
// benchmark runs itself), what a full script collection then gives back
// (garbage still owed), and the slowest frame. Goal: each adds under 30 MB,
// no frame over 33 ms. The last line is the larger growth over the 30 MB goal.
namespace {

using bench::Spread;
using bench::residentKiB;
using bench::settle;
using bench::spread;

constexpr int boxRows = 5000;
constexpr int gridTiles = 4000;
constexpr int pictures = 40;
constexpr qreal stepPerFrame = 160;


// Scrolls content in list from its top to its end, one step a frame, inside
// a running event loop as the app's own (items let go on the way are deleted
// by that loop, as in the app; processEvents() outside any loop would keep
// them all to the end); prints "added owed worst".
int scrollToEnd(AppRoot &root, ScrollUI *list, QQuickItem *content)
{
    QQuickWindow *window = root.window();
    settle(500);   // pictures of the first window decoded
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    root.engine().collectGarbage();
    const long before = residentKiB();
    const qreal end = content->height() - list->height();
    double worst = 0;
    qreal y = 0;
    QEventLoop loop;
    QElapsedTimer clock;
    // Each swap ends the frame of one step and starts the next.
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, [&] {
        if (y > 0)
            worst = qMax(worst, clock.nsecsElapsed() / 1e6);
        if (y >= end) {
            loop.quit();
            return;
        }
        QTimer::singleShot(0, &loop, [&] {
            y = qMin(y + stepPerFrame, end);
            clock.start();
            content->setY(-y);
            window->update();
        });
    }, Qt::QueuedConnection);
    window->update();
    loop.exec();
    settle(200);
    const long after = residentKiB();
    root.engine().collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const long collected = residentKiB();
    std::printf("%.1f %.1f %.2f\n", (after - before) / 1024.0, (after - collected) / 1024.0, worst);
    return end > 0 ? 0 : 1;
}

int boxChild(const QString &dir)
{
    AppHarness app(deadServerBase());
    app.config().dataDir = dir;
    AppRoot &root = app.start();
    if (!app.showWindow(QSize(432, 768)))
        return 1;
    root.downloads().ShowDownloadBox();
    auto *list = Elements::find<ScrollUI>(root.downloads().box().item(), QStringLiteral("ScrollUI"));
    QQuickItem *content = list ? list->container() : nullptr;
    return content ? scrollToEnd(root, list, content) : 1;
}

int gridChild()
{
    AppHarness harness(deadServerBase());
    for (int i = 0; i < pictures; ++i)
        bench::writePicture(QDir(harness.dataDir()).filePath(QStringLiteral("grid-%1.jpg").arg(i)), i);
    AppRoot &root = harness.start();
    if (!harness.showWindow(QSize(432, 768)))
        return 1;
    harness.waitForHome();
    root.catalogue().DisplayContent(
        *ServiceAnswer::parse("<response><status>SUCCESS</status><caption>Zarnel</caption></response>"));
    ScrollUI *list = root.catalogue().grid(Screen::Thumbs);
    QQuickItem *grid = list ? list->container() : nullptr;
    if (!grid)
        return 1;
    const QList<XmlNode> movies = bench::movieElements(gridTiles, pictures);
    bench::fillMovieGrid(root, list, movies);
    return scrollToEnd(root, list, grid);
}

struct Scroll
{
    double addedMB = 0, owedMB = 0, worstMs = 0;
};

Scroll measure(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    p.waitForFinished(600000);
    const QList<QByteArray> parts = p.readAllStandardOutput().trimmed().split(' ');
    if (p.exitCode() != 0 || parts.size() != 3)
        return {-1, -1, -1};
    return {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble()};
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--box") == 0)
        return boxChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 2 && qstrcmp(argv[1], "--grid") == 0)
        return gridChild();

    const int rounds = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 3;
    QTemporaryDir dir;
    QProcess::execute(QStringLiteral(BENCH_BOX_PATH),
                      {QStringLiteral("--prepare"), dir.path(), QString::number(boxRows)});
    std::vector<double> added[2], owed[2], worst[2];
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 2; ++i) {
            const int which = (i + round) % 2;
            const Scroll s = measure(which == 0 ? QStringList{QStringLiteral("--box"), dir.path()}
                                                : QStringList{QStringLiteral("--grid")});
            added[which].push_back(s.addedMB);
            owed[which].push_back(s.owedMB);
            worst[which].push_back(s.worstMs);
        }
    }
    const char *names[] = {"box 5000 rows", "grid 4000 tiles"};
    std::printf("list              added MB (min/med/max)    owed to the collector MB (med)  worst frame ms (med/max)\n");
    for (int i = 0; i < 2; ++i) {
        const Spread a = spread(added[i]), w = spread(worst[i]);
        std::printf("%-16s  %7.1f %7.1f %7.1f       %7.1f                         %7.1f %7.1f\n", names[i], a.min,
                    a.med, a.max, spread(owed[i]).med, w.med, w.max);
    }
    std::printf("goals: each adds < 30 MB, no frame over 33 ms\n");
    std::printf("scroll to the end, larger growth / 30 MB: %.2f\n",
                qMax(spread(added[0]).med, spread(added[1]).med) / 30.0);
    return 0;
}
