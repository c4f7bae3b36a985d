#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"
#include "core/Elements.h"
#include "core/TapButton.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>
#include <memory>

// An element that takes taps, as the tiles do.
class TapTarget : public QQuickItem
{
    Q_OBJECT
public:
    using QQuickItem::QQuickItem;
    Q_INVOKABLE void DoAction() { ++taps; }
    int taps = 0;
};

// A stage with a list of the given content height: content at the top, one
// tap target at (0, 0) of 200 x 200 holding a picture-sized child.
struct Stage
{
    QQuickItem stage;
    QQuickItem *content = new QQuickItem(&stage);
    TapTarget *tile = new TapTarget(content);
    QQuickItem *picture = new QQuickItem(tile);
    std::unique_ptr<ScrollArea> area;

    explicit Stage(qreal contentHeight, qreal canvasHeight = 500)
    {
        stage.setSize(QSizeF(768, 1024));
        content->setSize(QSizeF(600, contentHeight));
        tile->setSize(QSizeF(200, 200));
        picture->setSize(QSizeF(200, 200));
        area = std::make_unique<ScrollArea>(content, &stage, canvasHeight, true);
        area->setFramesDriven(false);
    }
    qreal y() const { return content->y(); }
    void drag(qreal from, const QList<qreal> &to)
    {
        area->on_mouse_down(QPointF(100, from));
        for (qreal point : to)
            area->on_mouse_move(QPointF(100, point));
    }
};

class ScrollTest : public QObject
{
    Q_OBJECT

private slots:
    void constants()
    {
        QCOMPARE(ScrollArea::DECAY, 0.8);
        QCOMPARE(ScrollArea::MOUSE_DOWN_DECAY, 0.8);
        QCOMPARE(ScrollArea::SPEED_SPRINGNESS, 0.4);
        QCOMPARE(ScrollArea::BOUNCING_SPRINGESS, 0.4);
        QCOMPARE(ScrollArea::TAP_THRESHOLD, 10.0);
    }

    void springsBackFromPastTheTop()
    {
        Stage s(2000);
        s.content->setY(100);
        const qreal expected[] = {60, 36, 21.6, 12.96, 7.776};
        for (qreal y : expected) {
            s.area->on_enter_frame();
            QVERIFY2(qAbs(s.y() - y) < 1e-9, qPrintable(QString::number(s.y())));
        }
    }

    void springsBackFromPastTheBottom()
    {
        Stage s(2000, 500);
        s.content->setY(-1600);   // bottom edge at 400, 100 short of the window's 500
        s.area->on_enter_frame();
        QCOMPARE(s.y(), -1600 + 100 * 0.4);
        s.area->on_enter_frame();
        QCOMPARE(s.y(), -1560 + 60 * 0.4);
    }

    void shortListAlwaysReturnsToTheTop_data()
    {
        QTest::addColumn<qreal>("dragTo");
        QTest::newRow("pulled up") << -200.0;
        QTest::newRow("pulled down") << 150.0;
    }
    void shortListAlwaysReturnsToTheTop()
    {
        QFETCH(qreal, dragTo);
        Stage s(300, 500);
        s.drag(500, {500 + dragTo / 2, 500 + dragTo});
        QCOMPARE(s.y(), dragTo);
        s.area->on_mouse_up(QPointF(100, 500 + dragTo));
        for (int frame = 0; frame < 60; ++frame)
            s.area->on_enter_frame();
        QVERIFY2(qAbs(s.y()) < 0.01, qPrintable(QString::number(s.y())));
    }

    void contentFollowsTheFingerWithoutMotionWhilePressed()
    {
        Stage s(2000);
        s.content->setY(-500);
        s.drag(300, {280, 250});
        QCOMPARE(s.y(), -550.0);
        QCOMPARE(s.area->velocity(), (-20 - 30) * 0.4);
        s.area->on_enter_frame();
        QCOMPARE(s.y(), -550.0);
        QCOMPARE(s.area->velocity(), -20 * 0.8);
    }

    void flickCoastsWithDecayingSpeed()
    {
        Stage s(4000);
        s.content->setY(-1000);
        s.drag(600, {580, 560, 540});
        QCOMPARE(s.area->velocity(), -24.0);
        QVERIFY(!s.area->on_mouse_up(QPointF(100, 540)));
        qreal y = -1060;
        qreal v = -24;
        for (int frame = 0; frame < 6; ++frame) {
            v *= 0.8;
            y += v;
            s.area->on_enter_frame();
            QVERIFY(qAbs(s.y() - y) < 1e-9);
        }
    }

