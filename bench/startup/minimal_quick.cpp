#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <unistd.h>

// Shows one text and quits after its first frame; with NORVI_MOMENT_FD set it
// writes one byte there at that moment, as norvi does at its own.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setSource(QUrl(QStringLiteral("data:text/plain,")));
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nText { text: \"norvi\"; font.pixelSize: 40 }", QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    item->setParentItem(view.contentItem());
    int momentFd = qEnvironmentVariableIsSet("NORVI_MOMENT_FD") ? qEnvironmentVariableIntValue("NORVI_MOMENT_FD") : -1;
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &app,
        [momentFd]() mutable {
            if (momentFd >= 0) {
                [[maybe_unused]] const ssize_t told = write(momentFd, "!", 1);
                close(momentFd);
                momentFd = -1;
            }
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
    view.resize(432, 768);
    view.show();
    return app.exec();
}
