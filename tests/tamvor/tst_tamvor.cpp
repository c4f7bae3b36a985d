/*
 * Drives the app through its music section and checks what reaches the screen, the database file
 * and the key-value store. Some tests hand a made-up XML answer straight to MusicCatalogue; others
 * navigate as a user would, against the development service, a recording server or a dead address.
 * The helpers share the harness m_app, so startApp() or launch() has to run before those that look
 * at the app. Helpers that wait for a signal set up their spy before they act. The date rule tests
 * need no app, as they call MusicCatalogue's static functions.
 */
#include "ServiceSuite.h"
#include "RecordingServer.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/StoreKeys.h"
#include "core/TapButton.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TamvorTabs.h"
#include "catalogue/MusicTileBox.h"
#include "catalogue/WindowedGrid.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QNetworkReply>
#include <QQuickWindow>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A catalogue answer with the given number of videos per list; ids run on
// from 1 across the lists, as the service numbers them.
QByteArray catalogueAnswer(int hot, int fresh, int general, const QString &extra = {})
{
    // The markup is put together as text, so the values are inserted unescaped. A caller's extra
    // must already be well-formed XML, because it lands inside the response element after the
    // three lists.
    QString xml = QStringLiteral("<response><status>SUCCESS</status><caption>Tamvor</caption>");
    int id = 1;
    // The id is not reset between lists: catalogueAnswer(25, 0, 9) gives hotBox 1 to 25 and
    // general 26 to 34, with no inBox element at all. Several tests use this to tell from an id
    // which list a row came from.
    for (const auto &[list, count] : {std::pair{"hotBox", hot}, std::pair{"inBox", fresh}, std::pair{"general", general}}) {
        for (int n = 0; n < count; ++n, ++id)
            xml += QStringLiteral("<%1><Tamvor><music_id>%2</music_id><music_title>Song %2</music_title>"
                                  "<music_artiste>Artist %2</music_artiste><music_views>%3</music_views>"
                                  "<music_filename>tamvor-%2.jpg</music_filename>"
                                  "<video_url>http://127.0.0.1:9/%2.mp4</video_url></Tamvor></%1>")
                       .arg(QLatin1String(list)).arg(id).arg(100 + id);
    }
    return (xml + extra + QStringLiteral("</response>")).toUtf8();
}

// Turns a body into the answer object that the network layer would otherwise deliver, which lets
// tests call MusicCatalogue without a request. The body must be parseable: the assertion stops a
// debug build before the empty result is dereferenced.
ServiceAnswer parsed(const QByteArray &body)
{
    const auto answer = ServiceAnswer::parse(body);
    Q_ASSERT(answer);
    return *answer;
}

// Reads the ids from the page's direct visual children, in child order, so a comparison with
// range() checks the order of the tiles as well as their number. Page buttons are passed over by
// the cast. A null page gives an empty list, the same as a page without tiles.
QList<int> tileIds(QQuickItem *page)
{
    QList<int> ids;
    if (page)
        for (QQuickItem *child : page->childItems())
            if (auto *tile = qobject_cast<MusicTileBox *>(child))
                ids.append(tile->id);
    return ids;
}

// Both ends are included: range(13, 24) is the twelve ids of a second Android page. A last below
// first gives an empty list.
QList<int> range(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids.append(id);
    return ids;
}

}

// The music section: the daily catalogue cache, its three tabs with local
// paging, and the search, against the development service and a real
// database file.
class TamvorTest : public ServiceSuite
{
    Q_OBJECT