    void tapThreshold_data()
    {
        QTest::addColumn<qreal>("travel");
        QTest::addColumn<bool>("tap");
        QTest::newRow("still") << 0.0 << true;
        QTest::newRow("10 down") << 10.0 << true;
        QTest::newRow("10 up") << -10.0 << true;
        QTest::newRow("11 down") << 11.0 << false;
        QTest::newRow("11 up") << -11.0 << false;
    }
    void tapThreshold()
    {
        QFETCH(qreal, travel);
        QFETCH(bool, tap);
        Stage s(2000);
        s.content->setY(-20);
        s.drag(100, {100 + travel});
        QCOMPARE(s.area->on_mouse_up(QPointF(100, 100 + travel)), tap);
        QCOMPARE(s.tile->taps, tap ? 1 : 0);
    }

    // A finger that travelled past the threshold was dragging, whatever the
    // list did: held still inside a scrolling page, pressed at an end it
    // cannot pass, moved sideways, or brought back to where it pressed.
    void aMovedFingerNeverTaps_data()
    {
        QTest::addColumn<bool>("listScrolls");
        QTest::addColumn<QList<QPointF>>("path");   // the moves, then the release
        QTest::addColumn<bool>("tap");
        QTest::newRow("held list, 200 up") << false << QList<QPointF>{{100, 0}, {100, -100}} << false;
        QTest::newRow("held list, 11 down") << false << QList<QPointF>{{100, 111}, {100, 111}} << false;
        QTest::newRow("held list, 10 down") << false << QList<QPointF>{{100, 110}, {100, 110}} << true;
        QTest::newRow("sideways 40") << true << QList<QPointF>{{140, 100}, {140, 100}} << false;
        QTest::newRow("away and back") << true << QList<QPointF>{{100, 300}, {100, 100}, {100, 100}} << false;
    }
    void aMovedFingerNeverTaps()
    {
        QFETCH(bool, listScrolls);
        QFETCH(QList<QPointF>, path);
        QFETCH(bool, tap);
        Stage s(2000);
        s.area->setAllowScroll(listScrolls);
        s.area->on_mouse_down(QPointF(100, 100));
        for (qsizetype i = 0; i + 1 < path.size(); ++i)
            s.area->on_mouse_move(path[i]);
        QCOMPARE(s.area->isDragging(), !tap);
        QCOMPARE(s.area->on_mouse_up(path.last()), tap);
        QCOMPARE(s.tile->taps, tap ? 1 : 0);
    }

    void tapGoesToTheParentOfTheElementUnderTheFinger()
    {
        Stage s(2000);
        QCOMPARE(s.area->elementAt(QPointF(50, 50)), s.picture);
        s.area->on_mouse_down(QPointF(50, 50));
        QVERIFY(s.area->on_mouse_up(QPointF(50, 50)));
        QCOMPARE(s.tile->taps, 1);
    }

    void tapWhereNoParentTakesTapsDoesNothing()
    {
        Stage s(2000);
        // Under the tile's own picture nothing: the element is the content,
        // whose parent (the stage) has no tap operation.
        s.area->on_mouse_down(QPointF(400, 400));
        QVERIFY(s.area->on_mouse_up(QPointF(400, 400)));
        QCOMPARE(s.tile->taps, 0);
        // The tile itself under the finger: its parent is the content.
        delete s.picture;
        s.area->on_mouse_down(QPointF(50, 50));
        s.area->on_mouse_up(QPointF(50, 50));
        QCOMPARE(s.tile->taps, 0);
    }

    void stoppedScrollerDoesNotMove()
    {
        Stage s(2000);
        s.content->setY(100);
        s.area->setStarted(false);
        s.area->on_enter_frame();
        QCOMPARE(s.y(), 100.0);
        s.area->start();
        s.area->on_enter_frame();
        QCOMPARE(s.y(), 60.0);
    }

