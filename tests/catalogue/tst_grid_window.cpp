#include "ServiceSuite.h"
#include "ScreenChecks.h"
#include "ListScrolling.h"
#include "WindowInput.h"

#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DetailsPage.h"
#include "catalogue/TileBox.h"
#include "catalogue/TilePicture.h"
#include "catalogue/WindowedGrid.h"
#include "core/Scaling.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QScopeGuard>
#include <QtTest>
#include <cmath>

// Long catalogue grids (movies, clips, the home grid, search results) on a
// phone window against the development service, scrolled with real wheel
// turns and drags: the grid makes a tile's item only near the list's window,
// so these tests check in the grabbed frames that every tile still shows its
// own title and picture when it comes into view, that the number of tile
// items and of decoded pictures stays bounded, that a tap on a tile whose
// item was made again opens its own details, that the page buttons still
// stand below the last row and page, and that the first screen of a long
// list is the very frame of a short one. NORVI_SCREENSHOT_DIR keeps frames.
class GridWindowTest : public ServiceSuite
{
    Q_OBJECT

    enum class Kind { Movies, Clips, Home, Search };
    using Scroll = ListScrolling::Scroll;

    QQuickWindow *window() { return root().window(); }

    void startOnWindow(const QSize &size)
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
    }

    // The service's movies are 1 to 60; slot s of a list shows the movie
    // s % 60 + 1 under a title and picture of its own.
    static int idOf(int slot) { return slot % 60 + 1; }
    static QString titleOf(Kind kind, int slot)
    {
        return (kind == Kind::Clips ? QStringLiteral("Clip %1") : QStringLiteral("Movie %1")).arg(slot + 1);
    }
    static QString artworkOf(int slot) { return QStringLiteral("grid-%1.jpg").arg(slot + 1); }

    // Added to every title of the lists shown: a long tail wraps each title
    // to two lines.
    QString m_titleTail;

    ServiceAnswer listAnswer(Kind kind, int count) const
    {
        QString body = QStringLiteral("<status>SUCCESS</status><caption>%1</caption>")
                           .arg(kind == Kind::Clips ? "Ombrel" : kind == Kind::Home ? "Home" : "Zarnel");
        for (int slot = 0; slot < count; ++slot) {
            body += kind == Kind::Clips
                ? QStringLiteral("<movies><Ombrel><ombrel_id>%1</ombrel_id><ombrel_title>%2</ombrel_title>"
                                 "<ombrel_filename>%3</ombrel_filename><video_url>0</video_url></Ombrel></movies>")
                      .arg(QString::number(slot + 1), titleOf(kind, slot) + m_titleTail, artworkOf(slot))
                : QStringLiteral("<movies><Movie><movie_id>%1</movie_id><movie_title>%2</movie_title>"
                                 "<movie_artwork>%3</movie_artwork></Movie></movies>")
                      .arg(QString::number(idOf(slot)), titleOf(kind, slot) + m_titleTail, artworkOf(slot));
        }
        if (kind == Kind::Home)
            body += QStringLiteral("<banners><Movie><movie_id>1</movie_id><movie_banner>banner-1.jpg</movie_banner>"
                                   "<is_advert>0</is_advert></Movie></banners>");
        body += QStringLiteral("<moviesPaging><display>visible</display><total_pages>5</total_pages>"
                               "<paging>Page 1 of 5</paging></moviesPaging><total>%1 result(s) found</total>")
                    .arg(count);
        auto answer = ServiceAnswer::parse(QStringLiteral("<response>%1</response>").arg(body).toUtf8());
        Q_ASSERT(answer);
        return *answer;
    }
    // The list on show as its section's first page (or search results).
    void show(Kind kind, int count)
    {
        root().screenState().setModule(kind == Kind::Clips ? QStringLiteral("ombrel") : kind == Kind::Home ? QString() : QStringLiteral("movies"));
        root().screenState().setPage(1);
        root().screenState().setSearchNow(kind == Kind::Search);
        root().catalogue().DisplayContent(listAnswer(kind, count));
    }

    ScrollUI *list() { return root().catalogue().grid(root().navigation().current()); }
    QQuickItem *content() { return list()->container(); }
    WindowedGrid *grid() { return WindowedGrid::find(content()); }
    QRectF listWindow() { return ListScrolling::shownArea(window(), list()); }
    bool atRest() { return ListScrolling::atRest(list()); }
    bool atBottom() { return ListScrolling::atBottom(list()); }
    bool inWindow(QQuickItem *item) { return ListScrolling::inWindow(window(), list(), item); }
    QList<TileBox *> liveTiles() { return ListScrolling::liveTiles<TileBox>(list()); }
    static qreal rowHeight(Kind kind) { return kind == Kind::Clips ? 185 : 270; }
    static int columns(Kind kind) { return kind == Kind::Clips ? 3 : 4; }
    int tileBound(Kind kind) { return ListScrolling::tileBound(list(), columns(kind), rowHeight(kind)); }

    // Wheel steps are as long as the tallest row (a movie's) allows.
    bool scrollUntil(const std::function<bool()> &done, Scroll how, bool back = false)
    {
        return ListScrolling::until(window(), list(), done, how, back, 200, rowHeight(Kind::Movies));
    }
    bool picturesShown() { return ScreenChecks::picturesShown(window(), content()); }

    // Every tile lying whole in the list's window, as the frame shows it: in
    // its own slot, with its own id and title, the title drawn and the
    // picture drawn over the tile's plain backdrop.
    void checkShownTiles(Kind kind, const QImage &frame, QSet<int> &seen)
    {
        const qreal step = kind == Kind::Clips ? 218 : 163;
        for (TileBox *tile : liveTiles()) {
            if (!inWindow(tile))
                continue;
            const int slot = int(tile->y() / rowHeight(kind)) * columns(kind) + int(tile->x() / step);
            QCOMPARE(tile->position(), grid()->slotPosition(slot));
            QCOMPARE(tile->title, titleOf(kind, slot));
            QCOMPARE(Elements::text(tile, QStringLiteral("Title")), titleOf(kind, slot));
            if (kind != Kind::Clips)
                QCOMPARE(tile->id, idOf(slot));
            ListScrolling::checkTileDrawn(frame, tile, titleOf(kind, slot));
            if (QTest::currentTestFailed())
                return;
            seen.insert(slot);
        }
    }

    QQuickItem *pageButton(const char *name) { return Elements::find(content(), QString::fromLatin1(name)); }

