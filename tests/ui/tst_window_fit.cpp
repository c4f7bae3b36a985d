#include "ServiceSuite.h"
#include "ListScrolling.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "app/Navigation.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/TapButton.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>

// Every screen and box on every window a user brings to it: a phone upright
// and held sideways, desktop windows wide, short and narrow. Each is reached
// with real taps and keys and judged where the window shows it: every
// control lies inside the window, or is reached by scrolling to it with a
// finger, the list's last tile and its page buttons included; no text is cut
// at the window's side. With NORVI_SCREENSHOT_DIR set, the judged frames are
// kept there as fit-<window>-<screen>.png.
class WindowFitTest : public ServiceSuite
{
    Q_OBJECT

    // One app per window, kept across that window's screens (the base's
    // cleanup tears down m_app only).
    std::unique_ptr<AppHarness> m_shown;
    QString m_shownWindow;
    bool m_rented = false;

    AppRoot &app() { return m_shown->root(); }
    QQuickWindow *window() { return app().window(); }
    QRectF windowRect() { return QRectF(QPointF(0, 0), window()->size()); }
    void tap(QQuickItem *item) { WindowInput::tap(window(), item); }

    bool appOn(const QString &platform, QSize size)
    {
        const QString key = platform + QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
        if (m_shown && m_shownWindow == key)
            return true;
        m_shown.reset();
        m_shown = std::make_unique<AppHarness>(m_service->base(), platform);
        if (!logInWithARentedMovie() || !m_shown->startOnWindow(size))
            return false;
        m_shownWindow = key;
        return true;
    }

    // The test user logs in and rents a movie through the service itself, so
    // that My Box has a tile to show.
    bool logInWithARentedMovie()
    {
        const DevService::Login login = m_service->logIn();
        if (!login.isValid())
            return false;
        m_shown->storeLogin(login.token, login.uid);
        if (m_rented)
            return true;
        const auto rent = ServiceAnswer::parse(m_service->post(QStringLiteral("api/zarnel/purchase/11/%1.xml?api=1.1").arg(login.uid),
            {{"token", login.token}, {"id", "1"}, {"type", "0"}, {"version", "1.1.58"}, {"platform", "Android"},
             {"fileType", "mp4"}, {"spaceAvailable", "100000000000"}}).body);
        m_rented = rent && rent->isSuccess();
        return m_rented;
    }

    // Back to the screen under every box, the way the user closes them.
    void closeBoxes()
    {
        if (app().downloads().isDownloadBoxOpen())
            app().downloads().HideDownloadBox();
        app().overlays().HidePrompt();
        app().overlays().HideLoginModal();
        app().overlays().HideAlert();
    }

    QQuickItem *sectionButton(const char *name)
    {
        QQuickItem *strip = Elements::find(app().element(Screens::label(app().navigation().current())),
                                           QStringLiteral("NavButtons"));
        return Elements::find(strip, QString::fromLatin1(name));
    }

    bool showList()
    {
        QSignalSpy shown(&app().catalogue(), &Catalogue::listShown);
        tap(sectionButton("boxBtn"));
        return shown.wait(15000) && app().navigation().current() == Screen::Thumbs;
    }

    // The first tile of the shown grid whose middle the window shows.
    TileBox *tileInWindow()
    {
        ScrollUI *grid = app().catalogue().grid(app().navigation().current());
        if (!grid)
            return nullptr;
        const QRectF shown = ListScrolling::shownArea(window(), grid);
        for (TileBox *tile : ListScrolling::liveTiles<TileBox>(grid))
            if (tile->isVisible() && shown.contains(ScreenChecks::onWindow(tile).center()))
                return tile;
        return nullptr;
    }