    void framesComeByThemselvesAndRest()
    {
        Stage s(2000);
        s.area->setFramesDriven(true);
        s.content->setY(100);
        QVERIFY(s.area->isTicking());
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(s.y()) < 0.01, 10000);
        // At rest the frames stop: with no frame to come, nothing moves it.
        QTRY_VERIFY_WITH_TIMEOUT(s.area->isAtRest(), 10000);
        QVERIFY(!s.area->isTicking());
        const qreal rested = s.y();
        QCoreApplication::processEvents();
        QCOMPARE(s.y(), rested);
    }

    void wheelScrollsTheList()
    {
        Stage s(4000);
        s.content->setY(-1000);
        s.area->on_wheel(-1);
        for (int frame = 0; frame < 40; ++frame)
            s.area->on_enter_frame();
        QVERIFY2(qAbs(s.y() - (-1060)) < 0.1, qPrintable(QString::number(s.y())));
    }

    // A list put back at its top while the last frames of a flick still run
    // (a new page that arrives at once) stays at its top: the flick's speed,
    // however small, does not carry over.
    void aListPutBackAtItsTopStaysThere()
    {
        QQuickItem stage;
        stage.setSize(QSizeF(768, 1024));
        ScrollUI list(&stage);
        auto *content = new QQuickItem(&list);
        content->setObjectName(QStringLiteral("Container"));
        content->setSize(QSizeF(768, 4000));
        list.setScrollHeight(800);
        list.render();
        list.obj()->setFramesDriven(false);
        content->setY(-1000);
        list.obj()->on_mouse_down(QPointF(100, 600));
        list.obj()->on_mouse_move(QPointF(100, 560));
        list.obj()->on_mouse_up(QPointF(100, 560));
        for (int frame = 0; frame < 30; ++frame)
            list.obj()->on_enter_frame();
        QVERIFY(list.obj()->velocity() != 0);
        list.scrollToTop();
        for (int frame = 0; frame < 10; ++frame)
            list.obj()->on_enter_frame();
        QCOMPARE(content->y(), 0.0);
        QVERIFY(qFuzzyIsNull(list.obj()->velocity()));
    }

    // The list container in a real window, driven by real pointer events.
    void listContainerInAWindow()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(R"(import QtQuick
import Norvi
Item {
    width: 768; height: 1024
    ScrollUI {
        objectName: "list"; y: 100; width: 768
        Item {
            objectName: "Container"
            width: 768; height: 3000
            TapButton { objectName: "button"; x: 10; y: 10; width: 200; height: 100 }
        }
    }
})", QUrl());
        std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(root, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(768, 1024);
        root->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *list = Elements::find<ScrollUI>(root.get(), QStringLiteral("list"));
        QVERIFY(!list->isRendered());
        list->setScrollHeight(800);
        list->render();
        QVERIFY(list->isRendered());
        QCOMPARE(list->obj()->canvasHeight(), 800.0);
        list->render();   // a second render replaces the scroller, it does not add one
        QCOMPARE(list->findChildren<ScrollArea *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        list->obj()->setFramesDriven(false);

        auto *button = Elements::find<TapButton>(root.get(), QStringLiteral("button"));
        QSignalSpy tapped(button, &TapButton::tapped);
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 150));
        QCOMPARE(tapped.size(), 1);

        // A drag on the content beside the button moves the list.
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(500, 600));
        QTest::mouseMove(&window, QPoint(500, 550));
        QTest::mouseMove(&window, QPoint(500, 400));
        QCOMPARE(list->container()->y(), -200.0);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(500, 400));
        QVERIFY(!list->obj()->isPressed());

        // A drag that starts on the button moves the list too, and the
        // button still gets its completed click.
        list->scrollToTop();
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 150));
        QTest::mouseMove(&window, QPoint(50, 153));
        QTest::mouseMove(&window, QPoint(50, 156));
        QCOMPARE(list->container()->y(), 6.0);
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 156));
        QCOMPARE(tapped.size(), 2);
        QVERIFY(!list->obj()->isPressed());

        // One that moves the list farther than a tap allows scrolls it, and
        // the button it began on takes no tap, though the finger lifts over
        // it again (it moved with the list).
        list->scrollToTop();
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 150));
        QTest::mouseMove(&window, QPoint(50, 140));
        QTest::mouseMove(&window, QPoint(50, 120));
        QTest::mouseMove(&window, QPoint(50, 110));
        QCOMPARE(list->container()->y(), -40.0);
        QVERIFY(!button->isPressed());
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 110));
        QCOMPARE(tapped.size(), 2);
        QVERIFY(!list->obj()->isPressed());
        // The next click on the button is a tap again.
        list->scrollToTop();
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(50, 150));
        QCOMPARE(tapped.size(), 3);

        QWheelEvent wheel(QPointF(500, 500), QPointF(500, 500), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        list->container()->setY(-1000);
        QCoreApplication::sendEvent(&window, &wheel);
        QVERIFY(list->obj()->velocity() < 0);
    }
};

QTEST_MAIN(ScrollTest)
#include "tst_scroll.moc"
