/*
 * Builds a bare Qt Quick scene from inline QML, parents it to a view's content item and ends with
 * the first swapped frame, so its run time is mostly the cost of Qt Quick itself.
 */
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

// Shows one text and quits after its first frame.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setSource(QUrl(QStringLiteral("data:text/plain,")));
    QQmlComponent component(view.engine());
    component.setData("import QtQuick\nText { text: \"norvi\"; font.pixelSize: 40 }", QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    item->setParentItem(view.contentItem());
    // The signal can come from the render thread; queued, quit() runs in the event loop after the
    // swap has returned.
    QObject::connect(&view, &QQuickWindow::frameSwapped, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    view.resize(432, 768);
    view.show();
    return app.exec();
}
