#include "AppHarness.h"
#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "widgets/ScrollUI.h"

#include <QQmlEngine>
#include <QQuickWindow>

#include "../common/Figures.h"
#include "../common/MovieElements.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

// The content grid of the Thumbs screen (TileGrid) on a shown phone window
// (432 x 768), filled with 40, 400 and 4000 movie tiles whose pictures are in
// the cache, the way DisplayContent fills it (Catalogue::fillGrid, the grid
// sized once, its scroller reset), the sizes taking turns round by round in
// one app; the grid is emptied and the script heap collected, untimed, before
// each. Two figures a turn, both what a user waits for:
// - first frame: from the start of the fill to the swap of the window's next
//   frame, the grid on it;
// - scrolling: the frames of the grid moved 37 units a frame down its first
//   60 frames' worth (about eight rows), each from the move (where the tiles
//   coming near the window are made) to its swap.
// The grid makes a tile's item only near the list's window, so a fill no
// longer builds every tile: it lays out the slots and builds the first
// window's tiles; the figures cover that and the tiles built while scrolling.
// A service answer brings at most 500 list items, so 4000 tiles measure the
// grid itself rather than a page the service could send. A cost that grows
// linearly gives 10 from 400 to 4000 tiles; the last line is the 4000-tile
// grid's first frame over the 400-tile one's.
namespace {

using bench::Spread;
using bench::spread;

constexpr int sizes[] = {40, 400, 4000};
constexpr int pictures = 40;
constexpr int scrollFrames = 60;
constexpr qreal scrollStep = 37;


}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    qputenv("QT_QUICK_BACKEND", "software");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    QGuiApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 5;

    AppHarness harness(deadServerBase());
    for (int i = 0; i < pictures; ++i) {
        bench::writePicture(QDir(harness.dataDir()).filePath(QStringLiteral("grid-%1.jpg").arg(i)), i);
    }
    AppRoot &root = harness.start();
    if (!harness.showWindow(QSize(432, 768))) {
        std::fprintf(stderr, "the window was not shown\n");
        return 0;
    }
    harness.waitForHome();
    QQuickWindow *window = root.window();
    // A first list puts the Thumbs screen and its grid on the display.
    root.catalogue().DisplayContent(*ServiceAnswer::parse(
        "<response><status>SUCCESS</status><caption>Zarnel</caption></response>"));
    ScrollUI *list = root.catalogue().grid(Screen::Thumbs);
    QQuickItem *grid = list ? list->container() : nullptr;
    if (!grid) {
        std::fprintf(stderr, "no grid on the Thumbs screen\n");
        return 0;
    }
    std::map<int, QList<XmlNode>> movies;
    for (size_t i = 0; i < std::size(sizes); ++i)
        movies[sizes[i]] = bench::movieElements(sizes[i], pictures);
    auto fill = [&](int tiles) { bench::fillMovieGrid(root, list, movies[tiles]); };
    // The time from now to the swap of the next frame.
    QElapsedTimer clock;
    auto toNextFrame = [&](qint64 since) {
        bool swapped = false;
        qint64 at = 0;
        auto done = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
            at = clock.nsecsElapsed();
            swapped = true;
        }, Qt::DirectConnection);
        window->update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        QObject::disconnect(done);
        return (at - since) / 1e6;
    };
    clock.start();

    std::map<int, std::vector<double>> firstFrames, scrolling;
    for (int round = 0; round < rounds + 1; ++round) {
        for (int i = 0; i < 3; ++i) {
            const int tiles = sizes[(i + round) % 3];
            root.catalogue().emptyGrid(grid);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The collection that the grid before leaves owing, and the
            // frame of the emptied grid, are not this turn's cost.
            root.engine().collectGarbage();
            toNextFrame(clock.nsecsElapsed());
            const qint64 started = clock.nsecsElapsed();
            fill(tiles);
            const double first = toNextFrame(started);
            std::vector<double> frames;
            for (int f = 1; f <= scrollFrames; ++f) {
                const qint64 moved = clock.nsecsElapsed();
                grid->setY(-f * scrollStep);
                frames.push_back(toNextFrame(moved));
            }
            if (round > 0) {   // the first round warms the components up
                firstFrames[tiles].push_back(first);
                scrolling[tiles].push_back(spread(frames).med);
            }
        }
    }
    std::printf("tiles   first frame ms (min/med/max)   scrolling frame ms, median a turn (min/med/max)\n");
    for (int tiles : sizes) {
        const Spread f = spread(firstFrames[tiles]), s = spread(scrolling[tiles]);
        std::printf("%5d   %8.2f %8.2f %8.2f        %8.3f %8.3f %8.3f\n", tiles, f.min, f.med, f.max, s.min, s.med,
                    s.max);
    }
    const double f400 = spread(firstFrames[400]).med, f4000 = spread(firstFrames[4000]).med;
    const double s400 = spread(scrolling[400]).med, s4000 = spread(scrolling[4000]).med;
    std::printf("first frame growth 40->400: %.2f, 400->4000: %.2f (linear: 10; goal: 4000 within 10x of 400)\n",
                f400 / spread(firstFrames[40]).med, f4000 / f400);
    std::printf("scrolling frame 4000 tiles / 400 tiles: %.2f\n", s4000 / s400);
    std::printf("grid 4000 tiles / 400 tiles: %.2f\n", f4000 / f400);
    return 0;
}
