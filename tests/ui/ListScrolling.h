#pragma once

#include "ScreenChecks.h"
#include "WindowInput.h"

#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QSet>
#include <QtTest>
#include <cmath>
#include <functional>

// A long list on a shown window moved by the user, a step at a time, as the
// grid suites walk it: a finger drag or a turn of the mouse wheel.
namespace ListScrolling {

enum class Scroll { Drag, Wheel };

// The part of the window that the list shows.
inline QRectF shownArea(QQuickWindow *window, ScrollUI *list)
{
    return ScreenChecks::onWindow(list) & QRectF(QPointF(0, 0), window->size());
}

// The list's frames run by the test rather than by the display: the very
// steps of motion the display's frames run, one after another with the
// events between two frames let through, so that the 45 or so frames a list
// takes to come to rest cost no 16 ms each. The list's own clock is held
// meanwhile, so that no frame runs twice and a step lands where the same
// input always lands. Suites about how a list moves in real time wait for
// the display's frames instead.
class TestFrames
{
public:
    explicit TestFrames(ScrollUI *list) : m_scroller(list->obj())
    {
        if (m_scroller)
            m_scroller->setFramesDriven(false);
    }
    ~TestFrames()
    {
        if (m_scroller)
            m_scroller->setFramesDriven(true);
    }
    TestFrames(const TestFrames &) = delete;
    TestFrames &operator=(const TestFrames &) = delete;

    void run(int frames)
    {
        for (int n = 0; n < frames && m_scroller; ++n)
            frame();
    }
    // Frames until the list rests (a list at rest needs none); whether it
    // came to rest.
    bool untilRest(int maxFrames = 3000)
    {
        for (int n = 0; n < maxFrames && m_scroller; ++n) {
            if (m_scroller->isAtRest())
                return true;
            frame();
        }
        return m_scroller && m_scroller->isAtRest();
    }

private:
    void frame()
    {
        m_scroller->on_enter_frame();
        QCoreApplication::processEvents();
    }

