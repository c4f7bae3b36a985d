#include "AppHarness.h"
#include "DevService.h"

#include "app/Elements.h"
#include "app/Navigation.h"
#include "app/Overlays.h"
#include "app/Scaling.h"
#include "catalogue/Catalogue.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>

// The app's flows as a user drives them: real taps, drags, wheel turns and
// keys on the window, against the development service, with the outcome read
// from the grabbed frame where it is something to see. With
// NORVI_SCREENSHOT_DIR set, the checked frames are kept there as PNGs.
class FlowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<AppHarness> m_app;

    AppRoot &root() { return m_app->root(); }
    QQuickWindow *window() { return root().window(); }

    AppRoot &startApp(const QSize &window, const QString &platform = QStringLiteral("Android"))
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), platform);
        AppRoot &app = m_app->start();
        app.window()->resize(window);
        app.window()->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(app.window())); }();
        [&] { QVERIFY(m_app->waitForHome()); }();
        return app;
    }

    QImage grab(const QString &name)
    {
        QImage frame = window()->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/flow-") + name + QStringLiteral(".png"));
        return frame;
    }

    // Where an item stands on the window, in window pixels.
    static QRectF onWindow(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    bool insideWindow(QQuickItem *item)
    {
        return QRectF(QPointF(0, 0), window()->size()).contains(onWindow(item));
    }
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(window(), Qt::LeftButton, {}, onWindow(item).center().toPoint());
    }
    // A finger drag straight up or down the window, in steps.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 8; ++step)
            QTest::mouseMove(window(), from + (to - from) * step / 8);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, to);
    }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    void turnWheel(QPoint at, int notches)
    {
        QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window(), &wheel);
    }
    ScrollUI *shownGrid() { return root().catalogue().grid(root().navigation().current()); }
    bool gridAtRest()
    {
        ScrollUI *grid = shownGrid();
        return grid && grid->obj() && grid->obj()->isAtRest();
    }
    QQuickItem *pageButton(const QString &title)
    {
        ScrollUI *grid = shownGrid();
        return grid ? Elements::find(grid->container(), title) : nullptr;
    }
    // The share of a rectangle's pixels close to a colour.
    static double shareOf(const QImage &frame, const QRect &area, QColor colour)
    {
        int near = 0, all = 0;
        const QRect clipped = area & frame.rect();
        for (int y = clipped.top(); y <= clipped.bottom(); ++y)
            for (int x = clipped.left(); x <= clipped.right(); ++x, ++all) {
                const QColor c = frame.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                        + std::abs(c.blue() - colour.blue()) < 60)
                    ++near;
            }
        return all ? double(near) / all : 0;
    }

    // Scrolls the shown grid with one kind of input until the button is on
    // the window, or gives up after many tries.
    enum class Scroll { Drag, Wheel };
    bool scrollIntoView(QQuickItem *button, Scroll how)
    {
        const QPoint centre(window()->width() * 2 / 3, window()->height() / 2);
        for (int attempt = 0; attempt < 20 && !insideWindow(button); ++attempt) {
            if (how == Scroll::Drag)
                drag(centre + QPoint(0, window()->height() / 4), centre - QPoint(0, window()->height() / 4));
            else
                turnWheel(centre, -3);
            if (!QTest::qWaitFor([&] { return gridAtRest(); }, 10000))
                return false;
        }
        return insideWindow(button);
    }

    // The page button is drawn where it stands, and a real tap on it loads the
    // next page.
    void tapNextAndSeePageTwo(const QString &frameName)
    {
        QQuickItem *next = pageButton(QStringLiteral("NEXT"));
        QVERIFY(next);
        QVERIFY(next->isVisible());
        const QImage frame = grab(frameName);
        QVERIFY2(shareOf(frame, onWindow(next).toRect().adjusted(4, 4, -4, -4), QColor(0xff5a36)) > 0.4,
                 "the NEXT button is not drawn where it stands");
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        tap(next);
        QVERIFY(shown.wait(15000));
        QCOMPARE(root().page, 2);
        if (root().navigation().current() == Screen::Thumbs)
            QVERIFY(Elements::text(root().element(Navigation::label(Screen::Thumbs)), QStringLiteral("Caption"))
                        .startsWith(QStringLiteral("Page 2")));
    }