    // Brings the screen up with real input; false when it did not come.
    bool bringUp(const QString &screen)
    {
        closeBoxes();
        if (screen == QLatin1String("home")) {
            if (app().navigation().current() == Screen::Start)
                return false;
            tap(sectionButton("logo"));
            return m_shown->waitForHome() && QTest::qWaitFor([&] { return !app().overlays().isShown(Box::Busy); }, 15000);
        }
        if (screen == QLatin1String("list"))
            return showList();
        if (screen == QLatin1String("search")) {
            if (!showList())
                return false;
            SearchBox *box = app().catalogue().searchBox();
            if (!box || !box->isVisible())
                return false;
            QQuickItem *field = Elements::find(box, QStringLiteral("searchText"));
            tap(field);
            if (!QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 5000))
                return false;
            QSignalSpy shown(&app().catalogue(), &Catalogue::listShown);
            for (QChar c : QStringLiteral("Harbour"))
                QTest::keyClick(window(), c.toLatin1());
            QTest::keyClick(window(), Qt::Key_Return);
            return shown.wait(15000) && app().screenState().searchNow();
        }
        if (screen == QLatin1String("details")) {
            if (!showList())
                return false;
            TileBox *tile = tileInWindow();
            if (!tile)
                return false;
            QSignalSpy shown(&app().catalogue(), &Catalogue::productShown);
            tap(tile);
            return shown.wait(15000) && app().navigation().current() == Screen::Info;
        }
        if (screen == QLatin1String("mybox")) {
            tap(sectionButton("myBtn"));
            return QTest::qWaitFor([&] { return app().downloads().isDownloadBoxOpen(); }, 5000);
        }
        if (screen == QLatin1String("music")) {
            QSignalSpy shown(&app().catalogue().music(), &MusicCatalogue::tabsShown);
            tap(sectionButton("musicBtn"));
            return shown.wait(15000);
        }
        if (screen == QLatin1String("settings")) {
            tap(sectionButton("settingsBtn"));
            return QTest::qWaitFor([&] {
                QQuickItem *page = Elements::find(app().rootItem(), QStringLiteral("Settings"));
                return page && page->isVisible() && !app().overlays().isShown(Box::Busy);
            }, 15000);
        }
        if (screen == QLatin1String("login")) {
            // The box a logged-out user meets on My Box or Settings.
            app().overlays().ShowLoginModal();
            return app().overlays().isShown(Box::loginModal);
        }
        if (screen == QLatin1String("signup")) {
            // The login box's way to a new account (last for its window: the
            // account screens have no section buttons).
            app().overlays().ShowLoginModal();
            QQuickItem *modal = app().element(Box::loginModal);
            QQuickItem *reg = Elements::find(modal, QStringLiteral("reg"));
            // On a short window the finger scrolls the form to it.
            QQuickItem *form = Elements::find(modal, QStringLiteral("FormScroll"));
            const QRectF shown = ScreenChecks::onWindow(form) & windowRect();
            for (int n = 0; n < 10 && !windowRect().contains(ScreenChecks::onWindow(reg)); ++n) {
                WindowInput::drag(window(), shown.center().toPoint() + QPoint(0, int(shown.height() / 4)),
                                  shown.center().toPoint() - QPoint(0, int(shown.height() / 4)), 100);
                if (!QTest::qWaitFor([&] { return !form->property("moving").toBool(); }, 10000))
                    return false;
            }
            tap(reg);
            return QTest::qWaitFor([&] {
                return app().navigation().current() == Screen::Registration && !app().overlays().isShown(Box::Busy);
            }, 15000);
        }
        if (screen == QLatin1String("prompt")) {
            tap(sectionButton("exitBtn"));
            return app().overlays().isShown(Box::PromptBox);
        }
        return false;
    }

    // Where a text's letters stand on the window: a text wider than its
    // box runs past it unless it wraps or elides.
    static QRectF drawnText(QQuickItem *text)
    {
        const qreal box = text->width();
        const qreal content = text->property("contentWidth").toReal();
        const bool fitted = text->property("elide").toInt() != 0 || text->property("wrapMode").toInt() != 0;
        const qreal drawn = fitted ? std::min(box, content) : content;
        const int align = text->property("horizontalAlignment").toInt();
        const qreal left = align == Qt::AlignRight ? box - drawn : align == Qt::AlignHCenter ? (box - drawn) / 2 : 0;
        return text->mapRectToScene(QRectF(left, 0, drawn, text->height()));
    }

    static bool inScroller(QQuickItem *item)
    {
        for (QQuickItem *up = item->parentItem(); up; up = up->parentItem())
            if (qobject_cast<ScrollUI *>(up) || up->inherits("QQuickFlickable"))
                return true;
        return false;
    }

    // Every shown control and text: inside the window across, and down
    // either inside it or in a list that scrolls to it. A box parked above
    // the window (wholly above its top) is not on show.
    void checkEveryItem(const QString &cell)
    {
        const QRectF shown = windowRect();
        const QList<QQuickItem *> all = app().rootItem()->findChildren<QQuickItem *>();
        int judged = 0;
        for (QQuickItem *item : all) {
            if (!item->isVisible() || item->opacity() == 0 || item->width() <= 0 || item->height() <= 0)
                continue;
            const bool control = qobject_cast<TapButton *>(item) || item->inherits("QQuickTextInput");
            const bool text = item->inherits("QQuickText") && !item->property("text").toString().trimmed().isEmpty();
            if (!control && !text)
                continue;
            const QRectF rect = text ? drawnText(item) : ScreenChecks::onWindow(item);
            if (rect.bottom() <= 0)
                continue;
            ++judged;
            const QString what = cell + QLatin1Char(' ') + (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName())
                               + (text ? QStringLiteral(" \"") + item->property("text").toString().left(30) + QLatin1Char('"') : QString());
            QVERIFY2(rect.left() >= -1 && rect.right() <= shown.right() + 1,
                     qPrintable(what + QStringLiteral(" is cut at the window's side: %1..%2 of %3")
                                           .arg(rect.left()).arg(rect.right()).arg(shown.width())));
            if (control)
                QVERIFY2(rect.top() < shown.bottom() || inScroller(item),
                         qPrintable(what + QStringLiteral(" lies below the window, with nothing to scroll")));
        }
        QVERIFY2(judged > 0, qPrintable(cell + " shows no control or text"));
    }

    // The list on show, scrolled to its end by the finger: its last item
    // (the page buttons on a paged list) lies whole in the window.
    void checkListEnd(const QString &cell, ScrollUI *list)
    {
        QVERIFY2(list->scrollHeight() > 0, qPrintable(cell + ": the list has no window to scroll in"));
        const QRectF area = ListScrolling::shownArea(window(), list);
        QVERIFY2(area.height() > 0, qPrintable(cell + ": the list shows nothing of itself"));
        QVERIFY2(ListScrolling::until(window(), list, [&] { return ListScrolling::atBottom(list); }, ListScrolling::Scroll::Drag, false, 60),
                 qPrintable(cell + ": the list's end is never reached"));
        QQuickItem *last = nullptr;
        for (QQuickItem *child : list->container()->childItems())
            if (child->isVisible() && (!last || child->y() + child->height() >= last->y() + last->height()))
                last = child;
        QVERIFY2(last, qPrintable(cell + ": the list is empty"));
        // A list of pages (music) ends with its last page's last item.
        while (!qobject_cast<TileBox *>(last) && !qobject_cast<TapButton *>(last) && !last->childItems().isEmpty()) {
            QQuickItem *inner = nullptr;
            for (QQuickItem *child : last->childItems())
                if (child->isVisible() && (!inner || child->y() + child->height() >= inner->y() + inner->height()))
                    inner = child;
            if (!inner)
                break;
            last = inner;
        }
        QVERIFY2(windowRect().adjusted(-1, -1, 1, 1).contains(ScreenChecks::onWindow(last)),
                 qPrintable(cell + ": the list's last item " + last->objectName() + " is not whole in the window at its end"));
        for (const char *name : {"NEXT", "PREV"}) {
            QQuickItem *button = Elements::find(list->container(), QString::fromLatin1(name));
            if (button && button->isVisible())
                QVERIFY2(windowRect().adjusted(-1, -1, 1, 1).contains(ScreenChecks::onWindow(button)),
                         qPrintable(cell + QStringLiteral(": %1 is not whole in the window").arg(QLatin1String(name))));
        }
    }

    // The details page scrolled to its end; a drag that starts on one of
    // its related tiles moves, it never opens the tile.
    void checkDetailsEnd(const QString &cell)
    {
        QQuickItem *info = app().element(Screens::label(Screen::Info));
        QQuickItem *page = Elements::find(info, QStringLiteral("DetailsScroller"));
        QVERIFY(page);
        auto *related = Elements::find<ScrollUI>(Elements::find(info, QStringLiteral("Info_131")), QStringLiteral("ScrollUI"));
        QVERIFY(related);
        const QRectF shown = ScreenChecks::onWindow(page) & windowRect();
        for (int n = 0; n < 20 && !page->property("atYEnd").toBool(); ++n) {
            WindowInput::drag(window(), shown.center().toPoint() + QPoint(0, int(shown.height() / 4)),
                              shown.center().toPoint() - QPoint(0, int(shown.height() / 4)), 100);
            QTRY_VERIFY_WITH_TIMEOUT(!page->property("moving").toBool(), 10000);
        }
        QVERIFY2(page->property("atYEnd").toBool() || !page->property("interactive").toBool(),
                 qPrintable(cell + ": the page's end is never reached"));
        QVERIFY(ListScrolling::atRest(related));
        TileBox *tile = nullptr;
        for (TileBox *each : ListScrolling::liveTiles<TileBox>(related))
            if (windowRect().contains(ScreenChecks::onWindow(each).center()))
                tile = each;
        QVERIFY2(tile, qPrintable(cell + ": no related tile in the window at the page's end"));
        QSignalSpy opened(&app().catalogue(), &Catalogue::productShown);
        const QPoint from = ScreenChecks::onWindow(tile).center().toPoint();
        for (int reach : {170, 240, 300}) {
            const QPoint to(from.x(), std::clamp(from.y() - reach, 1, window()->height() - 1));
            WindowInput::drag(window(), from, to);
            QVERIFY(ListScrolling::atRest(related));
            QTRY_VERIFY_WITH_TIMEOUT(!page->property("moving").toBool(), 10000);
            // A drag back down, so each try starts where the last one did.
            WindowInput::drag(window(), to, from);
            QTRY_VERIFY_WITH_TIMEOUT(!page->property("moving").toBool(), 10000);
        }
        QVERIFY(!opened.wait(300));
        QVERIFY2(opened.isEmpty(), qPrintable(cell + ": a drag opened the tile under the finger"));
    }