    QPointer<ScrollArea> m_scroller;
};

// The display's frames in the 200 ms a finger rests before it lifts.
constexpr int holdFrames = 12;

// The list's window on the window: as tall as the list scrolls in (its
// item may reach further), a pixel to spare each way.
inline QRectF windowRoom(QQuickWindow *window, ScrollUI *list)
{
    return (list->mapRectToScene(QRectF(0, 0, list->width(), list->scrollHeight())) & QRectF(QPointF(0, 0), window->size()))
        .adjusted(-1, -1, 1, 1);
}

// A catalogue tile with its title lines, as they are drawn.
inline QRectF withTitle(QQuickItem *tile)
{
    QQuickItem *title = Elements::find(tile, QStringLiteral("Title"));
    return ScreenChecks::onWindow(tile) | title->mapRectToScene(QRectF(0, 0, title->width(), title->property("contentHeight").toReal()));
}

// A list's NEXT button on show, whole in the list's window and drawn there in
// the accent in the frame.
inline void checkNextShown(const QImage &frame, QQuickWindow *window, ScrollUI *list, QQuickItem *next, const QString &name)
{
    QVERIFY(next && next->isVisible());
    const QRectF button = ScreenChecks::onWindow(next);
    const QRectF room = windowRoom(window, list);
    QVERIFY2(room.contains(button), qPrintable(QStringLiteral("%1: NEXT lies at %2..%3, the list's window %4..%5")
                                                   .arg(name).arg(button.top()).arg(button.bottom()).arg(room.top()).arg(room.bottom())));
    QVERIFY2(ScreenChecks::shareOf(frame, button.toRect().adjusted(4, 4, -4, -4), QColor(0xff5a36)) > 0.4,
             qPrintable(name + ": the NEXT button is not drawn where it stands"));
}

inline bool atRest(ScrollUI *list)
{
    if (!list->obj())
        return false;
    return TestFrames(list).untilRest();
}

inline bool atBottom(ScrollUI *list)
{
    const QQuickItem *content = list->container();
    return content->y() + content->height() <= list->scrollHeight() + 1;
}

inline bool inWindow(QQuickWindow *window, ScrollUI *list, QQuickItem *item)
{
    return item && shownArea(window, list).contains(ScreenChecks::onWindow(item));
}

// The tiles of the list that have their items now.
template<class Tile>
QList<Tile *> liveTiles(ScrollUI *list)
{
    QList<Tile *> tiles;
    for (QQuickItem *child : list->container()->childItems())
        if (auto *tile = qobject_cast<Tile *>(child))
            tiles.append(tile);
    return tiles;
}

// Tiles are made within a window's height of the list's window and kept a
// row beyond: however long the list, no more than this many (the window in
// the list's own units, which the display scales).
inline int tileBound(ScrollUI *list, int columns, qreal rowHeight)
{
    return columns * (int(std::ceil(3 * list->scrollHeight() / rowHeight)) + 4);
}

// A tile in the frame has its title drawn and its one picture decoded and
// drawn over the tile's plain backdrop.
inline void checkTileDrawn(const QImage &frame, QQuickItem *tile, const QString &name)
{
    const QRect title = ScreenChecks::onWindow(Elements::find(tile, QStringLiteral("Title"))).toRect();
    QVERIFY2(ScreenChecks::shareOf(frame, title, QColor(0xf4f6f8)) > 0.02, qPrintable(name + " has no title drawn"));
    const QList<TilePicture *> pictures = Elements::findAll<TilePicture>(tile);
    QVERIFY2(pictures.size() == 1 && pictures.first()->isDecoded(), qPrintable(name + " has no picture"));
    const QRect picture = ScreenChecks::onWindow(pictures.first()).toRect().adjusted(8, 8, -8, -8);
    QVERIFY2(ScreenChecks::shareOf(frame, picture, QColor(0x1a1f26)) < 0.5, qPrintable(name + " has no picture drawn"));
}

// A notch of the mouse wheel moves the list 60 of its units.
constexpr qreal wheelNotchUnits = 60;

// How many notches turn the list as far as a row of tallestRow units can move
// and still lie whole in the list's window (0.8 of that room); without a row
// height, 0.4 of the window.
inline int wheelNotches(QQuickWindow *window, ScrollUI *list, qreal tallestRow)
{
    if (tallestRow <= 0)
        return qMax(1, int(list->scrollHeight() * 0.4 / wheelNotchUnits));
    const qreal unitsPerPixel = list->scrollHeight() / ScreenChecks::onWindow(list).height();
    const qreal room = shownArea(window, list).height() * unitsPerPixel - tallestRow;
    return qMax(1, int(room * 0.8 / wheelNotchUnits));
}

// One step down the list (up with back), the list at rest after it, so that
// every row lies whole in the window at some step: a drag over 0.3 of the
// list's window, the finger resting for a moment before it lifts, which
// leaves room for the list coasting on after the drag; or a turn of the
// wheel (see wheelNotches). The test runs the frames (TestFrames), so a step
// lands where it always lands, however loaded the machine.
inline bool step(QQuickWindow *window, ScrollUI *list, Scroll how, bool back = false, qreal tallestRow = 0)
{
    const QRectF area = shownArea(window, list);
    const QPoint centre = area.center().toPoint();
    TestFrames frames(list);
    if (how == Scroll::Drag) {
        const int reach = int(area.height() * 0.15);
        WindowInput::drag(window, centre + QPoint(0, back ? -reach : reach), centre + QPoint(0, back ? reach : -reach),
                          [&] { frames.run(holdFrames); });
    } else {
        const int notches = wheelNotches(window, list, tallestRow);
        WindowInput::turnWheel(window, centre, back ? notches : -notches);
    }
    return frames.untilRest();
}

// What a walk down a list and back up saw: the slots (or results) its
// checks counted on the way down and on the way back.
struct Walked
{
    QSet<int> down;
    QSet<int> back;
};

// A long list walked down to its end a step at a time, then three steps back
// up, as the grid suites walk it: at each step down the pictures in the
// window are shown, no more than bound tile items exist, and the tiles
// lying in the window are checked in the grabbed frame by checkShown (every
// tenth frame, and the one at the end, kept as framePrefix-<step> and
// framePrefix-bottom); at each step back the same checks count into back.
// Failures are recorded in the running test case.
template<class Tile>
void walkDownAndBack(QQuickWindow *window, ScrollUI *list, Scroll how, qreal tallestRow, int maxSteps, int bound,
                     const QString &framePrefix, const std::function<void(const QImage &, QSet<int> &)> &checkShown,
                     Walked &walked)
{
    for (int n = 0; n < maxSteps; ++n) {
        QVERIFY(ScreenChecks::picturesShown(window, list->container()));
        const QImage frame = n % 10 == 0 ? ScreenChecks::keptFrame(window, QStringLiteral("%1-%2").arg(framePrefix).arg(n))
                                         : window->grabWindow();
        const qsizetype live = liveTiles<Tile>(list).size();
        QVERIFY2(live <= bound, qPrintable(QStringLiteral("%1 tile items").arg(live)));
        checkShown(frame, walked.down);
        if (QTest::currentTestFailed() || atBottom(list))
            break;
        QVERIFY(step(window, list, how, false, tallestRow));
    }
    if (QTest::currentTestFailed())
        return;
    ScreenChecks::keptFrame(window, framePrefix + QStringLiteral("-bottom"));
    for (int n = 0; n < 3; ++n) {
        QVERIFY(step(window, list, how, true, tallestRow));
        QVERIFY(ScreenChecks::picturesShown(window, list->container()));
        checkShown(window->grabWindow(), walked.back);
    }
}

// Steps until done (at most maxSteps); whether it is done.
inline bool until(QQuickWindow *window, ScrollUI *list, const std::function<bool()> &done, Scroll how,
                  bool back = false, int maxSteps = 300, qreal tallestRow = 0)
{
    for (int n = 0; n < maxSteps && !done(); ++n)
        if (!step(window, list, how, back, tallestRow))
            return false;
    return done();
}

}
