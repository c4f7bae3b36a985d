#include "core/Elements.h"
#include "catalogue/PhotoCacher.h"
#include "widgets/ScrollUI.h"

#include "../common/Figures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorviPlugin)

// Real frames of a scrolling grid: a window showing the list screens' grid
// (TileGrid) with 200 movie tiles whose pictures are in the cache, its content
// moved a little before every frame (the move is part of the frame's time:
// it is what the scroller does), beside a window showing the same grid
// written in plain Qt Quick and moved the same way. (An empty window is no
// reference: with nothing to repaint its frames cost next to nothing.) A frame's time is its work in the scene graph's
// thread of control: from the end of the animation step to the swap (polish,
// sync, render). The two windows take turns in bursts of frames; the last line
// is our grid's median frame over the plain grid's.
namespace {

using bench::Spread;
using bench::spread;

constexpr int tileCount = 200;
constexpr int pictures = 40;
constexpr int framesPerBurst = 30;

struct Stage
{
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *moving = nullptr;
    qreal travel = 0;
    std::vector<double> frames;
};

void writePictures(const QString &dir)
{
    for (int i = 0; i < pictures; ++i)
        bench::writePicture(QDir(dir).filePath(QStringLiteral("pic-%1.jpg").arg(i)), i);
}

std::unique_ptr<QQuickWindow> newWindow()
{
    auto window = std::make_unique<QQuickWindow>();
    window->resize(768, 1024);
    window->setColor(Qt::black);
    return window;
}

Stage gridStage(QQmlEngine &engine, const QString &dir)
{
    Stage stage{newWindow(), nullptr, 0, {}};
    QQmlComponent gridLayout(&engine, QUrl(QStringLiteral("qrc:/Norvi/TileGrid.qml")));
    auto *grid = qobject_cast<ScrollUI *>(gridLayout.create());
    grid->setParentItem(stage.window->contentItem());
    grid->setPosition(QPointF(5, 84));
    grid->setScrollHeight(900);
    QQuickItem *content = grid->container();
    QQmlComponent tileLayout(&engine, QUrl(QStringLiteral("qrc:/Norvi/MovieTile.qml")));
    for (int i = 0; i < tileCount; ++i) {
        auto *tile = qobject_cast<QQuickItem *>(tileLayout.create());
        tile->setParentItem(content);
        tile->setPosition(QPointF((i % 4) * 163, (i / 4) * 270));
        Elements::setText(tile, QStringLiteral("Title"), QStringLiteral("Movie %1").arg(i));
        auto *loader = new PhotoCacher(tile, nullptr, dir);
        loader->image = QStringLiteral("pic-%1.jpg").arg(i % pictures);
        loader->w = QStringLiteral("160");
        loader->h = QStringLiteral("240");
        loader->start();
    }
    Elements::fitToChildren(content);
    stage.moving = content;
    stage.travel = content->height() - 900;
    return stage;
}

// The reference: the same grid written as plain Qt Quick (an Image with a
// source size, a backdrop and a title per tile), moved the same way.
Stage plainStage(QQmlEngine &engine, const QString &dir)
{
    Stage stage{newWindow(), nullptr, 0, {}};
    QQmlComponent component(&engine);
    component.setData(QStringLiteral(R"(import QtQuick
Item {
    property string dir
    width: 658; height: 900; x: 5; y: 84; clip: true
    Item {
        objectName: "content"
        width: 650; height: %1
        Repeater {
            model: %2
            Item {
                x: (index %% 4) * 163; y: Math.floor(index / 4) * 270; width: 155; height: 262
                Rectangle { width: 150; height: 225; radius: 6; color: "#1a1f26" }
                Image {
                    width: 150; height: 225
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 150; sourceSize.height: 225
                    asynchronous: true
                    source: "file://" + dir + "/pic-" + (index %% %3) + ".jpg"
                }
                Text { y: 230; width: 150; text: "Movie " + index; color: "white"; font.pixelSize: 18; font.bold: true; elide: Text.ElideRight }
            }
        }
    }
})").arg(std::ceil(tileCount / 4.0) * 270).arg(tileCount).arg(pictures).replace(QStringLiteral("%%"), QStringLiteral("%")).toUtf8(),
                      QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext()));
    root->setProperty("dir", dir);
    component.completeCreate();
    root->setParentItem(stage.window->contentItem());
    stage.moving = Elements::find(root, QStringLiteral("content"));
    stage.travel = stage.moving->height() - 900;
    return stage;
}

// Frames while the content moves down and back, 37 units a frame.
void burst(Stage &stage, int frame0, bool keep)
{
    QQuickWindow *window = stage.window.get();
    QElapsedTimer clock;
    clock.start();
    qint64 started = -1;
    qint64 moved = 0;
    bool swapped = false;
    auto a = QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { started = clock.nsecsElapsed(); },
                              Qt::DirectConnection);
    auto b = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (started >= 0 && keep)
            stage.frames.push_back((clock.nsecsElapsed() - started + moved) / 1e6);
        swapped = true;
    }, Qt::DirectConnection);
    for (int f = 0; f < framesPerBurst; ++f) {
        const int step = frame0 + f;
        const qreal span = std::max<qreal>(stage.travel, 1);
        const qreal offset = std::fmod(step * 37.0, 2 * span);
        const qint64 moveStarted = clock.nsecsElapsed();
        stage.moving->setY(-(offset < span ? offset : 2 * span - offset));
        moved = clock.nsecsElapsed() - moveStarted;
        started = -1;
        swapped = false;
        window->update();
        while (!swapped)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    QObject::disconnect(a);
    QObject::disconnect(b);
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    qputenv("QT_QUICK_BACKEND", qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("software")).toUtf8());
    QGuiApplication app(argc, argv);
    const int rounds = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QTemporaryDir dir;
    writePictures(dir.path());

    Stage grid = gridStage(engine, dir.path());
    Stage plain = plainStage(engine, dir.path());
    for (Stage *stage : {&grid, &plain}) {
        stage->window->show();
        while (!stage->window->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // A warm-up burst each (first textures, first glyphs), then the rounds.
    for (int round = 0; round < rounds + 1; ++round) {
        burst(grid, round * framesPerBurst, round > 0);
        burst(plain, round * framesPerBurst, round > 0);
    }
    const Spread g = spread(grid.frames), e = spread(plain.frames);
    std::printf("frame, our grid of %d tiles:    %.3f / %.3f / %.3f ms (min/median/max of %zu)\n", tileCount, g.min,
                g.med, g.max, grid.frames.size());
    std::printf("frame, plain Qt Quick grid:      %.3f / %.3f / %.3f ms (min/median/max of %zu)\n", e.min, e.med,
                e.max, plain.frames.size());
    std::printf("grid frame / plain Qt Quick grid frame: %.2f\n", e.med > 0 ? g.med / e.med : 0.0);
    return 0;
}
