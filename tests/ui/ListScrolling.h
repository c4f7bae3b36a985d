#pragma once

#include "ScreenChecks.h"
#include "WindowInput.h"

#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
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
