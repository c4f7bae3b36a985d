/*
 * Translates Qt's application state and quit signals into the app's lifecycle signals, and answers
 * whether the app is active now.
 */
#include "AppLifecycle.h"

#include <QCoreApplication>
#include <QGuiApplication>

QtAppLifecycle::QtAppLifecycle(QObject *parent)
    : AppLifecycle(parent)
{
    // The cast gives null without a QGuiApplication, and then nothing is connected; the
    // application object must therefore exist before this one.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationSuspended || state == Qt::ApplicationHidden)
                emit foregroundLost();
        });
        connect(app, &QCoreApplication::aboutToQuit, this, &AppLifecycle::exiting);
    }
}

void QtAppLifecycle::exit()
{
    emit exiting();
    QCoreApplication::quit();
}

bool QtAppLifecycle::isInForeground() const
{
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}