private slots:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->isRunning());
    }
    void cleanup() { m_app.reset(); }
    void cleanupTestCase() { m_service.reset(); }

    // Opening a product and coming back leaves the list's window where the
    // list stands on the display: the last row and NEXT can be scrolled onto
    // the window, and NEXT works.
    void nextIsReachableAfterDetailsAndBack_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<int>("scroll");
        QTest::newRow("phone 432x768, drag") << QSize(432, 768) << "Android" << int(Scroll::Drag);
        QTest::newRow("phone 720x1280, wheel") << QSize(720, 1280) << "Android" << int(Scroll::Wheel);
        QTest::newRow("desktop 1280x800, drag") << QSize(1280, 800) << "Desktop" << int(Scroll::Drag);
        QTest::newRow("desktop 1280x800, wheel") << QSize(1280, 800) << "Desktop" << int(Scroll::Wheel);
    }
    void nextIsReachableAfterDetailsAndBack()
    {
        QFETCH(QSize, size);
        QFETCH(QString, platform);
        QFETCH(int, scroll);
        AppRoot &app = startApp(size, platform);
        const Screen list = app.navigation().current();
        QVERIFY(list == Screen::View || list == Screen::Thumbs);

        const QList<TileBox *> tiles = Elements::findAll<TileBox>(shownGrid()->container());
        QVERIFY(!tiles.isEmpty());
        QSignalSpy product(&app.catalogue(), &Catalogue::productShown);
        tap(tiles.first());
        QVERIFY(product.wait(15000));
        QCOMPARE(app.navigation().current(), Screen::Info);

        QQuickItem *back = Elements::find(app.element(Navigation::label(Screen::Info)), QStringLiteral("BackBtn"));
        QVERIFY(back && !back->childItems().isEmpty());
        tap(back->childItems().first());
        QCOMPARE(app.navigation().current(), list);

        QQuickItem *next = pageButton(QStringLiteral("NEXT"));
        QVERIFY(next);
        QVERIFY(scrollIntoView(next, Scroll(scroll)));
        tapNextAndSeePageTwo(QStringLiteral("next-after-back-") + QString::number(size.width()) + platform);
    }

    // The search box never searches for its own hint: a section button tapped
    // while the field has the focus puts the hint back and takes the focus,
    // so neither typing nor Enter works on "Search...".
    void theSearchBoxNeverSearchesForItsHint()
    {
        AppRoot &app = startApp(QSize(432, 768));
        QQuickItem *strip = Elements::find(app.element(Navigation::label(app.navigation().current())),
                                           QStringLiteral("NavButtons"));
        QSignalSpy shown(&app.catalogue(), &Catalogue::listShown);
        tap(Elements::find(strip, QStringLiteral("boxBtn")));
        QVERIFY(shown.wait(15000));
        QCOMPARE(app.navigation().current(), Screen::Thumbs);
        SearchBox *box = app.catalogue().searchBox();
        QVERIFY(box && box->isVisible());
        QQuickItem *field = Elements::find(box, QStringLiteral("searchText"));

        tap(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
        QCOMPARE(box->text(), QString());
        // A section button while the field has the focus.
        strip = Elements::find(app.element(Navigation::label(Screen::Thumbs)), QStringLiteral("NavButtons"));
        tap(Elements::find(strip, QStringLiteral("trailerBtn")));
        QVERIFY(shown.wait(15000));
        QCOMPARE(box->text(), SearchBox::hint);
        QVERIFY(!field->hasActiveFocus());
        type(QStringLiteral("abc"));
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(box->text(), SearchBox::hint);
        QVERIFY(!app.searchNow);
        QVERIFY(!app.overlays().isShown(Box::Busy));

        // Into the field again: the hint goes, the typed keyword is searched.
        tap(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
        QCOMPARE(box->text(), QString());
        type(QStringLiteral("Harbour"));
        QCOMPARE(box->text(), QStringLiteral("Harbour"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(shown.wait(15000));
        QVERIFY(app.searchNow);
        QCOMPARE(app.catalogue().searchkeyword, QStringLiteral("Harbour"));
        grab(QStringLiteral("search-results"));
    }

    // The hint put back by hand while the field has the focus is no keyword.
    void aHintLeftInTheFieldSearchesNothing()
    {
        AppRoot &app = startApp(QSize(432, 768));
        QSignalSpy shown(&app.catalogue(), &Catalogue::listShown);
        app.navigation().DoNavigateTo(QStringLiteral("movies"));
        QVERIFY(shown.wait(15000));
        SearchBox *box = app.catalogue().searchBox();
        QSignalSpy asked(box, &SearchBox::searchRequested);
        box->setText(SearchBox::hint);
        box->submit();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().at(1).toString(), QString());
    }
};

QTEST_MAIN(FlowsTest)
#include "tst_flows.moc"
