/*
 * Writes numbered picture sets into a temporary directory, then times one window per page until
 * its first frame is swapped. Pages come from two builder callbacks with the same grid layout: one
 * makes tiles from the application's QML file and a picture loader, the other a Repeater of plain
 * Images. Both share one QML engine and read from the same directory, but each gets its own set
 * number. The main loop alternates the two builders, drops the first pair and compares medians.
 */
#include "core/Elements.h"
#include "catalogue/PhotoCacher.h"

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
#include <cstdio>
#include <functional>
#include <memory>

// A statically linked QML plugin needs this reference, otherwise the linker may drop it and its
// types stay unregistered.
Q_IMPORT_QML_PLUGIN(NorviPlugin)

// Time to the first frame of a page of 40 movie tiles whose pictures are in
// the cache, beside the same page drawn with plain QML Images of the same
// files. Each run uses files of its own, so no picture cache of either side
// helps. The last line is the ratio of the medians.
namespace {

constexpr int tileCount = 40;
constexpr int runs = 7;

// The QML text in referencePage spells out the same pattern, so the two must change together.
QString pictureName(int run, int tile) { return QStringLiteral("pic-%1-%2.jpg").arg(run).arg(tile); }

void writePictures(const QString &dir, int run)
{
    for (int i = 0; i < tileCount; ++i) {
        QImage image(160, 240, QImage::Format_RGB32);
        // Hue steps by tile and by run: run 2, tile 10 gives (370 + 22) % 360 = 32.
        image.fill(QColor::fromHsv((i * 37 + run * 11) % 360, 160, 200));
        // The temporary painter ends with this statement, so drawing is finished before the image
        // is saved.
        QPainter(&image).drawText(QRect(0, 0, 160, 240), Qt::AlignCenter, QString::number(i));
        image.save(QDir(dir).filePath(pictureName(run, i)), "JPEG", 85);
    }
}

double firstFrame(QQmlEngine &engine, const std::function<QQuickItem *(QQuickItem *)> &build)
{
    QQuickWindow window;
    window.resize(768, 1024);
    window.show();
    QElapsedTimer clock;
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; });
    // Let the empty window settle so only the page's own frame is timed.
    while (!window.isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    // Frames swapped while settling have set the flag, so it is cleared to make the loop below
    // wait for a new one.
    swapped = false;
    clock.start();
    // Building happens inside the timed span. Declared after the window, the page is destroyed
    // before it, and after the result has been computed.
    std::unique_ptr<QQuickItem> page(build(window.contentItem()));
    window.update();
    while (!swapped)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Q_UNUSED(engine);
    return clock.nsecsElapsed() / 1e6;
}

QQuickItem *ourPage(QQmlEngine &engine, const QString &dir, int run, QQuickItem *parent)
{
    auto *page = new QQuickItem(parent);
    QQmlComponent tile(&engine, QUrl(QStringLiteral("qrc:/Norvi/MovieTile.qml")));
    for (int i = 0; i < tileCount; ++i) {
        auto *item = qobject_cast<QQuickItem *>(tile.create());
        item->setParentItem(page);
        // Four columns: tile 5 lands at (163, 270).
        item->setPosition(QPointF((i % 4) * 163, (i / 4) * 270));
        Elements::setText(item, QStringLiteral("Title"), QStringLiteral("Movie %1").arg(i));
        auto *loader = new PhotoCacher(item, nullptr, dir);
        loader->image = pictureName(run, i);
        loader->w = QStringLiteral("160");
        loader->h = QStringLiteral("240");
        loader->start();
    }
    return page;
}

QQuickItem *referencePage(QQmlEngine &engine, const QString &dir, int run, QQuickItem *parent)
{
    QQmlComponent component(&engine);
    // arg() has no escape for a percent sign, so the modulo is written doubled and reduced after
    // the count is filled in.
    component.setData(QStringLiteral(R"(import QtQuick
Item {
    property string dir
    property int run
    Repeater {
        model: %1
        Item {
            x: (index %% 4) * 163; y: Math.floor(index / 4) * 270; width: 155; height: 262
            Rectangle { width: 150; height: 225; radius: 6; color: "#1a1f26" }
            Image { width: 150; height: 225; fillMode: Image.PreserveAspectCrop; source: "file://" + dir + "/pic-" + run + "-" + index + ".jpg" }
            Text { y: 230; width: 150; text: "Movie " + index; color: "white"; font.pixelSize: 18; font.bold: true; elide: Text.ElideRight }
        }
    }
})").arg(tileCount).replace(QStringLiteral("%%"), QStringLiteral("%")).toUtf8(), QUrl());
    // Creation is split so that dir and run are set before the bindings are evaluated; the Images
    // then see the real path at first.
    auto *page = qobject_cast<QQuickItem *>(component.beginCreate(engine.rootContext()));
    page->setProperty("dir", dir);
    page->setProperty("run", run);
    component.completeCreate();
    page->setParentItem(parent);
    return page;
}

double median(QList<double> values)
{
    // Sorts its own copy; with 7 values the result is index 3, the fourth smallest. The list must
    // not be empty.
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform on construction; a value
    // already set in the environment wins.
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen")).toUtf8());
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QTemporaryDir dir;
    // Eight rounds, warm-up included, use two sets each: round r takes 2r and 2r + 1, so sets 0 to
    // 15 are needed.
    for (int run = 0; run < 2 * runs + 2; ++run)
        writePictures(dir.path(), run);

    QList<double> ours, reference;
    for (int run = 0; run < runs + 1; ++run) {
        const double a = firstFrame(engine, [&](QQuickItem *p) { return ourPage(engine, dir.path(), 2 * run, p); });
        const double b = firstFrame(engine, [&](QQuickItem *p) { return referencePage(engine, dir.path(), 2 * run + 1, p); });
        if (run == 0)
            continue;   // warm-up: first use of each component
        ours.append(a);
        reference.append(b);
    }
    std::printf("40 cached tiles, first frame:      %.2f ms (median of %d)\n", median(ours), runs);
    std::printf("40 plain QML Images, first frame:  %.2f ms (median of %d)\n", median(reference), runs);
    std::printf("cached tiles / plain Images: %.2f\n", median(ours) / median(reference));
    return 0;
}
