#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

// Instructions per frame of the scroller on a 200-tile list, measured with
// callgrind as the difference between 2000 frames and none, beside the same
// for an empty frame. The last line is the ratio.
namespace {

qint64 instructions(const QString &mode, int frames)
{
    QTemporaryDir dir;
    QProcess valgrind;
    valgrind.setProcessChannelMode(QProcess::MergedChannels);
    valgrind.start(QStringLiteral("valgrind"),
                   {QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + dir.filePath(QStringLiteral("out")),
                    QStringLiteral(FRAME_PROGRAM), mode, QString::number(frames)});
    valgrind.waitForFinished(600000);
    static const QRegularExpression collected(QStringLiteral("Collected : (\\d+)"));
    const auto match = collected.match(QString::fromLocal8Bit(valgrind.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

double perFrame(const QString &mode)
{
    constexpr int frames = 2000;
    return double(instructions(mode, frames) - instructions(mode, 0)) / frames;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double scroller = perFrame(QStringLiteral("scroll"));
    const double empty = perFrame(QStringLiteral("empty"));
    std::printf("scroller frame, 200 tiles: %.1f instructions\n", scroller);
    std::printf("empty frame:               %.1f instructions\n", empty);
    std::printf("scroller frame / empty frame: %.2f\n", empty > 0 ? scroller / empty : 0.0);
    return scroller > 0 && empty > 0 ? 0 : 1;
}
