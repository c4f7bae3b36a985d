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
    return app.exec();
}
