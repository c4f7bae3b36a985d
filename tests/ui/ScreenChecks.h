#pragma once

#include "core/Elements.h"
#include "catalogue/TileBox.h"
#include "catalogue/TilePicture.h"
#include "NextFrame.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// What the screen tests read from the window and its grabbed frames.
namespace ScreenChecks {

// Where an item stands on the window, in window pixels.
inline QRectF onWindow(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The window's frame; with NORVI_SCREENSHOT_DIR set it is kept there as
// name.png too.
inline QImage keptFrame(QQuickWindow *window, const QString &name)
{
    QImage frame = window->grabWindow();
    if (const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR"); !dir.isEmpty())
        frame.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return frame;
}

// The share of a rectangle's pixels close to a colour.
inline double shareOf(const QImage &frame, const QRect &area, QColor colour)
{
    int near = 0, all = 0;
    const QRect clipped = area & frame.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x, ++all) {
            const QColor c = frame.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue()) < 60)
                ++near;
        }
    return all ? double(near) / all : 0;
}

// The share of pixels (sampled every step pixels) outside the rectangle
// spared that are darker in after than in before, black counting as darker:
// how much of the window a box's overlay dims.
inline double dimmedShare(const QImage &before, const QImage &after, const QRect &spared, int step = 6)
{
    int darker = 0, compared = 0;
    for (int y = 0; y < before.height(); y += step)
        for (int x = 0; x < before.width(); x += step) {
            if (spared.contains(x, y))
                continue;
            ++compared;
            const int was = before.pixelColor(x, y).lightness();
            darker += after.pixelColor(x, y).lightness() < was || was == 0;
        }
    return compared ? double(darker) / compared : 0;
}

// How tall the ink of the tallest line of text in area is: the longest band
// of pixel rows with pixels that differ clearly from the backdrop under (a
// neighbour's descender may reach into the top of the area).
inline int tallestLineInk(const QImage &frame, const QRect &area, const QColor &under)
{
    const auto inked = [&](int y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            if (std::abs(c.red() - under.red()) + std::abs(c.green() - under.green())
                    + std::abs(c.blue() - under.blue()) > 120)
                return true;
        }
        return false;
    };
    int tallest = 0, band = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        band = inked(y) ? band + 1 : 0;
        tallest = std::max(tallest, band);
    }
    return tallest;
}

// Waits until every tile of scope that lies on the window shows its picture,
// decoded and ready to draw (catalogue and download tiles alike) (the busy ring gone is not enough: the picture
// is decoded on a worker after that).
inline bool picturesShown(QQuickWindow *window, QQuickItem *scope)
{
    const QRectF display(QPointF(0, 0), window->size());
    return QTest::qWaitFor([&] {
        for (TileBox *tile : Elements::findAll<TileBox>(scope))
            if (tile->isVisible() && display.intersects(onWindow(tile)) && Elements::isVisible(tile, QStringLiteral("ring")))
                return false;
        for (TilePicture *picture : Elements::findAll<TilePicture>(scope))
            if (picture->isVisible() && display.intersects(onWindow(picture)) && !picture->isDecoded())
                return false;
        return true;
    }, 20000);
}

}
