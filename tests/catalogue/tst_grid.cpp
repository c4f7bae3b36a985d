/*
 * Feeds XML answers composed in the test straight into the app's catalogue and checks what comes
 * of them: tile and button positions, the chosen screen, the search box, the details page, share
 * texts and cached picture names. The string builders nest (tiles and paging go into list, offers
 * into product, and the result into answer), and DisplayContent or onLoadProduct then takes the
 * place of a reply from the service. Most tests share one app held in m_app, started by startApp
 * and dropped after each data row. Screen state such as the page, the module or the search flag
 * has to be set before the answer is handed over, because the display is built from it. Two tests
 * run against a local recording server instead, to look at the requests sent out.
 */
#include "AppHarness.h"
#include "RecordingServer.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/LocalStore.h"
#include "core/StoreKeys.h"
#include "core/TapButton.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DetailsPage.h"
#include "catalogue/Ombrel.h"
#include "catalogue/PhotoCacher.h"
#include "catalogue/PurchaseCalls.h"
#include "catalogue/WindowedGrid.h"
#include "catalogue/MusicTileBox.h"
#include "widgets/ScrollUI.h"

#include <QtTest>

// Lists, paging, details and tiles from answers written here, in an app whose
// service cannot be reached (so no picture ever arrives).
class GridTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppHarness> m_app;

    // The app on a display of the given size (the harness's own when none
    // is given): a grid's columns follow the width it has.
    AppRoot &startApp(const QString &platform = QStringLiteral("Android"), QSize display = {})
    {
        // The returned root belongs to m_app, so the reference is good until cleanup() runs at the
        // end of the test or data row.
        m_app = AppHarness::startedWithoutService(platform);
        // Several tests wait for the alert box or require its absence, so an alert left from
        // starting up must be gone before they begin.
        m_app->root().overlays().HideAlert();
        // A default QSize is -1 by -1 and therefore invalid, which is how a caller asks to keep
        // the harness's own size.
        if (display.isValid()) {
            // Resize() takes no size of its own, so the new display size has to be in place before
            // it is called.
            m_app->root().scaling().setDisplaySize(display);
            m_app->root().scaling().Resize();
        }
        return m_app->root();
    }
    // A list of two tiles on show, with the search box above it.
    SearchBox *showListWithSearch(AppRoot &root)
    {
        // The flag goes in before the list is shown, so that the box is on the screen by the time
        // searchBox() is returned.
        root.screenState().setShowSearchBox(true);
        root.catalogue().DisplayContent(answer(list(2, false, paging("visible", "1"))));
        return root.catalogue().searchBox();
    }

    // Wraps a body in a successful reply: "<caption>A</caption>" becomes a response with the
    // status SUCCESS followed by that caption. The body must be well-formed XML, as the parsed
    // result is dereferenced here. A test that needs another status has to call
    // ServiceAnswer::parse itself.
    static ServiceAnswer answer(const QString &body)
    {
        auto parsed = ServiceAnswer::parse(QStringLiteral("<response><status>SUCCESS</status>%1</response>").arg(body).toUtf8());
        Q_ASSERT(parsed);
        return *parsed;
    }

    // Numbers the entries from 1 to count and puts each in a movies element of its own, so
    // tiles(2, false) gives Movie 1 with zarnel-1.jpg and Movie 2 with zarnel-2.jpg. The single
    // arg(i) fills every %1 of the template.
    static QString tiles(int count, bool clips)
    {
        QString out;
        for (int i = 1; i <= count; ++i) {
            out += clips ? QStringLiteral("<movies><Ombrel><ombrel_id>%1</ombrel_id><ombrel_title>Clip %1</ombrel_title>"
                                          "<ombrel_filename>ombrel-%1.jpg</ombrel_filename><video_url>http://127.0.0.1:1/v%1.mp4</video_url></Ombrel></movies>")
                                .arg(i)
                         : QStringLiteral("<movies><Movie><movie_id>%1</movie_id><movie_title>Movie %1</movie_title>"
                                          "<movie_artwork>zarnel-%1.jpg</movie_artwork></Movie></movies>")
                                .arg(i);
        }
        return out;
    }

    // The parameter hides the function of the same name, so the caller passes the finished paging
    // XML. The total says 3 whatever count is; the caption check for search results counts on that
    // fixed text.
    static QString list(int count, bool clips, const QString &paging)
    {
        return QStringLiteral("<caption>%1</caption>").arg(clips ? "Ombrel" : "Zarnel") + tiles(count, clips) + paging
             + QStringLiteral("<total>3 result(s) found</total>");
    }

    // Both values go in with one arg call, which fills %2 in two places: paging("visible", "3")
    // gives a total of 3 and the text "Page x of 3". An empty display still writes the display
    // element, with nothing in it.
    static QString paging(const QString &display, const QString &totalPages)
    {
        return QStringLiteral("<moviesPaging><display>%1</display><total_pages>%2</total_pages><paging>Page x of %2</paging></moviesPaging>")
            .arg(display, totalPages);
    }

    // The tiles and the page buttons are looked up under this container, so positions compared in
    // the tests are relative to it and do not change with scrolling.
    QQuickItem *gridContent(Screen screen) { return m_app->root().catalogue().grid(screen)->container(); }
    // The tests compare result i with the i-th expected place, so they rely on the tiles being
    // found in the order of the answer.
    QList<TileBox *> shownTiles(Screen screen) { return Elements::findAll<TileBox>(gridContent(screen)); }
    // Looks at direct children alone and returns null when there is no such button. Tests use that
    // null to prove a button was not made; a button that exists but is hidden is still returned.
    QQuickItem *button(Screen screen, const char *name)
    {
        for (QQuickItem *child : gridContent(screen)->childItems())
            if (child->objectName() == QLatin1String(name) && child->parentItem())
                return child;
        return nullptr;
    }

