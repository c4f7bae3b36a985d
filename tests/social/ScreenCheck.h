#pragma once

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "NextFrame.h"

// What the social suites check on a shown window: where to click an item,
// whether it lies inside the window, and the frame (kept as a PNG under
// NORVI_SCREENSHOT_DIR for a look by eye).
namespace ScreenCheck {

inline QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

inline bool insideWindow(QQuickWindow *window, QQuickItem *item)
{
    if (!item)
        return false;
    const QRectF shown = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRectF(QPointF(0, 0), window->size()).contains(shown);
}

inline QImage grab(QQuickWindow *window, const QString &name)
{
    if (!nextFrame(window))
        QTest::qFail("the window drew no frame", __FILE__, __LINE__);
    QImage frame = window->grabWindow();
    const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        frame.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return frame;
}

} // namespace ScreenCheck
