#pragma once

// What the benchmarks share: a figure's spread over its rounds, the
// process's resident size, a wait that keeps the events flowing, and the
// pictures that stand in for the service's artwork.

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <vector>

namespace bench {

struct Spread
{
    double min = 0;
    double med = 0;
    double max = 0;
};

// The process's resident size now, in KiB (0 where /proc is missing).
inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Runs the event loop for ms milliseconds.
inline void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

inline Spread spread(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

// A 160 x 240 JPEG of one colour with its number, as the image script sends.
inline void writePicture(const QString &path, int n)
{
    QImage image(160, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((n * 37) % 360, 160, 200));
    QPainter(&image).drawText(QRect(0, 0, 160, 240), Qt::AlignCenter, QString::number(n));
    image.save(path, "JPEG", 85);
}

}
