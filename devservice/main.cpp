/*
 * Starts the service inside an offscreen Qt application and prints its base address as a single
 * line on standard output, then serves from the event loop. An empty address means the start
 * failed: the error is logged and the process returns 1.
 */
#include "Service.h"
#include "ServiceOptions.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // The service draws its sample pictures off screen and never opens a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qSetMessagePattern(QStringLiteral("norvi-devservice: %{message}"));
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("norvi-devservice"));
    Service service(ServiceOptions::parse(application));
    QString error;
    const QString base = service.start(&error);
    if (base.isEmpty()) {
        qCritical("%s", qPrintable(error));
        return 1;
    }
    std::fputs(qPrintable(base + QLatin1Char('\n')), stdout);
    // Standard output to a pipe is fully buffered, so without the flush a parent process waiting
    // for the address would not see it.
    std::fflush(stdout);
    return application.exec();
}
