#include "../common/Figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Start-up of the app beside a minimal Qt Quick program, offscreen:
//   first frame            norvi until its first frame is on screen
//   home handled           norvi until the first home answer from the
//                          development service has been handled, on a data
//                          folder of an earlier start
//   home, first launch     the same on an empty data folder (a first launch:
//                          the database and the store are made)
// Each program tells the moment it reaches through a pipe (NORVI_MOMENT_FD),
// so a figure is the time from the start of the process to that moment, as
// the user sees it; the whole process, teardown included, is printed beside
// it. The four take turns round by round; each figure is printed as min,
// median and max; the ratios are of the medians against the reference's, and
// the last line gives all three (goals: home at most 1.5, first frame at
// most 1.2).

namespace {

constexpr int momentFd = 3;

struct Run
{
    double moment = 0;   // s, to the moment the program told
    double whole = 0;    // s, to the end of the process
    long peakKiB = 0;
};

Run runOnce(const QString &program, const QStringList &arguments, const QByteArray &exitAfter)
{
    int told[2];
    if (pipe(told) != 0)
        return {};
    QList<QByteArray> storage{program.toLocal8Bit()};
    for (const QString &a : arguments)
        storage.append(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_LOGGING_RULES", "*.debug=false", 1);
        if (!exitAfter.isEmpty())
            setenv("NORVI_EXIT_AFTER", exitAfter.constData(), 1);
        close(told[0]);
        dup2(told[1], momentFd);
        if (told[1] != momentFd)
            close(told[1]);
        setenv("NORVI_MOMENT_FD", "3", 1);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(told[1]);
    char byte = 0;
    const bool reached = read(told[0], &byte, 1) == 1;
    const double moment = clock.nsecsElapsed() / 1e9;
    close(told[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double whole = clock.nsecsElapsed() / 1e9;
    if (!reached || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not reach its moment\n", qPrintable(program));
        std::exit(1);
    }
    return {moment, whole, usage.ru_maxrss};
}

struct Figure
{
    const char *label;
    QString program;
    QStringList arguments;
    QByteArray exitAfter;
    bool freshFolder = false;   // an empty data folder for each run
    std::vector<Run> runs;

    bench::Spread moments() const
    {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.moment);
        return bench::spread(v);
    }
    bench::Spread wholes() const
    {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.whole);
        return bench::spread(v);
    }
    long peakKiB() const
    {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(double(r.peakKiB));
        return long(bench::spread(v).med);
    }
};

QStringList norviArguments(const QString &base, const QString &dataDir)
{
    return {QStringLiteral("--mode"), QStringLiteral("local"), QStringLiteral("--server"), base,
            QStringLiteral("--data-dir"), dataDir};
}

void runFigure(Figure &f, const QString &base)
{
    if (!f.freshFolder) {
        f.runs.push_back(runOnce(f.program, f.arguments, f.exitAfter));
        return;
    }
    QTemporaryDir empty;
    f.runs.push_back(runOnce(f.program, norviArguments(base, empty.path()), f.exitAfter));
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 9;

    QProcess service;
    QTemporaryDir serviceState;
    service.start(QStringLiteral(DEVSERVICE_PATH), {QStringLiteral("--port"), QStringLiteral("0"),
                                                   QStringLiteral("--state-dir"), serviceState.path()});
    QString base;
    static const QRegularExpression baseLine(QStringLiteral("http://127\\.0\\.0\\.1:\\d+/"));
    for (int i = 0; i < 300 && base.isEmpty(); ++i) {
        service.waitForReadyRead(100);
        base = baseLine.match(QString::fromUtf8(service.readAllStandardOutput())).captured(0);
    }
    if (base.isEmpty()) {
        std::fprintf(stderr, "the development service did not start\n");
        return 1;
    }

    QTemporaryDir warm;
    const QStringList warmArguments = norviArguments(base, warm.path());
    // The figures take turns, each round starting with another one.
    Figure figures[] = {{"reference (one Text)", QStringLiteral(REFERENCE_PATH), {}, {}},
                        {"norvi first frame", QStringLiteral(NORVI_PATH), warmArguments, "first-frame"},
                        {"norvi home handled", QStringLiteral(NORVI_PATH), warmArguments, "home"},
                        {"home, first launch", QStringLiteral(NORVI_PATH), {}, "home", true}};
    constexpr int count = int(std::size(figures));
    runOnce(QStringLiteral(NORVI_PATH), warmArguments, "home");   // warm-up: files in the page cache, a data folder
    for (int round = 0; round < runs; ++round)
        for (int i = 0; i < count; ++i)
            runFigure(figures[(i + round) % count], base);
    service.terminate();
    service.waitForFinished();

    std::printf("                      to the moment, s          whole process, s         peak KiB\n");
    std::printf("                      min / median / max        min / median / max\n");
    for (const Figure &f : figures) {
        const bench::Spread m = f.moments(), w = f.wholes();
        std::printf("%-20s  %.3f / %.3f / %.3f     %.3f / %.3f / %.3f     %ld\n", f.label, m.min, m.med, m.max, w.min,
                    w.med, w.max, f.peakKiB());
    }
    const double reference = figures[0].moments().med;
    const double referenceWhole = figures[0].wholes().med;
    const double firstFrame = figures[1].moments().med / reference;
    const double home = figures[2].moments().med / reference;
    const double firstLaunch = figures[3].moments().med / reference;
    std::printf("peak RSS ratio (first frame / reference): %.2f\n", double(figures[1].peakKiB()) / figures[0].peakKiB());
    std::printf("whole process / reference's: first frame %.2f, home %.2f, first launch %.2f\n",
                figures[1].wholes().med / referenceWhole, figures[2].wholes().med / referenceWhole,
                figures[3].wholes().med / referenceWhole);
    std::printf("first frame / reference: %.2f (goal: at most 1.2)\n", firstFrame);
    std::printf("home handled / reference: %.2f (goal: at most 1.5)\n", home);
    std::printf("home handled on a first launch / reference: %.2f (goal: at most 1.5)\n", firstLaunch);
    std::printf("home / reference: warm %.2f, first launch %.2f (goal <= 1.5); first frame %.2f (goal <= 1.2)\n", home,
                firstLaunch, firstFrame);
    return 0;
}
