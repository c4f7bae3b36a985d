#include "DownloadRows.h"
#include "ServiceSuite.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "catalogue/Catalogue.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "downloads/Database.h"
#include "downloads/DownloadTile.h"
#include "downloads/Downloads.h"
#include "player/Player.h"
#include "core/LocalStore.h"
#include "core/StoreKeys.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>
#include <cmath>

// The app's flows as a user drives them: real taps, drags, wheel turns and
// keys on the window, against the development service, with the outcome read
// from the grabbed frame where it is something to see. With
// NORVI_SCREENSHOT_DIR set, the checked frames are kept there as PNGs.
class FlowsTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }

    AppRoot &startApp(const QSize &window, const QString &platform = QStringLiteral("Android"))
    {
        m_app = std::make_unique<AppHarness>(m_service->base(), platform);
        [&] { QVERIFY(m_app->startOnWindow(window)); }();
        return root();
    }

    QImage grab(const QString &name) { return ScreenChecks::keptFrame(window(), QStringLiteral("flow-") + name); }

    static QRectF onWindow(QQuickItem *item) { return ScreenChecks::onWindow(item); }
    bool insideWindow(QQuickItem *item)
    {
        return QRectF(QPointF(0, 0), window()->size()).contains(onWindow(item));
    }
    void tap(QQuickItem *item) { WindowInput::tap(window(), item); }
    void drag(QPoint from, QPoint to) { WindowInput::drag(window(), from, to); }
    void type(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    void turnWheel(QPoint at, int notches) { WindowInput::turnWheel(window(), at, notches); }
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
    static double shareOf(const QImage &frame, const QRect &area, QColor colour)
    {
        return ScreenChecks::shareOf(frame, area, colour);
    }
    // A colour drawn at opacity over an opaque backdrop.
    static QColor blended(QColor colour, QColor backdrop, qreal opacity)
    {
        const auto mix = [opacity](int top, int under) { return int(std::lround(top * opacity + under * (1 - opacity))); };
        return QColor(mix(colour.red(), backdrop.red()), mix(colour.green(), backdrop.green()),
                      mix(colour.blue(), backdrop.blue()));
    }

    // The test user's login, written to the store before the app starts, as a
    // previous run left it.
    void storeALogin()
    {
        QVERIFY(m_app->storeTestUserLogin(*m_service));
    }
    QString media(qint64 size) const { return m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size); }
    static Database::Row downloadRow(int n, const QString &type, const QString &title, const QString &url)
    {
        return DownloadRows::movie(n, type, title, url);
    }
    void writeFile(const QString &name, qint64 size) { DownloadRows::writeFile(m_app->dataDir(), name, size); }
    // A logged-in app whose download tables a previous run filled, as fill
    // writes them.
    void prepareDownloads(const std::function<void(Database &)> &fill,
                          const QString &platform = QStringLiteral("Android"))
    {
        m_service->clearFaults();
        m_app = std::make_unique<AppHarness>(m_service->base(), platform);
        storeALogin();
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        db.createDownloadTables();
        fill(db);
    }
    // Starts it on the phone window and opens My Box with its section button.
    // "Harbour Rising", a trailer whose download of size bytes has not begun.
    bool addTrailerNotYetDownloaded(Database &db, qint64 size)
    {
        return db.insertTrailer({{"movie_product_id", "101"}, {"title", "Harbour Rising"},
                                 {"artwork", "kelvat-101.jpg"}, {"fileName", "kelvat-101"},
                                 {"downloadUrl", media(size)}, {"totalBytesLoaded", 0},
                                 {"fileSize", 0}, {"isComplete", 0}});
    }
    // A real tap on one of the box's tabs (my_movies, my_trailers, my_music).
    void tapBoxTab(AppRoot &app, const QString &tab)
    {
        tap(Elements::find(Elements::find(app.downloads().box().item(), QStringLiteral("DownloadTabs")), tab));
    }
    AppRoot &openTheBoxOnAPhone()
    {
        AppRoot &app = m_app->start();
        app.window()->resize(QSize(432, 768));
        app.window()->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(app.window())); }();
        [&] { QVERIFY(m_app->waitForHome()); }();
        app.overlays().HideAlert();
        // A download that finishes at start shows "Saving Movie" over the
        // display until its report is answered; the user waits for it too.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::Busy), 30000); }();
        tap(Elements::find(app.element(Screens::label(app.navigation().current())), QStringLiteral("myBtn")));
        return app;
    }
    QRect onWindowRect(QQuickItem *scope, const QString &name)
    {
        QQuickItem *item = Elements::find(scope, name);
        return item ? onWindow(item).toRect() : QRect();
    }

    // No text a user can see on the window is the internal name of an item.
    void checkNoInternalNamesShown()
    {
        QSet<QString> names;
        const QList<QQuickItem *> items = Elements::findAll<QQuickItem>(root().rootItem());
        for (QQuickItem *item : items)
            if (!item->objectName().isEmpty())
                names.insert(item->objectName());
        // The page buttons are named by the word they show.
        names.remove(QStringLiteral("NEXT"));
        names.remove(QStringLiteral("PREV"));
        const QRectF display(QPointF(0, 0), window()->size());
        for (QQuickItem *item : items) {
            if (!item->isVisible() || !item->inherits("QQuickText") || item->opacity() == 0)
                continue;
            bool shown = true;
            for (QQuickItem *up = item; up && shown; up = up->parentItem())
                shown = up->isVisible();
            const QString text = item->property("text").toString();
            if (!shown || text.isEmpty() || !display.intersects(onWindow(item)))
                continue;
            QVERIFY2(!names.contains(text), qPrintable(QStringLiteral("the window shows the name ") + text));
        }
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
        QCOMPARE(root().screenState().page(), 2);
        if (root().navigation().current() == Screen::Thumbs)
            QVERIFY(Elements::text(root().element(Screens::label(Screen::Thumbs)), QStringLiteral("Caption"))
                        .startsWith(QStringLiteral("Page 2")));
    }

