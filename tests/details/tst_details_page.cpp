/*
 * Each test starts its own app instance in a window and opens the screen it needs, mostly by
 * simulated clicks and keys. It then compares the items on that screen with the app's own state:
 * the current screen, the title bar's look, the loaded answer and the overlays. The helpers look
 * items up beneath whichever screen is current, so a test must let one navigation finish before it
 * looks for the next item. They do this by waiting for the catalogue's listShown or productShown
 * signal. Most tests share one start helper, while those for the offline screen and for window
 * sizes build the app themselves.
 */
#include "ServiceSuite.h"
#include "ScreenChecks.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DetailsPage.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "downloads/Database.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// What the user sees after a tap: what the details page offers, and what
// the title bar and the side menu say, for the ways a user reaches a
// product; a login box closed unused; Retry on the Offline screen. Real taps
// on a shown phone window against the development service.
class DetailsPageTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }
    // Looked up afresh on each call, so the result follows navigation; an item found through it
    // belongs to the screen that was current at that moment.
    QQuickItem *screen() { return root().element(Screens::label(root().navigation().current())); }
    // Names the details screen whether or not it is current, so checks on its contents say nothing
    // about navigation; openTile compares the current screen separately.
    QQuickItem *page() { return root().element(Screens::label(Screen::Info)); }

    // The login is stored before the window starts, so that the app finds it during its start
    // sequence. Any alert is hidden at the end, so that it does not stand over the page the tests
    // tap.
    void startApp(bool loggedIn)
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        if (loggedIn)
            QVERIFY(m_app->storeTestUserLogin(*m_service));
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        root().overlays().HideAlert();
    }
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        // The click goes to the window at the item's centre, not to the item itself, so normal hit
        // testing applies: something lying over that point would receive it instead.
        QTest::mouseClick(window(), Qt::LeftButton, {}, onWindow(item).center().toPoint());
    }
    // Stricter than visibility alone: the whole rectangle must lie inside the window. In a window
    // 432 wide, an item starting at x 400 with a width of 60 ends at 460 and fails, even though
    // part of it can be seen.
    bool shownOnWindow(QQuickItem *scope, const char *name)
    {
        QQuickItem *item = Elements::find(scope, QString::fromLatin1(name));
        return item && Elements::isVisible(scope, QString::fromLatin1(name))
            && QRectF(QPointF(0, 0), window()->size()).contains(onWindow(item));
    }
    QList<TileBox *> shownTiles()
    {
        // Reads the grid of the current screen, so call it while a list is shown, not from the
        // details page.
        return Elements::findAll<TileBox>(root().catalogue().grid(root().navigation().current())->container());
    }
    void openSection(const char *button)
    {
        // The spy is connected before the tap, and wait() succeeds only on a signal that arrives
        // while it is waiting. The list is therefore expected from the event loop, after the click
        // has returned. A list already on screen does not count.
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        tap(Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")), QString::fromLatin1(button)));
        QVERIFY(shown.wait(15000));
    }
    void openTile(TileBox *tile)
    {
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        tap(tile);
        QVERIFY(product.wait(15000));
        // The signal reports the product; this comparison makes sure that the app has also moved
        // to the details screen, which the callers go on to read through page().
        QCOMPARE(root().navigation().current(), Screen::Info);
    }
    // The side menu's mark: which strip button shows it.
    bool marked(const char *button)
    {
        QQuickItem *strip = Elements::find(screen(), QStringLiteral("NavButtons"));
        return Elements::isVisible(Elements::find(strip, QString::fromLatin1(button)), QStringLiteral("currentMark"));
    }
    // One non-null product node is enough. For the first name the path is
    // "movie/BuyProduct/MovieProduct"; the other two are tried only if it is null.
    static bool sells(const ServiceAnswer &answer)
    {
        for (const char *offer : {"BuyProduct", "RentProduct", "StreamProduct"})
            if (!answer.node(QStringLiteral("movie/") + QString::fromLatin1(offer) + QStringLiteral("/MovieProduct")).isNull())
                return true;
        return false;
    }

private slots:
    // Home mixes movies and trailers: a movie from it can be rented or
    // bought, whatever section the user visited before.
    void aMovieFromHomeOffersItsPurchases_data()
    {
        QTest::addColumn<QString>("before");
        // An empty value means that no section is visited first, so the test starts straight from
        // the first screen.
        QTest::newRow("first screen") << QString();
        QTest::newRow("after Trailers") << "trailerBtn";
    }
    void aMovieFromHomeOffersItsPurchases()
    {
        QFETCH(QString, before);
        startApp(false);
        // With "trailerBtn" the test opens that section and returns by the logo, waiting for each
        // list in turn. Both rows must then reach the same state, with an empty module, so nothing
        // of the earlier section may linger.
        if (!before.isEmpty()) {
            openSection(qPrintable(before));
            QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
            tap(Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")), QStringLiteral("logo")));
            QVERIFY(shown.wait(15000));
        }
        QVERIFY(root().screenState().module().isEmpty());
        const QList<TileBox *> tiles = shownTiles();
        QVERIFY(!tiles.isEmpty());
        openTile(tiles.first());
        const ServiceAnswer &answer = *root().catalogue().MOVIE_INFO;
        // Checks the service's data before the page: if the first tile had no offers, the button
        // checks below would fail for a reason that has nothing to do with the page.
        QVERIFY2(sells(answer), "the first home tile is a movie with offers");
        grab("home-movie-" + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        for (const char *offer : {"watchNow", "rent", "buy"})
            QVERIFY2(shownOnWindow(page(), offer), offer);
        // Together with the visible offers, this tells a movie's page from a trailer's: the
        // trailer download must not be on it.
        QVERIFY(!Elements::isVisible(page(), QStringLiteral("downloadTrailer")));
        // The title bar and the menu name the movie store, and so does the share text.
        QCOMPARE(root().navigation().navigatorLook(), 2);
        QVERIFY(marked("boxBtn"));
        QVERIFY2(root().screenState().share().messageCaption.endsWith(QStringLiteral(" on zarnel")), qPrintable(root().screenState().share().messageCaption));
        QVERIFY(root().screenState().share().messageURL.contains(QStringLiteral("zarnel/view/")));
    }

    void aDateAndTimeFilmKeepsItsSectionInTheTitleBar()
    {
        startApp(false);
        openSection("datetimeBtn");
        // The look is 9 in the list and must still be 9 on the details page, unlike a movie opened
        // from Home, which gets 2. Comparing before and after shows that opening the tile did not
        // change it.
        QCOMPARE(root().navigation().navigatorLook(), 9);
        openTile(shownTiles().first());
        grab("datetime-details");
        QVERIFY(shownOnWindow(page(), "rent"));
        QCOMPARE(root().navigation().navigatorLook(), 9);
        QVERIFY(marked("datetimeBtn"));
        QVERIFY(!marked("boxBtn"));
    }

    // A movie already in the downloads box offers the way to it, not a
    // purchase the service would refuse.
    void anOwnedMovieLeadsToItsCopyInTheBox()
    {
        startApp(true);
        openSection("boxBtn");
        TileBox *tile = shownTiles().first();
        Database &db = root().downloads().database();
        // The row takes the tile's own id, which ties it to the product opened next, and it goes
        // in before the tile is tapped so that the page is filled with the movie already owned. It
        // describes a finished copy: 1000 of 1000 bytes, marked complete, with 0 of 5 views used.
        QVERIFY(db.insertMovie({{"id", tile->id}, {"movie_product_id", "9001"}, {"title", tile->title},
                                {"artwork", "movie.jpg"}, {"fileName", "owned.mp4"},
                                {"downloadUrl", m_service->base() + "media/gen-1000.bin"},
                                {"expires", "2099-12-26 00:00:00"}, {"views", 0}, {"max_views", 5},
                                {"purchaseType", "buy"}, {"purchase_id", "1"}, {"automatic_download", 0},
                                {"totalBytesLoaded", 1000}, {"fileSize", 1000}, {"isOldDownload", 0}, {"isComplete", 1}}));
        QCOMPARE(db.countMovieRowsById(QString::number(tile->id)), 1);
        openTile(tile);
        const QImage frame = grab("owned-details");
        QVERIFY(shownOnWindow(page(), "inMyBox"));
        for (const char *offer : {"watchNow", "rent", "buy"})
            QVERIFY2(!Elements::isVisible(page(), QString::fromLatin1(offer)), offer);
        // The button is drawn, in the accent colour, where the user looks for the offers.
        QQuickItem *button = Elements::find(page(), QStringLiteral("inMyBox"));
        // The rectangle is drawn in by 4 on every side to leave out the button's edges, so a
        // button of 100 by 40 is measured over 92 by 32. More than 0.3 of that area must have the
        // accent colour, which a button that is visible but not painted would not reach.
        QVERIFY(shareOf(frame, onWindow(button).toRect().adjusted(4, 4, -4, -4), QColor(0xff5a36)) > 0.3);
        tap(button);
        QTRY_VERIFY_WITH_TIMEOUT(root().downloads().isDownloadBoxOpen(), 15000);

        // Another movie, not in the box, still sells.
        root().downloads().HideDownloadBox();
        // The box opened over the page, so it has to be gone before the strip beneath it is
        // tapped.
        QTRY_VERIFY(!root().downloads().isDownloadBoxOpen());
        openSection("boxBtn");
        // Takes the second tile because the first is the one just entered in the database; the
        // list needs at least two movies.
        openTile(shownTiles().at(1));
        QVERIFY(!Elements::isVisible(page(), QStringLiteral("inMyBox")));
        QVERIFY(shownOnWindow(page(), "rent"));
    }

    // "‹ Back" walks back through the pages opened by "More like this", then
    // to the list.
    void backReturnsThroughMoreLikeThis()
    {
        startApp(false);
        openSection("boxBtn");
        openTile(shownTiles().first());
        const QString first = Elements::text(page(), QStringLiteral("Title"));
        // The related movies are tiles in a scroll area on the details page itself, so they are
        // searched for there and not through shownTiles(), which reads a list screen's grid.
        ScrollUI *related = Elements::find<ScrollUI>(page(), QStringLiteral("ScrollUI"));
        QVERIFY(related);
        const QList<TileBox *> more = Elements::findAll<TileBox>(related->container());
        QVERIFY(!more.isEmpty());
        openTile(more.first());
        const QString second = Elements::text(page(), QStringLiteral("Title"));
        // The two titles must differ, or the wait for the first title after Back would succeed
        // without the page having changed.
        QVERIFY(second != first);

        QQuickItem *back = Elements::find(page(), QStringLiteral("BackBtn"));
        QVERIFY(back);
        tap(back->childItems().first());
        // Going back from one product to another stays on the details screen, so the title is what
        // shows that the step is done. The loaded answer is compared as well, since the page's
        // text and the product behind it must change together.
        QTRY_COMPARE_WITH_TIMEOUT(Elements::text(page(), QStringLiteral("Title")), first, 10000);
        QCOMPARE(root().navigation().current(), Screen::Info);
        QCOMPARE(root().catalogue().MOVIE_INFO->text(QStringLiteral("movie/Movie/movie_title")), first);
        grab("back-to-first-details");
        QVERIFY(shownOnWindow(page(), "rent"));

        // The second Back has no earlier product to return to, so this time leaving the details
        // screen is the sign. The look of 2 is the movie list's.
        tap(back->childItems().first());
        QTRY_VERIFY_WITH_TIMEOUT(root().navigation().current() != Screen::Info, 10000);
        QCOMPARE(root().navigation().navigatorLook(), 2);
    }

    // Without any network, each Retry on the Offline screen leaves a sign
    // that it tried, though it fails at once.
    void retryOnTheOfflineScreenSaysItTried()
    {
        // Starts without the service and shows the window directly, because the normal start
        // helper needs a running service's address.
        m_app = AppHarness::startedWithoutService();
        QVERIFY(m_app->showWindow(QSize(432, 768)));
        QTRY_COMPARE_WITH_TIMEOUT(root().navigation().current(), Screen::Offline, 15000);
        QQuickItem *offline = root().element(Screens::label(Screen::Offline));
        const QString before = Elements::text(offline, QStringLiteral("offlineMessage"));
        // The phrase must be absent beforehand; only then does its appearance after the tap prove
        // that the retry put it there.
        QVERIFY(!before.contains(QStringLiteral("Tried again")));
        tap(Elements::find(offline, QStringLiteral("retry")));
        QTRY_VERIFY_WITH_TIMEOUT(Elements::text(offline, QStringLiteral("offlineMessage")).contains(QStringLiteral("Tried again")), 15000);
        // The busy box must go away again after the failed try, leaving the user on the same
        // screen and able to press Retry once more.
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QCOMPARE(root().navigation().current(), Screen::Offline);
        QQuickItem *message = Elements::find(offline, QStringLiteral("offlineMessage"));
        // The message grows by the added words, so it is checked for being cut short as well as
        // for being visible and inside the window.
        QVERIFY(message->isVisible() && !message->property("truncated").toBool());
        QVERIFY(QRectF(QPointF(0, 0), window()->size()).contains(onWindow(message)));
        grab("offline-retried");
    }

    // A search that finds nothing says so where the tiles would be; the next
    // search with results takes the line away.
    void aSearchWithoutResultsSaysSo()
    {
        startApp(false);
        openSection("boxBtn");
        SearchBox *box = root().catalogue().searchBox();
        QVERIFY(box && box->isVisible());
        QQuickItem *field = Elements::find(box, QStringLiteral("searchText"));
        QQuickItem *content = Elements::find(screen(), QStringLiteral("Container"));
        // Types a keyword as a user would. Key events go to the item with focus, so the field must
        // have it before the first letter is sent. Each character is sent as Latin-1, so keywords
        // must stay within that set. The spy exists before Return is pressed, and the wait begins
        // after it.
        const auto search = [&](const QString &keyword) {
            QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
            tap(field);
            QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
            for (QChar c : keyword)
                QTest::keyClick(window(), c.toLatin1());
            QTest::keyClick(window(), Qt::Key_Return);
            QVERIFY(shown.wait(15000));
        };
        search(QStringLiteral("zzqx"));
        // Shows that the empty grid is the result of a search and not of a section that happens to
        // have no tiles.
        QVERIFY(root().screenState().searchNow());
        QVERIFY(shownTiles().isEmpty());
        QQuickItem *line = Elements::find(content, QStringLiteral("nothingFound"));
        QVERIFY(line);
        QVERIFY(shownOnWindow(content, "nothingFound"));
        QVERIFY2(line->property("text").toString().contains(QStringLiteral("zzqx")), qPrintable(line->property("text").toString()));
        grab("search-nothing-found");

        // The section is opened again before the second search. The field and the line found
        // earlier are used again afterwards, so the test relies on both items outliving the
        // reload, with the line merely hidden.
        openSection("boxBtn");
        search(QStringLiteral("Harbour"));
        QVERIFY(!shownTiles().isEmpty());
        QVERIFY(!line->isVisible());
    }

    // Settings and My Box need a login; a login box closed unused leaves the
    // title bar and the menu on the page that is still shown.
    void aLoginBoxClosedUnusedLeavesTheMarkAsItWas_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Settings") << "settingsBtn";
        QTest::newRow("My Box") << "myBtn";
    }
    void aLoginBoxClosedUnusedLeavesTheMarkAsItWas()
    {
        QFETCH(QString, button);
        startApp(false);
        // Records the starting point: look 1 with the logo marked. The same two facts are checked
        // after the box closes, and the tapped button must not have taken the mark.
        QCOMPARE(root().navigation().navigatorLook(), 1);
        tap(Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")), button));
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::loginModal), 10000);
        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY(!root().overlays().isShown(Box::loginModal));
        grab("login-closed-" + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QCOMPARE(root().navigation().navigatorLook(), 1);
        QVERIFY(marked("logo"));
        QVERIFY(!marked(qPrintable(button)));
    }

    // However long a title and synopsis the service sends, the synopsis
    // stays in its own space above the buttons' row (it ends in an ellipsis),
    // on phone and desktop windows of both orientations.
    void aLongSynopsisLeavesTheButtonsClear_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("size");
        // Each platform gets both orientations. The row name is built from the values, so the
        // first is "Android 432x768" and its frame is named
        // "details-long-synopsis-Android-432x768".
        for (const auto &[platform, size] : {std::pair{"Android", QSize(432, 768)}, std::pair{"Android", QSize(360, 640)},
                                            std::pair{"Android", QSize(768, 432)}, std::pair{"Desktop", QSize(1280, 1024)},
                                            std::pair{"Desktop", QSize(1000, 700)}, std::pair{"Desktop", QSize(600, 900)}})
            QTest::addRow("%s %dx%d", platform, size.width(), size.height()) << QString::fromLatin1(platform) << size;
    }
    void aLongSynopsisLeavesTheButtonsClear()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, size);
        // The sentence has 70 characters with its final space, so eight copies make 560, meant to
        // be more than the synopsis has room for at every size listed.
        const QString words = QStringLiteral("A harbour town wakes to find its lighthouse dark and its keeper gone. ").repeated(8);
        QCOMPARE(m_service->control(QStringLiteral("retitle"),
                                    {{"id", "1"}, {"title", QStringLiteral("The Keeper of the Northern Harbour Light Returns Home")},
                                     {"synopsis", words}}).trimmed(),
                 QByteArray("ok"));
        // The changed texts live in the service that the other tests use too. The guard resets
        // them on every way out from here, including the early return of a failed check.
        const auto restore = qScopeGuard([this] { m_service->control(QStringLiteral("reset")); });
        m_app = std::make_unique<AppHarness>(m_service->base(), platform);
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        // Loads the product by id instead of tapping a tile, so that it is certainly the one whose
        // texts were replaced, wherever it stands in a list.
        root().catalogue().LoadProduct(QStringLiteral("1"));
        QVERIFY(product.wait(15000));
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        grab("long-synopsis-" + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QQuickItem *synopsis = Elements::find(page(), QStringLiteral("Synopsis"));
        QVERIFY(synopsis && synopsis->isVisible());
        // Confirms that the replaced text reached the page; with the usual synopsis the layout
        // checks would prove little.
        QVERIFY(synopsis->property("text").toString().startsWith(QStringLiteral("A harbour town")));
        // Where its lines are drawn.
        const QRectF lines = synopsis->mapRectToScene(
            QRectF(0, 0, synopsis->width(), synopsis->property("contentHeight").toReal()));
        // An empty rectangle intersects nothing, so without this check a synopsis with no lines
        // would pass every comparison below.
        QVERIFY2(lines.height() > 0, "the synopsis shows no line");
        int buttons = 0;
        // Which buttons show depends on the product, so absent or hidden ones are skipped.
        // Rectangles that only touch do not intersect: lines ending at 300 are clear of a button
        // starting at 300.
        for (const char *name : {"trailer", "share", "watchNow", "rent", "buy", "downloadTrailer", "inMyBox", "free"}) {
            QQuickItem *button = Elements::find(page(), QString::fromLatin1(name));
            if (!button || !button->isVisible())
                continue;
            ++buttons;
            const QRectF face = onWindow(button);
            QVERIFY2(!lines.intersects(face),
                     qPrintable(QStringLiteral("the synopsis (down to %1) runs into %2 (from %3)")
                                    .arg(lines.bottom()).arg(QLatin1String(name)).arg(face.top())));
        }
        // Guards against a loop that skipped everything: at least three buttons must really have
        // been compared.
        QVERIFY(buttons >= 3);
        // What did not fit is cut with an ellipsis, not dropped silently.
        QVERIFY(synopsis->property("truncated").toBool());
    }

private:
    // Adds the prefix shared by this class's frames and returns the image, which most callers
    // ignore and the owned movie's test measures for colour.
    QImage grab(const QString &name) { return keptFrame(window(), QStringLiteral("details-") + name); }
};

QTEST_MAIN(DetailsPageTest)
#include "tst_details_page.moc"
