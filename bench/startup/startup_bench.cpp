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
// Each figure is the median of several runs; the last line is the ratio of
// norvi's first frame to the reference's.

namespace {

struct Run
{
    double seconds = 0;
    long peakKiB = 0;
};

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
        QList<QByteArray> storage{program.toLocal8Bit()};
        for (const QString &a : arguments)
            storage.append(a.toLocal8Bit());
        std::vector<char *> argv;
        for (QByteArray &s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {clock.nsecsElapsed() / 1e9, usage.ru_maxrss};
}

Run median(const QString &program, const QStringList &arguments, const QByteArray &exitAfter, int runs)
{
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(runOnce(program, arguments, exitAfter));
    std::sort(all.begin(), all.end(), [](const Run &a, const Run &b) { return a.seconds < b.seconds; });
    Run m = all[all.size() / 2];
    std::vector<long> peaks;
    for (const Run &r : all)
        peaks.push_back(r.peakKiB);
    std::sort(peaks.begin(), peaks.end());
    m.peakKiB = peaks[peaks.size() / 2];
    return m;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BENCH_RUNS") : 7;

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

    QTemporaryDir data;
    const QStringList norviArguments{QStringLiteral("--mode"), QStringLiteral("local"), QStringLiteral("--server"), base,
                                     QStringLiteral("--data-dir"), data.path()};
    const Run reference = median(QStringLiteral(REFERENCE_PATH), {}, {}, runs);
    const Run firstFrame = median(QStringLiteral(NORVI_PATH), norviArguments, "first-frame", runs);
    const Run home = median(QStringLiteral(NORVI_PATH), norviArguments, "home", runs);
    service.terminate();
    service.waitForFinished();

    std::printf("reference (one Text)   %.3f s  %ld KiB peak\n", reference.seconds, reference.peakKiB);
    std::printf("norvi first frame      %.3f s  %ld KiB peak\n", firstFrame.seconds, firstFrame.peakKiB);
    std::printf("norvi home handled     %.3f s  %ld KiB peak\n", home.seconds, home.peakKiB);
    std::printf("peak RSS ratio (first frame / reference): %.2f\n", double(firstFrame.peakKiB) / reference.peakKiB);
    std::printf("home handled / reference time: %.2f\n", home.seconds / reference.seconds);
    std::printf("first frame / reference time: %.2f\n", firstFrame.seconds / reference.seconds);
    return 0;
}
