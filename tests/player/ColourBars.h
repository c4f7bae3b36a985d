#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>

// A short video of three bright vertical bars (yellow, cyan, magenta, left to
// right) made with ffmpeg, and a check of a grabbed frame for them: colours
// the app's own dark theme never draws, so finding them means the picture is
// on the screen.
namespace ColourBars {

inline const QList<QColor> &colours()
{
    static const QList<QColor> bars{QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255)};
    return bars;
}

inline bool make(const QString &path, double seconds)
{
    QString filter = QStringLiteral("color=c=black:s=320x180:rate=25");
    for (int bar = 0; bar < 3; ++bar)
        filter += QStringLiteral(",drawbox=x=%1:y=0:w=107:h=180:t=fill:color=%2")
                      .arg(bar * 107)
                      .arg(colours().at(bar).name().replace(QLatin1Char('#'), QStringLiteral("0x")));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), filter,
                  QStringLiteral("-t"), QString::number(seconds),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                  QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                  path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
}

inline bool near(QRgb pixel, const QColor &colour)
{
    constexpr int tolerance = 60;
    return std::abs(qRed(pixel) - colour.red()) < tolerance && std::abs(qGreen(pixel) - colour.green()) < tolerance
           && std::abs(qBlue(pixel) - colour.blue()) < tolerance;
}

// The share of the pixels in area (sampled on a grid) that show colour.
inline double share(const QImage &frame, const QRect &area, const QColor &colour)
{
    int hits = 0;
    int seen = 0;
    const QRect inside = area.intersected(frame.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 3)
        for (int x = inside.left(); x <= inside.right(); x += 3) {
            ++seen;
            if (near(frame.pixel(x, y), colour))
                ++hits;
        }
    return seen ? double(hits) / seen : 0;
}

}
