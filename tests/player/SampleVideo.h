/*
 * Builds a small video with sound for a test by running ffmpeg and waiting for it, which blocks
 * the caller for up to a minute.
 */
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

// A short H.264/AAC MP4 made with ffmpeg: a test pattern with a tone.
// Returns false when ffmpeg is missing or fails.
inline bool makeSampleVideo(const QString &path, double seconds)
{
    QProcess ffmpeg;
    // Both generated inputs are endless, so -t is what ends the file. At 25 frames a second, -g 25
    // puts a keyframe at least once a second.
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("testsrc=size=320x180:rate=25"),
                  QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("sine=frequency=440"),
                  QStringLiteral("-t"), QString::number(seconds),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                  QStringLiteral("-g"), QStringLiteral("25"),
                  QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                  path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 && QFile::exists(path);
}
