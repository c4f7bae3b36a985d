#include "AppHarness.h"
#include "DevService.h"
#include "ScreenChecks.h"
#include "ListScrolling.h"
#include "WindowInput.h"

#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Screens.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "catalogue/MusicTileBox.h"
#include "catalogue/TilePicture.h"
#include "catalogue/WindowedGrid.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>
#include <cmath>

// Long music search results (the one music list that is not paged) on a
// phone window against the development service, scrolled with real wheel
// turns and drags: only the tiles near the list's window are made, so these
// tests check in the grabbed frames that every tile shows its own title,
// artist and picture when it comes into view, that the tile items stay
// bounded, and that the buttons of a tile made again play and offer its own
// video. The tab pages (a dozen tiles each) are made whole. NORVI_SCREENSHOT_DIR
// keeps frames.
class MusicWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevService> m_service;
    std::unique_ptr<AppHarness> m_app;

    using Scroll = ListScrolling::Scroll;
    static constexpr qreal rowHeight = 240;

    AppRoot &root() { return m_app->root(); }
    QQuickWindow *window() { return root().window(); }
    MusicCatalogue &music() { return root().catalogue().music(); }

    void startOnWindow(const QSize &size)
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(size));
        root().overlays().HideAlert();
    }

    // Result r is the service's music video r + 1 under a title of its own.
    static int idOf(int result) { return result + 1; }
    static QString titleOf(int result) { return QStringLiteral("Song %1").arg(result + 1); }
    static QString artistOf(int result) { return QStringLiteral("Artist %1").arg(result + 1); }
    QString videoOf(int result) const { return m_service->base() + QStringLiteral("media/music-%1.mp4").arg(result + 1); }

    ServiceAnswer searchAnswer(int count) const
    {
        QString body = QStringLiteral("<status>SUCCESS</status><recordCount>%1</recordCount><videos>").arg(count);
        for (int r = 0; r < count; ++r)
            body += QStringLiteral("<Tamvor><music_id>%1</music_id><music_title>%2</music_title>"
                                   "<music_artiste>%3</music_artiste><music_views>%4</music_views>"
                                   "<music_filename>tamvor-%1.jpg</music_filename><video_url>%5</video_url></Tamvor>")
                        .arg(QString::number(idOf(r)), titleOf(r), artistOf(r), QString::number(100 + r), videoOf(r));
        body += QStringLiteral("</videos>");
        auto answer = ServiceAnswer::parse(QStringLiteral("<response>%1</response>").arg(body).toUtf8());
        Q_ASSERT(answer);
        return *answer;
    }
    // The results of a search started on the music page.
    void showResults(int count)
    {
        root().screenState().setSearchNow(true);
        QSignalSpy shown(&music(), &MusicCatalogue::searchShown);
        music().onGetMusicVideosComplete(searchAnswer(count), true, false);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
    }

    ScrollUI *list() { return music().grid(); }
    QQuickItem *content() { return list()->container(); }
    WindowedGrid *grid() { return WindowedGrid::find(content()); }
    QRectF listWindow() { return ListScrolling::shownArea(window(), list()); }
    bool atRest() { return ListScrolling::atRest(list()); }
    bool atBottom() { return ListScrolling::atBottom(list()); }
    bool inWindow(QQuickItem *item) { return ListScrolling::inWindow(window(), list(), item); }
    QList<MusicTileBox *> liveTiles() { return ListScrolling::liveTiles<MusicTileBox>(list()); }
    int tileBound(int columns) { return ListScrolling::tileBound(list(), columns, rowHeight); }

    bool scrollUntil(const std::function<bool()> &done, Scroll how, bool back = false)
    {
        return ListScrolling::until(window(), list(), done, how, back);
    }
    bool picturesShown() { return ScreenChecks::picturesShown(window(), content()); }
    // The result a tile shows, from where it stands.
    int resultAt(MusicTileBox *tile)
    {
        for (int r = 0; r < grid()->slotCount(); ++r)
            if (grid()->slotPosition(r) == tile->position())
                return r;
        return -1;
    }

    // Every tile lying whole in the window, as the frame shows it: its own
    // result's id, title and artist, the title drawn and the picture drawn
    // over the tile's plain backdrop.
    void checkShownTiles(const QImage &frame, QSet<int> &seen)
    {
        for (MusicTileBox *tile : liveTiles()) {
            if (!inWindow(tile))
                continue;
            const int r = resultAt(tile);
            QVERIFY2(r >= 0, "a tile stands in no slot");
            QCOMPARE(tile->id, idOf(r));
            QCOMPARE(Elements::text(tile, QStringLiteral("Title")), titleOf(r));
            QCOMPARE(Elements::text(tile, QStringLiteral("music_artist")), artistOf(r));
            ListScrolling::checkTileDrawn(frame, tile, titleOf(r));
            if (QTest::currentTestFailed())
                return;
            seen.insert(r);
        }
    }

