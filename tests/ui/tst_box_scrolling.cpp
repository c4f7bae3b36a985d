#include "ServiceSuite.h"
#include "ScreenChecks.h"
#include "ListScrolling.h"
#include "WindowInput.h"

#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "downloads/Database.h"
#include "downloads/DownloadTile.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollArea.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>
#include <cmath>

// A downloads box of many rows on a phone window, scrolled with real drags
// and wheel turns: the box makes tile items only near the list's window, so
// these tests check that every row still shows its own title and state in
// the grabbed frame, that the number of items stays bounded, that a download
// going on off the window shows its true state once scrolled in, and that a
// tile whose item was let go and made again acts on its own row.
// NORVI_SCREENSHOT_DIR keeps the frames.
class BoxScrollingTest : public ServiceSuite
{
    Q_OBJECT

    using List = DownloadsBox::List;


    QQuickWindow *window() { return root().window(); }
    DownloadsBox &box() { return root().downloads().box(); }
    QList<DownloadTile *> movies() { return box().tiles(List::Movies); }
    QString media(qint64 size) const { return m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size); }

    static Database::Row movieRow(int n, const QString &productId, const QString &type, const QString &url)
    {
        return {{"id", n}, {"movie_product_id", productId}, {"title", QStringLiteral("Row %1").arg(n, 3, 10, QLatin1Char('0'))},
                {"artwork", QStringLiteral("zarnel-%1.jpg").arg(n % 7 + 1)},
                {"fileName", QStringLiteral("movie-%1.mp4").arg(n)}, {"downloadUrl", url},
                {"expires", "2099-12-26 00:00:00"}, {"views", 0}, {"max_views", 5}, {"purchaseType", type},
                {"purchase_id", "1"}, {"automatic_download", 1}, {"totalBytesLoaded", 0}, {"fileSize", 0},
                {"isOldDownload", 0}, {"isComplete", 0}};
    }
    bool writeFile(const QString &name, qint64 size)
    {
        QFile file(m_app->dataDir() + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 'x')) == size;
    }
    // A row whose download an earlier run finished, with its file.
    bool addFinished(Database &db, int n)
    {
        Database::Row row = movieRow(n, QString::number(n), QStringLiteral("Buy"), media(1000));
        row.insert("totalBytesLoaded", 1000);
        row.insert("fileSize", 1000);
        row.insert("isComplete", 1);
        return writeFile(row.value("fileName").toString(), 1000) && db.insertMovie(row);
    }
    // A logged-in app whose movie table a previous run filled, as fill writes it.
    void prepare(const std::function<void(Database &)> &fill)
    {
        m_service->clearFaults();
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        Database db(m_app->dataDir() + QStringLiteral("/norviDB.db"));
        QVERIFY(db.DatabaseConnection());
        db.createDownloadTables();
        fill(db);
    }
    void startOnAPhone()
    {
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        root().overlays().HideAlert();
    }
    void openTheBox()
    {
        // A download that finishes at start shows "Saving Movie" over the
        // display until its report is answered; the user waits for it too.
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 30000);
        WindowInput::tap(window(), Elements::find(root().element(Screens::label(root().navigation().current())),
                                                  QStringLiteral("myBtn")));
        QVERIFY(root().downloads().isDownloadBoxOpen());
    }

    ScrollUI *list() { return Elements::find<ScrollUI>(box().item(), QStringLiteral("ScrollUI")); }
    // The part of the window where the list shows.
    QRectF listWindow() { return ScreenChecks::onWindow(list()) & QRectF(QPointF(0, 0), window()->size()); }
    bool atRest()
    {
        return ListScrolling::atRest(list());
    }
    bool atBottom()
    {
        QQuickItem *content = list()->container();
        return content->y() + content->height() <= list()->scrollHeight() + 1;
    }
    bool inWindow(DownloadTile *tile)
    {
        return tile->item() && listWindow().contains(ScreenChecks::onWindow(tile->item()));
    }
    // Items are made within a window's height of the list's window and kept
    // a row beyond: however long the list, no more than this many.
    int itemBound()
    {
        return 4 * (int(std::ceil(3 * list()->height() / 350)) + 4);
    }
    int liveItems() { return int(box().container(List::Movies)->childItems().size()); }

    enum class Scroll { Drag, Wheel };
    // One step down the list (up with back), the list at rest after it: a
    // drag over most of the list's window, or a turn of the wheel by as
    // much, so that every row of tiles lies whole in the window at some step.
    bool scrollStep(Scroll how, bool back = false)
    {
        const QRectF area = listWindow();
        const QPoint centre = area.center().toPoint();
        const int reach = int(area.height() * 0.3);
        ListScrolling::TestFrames frames(list());
        if (how == Scroll::Drag) {
            const QPoint from = centre + QPoint(0, back ? -reach : reach);
            const QPoint to = centre + QPoint(0, back ? reach : -reach);
            WindowInput::drag(window(), from, to, [&] { frames.run(ListScrolling::holdFrames); });
        } else {
            // A notch moves the list 60 units: eight move it less than a
            // window less a movie tile, so every tile lies whole in some
            // window on the way.
            WindowInput::turnWheel(window(), centre, back ? 8 : -8);
        }
        return frames.untilRest();
    }
    bool scrollUntil(const std::function<bool()> &done, Scroll how, bool back = false)
    {
        for (int step = 0; step < 120 && !done(); ++step)
            if (!scrollStep(how, back))
                return false;
        return done();
    }

    // What a row of the first test shows: its progress in per cent, or done.
    static int percentOf(int n) { return n % 4 == 0 ? -1 : 5 + (n * 7) % 90; }

    // Every tile lying whole in the list's window, as the frame shows it: its
    // item in its slot, the row's own title drawn, and the row's own
    // progress (bar filled to its share, the percentage) or finished badge.
    void checkShownTiles(const QImage &frame, const Database::Rows &rows, QSet<int> &seen)
    {
        const QList<DownloadTile *> tiles = movies();
        const QColor text(0xf4f6f8), track(0x2e3642), owned(0x1f7a45);
        for (int slot = 0; slot < tiles.size(); ++slot) {
            DownloadTile *tile = tiles.at(slot);
            if (!inWindow(tile))
                continue;
            QQuickItem *item = tile->item();
            const Database::Row &row = rows.at(slot);
            const QString title = row.value("title").toString();
            const int n = row.value("id").toInt();
            QCOMPARE(item->position(), QPointF((slot % 4) * 165, (slot / 4) * 560));
            QCOMPARE(Elements::text(item, QStringLiteral("Title")), title);
            const QRect titleArea = ScreenChecks::onWindow(Elements::find(item, QStringLiteral("Title"))).toRect();
            QVERIFY2(ScreenChecks::shareOf(frame, titleArea, text) > 0.02, qPrintable(title + " has no title drawn"));
            const int percent = percentOf(n);
            if (percent < 0) {
                QVERIFY2(!Elements::isVisible(item, QStringLiteral("Progress")), qPrintable(title));
                const QRect badge = ScreenChecks::onWindow(Elements::find(item, QStringLiteral("Complete"))).toRect();
                QVERIFY2(ScreenChecks::shareOf(frame, badge.adjusted(4, 4, -4, -4), owned) > 0.4, qPrintable(title));
            } else {
                QCOMPARE(Elements::text(item, QStringLiteral("percent")), QStringLiteral("%1%").arg(percent));
                QCOMPARE(Elements::text(item, QStringLiteral("statusShown")), QStringLiteral("Paused"));
                const QRect bar = ScreenChecks::onWindow(Elements::find(item, QStringLiteral("bar"))).toRect();
                const int fillEnd = bar.left() + bar.width() * percent / 100;
                const QRect filled(bar.left() + 2, bar.top() + 2, fillEnd - bar.left() - 5, bar.height() - 4);
                const QRect empty(fillEnd + 3, bar.top() + 2, bar.right() - fillEnd - 5, bar.height() - 4);
                if (filled.width() >= 2)
                    QVERIFY2(ScreenChecks::shareOf(frame, filled, track) < 0.2, qPrintable(title + QStringLiteral(" bar not filled %1 in %2,%3 %4x%5 bar %6,%7 %8x%9").arg(ScreenChecks::shareOf(frame, filled, track)).arg(filled.x()).arg(filled.y()).arg(filled.width()).arg(filled.height()).arg(bar.x()).arg(bar.y()).arg(bar.width()).arg(bar.height())));
                if (empty.width() >= 2)
                    QVERIFY2(ScreenChecks::shareOf(frame, empty, track) > 0.8, qPrintable(title + " bar overfilled"));
            }
            seen.insert(n);
        }
    }

