#include "AppHarness.h"
#include "api/ServiceAnswer.h"
#include "app/Elements.h"
#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "widgets/ScrollUI.h"

#include <QDomDocument>
#include <QQmlEngine>

#include "../common/Figures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

// The content grid of the Thumbs screen (TileGrid) filled with 40, 400 and
// 4000 movie tiles whose pictures are in the cache, the way DisplayContent
// fills it (Catalogue::fillGrid, then the grid sized once), the sizes taking
// turns round by round in one app; the grid is emptied and the script heap
// collected, untimed, before each.
// A service answer brings at most 500 list items, so 4000 tiles measure the
// grid itself rather than a page the service could send. A cost that grows
// linearly gives 10 from 400 to 4000 tiles; the last line is the 4000-tile
// grid over the 400-tile one.
namespace {

using bench::Spread;
using bench::spread;

constexpr int sizes[] = {40, 400, 4000};
constexpr int pictures = 40;

// Movie elements as a list answer holds them, without the answer's cap.
QList<XmlNode> movieElements(QDomDocument &document, int tiles)
{
    QDomElement list = document.createElement(QStringLiteral("movies"));
    document.appendChild(list);
    QList<XmlNode> movies;
    for (int i = 1; i <= tiles; ++i) {
        QDomElement movie = document.createElement(QStringLiteral("Movie"));
        const std::pair<const char *, QString> fields[] = {
            {"movie_id", QString::number(i)},
            {"movie_title", QStringLiteral("Movie %1").arg(i)},
            {"movie_artwork", QStringLiteral("grid-%1.jpg").arg(i % pictures)}};
        for (const auto &[name, value] : fields) {
            QDomElement field = document.createElement(QString::fromLatin1(name));
            field.appendChild(document.createTextNode(value));
            movie.appendChild(field);
        }
        list.appendChild(movie);
        movies.append(XmlNode(movie));
    }
    return movies;
}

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
    harness.waitForHome();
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
    std::vector<QDomDocument> documents(std::size(sizes));
    for (size_t i = 0; i < std::size(sizes); ++i)
        movies[sizes[i]] = movieElements(documents[i], sizes[i]);
    const QString image = root.addresses.IMAGE;
    Catalogue &catalogue = root.catalogue();
    auto fill = [&](int tiles) {
        catalogue.fillGrid(movies[tiles], {163, 600, 270}, [&](const XmlNode &movie) {
            TileBox *tile = catalogue.movieTile(grid, movie);
            if (tile) {
                tile->url = image;
                tile->w = QStringLiteral("160");
                tile->h = QStringLiteral("240");
            }
            return tile;
        });
        Elements::fitToChildren(grid);
    };

    std::map<int, std::vector<double>> times;
    QElapsedTimer clock;
    for (int round = 0; round < rounds + 1; ++round) {
        for (int i = 0; i < 3; ++i) {
            const int tiles = sizes[(i + round) % 3];
            catalogue.emptyGrid(grid);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // The collection that the grid before leaves owing is not this
            // turn's cost.
            root.engine().collectGarbage();
            clock.start();
            fill(tiles);
            const double ms = clock.nsecsElapsed() / 1e6;
            if (round > 0)   // the first round warms the components up
                times[tiles].push_back(ms);
        }
    }
    std::printf("tiles   grid fill ms (min/med/max)   per tile ms\n");
    for (int tiles : sizes) {
        const Spread s = spread(times[tiles]);
        std::printf("%5d   %8.2f %8.2f %8.2f          %.4f\n", tiles, s.min, s.med, s.max, s.med / tiles);
    }
    const double g400 = spread(times[400]).med, g4000 = spread(times[4000]).med;
    std::printf("growth 40->400: %.1f, 400->4000: %.1f (linear: 10; goal: 4000 within 10x of 400)\n",
                g400 / spread(times[40]).med, g4000 / g400);
    std::printf("grid 4000 tiles / 400 tiles: %.2f\n", g4000 / g400);
    return 0;
}