private slots:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>();
        QVERIFY(m_service->isRunning());
    }
    void cleanup() { m_app.reset(); }

    // Down the whole list and a few steps back up, every tile checked in the
    // frame as it lies in the window.
    void everyResultShowsWhenScrolledIn_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Scroll>("how");
        QTest::addColumn<int>("columns");
        QTest::newRow("300 results, wheel, 432x768") << 300 << QSize(432, 768) << Scroll::Wheel << 3;
        QTest::newRow("120 results, drag, 360x640") << 120 << QSize(360, 640) << Scroll::Drag << 3;
    }
    void everyResultShowsWhenScrolledIn()
    {
        QFETCH(int, count);
        QFETCH(QSize, size);
        QFETCH(Scroll, how);
        QFETCH(int, columns);
        startOnWindow(size);
        showResults(count);
        QVERIFY(grid());
        QCOMPARE(grid()->slotCount(), count);
        QCOMPARE(grid()->slotPosition(1).x() - grid()->slotPosition(0).x(), 215.0);
        QCOMPARE(grid()->slotPosition(columns).y(), rowHeight);
        QVERIFY(atRest());
        const int bound = tileBound(columns);
        QVERIFY2(bound < count / 2, "the window is too tall for this test");
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QString()).replace(QLatin1Char(','), QLatin1Char('-'));

        ListScrolling::Walked walked;
        ListScrolling::walkDownAndBack<MusicTileBox>(window(), list(), how, 0, 300, bound, QStringLiteral("music-") + name,
                                                     [&](const QImage &frame, QSet<int> &seen) { checkShownTiles(frame, seen); }, walked);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(walked.down.size(), count);
        QVERIFY(!walked.back.isEmpty());
    }

    // The play and download buttons of a tile far down the list, and of one
    // whose item was let go and made again, play and offer its own video.
    void aTileMadeAgainPlaysAndOffersItsOwnVideo()
    {
        startOnWindow(QSize(432, 768));
        showResults(300);
        QPointer<MusicTileBox> first = qobject_cast<MusicTileBox *>(grid()->tileAt(1));
        QVERIFY(first);
        QVERIFY(scrollUntil([&] { return -content()->y() > 20 * rowHeight; }, Scroll::Wheel));
        QTRY_VERIFY(!first);
        MusicTileBox *far = nullptr;
        for (MusicTileBox *tile : liveTiles())
            if (inWindow(tile) && (!far || tile->y() > far->y()))
                far = tile;
        QVERIFY(far);
        const int farResult = resultAt(far);
        QVERIFY(farResult > 60);

        QSignalSpy played(&root().catalogue(), &Catalogue::videoRequested);
        WindowInput::tap(window(), Elements::find(far, QStringLiteral("playMusicVideo")));
        QTRY_COMPARE_WITH_TIMEOUT(played.size(), 1, 10000);
        QCOMPARE(played.first().first().toString(), videoOf(farResult));
    }

    void aTileMadeAgainOffersItsOwnDownload()
    {
        startOnWindow(QSize(432, 768));
        showResults(300);
        QPointer<MusicTileBox> first = qobject_cast<MusicTileBox *>(grid()->tileAt(1));
        QVERIFY(first);
        QVERIFY(scrollUntil([&] { return -content()->y() > 20 * rowHeight; }, Scroll::Drag));
        QTRY_VERIFY(!first);
        QVERIFY(scrollUntil([&] { return content()->y() >= -1; }, Scroll::Wheel, true));
        QVERIFY(picturesShown());
        auto *again = qobject_cast<MusicTileBox *>(grid()->tileAt(1));
        QVERIFY(inWindow(again));
        const auto confirmations = [&] {
            return std::count_if(m_app->finishedRequests().begin(), m_app->finishedRequests().end(), [&](const QUrl &url) {
                return url.path().endsWith(QStringLiteral("tamvor/confirm_download/%1.xml").arg(idOf(1)));
            });
        };
        QCOMPARE(confirmations(), 0);
        WindowInput::tap(window(), Elements::find(again, QStringLiteral("DownLoadButton")));
        QTRY_COMPARE_WITH_TIMEOUT(confirmations(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PromptBoxNew), 15000);
        ScreenChecks::keptFrame(window(), QStringLiteral("music-download-offer"));
    }

    // The tabs on a phone held sideways (and upright, where they already
    // fitted, and turned while they show): the tab bar stands clear of the
    // list's window and of the search box, and each tab, chosen by a tap,
    // shows a whole first row of tiles, titles and all, in the list's
    // window; scrolled to its end by the finger the page's last tile and NEXT
    // lie whole in it together. The frames show them drawn there.
    void theTabsShowAWholeRowAndTheEndOnAnyPhone_data()
    {
        QTest::addColumn<QSize>("size");
        // The window the tabs were shown on before the phone turned to size.
        QTest::addColumn<QSize>("shownOn");
        for (const QSize size : {QSize(640, 360), QSize(768, 432), QSize(360, 640)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size << size;
        QTest::newRow("turned to 640x360") << QSize(640, 360) << QSize(360, 640);
        QTest::newRow("turned to 360x640") << QSize(360, 640) << QSize(640, 360);
    }
    void theTabsShowAWholeRowAndTheEndOnAnyPhone()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, shownOn);
        startOnWindow(shownOn);
        QSignalSpy shown(&music(), &MusicCatalogue::tabsShown);
        root().navigation().DoNavigateTo(QStringLiteral("music"));
        QVERIFY(shown.wait(15000));
        if (window()->size() != size) {
            window()->resize(size);
            QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, 768 * size.height() / size.width(), 10000);
        }
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QRectF shownArea(QPointF(0, 0), window()->size());
        const auto room = [&] { return ListScrolling::windowRoom(window(), list()); };
        const auto wholeTile = [](MusicTileBox *tile) { return ListScrolling::withTitle(tile); };
        QQuickItem *screen = root().element(Screens::label(Screen::Thumbs));
        QQuickItem *bar = Elements::find(screen, QStringLiteral("TamvorTab"));
        QVERIFY(bar && bar->isVisible());
        const QRectF barArea = ScreenChecks::onWindow(bar);
        QVERIFY2(!barArea.intersects(room()), qPrintable(tag + ": the tab bar stands over the list"));
        QVERIFY2(!barArea.intersects(ScreenChecks::onWindow(Elements::find(screen, QStringLiteral("norviSearch")))),
                 qPrintable(tag + ": the tab bar stands over the search box"));
        QVERIFY2(shownArea.adjusted(-1, -1, 1, 1).contains(barArea), qPrintable(tag + ": the tab bar is not whole in the window"));

        for (int position = 0; position < 3; ++position) {
            QQuickItem *button = Elements::find(bar, QString::fromLatin1(MusicCatalogue::tabs()[position].button));
            if (position > 0)
                WindowInput::tap(window(), button);
            QTRY_VERIFY(music().page(position) && music().page(position)->isVisible());
            QVERIFY(!button->isEnabled());
            QVERIFY(atRest());
            MusicPage *page = music().page(position);
            QVERIFY(ScreenChecks::picturesShown(window(), page));
            const QString name = tag + QLatin1Char('-') + QString::number(position + 1);
            const QImage top = ScreenChecks::keptFrame(window(), QStringLiteral("music-tab-top-") + name);
            const QList<MusicTileBox *> tiles = Elements::findAll<MusicTileBox>(page);
            QCOMPARE(tiles.size(), music().pageSize());
            int firstRow = 0;
            for (MusicTileBox *tile : tiles) {
                if (tile->y() != 0)
                    continue;
                ++firstRow;
                QVERIFY2(room().contains(wholeTile(tile)),
                         qPrintable(QStringLiteral("%1: %2 lies at %3..%4, %5..%6, the list's window %7..%8, %9..%10").arg(name, tile->title)
                                        .arg(wholeTile(tile).left()).arg(wholeTile(tile).right()).arg(wholeTile(tile).top()).arg(wholeTile(tile).bottom())
                                        .arg(room().left()).arg(room().right()).arg(room().top()).arg(room().bottom())));
                ListScrolling::checkTileDrawn(top, tile, tile->title);
            }
            QVERIFY(firstRow >= 1);

            QVERIFY(scrollUntil([&] { return atBottom(); }, Scroll::Drag));
            QVERIFY(ScreenChecks::picturesShown(window(), page));
            const QImage end = ScreenChecks::keptFrame(window(), QStringLiteral("music-tab-end-") + name);
            ListScrolling::checkNextShown(end, window(), list(), Elements::find(page, QStringLiteral("NEXT")), name);
            if (QTest::currentTestFailed())
                return;
            MusicTileBox *last = tiles.last();
            QVERIFY2(room().contains(wholeTile(last)), qPrintable(name + ": the page's last tile is cut at its end"));
            ListScrolling::checkTileDrawn(end, last, last->title);
            // Back up, so that the next tab's button is tapped on a list at rest.
            QVERIFY(scrollUntil([&] { return content()->y() >= -1; }, Scroll::Wheel, true));
        }
    }

    // Search results on a phone held sideways (and turned there while they
    // show) stand beside the header's column, clear of the title and the
    // search box: the first result lies whole in the list's window, and at
    // the list's end, reached by the finger, the last one does; the frames
    // show them drawn.
    void searchResultsStandBesideTheHeaderHeldSideways_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shownOn");
        QTest::newRow("640x360") << QSize(640, 360) << QSize(640, 360);
        QTest::newRow("768x432") << QSize(768, 432) << QSize(768, 432);
        QTest::newRow("turned to 640x360") << QSize(640, 360) << QSize(360, 640);
    }
    void searchResultsStandBesideTheHeaderHeldSideways()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, shownOn);
        constexpr int count = 12;
        startOnWindow(shownOn);
        showResults(count);
        if (window()->size() != size) {
            window()->resize(size);
            QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, 768 * size.height() / size.width(), 10000);
        }
        QVERIFY(atRest());
        QVERIFY(picturesShown());
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QRectF room = ListScrolling::windowRoom(window(), list());
        QQuickItem *screen = root().element(Screens::label(Screen::Thumbs));
        for (const char *name : {"Title", "Caption", "norviSearch"})
            QVERIFY2(!ScreenChecks::onWindow(Elements::find(screen, QString::fromLatin1(name))).intersects(room),
                     qPrintable(QStringLiteral("%1: %2 stands over the results").arg(tag, QLatin1String(name))));
        const QImage top = ScreenChecks::keptFrame(window(), QStringLiteral("music-results-top-") + tag);
        auto *first = qobject_cast<MusicTileBox *>(grid()->tileAt(0));
        QVERIFY(first);
        QVERIFY2(room.contains(ListScrolling::withTitle(first)), qPrintable(tag + ": the first result is not whole in the list's window"));
        ListScrolling::checkTileDrawn(top, first, titleOf(0));

        QVERIFY(scrollUntil([&] { return atBottom(); }, Scroll::Drag));
        QVERIFY(picturesShown());
        const QImage end = ScreenChecks::keptFrame(window(), QStringLiteral("music-results-end-") + tag);
        auto *last = qobject_cast<MusicTileBox *>(grid()->tileAt(count - 1));
        QVERIFY(last);
        QVERIFY2(room.contains(ListScrolling::withTitle(last)), qPrintable(tag + ": the last result is not whole at the list's end"));
        ListScrolling::checkTileDrawn(end, last, titleOf(count - 1));
    }

    // A tab page is a dozen tiles, all made: the first pages of the three
    // tabs show their tiles with their pictures at once.
    void tabPagesAreMadeWhole()
    {
        startOnWindow(QSize(432, 768));
        QSignalSpy shown(&music(), &MusicCatalogue::tabsShown);
        root().navigation().DoNavigateTo(QStringLiteral("music"));
        QVERIFY(shown.wait(15000));
        MusicPage *hot = music().page(0);
        QVERIFY(hot && hot->isVisible());
        QCOMPARE(Elements::findAll<MusicTileBox>(hot).size(), music().pageSize());
        QVERIFY(ScreenChecks::picturesShown(window(), hot));
        ScreenChecks::keptFrame(window(), QStringLiteral("music-tab-hot"));
    }
};

QTEST_MAIN(MusicWindowTest)
#include "tst_music_window.moc"