private slots:
    // 200 rows, every fourth finished, the others paused at their own share:
    // down the list with the wheel, and back up with the finger (a drag that
    // begins on a tile's button moves the list and taps nothing).
    void everyRowShowsItsOwnTitleAndProgress()
    {
        const int count = 200;
        const qint64 size = 100000;
        prepare([&](Database &db) {
            for (int n = 1; n <= count; ++n) {
                if (percentOf(n) < 0) {
                    QVERIFY(addFinished(db, n));
                    continue;
                }
                // Begun by an earlier run; resumed at the start, it waits on
                // a server that never answers until the app goes to the
                // background and pauses it.
                Database::Row row = movieRow(n, QString::number(n), QStringLiteral("Buy"), media(size));
                const qint64 loaded = size * percentOf(n) / 100;
                row.insert("totalBytesLoaded", loaded);
                row.insert("fileSize", size);
                row.insert("isOldDownload", 1);
                QVERIFY(writeFile(row.value("fileName").toString(), loaded));
                QVERIFY(db.insertMovie(row));
            }
        });
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("hang"));
        startOnAPhone();
        emit m_app->lifecycle().foregroundLost();
        const Database::Rows rows = root().downloads().database().listMovies();
        QCOMPARE(rows.size(), count);
        QCOMPARE(movies().size(), count);
        for (DownloadTile *tile : movies())
            QVERIFY(!tile->engine().isDownloading);
        openTheBox();
        QVERIFY(atRest());
        const int bound = itemBound();
        QVERIFY2(bound < count / 2, "the window is too tall for this test");

        QSet<int> seen;
        for (int step = 0; step < 200; ++step) {
            QVERIFY(ScreenChecks::picturesShown(window(), box().item()));
            const QImage frame = step % 6 == 0
                ? ScreenChecks::keptFrame(window(), QStringLiteral("box-scrolling-%1").arg(step))
                : window()->grabWindow();
            QVERIFY2(liveItems() <= bound, qPrintable(QStringLiteral("%1 items").arg(liveItems())));
            checkShownTiles(frame, rows, seen);
            if (QTest::currentTestFailed() || atBottom())
                break;
            QVERIFY(scrollStep(Scroll::Wheel));
        }
        QCOMPARE(seen.size(), count);

        // Back up: the items made again show their rows as before.
        seen.clear();
        for (int step = 0; step < 5; ++step) {
            QVERIFY(scrollStep(Scroll::Drag, true));
            QVERIFY(ScreenChecks::picturesShown(window(), box().item()));
            QVERIFY(liveItems() <= bound);
            checkShownTiles(window()->grabWindow(), rows, seen);
        }
        // At least a row of tiles on each step back.
        QVERIFY(seen.size() >= 5 * 4);
        for (DownloadTile *tile : movies())
            QVERIFY2(!tile->engine().isDownloading, qPrintable(tile->title + " was tapped by a drag"));
    }

    // Two downloads run while their tiles lie far down the list, with no
    // item: one finishes, one goes on slowly. Scrolled in, each shows what
    // its download did meanwhile.
    void downloadsOffTheWindowShowTheirStateWhenScrolledIn()
    {
        const qint64 slowSize = 12000000;
        prepare([&](Database &db) {
            // Newest first: rows 48 to 1; rows 10 and 9 lie side by side in
            // the tenth row of tiles (two rows of the box's tall movie tiles
            // are whole in a phone's window only at one scroll position).
            for (int n = 1; n <= 48; ++n) {
                if (n == 10)
                    QVERIFY(db.insertMovie(movieRow(n, "10", QStringLiteral("Buy"), media(900000))));
                else if (n == 9)
                    QVERIFY(db.insertMovie(movieRow(n, "9", QStringLiteral("Buy"), media(slowSize))));
                else
                    QVERIFY(addFinished(db, n));
            }
        });
        m_service->setFault(QStringLiteral("media/gen-%1").arg(slowSize), QStringLiteral("drip"), QStringLiteral("200000"));
        startOnAPhone();
        openTheBox();
        DownloadTile *finished = movies().value(48 - 10);
        DownloadTile *running = movies().value(48 - 9);
        QVERIFY(finished && running);
        QCOMPARE(finished->title, QStringLiteral("Row 010"));
        bool hadItem = false;
        QVERIFY(QTest::qWaitFor([&] {
            hadItem = hadItem || finished->item() || running->item();
            return finished->engine().isComplete && running->engine().fraction() >= 0.15;
        }, 60000));
        QVERIFY2(!hadItem, "the tiles far down the list had items");
        QVERIFY(running->engine().isDownloading);

        QVERIFY(scrollUntil([&] { return inWindow(finished) && inWindow(running); }, Scroll::Wheel));
        QVERIFY(ScreenChecks::picturesShown(window(), box().item()));
        const QImage frame = ScreenChecks::keptFrame(window(), QStringLiteral("box-scrolled-to-downloads"));
        const qreal share = running->engine().fraction();
        QQuickItem *done = finished->item();
        QQuickItem *going = running->item();

        QVERIFY(!Elements::isVisible(done, QStringLiteral("Progress")));
        QVERIFY(ScreenChecks::shareOf(frame, ScreenChecks::onWindow(Elements::find(done, QStringLiteral("Complete")))
                                                 .toRect().adjusted(4, 4, -4, -4), QColor(0x1f7a45)) > 0.4);
        QCOMPARE(root().downloads().database().listMovies().value(48 - 10).value("isComplete").toInt(), 1);

        QVERIFY(Elements::isVisible(going, QStringLiteral("Progress")));
        QCOMPARE(Elements::text(going, QStringLiteral("statusShown")), QStringLiteral("Downloading"));
        QCOMPARE(Elements::text(going, QStringLiteral("percent")),
                 QStringLiteral("%1%").arg(qint64(std::floor(share * 100 + 0.5))));
        QCOMPARE(Elements::find(going, QStringLiteral("bar"))->property("fraction").toReal(), share);
        const QRect bar = ScreenChecks::onWindow(Elements::find(going, QStringLiteral("bar"))).toRect();
        const QRect filled(bar.left() + 2, bar.top() + 2, int(bar.width() * 0.15) - 5, bar.height() - 4);
        QVERIFY(ScreenChecks::shareOf(frame, filled, QColor(0x2e3642)) < 0.2);
        QVERIFY(ScreenChecks::shareOf(frame, ScreenChecks::onWindow(Elements::find(going, QStringLiteral("percent")))
                                                 .toRect(), QColor(0xf4f6f8)) > 0.05);
    }

    // Tiles whose items were let go while scrolled away and made again when
    // they came back: Delete removes that row and no other, Renew asks the
    // service about that row's purchase.
    void tilesMadeAgainActOnTheirOwnRows()
    {
        prepare([&](Database &db) {
            // Ended rentals, newest first: 40 down to 1. Row 3's purchase is
            // the service's product 11; the others are unknown to it.
            for (int n = 1; n <= 40; ++n) {
                Database::Row row = movieRow(n, n == 3 ? QStringLiteral("11") : QString::number(1000 + n),
                                             QStringLiteral("Rent"), media(900));
                row.insert("expires", "2001-01-01 00:00:00");
                row.insert("automatic_download", 0);
                QVERIFY(db.insertMovie(row));
            }
        });
        startOnAPhone();
        openTheBox();
        DownloadTile *second = movies().value(1);
        QCOMPARE(second->title, QStringLiteral("Row 039"));
        QPointer<QQuickItem> firstItem = second->item();
        QVERIFY(firstItem);
        QVERIFY(scrollUntil([&] { return atBottom(); }, Scroll::Wheel));
        QVERIFY(!second->item());
        QVERIFY(scrollUntil([&] { return list()->container()->y() >= -1; }, Scroll::Drag, true));
        QTRY_VERIFY(!firstItem);
        QVERIFY(inWindow(second));

        WindowInput::tap(window(), Elements::find(second->item(), QStringLiteral("DeleteMovieBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PromptBox), 5000);
        QCOMPARE(Elements::text(root().element(Box::PromptBox), QStringLiteral("title")), QStringLiteral("Confirm Delete"));
        WindowInput::tap(window(), Elements::find(root().element(Box::PromptBox), QStringLiteral("confirm")));
        Database &db = root().downloads().database();
        QTRY_COMPARE_WITH_TIMEOUT(db.GetMovieDownloadsNum(), 39, 5000);
        QCOMPARE(db.CheckIfMovieExist(QStringLiteral("1039")), 0);
        for (const QString &kept : {"1040", "1038", "1001", "11"})
            QCOMPARE(db.CheckIfMovieExist(kept), 1);
        QCOMPARE(movies().size(), 39);

        // Row 3, now in slot 36 (the list's last row of tiles): scrolled in,
        // away to the top, where it has no item, and in again.
        DownloadTile *renewed = movies().value(36);
        QCOMPARE(renewed->movie_product_id, QStringLiteral("11"));
        QVERIFY(scrollUntil([&] { return inWindow(renewed); }, Scroll::Wheel));
        firstItem = renewed->item();
        QVERIFY(scrollUntil([&] { return list()->container()->y() >= -1; }, Scroll::Wheel, true));
        QVERIFY(!renewed->item());
        QTRY_VERIFY(!firstItem);
        QVERIFY(scrollUntil([&] { return inWindow(renewed); }, Scroll::Drag));

        WindowInput::tap(window(), Elements::find(renewed->item(), QStringLiteral("renewButton")));
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PromptBox) || root().overlays().isShown(Box::AlertBox),
                                 15000);
        QVERIFY2(root().overlays().isShown(Box::PromptBox), "the service did not offer a renewal of product 11");
        const auto offer = ServiceAnswer::parse(m_service->post(
            QStringLiteral("api/zarnel/confirm_purchase/11/1.xml?api=1.1"),
            {{"token", root().session().token().value_or(QString())}, {"version", "1.1.58"}, {"platform", "Android"}}).body);
        QVERIFY(offer && offer->isSuccess());
        QQuickItem *prompt = root().element(Box::PromptBox);
        QCOMPARE(Elements::text(prompt, QStringLiteral("title")), offer->caption());
        QCOMPARE(Elements::text(prompt, QStringLiteral("message")), offer->statusMessage());
    }
};

QTEST_MAIN(BoxScrollingTest)
#include "tst_box_scrolling.moc"