private slots:
    void cleanupTestCase()
    {
        m_shown.reset();
        ServiceSuite::cleanupTestCase();
    }

    void everyScreenFits_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("screen");
        const QList<std::pair<QString, QSize>> windows = {
            {QStringLiteral("Android"), QSize(432, 768)},  {QStringLiteral("Android"), QSize(360, 640)},
            {QStringLiteral("Android"), QSize(768, 432)},  {QStringLiteral("Desktop"), QSize(1280, 1024)},
            {QStringLiteral("Desktop"), QSize(1000, 700)}, {QStringLiteral("Desktop"), QSize(600, 900)},
        };
        const QStringList screens = {"home", "list", "search", "details", "mybox", "music", "settings", "login", "prompt", "signup"};
        for (const auto &[platform, size] : windows)
            for (const QString &screen : screens)
                QTest::addRow("%dx%d %s %s", size.width(), size.height(),
                              platform == QLatin1String("Android") ? "phone" : "desktop", qPrintable(screen))
                    << platform << size << screen;
    }
    void everyScreenFits()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, size);
        QFETCH(QString, screen);
        QVERIFY(appOn(platform, size));
        const QString cell = QStringLiteral("%1x%2 %3").arg(size.width()).arg(size.height()).arg(screen);
        QVERIFY2(bringUp(screen), qPrintable(cell + " did not come up"));
        const QString frameName = QStringLiteral("fit-%1x%2-%3").arg(size.width()).arg(size.height()).arg(screen);
        QVERIFY(ScreenChecks::picturesShown(window(), app().rootItem()));
        ScreenChecks::keptFrame(window(), frameName);
        checkEveryItem(cell);
        if (QTest::currentTestFailed())
            return;
        if (screen == QLatin1String("login")) {
            // A form as wide as a comfortable form on any window, not the
            // window's whole width.
            QQuickItem *form = Elements::find(app().element(Box::loginModal), QStringLiteral("FormScroll"));
            QVERIFY2(ScreenChecks::onWindow(form).width() <= 760,
                     qPrintable(cell + QStringLiteral(": the login form is %1 wide").arg(ScreenChecks::onWindow(form).width())));
        } else if (screen == QLatin1String("details")) {
            checkDetailsEnd(cell);
        } else if (screen == QLatin1String("mybox")) {
            checkListEnd(cell, Elements::find<ScrollUI>(app().downloads().box().item(), QStringLiteral("ScrollUI")));
        } else if (screen != QLatin1String("login") && screen != QLatin1String("prompt") && screen != QLatin1String("settings")
                   && screen != QLatin1String("signup")) {
            checkListEnd(cell, app().catalogue().grid(app().navigation().current()));
        }
        ScreenChecks::keptFrame(window(), frameName + QStringLiteral("-end"));
    }
};

QTEST_MAIN(WindowFitTest)
#include "tst_window_fit.moc"
