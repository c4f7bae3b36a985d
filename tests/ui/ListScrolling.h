#pragma once

#include "ScreenChecks.h"
#include "WindowInput.h"

#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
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

inline bool atRest(ScrollUI *list)
{
    return QTest::qWaitFor([&] { return list->obj() && list->obj()->isAtRest(); }, 10000);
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
// list's window, which leaves room for a loaded machine running few frames
// while the finger rests and the list coasting on after the drag; or a turn
// of the wheel (see wheelNotches), whose reach does not hang on the frame
// rate. Each step costs the frames of the list coming to rest, about the same
// for a short step as for a long one, so a step no shorter than it need be
// keeps a slow (sanitizer) build within its time.
inline bool step(QQuickWindow *window, ScrollUI *list, Scroll how, bool back = false, qreal tallestRow = 0)
{
    const QRectF area = shownArea(window, list);
    const QPoint centre = area.center().toPoint();
    if (how == Scroll::Drag) {
        const int reach = int(area.height() * 0.15);
        WindowInput::drag(window, centre + QPoint(0, back ? -reach : reach), centre + QPoint(0, back ? reach : -reach), 200);
    } else {
        const int notches = wheelNotches(window, list, tallestRow);
        WindowInput::turnWheel(window, centre, back ? notches : -notches);
    }
    return atRest(list);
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
