/*
 * Checks the catalogue from the outside: the tests run the app against a service they control, act
 * on it through navigation, buttons, the search box or direct calls, and read the result from the
 * items on screen, the screen state, the finished requests and the files in the data directory.
 * The service and the app harness come from the base class; startApp brings the app to its home,
 * and showList wraps a step that should end in a new list. Failures are produced by setting a
 * fault on a single service path. A slot ending in _data supplies the rows for the slot of the
 * same name.
 */
#include "NextFrame.h"
#include "ServiceSuite.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/TapButton.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DetailsPage.h"
#include "catalogue/MusicCatalogue.h"
#include "catalogue/MusicTileBox.h"
#include "catalogue/Ombrel.h"
#include "catalogue/PhotoCacher.h"
#include "catalogue/PictureFetch.h"
#include "social/AdvertBanner.h"
#include "widgets/ScrollUI.h"

#include <QNetworkReply>
#include <QQuickWindow>
#include <QtTest>

// Browsing against the development service: sections, paging, search, the
// details page, trailers and the picture cache.
class BrowsingTest : public ServiceSuite
{
    Q_OBJECT

    AppRoot &startApp()
    {
        // The harness is made only when there is none, so a second call after m_app->stop() starts
        // the same one again. The cache test depends on this to find the files of its first run.
        if (!m_app)
            m_app = std::make_unique<AppHarness>(m_service->base());
        // The home is waited for before any step of a test, so that a later wait for a list is
        // about the list the test asked for.
        AppRoot &root = m_app->start();
        m_app->waitForHome();
        return root;
    }
    // The picture requests the app has finished since it started.
    QStringList pictureFetches() const
    {
        // Rebuilt from the finished requests at each call. The whole address is kept, query
        // included, because the tests look for a picture's file name in it.
        QStringList fetches;
        for (const QUrl &url : m_app->finishedRequests())
            if (url.path().endsWith(QLatin1String("image.php")))
                fetches.append(url.toString());
        return fetches;
    }
    QList<TileBox *> tilesOf(Screen screen)
    {
        // Only direct children of the grid's container that are tiles are taken; the cast drops
        // the rest, such as the PREV and NEXT buttons. The pointers belong to the list now on
        // screen, so ask again after each new list instead of keeping them.
        QList<TileBox *> tiles;
        for (QQuickItem *child : m_app->root().catalogue().grid(screen)->container()->childItems())
            if (auto *tile = qobject_cast<TileBox *>(child))
                tiles.append(tile);
        return tiles;
    }
    bool showList(const std::function<void()> &action)
    {
        // The spy must exist before the action runs, because the list may be shown within the
        // call. For the same reason the count is looked at first: wait() would only notice a
        // further signal, and would sit out its 10 seconds. False means no list came in that time.
        QSignalSpy shown(&m_app->root().catalogue(), &Catalogue::listShown);
        action();
        return !shown.isEmpty() || shown.wait(10000);
    }
    // Every tile's picture has been settled (shown, or failed).
    bool waitForPictures(const QList<TileBox *> &tiles)
    {
        // A tile counts as waiting while its "ring" is visible. A picture that could not be loaded
        // keeps its ring, as the test of bad pictures checks, so such a tile makes this return
        // false after 15 seconds. An empty list of tiles passes at once.
        return QTest::qWaitFor([&] {
            for (TileBox *tile : tiles)
                if (Elements::isVisible(tile, QStringLiteral("ring")))
                    return false;
            return true;
        }, 15000);
    }

private slots:
    // On the phone window a clip's or music video's title takes a second
    // line before it is cut, and stays clear of the tiles around it.
    void clipAndMusicTitlesWrapRatherThanCut_data()
    {
        // The value is used three times: as the key to navigate to, to choose how the tiles are
        // collected, and in the screenshot's file name.
        QTest::addColumn<QString>("section");
        QTest::newRow("clips") << "ombrel";
        QTest::newRow("music") << "music";
    }
    void clipAndMusicTitlesWrapRatherThanCut()
    {
        QFETCH(QString, section);
        // The harness is made here and not through startApp, because the app has to come up on a
        // window of phone size.
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        AppRoot &root = m_app->root();
        QList<QQuickItem *> tiles;
        if (section == QLatin1String("music")) {
            // The music section reports through its own signal, tabsShown, so showList, which
            // listens for listShown, is not used for it. Its tiles are of another type too, and
            // are collected from the first tab's page.
            QSignalSpy shown(&root.catalogue().music(), &MusicCatalogue::tabsShown);
            root.navigation().DoNavigateTo(section);
            QVERIFY(!shown.isEmpty() || shown.wait(15000));
            for (MusicTileBox *tile : root.catalogue().music().page(0)->findChildren<MusicTileBox *>())
                tiles.append(tile);
        } else {
            QVERIFY(showList([&] { root.navigation().DoNavigateTo(section); }));
            for (TileBox *tile : tilesOf(Screen::Thumbs))
                tiles.append(tile);
        }
        // Without tiles the loops below would check nothing.
        QVERIFY(!tiles.isEmpty());
        int twoLines = 0;
        for (QQuickItem *tile : tiles) {
            QQuickItem *title = Elements::find(tile, QStringLiteral("Title"));
            const QString text = title->property("text").toString();
            QVERIFY(!text.isEmpty());
            QVERIFY2(!title->property("truncated").toBool(), qPrintable(text));
            // The comparison adds 1 for a title of exactly two lines and 0 otherwise.
            twoLines += title->property("lineCount").toInt() == 2;
            // The title's lines stay inside their tile's own place in the grid.
            const QRectF shown = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
            // Title and tiles have different parents, so both rectangles are compared in scene
            // coordinates. Rectangles that merely share an edge do not intersect: a title ending
            // at y 200 passes above a tile starting at y 200.
            for (QQuickItem *other : tiles) {
                if (other == tile)
                    continue;
                const QRectF place = other->mapRectToScene(QRectF(0, 0, other->width(), other->height()));
                QVERIFY2(!shown.intersects(place), qPrintable(text));
            }
            // Artist and views follow the title's last line.
            QQuickItem *artist = Elements::find(tile, QStringLiteral("music_artist"));
            // Tiles without an artist line are not checked here.
            if (artist)
                QVERIFY2(artist->y() >= title->y() + title->height(), qPrintable(text));
        }
        // The sample catalogue has titles too long for one line.
        QVERIFY(twoLines > 0);
        // With the variable unset the path starts with /nonexistent, where saving normally fails.
        // The result of save() is ignored, so the picture is a by-product and does not decide the
        // test.
        root.window()->grabWindow().save(qEnvironmentVariable("NORVI_SCREENSHOT_DIR", QStringLiteral("/nonexistent"))
                                         + QStringLiteral("/titles-") + section + QStringLiteral(".png"));
    }

