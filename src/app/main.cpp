#include "api/HomeFeed.h"
#include "app/AppConfig.h"
#include "app/AppRoot.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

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
// time the app up to that moment.
static void exitAfterForBenchmarks(AppRoot &root)
{
    const QByteArray moment = qgetenv("NORVI_EXIT_AFTER");
    if (moment == "first-frame" && root.window())
        QObject::connect(root.window(), &QQuickWindow::frameSwapped, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    else if (moment == "home")
        QObject::connect(&root.home(), &HomeFeed::handled, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

int main(int argc, char *argv[])
{
    fallBackToOffscreenWithoutDisplay();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("norvi"));
    QGuiApplication::setOrganizationName(QStringLiteral("norvi"));
    QGuiApplication::setApplicationVersion(QStringLiteral("1.1.58"));

    AppConfig config;
    QString error;
    if (!config.parseCommandLine(QGuiApplication::arguments(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    config.loadSettings();

    AppRoot root(config, Platform::thisMachine());
    root.start();
    if (QQuickWindow *window = root.window()) {
        // A phone-shaped window on the desktop; the desktop variant goes full screen.
        if (window->visibility() != QWindow::FullScreen) {
            window->resize(432, 768);
            window->show();
        }
    }
    exitAfterForBenchmarks(root);
    return app.exec();
}
