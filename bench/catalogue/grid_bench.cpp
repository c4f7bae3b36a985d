#include "AppHarness.h"
#include "api/ServiceAnswer.h"
#include "catalogue/Catalogue.h"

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

// A list answer shown as the content grid (DisplayContent) with 40, 400 and
// 4000 movie tiles whose pictures are in the cache, the sizes taking turns
// round by round in one app. The grid before is emptied first, untimed.
// A cost that grows linearly gives 10 from 400 to 4000 tiles; the last line is
// the 4000-tile grid over the 400-tile one.
namespace {

using bench::Spread;
using bench::spread;

constexpr int sizes[] = {40, 400, 4000};
constexpr int pictures = 40;

QByteArray listAnswer(int tiles)
{
    QByteArray out = "<response><status>SUCCESS</status><caption>Zarnel</caption>";
    for (int i = 1; i <= tiles; ++i)
        out += QStringLiteral("<movies><Movie><movie_id>%1</movie_id><movie_title>Movie %1</movie_title>"
                              "<movie_artwork>grid-%2.jpg</movie_artwork></Movie></movies>")
                   .arg(i)
                   .arg(i % pictures)
                   .toUtf8();
    out += "<moviesPaging><display>visible</display><total_pages>3</total_pages></moviesPaging></response>";
    return out;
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
    std::map<int, ServiceAnswer> answers;
    for (int tiles : sizes)
        answers.emplace(tiles, *ServiceAnswer::parse(listAnswer(tiles)));

    const ServiceAnswer empty = *ServiceAnswer::parse(listAnswer(0));
    std::map<int, std::vector<double>> times;
    QElapsedTimer clock;
    for (int round = 0; round < rounds + 1; ++round) {
        for (int i = 0; i < 3; ++i) {
            const int tiles = sizes[(i + round) % 3];
            // The grid of the turn before goes first, untimed.
            root.catalogue().DisplayContent(empty);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            clock.start();
            root.catalogue().DisplayContent(answers.at(tiles));
            const double ms = clock.nsecsElapsed() / 1e6;
            if (round > 0)   // the first round warms the components up
                times[tiles].push_back(ms);
        }
    }
    std::printf("tiles   DisplayContent ms (min/med/max)   per tile ms\n");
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