    // The details page's advert ends where the offers end, inside the
    // phone window.
    void detailsAdvertLiesInsideThePhoneWindow()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        AppRoot &root = m_app->root();
        // The product is loaded directly, without visiting its section first, so the module has to
        // be set by hand before LoadProduct.
        root.screenState().setModule(QStringLiteral("movies"));
        QSignalSpy shown(&root.catalogue(), &Catalogue::productShown);
        root.catalogue().LoadProduct(QStringLiteral("1"));
        QVERIFY(shown.wait(15000));
        QQuickItem *page = root.element(QStringLiteral("Info_131"));
        QQuickItem *slide = Elements::find(page, QStringLiteral("advertSlide"));
        QVERIFY(slide->isVisible());
        // Advert and offer sit in different places of the page's item tree; in scene coordinates
        // their edges can be compared with each other and with the window.
        const QRectF advert = slide->mapRectToScene(QRectF(0, 0, slide->width(), slide->height()));
        QQuickItem *buy = Elements::find(page, QStringLiteral("buy"));
        const QRectF offer = buy->mapRectToScene(QRectF(0, 0, buy->width(), buy->height()));
        // On the 432 wide window the advert may reach 428 at most. The right edges of advert and
        // offer may differ by less than one pixel, which leaves room for fractions in the layout.
        QVERIFY2(advert.right() <= root.window()->width() - 4, qPrintable(QString::number(advert.right())));
        QVERIFY2(qAbs(advert.right() - offer.right()) < 1, qPrintable(QStringLiteral("%1 %2").arg(advert.right()).arg(offer.right())));
        // In the frame: the advert's picture ends at that edge; past it lies
        // the page's background. Only the advert on top of the area is drawn.
        QTRY_VERIFY_WITH_TIMEOUT(!Elements::findAll<AdvertBanner>(slide).isEmpty()
                                     && Elements::findAll<AdvertBanner>(slide).last()->picture(), 10000);
        // A picture that has been set need not have been drawn yet, so a frame is awaited before
        // the window is grabbed.
        QVERIFY(nextFrame(root.window()));
        const QImage frame = root.window()->grabWindow();
        // Scene coordinates are logical pixels, while the grabbed image has device pixels. At a
        // ratio of 2, scene x 400 is image column 800.
        const qreal ratio = frame.devicePixelRatio();
        const int y = int(advert.center().y() * ratio);
        const QColor pictureEdge = frame.pixelColor(int((advert.right() - 3) * ratio), y);
        // Three pixels past the edge is still inside the frame, because the check above keeps the
        // edge at 428 or less: 428 + 3 = 431 on a width of 432. A smaller margin there would let
        // this read outside the image.
        const QColor beyond = frame.pixelColor(int((advert.right() + 3) * ratio), y);
        QVERIFY2(pictureEdge != beyond, qPrintable(pictureEdge.name() + QLatin1Char(' ') + beyond.name()));
    }

    void sectionPagesAndPaging()
    {
        AppRoot &root = startApp();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("movies")); }));
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        // A page holds 12 tiles and the first page starts with zarnel-1, which is why the second
        // page is expected to start with zarnel-13.
        QCOMPARE(tilesOf(Screen::Thumbs).size(), 12);
        QCOMPARE(tilesOf(Screen::Thumbs).first()->artwork, QStringLiteral("zarnel-1.jpg"));
        QQuickItem *thumbs = root.element(QStringLiteral("Thumbs"));
        QCOMPARE(Elements::text(Elements::find(thumbs, QStringLiteral("Header")), QStringLiteral("Title")), QStringLiteral("Movies"));
        QCOMPARE(Elements::text(Elements::find(thumbs, QStringLiteral("Header")), QStringLiteral("Caption")), QStringLiteral("Page 1 of 5"));
        QQuickItem *grid = root.catalogue().grid(Screen::Thumbs)->container();
        QVERIFY(!Elements::isVisible(grid, QStringLiteral("PREV")));
        QVERIFY(showList([&] { emit Elements::find<TapButton>(grid, QStringLiteral("NEXT"))->tapped(); }));
        QCOMPARE(root.screenState().page(), 2);
        QCOMPARE(tilesOf(Screen::Thumbs).first()->artwork, QStringLiteral("zarnel-13.jpg"));
        QVERIFY(Elements::isVisible(root.catalogue().grid(Screen::Thumbs)->container(), QStringLiteral("PREV")));
        QVERIFY(root.catalogue().searchBox()->isVisible());

        // The movies were left on page 2, so page 1 afterwards shows that a new section starts
        // over. Its tiles are Ombrel objects, which tilesOf still finds because they are a kind of
        // TileBox.
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("ombrel")); }));
        QCOMPARE(root.screenState().page(), 1);
        QVERIFY(qobject_cast<Ombrel *>(tilesOf(Screen::Thumbs).first()));
        QVERIFY(!root.catalogue().searchBox()->isVisible());
    }

    // A page or a section that could not be loaded leaves the list on screen
    // and its page, section and search state as they were.
    void failedListsChangeNoState_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        // One row breaks the connection, the other lets the service answer with a refusal. Both
        // must end in an alert and an unchanged state.
        QTest::newRow("transport failure") << "drop" << "0";
        QTest::newRow("refusal") << "status" << "ERROR";
    }
    void failedListsChangeNoState()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        AppRoot &root = startApp();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("movies")); }));
        // The button is looked up at each call, so a tap goes to the list on screen and not to a
        // button of an earlier one.
        const auto next = [&] { return Elements::find<TapButton>(root.catalogue().grid(Screen::Thumbs)->container(), QStringLiteral("NEXT")); };
        const auto caption = [&] {
            return Elements::text(Elements::find(root.element(QStringLiteral("Thumbs")), QStringLiteral("Header")), QStringLiteral("Caption"));
        };
        // A failed load emits no list signal to wait for; the alert is what tells that the failure
        // has been handled and the state can be compared.
        const auto waitForAlert = [&] {
            return QTest::qWaitFor([&] { return root.overlays().isShown(Box::AlertBox); }, 10000);
        };

        // Set only after the movies have been shown, so that the first page loads and the request
        // for the second one fails.
        m_service->setFault(QStringLiteral("api/zarnel/index"), kind, value);
        emit next()->tapped();
        QVERIFY(waitForAlert());
        // The alert has to be hidden before the next failure, or the next waitForAlert would be
        // satisfied by this one.
        root.overlays().HideAlert();
        QCOMPARE(root.screenState().page(), 1);
        QCOMPARE(caption(), QStringLiteral("Page 1 of 5"));

        // A failed navigation keeps the section the page buttons page, and its look.
        m_service->clearFaults();
        // The trailers come from another path than the movies. The earlier fault is cleared first,
        // so this is the only one in force.
        m_service->setFault(QStringLiteral("api/kelvat/index"), kind, value);
        root.navigation().DoNavigateTo(QStringLiteral("trailers"));
        QVERIFY(waitForAlert());
        root.overlays().HideAlert();
        QCOMPARE(root.screenState().module(), QStringLiteral("movies"));
        // 2 is the look of the movies section, as in the rows of sectionStateOnceShown.
        QCOMPARE(root.navigation().navigatorLook(), 2);
        m_service->clearFaults();

        // The next NEXT loads page 2 of the movies, not page 3 and not the trailers.
        QVERIFY(showList([&] { emit next()->tapped(); }));
        // Both failures left the page at 1, so this tap leads to 2. Had either of them moved the
        // page on, it would be 3.
        QCOMPARE(root.screenState().page(), 2);
        QCOMPARE(caption(), QStringLiteral("Page 2 of 5"));
        QCOMPARE(tilesOf(Screen::Thumbs).first()->artwork, QStringLiteral("zarnel-13.jpg"));

        // A failed search leaves the list a page list, with its page buttons working.
        m_service->setFault(QStringLiteral("api/zarnel.xml"), kind, value);
        // The fault is on the search's own path, not on the index that the pages come from, so
        // NEXT works again without clearing it.
        SearchBox *box = root.catalogue().searchBox();
        box->setText(QStringLiteral("Harbour"));
        box->submit();
        QVERIFY(waitForAlert());
        root.overlays().HideAlert();
        QVERIFY(!root.screenState().searchNow());
        QVERIFY(showList([&] { emit next()->tapped(); }));
        // Page 2 was on screen when the search failed, so the next page is 3.
        QCOMPARE(root.screenState().page(), 3);
    }

    // A section list takes its look, section, page and search section once shown.
    void sectionStateOnceShown_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("look");
        // The look is a number that differs per section; the key doubles as the expected module
        // and search section.
        QTest::newRow("movies") << "movies" << 2;
        QTest::newRow("ombrel") << "ombrel" << 3;
        QTest::newRow("trailers") << "trailers" << 8;
        QTest::newRow("datetime") << "datetime" << 9;
    }
    void sectionStateOnceShown()
    {
        QFETCH(QString, key);
        QFETCH(int, look);
        AppRoot &root = startApp();
        // Page 4 and a running search are set beforehand so that the page 1 and the ended search
        // found below must come from the navigation, and cannot be values left from the start.
        root.screenState().setPage(4);
        root.screenState().setSearchNow(true);
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(key); }));
        QCOMPARE(root.navigation().navigatorLook(), look);
        QCOMPARE(root.screenState().module(), key);
        QCOMPARE(root.screenState().page(), 1);
        QVERIFY(!root.screenState().searchNow());
        QCOMPARE(root.screenState().pageSearched(), key);
    }

    // The logo shows the home list as its first page, whatever page or search
    // the section before was on.
    void theLogoShowsTheHomeFromItsFirstPage()
    {
        AppRoot &root = startApp();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("movies")); }));
        // The movies are taken to page 2 and then into a search, so that both kinds of state are
        // there to be reset by the logo.
        QVERIFY(showList([&] { emit Elements::find<TapButton>(root.catalogue().grid(Screen::Thumbs)->container(), QStringLiteral("NEXT"))->tapped(); }));
        SearchBox *box = root.catalogue().searchBox();
        box->setText(QStringLiteral("Harbour"));
        QVERIFY(showList([&] { box->submit(); }));
        QVERIFY(root.screenState().searchNow());

        QVERIFY(showList([&] { root.navigation().RefreshHomeView(); }));
        // The screen of the home is asked for and not assumed, and its grid is the one searched
        // for the buttons.
        const Screen home = root.navigation().current();
        QQuickItem *grid = root.catalogue().grid(home)->container();
        QCOMPARE(root.screenState().page(), 1);
        QVERIFY(!root.screenState().searchNow());
        QVERIFY(!Elements::isVisible(grid, QStringLiteral("PREV")));
        QVERIFY(Elements::isVisible(grid, QStringLiteral("NEXT")));
        // And its NEXT pages the home, not the movies.
        QVERIFY(showList([&] { emit Elements::find<TapButton>(grid, QStringLiteral("NEXT"))->tapped(); }));
        QCOMPARE(root.screenState().page(), 2);
        // The text is compared exactly, with its trailing space.
        QCOMPARE(Elements::text(root.element(QStringLiteral("Busy")), QStringLiteral("Status")), QStringLiteral("Loading "));
    }

    void searchKeepsTheKeywordWhole()
    {
        AppRoot &root = startApp();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("movies")); }));
        SearchBox *box = root.catalogue().searchBox();
        // In a query an unescaped & would end the keyword after "Harbour " and a bare % would
        // start an escape sequence. The caption must show the keyword with both characters intact.
        box->setText(QStringLiteral("Harbour & 100% rise"));
        QVERIFY(showList([&] { box->submit(); }));
        QVERIFY(root.screenState().searchNow());
        const QString caption = Elements::text(Elements::find(root.element(QStringLiteral("Thumbs")), QStringLiteral("Header")),
                                               QStringLiteral("Caption"));
        QVERIFY2(caption.endsWith(QStringLiteral("\"Harbour & 100% rise\"")), qPrintable(caption));
        // In this search list the NEXT button does not exist at all, so find() itself gives null.
        QVERIFY(!Elements::find(root.catalogue().grid(Screen::Thumbs)->container(), QStringLiteral("NEXT")));

        box->setText(QStringLiteral("Harbour"));
        QVERIFY(showList([&] { box->submit(); }));
        // An empty result would let the loop below pass without checking a title.
        QVERIFY(!tilesOf(Screen::Thumbs).isEmpty());
        for (TileBox *tile : tilesOf(Screen::Thumbs))
            QVERIFY2(tile->title.contains(QStringLiteral("Harbour")), qPrintable(tile->title));
    }

    void tapThroughTheGridOpensTheDetails()
    {
        AppRoot &root = startApp();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("movies")); }));
        ScrollUI *list = root.catalogue().grid(Screen::Thumbs);
        // Index 5 is the sixth tile, hence the id 6 expected on the details page below.
        TileBox *tile = tilesOf(Screen::Thumbs).at(5);
        // The point is halfway across the tile and 60 below its top, mapped into the stage's
        // coordinates, in which the list is given its mouse positions.
        const QPointF centre = tile->mapToItem(list->stage(), QPointF(tile->width() / 2, 60));
        QSignalSpy opened(&root.catalogue(), &Catalogue::productShown);
        list->obj()->on_mouse_down(centre);
        // The pointer moves 6 pixels between press and release. That must still count as a tap on
        // the tile and not as scrolling.
        list->obj()->on_mouse_move(centre + QPointF(0, 6));
        QVERIFY(list->obj()->on_mouse_up(centre + QPointF(0, 6)));
        QVERIFY(opened.wait(10000));
        QCOMPARE(root.navigation().current(), Screen::Info);
        QCOMPARE(root.catalogue().MOVIE_INFO->text(QStringLiteral("movie/Movie/movie_id")), QString::number(tile->id));
        DetailsPage *page = root.catalogue().details();
        QCOMPARE(page->id, 6);
        // Movie 6 has no stream offer.
        QCOMPARE(Elements::text(Elements::find(page, QStringLiteral("watchNow")), QStringLiteral("Price")), QStringLiteral("N/A"));
        QVERIFY(Elements::find(page, QStringLiteral("buy"))->isEnabled());
        QVERIFY(!page->related()->container()->childItems().isEmpty());

        // Back shows the same page of the list without a request.
        QVERIFY(showList([&] { root.navigation().GoBack(); }));
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        QCOMPARE(tilesOf(Screen::Thumbs).size(), 12);
    }

    void trailerPlayback_data()
    {
        QTest::addColumn<bool>("refused");
        // The flag is also the expected result: the video must be requested exactly when the row
        // is not a refusal.
        QTest::newRow("granted") << false;
        QTest::newRow("refused") << true;
    }
    void trailerPlayback()
    {
        QFETCH(bool, refused);
        AppRoot &root = startApp();
        QSignalSpy opened(&root.catalogue(), &Catalogue::productShown);
        root.catalogue().LoadProduct(QStringLiteral("101"));
        QVERIFY(opened.wait(10000));
        DetailsPage *page = root.catalogue().details();
        // Product 101 is a trailer: its page offers the trailer's download and hides the buy
        // button.
        QVERIFY(!Elements::find(page, QStringLiteral("buy"))->isVisible());
        QVERIFY(Elements::find(page, QStringLiteral("downloadTrailer"))->isVisible());
        // Set once the page is open, so that only the request to watch is refused.
        if (refused)
            m_service->setFault(QStringLiteral("api/kelvat/watch"), QStringLiteral("status"), QStringLiteral("ERROR"));
        QSignalSpy played(&root.catalogue(), &Catalogue::videoRequested);
        int viewings = 0;
        // Connected before the tap, so that no report of a viewing is missed. It counts finished
        // requests, whatever their outcome.
        connect(&root.network(), &QNetworkAccessManager::finished, this, [&](QNetworkReply *reply) {
            if (reply->url().path().contains(QLatin1String("movies/viewed/101.xml")))
                ++viewings;
        });
        emit Elements::find<TapButton>(page, QStringLiteral("trailer"))->tapped();
        // Either outcome ends the wait, so a wrong one fails at the comparison below and not
        // through a timeout.
        QVERIFY(QTest::qWaitFor([&] { return !played.isEmpty() || root.overlays().isShown(Box::AlertBox); }, 10000));
        QCOMPARE(played.isEmpty(), refused);
        if (!refused) {
            QVERIFY(played[0][0].toString().startsWith(m_service->base()));
            // The report of the viewing is a request of its own and may end after the video has
            // been asked for, so it is awaited separately before the count is compared.
            QVERIFY(QTest::qWaitFor([&] { return viewings > 0; }, 10000));
            QCOMPARE(viewings, 1);
        }
    }

    void picturesAreFetchedOnceAndThenComeFromTheCache()
    {
        AppRoot &root = startApp();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("trailers")); }));
        QList<TileBox *> tiles = tilesOf(Screen::Thumbs);
        QVERIFY(waitForPictures(tiles));
        // The names are copied because the tiles do not outlive the stop below, while the names
        // are needed again after the second start.
        QStringList names;
        for (TileBox *tile : tiles) {
            names.append(tile->artwork);
            QVERIFY(tile->thumb()->picture());
            QVERIFY(QFile::exists(m_app->dataDir() + QLatin1Char('/') + tile->artwork));
        }
        // The home list showed some of them already: still one fetch each.
        for (const QString &name : names)
            QCOMPARE(pictureFetches().filter(name + QLatin1Char('&')).size(), 1);

        // The next start, with the image script refusing everything.
        m_app->stop();
        // Set before the app starts, so that the pictures of the home are refused too. Whatever is
        // shown afterwards can then only come from the files of the first run.
        m_service->setFault(QStringLiteral("image.php"), QStringLiteral("http-status"), QStringLiteral("500"));
        AppRoot &again = startApp();
        QVERIFY(showList([&] { again.navigation().DoNavigateTo(QStringLiteral("trailers")); }));
        tiles = tilesOf(Screen::Thumbs);
        QVERIFY(waitForPictures(tiles));
        for (TileBox *tile : tiles) {
            QVERIFY(tile->thumb()->fromCache());
            QVERIFY(tile->thumb()->picture()->hasImage());
            // A cached picture is at full opacity here, unlike in
            // dimmedWhenDownloadingFromTheCache, where the tile is marked as downloading.
            QCOMPARE(tile->thumb()->picture()->opacity(), 1.0);
        }
        for (const QString &name : names)
            QVERIFY(pictureFetches().filter(name).isEmpty());
    }

    void badPicturesLeaveTheRingAndAreTriedAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        // The first row fails by its HTTP status, the second by content that cannot be read as an
        // image. Both must look the same to the tile.
        QTest::newRow("HTTP error") << "http-status" << "500";
        QTest::newRow("not a picture") << "malformed" << "";
    }
    void badPicturesLeaveTheRingAndAreTriedAgain()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        // The fault has to be there before the app starts, since the home already asks for
        // pictures.
        m_service->setFault(QStringLiteral("image.php"), kind, value);
        AppRoot &root = startApp();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("datetime")); }));
        TileBox *tile = tilesOf(Screen::Thumbs).first();
        // The thumb's fetch is under way for its cache file, or has ended
        // (then a new one is asked, and the fault answers it alike): the
        // tile has had its answer once the fetch handed here ends.
        PhotoCacher *thumb = tile->thumb();
        // Address and file are built from the thumb's own values, so that this call meets the
        // thumb's fetch and does not ask for a different picture.
        QSignalSpy ended(PictureFetch::get(&root.pictureNetwork(), PictureFetch::address(thumb->url, thumb->image, thumb->size()),
                                           thumb->file()),
                         &PictureFetch::finished);
        QVERIFY(ended.wait(20000));
        // A null image is how the fetch reports failure, for either row.
        QVERIFY(ended.first().first().value<QImage>().isNull());
        QVERIFY(!pictureFetches().isEmpty());
        QVERIFY(Elements::isVisible(tile, QStringLiteral("ring")));
        QVERIFY(!tile->thumb()->picture());
        // No file may remain after a failure, or the next visit could take the bad answer for a
        // cached picture.
        QVERIFY(!QFile::exists(m_app->dataDir() + QLatin1Char('/') + tile->artwork));

        m_service->clearFaults();
        QVERIFY(showList([&] { root.navigation().DoNavigateTo(QStringLiteral("datetime")); }));
        // Navigating again builds a new list, so the earlier tile pointer must be replaced before
        // it is used.
        tile = tilesOf(Screen::Thumbs).first();
        QVERIFY(waitForPictures({tile}));
        QVERIFY(tile->thumb()->picture());
        QVERIFY(QFile::exists(m_app->dataDir() + QLatin1Char('/') + tile->artwork));
    }

    // Paging on before the pictures arrive throws the tiles away; what was
    // fetched for them is still kept, so it is never fetched again.
    void picturesOfTilesGoneBeforeTheAnswerAreStillCached()
    {
        AppRoot &root = startApp();
        const QString name = QStringLiteral("paged-away.jpg");
        const QString file = m_app->dataDir() + QLatin1Char('/') + name;
        QVERIFY(!QFile::exists(file));
        // A plain item stands in for the tile. It is deleted before the event loop runs again, so
        // the network's answer cannot be handled while it still exists.
        auto *tile = new QQuickItem(root.rootItem());
        PhotoCacher::show(root.ground(), tile, root.session().addresses().IMAGE, name, QStringLiteral("160"), QStringLiteral("240"));
        delete tile;
        QVERIFY(QTest::qWaitFor([&] { return !pictureFetches().filter(name).isEmpty(); }, 10000));
        // The request ending and the file being there are awaited one after the other, since the
        // file may be written later. Reading it back shows that it holds a real image.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(file); }, 5000));
        QVERIFY(!QImage(file).isNull());
    }

    void dimmedWhenDownloadingFromTheCache()
    {
        AppRoot &root = startApp();
        QQuickItem tile;
        tile.setSize(QSizeF(160, 240));
        // The mark is set before show() is called, because a cached picture is already in place,
        // with its opacity, when that call returns.
        tile.setProperty("isDownloading", true);
        tile.setParentItem(root.rootItem());
        PhotoCacher *fetched = PhotoCacher::show(root.ground(), &tile, root.session().addresses().IMAGE, QStringLiteral("zarnel-9.jpg"),
                                                 QStringLiteral("160"), QStringLiteral("240"));
        QVERIFY(QSignalSpy(fetched, &PhotoCacher::shown).wait(10000));
        // A picture that has just been fetched is shown at full opacity although the tile is
        // marked as downloading.
        QCOMPARE(fetched->picture()->opacity(), 1.0);
        QQuickItem second;
        second.setProperty("isDownloading", true);
        second.setParentItem(root.rootItem());
        // Cached at 160 x 240, asked for at 200: shown from the file, dimmed.
        PhotoCacher *cached = PhotoCacher::show(root.ground(), &second, root.session().addresses().IMAGE, QStringLiteral("zarnel-9.jpg"),
                                                QStringLiteral("200"), QStringLiteral("240"));
        // Checked without waiting: a cached picture is there as soon as show() returns, and there
        // is no signal to wait for.
        QVERIFY(cached->fromCache());
        QCOMPARE(cached->picture()->opacity(), 0.3);
        // The image keeps the 160 x 240 of the file; asking for a width of 200 neither fetches it
        // again nor resizes it.
        QCOMPARE(cached->picture()->image().size(), QSize(160, 240));
        QCOMPARE(second.childItems().first(), cached->picture());
    }
};

// Supplies main(), which runs the private slots as tests, once for each row where there is a _data
// slot.
QTEST_MAIN(BrowsingTest)
#include "tst_browsing.moc"