    AppRoot &startApp(const QString &platform = QStringLiteral("Android"), const QString &base = {})
    {
        // An empty base means the development service. Assigning a new harness destroys the one
        // before it, so references taken from an earlier start must not be used after this.
        m_app = std::make_unique<AppHarness>(base.isEmpty() ? m_service->base() : base, platform);
        return launch();
    }
    // Starts the app on its storage directory (again, after a stop).
    AppRoot &launch()
    {
        // Returns only once the home screen has been waited for, so a test's first navigation does
        // not run into the start sequence. It needs an existing m_app, and calling it after
        // m_app->stop() is how a test relaunches on the same stored data.
        AppRoot &root = m_app->start();
        m_app->waitForHome();
        return root;
    }
    // A tall window, so that every button of a page is on the display.
    void showTall(AppRoot &root, QSize size = QSize(768, 2400))
    {
        // A failed check in a helper such as this one returns from the helper only; the calling
        // test carries on with the failure already recorded.
        root.window()->resize(size);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
    }
    // Looked up through m_app on each call rather than kept, so it follows the app across a stop
    // and a relaunch.
    MusicCatalogue &music() { return m_app->root().catalogue().music(); }
    bool enterMusic()
    {
        // The spy has to exist before the navigation. If the pages are shown from the cache during
        // the call itself, the signal is already counted and wait() would sit out its 15 seconds
        // for a second one; the isEmpty() test covers that case.
        QSignalSpy shown(&music(), &MusicCatalogue::tabsShown);
        m_app->root().navigation().DoNavigateTo(QStringLiteral("music"));
        return !shown.isEmpty() || shown.wait(15000);
    }
    QString caption()
    {
        return Elements::text(Elements::find(thumbsArea(), QStringLiteral("Header")), QStringLiteral("Caption"));
    }
    QQuickItem *thumbsArea()
    {
        return Elements::find(m_app->root().element(QStringLiteral("Thumbs")), QStringLiteral("Container"));
    }
    TamvorTabs *tabBar() { return Elements::find<TamvorTabs>(thumbsArea(), QStringLiteral("TamvorTab")); }
    // Compares the end of the URL path only, so the same text matches whatever base address the
    // app was started with. The query part of a URL plays no role.
    int requestsTo(const QString &path) const
    {
        const QList<QUrl> &requests = m_app->finishedRequests();
        return int(std::count_if(requests.begin(), requests.end(), [&](const QUrl &url) { return url.path().endsWith(path); }));
    }
    // A press and release at the centre of item, through the window.
    void click(QQuickItem *item)
    {
        // The event is sent to a point in the window, not to the item, so whatever lies on top
        // there receives it, just as with a real tap. That is why the item must be visible and its
        // centre inside the window; the message names the item and the point when it is not.
        QVERIFY(item && item->isVisible());
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QQuickWindow *window = m_app->root().window();
        QVERIFY2(centre.x() > 0 && centre.x() < window->width() && centre.y() > 0 && centre.y() < window->height(),
                 qPrintable(QStringLiteral("%1 at %2,%3").arg(item->objectName()).arg(centre.x()).arg(centre.y())));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
    }
    void clickPageButton(int position, const char *name)
    {
        // Like enterMusic(), listens before it acts, since the page may change while the click is
        // still being delivered. The button is looked up by name on every call, so no pointer to
        // it has to survive a page change.
        QSignalSpy changed(&music(), &MusicCatalogue::pageChanged);
        click(Elements::find(music().page(position), QString::fromLatin1(name)));
        QVERIFY(!changed.isEmpty() || changed.wait(5000));
    }
    // Whether every tile of page that lies in the frame shows its picture:
    // many colours in its still.
    bool stillsDrawn(const QImage &frame, MusicPage *page)
    {
        if (frame.isNull() || !page)
            return false;
        // The frame is measured in device pixels and the scene in window units. On a display with
        // a ratio of 2, a still that starts at scene y 100 is sampled from row 200 of the frame.
        const qreal ratio = frame.width() / qreal(m_app->root().window()->width());
        int seen = 0;
        for (MusicTileBox *tile : page->findChildren<MusicTileBox *>()) {
            const QRectF still = tile->mapRectToScene(QRectF(0, 0, 210, 140));
            // A still that runs past the lower edge of the frame cannot be judged, so it is
            // skipted rather than counted as undrawn. At least one must have been judged, or the
            // result is false.
            if (still.bottom() * ratio > frame.height())
                continue;
            // Samples every third pixel both ways. A placeholder or plain background yields few
            // distinct colours, while a picture yields many; 40 or fewer counts as not drawn yet,
            // and the caller is expected to poll again.
            QSet<QRgb> colours;
            for (int y = int(still.top() * ratio); y < int(still.bottom() * ratio); y += 3)
                for (int x = int(still.left() * ratio); x < int(still.right() * ratio); x += 3)
                    colours.insert(frame.pixel(x, y));
            if (colours.size() <= 40)
                return false;
            ++seen;
        }
        return seen > 0;
    }
    // A second connection on the app's database file.
    QSqlDatabase openFile(const QString &connection)
    {
        // Each connection needs a name of its own, which the caller later passes to
        // removeDatabase(). The returned handle and all queries on it must be gone by then, as Qt
        // otherwise warns that the connection is still in use; this is why callers keep them in an
        // inner block.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_app->root().downloads().database().filePath());
        db.open();
        return db;
    }

private slots:
    void dueRule_data()
    {
        // The stamp is day-month-year with the month counted from 0, so "31-0-2026" is 31 January
        // and "5-2-2026" is 5 March. The rows pin down that the rule is not simply "today is
        // later": one day back in the same month is not due, yet 20 March against a stamp of 5
        // April is. A missing or unreadable stamp is due, which leads to a fresh fetch.
        QTest::addColumn<QString>("lastUpdate");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("due");
        QTest::newRow("31st, then the 1st of the next month") << "31-0-2026" << QDate(2026, 2, 1) << true;
        QTest::newRow("the same day") << "5-2-2026" << QDate(2026, 3, 5) << false;
        QTest::newRow("the next day") << "5-2-2026" << QDate(2026, 3, 6) << true;
        QTest::newRow("clock set back a day") << "5-2-2026" << QDate(2026, 3, 4) << false;
        QTest::newRow("clock set back a month, later day") << "5-3-2026" << QDate(2026, 3, 20) << true;
        QTest::newRow("year change") << "31-11-2026" << QDate(2027, 1, 1) << true;
        QTest::newRow("no stamp") << "" << QDate(2026, 3, 5) << true;
        QTest::newRow("unreadable stamp") << "5-March-2026" << QDate(2026, 3, 5) << true;
    }
    void dueRule()
    {
        QFETCH(QString, lastUpdate);
        QFETCH(QDate, today);
        QFETCH(bool, due);
        QCOMPARE(MusicCatalogue::checkTamvorLastUpdate(lastUpdate, today), due);
    }

    void dayStampHasNoLeadingZerosAndCountsMonthsFromZero()
    {
        // The text must keep this form, because checkTamvorLastUpdate() takes stamps written the
        // same way: March is 2 and December is 11, while day and year are left as they are.
        QCOMPARE(MusicCatalogue::lastUpdateText(QDate(2026, 3, 5)), QStringLiteral("5-2-2026"));
        QCOMPARE(MusicCatalogue::lastUpdateText(QDate(2027, 12, 31)), QStringLiteral("31-11-2027"));
    }

