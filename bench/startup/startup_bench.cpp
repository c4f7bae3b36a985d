/*
 * Runs each program as a child process and measures it from just before the fork until it exits,
 * so a program has to end on its own. The development service is started first on a port of its
 * own choice, and the address it prints is handed to norvi. One run that is not recorded warms the
 * page cache, then the rounds fill one list of runs per figure, and those lists are reduced to
 * time spreads and a median memory peak.
 */
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Start-up of the app beside a minimal Qt Quick program, offscreen:
//   first frame      norvi until its first frame is on screen
//   home handled     norvi until the first home answer from the development
//                    service has been handled
// The three take turns round by round; each figure is printed as min, median
// and max; the last line is the ratio of the medians of norvi's first frame
// and the reference's (goal: at most 1.5).

namespace {

struct Run
{
    double seconds = 0;
    long peakKiB = 0;
};

// Forks directly instead of using QProcess because wait4 returns the resource usage of exactly
// this child, including its peak memory.
Run runOnce(const QString &program, const QStringList &arguments, const QByteArray &exitAfter)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("QT_LOGGING_RULES", "*.debug=false", 1);
        if (!exitAfter.isEmpty())
            setenv("NORVI_EXIT_AFTER", exitAfter.constData(), 1);
        // Owns the bytes that argv points into, so it has to be filled before the pointers are
        // taken and stay alive until execv.
        QList<QByteArray> storage{program.toLocal8Bit()};
        for (const QString &a : arguments)
            storage.append(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &s : storage)
            argv.push_back(s.data());
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves without running the exit handlers or
        // flushing the stdio buffers inherited from the parent.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    // On Linux ru_maxrss is given in KiB, so it is stored unconverted.
    return {clock.nsecsElapsed() / 1e9, usage.ru_maxrss};
}

struct Spread
{
    double min = 0, med = 0, max = 0;
    long peakKiB = 0;
};

// Needs at least one run, which main ensures by using a count above zero. Times and peaks are
// sorted separately, so the median peak need not come from the run with the median time.
Spread spread(const std::vector<Run> &runs)
{
    std::vector<double> seconds;
    std::vector<long> peaks;
    for (const Run &r : runs) {
        seconds.push_back(r.seconds);
        peaks.push_back(r.peakKiB);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(peaks.begin(), peaks.end());
    return {seconds.front(), seconds[seconds.size() / 2], seconds.back(), peaks[peaks.size() / 2]};
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // An unset, non-numeric, zero or negative BENCH_RUNS falls back to 7 rounds.
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;

    QProcess service;
    QTemporaryDir serviceState;
    service.start(QStringLiteral(DEVSERVICE_PATH), {QStringLiteral("--port"), QStringLiteral("0"),
                                                   QStringLiteral("--state-dir"), serviceState.path()});
    QString base;
    static const QRegularExpression baseLine(QStringLiteral("http://127\\.0\\.0\\.1:\\d+/"));
    // Waits up to 300 times 100 ms, about 30 seconds, for the address line. Without a match
    // captured(0) is empty, which keeps the loop going.
    for (int i = 0; i < 300 && base.isEmpty(); ++i) {
        service.waitForReadyRead(100);
        base = baseLine.match(QString::fromUtf8(service.readAllStandardOutput())).captured(0);
    }
    if (base.isEmpty()) {
        std::fprintf(stderr, "the development service did not start\n");
        return 1;
    }

    // All norvi runs share this data directory, the warm-up included, so the recorded runs start
    // on what earlier ones left there.
    QTemporaryDir data;
    const QStringList norviArguments{QStringLiteral("--mode"), QStringLiteral("local"), QStringLiteral("--server"), base,
                                     QStringLiteral("--data-dir"), data.path()};
    // The three figures take turns, each round starting with another one.
    struct Figure
    {
        QString program;
        QStringList arguments;
        QByteArray exitAfter;
        std::vector<Run> runs;
    };
    // The order is fixed, as the results are read back by index below. The reference has no exit
    // condition because it quits by itself after its first frame.
    Figure figures[] = {{QStringLiteral(REFERENCE_PATH), {}, {}, {}},
                        {QStringLiteral(NORVI_PATH), norviArguments, "first-frame", {}},
                        {QStringLiteral(NORVI_PATH), norviArguments, "home", {}}};
    runOnce(QStringLiteral(NORVI_PATH), norviArguments, "home");   // warm-up: files in the page cache
    for (int round = 0; round < runs; ++round) {
        for (int i = 0; i < 3; ++i) {
            // Round 0 goes 0, 1, 2, round 1 goes 1, 2, 0 and round 2 goes 2, 0, 1, so slow drift
            // of the machine is spread over the figures.
            Figure &f = figures[(i + round) % 3];
            f.runs.push_back(runOnce(f.program, f.arguments, f.exitAfter));
        }
    }
    const Spread reference = spread(figures[0].runs);
    const Spread firstFrame = spread(figures[1].runs);
    const Spread home = spread(figures[2].runs);
    service.terminate();
    service.waitForFinished();

    std::printf("                       min / median / max s         peak KiB\n");
    for (const auto &[label, f] : {std::pair{"reference (one Text)", reference}, std::pair{"norvi first frame  ", firstFrame},
                                   std::pair{"norvi home handled ", home}})
        std::printf("%s    %.3f / %.3f / %.3f     %ld\n", label, f.min, f.med, f.max, f.peakKiB);
    // The cast is needed because both peaks are integers and their quotient would lose its
    // fraction.
    std::printf("peak RSS ratio (first frame / reference): %.2f\n", double(firstFrame.peakKiB) / reference.peakKiB);
    std::printf("home handled / reference time: %.2f (goal: at most 2)\n", home.med / reference.med);
    std::printf("first frame / reference time: %.2f\n", firstFrame.med / reference.med);
    return 0;
}