private slots:
    // Qt Test calls this after each data row, also when a check failed and left the test early, so
    // no screen state passes from one row to the next.
    void cleanup() { m_app.reset(); }

    // Movies stand 163 apart across and 270 down, clips 218 across and 185 down. The position of
    // tile i follows from its column and row, so a change of tile spacing has to be carried
    // through the lists of every row here.
    void gridPositions_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<bool>("clips");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<qreal>>("xs");
        QTest::addColumn<QList<qreal>>("ys");
        // Values are streamed in the order of these columns and must have their exact types: the
        // button position is written 640.0 because an int would not be accepted for a qreal
        // column.
        QTest::addColumn<qreal>("buttonY");
        // Four columns, so the fourth tile is at 3 * 163 = 489 and the fifth starts the second row
        // at 270. The two rows end at 540 and the buttons stand 100 lower.
        QTest::newRow("eight movies on a phone") << "Android" << QSize(432, 768) << false << 8
            << QList<qreal>{0, 163, 326, 489, 0, 163, 326, 489} << QList<qreal>{0, 0, 0, 0, 270, 270, 270, 270} << 640.0;
        // Three columns, so the seventh clip is alone in a third row at 2 * 185 = 370. Three rows
        // reach 555, which leaves the buttons at 610 below them.
        QTest::newRow("seven clips on a phone") << "Android" << QSize(360, 640) << true << 7
            << QList<qreal>{0, 218, 436, 0, 218, 436, 0} << QList<qreal>{0, 0, 0, 185, 185, 185, 370} << 610.0;
        // Held sideways the grid stands beside the header in the right half:
        // two columns, the page buttons close under the last row.
        QTest::newRow("eight movies on a phone held sideways") << "Android" << QSize(768, 432) << false << 8
            << QList<qreal>{0, 163, 0, 163, 0, 163, 0, 163} << QList<qreal>{0, 0, 270, 270, 540, 540, 810, 810} << 1090.0;
        // On the desktop the columns follow the window: five movies across a
        // window 1000 wide, four clips across one 1200 wide, two movies
        // across a narrow one.
        QTest::newRow("six movies on a 1000-wide desktop") << "Desktop" << QSize(1000, 700) << false << 6
            << QList<qreal>{0, 163, 326, 489, 652, 0} << QList<qreal>{0, 0, 0, 0, 0, 270} << 590.0;
        // The fifth clip opens a second row; two rows of 185 end at 370 and the buttons follow 20
        // lower.
        QTest::newRow("five clips on a 1200-wide desktop") << "Desktop" << QSize(1200, 800) << true << 5
            << QList<qreal>{0, 218, 436, 654, 0} << QList<qreal>{0, 0, 0, 0, 185} << 390.0;
        // Two columns leave the third movie alone in the second row. The buttons stand at 590 just
        // as for six movies in five columns, since both lists take two rows.
        QTest::newRow("three movies on a 480-wide desktop") << "Desktop" << QSize(480, 900) << false << 3
            << QList<qreal>{0, 163, 0} << QList<qreal>{0, 0, 270} << 590.0;
    }
    // Shows one page of a list without banners and compares each tile with its expected place,
    // kind, size texts and picture address, then both page buttons with one common height.
    void gridPositions()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, display);
        QFETCH(bool, clips);
        QFETCH(int, count);
        QFETCH(QList<qreal>, xs);
        QFETCH(QList<qreal>, ys);
        QFETCH(qreal, buttonY);
        AppRoot &root = startApp(platform, display);
        // Page 2 of 3 is a middle page, where both PREV and NEXT are on show.
        root.screenState().setPage(2);
        root.catalogue().DisplayContent(answer(list(count, clips, paging("visible", "3"))));
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        const QList<TileBox *> shown = shownTiles(Screen::Thumbs);
        // A wrong number of tiles ends the test here, which keeps the indexing of shown, xs and ys
        // in the loop within range.
        QCOMPARE(shown.size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(shown[i]->position(), QPointF(xs[i], ys[i]));
            // The tile's type number and its class must agree: clips are Ombrel items of type 2,
            // movies are other tiles of type 0.
            QCOMPARE(shown[i]->type, clips ? 2 : 0);
            QCOMPARE(shown[i]->w, clips ? QStringLiteral("210") : QStringLiteral("160"));
            // The height text is 240 for clips too, although their rows are 185 apart, so it
            // cannot be used to work out where the next row starts.
            QCOMPARE(shown[i]->h, QStringLiteral("240"));
            QCOMPARE(qobject_cast<Ombrel *>(shown[i]) != nullptr, clips);
            QCOMPARE(shown[i]->url, clips ? root.session().addresses().IMAGE_OMBREL : root.session().addresses().IMAGE);
        }
        QCOMPARE(button(Screen::Thumbs, "NEXT")->y(), buttonY);
        QCOMPARE(button(Screen::Thumbs, "PREV")->y(), buttonY);
    }

    // However many tiles a page brings, the page buttons stand below its
    // last row (rows of clips are taller than the rows the buttons count).
    void pageButtonsBelowTheLastRow_data()
    {
        // No display size is given in this table; the rows run at the harness's own size and
        // differ by platform, kind of tile and count.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("clips");
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("buttonY");
        // Nine clips fill three rows exactly, so the buttons stand at 610 as they do for seven
        // clips.
        QTest::newRow("nine clips on a phone") << "Android" << true << 9 << 610.0;
        // Ten rows of clips: 20 below the last row's tiles and their titles
        // (buttonY 0: worked out from the tile drawn).
        QTest::newRow("thirty clips on a phone") << "Android" << true << 30 << 0.0;
        QTest::newRow("forty clips on the desktop") << "Desktop" << true << 40 << 0.0;
        // Four columns make 500 / 4 = 125 rows; 125 * 270 + 100 puts the buttons at 33850.
        QTest::newRow("five hundred movies on a phone") << "Android" << false << 500 << 125 * 270.0 + 100;
    }
    // The rows either name the button position or leave it at 0 to have it derived from the grid's
    // extent. Both kinds then pass through the same comparisons at the end.
    void pageButtonsBelowTheLastRow()
    {
        QFETCH(QString, platform);
        QFETCH(bool, clips);
        QFETCH(int, count);
        QFETCH(qreal, buttonY);
        AppRoot &root = startApp(platform);
        root.screenState().setPage(2);
        root.catalogue().DisplayContent(answer(list(count, clips, paging("visible", "3"))));
        const WindowedGrid *grid = WindowedGrid::find(gridContent(Screen::Thumbs));
        // The number of entries is read from the grid's slots and not from the tile items, which
        // are looked up separately for the last one drawn.
        QCOMPARE(grid->slotCount(), count);
        // Comparing a qreal with 0 exactly is fine here, because the table stores a literal 0.0 as
        // the marker.
        if (buttonY == 0) {
            const TileBox *last = shownTiles(Screen::Thumbs).last();
            // The const_cast is needed for the lookup alone; the tile is read and not changed.
            const QQuickItem *title = Elements::find(const_cast<TileBox *>(last), QStringLiteral("Title"));
            // The height of one title line is the text's height divided by its lines. The check
            // after it asks for two lines whatever the title has: with a line of 20 and a title at
            // 150, the grid must reach at least 190.
            const qreal titleLine = title->property("contentHeight").toReal() / title->property("lineCount").toInt();
            QVERIFY(grid->extent().height() >= last->y() + std::max(last->height(), title->y() + 2 * titleLine) - 0.01);
            // Replaces the marker, so that the comparisons below need not know which kind of row
            // this is.
            buttonY = grid->extent().height() + 20;
        }
        QCOMPARE(button(Screen::Thumbs, "NEXT")->y(), buttonY);
        QCOMPARE(button(Screen::Thumbs, "PREV")->y(), buttonY);
        // This matters for the rows with a fixed number, which could otherwise agree with the
        // buttons and still overlap the tiles. For a derived position it holds by construction,
        // being the extent plus 20.
        QVERIFY(buttonY >= grid->extent().height());
        // The grid's content reaches a margin below the buttons, so they can
        // be scrolled whole onto the display.
        QCOMPARE(gridContent(Screen::Thumbs)->height(),
                 buttonY + button(Screen::Thumbs, "NEXT")->height() + WindowedGrid::endMargin);
    }

    // The table gives PREV's right edge and NEXT's left edge, which lie 20 apart in each row. Two
    // facing edges describe the pair without fixing how wide a button is.
    void pageButtonPlaces_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<qreal>("prevRight");
        QTest::addColumn<qreal>("nextLeft");
        // These are the content's own units and not display pixels: PREV ends at 548 and NEXT
        // starts at 568 on a display 432 wide.
        QTest::newRow("phone") << "Android" << QSize(432, 768) << 768.0 - 220 << 768.0 - 200;
        // Held sideways: in from the reach of the grid's two columns beside
        // the header.
        QTest::newRow("phone held sideways") << "Android" << QSize(768, 432) << 444.0 - 220 << 444.0 - 200;
        // Five columns (815 units) across a window 1000 wide: NEXT ends
        // inside the last column's reach, not centred past it.
        QTest::newRow("desktop") << "Desktop" << QSize(1000, 700) << 815.0 - 105 << 815.0 - 85;
    }
    // Checks the edges in the grid's units first, then maps NEXT into the scene to compare it with
    // the display's width, since the two scales differ.
    void pageButtonPlaces()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, display);
        QFETCH(qreal, prevRight);
        QFETCH(qreal, nextLeft);
        AppRoot &root = startApp(platform, display);
        root.screenState().setPage(2);
        root.catalogue().DisplayContent(answer(list(4, false, paging("visible", "3"))));
        QQuickItem *prev = button(Screen::Thumbs, "PREV");
        QQuickItem *next = button(Screen::Thumbs, "NEXT");
        // The right edge is worked out from the button's own width, so a longer label on PREV
        // moves its left edge and not this one.
        QCOMPARE(prev->x() + prev->width(), prevRight);
        QCOMPARE(next->x(), nextLeft);
        // Both lie inside the window.
        QVERIFY(next->mapRectToScene(QRectF(0, 0, next->width(), next->height())).right()
                <= root.scaling().displaySize().width());
    }

    // The column "buttons" tells whether the two items exist, while "prev" and "next" tell whether
    // they are visible. On page 1 of 1 both exist and both are hidden.
    void pageButtonVisibility_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("totalPages");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<bool>("prev");
        QTest::addColumn<bool>("next");
        QTest::newRow("page 1 of 1") << 1 << "visible" << "1" << false << true << false << false;
        QTest::newRow("page 2 of 3") << 2 << "visible" << "3" << false << true << true << true;
        QTest::newRow("page 3 of 3") << 3 << "visible" << "3" << false << true << true << false;
        // A total that cannot be read as a number does not count as the last page: NEXT stays on
        // offer, and PREV is hidden because this is page 1.
        QTest::newRow("total not a number") << 1 << "visible" << "many" << false << true << false << true;
        QTest::newRow("paging hidden") << 2 << "hidden" << "3" << false << false << false << false;
        // An empty display value is treated like "hidden", so the word "visible" has to be there
        // for buttons to be made.
        QTest::newRow("no display at all") << 2 << "" << "3" << false << false << false << false;
        // Search results get no page buttons even when the answer says that paging is visible.
        QTest::newRow("search results") << 2 << "visible" << "3" << true << false << false << false;
    }
    // Sets the page and the search flag, shows four movies and compares the buttons and the
    // caption with the table.
    void pageButtonVisibility()
    {
        QFETCH(int, page);
        QFETCH(QString, display);
        QFETCH(QString, totalPages);
        QFETCH(bool, searching);
        QFETCH(bool, buttons);
        QFETCH(bool, prev);
        QFETCH(bool, next);
        AppRoot &root = startApp();
        root.screenState().setPage(page);
        root.screenState().setSearchNow(searching);
        root.catalogue().DisplayContent(answer(list(4, false, paging(display, totalPages))));
        QQuickItem *prevButton = button(Screen::Thumbs, "PREV");
        QQuickItem *nextButton = button(Screen::Thumbs, "NEXT");
        QCOMPARE(prevButton != nullptr, buttons);
        QCOMPARE(nextButton != nullptr, buttons);
        // Without this guard the rows that expect no buttons would call isVisible() on null
        // pointers.
        if (buttons) {
            QCOMPARE(prevButton->isVisible(), prev);
            QCOMPARE(nextButton->isVisible(), next);
        }
        // The caption comes from the paging text, "Page x of 3", except after a search. Then it
        // comes from the total, with "3 result(s) found" turned into "3 results found".
        const QString caption = Elements::text(root.element(QStringLiteral("Thumbs")), QStringLiteral("Caption"));
        QCOMPARE(caption, searching ? QStringLiteral("3 results found") : QStringLiteral("Page x of ") + totalPages);
    }

    // Taps NEXT and then PREV in an app that cannot load either page. Each tap must show the busy
    // text, end in an alert and leave the page number at 2.
    void pageButtonsPageTheSection()
    {
        AppRoot &root = startApp();
        // The module names the section the page buttons load again, which is where "Loading
        // Movies" in the busy box comes from.
        root.screenState().setModule(QStringLiteral("movies"));
        root.screenState().setPage(2);
        root.catalogue().DisplayContent(answer(list(4, false, paging("visible", "3"))));
        // The page changes once the answer is shown (the browsing tests see
        // it); the service here cannot be reached.
        emit qobject_cast<TapButton *>(button(Screen::Thumbs, "NEXT"))->tapped();
        // Read straight after the tap, before the wait below runs the event loop and lets the
        // failure come in.
        QCOMPARE(Elements::text(root.element(QStringLiteral("Busy")), QStringLiteral("Status")), QStringLiteral("Loading Movies"));
        QVERIFY(QTest::qWaitFor([&] { return root.overlays().isShown(Box::AlertBox); }, 10000));
        QCOMPARE(root.screenState().page(), 2);
        // The first alert has to be put away, or the second wait would be met at once by it and
        // prove nothing about PREV.
        root.overlays().HideAlert();
        emit qobject_cast<TapButton *>(button(Screen::Thumbs, "PREV"))->tapped();
        QCOMPARE(Elements::text(root.element(QStringLiteral("Busy")), QStringLiteral("Status")), QStringLiteral("Loading Movies"));
        QVERIFY(QTest::qWaitFor([&] { return root.overlays().isShown(Box::AlertBox); }, 10000));
        QCOMPARE(root.screenState().page(), 2);
    }

    // Each body lacks something a normal list has, and the number is the count of tiles that must
    // still appear.
    void badListsLeaveASaneScreen_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("tiles");
        // The paging block is complete here but there is nothing to page through; the list is
        // shown with no tiles.
        QTest::newRow("no movies") << QStringLiteral("<caption>Zarnel</caption>") + paging("visible", "2") << 0;
        QTest::newRow("paging without display") << QStringLiteral("<caption>Zarnel</caption><moviesPaging><total_pages>2</total_pages></moviesPaging>") + tiles(2, false) << 2;
        QTest::newRow("empty artwork") << QStringLiteral("<caption>Zarnel</caption><movies><Movie><movie_id>1</movie_id><movie_artwork/></Movie></movies>") << 1;
        // A Movie without fields and a movies element without a Movie each still take up a tile,
        // hence 2.
        QTest::newRow("movie without fields") << QStringLiteral("<caption>Zarnel</caption><movies><Movie/></movies><movies/>") << 2;
    }
    // Shows the body on a phone and checks the tile count, the absence of NEXT where no display
    // value was sent, and the state of each tile.
    void badListsLeaveASaneScreen()
    {
        QFETCH(QString, body);
        QFETCH(int, tiles);
        AppRoot &root = startApp();
        root.catalogue().DisplayContent(answer(body));
        QCOMPARE(shownTiles(Screen::Thumbs).size(), tiles);
        // The row that does carry a display value is left out of this check, since paging may then
        // make buttons.
        if (!body.contains(QLatin1String("<display>")))
            QVERIFY(!button(Screen::Thumbs, "NEXT"));
        // With no picture arriving, the ring must stay on also for a tile whose artwork name is
        // empty or missing.
        for (TileBox *tile : shownTiles(Screen::Thumbs))
            QVERIFY(Elements::isVisible(tile, QStringLiteral("ring")));
    }

    // Banners lead to the View screen on the phone alone; the desktop stays on Thumbs with the
    // same answer.
    void screenByLayoutAndBanners_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("banners");
        QTest::addColumn<Screen>("screen");
        QTest::newRow("phone with banners") << "Android" << true << Screen::View;
        QTest::newRow("phone without banners") << "Android" << false << Screen::Thumbs;
        QTest::newRow("desktop with banners") << "Desktop" << true << Screen::Thumbs;
    }
    // The same three movies are shown in each row, so the chosen screen depends on nothing but the
    // platform and the banners.
    void screenByLayoutAndBanners()
    {
        QFETCH(QString, platform);
        QFETCH(bool, banners);
        QFETCH(Screen, screen);
        AppRoot &root = startApp(platform);
        // One slide of each kind: movie 7 is an ordinary banner, and 9 is an advert that brings
        // its own picture address and a click address.
        const QString bannerXml = banners ? QStringLiteral(
            "<banners><Movie><movie_id>7</movie_id><movie_banner>b7.jpg</movie_banner><is_advert>0</is_advert></Movie></banners>"
            "<banners><Movie><movie_id>9</movie_id><movie_banner>ad.jpg</movie_banner><is_advert>1</is_advert>"
            "<click_url>http://127.0.0.1:1/c</click_url><movie_banner_url>http://127.0.0.1:1/ad.jpg</movie_banner_url></Movie></banners>")
                                          : QString();
        root.catalogue().DisplayContent(answer(list(3, false, paging("visible", "1")) + bannerXml));
        QCOMPARE(root.navigation().current(), screen);
        // The tiles have to be in the grid of the screen that was chosen, not merely somewhere in
        // the app.
        QCOMPARE(shownTiles(screen).size(), 3);
        if (screen == Screen::View) {
            const QList<BannerSlide> &slides = root.catalogue().slides;
            QCOMPARE(slides.size(), 2);
            QCOMPARE(slides[0].id, QStringLiteral("7"));
            // An ordinary banner carries the movie's id in its type as well as in its id.
            QCOMPARE(slides[0].type, QStringLiteral("7"));
            QCOMPARE(slides[0].artwork, QStringLiteral("b7.jpg"));
            QVERIFY(!slides[0].isAdvert);
            QVERIFY(slides[1].isAdvert);
            QCOMPARE(slides[1].advert_banner_url, QStringLiteral("http://127.0.0.1:1/ad.jpg"));
            QCOMPARE(Elements::text(Elements::find(root.element(QStringLiteral("View")), QStringLiteral("TitleBar")),
                                    QStringLiteral("Title")), QStringLiteral("Movies"));
        }
    }

    // The sideways phone and the desktop have the same display size, so a difference between those
    // two rows is due to the platform.
    void searchBoxOnTheListScreen_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QSize>("display");
        QTest::newRow("phone") << "Android" << true << QSize(432, 768);
        QTest::newRow("phone held sideways") << "Android" << true << QSize(1000, 700);
        QTest::newRow("desktop") << "Desktop" << true << QSize(1000, 700);
        QTest::newRow("hidden") << "Android" << false << QSize(432, 768);
    }
    // Goes through the box's life on a list: where it stands, that it opens with the hint and a
    // disabled button, and that its section outlasts a navigation to another one.
    void searchBoxOnTheListScreen()
    {
        QFETCH(QString, platform);
        QFETCH(bool, shown);
        QFETCH(QSize, display);
        AppRoot &root = startApp(platform, display);
        root.screenState().setShowSearchBox(shown);
        // This section is taken over as the box's currentPage when the list is shown; later it
        // reappears as returnedPage and in "Searching Trailers".
        root.screenState().setPageSearched(QStringLiteral("trailers"));
        root.catalogue().DisplayContent(answer(list(2, false, paging("visible", "1"))));
        SearchBox *box = root.catalogue().searchBox();
        QCOMPARE(box->isVisible(), shown);
        QCOMPARE(box->currentPage, QStringLiteral("trailers"));
        QCOMPARE(box->text(), SearchBox::hint);
        QVERIFY(!Elements::find(box, QStringLiteral("searchButton"))->isEnabled());
        // The desktop's box ends 30 in from the content's right edge, inside
        // the window.
        // A phone held sideways has it in the header's column beside the
        // grid, under the caption.
        QQuickItem *caption = Elements::find(Elements::find(box->parentItem(), QStringLiteral("Header")), QStringLiteral("Caption"));
        // The desktop has to be asked first: its 1000 by 700 window is wider than it is tall and
        // would otherwise be taken for a phone held sideways.
        if (root.session().isDesktop())
            QCOMPARE(box->x() + box->width(), root.scaling().contentBand().width - 30);
        else if (display.width() > display.height())
            QVERIFY(box->x() == 0 && box->y() >= caption->y() + caption->height()
                    && box->x() + box->width() <= root.catalogue().grid(Screen::Thumbs)->x());
        else
            QCOMPARE(box->x(), 0.4 * root.scaling().SW);
        // The widest display in the table is 1000, so this one bound serves all rows; the box is
        // mapped to the scene because its own x is in content units.
        QVERIFY(box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).right() <= 1000);
        // Navigating resets the box; Enter searches the box's section.
        box->setText(QStringLiteral("rise"));
        root.navigation().DoNavigateTo(QStringLiteral("mybox"));
        QCOMPARE(box->text(), SearchBox::hint);
        // An empty text is not the same as the hint: submitting must pass on an empty keyword, and
        // the section searched must still be trailers although mybox was opened in between.
        box->setText(QString());
        box->submit();
        QCOMPARE(root.catalogue().returnedPage, QStringLiteral("trailers"));
        QCOMPARE(root.catalogue().searchkeyword, QString());
        QCOMPARE(Elements::text(root.element(QStringLiteral("Busy")), QStringLiteral("Status")), QStringLiteral("Searching Trailers"));
    }

    // Typing makes the button tappable; a navigation that puts the hint back
    // must take that back, or the button would search for the hint itself.
    void searchButtonFollowsTheHint()
    {
        // The list is shown first because the box belongs to the list screen; its field and button
        // are then looked up by their object names.
        AppRoot &root = startApp();
        SearchBox *box = showListWithSearch(root);
        QQuickItem *field = Elements::find(box, QStringLiteral("searchText"));
        QQuickItem *button = Elements::find(box, QStringLiteral("searchButton"));
        box->setText(QStringLiteral("rise"));
        // In Qt Quick, textEdited is sent for a user's typing and not for a text set from code, so
        // the signal is raised by hand here. invokeMethod returns false if the field has no such
        // signal, and the check catches that.
        QVERIFY(QMetaObject::invokeMethod(field, "textEdited"));
        QVERIFY(button->isEnabled());
        // The navigation must both restore the hint and disable the button; restoring the text
        // alone would leave the button enabled by the typing above.
        root.navigation().DoNavigateTo(QStringLiteral("ombrel"));
        QCOMPARE(box->text(), SearchBox::hint);
        QVERIFY(!button->isEnabled());
    }

    // Moves the focus in and out of the field. Entering takes the hint away, leaving an empty
    // field brings it back, and a typed keyword survives both.
    void searchFieldFocus()
    {
        AppRoot &root = startApp();
        SearchBox *box = showListWithSearch(root);
        QQuickItem *field = Elements::find(box, QStringLiteral("searchText"));
        QQuickItem *button = Elements::find(box, QStringLiteral("searchButton"));
        // The grid is simply another item that can take the focus, so that the field loses it.
        QQuickItem *elsewhere = root.catalogue().grid(Screen::Thumbs);
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(box->text(), QString());
        elsewhere->forceActiveFocus();
        QCOMPARE(box->text(), SearchBox::hint);
        // The button has to follow the text: the hint that came back is not a keyword.
        QVERIFY(!button->isEnabled());
        field->forceActiveFocus();
        // The ampersand checks that the keyword reaches searchkeyword as typed, without being
        // escaped on the way.
        box->setText(QStringLiteral("rise & shine"));
        elsewhere->forceActiveFocus();
        QCOMPARE(box->text(), QStringLiteral("rise & shine"));
        QVERIFY(button->isEnabled());
        // Focus again keeps a typed keyword; Enter searches it.
        field->forceActiveFocus();
        QCOMPARE(box->text(), QStringLiteral("rise & shine"));
        // sendEvent delivers the key at once and does not take ownership, so the event may live on
        // the stack and the busy text can be checked on the next line.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(field, &enter);
        QVERIFY(Elements::text(root.element(QStringLiteral("Busy")), QStringLiteral("Status")).startsWith(QStringLiteral("Searching")));
        QCOMPARE(root.catalogue().searchkeyword, QStringLiteral("rise & shine"));
    }

    // Links a section's key to the name shown for it and to whether the search box survives. The
    // sections ombrel, datetime and mybox switch the box off.
    void busyTextBySection_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("searching");
        QTest::addColumn<QString>("busy");
        QTest::addColumn<bool>("searchBox");
        QTest::newRow("movies") << "movies" << false << "Loading Movies" << true;
        QTest::newRow("trailers search") << "trailers" << true << "Searching Trailers" << true;
        QTest::newRow("ombrel search sends the page") << "ombrel" << true << "Searching Clips" << false;
        QTest::newRow("datetime") << "datetime" << false << "Loading Date & Time" << false;
        QTest::newRow("mybox") << "mybox" << false << "Loading My Box" << false;
        // A key without a name of its own is shown as it is, and the search box stays on.
        QTest::newRow("other key") << "something" << false << "Loading something" << true;
    }
    // The search box is switched on beforehand, so a false afterwards shows that LoadSection
    // turned it off. The busy text is read before any reply could arrive.
    void busyTextBySection()
    {
        QFETCH(QString, key);
        QFETCH(bool, searching);
        QFETCH(QString, busy);
        QFETCH(bool, searchBox);
        AppRoot &root = startApp();
        root.screenState().setShowSearchBox(true);
        root.screenState().setSearchNow(searching);
        root.catalogue().LoadSection(key);
        QCOMPARE(Elements::text(root.element(QStringLiteral("Busy")), QStringLiteral("Status")), busy);
        QCOMPARE(root.screenState().showSearchBox(), searchBox);
    }

    // --- the details page ------------------------------------------------------

    static QString offer(const char *name, int id, const char *price)
    {
        // An id of 0 stands for an offer that is not made: offer("BuyProduct", 0, "") gives an
        // element holding just 0. With an id, a MovieProduct with the id and the price is nested
        // inside.
        return id ? QStringLiteral("<%1><MovieProduct><id>%2</id><price>%3</price></MovieProduct></%1>").arg(name).arg(id).arg(price)
                  : QStringLiteral("<%1>0</%1>").arg(name);
    }
    // Builds a whole product reply. The id also goes into the title, artwork and trailer names, so
    // product 5 has "Title 5", zarnel-5.jpg and kelvat-5.mp4, and a mix-up between two products
    // shows in each of them.
    static QString product(int id, const QString &type, const QString &offers, int related)
    {
        QString relatedXml;
        // Related ids start at 101, which keeps them apart from the small ids used for the
        // products themselves. With related at 0 the loop is skipped and the movies element stays
        // empty.
        for (int i = 1; i <= related; ++i)
            relatedXml += QStringLiteral("<Movie><movie_id>%1</movie_id><movie_title>R%1</movie_title><movie_artwork>r%1.jpg</movie_artwork></Movie>").arg(100 + i);
        return QStringLiteral("<movie><Movie><movie_id>%1</movie_id><movie_title>Title %1</movie_title><movie_synopsis>Story</movie_synopsis>"
                              "<movie_artwork>zarnel-%1.jpg</movie_artwork><movie_cast>Cast</movie_cast><movie_meta>Meta</movie_meta>"
                              "<movie_duration>90 mins</movie_duration><movie_rating>4</movie_rating></Movie>"
                              "<Trailer><filename>kelvat-%1.mp4</filename></Trailer><MovieCategory><category_name>Drama</category_name></MovieCategory>"
                              "%2<MovieType><type_name>%3</type_name></MovieType></movie><movies>%4</movies>")
            .arg(id).arg(offers, type, relatedXml);
    }

    // An x of -1000 means that the purchase controls are moved out of sight, which is separate
    // from being hidden. In the trailers section they count as visible but stand at -1000; for a
    // Kelvat in the movies section they are hidden but keep their place at 250.
    void detailsControlsBySection_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qreal>("watchNowX");
        QTest::addColumn<bool>("purchasesVisible");
        QTest::addColumn<bool>("downloadTrailer");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("view");
        QTest::newRow("movie in the movie store") << "movies" << "Zarnel" << 250.0 << true << false << "zarnel/view/5/Movie" << "Movie Details : Title 5 - Android";
        // The date and time section keeps the purchase controls of the store, yet its share link
        // and its analytics name are those of a trailer.
        QTest::newRow("date and time") << "datetime" << "Zarnel" << 250.0 << true << false << "kelvat/view/5/Movie" << "Trailer Details : Title 5 - Android";
        QTest::newRow("trailer-only from the store") << "movies" << "Kelvat" << 250.0 << false << false << "zarnel/view/5/Movie" << "Movie Details : Title 5 - Android";
        QTest::newRow("trailers section") << "trailers" << "Zarnel" << -1000.0 << true << true << "kelvat/view/5/Movie" << "Trailer Details : Title 5 - Android";
        QTest::newRow("music section") << "music" << "Zarnel" << -1000.0 << true << true << "kelvat/view/5/Movie" << "Trailer Details : Title 5 - Android";
        QTest::newRow("a movie from the home list") << "" << "Zarnel" << 250.0 << true << false << "zarnel/view/5/Movie" << "Movie Details : Title 5 - Android";
        // With no section set, the product's type decides: this Kelvat is treated as a trailer,
        // while the Zarnel in the row above is treated as a store movie.
        QTest::newRow("before any section") << "" << "Kelvat" << -1000.0 << false << true << "kelvat/view/5/Movie" << "Trailer Details : Title 5 - Android";
    }
    // Loads product 5 with three offers and three related titles into the details page, then
    // checks the controls, the share message, the reported view and the trailer download for the
    // row's section and type.
    void detailsControlsBySection()
    {
        QFETCH(QString, module);
        QFETCH(QString, type);
        QFETCH(qreal, watchNowX);
        QFETCH(bool, purchasesVisible);
        QFETCH(bool, downloadTrailer);
        QFETCH(QString, link);
        QFETCH(QString, view);
        AppRoot &root = startApp();
        root.screenState().setModule(module);
        // Set to true beforehand so that the check below can tell that loading the product cleared
        // it.
        root.screenState().setRefreshAfterLogin(true);
        const QString offers = offer("BuyProduct", 52, "N1,600.00") + offer("RentProduct", 51, "N300.00") + offer("StreamProduct", 53, "N150.00");
        root.catalogue().onLoadProduct(answer(product(5, type, offers, 3)));
        QCOMPARE(root.navigation().current(), Screen::Info);
        QVERIFY(!root.screenState().refreshAfterLogin());
        DetailsPage *page = root.catalogue().details();
        QCOMPARE(page->id, 5);
        QCOMPARE(page->trailer_filename, QStringLiteral("kelvat-5.mp4"));
        QCOMPARE(Elements::find(page, QStringLiteral("watchNow"))->x(), watchNowX);
        QQuickItem *watchNow = Elements::find(page, QStringLiteral("watchNow"));
        // Rent starts 7 to the right of where watchNow ends: were that control 100 wide, rent
        // would stand at 250 + 100 + 7 = 357. Out of sight, the controls share -1000 and are not
        // set side by side.
        QCOMPARE(Elements::find(page, QStringLiteral("rent"))->x(),
                 watchNowX < 0 ? -1000.0 : watchNow->x() + watchNow->width() + 7);
        // Each offer as wide as its price needs, the next one beside it.
        QQuickItem *rent = Elements::find(page, QStringLiteral("rent"));
        QCOMPARE(Elements::find(page, QStringLiteral("buy"))->x(), watchNowX < 0 ? -1000.0 : rent->x() + rent->width() + 7);
        // This reads the visible flag, which says nothing of the place; the x checks above cover
        // that.
        for (const char *name : {"watchNow", "rent", "buy"})
            QCOMPARE(Elements::find(page, QString::fromLatin1(name))->isVisible(), purchasesVisible);
        QCOMPARE(Elements::find(page, QStringLiteral("downloadTrailer"))->isVisible(), downloadTrailer);
        QVERIFY(!Elements::find(page, QStringLiteral("Multipart"))->isVisible());
        QCOMPARE(Elements::text(page, QStringLiteral("Title")), QStringLiteral("Title 5"));
        QCOMPARE(Elements::text(page, QStringLiteral("category")), QStringLiteral("Drama"));
        // The rating is shown through the item's state, so the number 4 from the answer is
        // compared as text.
        QCOMPARE(Elements::find(page, QStringLiteral("Rating"))->state(), QStringLiteral("4"));
        QCOMPARE(root.screenState().share().messageURL, QStringLiteral("http://web.norvi.test/") + link);
        QCOMPARE(root.screenState().share().messageDescription, QStringLiteral("Story"));
        QCOMPARE(root.screenState().share().messageImage, root.session().addresses().IMAGE + QStringLiteral("zarnel-5.jpg"));
        QCOMPARE(m_app->analytics().views.last(), view);

        // The trailer download control is bound only outside the purchase sections.
        QSignalSpy asked(&root.catalogue().purchases(), &PurchaseCalls::requested);
        // The signal is emitted directly and so reaches even a hidden control. No request in that
        // case shows that nothing is connected to it.
        emit Elements::find<TapButton>(page, QStringLiteral("downloadTrailer"))->tapped();
        QCOMPARE(asked.size(), downloadTrailer ? 1 : 0);
    }

    // Loads three products one after another into the same details page to see what is carried
    // over: full offers, then none, then one offer again.
    void offersMarkedZero()
    {
        AppRoot &root = startApp();
        root.screenState().setModule(QStringLiteral("movies"));
        const QString all = offer("BuyProduct", 52, "N1,600.00") + offer("RentProduct", 51, "N300.00") + offer("StreamProduct", 53, "N150.00");
        root.catalogue().onLoadProduct(answer(product(5, QStringLiteral("Zarnel"), all, 0)));
        DetailsPage *page = root.catalogue().details();
        QCOMPARE(page->movie_product_id_buy, 52);
        // The next product offers no purchase, no stream and says nothing of rent.
        root.catalogue().onLoadProduct(answer(product(6, QStringLiteral("Zarnel"), offer("BuyProduct", 0, "") + offer("StreamProduct", 0, ""), 0)));
        // An offer marked 0 and an offer left out of the answer must look the same: the price
        // reads N/A and the control is disabled.
        for (const char *name : {"buy", "rent", "watchNow"}) {
            QQuickItem *control = Elements::find(page, QString::fromLatin1(name));
            QCOMPARE(Elements::text(control, QStringLiteral("Price")), QStringLiteral("N/A"));
            QVERIFY(!control->isEnabled());
        }
        // The product ids of the earlier movie stay behind although the page is now at 6. A
        // product id other than zero therefore does not mean that the offer stands; the control's
        // enabled state tells that.
        QCOMPARE(page->movie_product_id_buy, 52);
        QCOMPARE(page->movie_product_id_stream, 53);
        QCOMPARE(page->id, 6);
        QSignalSpy asked(&root.catalogue().purchases(), &PurchaseCalls::requested);
        // A third with offers again: the controls respond and carry its ids.
        root.catalogue().onLoadProduct(answer(product(7, QStringLiteral("Zarnel"), offer("BuyProduct", 72, "N1,700.00"), 0)));
        QQuickItem *buy = Elements::find(page, QStringLiteral("buy"));
        QVERIFY(buy->isEnabled());
        QCOMPARE(Elements::text(buy, QStringLiteral("Price")), QStringLiteral("N1,700.00"));
        emit qobject_cast<TapButton *>(buy)->tapped();
        // One tap gives one request even after three products were loaded, so loading again must
        // not connect the control a second time.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), QStringLiteral("PreBuyMovie"));
        QCOMPARE(asked[0][1].toString(), QStringLiteral("72"));
    }

    // An answer with an error status parses well, but onLoadProduct must then leave the product
    // unset, stay off the Info screen and raise no alert.
    void refusedProductChangesNothing()
    {
        AppRoot &root = startApp();
        // Parsed directly, because answer() would put a SUCCESS status around the body.
        auto refused = ServiceAnswer::parse("<response><status>ERROR</status><caption>No</caption></response>");
        root.catalogue().onLoadProduct(*refused);
        QVERIFY(!root.catalogue().MOVIE_INFO);
        QVERIFY(root.navigation().current() != Screen::Info);
        QVERIFY(!root.overlays().isShown(Box::AlertBox));
    }

    void relatedTitles_data()
    {
        QTest::addColumn<int>("related");
        QTest::addColumn<QList<QPointF>>("places");
        QTest::newRow("three") << 3 << QList<QPointF>{{0, 0}, {163, 0}, {326, 0}};
        // Twelve titles are sent and eight are placed, in two rows of four; the remaining four get
        // no tile.
        QTest::newRow("twelve") << 12 << QList<QPointF>{{0, 0}, {163, 0}, {326, 0}, {489, 0}, {0, 270}, {163, 270}, {326, 270}, {489, 270}};
    }
    // Loads two products in turn so that the second set of related titles has to replace the
    // first. If it were added instead, the row with three titles would find six tiles.
    void relatedTitles()
    {
        QFETCH(int, related);
        QFETCH(QList<QPointF>, places);
        AppRoot &root = startApp();
        root.catalogue().onLoadProduct(answer(product(5, QStringLiteral("Zarnel"), QString(), related)));
        root.catalogue().onLoadProduct(answer(product(8, QStringLiteral("Zarnel"), QString(), related)));
        DetailsPage *page = root.catalogue().details();
        QVERIFY(page->related()->isRendered());
        QList<TileBox *> shown;
        // Just the direct children that are tiles are collected; the cast leaves out other items
        // the container may hold.
        for (QQuickItem *child : page->related()->container()->childItems())
            if (auto *tile = qobject_cast<TileBox *>(child))
                shown.append(tile);
        QCOMPARE(shown.size(), places.size());
        for (int i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i]->position(), places[i]);
            // Related tiles have a width text of 200, where movies in the grid have 160, although
            // both stand 163 apart.
            QCOMPARE(shown[i]->w, QStringLiteral("200"));
            QCOMPARE(shown[i]->h, QStringLiteral("240"));
            QCOMPARE(shown[i]->type, 0);
        }
        QCOMPARE(shown[0]->id, 101);
    }

    // The related titles' window ends at the bottom of the display from the
    // first product on, so the last row can be scrolled fully into view.
    void relatedTitlesScrollIntoView()
    {
        // The display is resized before the first product is loaded, so this covers a details page
        // laid out for the first time at that size.
        AppRoot &root = startApp();
        root.scaling().onResize(QSize(768, 1024));
        // Fixes the scale for what follows: at this size SH is 1024, the display's height.
        QCOMPARE(root.scaling().SH, 1024);
        root.catalogue().onLoadProduct(answer(product(5, QStringLiteral("Zarnel"), QString(), 8)));
        ScrollUI *list = root.catalogue().details()->related();
        QQuickItem *display = list->stage();
        const qreal top = list->mapToItem(display, QPointF(0, 0)).y();
        // The window must be as tall as what is left under the list's top edge: with the top at
        // 600 it would be 1024 - 600 = 424.
        QCOMPARE(list->obj()->canvasHeight(), root.scaling().SH - top);
        // Stops the frames from being driven for the list, so that the loop below alone decides
        // how many steps it takes.
        list->obj()->setFramesDriven(false);
        // Throws the content far beyond its end; the frames then have to bring it back to where
        // scrolling ends. They are run in a loop because the return takes more than one step.
        list->container()->setY(-5000);
        for (int frame = 0; frame < 200; ++frame)
            list->obj()->on_enter_frame();
        const QList<QQuickItem *> tiles = list->container()->childItems();
        QQuickItem *last = tiles.last();
        // The bottom edge of the last child is compared in stage coordinates, with half a unit
        // allowed for the movement not ending on an exact number.
        QVERIFY(last->mapToItem(display, QPointF(0, last->height())).y() <= root.scaling().SH + 0.5);
    }

    // The product request names the store variable without a value, even
    // for a user whose store name is known.
    void productRequestSendsAnEmptyStore()
    {
        // The server is declared before the app and is therefore destroyed after it, so the app
        // has an address to talk to for its whole life. This app is local to the test and not the
        // one in m_app.
        RecordingServer server;
        AppHarness app(server.base());
        {
            // The inner scope writes the store name and closes the file before app.start(), so the
            // app finds it on starting.
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::store, QStringLiteral("Lagos Store"));
            store.flush();
        }
        app.start();
        QVERIFY(app.waitForHome());
        // Goes through the real request, unlike the tests that hand a finished product to
        // onLoadProduct.
        app.root().catalogue().LoadProduct(QStringLiteral("5"));
        // The emptiness test has to come first, as last() must not be called on an empty list
        // while the request is still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests.isEmpty()
                                     && server.requests.last().url.path() == QLatin1String("/api/zarnel/view/5.xml"),
                                 10000);
        const QUrlQuery form = server.requests.last().form();
        // An empty value alone would prove little, because queryItemValue also returns an empty
        // string for a variable that is missing. Both checks together show that the name was sent
        // without a value.
        QVERIFY(form.hasQueryItem(QStringLiteral("store")));
        QCOMPARE(form.queryItemValue(QStringLiteral("store")), QString());
    }

    // The details artwork's name is one value of the image address: a '#'
    // in it does not cut the size off.
    void detailsArtworkNameIsEncoded()
    {
        RecordingServer server;
        // A reachable server is needed here: the address under test is read from the picture
        // request that the app sends.
        AppHarness app(server.base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        // The replacement is made in the XML text before it is parsed, so the odd name arrives as
        // any artwork name from the service would.
        root.catalogue().onLoadProduct(answer(product(5, QStringLiteral("Zarnel"), QString(), 0)
                                                  .replace(QStringLiteral("zarnel-5.jpg"), QStringLiteral("a#b.jpg"))));
        // Returns the first picture request recorded so far, or an empty address while there is
        // none, which lets the wait below call it again and again.
        const auto pictureRequest = [&server] {
            for (const auto &request : server.requests)
                if (request.url.path() == QLatin1String("/image.php"))
                    return request.url;
            return QUrl();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!pictureRequest().isEmpty(), 10000);
        const QUrlQuery query(pictureRequest());
        // An unencoded '#' would start the fragment of the address, and w and h after it would no
        // longer be part of the query. The name is fully decoded here to compare it with the
        // original.
        QCOMPARE(query.queryItemValue(QStringLiteral("src"), QUrl::FullyDecoded), QStringLiteral("files/artwork/a#b.jpg"));
        QCOMPARE(query.queryItemValue(QStringLiteral("w")), QStringLiteral("200"));
        QCOMPARE(query.queryItemValue(QStringLiteral("h")), QStringLiteral("300"));
    }

    // The grid's window ends at the display's bottom however it was last
    // laid out: on first show, after a resize, after a details page and back.
    void gridWindowEndsAtTheDisplayBottom_data()
    {
        QTest::addColumn<bool>("banners");
        QTest::addColumn<QString>("after");
        // Two screens times three ways of getting there make six rows.
        for (bool banners : {false, true})
            for (const char *after : {"first show", "resize", "details and back"})
                QTest::addRow("%s, %s", banners ? "View" : "Thumbs", after) << banners << QString::fromLatin1(after);
    }
    // Brings the grid to the state named by the row, then measures where it starts on the stage
    // and checks that its window fills the rest of the height. For "first show" neither branch
    // below runs.
    void gridWindowEndsAtTheDisplayBottom()
    {
        QFETCH(bool, banners);
        QFETCH(QString, after);
        AppRoot &root = startApp();
        root.scaling().onResize(QSize(432, 768));
        // A single banner with just an id is enough for the phone to choose the View screen.
        const QString slides = banners ? QStringLiteral("<banners><Movie><movie_id>1</movie_id></Movie></banners>") : QString();
        root.catalogue().DisplayContent(answer(list(16, false, paging("visible", "3")) + slides));
        const Screen screen = banners ? Screen::View : Screen::Thumbs;
        QCOMPARE(root.navigation().current(), screen);
        if (after == QLatin1String("resize")) {
            // The new size has the same proportions, 9 to 16, so this row is about a change of
            // scale and not of layout.
            root.scaling().onResize(QSize(720, 1280));
        } else if (after == QLatin1String("details and back")) {
            root.catalogue().onLoadProduct(answer(product(5, QStringLiteral("Zarnel"), QString(), 2)));
            root.navigation().GoBack();
            QCOMPARE(root.navigation().current(), screen);
        }
        ScrollUI *grid = root.catalogue().grid(screen);
        // Measured after the resize or the return, since the grid's top edge may have moved with
        // them.
        const qreal top = grid->mapToItem(grid->stage(), QPointF(0, 0)).y();
        QCOMPARE(grid->obj()->canvasHeight(), root.scaling().SH - top);
        // The height used for scrolling and the canvas height are held separately and must agree,
        // or the end of scrolling would not match the visible window.
        QCOMPARE(grid->scrollHeight(), root.scaling().SH - top);
    }

    // --- tiles -------------------------------------------------------------------

    void clipTileTap_data()
    {
        // A video of "0" and an empty one both mean that there is nothing to play.
        QTest::addColumn<QString>("video");
        QTest::addColumn<bool>("plays");
        QTest::newRow("with a video") << "http://127.0.0.1:1/clip.mp4" << true;
        QTest::newRow("video 0") << "0" << false;
        QTest::newRow("no video") << "" << false;
    }
    // Makes one clip tile outside any grid and acts on it directly. It either asks for its video
    // or raises the player's alert, and in both cases it fills in the share message.
    void clipTileTap()
    {
        QFETCH(QString, video);
        QFETCH(bool, plays);
        AppRoot &root = startApp();
        auto *tile = root.catalogue().createTile<Ombrel>(Catalogue::clipTileLayout, root.rootItem());
        // The fields are filled before build(), which turns them into what the tile shows.
        tile->id = 33;
        tile->title = QStringLiteral("Goal");
        tile->artwork = QStringLiteral("ombrel-33.jpg");
        tile->video = video;
        tile->url = root.session().addresses().IMAGE_OMBREL;
        tile->w = QStringLiteral("210");
        tile->h = QStringLiteral("140");
        tile->build();
        // Building a clip tile overrides the 140 set above with 240; the music tile below keeps
        // the height it was given.
        QCOMPARE(tile->h, QStringLiteral("240"));
        QSignalSpy played(&root.catalogue(), &Catalogue::videoRequested);
        tile->DoAction();
        QCOMPARE(played.size(), plays ? 1 : 0);
        QCOMPARE(root.overlays().isShown(Box::AlertBox), !plays);
        if (!plays)
            QCOMPARE(Elements::text(root.element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("Norvi Video Player"));
        // Sharing is set up even when there was no video to play.
        QVERIFY(root.screenState().isShareVisible());
        QCOMPARE(root.screenState().share().messageCaption, QStringLiteral("Check out Goal on Ombrel"));
        QCOMPARE(root.screenState().share().messageURL, QStringLiteral("http://web.norvi.test/ombrel/watch/33"));
        QCOMPARE(root.screenState().share().messageImage, root.session().addresses().IMAGE_OMBREL + QStringLiteral("ombrel-33.jpg"));
        QCOMPARE(root.screenState().share().messageDescription, QString());
    }

    // Follows a music tile through its own controls: the tile as a whole plays nothing, its play
    // button counts a view and asks for the video, and its download button starts a purchase
    // request.
    void musicTileCountsAView()
    {
        AppRoot &root = startApp();
        auto *tile = root.catalogue().createTile<MusicTileBox>(Catalogue::musicTileLayout, root.rootItem());
        tile->id = 9;
        tile->title = QStringLiteral("Song");
        tile->artist = QStringLiteral("Singer");
        tile->views = 41;
        tile->artwork = QStringLiteral("tamvor-9.jpg");
        tile->video = QStringLiteral("http://127.0.0.1:1/song.mp4");
        tile->w = QStringLiteral("210");
        tile->h = QStringLiteral("140");
        tile->build();
        // Unlike a clip tile, this one keeps the height it was given.
        QCOMPARE(tile->h, QStringLiteral("140"));
        QCOMPARE(Elements::text(tile, QStringLiteral("music_views")), QStringLiteral("41 views"));
        QCOMPARE(Elements::text(tile, QStringLiteral("music_artist")), QStringLiteral("Singer"));
        QSignalSpy played(&root.catalogue(), &Catalogue::videoRequested);
        tile->DoAction();
        // A tap on the body of the tile must not start the video; that is left to the play button.
        QCOMPARE(played.size(), 0);
        emit Elements::find<TapButton>(tile, QStringLiteral("playMusicVideo"))->tapped();
        // The count on the tile goes from 41 to 42 at once, without waiting for a reply.
        QCOMPARE(Elements::text(tile, QStringLiteral("music_views")), QStringLiteral("42 views"));
        QCOMPARE(played.size(), 1);
        QCOMPARE(root.screenState().share().messageCaption, QStringLiteral("Check out Song music video on Tamvor"));
        // The count cannot be sent here; the video is not started again.
        QTest::qWait(300);
        // Still one request after the wait, so a failure in sending the count must not lead to a
        // second start.
        QCOMPARE(played.size(), 1);
        QSignalSpy asked(&root.catalogue().purchases(), &PurchaseCalls::requested);
        emit Elements::find<TapButton>(tile, QStringLiteral("DownLoadButton"))->tapped();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0][0].toString(), QStringLiteral("TamvorConfirmation"));
    }

    // A tap lands on whatever part of the tile is under the finger; each part
    // must hand it to the tile, the busy ring and the play mark included.
    void tapAnywhereOnATile_data()
    {
        // Four parts times two kinds of tile make eight rows, so a part that keeps taps to itself
        // is named by the failing row.
        QTest::addColumn<bool>("clips");
        QTest::addColumn<QString>("part");
        for (const char *part : {"ring", "Type", "Title", "Mask"}) {
            QTest::addRow("clip, %s", part) << true << QString::fromLatin1(part);
            QTest::addRow("movie, %s", part) << false << QString::fromLatin1(part);
        }
    }
    // Taps through the scrolling list's own mouse handling instead of calling the tile, so that
    // finding the item under the finger is part of the test.
    void tapAnywhereOnATile()
    {
        QFETCH(bool, clips);
        QFETCH(QString, part);
        AppRoot &root = startApp();
        root.catalogue().DisplayContent(answer(list(2, clips, paging("hidden", "1"))));
        ScrollUI *list = root.catalogue().grid(Screen::Thumbs);
        TileBox *tile = shownTiles(Screen::Thumbs).first();
        QQuickItem *element = Elements::find(tile, part);
        // Movie tiles show their badge only for videos; make it visible to test it.
        element->setVisible(true);
        // The picture's place is tapped below its centre, where the ring is not.
        const qreal down = part == QLatin1String("Mask") ? 0.75 : 0.5;
        // For the picture's place the point lies three quarters of the way down and not in the
        // centre; the mapping turns it into the stage coordinates the list expects.
        const QPointF centre = element->mapToItem(list->stage(), QPointF(element->width() / 2, element->height() * down));
        QSignalSpy played(&root.catalogue(), &Catalogue::videoRequested);
        // Press and release at the same point make a tap and not a drag, and on_mouse_up must
        // report that it was handled.
        list->obj()->on_mouse_down(centre);
        QVERIFY(list->obj()->on_mouse_up(centre));
        // A clip asks for its video straight away, while a movie first loads its details, which
        // shows as "Please wait".
        if (clips)
            QCOMPARE(played.size(), 1);
        else
            QCOMPARE(Elements::text(root.element(QStringLiteral("Busy")), QStringLiteral("Status")), QStringLiteral("Please wait"));
    }

    // Two questions are asked of a name. It is plain when it names a file directly in a folder,
    // and cacheable when it may also be stored as a picture; in this table each cacheable name is
    // plain, but not the other way round.
    void pictureNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("cacheable");
        QTest::newRow("plain") << "zarnel-1.jpg" << true << true;
        // Spaces are accepted, and the extension is recognised in capitals too.
        QTest::newRow("spaces, capitals") << "my picture.PNG" << true << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("dot") << "." << false << false;
        QTest::newRow("dot dot") << ".." << false << false;
        QTest::newRow("parent") << "../zarnel-1.jpg" << false << false;
        QTest::newRow("folder") << "art/zarnel-1.jpg" << false << false;
        QTest::newRow("absolute") << "/etc/passwd" << false << false;
        QTest::newRow("backslash") << "..\\x.jpg" << false << false;
        // The next three are plain names and still refused, so that a picture from the service
        // cannot overwrite the app's store, its settings or a downloaded movie in the same folder.
        QTest::newRow("the store") << "norvi.store" << true << false;
        QTest::newRow("the settings") << "norvi.conf" << true << false;
        QTest::newRow("a movie") << "zarnel-5-1.mp4" << true << false;
    }
    // Checks the two name rules by themselves, then that a PhotoCacher acts on them: a refused
    // name has no file path and writes nothing.
    void pictureNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QFETCH(bool, cacheable);
        QCOMPARE(PhotoCacher::isPlainFileName(name), plain);
        QCOMPARE(PhotoCacher::isCacheableName(name), cacheable);
        TestEnv env;
        // This is where "../zarnel-1.jpg" would end up, one folder above the data folder.
        const QString outside = QFileInfo(env.dataDir()).dir().filePath(QStringLiteral("zarnel-1.jpg"));
        // Declared before the cacher, so the item outlives the object that holds a pointer to it.
        QQuickItem tile;
        PhotoCacher cacher(&tile, nullptr, env.dataDir());
        cacher.image = name;
        QCOMPARE(cacher.file().isEmpty(), !cacheable);
        // The file list is taken before saving, because the data folder need not be empty at this
        // point.
        const QStringList before = QDir(env.dataDir()).entryList(QDir::Files);
        QCOMPARE(cacher.SaveCache(name, "bytes"), cacheable);
        if (!cacheable) {
            // A refusal must leave the folder's files as they were, not just return false.
            QCOMPARE(QDir(env.dataDir()).entryList(QDir::Files), before);
            QVERIFY(!QFile::exists(outside));
        }
    }
};

// The class with Q_OBJECT is declared in a source file and not in a header, so its moc output has
// to be included here, after the class, for the meta-object to be defined.
QTEST_MAIN(GridTest)
#include "tst_grid.moc"
