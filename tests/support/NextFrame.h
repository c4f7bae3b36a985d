#pragma once

#include <QDeadlineTimer>
#include <QQuickWindow>
#include <QSignalSpy>

// Waits until the window has swapped two frames begun after the call, so that
// what the items hold now is on the screen: a frame already on its way when
// the call came may have been synced before the change, the one after it was
// not. Events queued before the call (a tap's handlers, a picture put in
// place) are handled on the way. False when no frame came within timeoutMs.
inline bool nextFrame(QQuickWindow *window, int timeoutMs = 20000)
{
    QSignalSpy swapped(window, &QQuickWindow::frameSwapped);
    const QDeadlineTimer deadline(timeoutMs);
    while (swapped.count() < 2) {
        if (deadline.hasExpired())
            return false;
        window->update();
        swapped.wait(int(std::max<qint64>(1, deadline.remainingTime())));
    }
    return true;
}
