#include "home/HomeFeed.h"
#include "core/AppConfig.h"
#include "app/AppRoot.h"
#include "app/StartupTrace.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <unistd.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(NorviPlugin)

// Without a display there is nothing to show a window on: say so and run
// offscreen (run.sh starts Xvfb when it is installed).
static void fallBackToOffscreenWithoutDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    std::fprintf(stderr, "norvi: no display found, running offscreen\n");
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The start-up benchmark sets NORVI_EXIT_AFTER to "first-frame" or "home" to
// time the app up to that moment; with NORVI_MOMENT_FD set, one byte written
// to that descriptor tells it the moment itself, the app's teardown left out.
static void exitAfterForBenchmarks(AppRoot &root)
{
    const QByteArray moment = qgetenv("NORVI_EXIT_AFTER");
    int momentFd = qEnvironmentVariableIsSet("NORVI_MOMENT_FD") ? qEnvironmentVariableIntValue("NORVI_MOMENT_FD") : -1;
    const auto reached = [momentFd]() mutable {
        if (momentFd >= 0) {
            [[maybe_unused]] const ssize_t told = write(momentFd, "!", 1);
            close(momentFd);
            momentFd = -1;
        }
        QCoreApplication::quit();
    };
    if (moment == "first-frame" && root.window())
        QObject::connect(root.window(), &QQuickWindow::frameSwapped, qApp, reached, Qt::QueuedConnection);
    else if (moment == "home")
        QObject::connect(&root.home(), &HomeFeed::handled, qApp, reached, Qt::QueuedConnection);
}

// The trace's last two marks (see StartupTrace.h).
static void traceMilestones(AppRoot &root)
{
    if (root.window())
        QObject::connect(root.window(), &QQuickWindow::frameSwapped, qApp, [] { StartupTrace::mark("frame swapped"); });
    QObject::connect(&root.home(), &HomeFeed::handled, qApp, [] { StartupTrace::mark("home handled"); });
}

// Qt takes "-platform" and "--platform" for its own window-system plugin; in
// norvi, --platform is the platform variant. Qt is given the arguments
// without it, and our parser gets them all.
static std::vector<char *> argumentsForQt(int argc, char *argv[])
{
    std::vector<char *> kept;
    for (int i = 0; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--platform" || argument == "-platform") {
            ++i;
            continue;
        }
        if (argument.startsWith("--platform=") || argument.startsWith("-platform="))
            continue;
        kept.push_back(argv[i]);
    }
    kept.push_back(nullptr);
    return kept;
}

int main(int argc, char *argv[])
{
    StartupTrace::mark("main");
    fallBackToOffscreenWithoutDisplay();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    std::vector<char *> qtArgv = argumentsForQt(argc, argv);
    int qtArgc = int(qtArgv.size()) - 1;
    QGuiApplication app(qtArgc, qtArgv.data());
    StartupTrace::mark("QGuiApplication");
    QGuiApplication::setApplicationName(QStringLiteral("norvi"));
    QGuiApplication::setOrganizationName(QStringLiteral("norvi"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.1.58"));

    AppConfig config;
    QString error;
    if (!config.parseCommandLine(arguments, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    config.loadSettings();

    AppRoot root(config, Platform::thisMachine());
    StartupTrace::mark("AppRoot constructed");
    root.startShown();
    StartupTrace::mark("window shown");
    traceMilestones(root);
    exitAfterForBenchmarks(root);
    return app.exec();
}