    void totals_data()
    {
        // Totals round up, and both layouts are stored whatever the platform. 25 videos make 3
        // pages of 12 or 9 and 4 pages of 8; 9 videos make 1 page of 12 or 9 and 2 of 8; an empty
        // list makes 0, not 1.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QStringList>("mobile");
        QTest::addColumn<QStringList>("desktop");
        // 25 hot videos, no new list at all, 9 general ones.
        QTest::newRow("Android") << "Android" << QStringList{"3", "0", "1"} << QStringList{"4", "0", "2"};
        QTest::newRow("iOS") << "iOS" << QStringList{"3", "0", "1"} << QStringList{"4", "0", "2"};
        QTest::newRow("Desktop") << "Desktop" << QStringList{"3", "0", "1"} << QStringList{"4", "0", "2"};
    }
    void totals()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, mobile);
        QFETCH(QStringList, desktop);
        AppRoot &root = startApp(platform);
        // Fills the cache directly with a fixed date, so the stamp checked below does not depend
        // on the day the test runs.
        QVERIFY(music().addMusicVideoToTable(parsed(catalogueAnswer(25, 0, 9)), QDate(2026, 3, 5)));

        // Read back from the files themselves.
        LocalStore store(m_app->dataDir() + QStringLiteral("/norvi.store"));
        // This is a second store object on the same file, so the values compared are those that
        // were written to disk and not what the running app holds in memory.
        store.reload();
        for (int t = 0; t < 3; ++t) {
            QCOMPARE(store.text(*MusicCatalogue::tabs()[t].mobileTotal), mobile[t]);
            QCOMPARE(store.text(*MusicCatalogue::tabs()[t].desktopTotal), desktop[t]);
        }
        QCOMPARE(store.text(StoreKey::lastUpdate), QStringLiteral("5-2-2026"));
        {
            // The rows must come back numbered from 1 without a gap, with music_id equal to the
            // row id, because catalogueAnswer() numbers its videos in the same order. Ids up to 25
            // are hot and the rest general.
            QSqlDatabase db = openFile(QStringLiteral("totals"));
            QSqlQuery rows(QStringLiteral("SELECT id, music_id, category, type FROM tamvorcontent ORDER BY id"), db);
            int expected = 1;
            while (rows.next()) {
                QCOMPARE(rows.value(0).toInt(), expected);
                QCOMPARE(rows.value(1).toString(), QString::number(expected));
                QCOMPARE(rows.value(2).toString(), expected <= 25 ? QStringLiteral("hotBox") : QStringLiteral("general"));
                QCOMPARE(rows.value(3).toInt(), 2);
                ++expected;
            }
            // The counter ends one past the last row: 25 + 9 rows leave it at 35. Without this
            // check an empty table would pass, since the loop body would never run.
            QCOMPARE(expected, 35);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("totals"));

        // The pages follow: 12, 9 or 8 per page, the last one without NEXT.
        root.overlays().GetBusy(QStringLiteral("Loading Tamvor"));
        // Builds the pages from the cache just written; no request is involved. The page size and
        // the total in the caption must belong to the same layout, so the Desktop row expects 8
        // tiles and "Page 1 of 4".
        music().LoadTamvorPage();
        const int size = music().pageSize();
        QCOMPARE(size, platform == QLatin1String("Desktop") ? 8 : platform == QLatin1String("iOS") ? 9 : 12);
        QCOMPARE(tileIds(music().page(0)), range(1, size));
        const QString total = platform == QLatin1String("Desktop") ? desktop[0] : mobile[0];
        QCOMPARE(caption(), QStringLiteral("Page 1 of ") + total);
    }

    void badAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QList<int>>("rows");      // per list
        QTest::addColumn<QList<int>>("totals");    // Android page totals per list
        // Odd but parseable answers must still leave a usable section. Absent and empty lists
        // count the same, a video whose id is not a number keeps its row, and repeated ids are
        // stored once per appearance, within a list as well as across lists.
        QTest::newRow("no lists") << QByteArray("<r><status>SUCCESS</status></r>") << QList<int>{0, 0, 0}
                                  << QList<int>{0, 0, 0};
        QTest::newRow("empty lists") << QByteArray("<r><status>SUCCESS</status><hotBox/><inBox></inBox><general/></r>")
                                     << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
        QTest::newRow("words for ids and views")
            << QByteArray("<r><status>SUCCESS</status><hotBox><Tamvor><music_id>abc</music_id><music_views>many</music_views>"
                          "<music_title>T</music_title></Tamvor></hotBox></r>")
            << QList<int>{1, 0, 0} << QList<int>{1, 0, 0};
        QTest::newRow("duplicate ids")
            << QByteArray("<r><status>SUCCESS</status><hotBox><Tamvor><music_id>7</music_id></Tamvor></hotBox>"
                          "<hotBox><Tamvor><music_id>7</music_id></Tamvor></hotBox>"
                          "<inBox><Tamvor><music_id>7</music_id></Tamvor></inBox></r>")
            << QList<int>{2, 1, 0} << QList<int>{1, 1, 0};
        // Checks rounding on large lists: 3000 / 12 is exactly 250 pages, while 2500 / 12 is 208
        // full pages and one of 4 videos, hence 209. The single new video still makes a page.
        QTest::newRow("thousands") << catalogueAnswer(3000, 1, 2500) << QList<int>{3000, 1, 2500}
                                   << QList<int>{250, 1, 209};
    }
    void badAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, totals);
        AppRoot &root = startApp();
        showTall(root);
        // Calls the completion handler itself, so storing, building the pages and switching to the
        // Thumbs screen are all covered without a server.
        music().onGetMusicVideosComplete(parsed(answer), false, false);
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        for (int t = 0; t < 3; ++t) {
            const MusicCatalogue::Tab &tab = MusicCatalogue::tabs()[t];
            QCOMPARE(root.store().text(*tab.mobileTotal), QString::number(totals[t]));
            const auto stored = root.downloads().database().getTamvorVideo(100000, true, QString::fromLatin1(tab.category),
                                                                           true, 0);
            QCOMPARE(int(stored.size()), rows[t]);
            // A page item exists for each tab even when its list is empty; only its tiles are
            // missing. A full list shows no more than the first 12.
            QVERIFY(music().page(t));
            QCOMPARE(int(tileIds(music().page(t)).size()), std::min(rows[t], 12));
        }
        // An empty tab: "Page 1 of 0" and no page buttons.
        for (int t = 0; t < 3; ++t) {
            if (totals[t] != 0)
                continue;
            // An empty tab can still be opened. With a total of 0 the page buttons are not created
            // at all, so find() returns null; layouts() shows the other case, where a total of 1
            // creates both buttons but keeps them hidden.
            click(tabBar()->findChild<QQuickItem *>(QString::fromLatin1(MusicCatalogue::tabs()[t].button)));
            QCOMPARE(caption(), QStringLiteral("Page 1 of 0"));
            QVERIFY(!Elements::find(music().page(t), QStringLiteral("NEXT")));
            QVERIFY(!Elements::find(music().page(t), QStringLiteral("PREV")));
        }
    }

    void failedRebuildKeepsThePreviousCache()
    {
        AppRoot &root = startApp();
        // The first fill leaves 25 hot rows, a total of 3 pages and the stamp of 5 March. The
        // second answer has 2 hot videos and the next day's date, so any part of it that got
        // through would show in the checks at the end.
        QVERIFY(music().addMusicVideoToTable(parsed(catalogueAnswer(25, 3, 9)), QDate(2026, 3, 5)));
        {
            // Another writer holds the file: the rebuild cannot take it.
            QSqlDatabase other = openFile(QStringLiteral("writer"));
            // An exclusive transaction in SQLite keeps other connections from writing until it
            // ends. The query and its connection live in this block so that both are destroyed
            // before removeDatabase() below.
            QSqlQuery lock(other);
            QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));
            QVERIFY(!music().addMusicVideoToTable(parsed(catalogueAnswer(2, 2, 2)), QDate(2026, 3, 6)));
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writer"));
        // Rows sit in the database, while totals and stamp sit in the store, and the two must
        // change together. A new stamp over old rows would make the cache look current and keep
        // the next visit from fetching; a new total would page over the wrong number of rows.
        QCOMPARE(root.downloads().database().getTamvorVideo(100, true, QStringLiteral("hotBox"), true, 0).size(), 25);
        QCOMPARE(root.store().text(StoreKey::hotBoxMobilePageTotal), QStringLiteral("3"));
        QCOMPARE(root.store().text(StoreKey::lastUpdate), QStringLiteral("5-2-2026"));
    }

    // NEXT to the last page of the hot tab and PREV back, with real taps:
    // every page shows the same rows in the same order both ways.
    void nextToTheLastPageAndPrevBack()
    {
        AppRoot &root = startApp();
        showTall(root);
        QVERIFY(enterMusic());
        QCOMPARE(requestsTo(QStringLiteral("tamvor/index.xml")), 1);
        QCOMPARE(caption(), QStringLiteral("Page 1 of 11"));
        QCOMPARE(root.catalogue().music().activeCategory(), QStringLiteral("hotBox"));
        // Keeps the ids of each page on the way forward, page p at index p - 1, as the reference
        // for the way back.
        QList<QList<int>> pages{tileIds(music().page(0))};
        QCOMPARE(pages.first(), range(1, 12));
        QVERIFY(!Elements::isVisible(music().page(0), QStringLiteral("PREV")));

        for (int page = 2; page <= 11; ++page) {
            clickPageButton(0, "NEXT");
            QCOMPARE(root.catalogue().music().tabPosition(MusicCatalogue::tabs()[0]).currentPage, page);
            QCOMPARE(caption(), QStringLiteral("Page %1 of 11").arg(page));
            pages.append(tileIds(music().page(0)));
            // Page 2 is ids 13 to 24. Page 11 would be 121 to 132 but stops at 125, the last hot
            // video, so the shorter final page is checked too.
            QCOMPARE(pages.last(), range(page * 12 - 11, std::min(page * 12, 125)));
            // The paging position must follow the last tile really shown, which on the final page
            // is 125 and not a multiple of 12.
            QCOMPARE(root.catalogue().music().tabPosition(MusicCatalogue::tabs()[0]).lastIndex, pages.last().last());
        }
        QVERIFY(!Elements::isVisible(music().page(0), QStringLiteral("NEXT")));
        QVERIFY(Elements::isVisible(music().page(0), QStringLiteral("PREV")));
        // The pages keep their places in the grid: hot, new, general.
        const QList<QQuickItem *> places = root.catalogue().grid(Screen::Thumbs)->container()->childItems();
        QCOMPARE(places, (QList<QQuickItem *>{music().page(0), music().page(1), music().page(2)}));
        QCOMPARE(music().page(0)->objectName(), QStringLiteral("PlayList"));
        QCOMPARE(music().page(1)->objectName(), QStringLiteral("InBox"));

        // Starts at 10 because the loop above ended on page 11. Going back after the short last
        // page must give full pages with the same limits as before, not ones shifted by the 5
        // tiles of page 11.
        for (int page = 10; page >= 1; --page) {
            clickPageButton(0, "PREV");
            QCOMPARE(root.catalogue().music().tabPosition(MusicCatalogue::tabs()[0]).currentPage, page);
            QCOMPARE(caption(), QStringLiteral("Page %1 of 11").arg(page));
            QCOMPARE(tileIds(music().page(0)), pages[page - 1]);
        }
        QVERIFY(!Elements::isVisible(music().page(0), QStringLiteral("PREV")));
        QVERIFY(Elements::isVisible(music().page(0), QStringLiteral("NEXT")));
        QVERIFY(!root.overlays().isShown(Box::Busy));
    }

    // In a phone-sized window the page buttons lie below the fold: a drag on
    // the tiles brings NEXT into the grid's window, where a tap pages on.
    void dragToNextOnAPhone()
    {
        AppRoot &root = startApp();
        root.window()->resize(432, 560);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        QVERIFY(enterMusic());
        ScrollUI *list = root.catalogue().grid(Screen::Thumbs);
        QQuickItem *next = Elements::find(music().page(0), QStringLiteral("NEXT"));
        const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        // The part of the list that can be seen: its own rectangle cut to the window. NEXT counts
        // as in view only when it lies wholly inside, which also makes its centre a valid point
        // for click().
        const QRectF window = sceneRect(list).intersected(QRectF(QPointF(0, 0), root.window()->size()));
        const auto inView = [&] { return window.contains(sceneRect(next)); };
        QVERIFY(!inView());

        // The fifth tile is in the second row, which leaves room for the finger to travel upwards.
        // Ten moves of 30 units each end 300 above the start, where the release happens; small
        // steps read as a drag rather than a single jump.
        const QPoint from = sceneRect(music().page(0)->findChildren<MusicTileBox *>().at(4)).center().toPoint();
        QTest::mousePress(root.window(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(root.window(), from - QPoint(0, 30 * step));
        QTest::mouseRelease(root.window(), Qt::LeftButton, {}, from - QPoint(0, 300));
        // After the release the content may go on gliding. Tapping before it has come to rest
        // could miss the button, so both conditions must hold at once.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(list->obj()->velocity()) < 0.01 && inView(), 10000);
        // The content stops at its end: NEXT is the last thing in the window.
        QVERIFY(sceneRect(next).bottom() <= window.bottom());
        clickPageButton(0, "NEXT");
        QCOMPARE(tileIds(music().page(0)), range(13, 24));
        // The new page starts at its top (the scroller may still be settling
        // by a fraction of a unit).
        QVERIFY(std::abs(list->container()->y()) < 1);
    }

    // Each tab keeps its page: the cache is emptied behind the app's back
    // and the tabs still show what they showed.
    void tabsKeepTheirPagesWithoutReadingTheCache()
    {
        // The hot tab is moved to page 2 first, so that a tab falling back to page 1 would be
        // noticed on the return at the end.
        AppRoot &root = startApp();
        showTall(root);
        QVERIFY(enterMusic());
        clickPageButton(0, "NEXT");
        const QList<int> hotPage2 = tileIds(music().page(0));
        const QList<int> freshPage1 = tileIds(music().page(1));
        // The service's hot list ends at id 125, so the new list's first page begins at 126. The
        // hidden tab is already filled at this point, before it has been opened.
        QCOMPARE(freshPage1, range(126, 137));
        {
            QSqlDatabase other = openFile(QStringLiteral("eraser"));
            QSqlQuery erase(other);
            QVERIFY(erase.exec(QStringLiteral("DELETE FROM tamvorcontent")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("eraser"));

        TamvorTabs *tabs = tabBar();
        // With the table now empty, any tab that read its rows again would come up without tiles.
        // Matching ids therefore show that switching only changes which page is visible.
        click(tabs->findChild<QQuickItem *>(QStringLiteral("inbox")));
        QCOMPARE(root.catalogue().music().activeCategory(), QStringLiteral("inBox"));
        QCOMPARE(caption(), QStringLiteral("Page 1 of 9"));
        QCOMPARE(Elements::text(tabs, QStringLiteral("tabCaption")), QStringLiteral(" >>> Strictly Fresh <<<"));
        QCOMPARE(tabs->findChild<QQuickItem *>(QStringLiteral("positionBar"))->state(), QStringLiteral("2"));
        // The button of the open tab is disabled and the others are enabled, so the open tab
        // cannot be chosen a second time.
        QVERIFY(!tabs->findChild<QQuickItem *>(QStringLiteral("inbox"))->isEnabled());
        QVERIFY(tabs->findChild<QQuickItem *>(QStringLiteral("hotbox"))->isEnabled());
        QVERIFY(music().page(1)->isVisible());
        QVERIFY(!music().page(0)->isVisible() && !music().page(2)->isVisible());
        QCOMPARE(tileIds(music().page(1)), freshPage1);

        click(tabs->findChild<QQuickItem *>(QStringLiteral("playlist")));
        QCOMPARE(caption(), QStringLiteral("Page 1 of 24"));
        QCOMPARE(Elements::text(tabs, QStringLiteral("tabCaption")), QStringLiteral(" >>> For YOU From US <<<"));

        click(tabs->findChild<QQuickItem *>(QStringLiteral("hotbox")));
        QCOMPARE(root.catalogue().music().activeCategory(), QStringLiteral("hotBox"));
        QCOMPARE(caption(), QStringLiteral("Page 2 of 11"));
        QCOMPARE(Elements::text(tabs, QStringLiteral("tabCaption")), QStringLiteral(" >>> Trending Music Videos"));
        QCOMPARE(tileIds(music().page(0)), hotPage2);
        QVERIFY(music().page(0)->isVisible());
    }

    void secondVisitTheSameDayReadsTheCache()
    {
        AppRoot &root = startApp();
        QVERIFY(enterMusic());
        QCOMPARE(requestsTo(QStringLiteral("tamvor/index.xml")), 1);
        QCOMPARE(root.store().text(StoreKey::lastUpdate), MusicCatalogue::lastUpdateText(QDate::currentDate()));

        // Leaves the section by way of another list, so the return has to set the music pages up
        // again instead of finding them still on screen.
        QSignalSpy listed(&root.catalogue(), &Catalogue::listShown);
        root.navigation().DoNavigateTo(QStringLiteral("movies"));
        QVERIFY(listed.wait(10000));
        // Outside the music section the tab bar is not removed but moved above the top edge. That
        // is why its position is tested here and its return to y 78 further down.
        QVERIFY(tabBar()->y() < 0);
        QVERIFY(enterMusic());
        QCOMPARE(requestsTo(QStringLiteral("tamvor/index.xml")), 1);
        QCOMPARE(tileIds(music().page(0)), range(1, 12));
        QCOMPARE(tabBar()->y(), 78.0);

        // A relaunch the same day keeps the cache too.
        m_app->stop();
        // The harness keeps its storage directory across stop() and launch(), while the request
        // list starts again. The expected count is therefore 0 and not 1: the stamp and the rows
        // on disk were enough.
        launch();
        QVERIFY(enterMusic());
        QCOMPARE(requestsTo(QStringLiteral("tamvor/index.xml")), 0);
        QCOMPARE(caption(), QStringLiteral("Page 1 of 11"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("some");
        QTest::newRow("nothing found") << "zzzz-nothing" << false;
        QTest::newRow("an artiste") << "Kaya" << true;
    }
    void search()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, some);
        AppRoot &root = startApp();
        QVERIFY(enterMusic());
        SearchBox *box = root.catalogue().searchBox();
        QVERIFY(box && box->isVisible());

        QSignalSpy found(&music(), &MusicCatalogue::searchShown);
        // Both fields are read by startSearch(), so they have to be set before the call.
        // returnedPage is what sends the search to the music service instead of another section.
        root.catalogue().returnedPage = QStringLiteral("music");
        root.catalogue().searchkeyword = keyword;
        root.catalogue().startSearch();
        QVERIFY(found.wait(10000));
        QCOMPARE(requestsTo(QStringLiteral("tamvor/tamvor_search.xml")), 1);
        ScrollUI *grid = root.catalogue().grid(Screen::Thumbs);
        // Taken at once, as tiles can come and go with scrolling; only the slot count below stands
        // for the whole result.
        QList<int> ids = tileIds(grid->container());
        const QString shown = caption();
        QVERIFY(shown.contains(QRegularExpression(QStringLiteral("^[0-9]+ results? found for \"") + QRegularExpression::escape(keyword) + QStringLiteral("\"$"))));
        // The number is the first word of the caption: "3 results found for ..." gives 3. The
        // pattern above has already made sure that it consists of digits.
        const int count = shown.section(QLatin1Char(' '), 0, 0).toInt();
        // One slot per result; tiles are made only near the list's window.
        const WindowedGrid *windowed = WindowedGrid::find(grid->container());
        // No windowed grid at all is accepted as zero slots, which fits only a search without
        // results.
        QCOMPARE(windowed ? windowed->slotCount() : 0, count);
        QVERIFY(int(ids.size()) <= count);
        QCOMPARE(!ids.isEmpty(), some);
        QCOMPARE(count > 0, some);
        // Results form one scrolling list without pages, so the page buttons are gone, the tab bar
        // is moved off the top and the grid sits at y 84.
        QVERIFY(!Elements::find(grid->container(), QStringLiteral("NEXT")));
        QVERIFY(tabBar()->y() < 0);
        QVERIFY(!Elements::isVisible(thumbsArea(), QStringLiteral("overLayButton")));
        QCOMPARE(grid->y(), 84.0);
        for (QQuickItem *item : grid->container()->childItems()) {
            auto *tile = qobject_cast<MusicTileBox *>(item);
            QVERIFY(tile);
            // The match may be in either field and is compared with case, so the keyword has to
            // appear in a tile exactly as typed.
            QVERIFY(tile->artist.contains(keyword) || tile->title.contains(keyword));
        }
    }

    // A connection failure shows the offline alert and no page, even with an
    // older cache at hand.
    void offlineShowsTheAlertAndNoPage()
    {
        AppRoot &root = startApp(QStringLiteral("Android"), deadServerBase());
        // The date in 2020 makes the cache out of date, so the app has to send the request that
        // then fails. With today's date the cache would be used and no failure would be seen.
        QVERIFY(music().addMusicVideoToTable(parsed(catalogueAnswer(25, 3, 9)), QDate(2020, 1, 1)));
        QSignalSpy shown(&music(), &MusicCatalogue::tabsShown);
        root.navigation().DoNavigateTo(QStringLiteral("music"));
        // Waits for the alert first. The checks that follow state that nothing was shown, and they
        // would pass too early if they ran before the failure had arrived.
        QVERIFY(QTest::qWaitFor([&] { return root.overlays().isShown(Box::AlertBox); }, 15000));
        QVERIFY(shown.isEmpty());
        QVERIFY(!music().page(0));
        QVERIFY(!root.overlays().isShown(Box::Busy));
    }

    // The catalogue request always carries the token variable; a visitor's
    // search leaves it out.
    void requestForms()
    {
        RecordingServer server;
        // The answers are set before the app starts, because its base address already points at
        // this server. A new list of 3 videos per tab is enough to have the pages shown.
        server.answer(QStringLiteral("/api/tamvor/index.xml"), {200, catalogueAnswer(3, 3, 3), {}});
        server.answer(QStringLiteral("/api/tamvor/tamvor_search.xml"),
                      {200, "<r><status>SUCCESS</status><recordCount>0</recordCount><videos/></r>", {}});
        AppRoot &root = startApp(QStringLiteral("Android"), server.base());
        QVERIFY(enterMusic());
        root.catalogue().returnedPage = QStringLiteral("music");
        root.catalogue().searchkeyword = QStringLiteral("rain & fire");
        QSignalSpy found(&music(), &MusicCatalogue::searchShown);
        root.catalogue().startSearch();
        QVERIFY(found.wait(10000));

        // Other requests of the start sequence reach the same server, so only the music ones are
        // kept. Their order is that of arrival: the catalogue first, the search second.
        QList<QUrlQuery> forms;
        for (const RecordingServer::Request &request : server.requests)
            if (request.url.path().startsWith(QLatin1String("/api/tamvor/")))
                forms.append(request.form());
        QCOMPARE(forms.size(), 2);
        // Presence and value are tested separately, since queryItemValue() returns an empty string
        // for a missing variable too.
        QVERIFY(forms[0].hasQueryItem(QStringLiteral("token")));
        QCOMPARE(forms[0].queryItemValue(QStringLiteral("token")), QString());
        QCOMPARE(forms[0].queryItemValue(QStringLiteral("section")), QStringLiteral("Thumbs"));
        QCOMPARE(forms[0].queryItemValue(QStringLiteral("platform")), QStringLiteral("Android"));
        QVERIFY(!forms[1].hasQueryItem(QStringLiteral("token")));
        // The ampersand must travel in encoded form, or it would split the keyword into two
        // variables. Full decoding turns it back for the comparison.
        QCOMPARE(forms[1].queryItemValue(QStringLiteral("keyword"), QUrl::FullyDecoded), QStringLiteral("rain & fire"));
        QCOMPARE(caption(), QStringLiteral("0 results found for \"rain & fire\""));
    }

    // A logged-in user whose token the service refuses is logged out; any
    // other refusal leaves the screen as it was.
    void refusals_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("invalid token") << "INVALID_TOKEN" << true;
        QTest::newRow("other refusal") << "ERROR" << false;
    }
    void refusals()
    {
        QFETCH(QString, status);
        QFETCH(bool, loggedOut);
        // Does not use startApp(), because the login has to be stored after the harness is made
        // and before the app starts and reads it.
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        AppRoot &root = launch();
        QVERIFY(root.session().isLoggedIn());
        // Set after the launch, so the start sequence runs undisturbed and only the catalogue
        // request is refused.
        m_service->setFault(QStringLiteral("api/tamvor/index.xml"), QStringLiteral("status"), status);
        const Screen before = root.navigation().current();
        // Created after the first start, so it counts new start sequences only: a logout sends the
        // app through that sequence again, any other refusal does not.
        QSignalSpy started(&root, &AppRoot::startSequenceFinished);
        root.navigation().DoNavigateTo(QStringLiteral("music"));
        QVERIFY(QTest::qWaitFor([&] { return requestsTo(QStringLiteral("tamvor/index.xml")) == 1; }, 10000));
        // A finished request does not mean a handled one; the busy box going away marks the end of
        // the handling, and only then is the session state settled.
        QTRY_VERIFY_WITH_TIMEOUT(!root.overlays().isShown(Box::Busy), 10000);
        QCOMPARE(!root.session().isLoggedIn(), loggedOut);
        QCOMPARE(started.size() > 0, loggedOut);
        if (!loggedOut) {
            QCOMPARE(root.navigation().current(), before);
            QVERIFY(!music().page(0));
            QVERIFY(!root.overlays().isShown(Box::AlertBox));
        }
    }

    // The grid of each layout and where the page buttons stand.
    void layouts_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QList<qreal>>("xs");     // the first five tiles
        QTest::addColumn<qreal>("secondRowY");
        QTest::addColumn<qreal>("buttonsY");
        // Columns on Android are 215 apart and three wide, so the fourth tile opens the second row
        // at x 5. On Desktop they are 217 apart and four wide, so the fifth does. The buttons
        // stand below the full rows: 12 tiles make 4 rows and y 1020, 8 tiles make 2 rows and y
        // 510.
        QTest::newRow("Android") << "Android" << QList<qreal>{5, 220, 435, 5, 220} << 240.0 << 4 * 230 + 100.0;
        QTest::newRow("Desktop") << "Desktop" << QList<qreal>{8, 225, 442, 659, 5} << 240.0 << 2 * 230 + 50.0;
    }
    void layouts()
    {
        QFETCH(QString, platform);
        QFETCH(QList<qreal>, xs);
        QFETCH(qreal, secondRowY);
        QFETCH(qreal, buttonsY);
        AppRoot &root = startApp(platform);
        // A desktop window 1100 wide holds four columns of music tiles.
        if (root.session().isDesktop()) {
            // The size has to be set before Resize(), which works the layout out from it, and both
            // come before the pages are built.
            root.scaling().setDisplaySize(QSize(1100, 800));
            root.scaling().Resize();
        }
        // 30 hot videos fill the first page and leave more for NEXT in both layouts, while 4
        // general ones fit on a single page.
        QVERIFY(music().addMusicVideoToTable(parsed(catalogueAnswer(30, 12, 4)), QDate(2026, 3, 5)));
        music().LoadTamvorPage();
        const QList<MusicTileBox *> tiles = music().page(0)->findChildren<MusicTileBox *>();
        for (int i = 0; i < xs.size(); ++i)
            QCOMPARE(tiles[i]->x(), xs[i]);
        // The last listed tile, index 4, is in the second row in both layouts: second in its row
        // on Android, first on Desktop.
        QCOMPARE(tiles[xs.size() - 1]->y(), secondRowY);
        QQuickItem *next = Elements::find(music().page(0), QStringLiteral("NEXT"));
        QQuickItem *prev = Elements::find(music().page(0), QStringLiteral("PREV"));
        QCOMPARE(next->y(), buttonsY);
        QVERIFY(next->isVisible() && !prev->isVisible());
        if (root.session().isDesktop()) {
            // At the right of the grid's room, as on the phone, inside the
            // window.
            const qreal reach = root.catalogue().gridWidth();
            // PREV ends 20 units left of where NEXT begins, here as well as in the phone layout
            // below; only the reference edge differs.
            QCOMPARE(next->x(), reach - 85);
            QCOMPARE(prev->x() + prev->width(), reach - 105);
            QVERIFY(next->mapRectToScene(QRectF(0, 0, next->width(), next->height())).right() <= 1100);
        } else {
            QCOMPARE(next->x(), root.scaling().SW - 200.0);
            QCOMPARE(prev->x() + prev->width(), root.scaling().SW - 220.0);
        }
        // One page in a tab: neither button.
        QVERIFY(!Elements::find(music().page(2), QStringLiteral("NEXT"))->isVisible());
        QVERIFY(!Elements::find(music().page(2), QStringLiteral("PREV"))->isVisible());
    }

    // The section as the user sees it: tabs, tiles with pictures, and a
    // NEXT button on the display.
    void renderedSection_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("window");
        QTest::newRow("Android") << "Android" << QSize(432, 768);
        QTest::newRow("Desktop") << "Desktop" << QSize(1280, 800);
    }
    void renderedSection()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, window);
        AppRoot &root = startApp(platform);
        root.window()->resize(window);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        QVERIFY(enterMusic());
        QQuickWindow *shown = root.window();
        QImage frame;
        // Pictures arrive some time after the tiles, so the window is grabbed again and again
        // until they are all drawn. The last grab stays in frame and is used for the checks on the
        // tab bar below.
        QVERIFY(QTest::qWaitFor([&] { frame = shown->grabWindow(); return stillsDrawn(frame, music().page(0)); }, 20000));
        if (const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR"); !dir.isEmpty())
            frame.save(dir + QStringLiteral("/music-%1.png").arg(platform));
        const qreal ratio = frame.width() / qreal(shown->width());

        // The tab bar is drawn: its buttons differ from the screen's
        // background along a line through them.
        TamvorTabs *tabs = tabBar();
        const QRectF bar = tabs->mapRectToScene(QRectF(0, 0, tabs->width(), tabs->height()));
        // The extra unit on the right allows for rounding when the bar is scaled to the window's
        // width.
        QVERIFY(bar.top() > 0 && bar.bottom() < shown->height() && bar.right() <= shown->width() + 1);
        QQuickItem *hot = tabs->findChild<QQuickItem *>(QStringLiteral("hotbox"));
        // Takes the height from the middle of one button and converts it to a row of the frame; a
        // bar that was not drawn would leave that row in one or a few colours.
        const int lineY = int(hot->mapToScene(QPointF(0, hot->height() / 2)).y() * ratio);
        QSet<QRgb> barColours;
        for (int x = int(bar.left() * ratio); x < int(bar.right() * ratio); x += 3)
            barColours.insert(frame.pixel(x, lineY));
        QVERIFY(barColours.size() > 3);

        // Every tile and the page's buttons lie across the display (the
        // buttons below it until scrolled to), and the grid scrolls over the
        // shown page.
        QQuickItem *next = Elements::find(music().page(0), QStringLiteral("NEXT"));
        for (QQuickItem *item : music().page(0)->childItems()) {
            const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(place.left() >= 0 && place.right() <= shown->width(), qPrintable(item->objectName() + QString::number(place.right())));
        }
        ScrollUI *grid = root.catalogue().grid(Screen::Thumbs);
        // The list ends a margin below the page buttons.
        QCOMPARE(grid->container()->height(), next->y() + next->height() + WindowedGrid::endMargin);
        QVERIFY(grid->width() >= music().page(0)->width());

        // A tab built hidden draws its pictures once it is shown.
        click(tabs->findChild<QQuickItem *>(QStringLiteral("inbox")));
        // Judges a new frame against the second page, whose tiles were made while it was hidden.
        // The earlier frame would still show the hot tab.
        QVERIFY(QTest::qWaitFor([&] { frame = shown->grabWindow(); return stillsDrawn(frame, music().page(1)); }, 20000));
        if (const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR"); !dir.isEmpty())
            frame.save(dir + QStringLiteral("/music-%1-fresh.png").arg(platform));
    }
};

// Supplies main() and runs the private slots as tests, once per row where a slot of the same name
// ending in _data exists. The moc include after it is needed because a class with Q_OBJECT is
// defined in this source file itself.
QTEST_MAIN(TamvorTest)
#include "tst_tamvor.moc"