private slots:
    void initTestCase()
    {
        // The failed tiles here show a transfer's first break.
        DownloadEngine::setReconnectWaitsForNewEngines({});
        ServiceSuite::initTestCase();
    }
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

        QQuickItem *back = Elements::find(app.element(Screens::label(Screen::Info)), QStringLiteral("BackBtn"));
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
        QQuickItem *strip = Elements::find(app.element(Screens::label(app.navigation().current())),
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
        strip = Elements::find(app.element(Screens::label(Screen::Thumbs)), QStringLiteral("NavButtons"));
        tap(Elements::find(strip, QStringLiteral("trailerBtn")));
        QVERIFY(shown.wait(15000));
        QCOMPARE(box->text(), SearchBox::hint);
        QVERIFY(!field->hasActiveFocus());
        type(QStringLiteral("abc"));
        QTest::keyClick(window(), Qt::Key_Return);
        QCOMPARE(box->text(), SearchBox::hint);
        QVERIFY(!app.screenState().searchNow());
        QVERIFY(!app.overlays().isShown(Box::Busy));

        // Into the field again: the hint goes, the typed keyword is searched.
        tap(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
        QCOMPARE(box->text(), QString());
        type(QStringLiteral("Harbour"));
        QCOMPARE(box->text(), QStringLiteral("Harbour"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(shown.wait(15000));
        QVERIFY(app.screenState().searchNow());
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

    // The downloads box as the user sees it: a running download shows its
    // bar and percentage over the artwork, a failed one its red error look, a
    // finished one its badge; the texts are large enough and not cut.
    void downloadTilesShowTheirStateOverTheArtwork_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("platform");
        QTest::newRow("phone") << QSize(432, 768) << "Android";
        QTest::newRow("desktop") << QSize(1280, 800) << "Desktop";
    }
    void downloadTilesShowTheirStateOverTheArtwork()
    {
        QFETCH(QSize, size);
        QFETCH(QString, platform);
        prepareDownloads([&](Database &db) {
            // Newest first in the box: failed, running, finished.
            Database::Row finished = downloadRow(3, "Buy", QStringLiteral("Kingdom Returns"), media(3000));
            finished.insert("totalBytesLoaded", 3000);
            finished.insert("fileSize", 3000);
            finished.insert("isComplete", 1);
            QVERIFY(db.insertMovie(finished));
            Database::Row running = downloadRow(2, "Rent", QStringLiteral("The Silent Harbour"), media(4000000));
            running.insert("totalBytesLoaded", 1600000);
            running.insert("fileSize", 4000000);
            running.insert("isOldDownload", 1);
            QVERIFY(db.insertMovie(running));
            QVERIFY(db.insertMovie(downloadRow(1, "Rent", QStringLiteral("Harbour Rising"), media(900000))));
        }, platform);
        writeFile(QStringLiteral("movie-3.mp4"), 3000);
        writeFile(QStringLiteral("movie-2.mp4"), 1600000);
        // The running download's answer never comes; the failing one breaks
        // off after its first bytes.
        m_service->setFault(QStringLiteral("media/gen-4000000"), QStringLiteral("hang"));
        m_service->setFault(QStringLiteral("media/gen-900000"), QStringLiteral("drop"), QStringLiteral("1000"));

        AppRoot &app = m_app->start();
        app.window()->resize(size);
        app.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.window()));
        QVERIFY(m_app->waitForHome());
        QList<DownloadTile *> tiles = app.downloads().box().tiles(DownloadsBox::List::Movies);
        QCOMPARE(tiles.size(), 3);
        DownloadTile *failed = tiles.at(0);
        DownloadTile *running = tiles.at(1);
        DownloadTile *finished = tiles.at(2);
        QVERIFY(QTest::qWaitFor([&] { return failed->engine().isPaused; }, 30000));
        // The failure's alert, closed with its own button.
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::AlertBox), 10000);
        tap(Elements::find(app.element(Box::AlertBox), QStringLiteral("ok")));
        QVERIFY(!app.overlays().isShown(Box::AlertBox));

        // Into the box with the section button.
        tap(Elements::find(app.element(Screens::label(app.navigation().current())), QStringLiteral("myBtn")));
        QVERIFY(app.downloads().isDownloadBoxOpen());
        QVERIFY(running->engine().isDownloading);
        // Every artwork is there before the frame is judged.
        QTRY_VERIFY_WITH_TIMEOUT(!Elements::isVisible(failed->item(), QStringLiteral("ring"))
                                     && !Elements::isVisible(running->item(), QStringLiteral("ring"))
                                     && !Elements::isVisible(finished->item(), QStringLiteral("ring")),
                                 15000);
        QVERIFY(ScreenChecks::picturesShown(window(), app.downloads().box().item()));
        for (DownloadTile *tile : tiles)
            QVERIFY2(insideWindow(tile->item()), qPrintable(tile->title));
        const QImage frame = grab(QStringLiteral("downloads-box-states-") + QTest::currentDataTag());
        checkNoInternalNamesShown();

        struct Region
        {
            const char *what;
            DownloadTile *tile;
            const char *element;
            QRect (*part)(const QRect &);   // the part of the element to look at
            QColor colour;
            double atLeast;
            double atMost;
        };
        const auto whole = [](const QRect &r) { return r.adjusted(2, 2, -2, -2); };
        const auto leftThird = [](const QRect &r) { return QRect(r.left() + 1, r.top() + 1, r.width() / 3, r.height() - 2); };
        const auto rightQuarter = [](const QRect &r) { return QRect(r.right() - r.width() / 4, r.top() + 1, r.width() / 4 - 1, r.height() - 2); };
        const QColor accent(0xff5a36), danger(0xd83a3a), owned(0x1f7a45), text(0xf4f6f8);
        const Region regions[] = {
            {"running: the bar's filled 40 per cent", running, "bar", leftThird, accent, 0.6, 1},
            {"running: the bar's empty end", running, "bar", rightQuarter, accent, 0, 0.1},
            {"running: the percentage", running, "percent", whole, text, 0.08, 1},
            // The status is secondary text; the control under it is the
            // words to tap.
            {"running: the status", running, "statusShown", whole, QColor(0x9aa5b1), 0.03, 1},
            {"failed: the red bar", failed, "bar", whole, danger, 0.6, 1},
            {"failed: the red panel", failed, "Progress", whole, danger, 0.08, 1},
            {"failed: the status", failed, "statusShown", whole, text, 0.03, 1},
            {"finished: its badge", finished, "Complete", whole, owned, 0.5, 1},
        };
        for (const Region &region : regions) {
            const QRect area = region.part(onWindowRect(region.tile->item(), QString::fromLatin1(region.element)));
            QVERIFY2(!area.isEmpty(), region.what);
            const double share = shareOf(frame, area, region.colour);
            QVERIFY2(share >= region.atLeast && share <= region.atMost,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(region.what)).arg(share)));
        }
        QCOMPARE(Elements::text(running->item(), QStringLiteral("percent")), QStringLiteral("40%"));
        QVERIFY(!Elements::isVisible(finished->item(), QStringLiteral("Progress")));

        // Legible and whole: no text of a tile under 9 pixels on this
        // window (they were 7), the expiry and the titles not cut.
        const qreal scale = app.scaling().scale();
        for (DownloadTile *tile : tiles) {
            for (QQuickItem *item : Elements::findAll<QQuickItem>(tile->item())) {
                if (!item->isVisible() || !item->inherits("QQuickText") || item->property("text").toString().isEmpty())
                    continue;
                QVERIFY2(item->property("font").value<QFont>().pixelSize() * scale >= 9,
                         qPrintable(item->objectName() + QStringLiteral(" is too small")));
            }
            QQuickItem *title = Elements::find(tile->item(), QStringLiteral("Title"));
            QVERIFY2(!title->property("truncated").toBool(), qPrintable(tile->title));
        }
        QQuickItem *expiry = Elements::find(running->item(), QStringLiteral("Expiry"));
        QVERIFY(expiry->isVisible());
        QCOMPARE(expiry->property("text").toString(), QStringLiteral("Expires: 2099-12-26 00:00:00"));
        QVERIFY(!expiry->property("truncated").toBool());
        QVERIFY(insideWindow(expiry));
        m_service->clearFaults();
    }

    // "Your box is empty" speaks of movies: with no movie but a trailer it
    // stands on the movies tab only, never over the trailer's tile.
    void emptyBoxTextStaysOnTheMoviesTab()
    {
        prepareDownloads([&](Database &db) {
            QVERIFY(addTrailerNotYetDownloaded(db, 900));
        });
        AppRoot &app = openTheBoxOnAPhone();
        QQuickItem *box = app.downloads().box().item();
        QQuickItem *blank = Elements::find(box, QStringLiteral("Blank"));
        QVERIFY(blank->isVisible());
        QVERIFY(insideWindow(blank));
        tapBoxTab(app, QStringLiteral("my_trailers"));
        QTRY_VERIFY(!blank->isVisible());
        DownloadTile *trailer = app.downloads().box().tiles(DownloadsBox::List::Trailers).value(0);
        QVERIFY(trailer && trailer->item() && trailer->item()->isVisible());
        tapBoxTab(app, QStringLiteral("my_movies"));
        QTRY_VERIFY(blank->isVisible());
    }

    // A small trailer on a slow link: its bar and percentage move with the
    // bytes as they arrive, ahead of what is written, and once done its badge
    // says it is saved.
    void slowTrailerShowsItsProgressThenSaved()
    {
        prepareDownloads([&](Database &db) {
            QVERIFY(addTrailerNotYetDownloaded(db, 144143));
        });
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drip"), QStringLiteral("12000"));
        AppRoot &app = openTheBoxOnAPhone();
        tapBoxTab(app, QStringLiteral("my_trailers"));
        DownloadTile *trailer = app.downloads().box().tiles(DownloadsBox::List::Trailers).value(0);
        QVERIFY(trailer);
        QVERIFY(trailer->item()->isVisible());
        QQuickItem *bar = Elements::find(trailer->item(), QStringLiteral("bar"));
        const auto written = [&] { return qreal(trailer->engine().totalBytesLoaded) / 144143; };
        QTRY_VERIFY_WITH_TIMEOUT(bar->property("fraction").toReal() >= 0.2
                                     && bar->property("fraction").toReal() > written(), 20000);
        QVERIFY(!trailer->engine().isComplete);
        QVERIFY(ScreenChecks::picturesShown(window(), app.downloads().box().item()));
        // The fill of a running bar pulses (its opacity between 0.55 and 1)
        // over the bar's track, so the frame shows the accent blended in as
        // strongly as the pulse stands when the frame is drawn. The window
        // draws on this thread, so the opacity read next to the grab is the
        // one the frame is drawn with, whatever a slow machine's timing.
        const qreal strength = Elements::find(trailer->item(), QStringLiteral("fill"))->opacity();
        QVERIFY2(strength >= 0.55 - 1e-6 && strength <= 1, qPrintable(QString::number(strength)));
        const QImage running = grab(QStringLiteral("trailer-slow-progress"));
        const QRect barArea = onWindowRect(trailer->item(), QStringLiteral("bar"));
        const QRect filled(barArea.left() + 1, barArea.top() + 1, barArea.width() / 6, barArea.height() - 2);
        QVERIFY2(shareOf(running, filled, blended(QColor(0xff5a36), QColor(0x2e3642), strength)) > 0.3,
                 qPrintable(QStringLiteral("fill drawn at %1").arg(strength)));
        QVERIFY(Elements::isVisible(trailer->item(), QStringLiteral("percent")));
        QVERIFY(shareOf(running, onWindowRect(trailer->item(), QStringLiteral("percent")), QColor(0xf4f6f8)) > 0.05);
        QVERIFY(Elements::text(trailer->item(), QStringLiteral("Status")).endsWith(QLatin1Char('%')));

        QTRY_VERIFY_WITH_TIMEOUT(trailer->engine().isComplete, 60000);
        m_service->clearFaults();
        const QImage done = grab(QStringLiteral("trailer-saved"));
        QQuickItem *badge = Elements::find(trailer->item(), QStringLiteral("Complete"));
        QCOMPARE(badge->property("label").toString(), QStringLiteral("SAVED"));
        QVERIFY(shareOf(done, onWindow(badge).toRect().adjusted(4, 4, -4, -4), QColor(0x2d6fd1)) > 0.4);
        QVERIFY(!Elements::isVisible(trailer->item(), QStringLiteral("Progress")));
    }

    // A trailer and a music video the server refuses say so on their tiles,
    // in full and inside the tile, with no alert over the box; a tap retries.
    void refusedDownloadsSayTheServerFailed_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("tab");
        QTest::newRow("trailer") << int(DownloadsBox::List::Trailers) << "my_trailers";
        QTest::newRow("music video") << int(DownloadsBox::List::Music) << "my_music";
    }
    void refusedDownloadsSayTheServerFailed()
    {
        QFETCH(int, list);
        QFETCH(QString, tab);
        prepareDownloads([&](Database &db) {
            QVERIFY(addTrailerNotYetDownloaded(db, 144143));
            QVERIFY(db.insertMusicVideo({{"music_id", "5"}, {"title", "Sweet Love Silent"}, {"artist", "Femi Groove"},
                                         {"artwork", "tamvor-5.jpg"}, {"fileName", "tamvor-5"},
                                         {"downloadUrl", media(144143)}, {"totalBytesLoaded", 0},
                                         {"fileSize", 0}, {"isComplete", 0}}));
        });
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("http-status"), QStringLiteral("500"));
        AppRoot &app = openTheBoxOnAPhone();
        QQuickItem *tabs = Elements::find(app.downloads().box().item(), QStringLiteral("DownloadTabs"));
        QVERIFY(Elements::find(tabs, tab));
        tap(Elements::find(tabs, tab));
        DownloadTile *tile = app.downloads().box().tiles(DownloadsBox::List(list)).value(0);
        QVERIFY(tile);
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isPaused, 20000);
        QVERIFY(tile->item() && tile->item()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!Elements::isVisible(tile->item(), QStringLiteral("ring")), 15000);
        QVERIFY(!app.overlays().isShown(Box::AlertBox));
        auto *shown = Elements::find(tile->item(), QStringLiteral("statusShown"));
        QVERIFY(shown);
        QCOMPARE(shown->property("text").toString(), QStringLiteral("Download failed"));
        QCOMPARE(Elements::text(tile->item(), QStringLiteral("controlCaption")), QStringLiteral("Retry"));
        QVERIFY(!shown->property("truncated").toBool());
        QVERIFY(onWindow(tile->item()).contains(onWindow(Elements::find(tile->item(), QStringLiteral("Progress")))));
        const QImage frame = grab(QStringLiteral("server-refused-") + QTest::currentDataTag());
        // The red failure panel over the artwork.
        QVERIFY(shareOf(frame, onWindowRect(tile->item(), QStringLiteral("Progress")).adjusted(4, 4, -4, -4),
                        QColor(0x401818)) > 0.3);

        m_service->clearFaults();
        tap(Elements::find(tile->item(), list == int(DownloadsBox::List::Music) ? QStringLiteral("playMusicVideo")
                                                                                : QStringLiteral("StartPlayer")));
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 30000);
    }

    // A movie tile says what its buttons do: Delete on every movie (a
    // running rental and a bought one too) and Renew only on an ended
    // rental. Delete asks first, Return does not confirm it, and confirming
    // removes the movie's row and file; Renew asks the service.
    void movieTileDeleteActsOnEveryMovieRenewOnlyOnAnEndedOne()
    {
        prepareDownloads([&](Database &db) {
            // Newest first in the box: bought, running, ended.
            Database::Row ended = downloadRow(1, "Rent", QStringLiteral("Harbour Rising"), media(900));
            ended.insert("expires", "2001-01-01 00:00:00");
            ended.insert("automatic_download", 0);
            QVERIFY(db.insertMovie(ended));
            Database::Row running = downloadRow(2, "Rent", QStringLiteral("The Silent Harbour"), media(900));
            running.insert("automatic_download", 0);
            QVERIFY(db.insertMovie(running));
            Database::Row bought = downloadRow(3, "Buy", QStringLiteral("Kingdom Returns"), media(3000));
            bought.insert("totalBytesLoaded", 3000);
            bought.insert("fileSize", 3000);
            bought.insert("isComplete", 1);
            QVERIFY(db.insertMovie(bought));
        });
        writeFile(QStringLiteral("movie-3.mp4"), 3000);
        AppRoot &app = openTheBoxOnAPhone();
        QVERIFY(app.downloads().isDownloadBoxOpen());
        const QList<DownloadTile *> tiles = app.downloads().box().tiles(DownloadsBox::List::Movies);
        QCOMPARE(tiles.size(), 3);
        DownloadTile *bought = tiles.at(0);
        DownloadTile *running = tiles.at(1);
        DownloadTile *ended = tiles.at(2);
        QVERIFY(ScreenChecks::picturesShown(window(), app.downloads().box().item()));
        const QImage frame = grab(QStringLiteral("movie-tile-renew-delete"));

        const QColor accent(0xff5a36), outline(0x9aa5b1);
        // Renew: lit on the ended rental, not there at all on the others.
        QVERIFY(insideWindow(Elements::find(ended->item(), QStringLiteral("renewButton"))));
        QVERIFY(shareOf(frame, onWindowRect(ended->item(), QStringLiteral("renewButton")).adjusted(4, 4, -4, -4), accent) > 0.5);
        QVERIFY(!Elements::isVisible(running->item(), QStringLiteral("renewButton")));
        QVERIFY(!Elements::isVisible(bought->item(), QStringLiteral("renewButton")));
        // Delete: shown, outlined and captioned on every movie, below the
        // artwork and the expiry line, which lies under the artwork too.
        for (DownloadTile *tile : tiles) {
            QQuickItem *remove = Elements::find(tile->item(), QStringLiteral("DeleteMovieBtn"));
            QVERIFY2(remove->isVisible() && insideWindow(remove), qPrintable(tile->title));
            QVERIFY2(shareOf(frame, onWindowRect(tile->item(), QStringLiteral("DeleteMovieBtn")), outline) > 0.03,
                     qPrintable(tile->title));
            const QRectF artwork = onWindow(Elements::find(tile->item(), QStringLiteral("movieActionButton")));
            QQuickItem *expiry = Elements::find(tile->item(), QStringLiteral("Expiry"));
            if (expiry->isVisible())
                QVERIFY2(onWindow(expiry).top() >= artwork.bottom(), qPrintable(tile->title));
        }
        QVERIFY(Elements::isVisible(running->item(), QStringLiteral("Expiry")));

        // The bought, unexpired movie: asked first; Return does not delete.
        tap(Elements::find(bought->item(), QStringLiteral("DeleteMovieBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::PromptBox), 5000);
        QQuickItem *prompt = app.element(Box::PromptBox);
        QCOMPARE(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Confirm Delete"));
        QVERIFY(Elements::text(prompt, QStringLiteral("message")).contains(QStringLiteral("Kingdom Returns")));
        grab(QStringLiteral("movie-delete-question"));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(nextFrame(window()));
        QVERIFY(app.overlays().isShown(Box::PromptBox));
        QCOMPARE(app.downloads().database().CheckIfMovieExist(QStringLiteral("3")), 1);
        tap(Elements::find(prompt, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(app.downloads().database().CheckIfMovieExist(QStringLiteral("3")), 0, 5000);
        QVERIFY(!QFile::exists(m_app->dataDir() + QStringLiteral("/movie-3.mp4")));
        QTRY_COMPARE_WITH_TIMEOUT(app.downloads().box().tiles(DownloadsBox::List::Movies).size(), 2, 5000);

        // The service is asked: its offer, or its refusal of this made-up
        // purchase, shows over the box.
        ended = app.downloads().box().tiles(DownloadsBox::List::Movies).at(1);
        QTRY_VERIFY_WITH_TIMEOUT(ended->item(), 5000);
        tap(Elements::find(ended->item(), QStringLiteral("renewButton")));
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::PromptBox) || app.overlays().isShown(Box::AlertBox), 10000);
    }

    // A running download shows a Pause control; a tap pauses it, the tile
    // says "Paused" and offers Resume, and a tap on that goes on.
    void aDownloadSaysWhatATapDoesPauseAndResume()
    {
        prepareDownloads([&](Database &db) {
            QVERIFY(addTrailerNotYetDownloaded(db, 4000000));
        });
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drip"), QStringLiteral("20000"));
        AppRoot &app = openTheBoxOnAPhone();
        tapBoxTab(app, QStringLiteral("my_trailers"));
        DownloadTile *trailer = app.downloads().box().tiles(DownloadsBox::List::Trailers).value(0);
        QVERIFY(trailer && trailer->item());
        QTRY_VERIFY_WITH_TIMEOUT(trailer->engine().isDownloading && !trailer->engine().isPaused, 20000);
        QQuickItem *control = Elements::find(trailer->item(), QStringLiteral("downloadControl"));
        QVERIFY(control && control->isVisible() && insideWindow(control));
        QCOMPARE(Elements::text(trailer->item(), QStringLiteral("controlCaption")), QStringLiteral("Pause"));
        const QImage runningFrame = grab(QStringLiteral("download-pause-control"));
        QVERIFY(shareOf(runningFrame, onWindow(control).toRect().adjusted(4, 4, -4, -4), QColor(0xff5a36)) > 0.4);

        tap(control);
        QTRY_VERIFY_WITH_TIMEOUT(trailer->engine().isPaused, 5000);
        QCOMPARE(Elements::text(trailer->item(), QStringLiteral("statusShown")), QStringLiteral("Paused"));
        QCOMPARE(Elements::text(trailer->item(), QStringLiteral("controlCaption")), QStringLiteral("Resume"));
        QVERIFY(insideWindow(control));
        grab(QStringLiteral("download-paused-resume"));

        tap(control);
        QTRY_VERIFY_WITH_TIMEOUT(trailer->engine().isDownloading && !trailer->engine().isPaused, 10000);
        QCOMPARE(Elements::text(trailer->item(), QStringLiteral("controlCaption")), QStringLiteral("Pause"));
        m_service->clearFaults();
    }

    // The × of a trailer and of a music video asks first; only its confirm
    // deletes, never Return.
    void trailerAndMusicVideoDeletesAskFirst_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("button");
        QTest::newRow("trailer") << int(DownloadsBox::List::Trailers) << "my_trailers" << "DeleteTrailer";
        QTest::newRow("music video") << int(DownloadsBox::List::Music) << "my_music" << "DeleteMusicVideo";
    }
    void trailerAndMusicVideoDeletesAskFirst()
    {
        QFETCH(int, list);
        QFETCH(QString, tab);
        QFETCH(QString, button);
        prepareDownloads([&](Database &db) {
            QVERIFY(addTrailerNotYetDownloaded(db, 3000));
            QVERIFY(db.insertMusicVideo({{"music_id", "5"}, {"title", "Sweet Love Silent"}, {"artist", "Femi Groove"},
                                         {"artwork", "tamvor-5.jpg"}, {"fileName", "tamvor-5.mp4"},
                                         {"downloadUrl", media(3000)}, {"totalBytesLoaded", 0}, {"fileSize", 0},
                                         {"isComplete", 0}}));
        });
        AppRoot &app = openTheBoxOnAPhone();
        tapBoxTab(app, tab);
        DownloadTile *tile = app.downloads().box().tiles(DownloadsBox::List(list)).value(0);
        QVERIFY(tile && tile->item());
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 20000);
        tap(Elements::find(tile->item(), button));
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::PromptBox), 5000);
        QQuickItem *prompt = app.element(Box::PromptBox);
        QCOMPARE(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Confirm Delete"));
        QVERIFY(Elements::text(prompt, QStringLiteral("message")).contains(tile->title));
        QTest::keyClick(window(), Qt::Key_Return);
        QVERIFY(nextFrame(window()));
        QVERIFY(app.overlays().isShown(Box::PromptBox));
        QCOMPARE(app.downloads().box().tiles(DownloadsBox::List(list)).size(), 1);
        tap(Elements::find(prompt, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(app.downloads().box().tiles(DownloadsBox::List(list)).size(), 0, 5000);
        QVERIFY(!QFile::exists(m_app->dataDir() + QLatin1Char('/') + tile->fileName));
    }

    // A stream whose last viewing is counted while the box is shown turns
    // expired at once: the frame shows Renew lit (Delete is there all along), and a click on
    // the artwork gives the expiry alert instead of playing.
    void streamAtItsViewingLimitTurnsExpiredInTheOpenBox()
    {
        prepareDownloads([&](Database &db) {
            Database::Row stream = downloadRow(1, "Stream", QStringLiteral("The Broken Season"), media(900));
            stream.insert("views", 2);
            stream.insert("max_views", 3);
            stream.insert("automatic_download", 0);
            QVERIFY(db.insertMovie(stream));
        });
        AppRoot &app = openTheBoxOnAPhone();
        QVERIFY(app.downloads().isDownloadBoxOpen());
        DownloadTile *tile = app.downloads().box().tiles(DownloadsBox::List::Movies).value(0);
        QVERIFY(tile && tile->item());
        QVERIFY(ScreenChecks::picturesShown(window(), app.downloads().box().item()));
        const QColor accent(0xff5a36);
        const auto litShare = [&](const QImage &frame, const char *name) {
            return shareOf(frame, onWindowRect(tile->item(), QString::fromLatin1(name)).adjusted(2, 2, -2, -2), accent);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!Elements::isVisible(tile->item(), QStringLiteral("ring")), 15000);
        const QImage before = grab(QStringLiteral("stream-2of3"));
        QVERIFY(!Elements::isVisible(tile->item(), QStringLiteral("renewButton")));
        QVERIFY(Elements::isVisible(tile->item(), QStringLiteral("DeleteMovieBtn")));

        // The player's count of a viewing watched to its end.
        app.downloads().MovieViewed(QStringLiteral("1"));
        QCOMPARE(Elements::text(tile->item(), QStringLiteral("Views")), QStringLiteral("Views: (3/3)"));
        QCOMPARE(Elements::find(tile->item(), QStringLiteral("renewButton"))->state(), QStringLiteral("look 3"));
        QCOMPARE(Elements::find(tile->item(), QStringLiteral("DeleteMovieBtn"))->state(), QStringLiteral("look 1"));
        const QImage after = grab(QStringLiteral("stream-3of3"));
        QVERIFY(insideWindow(Elements::find(tile->item(), QStringLiteral("renewButton"))));
        QVERIFY(litShare(after, "renewButton") > 0.5);
        QVERIFY(insideWindow(Elements::find(tile->item(), QStringLiteral("DeleteMovieBtn"))));

        tap(Elements::find(tile->item(), QStringLiteral("movieActionButton")));
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::AlertBox), 5000);
        QCOMPARE(Elements::text(app.element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Movie Expired."));
        QVERIFY(!app.player().videoPlayer());
        QVERIFY(insideWindow(Elements::find(app.element(Box::AlertBox), QStringLiteral("ok"))));
        grab(QStringLiteral("stream-expired-tap"));
        tap(Elements::find(app.element(Box::AlertBox), QStringLiteral("ok")));
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::AlertBox), 5000);

        tap(Elements::find(tile->item(), QStringLiteral("DeleteMovieBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::PromptBox), 5000);
        QCOMPARE(Elements::text(app.element(Box::PromptBox), QStringLiteral("title")), QStringLiteral("Confirm Delete"));
    }

    // The section strip in every layout: all its buttons on the window,
    // readable labels (or a glyph alone where a label would not fit), the
    // shown section marked, and one header over the list.
    void theSectionStripFitsAndMarksTheSection_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("platform");
        QTest::newRow("phone portrait") << QSize(432, 768) << "Android";
        QTest::newRow("phone landscape") << QSize(768, 432) << "Android";
        QTest::newRow("desktop") << QSize(1280, 800) << "Desktop";
    }
    void theSectionStripFitsAndMarksTheSection()
    {
        QFETCH(QSize, size);
        QFETCH(QString, platform);
        AppRoot &app = startApp(size, platform);
        const auto strip = [&] {
            return Elements::find(app.element(Screens::label(app.navigation().current())), QStringLiteral("NavButtons"));
        };
        QSignalSpy shown(&app.catalogue(), &Catalogue::listShown);
        tap(Elements::find(strip(), QStringLiteral("boxBtn")));
        QVERIFY(shown.wait(15000));
        const QImage frame = grab(QStringLiteral("strip-") + QTest::currentDataTag());
        const qreal scale = app.scaling().scale();
        const QList<QQuickItem *> buttons = strip()->childItems();
        QCOMPARE(buttons.size(), 10);
        for (QQuickItem *button : buttons) {
            QVERIFY2(insideWindow(button), qPrintable(button->objectName() + QStringLiteral(" is off the window")));
            for (QQuickItem *part : button->childItems()) {
                if (!part->isVisible() || !part->inherits("QQuickText"))
                    continue;
                QVERIFY2(!part->property("truncated").toBool(), qPrintable(button->objectName()));
                const qreal pixels = part->property("font").value<QFont>().pixelSize() * scale;
                QVERIFY2(pixels >= 9, qPrintable(button->objectName() + QStringLiteral(": %1 px").arg(pixels)));
            }
        }
        const auto markOf = [&](const char *name) {
            return Elements::find(Elements::find(strip(), QString::fromLatin1(name)), QStringLiteral("currentMark"));
        };
        QVERIFY(markOf("boxBtn")->isVisible());
        QVERIFY(!markOf("logo")->isVisible());
        checkNoInternalNamesShown();
        QVERIFY(shareOf(frame, onWindow(markOf("boxBtn")).toRect().adjusted(1, 2, -1, -2), QColor(0xff5a36)) > 0.5);

        // The bar and the list's title name the section alike, in the
        // strip's words.
        QQuickItem *screen = app.element(Screens::label(app.navigation().current()));
        // (The desktop layout shows no bar.)
        QQuickItem *captions = Elements::find(screen, QStringLiteral("navTextMobileHover"));
        if (captions->isVisible()) {
            QString bar;
            for (QQuickItem *caption : captions->childItems())
                if (caption->isVisible() && caption->inherits("QQuickText"))
                    bar = caption->property("text").toString();
            QVERIFY2(bar.contains(QStringLiteral("Movies")), qPrintable(bar));
            const QString title = Elements::text(Elements::find(screen, QStringLiteral("Header")), QStringLiteral("Title"));
            QVERIFY2(title == QLatin1String("Movies"), qPrintable(bar + QStringLiteral(" / ") + title));
        }

        // A details page and back: the mark and the bar follow the list again.
        const QList<TileBox *> tiles = Elements::findAll<TileBox>(shownGrid()->container());
        QSignalSpy product(&app.catalogue(), &Catalogue::productShown);
        tap(tiles.first());
        QVERIFY(product.wait(15000));
        QCOMPARE(app.navigation().navigatorLook(), 2);
        checkNoInternalNamesShown();
        QQuickItem *back = Elements::find(app.element(Screens::label(Screen::Info)), QStringLiteral("BackBtn"));
        QVERIFY(insideWindow(back->childItems().first()));
        tap(back->childItems().first());
        QCOMPARE(app.navigation().navigatorLook(), 2);
        QVERIFY(markOf("boxBtn")->isVisible());
    }

    // The shown section's label reads whole, the longest one-word labels
    // too, on the narrowest phone.
    void theShownSectionsLabelReadsWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("label");
        QTest::newRow("movies") << "boxBtn" << "Movies";
        QTest::newRow("trailers") << "trailerBtn" << "Trailers";
        QTest::newRow("settings") << "settingsBtn" << "Settings";
    }
    void theShownSectionsLabelReadsWhole()
    {
        QFETCH(QString, button);
        QFETCH(QString, label);
        m_app = std::make_unique<AppHarness>(m_service->base(), QStringLiteral("Android"));
        storeALogin();
        QVERIFY(m_app->startOnWindow(QSize(360, 640)));
        AppRoot &app = root();
        const auto strip = [&] {
            return Elements::find(app.element(Screens::label(app.navigation().current())), QStringLiteral("NavButtons"));
        };
        tap(Elements::find(strip(), button));
        QTRY_VERIFY_WITH_TIMEOUT(Elements::find(Elements::find(strip(), button), QStringLiteral("currentMark"))->isVisible()
                                     && !app.overlays().isShown(Box::Busy),
                                 15000);
        const auto captionOf = [&](const QString &name) -> QQuickItem * {
            for (QQuickItem *part : Elements::find(strip(), name)->childItems())
                if (part->inherits("QQuickText") && part->property("text").toString() == label)
                    return part;
            return nullptr;
        };
        QQuickItem *caption = captionOf(button);
        QVERIFY(caption);
        QVERIFY(caption->isVisible());
        QVERIFY2(!caption->property("truncated").toBool(), qPrintable(label + QStringLiteral(" is cut")));
        QVERIFY(insideWindow(caption));
        grab(QStringLiteral("shown-label-") + QTest::currentDataTag());
    }

    // Every box, over the home screen: it shows a title for people, and its
    // close control and Escape each put the screen back as it was, with no
    // overlay left over it and taps reaching the screen again.
    void everyBoxClosesAndLeavesTheScreenAsItWas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("control");
        for (const QString &name : {Box::AlertBox, Box::PromptBox, Box::ShareAlert, Box::loginModal,
                                    Box::UpdateProfileModal, Box::PushNotificationAlert, Box::TamvorNotification,
                                    Box::OmbrelNotification, Box::PromptBoxNew, Box::AdvertFullscreen})
            QTest::newRow(qPrintable(name)) << name
                                            << (name == Box::AlertBox                                           ? "ok"
                                                : name == Box::loginModal || name == Box::UpdateProfileModal ? "closeFormBtn"
                                                : name == Box::ShareAlert                                     ? "close"
                                                : name == Box::AdvertFullscreen                               ? "advertCloseButton"
                                                                                                                : "cancel");
    }
    void everyBoxClosesAndLeavesTheScreenAsItWas()
    {
        QFETCH(QString, name);
        QFETCH(QString, control);
        AppRoot &app = startApp(QSize(432, 768));
        QVERIFY(ScreenChecks::picturesShown(window(), shownGrid()->container()));
        QVERIFY(QTest::qWaitFor([&] { return gridAtRest(); }, 15000));
        // The section strip: nothing there changes by itself (pictures may
        // still be arriving in the grid), and an overlay left up darkens it.
        QQuickItem *strip = Elements::find(app.element(Screens::label(app.navigation().current())),
                                           QStringLiteral("NavButtons"));
        const QRect still = onWindow(strip).toRect() & QRect(QPoint(0, 0), window()->size());
        const QImage before = grab(QStringLiteral("box-before")).copy(still);
        const auto open = [&] {
            Overlays &overlays = app.overlays();
            if (name == Box::AlertBox)
                overlays.ShowAlert(QStringLiteral("You're offline."), QStringLiteral("Check your connection."));
            else if (name == Box::PromptBox)
                overlays.ShowPrompt(QStringLiteral("Confirm Delete"), QStringLiteral("Sure?"), {});
            else if (name == Box::ShareAlert)
                overlays.ShowShareAlert();
            else if (name == Box::loginModal)
                overlays.ShowLoginModal();
            else if (name == Box::UpdateProfileModal)
                overlays.ShowUpdateProfileModal();
            else if (name == Box::PushNotificationAlert || name.endsWith(QLatin1String("Notification")))
                overlays.ShowNotificationBox(name, {});
            else
                overlays.showCentredBox(name);
        };
        const auto sameAsBefore = [&](const QImage &after) {
            int same = 0;
            for (int y = 0; y < before.height(); y += 2)
                for (int x = 0; x < before.width(); x += 2)
                    same += before.pixel(x, y) == after.pixel(x, y);
            return same / double(((before.height() + 1) / 2) * ((before.width() + 1) / 2));
        };
        const QSet<QString> names = [&] {
            QSet<QString> all;
            for (QQuickItem *item : Elements::findAll<QQuickItem>(app.rootItem()))
                if (!item->objectName().isEmpty())
                    all.insert(item->objectName());
            return all;
        }();

        for (const bool withEscape : {false, true}) {
            open();
            QVERIFY(app.overlays().isShown(name));
            const QImage shown = grab(QStringLiteral("box-") + name);
            QVERIFY2(sameAsBefore(shown.copy(still)) < 0.9, "the box and its overlay are not drawn");
            for (QQuickItem *item : Elements::findAll<QQuickItem>(app.element(name))) {
                if (!item->isVisible() || !item->inherits("QQuickText"))
                    continue;
                const QString text = item->property("text").toString();
                QVERIFY2(text.isEmpty() || !names.contains(text), qPrintable(name + QStringLiteral(" shows ") + text));
            }
            if (withEscape)
                QTest::keyClick(window(), Qt::Key_Escape);
            else
                tap(Elements::find(app.element(name), control));
            QVERIFY(!app.overlays().isShown(name));
            QVERIFY(!app.overlays().isOverlayShown());
            QVERIFY(!app.overlays().isShown(Box::PromptBox));
            QVERIFY2(sameAsBefore(grab(QStringLiteral("box-after-") + name).copy(still)) > 0.98,
                     "the screen is not as it was");
        }
        // Taps reach the screen again: the section strip works.
        QSignalSpy listed(&app.catalogue(), &Catalogue::listShown);
        tap(Elements::find(app.element(Screens::label(app.navigation().current())), QStringLiteral("boxBtn")));
        QVERIFY(listed.wait(15000));
    }
};

QTEST_MAIN(FlowsTest)
#include "tst_flows.moc"