private slots:
    // Down the whole list and a few steps back up, every tile checked in the
    // frame as it lies in the window; then the page buttons below the last
    // row, and NEXT, which shows the next page from its top.
    void everyTileShowsWhenScrolledIn_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Scroll>("how");
        QTest::newRow("400 movies, wheel, 432x768") << Kind::Movies << 400 << QSize(432, 768) << Scroll::Wheel;
        QTest::newRow("160 movies, drag, 360x640") << Kind::Movies << 160 << QSize(360, 640) << Scroll::Drag;
        QTest::newRow("160 clips, wheel, 432x768") << Kind::Clips << 160 << QSize(432, 768) << Scroll::Wheel;
        QTest::newRow("160 on home, drag, 432x768") << Kind::Home << 160 << QSize(432, 768) << Scroll::Drag;
        QTest::newRow("160 search results, wheel, 432x768") << Kind::Search << 160 << QSize(432, 768) << Scroll::Wheel;
    }
    void everyTileShowsWhenScrolledIn()
    {
        QFETCH(Kind, kind);
        QFETCH(int, count);
        QFETCH(QSize, size);
        QFETCH(Scroll, how);
        startOnWindow(size);
        show(kind, count);
        QCOMPARE(root().navigation().current(), kind == Kind::Home ? Screen::View : Screen::Thumbs);
        QCOMPARE(grid()->slotCount(), count);
        QVERIFY(atRest());
        const int bound = tileBound(kind);
        QVERIFY2(bound < count / 2, "the window is too tall for this test");
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QString()).replace(QLatin1Char(','), QLatin1Char('-'));

        // Down to the end, and back up: the tiles made again show their own
        // slots. Wheel steps are as long as the tallest row (a movie's) allows.
        ListScrolling::Walked walked;
        ListScrolling::walkDownAndBack<TileBox>(window(), list(), how, rowHeight(Kind::Movies), 200, bound, QStringLiteral("grid-") + name,
                                                [&](const QImage &frame, QSet<int> &seen) { checkShownTiles(kind, frame, seen); }, walked);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(walked.down.size(), count);
        QVERIFY(!walked.back.isEmpty());

        QQuickItem *next = pageButton("NEXT");
        QQuickItem *prev = pageButton("PREV");
        if (kind == Kind::Search) {
            QVERIFY(!next && !prev);
            return;
        }
        QVERIFY(next && prev);
        QVERIFY(next->isVisible());
        QVERIFY(!prev->isVisible());
        const QPointF lastSlot = grid()->slotPosition(count - 1);
        QVERIFY(next->y() >= lastSlot.y() + liveTiles().first()->height());
        QVERIFY(scrollUntil([&] { return inWindow(next); }, how));
        const QImage bottom = ScreenChecks::keptFrame(window(), QStringLiteral("grid-%1-next").arg(name));
        QVERIFY2(ScreenChecks::shareOf(bottom, ScreenChecks::onWindow(next).toRect().adjusted(4, 4, -4, -4), QColor(0xff5a36)) > 0.4,
                 "the NEXT button is not drawn where it stands");
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        WindowInput::tap(window(), next);
        QVERIFY(shown.wait(15000));
        QCOMPARE(root().screenState().page(), 2);
        QCOMPARE(content()->y(), 0.0);
        QVERIFY(grid()->slotCount() > 0);
        QVERIFY(inWindow(grid()->tileAt(0)));
        QVERIFY(picturesShown());
        ScreenChecks::keptFrame(window(), QStringLiteral("grid-%1-page2").arg(name));
    }

    // Wheeled to its very end and at rest, a list ends a margin below the
    // last row's title lines and, where it pages, below the page buttons:
    // in the frame, the last titles are drawn whole inside the window and
    // NEXT lies whole above the window's bottom edge.
    void theListsEndComesIntoView_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        QTest::newRow("60 search results, 432x768") << Kind::Search << 60 << QSize(432, 768);
        QTest::newRow("61 search results, 360x640") << Kind::Search << 61 << QSize(360, 640);
        QTest::newRow("12 on home, 432x768") << Kind::Home << 12 << QSize(432, 768);
        QTest::newRow("24 movies, 432x768") << Kind::Movies << 24 << QSize(432, 768);
        QTest::newRow("30 clips, 432x768") << Kind::Clips << 30 << QSize(432, 768);
    }
    void theListsEndComesIntoView()
    {
        QFETCH(Kind, kind);
        QFETCH(int, count);
        QFETCH(QSize, size);
        startOnWindow(size);
        m_titleTail = QStringLiteral(" and the Long Road");
        const auto plainTitlesAfter = qScopeGuard([this] { m_titleTail.clear(); });
        show(kind, count);
        QVERIFY(atRest());
        QVERIFY(scrollUntil([&] { return atBottom(); }, Scroll::Wheel));
        // A few turns more against the end, then rest.
        WindowInput::turnWheel(window(), listWindow().center().toPoint(), -5);
        QVERIFY(atRest());
        QVERIFY(picturesShown());
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QString()).replace(QLatin1Char(','), QLatin1Char('-'));
        const QImage frame = ScreenChecks::keptFrame(window(), QStringLiteral("grid-end-%1").arg(tag));
        // At least 8 window pixels of room below what the list ends with.
        const qreal bottom = window()->height() - 8;
        const int lastRow = (count - 1) / columns(kind);
        int lastTitles = 0;
        for (TileBox *tile : liveTiles()) {
            if (int(tile->y() / rowHeight(kind)) != lastRow)
                continue;
            QQuickItem *title = Elements::find(tile, QStringLiteral("Title"));
            QVERIFY(title);
            QCOMPARE(title->property("lineCount").toInt(), 2);
            const QRectF drawn = title->mapRectToScene(QRectF(0, 0, title->width(), title->property("contentHeight").toReal()));
            QVERIFY2(drawn.bottom() <= bottom, qPrintable(QStringLiteral("%1's title ends at %2 of %3")
                                                             .arg(tile->title).arg(drawn.bottom()).arg(window()->height())));
            QVERIFY2(ScreenChecks::shareOf(frame, drawn.toRect(), QColor(0xf4f6f8)) > 0.02,
                     qPrintable(tile->title + " has no title drawn"));
            ++lastTitles;
        }
        QCOMPARE(lastTitles, count - lastRow * columns(kind));
        if (kind == Kind::Search)
            return;
        QQuickItem *next = pageButton("NEXT");
        QVERIFY(next && next->isVisible());
        const QRectF button = ScreenChecks::onWindow(next);
        QVERIFY2(button.bottom() <= bottom, qPrintable(QStringLiteral("NEXT ends at %1 of %2").arg(button.bottom()).arg(window()->height())));
        QVERIFY2(ScreenChecks::shareOf(frame, button.toRect().adjusted(4, 4, -4, -4), QColor(0xff5a36)) > 0.4,
                 "the NEXT button is not drawn where it stands");
    }

    // A section's list on a phone held sideways (and upright, where it
    // already fitted): at its top a whole row of tiles, titles and all, lies
    // in the list's window clear of the header, and scrolled to its end by
    // the finger its last row and NEXT lie whole in it together; the frames
    // show them drawn there.
    void aWholeRowAndTheEndShowOnAnyPhone_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QSize>("size");
        // The window the list was shown on before the phone turned to size.
        QTest::addColumn<QSize>("shownOn");
        for (const QSize size : {QSize(640, 360), QSize(768, 432), QSize(360, 640)}) {
            const QByteArray name = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow(("movies " + name).constData()) << Kind::Movies << size << size;
            QTest::newRow(("clips " + name).constData()) << Kind::Clips << size << size;
        }
        QTest::newRow("movies turned to 640x360") << Kind::Movies << QSize(640, 360) << QSize(360, 640);
        QTest::newRow("movies turned to 360x640") << Kind::Movies << QSize(360, 640) << QSize(640, 360);
    }
    void aWholeRowAndTheEndShowOnAnyPhone()
    {
        QFETCH(Kind, kind);
        QFETCH(QSize, size);
        QFETCH(QSize, shownOn);
        startOnWindow(shownOn);
        show(kind, 24);
        window()->resize(size);
        QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, 768 * size.height() / size.width(), 10000);
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
        QVERIFY(atRest());
        QVERIFY(picturesShown());
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const auto room = [&] { return ListScrolling::windowRoom(window(), list()); };
        const auto wholeTile = [](TileBox *tile) { return ListScrolling::withTitle(tile); };
        QQuickItem *header = Elements::find(root().element(Screens::label(Screen::Thumbs)), QStringLiteral("Header"));
        QVERIFY2(!ScreenChecks::onWindow(Elements::find(header, QStringLiteral("Title"))).intersects(room()),
                 qPrintable(tag + ": the title stands over the list"));

        const QImage top = ScreenChecks::keptFrame(window(), QStringLiteral("section-top-") + tag);
        int firstRow = 0;
        for (TileBox *tile : liveTiles()) {
            if (tile->y() != 0)
                continue;
            ++firstRow;
            QVERIFY2(room().contains(wholeTile(tile)),
                     qPrintable(QStringLiteral("%1: %2 lies at %3..%4, the list's window %5..%6").arg(tag, tile->title)
                                    .arg(wholeTile(tile).top()).arg(wholeTile(tile).bottom()).arg(room().top()).arg(room().bottom())));
            ListScrolling::checkTileDrawn(top, tile, tile->title);
        }
        QVERIFY(firstRow >= 1);

        QVERIFY(scrollUntil([&] { return atBottom(); }, Scroll::Drag));
        QVERIFY(atRest());
        QVERIFY(picturesShown());
        const QImage end = ScreenChecks::keptFrame(window(), QStringLiteral("section-end-") + tag);
        ListScrolling::checkNextShown(end, window(), list(), pageButton("NEXT"), tag);
        if (QTest::currentTestFailed())
            return;
        qreal lastRowY = 0;
        for (TileBox *tile : liveTiles())
            lastRowY = std::max(lastRowY, tile->y());
        int lastRow = 0;
        for (TileBox *tile : liveTiles()) {
            if (tile->y() != lastRowY)
                continue;
            ++lastRow;
            QVERIFY2(room().contains(wholeTile(tile)), qPrintable(tag + ": " + tile->title + " of the last row is cut"));
            ListScrolling::checkTileDrawn(end, tile, tile->title);
        }
        QVERIFY(lastRow >= 1);
    }

    // A tap on a tile far down the list, and on one whose item was let go and
    // made again, opens that tile's own details page.
    void tapsOpenTheTilesOwnDetails()
    {
        startOnWindow(QSize(432, 768));
        show(Kind::Movies, 400);
        QPointer<TileBox> firstItem = grid()->tileAt(1);
        QVERIFY(firstItem);
        QVERIFY(scrollUntil([&] { return -content()->y() > 20 * 270; }, Scroll::Wheel));
        QTRY_VERIFY(!firstItem);
        TileBox *far = nullptr;
        for (TileBox *tile : liveTiles())
            if (inWindow(tile) && (!far || tile->y() > far->y()))
                far = tile;
        QVERIFY(far);
        const int farId = far->id;
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        WindowInput::tap(window(), far);
        QVERIFY(product.wait(15000));
        QCOMPARE(root().navigation().current(), Screen::Info);
        QCOMPARE(root().catalogue().details()->id, farId);
        root().navigation().GoBack();
        QCOMPARE(root().navigation().current(), Screen::Thumbs);

        QVERIFY(scrollUntil([&] { return content()->y() >= -1; }, Scroll::Drag, true));
        QVERIFY(inWindow(grid()->tileAt(1)));
        WindowInput::tap(window(), grid()->tileAt(1));
        QVERIFY(product.wait(15000));
        QCOMPARE(root().catalogue().details()->id, idOf(1));
    }

    // Scrolled to the end of a long list, the tiles near its top and their
    // pictures are gone, and no more pictures are decoded than tiles exist.
    void farTilesLetGoOfTheirPictures()
    {
        startOnWindow(QSize(432, 768));
        show(Kind::Movies, 400);
        QVERIFY(picturesShown());
        QPointer<TilePicture> top = Elements::findAll<TilePicture>(grid()->tileAt(0)).value(0);
        QVERIFY(top && top->isDecoded());
        QVERIFY(scrollUntil([&] { return atBottom(); }, Scroll::Wheel));
        QVERIFY(!grid()->tileAt(0));
        QTRY_VERIFY(!top);
        QVERIFY(picturesShown());
        const QList<TilePicture *> pictures = Elements::findAll<TilePicture>(content());
        const auto decoded = std::count_if(pictures.begin(), pictures.end(), [](TilePicture *p) { return p->isDecoded(); });
        QVERIFY2(decoded <= tileBound(Kind::Movies), qPrintable(QStringLiteral("%1 pictures decoded").arg(decoded)));
        QVERIFY(grid()->liveTiles() <= tileBound(Kind::Movies));
    }

    // Pictures that arrive late (4 s), for tiles that have been scrolled away
    // meanwhile: nothing breaks, the picture is cached all the same, and the
    // tile made again for it shows it from the cache without a second fetch.
    void aPictureForATileLetGoDoesNoHarm()
    {
        m_service->setFault(QStringLiteral("image.php"), QStringLiteral("delay"), QStringLiteral("4000"));
        startOnWindow(QSize(432, 768));
        show(Kind::Movies, 400);
        QPointer<TileBox> first = grid()->tileAt(0);
        QVERIFY(first);
        const auto fetchesOf = [&](const QString &artwork) {
            return std::count_if(m_app->finishedRequests().begin(), m_app->finishedRequests().end(), [&](const QUrl &url) {
                return url.path().endsWith(QLatin1String("image.php")) && url.query(QUrl::FullyDecoded).contains(artwork);
            });
        };
        QCOMPARE(fetchesOf(artworkOf(0)), 0);
        // Far down at once: the finger moves the list by itself.
        for (int step = 0; step < 12; ++step) {
            ListScrolling::TestFrames frames(list());
            WindowInput::drag(window(), listWindow().center().toPoint() + QPoint(0, 200),
                              listWindow().center().toPoint() - QPoint(0, 200), [&] { frames.run(3); });
        }
        QVERIFY(atRest());
        QVERIFY(!grid()->tileAt(0));
        QTRY_VERIFY(!first);
        QTRY_COMPARE_WITH_TIMEOUT(fetchesOf(artworkOf(0)), 1, 20000);
        QVERIFY(QFileInfo::exists(m_app->dataDir() + QLatin1Char('/') + artworkOf(0)));

        m_service->clearFaults();
        QVERIFY(scrollUntil([&] { return content()->y() >= -1; }, Scroll::Wheel, true));
        QVERIFY(picturesShown());
        TileBox *again = grid()->tileAt(0);
        QVERIFY(again && again->thumb());
        QVERIFY(again->thumb()->fromCache());
        QCOMPARE(fetchesOf(artworkOf(0)), 1);
        QVERIFY(ScreenChecks::shareOf(window()->grabWindow(), ScreenChecks::onWindow(again->thumb()->picture()).toRect().adjusted(8, 8, -8, -8),
                                      QColor(0x1a1f26)) < 0.5);
    }

    // The first screen of a 400-tile list is the very frame of a 24-tile
    // list's, whose tiles are all made (as every tile used to be) and fill
    // the first screen, its page buttons below it.
    void firstScreenIsTheSameForAnyLength_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("432x768") << QSize(432, 768);
        QTest::newRow("360x640") << QSize(360, 640);
    }
    void firstScreenIsTheSameForAnyLength()
    {
        QFETCH(QSize, size);
        startOnWindow(size);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        show(Kind::Movies, 24);
        QCOMPARE(grid()->liveTiles(), 24);
        QVERIFY(!inWindow(pageButton("NEXT")));
        QVERIFY(atRest());
        QVERIFY(picturesShown());
        const QImage shortList = ScreenChecks::keptFrame(window(), QStringLiteral("grid-first-%1-24").arg(tag));
        show(Kind::Movies, 400);
        QVERIFY(grid()->liveTiles() < 400 / 4);
        QVERIFY(atRest());
        QVERIFY(picturesShown());
        const QImage longList = ScreenChecks::keptFrame(window(), QStringLiteral("grid-first-%1-400").arg(tag));
        QCOMPARE(longList, shortList);
    }
};

QTEST_MAIN(GridWindowTest)
#include "tst_grid_window.moc"
