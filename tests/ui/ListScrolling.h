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

// One step down the list (up with back), the list at rest after it: a drag
// over 0.3 of the list's window, or a turn of the wheel over 0.4 of it, so
// that every row lies whole in the window at some step even when a loaded
// machine runs few frames while the finger rests and the list coasts on
// after the drag.
inline bool step(QQuickWindow *window, ScrollUI *list, Scroll how, bool back = false)
{
    const QRectF area = shownArea(window, list);
    const QPoint centre = area.center().toPoint();
    if (how == Scroll::Drag) {
        const int reach = int(area.height() * 0.15);
        WindowInput::drag(window, centre + QPoint(0, back ? -reach : reach), centre + QPoint(0, back ? reach : -reach), 200);
    } else {
        // A notch moves the list 60 of its units.
        const int notches = qMax(1, int(list->scrollHeight() * 0.4 / 60));
        WindowInput::turnWheel(window, centre, back ? notches : -notches);
    }
    return atRest(list);
}

// Steps until done (at most maxSteps); whether it is done.
inline bool until(QQuickWindow *window, ScrollUI *list, const std::function<bool()> &done, Scroll how,
                  bool back = false, int maxSteps = 300)
{
    for (int n = 0; n < maxSteps && !done(); ++n)
        if (!step(window, list, how, back))
            return false;
    return done();
}

}
