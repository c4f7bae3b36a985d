#pragma once

#include "AppHarness.h"
#include "home/HomeFeed.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// Starts the app in a shown window of the given size and waits until its
// first home answer (or the failure to get one) has been handled, so that
// it no longer changes the screen under the test. It listens from the
// start: an answer handled while the window was being exposed counts too.
inline bool startShown(AppHarness &app, QSize size)
{
    AppRoot &root = app.start();
    QSignalSpy home(&root.home(), &HomeFeed::handled);
    root.window()->resize(size);
    root.window()->show();
    if (!QTest::qWaitForWindowExposed(root.window(), 30000))
        return false;
    return !home.isEmpty() || home.wait(30000);
}
