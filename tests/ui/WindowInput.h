#pragma once

#include "ScreenChecks.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtTest>
#include <functional>

// Real input on a window, as a user's finger or mouse gives it.
namespace WindowInput {

// A click at the centre of the item as it stands on the window.
inline void tap(QQuickWindow *window, QQuickItem *item)
{
    QVERIFY(item);
    QTest::mouseClick(window, Qt::LeftButton, {}, ScreenChecks::onWindow(item).center().toPoint());
}

// A finger drag straight up or down the window, in steps. With holdMs, the
// finger rests where it ended before it lifts, so the list stops with it
// instead of coasting on.
// whileHeld runs while the finger rests where it ended, before it lifts
// (a test that runs the list's frames itself runs them there).
inline void drag(QQuickWindow *window, QPoint from, QPoint to, const std::function<void()> &whileHeld)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(window, from + (to - from) * step / 8);
    if (whileHeld)
        whileHeld();
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
}
inline void drag(QQuickWindow *window, QPoint from, QPoint to, int holdMs = 0)
{
    // The rest is real time on purpose: a list reads the finger's speed from
    // the time between its last moves and the lift, and a finger that rests
    // lifts at no speed. The pacing is the input under test, not a wait.
    drag(window, from, to, [holdMs] {
        if (holdMs > 0)
            QTest::qWait(holdMs);
    });
}

// Turns the mouse wheel by notches (negative: towards the user, the list
// moves up).
inline void turnWheel(QQuickWindow *window, QPoint at, int notches)
{
    QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &wheel);
}

}
